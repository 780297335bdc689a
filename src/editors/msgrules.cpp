#include "editors/msgrules.h"

namespace lx {

QString msgLineText(const FixedText<16> &line)
{
    return line.text();
}

QString filterMsgLine(const QString &text)
{
    // Characters 128..255 are bytes the line already held (the box lets no new
    // one above 126 in): they are kept as they were. Control characters go.
    QString out;
    for (QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.unicode() <= 0xFF && out.size() < kMsgLineLen)
            out.append(c);
    return out;
}

void storeMsgLine(FixedText<16> &line, const QString &text)
{
    const QByteArray s = filterMsgLine(text).toLatin1();
    if (s.size() < kMsgLineLen)
        line.setWithNul(s);
    else
        line.set(s);
}

} // namespace lx
