/*
 * Registers, under the OptFeatures window id, a factory that builds an FrmOptFeatures on the main
 * window's state.
 */
#include "editors/ui/registeroptfeatures.h"
#include "editors/ui/frmoptfeatures.h"
#include "shell/ui/mainwindow.h"

namespace lx {

void registerOptFeatures(FrmMain &main)
{
    main.registerWindow(QLatin1String(win::OptFeatures), [](FrmMain &m) { return new FrmOptFeatures(m.state()); });
}

} // namespace lx
