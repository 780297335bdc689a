/*
 * Finds the channel table, channel edit and function-settings windows among the main window's
 * children by object name, and sends channel redraws to whichever of them are found. When the
 * table is present, the editor always follows the table's current row, so a commit to another
 * channel redraws that row but keeps the editor on the current one. channelContext bundles these
 * redraws with the state, the prompt and the settings window's ReshowByCh.
 */
#include "shell/ui/channelwindows.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"

namespace lx {

ChannelTableView *MainChannelViews::table() const
{
    return dynamic_cast<ChannelTableView *>(main_.childByName(kChannelTableWindow));
}

ChannelEditView *MainChannelViews::editor() const
{
    return dynamic_cast<ChannelEditView *>(main_.childByName(kChannelEditWindow));
}

ChannelDependentsView *MainChannelViews::dependents() const
{
    return dynamic_cast<ChannelDependentsView *>(main_.childByName(kOptFeaturesWindow));
}

void MainChannelViews::channelCommitted(int channel)
{
    if (auto *t = table()) {
        t->redrawChannel(channel);
        if (auto *e = editor())
            e->showChannel(t->currentChannel());
    } else if (auto *e = editor()) {
        e->showChannel(channel);
    }
}

void MainChannelViews::refreshChannel(int channel)
{
    if (auto *t = table())
        t->redrawChannel(channel);
    // Without the table the editor is not reloaded here, unlike in channelCommitted, because there
    // is no current row to compare with.
    if (auto *e = editor(); e && table() && table()->currentChannel() == channel)
        e->showChannel(channel);
}

void MainChannelViews::refreshAllChannels()
{
    if (auto *t = table()) {
        t->redrawAll();
        if (auto *e = editor())
            e->showChannel(t->currentChannel());
    }
}

ChannelContext channelContext(MainWindow &main, MainChannelViews &views)
{
    ChannelContext cx{main.state(), &main.ui().prompt(), &views, {}};
    if (auto *d = views.dependents())
        cx.reshowByCh = [d] { d->ReshowByCh(); };
    return cx;
}

} // namespace lx
