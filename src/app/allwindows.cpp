/*
 * Registers each group of windows with the main window in one fixed order: the channel table, its
 * editor, function settings, small editors, information windows and printing.
 */
#include "app/allwindows.h"
#include "channels/ui/registerchanneledit.h"
#include "channels/ui/registerchannels.h"
#include "editors/ui/registerinfowindows.h"
#include "editors/ui/registerfunctionsettings.h"
#include "editors/ui/registersmalleditors.h"
#include "print/ui/printwindow.h"

namespace lx {

void registerAllWindows(MainWindow &main)
{
    registerChannelTable(main);
    registerChannelEdit(main);
    registerFunctionSettings(main);
    registerSmallEditors(main);
    registerInfoWindows(main);
    registerPrint(main);
}

} // namespace lx
