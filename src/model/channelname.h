#pragma once
// The characters a channel name keeps: the channel table's name box and the
// channel import filter the same way.

#include <QChar>

namespace lx {

// Upper-case letters and digits; a lower-case letter becomes upper case;
// anything else is refused (a null character).
inline QChar ChannelNameChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return QChar(char16_t(u - u'a' + u'A'));
    if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return c;
    return {};
}

} // namespace lx
