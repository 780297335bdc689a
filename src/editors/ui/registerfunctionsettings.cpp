/*
 * Registers, under the OptFeatures window id, a factory that builds a FunctionSettingsWindow on
 * the main window's state.
 */
#include "editors/ui/registerfunctionsettings.h"
#include "editors/ui/functionsettingswindow.h"
#include "shell/ui/mainwindow.h"

namespace lx {

void registerFunctionSettings(MainWindow &main)
{
    main.registerWindow(QLatin1String(win::OptFeatures), [](MainWindow &m) { return new FunctionSettingsWindow(m.state()); });
}

} // namespace lx
