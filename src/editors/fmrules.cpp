#include "editors/fmrules.h"
#include "model/conversions.h"

#include <cmath>

namespace lx {

double snapToFmRaster(double value)
{
    // nearbyint rounds halves to even in the default rounding mode.
    auto n = static_cast<long long>(std::nearbyint(value * 100.0));
    const long long r = ((n % 5) + 5) % 5;
    n -= r;
    if (r > 2)
        n += 5;
    return double(n) / 100.0;
}

QString normalizeFmEntry(const QString &text)
{
    if (text.isEmpty())
        return {};
    double v = isNumeric(text) ? numberOf(text) : kFmLowMHz;
    if (v < kFmLowMHz)
        v = kFmLowMHz;
    else if (v > kFmHighMHz)
        v = kFmHighMHz;
    else
        v = snapToFmRaster(v);
    return QString::asprintf("%09.5f", v);
}

QString fmStoredText(const QString &text)
{
    if (text.isEmpty())
        return {};
    if (!isNumeric(text))
        return QStringLiteral("76");
    QString t = text;
    return t.remove(QLatin1Char('.'));
}

QString fmCellText(const FmChannel &fm, const BandState &band, UserPrompt *up)
{
    if (fm.FmEmpty != 0)
        return {};
    return FreqToText(fm.FmFre.text(), band, up);
}

QString fmEditText(const QString &cellText)
{
    return cellText.left(kFmEditMaxLen);
}

QString commitFmEntry(Configuration &d, int index, const QString &typed)
{
    const QString t = normalizeFmEntry(typed);
    if (index < 0 || index >= kFmChannels)
        return {};
    FmChannel &fm = d.RadioFre[std::size_t(index)];
    fm.FmEmpty = t.isEmpty() ? 1 : 0;
    fm.FmFre.set(fmStoredText(t));
    const auto f = numericFrequency(t);
    return f ? f->text() : QString();
}

} // namespace lx
