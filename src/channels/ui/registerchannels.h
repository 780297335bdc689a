#pragma once

namespace lx {

class FrmMain;

// Makes the channel table available to the main window's menu and tree, and
// lets the main window's channel commands run on the table's current row.
void registerChannelTable(FrmMain &main);

} // namespace lx
