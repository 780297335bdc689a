/*
 * Helpers for DTMF settings: picking one of the four named codes, clamping a list index, filtering
 * typed code characters and storing a box's text as a code with its length. Typed text goes
 * through dtmfCodeChar and filterDtmfCode, and storeDtmfCode then writes the digits and CodeLen
 * together.
 */
#include "editors/dtmfrules.h"

namespace lx {

DtmfCode &namedCode(DtmfSettings &d, DtmfNamedCode which)
{
    // Kill, and any value the switch does not list, falls through to the kill code.
    switch (which) {
    case DtmfNamedCode::PttIdBot: return d.PttIdBot;
    case DtmfNamedCode::PttIdEot: return d.PttIdEot;
    case DtmfNamedCode::Stun: return d.StunCode;
    case DtmfNamedCode::Kill: break;
    }
    return d.KillCode;
}

const DtmfCode &namedCode(const DtmfSettings &d, DtmfNamedCode which)
{
    // Reuses the mutable overload; the result goes back out as a const reference.
    return namedCode(const_cast<DtmfSettings &>(d), which);
}

int listIndexOrFirst(int value, int count)
{
    if (count <= 0)
        return -1;
    // E.g. value 5 with count 3 gives 0; an empty list gives -1, no selection.
    return value >= 0 && value < count ? value : 0;
}

QChar dtmfCodeChar(QChar typed)
{
    const char16_t c = typed.unicode();
    if ((c >= u'0' && c <= u'9') || c == u'*' || c == u'#')
        return typed;
    if ((c >= u'a' && c <= u'd') || (c >= u'A' && c <= u'D'))
        return typed.toUpper();
    return {};
}

QString filterDtmfCode(const QString &text)
{
    QString out;
    for (QChar c : text) {
        const QChar k = dtmfCodeChar(c);
        if (!k.isNull() && out.size() < kDtmfCodeMaxLen)
            out.append(k);
    }
    return out;
}


void storeDtmfCode(DtmfCode &code, const QString &boxText)
{
    // CodeLen is taken from the text after the cut to kDtmfCodeMaxLen, so the length and the
    // digits stored come from the same bytes.
    const QByteArray t = TrimFixed(boxText.toLatin1()).left(kDtmfCodeMaxLen);
    code.CodeLen = Int(t.size());
    code.Digits.set(t);
}

QList<int> usedAutoDialNumbers(const DtmfSettings &d)
{
    QList<int> n;
    for (int k = 1; k <= kDtmfCodes; ++k)
        if (d.Code[k - 1].CodeLen > 0)
            n << k;
    return n;
}

} // namespace lx
