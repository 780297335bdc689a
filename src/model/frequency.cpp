/*
 * Converts frequencies between text, MHz doubles and whole 10 Hz units. Parsing builds the whole
 * and fraction parts as integers, and the text forms split the unit count by kUnitsPerMhz and
 * zero-pad both parts, which shortText then trims.
 */
#include "model/frequency.h"

#include <algorithm>
#include <cmath>

namespace lx {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

Frequency Frequency::fromMhz(double mhz)
{
    // Clamping to 1e12 MHz keeps the product inside qint64 before llround; NaN and infinities give
    // a zero frequency.
    constexpr double kLimit = 1e12;
    if (!std::isfinite(mhz))
        return {};
    return Frequency(std::llround(std::clamp(mhz, -kLimit, kLimit) * double(kUnitsPerMhz)));
}

std::optional<Frequency> Frequency::parse(QStringView text, Sign sign)
{
    const QStringView t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negative = false;
    if (sign == Sign::Allowed && i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0, digits = 0;
    for (; i < n && isDigit(t[i]); ++i, ++digits) {
        if (wholeDigits == 0 && t[i] == QLatin1Char('0'))
            continue;  // leading zeros do not count towards the limit
        if (++wholeDigits > kMaxWholeDigits)
            return std::nullopt;
        whole = whole * 10 + (t[i].unicode() - '0');
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    // A sixth decimal of 5 or more adds one unit before the sign is applied, so "-438.500005"
    // gives -43850001, rounding away from zero.
    if (i < n && t[i] == QLatin1Char('.')) {
        for (++i; i < n && isDigit(t[i]); ++i, ++digits) {
            const int v = t[i].unicode() - '0';
            if (fractionDigits < kDecimals) {
                fraction = fraction * 10 + v;
                ++fractionDigits;
            } else if (fractionDigits == kDecimals) {
                roundUp = v >= 5;
                ++fractionDigits;  // later digits cannot change a half-away rounding
            }
        }
    }
    // digits counts digits on both sides of the point, so "." or "+" alone fails while "438." and
    // ".5" pass.
    if (i != n || digits == 0)
        return std::nullopt;
    // Pads a short fraction to five places: ".5" reads 5, then becomes 50000 units.
    for (int d = std::min(fractionDigits, kDecimals); d < kDecimals; ++d)
        fraction *= 10;
    const qint64 units = whole * kUnitsPerMhz + fraction + (roundUp ? 1 : 0);
    return Frequency(negative ? -units : units);
}

QString Frequency::paddedText(int wholeDigits) const
{
    // The magnitude is split and the sign prepended, so -760000 units gives "-7.60000", not a
    // negative remainder.
    const qint64 a = units_ < 0 ? -units_ : units_;
    return QStringLiteral("%1%2.%3")
        .arg(units_ < 0 ? QStringLiteral("-") : QString())
        .arg(a / kUnitsPerMhz, wholeDigits, 10, QLatin1Char('0'))
        .arg(a % kUnitsPerMhz, kDecimals, 10, QLatin1Char('0'));
}

QString Frequency::text() const
{
    return paddedText(1);
}

QString Frequency::shortText() const
{
    QString s = text();
    // text() always has a point, so only fraction zeros are chopped: "435.00000" becomes "435."
    // and then "435".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace lx
