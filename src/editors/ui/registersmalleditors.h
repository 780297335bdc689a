#pragma once
// The DTMF, FM radio and embedded message windows, made available to the
// main window's menus and tree.

class QWidget;

namespace lx {

class MainWindow;

void registerSmallEditors(MainWindow &main);

namespace smalleditors {
// Enter in the control moves the focus to the next control, as Tab does.
void enterMovesFocus(QWidget *control);
// Closes a child window of the main window (its frame when it has one).
void closeChild(QWidget *window);
} // namespace smalleditors

} // namespace lx
