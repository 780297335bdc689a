/*
 * Converts between the record's stored texts and the texts the windows show: frequencies, offsets,
 * band clamping, raster alignment, tone codes and DTMF digits. A hand-written scanner decides what
 * counts as a number. Numbers then become Frequency values in 10 Hz units, so sums and remainders
 * stay integral. Bad stored input falls back to the band's lower limit or to zero, with a message
 * through the optional UserPrompt.
 */
#include "model/conversions.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lx {

namespace {

// A decimal number with an optional sign and exponent, blanks around it:
// "12", "-4.", ".5", "1e3". Written out rather than as a regular expression,
// which would load the expression engine at start-up for this alone.
bool numericText(const QString &s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            ++i;
        return i - from;
    };
    while (i < n && s[i].isSpace())
        ++i;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    const qsizetype whole = digits();
    qsizetype fraction = 0;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        fraction = digits();
    }
    // A lone sign or point has no digits and fails, while "-4." and ".5" pass.
    if (whole == 0 && fraction == 0)
        return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            ++i;
        // An exponent needs at least one digit, so "1e" and "1e+" fail.
        if (digits() == 0)
            return false;
    }
    while (i < n && s[i].isSpace())
        ++i;
    // Anything but blanks after the number fails it, so "12a" is not numeric.
    return i == n;
}

// 10 Hz units of a number in any form IsNumeric accepts; 0 when not numeric.
std::int64_t unitsOf(const QString &s)
{
    const auto f = numericFrequency(s);
    return f ? f->units() : 0;
}

QString unitsText(std::int64_t units)
{
    return Frequency::fromUnits(units).text();
}

} // namespace

bool isNumeric(const QString &s)
{
    return numericText(s);
}

double numberOf(const QString &s)
{
    if (!isNumeric(s))
        return 0;
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);  // QString::toDouble always uses the C locale
    // A result that is not finite counts as 0, the same as non-numeric text.
    return ok && std::isfinite(v) ? v : 0;
}

QString plainNumber(double v)
{
    return QString::number(v, 'g', 15);
}

QString fixed5(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 1e12)
        v = 0;
    return Frequency::fromMhz(v).text();
}

std::optional<Frequency> numericFrequency(const QString &s)
{
    if (auto f = Frequency::parse(s, Frequency::Sign::Allowed))
        return f;
    // Only the exponent forms ("4.35e2") and numbers beyond every band are
    // left: rare enough to go through a double (held at 1e12 MHz), and kept
    // so that every numeric text has a value.
    if (!isNumeric(s))
        return std::nullopt;
    return Frequency::fromMhz(numberOf(s));
}

std::int64_t divRoundEven(std::int64_t n, std::int64_t d)
{
    // Worked example: n = -7, d = 2 truncates to q = -3, r = -1 and floors to q = -4, r = 1. Since
    // 2r equals d and -4 is even, the result is -4. For 7 / 2, q = 3 is odd, so it rounds to 4.
    std::int64_t q = n / d;
    std::int64_t r = n % d;
    if (r < 0) {  // floor division
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q & 1)))
        ++q;
    return q;
}

static QString padCut(QString digits, int width)
{
    if (digits.size() < width)
        digits = QString(width - digits.size(), QLatin1Char('0')) + digits;
    return digits.left(width);
}

QString HexPad(std::int64_t value, int width)
{
    // Prints only the low 32 bits, then padCut adds leading zeros or keeps the leftmost digits:
    // HexPad(0x1ABC, 2) gives "1A".
    return padCut(QString::number(std::uint64_t(value) & 0xFFFFFFFFu, 16).toUpper(), width);
}

QString OctPad(std::int64_t value, int width)
{
    return padCut(QString::number(std::uint64_t(value) & 0xFFFFFFFFu, 8), width);
}

QString FreqToText(const QString &stored, const BandState &band, UserPrompt *up)
{
    const QString s = TrimFixed(stored);
    // An empty field or the all-F text means no frequency.
    if (s.isEmpty() || s == QLatin1String("FFFFFFFF"))
        return {};
    std::optional<Frequency> f;
    if (isNumeric(s))
        f = numericFrequency(s.left(3) + QLatin1Char('.') + s.mid(3));
    if (!f) {
        tellText(up, kNotNumericText);
        return plainNumber(band.BandLow);
    }
    return f->text();
}

QString TextToFreq(const QString &text, const BandState &band)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (!isNumeric(t))
        t = plainNumber(band.BandLow);
    const int dot = t.indexOf(QLatin1Char('.'));
    // The reverse layout: "435.125" becomes "43512500" after padding to eight digits. A text with
    // no point is taken whole, so "435" gives "43500000".
    QString digits = dot < 0 ? t : t.left(3) + t.mid(dot + 1);
    digits = digits.left(8);
    while (digits.size() < 8)
        digits += QLatin1Char('0');
    return digits;
}

QString OffsetToText(const QString &offset, int dir)
{
    const QString sign = dir == 1 ? QStringLiteral("-") : dir == 2 ? QStringLiteral("+") : QString();
    QString v = TrimFixed(offset);
    if (v.isEmpty() || !isNumeric(v))
        v = QStringLiteral("0000000");
    // Offsets are seven digits with two before the point: "0060000" reads as 00.60000 MHz.
    const auto f = numericFrequency(v.left(2) + QLatin1Char('.') + v.right(5));
    return sign + (f ? *f : Frequency()).text();
}

QString TxColumnText(const QString &rx, const QString &offset, int dir, bool offsetMode,
                     const BandState &band, UserPrompt *up)
{
    if (offsetMode)
        return OffsetToText(TrimFixed(offset), dir);
    const QString r = FreqToText(TrimFixed(rx), band, up);
    if (r.isEmpty())
        return {};  // no receive frequency, so no transmit frequency either
    std::int64_t units = unitsOf(r);
    if (dir == 1 || dir == 2)
        units += unitsOf(OffsetToText(offset, dir));
    // The offset is added with its sign, and the magnitude of the sum is shown: receive 435 MHz
    // with a minus 5 MHz offset gives 430 MHz.
    return unitsText(std::llabs(units));
}

QString ShiftFromText(const QString &rx, const QString &typed, bool offsetMode, const QString &offset,
                      Channel &ch, const BandState &band, UserPrompt *up)
{
    // Starts from the channel's current offset magnitude, which is kept whenever the typed text
    // sets no new one.
    std::int64_t m = std::llabs(unitsOf(OffsetToText(offset, ch.OffsetDir)));
    const QString r = FreqToText(rx, band, up);
    const QString t = typed.trimmed();
    int dir = 0;
    if (r.isEmpty() || t.isEmpty() || !isNumeric(r) || !isNumeric(t)) {
        dir = 0;
    } else if (offsetMode) {
        // In offset mode the typed sign picks the direction, and the typed magnitude becomes the
        // offset even when it is unsigned.
        dir = t.startsWith(QLatin1Char('-')) ? 1 : t.startsWith(QLatin1Char('+')) ? 2 : 0;
        m = std::llabs(unitsOf(t));
    } else {
        // In frequency mode the typed text is the transmit frequency: 440 typed against receive
        // 435 gives direction 2 and 500000 units, stored as "0500000". Equal texts keep direction
        // 0 and the old magnitude.
        const std::int64_t d = unitsOf(t) - unitsOf(r);
        if (d > 0) {
            dir = 2;
            m = d;
        } else if (d < 0) {
            dir = 1;
            m = -d;
        }
    }
    ch.OffsetDir = Byte(dir);
    // The field holds 7 digits ("00.00000" without the point): keep a typed
    // offset of 100 MHz or more at the largest value it can hold instead of
    // letting the text overflow the field.
    m = std::min<std::int64_t>(m, 9999999);
    return QStringLiteral("%1").arg(m, 7, 10, QLatin1Char('0'));
}

QString ClampToBand(const QString &value, const BandState &band, UserPrompt *up)
{
    if (!isNumeric(value)) {
        tell(up, kMsgOutOfBand, Icon::Warning);
        return fixed5(band.BandLow);
    }
    const Frequency x = Frequency::fromUnits(unitsOf(value));
    const Frequency low = Frequency::fromMhz(band.BandLow), high = Frequency::fromMhz(band.BandHigh);
    // The comparison is in integer units, so a value exactly on a limit passes; a value outside is
    // replaced by the nearer limit.
    if (x < low || x > high) {
        tell(up, kMsgOutOfBand, Icon::Warning);
        return (x < low ? low : high).text();
    }
    return x.text();
}

void AlignToRaster(Channel &ch, const BandState &band, UserPrompt *up)
{
    const QString rx = ch.RxFre.text();
    if (!isNumeric(rx))
        return;
    const std::int64_t L = Frequency::fromMhz(band.BandLow).units();
    std::int64_t D = unitsOf(FreqToText(rx, band, up));
    // The receive frequency must lie on a 500-unit or 625-unit raster counted from the band's low
    // edge; one on both rasters counts as the 500 one. Off both, it moves down onto the 500
    // raster: with a low edge of 245 and a receive of 245.00700, a = 200 and the result is
    // 245.00500.
    const std::int64_t a = (D - L) % 500, b = (D - L) % 625;
    if (a == 0) {
        ch.RxStep625 = 0;
    } else if (b == 0) {
        ch.RxStep625 = 1;
    } else {
        ch.RxStep625 = 0;
        D -= a;
    }
    ch.RxFre.set(TextToFreq(unitsText(D), band));

    // The offset is checked the same way, on its own magnitude rather than from the band edge.
    std::int64_t P = std::llabs(unitsOf(OffsetToText(ch.OffsetFre.text(), ch.OffsetDir)));
    const std::int64_t pa = P % 500, pb = P % 625;
    if (pa == 0) {
        ch.OffsetStep625 = 0;
    } else if (pb == 0) {
        ch.OffsetStep625 = 1;
    } else {
        ch.OffsetStep625 = 0;
        P -= pa;
    }
    const QString sign = ch.OffsetDir == 1 ? QStringLiteral("-") : ch.OffsetDir == 2 ? QStringLiteral("+") : QString();
    // Goes back through ShiftFromText in offset mode with the channel's own sign. The direction is
    // therefore kept, and the aligned magnitude is stored as seven digits.
    ch.OffsetFre.set(ShiftFromText(ch.RxFre.text(), sign + unitsText(P), true, ch.OffsetFre.text(), ch, band, up));
}

const QStringList &ctcssTones()
{
    static const QStringList tones = QStringLiteral(
        "67.0 69.3 71.9 74.4 77.0 79.7 82.5 85.4 88.5 91.5 94.8 97.4 100.0 103.5 107.2 110.9 "
        "114.8 118.8 123.0 127.3 131.8 136.5 141.3 146.2 151.4 156.7 159.8 162.2 165.5 167.9 "
        "171.3 173.8 177.3 179.9 183.5 186.2 189.9 192.8 196.6 199.5 203.5 206.5 210.7 218.1 "
        "225.7 229.1 233.6 241.8 250.3 254.1").split(QLatin1Char(' '));
    return tones;
}

QString ToneText(int code, const QString &noTone)
{
    if (code == 0)
        return noTone;
    if (code >= 1 && code <= 50)
        return ctcssTones().at(code - 1);
    // Codes 51-562 are 000-777 octal with N, and 563-1074 are the same with I: code 52 shows D001N
    // and code 1074 shows D777I. Codes outside 0-1074 give an empty text.
    if (code >= 51 && code <= 562)
        return QLatin1Char('D') + OctPad(code - 51, 3) + QLatin1Char('N');
    if (code >= 563 && code <= 1074)
        return QLatin1Char('D') + OctPad(code - 563, 3) + QLatin1Char('I');
    return {};
}

QString DtmfText(const QString &stored)
{
    QString s = stored;
    // Stored E and F show as * and #; DtmfDigits undoes this.
    s.replace(QLatin1Char('E'), QLatin1Char('*')).replace(QLatin1Char('F'), QLatin1Char('#'));
    return s;
}

QString DtmfDigits(const QString &shown)
{
    QString s = shown;
    s.replace(QLatin1Char('*'), QLatin1Char('E')).replace(QLatin1Char('#'), QLatin1Char('F'));
    return s;
}

} // namespace lx
