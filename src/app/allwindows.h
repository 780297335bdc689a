#pragma once

namespace lx {

class MainWindow;

// Makes every child window and dialog of the tool available to the main
// window's menus and tree. Call before MainWindow::load(), which opens the
// channel table.
void registerAllWindows(MainWindow &main);

} // namespace lx
