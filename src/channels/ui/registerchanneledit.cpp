/*
 * Registers a factory under kChannelEditWindow that builds a ChannelEditWindow for the main
 * window.
 */
#include "channels/ui/registerchanneledit.h"

#include "channels/ui/channeleditwindow.h"
#include "shell/ui/mainwindow.h"

namespace lx {

void registerChannelEdit(MainWindow &main)
{
    main.registerWindow(kChannelEditWindow, [](MainWindow &m) -> QWidget * { return new ChannelEditWindow(m); });
}

} // namespace lx
