#include "editors/ui/registerinfowindows.h"
#include "editors/ui/frmmodelinfo.h"
#include "editors/ui/frmradioinfo.h"
#include "editors/ui/frmtestdata.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"

namespace lx {

void registerInfoWindows(FrmMain &main)
{
    main.registerWindow(
        QLatin1String(win::ModelInfo), [](FrmMain &m) -> QWidget * { return new FrmModelInfo(m); }, true);
    main.registerWindow(QLatin1String(win::RadioInfo),
                        [](FrmMain &m) -> QWidget * { return new FrmRadioInfo(m.state()); });
    // The menu and the tree open the test-data window as a child window, but it
    // is a modal dialog: it runs to its end here and leaves no child behind.
    main.registerWindow(QLatin1String(win::TestData), [](FrmMain &m) -> QWidget * {
        FrmTestData dlg(m.state(), m.ui(), &m);
        m.ui().execDialog(dlg);
        return nullptr;
    });
}

} // namespace lx
