#include "channels/ui/registerchannels.h"
#include "channels/ui/channelcursor.h"
#include "channels/ui/channeleditwindow.h"
#include "channels/ui/channeltablewindow.h"
#include "shell/ui/mainwindow.h"

namespace lx {

void registerChannelWindows(MainWindow &main)
{
    auto *cursor = new ChannelCursor(&main);
    registerChannelTable(main, *cursor);
    registerChannelEdit(main, *cursor);
}

void registerChannelTable(MainWindow &main, ChannelCursor &cursor)
{
    main.registerWindow(QLatin1String(win::ChannelTable),
                        [&cursor](MainWindow &m) -> QWidget * { return new ChannelTableWindow(m, cursor); });
}

void registerChannelEdit(MainWindow &main, ChannelCursor &cursor)
{
    main.registerWindow(QLatin1String(win::ChannelEdit),
                        [&cursor](MainWindow &m) -> QWidget * { return new ChannelEditWindow(m, cursor); });
}

} // namespace lx
