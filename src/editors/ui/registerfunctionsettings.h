#pragma once
// Makes the function-settings window available to the main window's menu item
// and navigation-tree node.

namespace lx {

class MainWindow;

void registerFunctionSettings(MainWindow &main);

} // namespace lx
