#include "channels/ui/channelcursor.h"

namespace lx {

void ChannelCursor::tableAt(int ch)
{
    channel_ = ch;
    // Even for the same row: entering it again reloads the edit window.
    emit moved(ch);
}

void ChannelCursor::pick(int ch)
{
    if (channel_ <= 0 || ch == channel_)
        return;
    channel_ = ch;
    emit picked(ch);
}

} // namespace lx
