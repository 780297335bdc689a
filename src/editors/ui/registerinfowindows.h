#pragma once
// Makes the model dialog, the radio information window and the factory
// test-data window available to the main window's menus and tree.

namespace lx {

class MainWindow;

void registerInfoWindows(MainWindow &main);

} // namespace lx
