/*
 * Registers factories for the channel table and channel edit windows with the main window, and
 * adds the selection menu entries. Both factories share one ChannelCursor. Each new table gets
 * Ctrl+A and a command runner. The runner tries the block command on the selection first and falls
 * back to the table's own one-row command.
 */
#include "channels/ui/registerchannels.h"
#include "channels/ui/channelcursor.h"
#include "channels/ui/channeleditwindow.h"
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/multieditui.h"
#include "shell/ui/mainwindow.h"

namespace lx {

void registerChannelWindows(MainWindow &main)
{
    // The cursor's parent is the main window, so it stays alive as long as the factories that
    // capture it by reference.
    auto *cursor = new ChannelCursor(&main);
    registerChannelTable(main, *cursor);
    registerChannelEdit(main, *cursor);
    addSelectionMenuEntries(main);
}

void registerChannelTable(MainWindow &main, ChannelCursor &cursor)
{
    main.registerWindow(QLatin1String(win::ChannelTable),
                        [&cursor](MainWindow &m) -> QWidget * {
                            auto *t = new ChannelTableWindow(m, cursor);
                            installSelectionCommands(*t);
                            // The block commands act on a selection of several rows first.
                            m.setChannelCommandRunner(t, [t, &m](int code) {
                                if (!runBlockCommand(*t, m, code))
                                    t->runChannelCommand(code);
                            });
                            return t;
                        });
}

void registerChannelEdit(MainWindow &main, ChannelCursor &cursor)
{
    // The edit window gets the same cursor as the table.
    main.registerWindow(QLatin1String(win::ChannelEdit),
                        [&cursor](MainWindow &m) -> QWidget * { return new ChannelEditWindow(m, cursor); });
}

} // namespace lx
