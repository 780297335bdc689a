#include "app/allwindows.h"
#include "channels/ui/registerchannels.h"
#include "editors/ui/registerinfowindows.h"
#include "editors/ui/registerfunctionsettings.h"
#include "editors/ui/registersmalleditors.h"
#include "print/ui/printwindow.h"

namespace lx {

void registerAllWindows(MainWindow &main)
{
    registerChannelWindows(main);
    registerFunctionSettings(main);
    registerSmallEditors(main);
    registerInfoWindows(main);
    registerPrint(main);
}

} // namespace lx
