#pragma once
// File > Import Channels and Export Channels: the file dialogs, the import
// report with its confirmation, and the redraw after an import. The work is
// the core's (exchange/channelcsv.h).

namespace lx {

class MainWindow;

bool importChannels(MainWindow &main);
bool exportChannels(MainWindow &main);

} // namespace lx
