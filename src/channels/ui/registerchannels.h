#pragma once

namespace lx {

class MainWindow;

// Makes the channel table available to the main window's menu and tree, and
// lets the main window's channel commands run on the table's current row.
void registerChannelTable(MainWindow &main);

} // namespace lx
