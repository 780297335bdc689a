#pragma once
// Makes the channel table and the channel edit window available to the main
// window's menu and tree; the two share one channel cursor.

namespace lx {

class ChannelCursor;
class MainWindow;

// Both windows over one cursor owned by the main window.
void registerChannelWindows(MainWindow &main);

// One window at a time, over a given cursor (tests use one of them alone).
// The table also runs the main window's channel commands on its current row.
void registerChannelTable(MainWindow &main, ChannelCursor &cursor);
void registerChannelEdit(MainWindow &main, ChannelCursor &cursor);

} // namespace lx
