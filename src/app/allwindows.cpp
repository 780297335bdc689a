#include "app/allwindows.h"
#include "channels/ui/registerchanneledit.h"
#include "channels/ui/registerchannels.h"
#include "editors/ui/registerinfowindows.h"
#include "editors/ui/registeroptfeatures.h"
#include "editors/ui/registersmalleditors.h"
#include "print/ui/frmprintlist.h"

namespace lx {

void registerAllWindows(FrmMain &main)
{
    registerChannelTable(main);
    registerChannelEdit(main);
    registerOptFeatures(main);
    registerSmallEditors(main);
    registerInfoWindows(main);
    registerPrint(main);
}

} // namespace lx
