/*
 * Applies each box kind's character rule one character at a time. filterInput and isInputText both
 * go through inputChar, so filtering and checking cannot disagree.
 */
#include "model/inputtext.h"

namespace lx {

QChar inputChar(InputKind kind, QChar c)
{
    const char16_t u = c.unicode();
    const bool digit = u >= u'0' && u <= u'9';
    const bool upper = u >= u'A' && u <= u'Z';
    const bool lower = u >= u'a' && u <= u'z';
    switch (kind) {
    case InputKind::Ascii:
        return u >= 0x20 && u <= 0x7E ? c : QChar();
    case InputKind::Name:
        // Lowercase letters are mapped, not refused, so isInputText rejects "ab" while filterInput
        // turns it into "AB".
        if (lower)
            return QChar(char16_t(u - u'a' + u'A'));
        return digit || upper ? c : QChar();
    case InputKind::Frequency:
        return digit || u == u'.' ? c : QChar();
    case InputKind::SignedFrequency:
        return digit || u == u'.' || u == u'+' || u == u'-' ? c : QChar();
    case InputKind::Digits:
        return digit ? c : QChar();
    case InputKind::Dtmf:
        // Only a-d are raised; e-z stay refused.
        if (u >= u'a' && u <= u'd')
            return QChar(char16_t(u - u'a' + u'A'));
        return digit || (u >= u'A' && u <= u'D') || u == u'*' || u == u'#' ? c : QChar();
    case InputKind::PowerOn:
        return digit || upper || lower ? c : QChar();
    }
    // Reached only for a kind outside the enum, which refuses every character.
    return {};
}

QString filterInput(InputKind kind, const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const QChar k = inputChar(kind, c);
        if (!k.isNull())
            out.append(k);
    }
    return out;
}

bool isInputText(InputKind kind, const QString &text)
{
    for (QChar c : text)
        if (inputChar(kind, c) != c)
            return false;
    return true;
}

} // namespace lx
