#pragma once
// Makes the channel edit window available to the main window.

namespace lx {

class MainWindow;

void registerChannelEdit(MainWindow &main);

} // namespace lx
