#pragma once
// File > Import Channels and Export Channels: the file dialogs, the import
// report with its confirmation, and the redraw after an import. A .yaml or
// .yml name exchanges the whole configuration as text instead of the channel
// list. The work is the core's (exchange/channelcsv.h, exchange/configyaml.h).

namespace lx {

class MainWindow;

bool importChannels(MainWindow &main);
bool exportChannels(MainWindow &main);

} // namespace lx
