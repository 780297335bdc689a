#include "channels/ui/registerchannels.h"
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/multieditui.h"
#include "shell/ui/mainwindow.h"

namespace lx {

void registerChannelTable(MainWindow &main)
{
    main.registerWindow(kChannelTableWindow, [](MainWindow &m) {
        auto *t = new ChannelTableWindow(m);
        installSelectionCommands(*t);
        return t;
    });
    // Looked up at run time: the table comes and goes, the main window stays.
    main.setChannelCommandRunner([&main](int code) {
        if (auto *t = qobject_cast<ChannelTableWindow *>(main.childByName(kChannelTableWindow)))
            if (!runBlockCommand(*t, main, code))
                t->runChannelCommand(code);
    });
    addSelectionMenuEntries(main);
}

} // namespace lx
