#include "channels/ui/registerchannels.h"
#include "channels/ui/frmcommchinfo.h"
#include "shell/ui/mainwindow.h"

namespace lx {

void registerChannelTable(FrmMain &main)
{
    main.registerWindow(kChannelTableWindow, [](FrmMain &m) { return new FrmCommChInfo(m); });
    // Looked up at run time: the table comes and goes, the main window stays.
    main.setChannelCommandRunner([&main](int code) {
        if (auto *t = qobject_cast<FrmCommChInfo *>(main.childByName(kChannelTableWindow)))
            t->runChannelCommand(code);
    });
}

} // namespace lx
