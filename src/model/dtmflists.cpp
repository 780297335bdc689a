/*
 * Builds the DTMF option lists and maps stored values to list positions and back. Timings are
 * stored in 50 ms units against entries in milliseconds, and each call rebuilds its list.
 */
#include "model/dtmflists.h"

namespace lx {

QList<int> dtmfTimingEntries(DtmfTiming which)
{
    QList<int> ms;
    switch (which) {
    case DtmfTiming::Rate:
        for (int k = 1; k <= 10; ++k)
            ms << 50 * k;
        break;
    case DtmfTiming::FirstDigitTime:
        for (int k = 0; k <= 10; ++k)
            ms << 100 * k;
        break;
    case DtmfTiming::FirstDigitDelay:
        for (int k = 3; k <= 10; ++k)
            ms << 100 * k;
        break;
    case DtmfTiming::StarHashTime:
        ms << 0 << 100 << 500 << 1000;
        break;
    }
    return ms;
}

int dtmfTimingIndex(DtmfTiming which, int stored)
{
    // Stored 6 in the Rate list is 300 ms, which is entry 5. Stored 7 in the * and # list is 350
    // ms, which is not listed, so it gives entry 0.
    const int i = dtmfTimingEntries(which).indexOf(stored * kDtmfTimeUnitMs);
    return i < 0 ? 0 : i;
}

Int dtmfTimingValue(DtmfTiming which, int index)
{
    const QList<int> ms = dtmfTimingEntries(which);
    if (index < 0 || index >= ms.size())
        return 0;
    return Int(ms[index] / kDtmfTimeUnitMs);
}

QStringList dtmfSeparatorEntries()
{
    QStringList e;
    for (int v = 0; v <= 13; ++v)
        e << QString::number(v, 16).toUpper();
    e << QStringLiteral("*") << QStringLiteral("#");
    return e;
}

QString dtmfCodeText(const DtmfCode &code)
{
    const int len = code.CodeLen >= 0 && code.CodeLen <= kDtmfCodeMaxLen ? code.CodeLen : 0;
    QByteArray t = code.Digits.raw().left(len);
    // A length longer than the digits would show the NUL that ends decoded text.
    if (const int nul = t.indexOf('\0'); nul >= 0)
        t.truncate(nul);
    return QString::fromLatin1(t);
}

} // namespace lx
