/*
 * Keeps a fixed table of 16 band indices and texts, searched linearly in both directions, and
 * keeps BandState in step with it. The setters store the text, note an index the table lacks so
 * that index() can still return it, and then let ApplyBand read the limits from the text.
 */
#include "model/band.h"
#include "model/fixedtext.h"

#include <array>
#include <utility>

namespace lx {

namespace {
const std::array<std::pair<int, const char *>, 16> kBands = {{
    {0, "136 - 174 MHz"}, {1, "136 - 150 MHz"}, {2, "150 - 174 MHz"}, {3, "136 - 145 MHz"},
    {4, "145 - 174 MHz"}, {5, "144 - 146 MHz"}, {6, "144 - 148 MHz"}, {16, "245 - 246 MHz"},
    {48, "400 - 470 MHz"}, {49, "430 - 450 MHz"}, {50, "400 - 440 MHz"}, {51, "440 - 470 MHz"},
    {52, "400 - 450 MHz"}, {53, "450 - 470 MHz"}, {54, "430 - 440 MHz"}, {55, "430 - 470 MHz"},
}};
} // namespace

QString BandTextOf(int index)
{
    for (const auto &[i, t] : kBands)
        if (i == index)
            return QString::fromLatin1(t);
    return {};
}

int BandIndex(const QString &text)
{
    for (const auto &[i, t] : kBands)
        if (text == QLatin1String(t))
            return i;
    // An unknown text yields 0, which cannot be told apart here from the real band 0.
    return 0;
}

bool IsKnownBand(int index)
{
    return !BandTextOf(index).isEmpty();
}

QStringList BandListTexts()
{
    QStringList l;
    for (const auto &b : kBands)
        l << QString::fromLatin1(b.second);
    return l;
}

int BandState::index() const
{
    if (BandText.isEmpty() && unknownIndex >= 0)
        return unknownIndex;
    return BandIndex(BandText);
}

void ApplyBand(BandState &b)
{
    bool okLow = false, okHigh = false;
    // Relies on the table's layout, where characters 0-2 and 6-8 hold the limits: "430 - 450 MHz"
    // gives 430 and 450. An empty text fails both parses, so the limits stay as they were.
    const double low = b.BandText.left(3).trimmed().toDouble(&okLow);
    const double high = b.BandText.mid(6, 3).trimmed().toDouble(&okHigh);
    if (okLow && okHigh) {
        b.BandLow = low;
        b.BandHigh = high;
    }
}

void SetBandFromIndex(BandState &b, int index)
{
    b.BandText = BandTextOf(index);
    b.unknownIndex = b.BandText.isEmpty() ? index : -1;
    ApplyBand(b);
}

void SetBandText(BandState &b, const QString &text)
{
    b.BandText = text;
    b.unknownIndex = -1;
    ApplyBand(b);
}

QString ModelDisplayName(const QString &name)
{
    const QString t = TrimFixed(name);
    // Only the stored model name changes; any other name passes through trimmed.
    return t == kModelStored ? kModelShown : t;
}

QString ModelStoredName(const QString &name)
{
    const QString t = TrimFixed(name);
    return t == kModelShown ? kModelStored : t;
}

} // namespace lx
