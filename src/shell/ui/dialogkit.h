#pragma once
// Small helpers that every dialog of the tool uses: the shared button captions,
// twips, and the rules for text boxes.

#include <QString>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace lx {

struct AppState;

// Window geometry of the tool is given in twips: 15 twips are one pixel.
constexpr int twips(int t) { return t / 15; }

// Object names for control arrays: "Option1(3)".
QString arrayName(const char *name, int index);

enum class CommonButtons { OkCancel, Close, Help, CloseHelp };
// Sets the captions of the dialog's CommandOK/CommandCancel, CommandClose and
// CommandHelp buttons, found by their names, from the shared language texts.
void SetCommonCaptions(QWidget *window, const AppState &s, CommonButtons which);

// The dialog's CommandOK (default) and CommandCancel buttons, wired to accept
// and reject, right-aligned in a row. Their captions are the shared ones unless
// the dialog has texts of its own.
QHBoxLayout *addOkCancelRow(QDialog *dialog, const AppState &s, const QString &okText = {},
                            const QString &cancelText = {});

// A row of one-character boxes that together hold one text: each is named for
// a screen reader after the row's label, "Channel name, character 3 of 8".
void nameCharacterBoxes(QLineEdit *const *boxes, int count, const QString &label, const AppState &s);

// A text box of the tool: no copy, paste or cut, and only printable characters
// up to 126 by any path (see textinput.h for other kinds).
void makeToolTextBox(QLineEdit *edit);

} // namespace lx
