#include "channels/ui/registerchanneledit.h"

#include "channels/ui/frmchinfoedit.h"
#include "shell/ui/mainwindow.h"

namespace lx {

void registerChannelEdit(FrmMain &main)
{
    main.registerWindow(kChannelEditWindow, [](FrmMain &m) -> QWidget * { return new FrmCHInfoEdit(m); });
}

} // namespace lx
