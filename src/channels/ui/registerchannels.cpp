#include "channels/ui/registerchannels.h"
#include "channels/ui/channeltablewindow.h"
#include "shell/ui/mainwindow.h"

namespace lx {

void registerChannelTable(MainWindow &main)
{
    main.registerWindow(kChannelTableWindow, [](MainWindow &m) { return new ChannelTableWindow(m); });
    // Looked up at run time: the table comes and goes, the main window stays.
    main.setChannelCommandRunner([&main](int code) {
        if (auto *t = qobject_cast<ChannelTableWindow *>(main.childByName(kChannelTableWindow)))
            t->runChannelCommand(code);
    });
}

} // namespace lx
