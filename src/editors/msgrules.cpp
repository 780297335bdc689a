#include "editors/msgrules.h"

namespace lx {

QString msgLineText(const FixedText<16> &line)
{
    return line.text();
}

QString filterMsgLine(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E && out.size() < kMsgLineLen)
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
