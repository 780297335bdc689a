#include "editors/ui/registerinfowindows.h"
#include "editors/ui/modelinfodialog.h"
#include "editors/ui/radioinfowindow.h"
#include "editors/ui/testdatadialog.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"

namespace lx {

void registerInfoWindows(MainWindow &main)
{
    main.registerWindow(
        QLatin1String(win::ModelInfo), [](MainWindow &m) -> QWidget * { return new ModelInfoDialog(m); }, true);
    main.registerWindow(QLatin1String(win::RadioInfo),
                        [](MainWindow &m) -> QWidget * { return new RadioInfoWindow(m.state()); });
    // The menu and the tree open the test-data window as a child window, but it
    // is a modal dialog: it runs to its end here and leaves no child behind.
    main.registerWindow(QLatin1String(win::TestData), [](MainWindow &m) -> QWidget * {
        TestDataDialog dlg(m.state(), m.ui(), &m);
        m.ui().execDialog(dlg);
        return nullptr;
    });
}

} // namespace lx
