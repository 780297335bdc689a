#pragma once
// Makes the channel edit window available to the main window.

namespace lx {

class FrmMain;

void registerChannelEdit(FrmMain &main);

} // namespace lx
