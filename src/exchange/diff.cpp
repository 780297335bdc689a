/*
 * Compares two configurations by turning each into labelled text items through the fieldtext
 * helpers and adding a DiffLine wherever the two texts differ. Setting items are built once per
 * side and compared by position. The first two setting items are compared first, then the channels
 * keyed by channel number, then the remaining settings. A channel present on only one side gets a
 * one-line summary set against a "no channel" text. Labels fall back to English when the lookup
 * has no text for an id.
 */
#include "exchange/diff.h"
#include "model/band.h"
#include "model/conversions.h"
#include "model/fieldtext.h"
#include "model/terminaltext.h"
#include "model/textids.h"

#include <QMap>

namespace lx::exchange {

namespace {

using Item = QPair<QString, QString>;  // label, value

// Wraps the lookup so that an id with no text, or no lookup at all, yields the given English
// fallback.
struct Texts {
    const TextLookup &text;
    QString operator()(int id, const char *fallback) const
    {
        const QString t = text ? text(id) : QString();
        return t.isEmpty() ? QString::fromLatin1(fallback) : t;
    }
};

// Quotes the channel name so that leading or trailing spaces stay visible in the summary.
QString q(const QString &t)
{
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// The lines go to a terminal: text held by a file is escaped there.
QList<Item> items(const QList<fieldtext::Shown> &fields, const QString &prefix = {})
{
    QList<Item> out;
    // The prefix goes before every label of a group; only values read from a file pass through
    // terminalSafe.
    for (const fieldtext::Shown &f : fields)
        out.append({prefix + f.label, f.fromFile ? terminalSafe(f.value) : f.value});
    return out;
}

BandState bandOf(const Configuration &d)
{
    BandState b;
    // Decodes the band state from the band index stored in the record's model info.
    SetBandFromIndex(b, d.ModelInfo.BandIdx);
    return b;
}

QList<Item> settingItems(const Configuration &d, const Texts &t)
{
    const fieldtext::Lookup &text = t.text;
    const BandState band = bandOf(d);
    // The group order here fixes what settings(0, 2) and settings(2, ...) cover in
    // DiffConfigurations; the first two items come from modelFields.
    QList<Item> out = items(fieldtext::modelFields(d, text));
    // The group name with ": " keeps these labels apart from fields of the same name in other
    // groups.
    out += items(fieldtext::fmFields(d, band, text), t(txt::kFMRadioChannels, "FM Radio Channels") + QStringLiteral(": "));
    out += items(fieldtext::functionFields(d, text), t(txt::kFunctionSettings12002, "Function Settings") + QStringLiteral(": "));
    out += items(fieldtext::dtmfFields(d.dtmf(), text), t(txt::kDTMF12004, "DTMF") + QStringLiteral(": "));
    out += items(fieldtext::messageFields(d.msg(), text));
    out += items(fieldtext::testFrequencyFields(d, text));
    return out;
}

QMap<int, const Channel *> channels(const Configuration &d)
{
    QMap<int, const Channel *> m;
    // Keyed by ChNo over the used entries only, so iteration runs in channel order; a repeated
    // ChNo keeps the later entry, since QMap::insert replaces.
    for (int i = 0; i < usedChannelCount(d); ++i)
        m.insert(d.Ch[i].ChNo, &d.Ch[i]);
    return m;
}

} // namespace

QList<DiffLine> DiffConfigurations(const Configuration &a, const Configuration &b, const TextLookup &text)
{
    const Texts t{text};
    QList<DiffLine> out;
    const QList<Item> sa = settingItems(a, t), sb = settingItems(b, t);
    // Model and band first, then the channels, then the other settings.
    const auto settings = [&](int from, int to) {
        // Bounded by sa's size as well, so settings(2, size) takes everything after the first two
        // items.
        for (int i = from; i < to && i < sa.size(); ++i)
            if (sa[i].second != sb[i].second)
                out.append({sa[i].first, sa[i].second, sb[i].second});
    };
    settings(0, 2);

    const auto ca = channels(a), cb = channels(b);
    // Union of both sides' channel numbers: for a = {1, 2, 5} and b = {2, 3} this gives 1, 2, 5,
    // 3, which is sorted to 1, 2, 3, 5.
    QList<int> numbers = ca.keys();
    for (int n : cb.keys())
        if (!ca.contains(n))
            numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    const QString chLabel = t(txt::kCH, "CH");
    for (int n : numbers) {
        const QString ch = chLabel + QLatin1Char(' ') + (n == kVfoChannel ? QStringLiteral("VFO") : QString::number(n));
        const Channel *x = ca.value(n), *y = cb.value(n);
        // Only one side has this number: that side shows its receive frequency (in its own band)
        // and quoted name, the other side shows "(no channel)".
        if (!x || !y) {
            const Channel *present = x ? x : y;
            const QString summary = FreqToText(present->RxFre.text(), bandOf(x ? a : b)) + QLatin1Char(' ') +
                                    terminalSafe(q(present->ChName.text()));
            const QString none = t(kDiffNoChannel, "(no channel)");
            out.append({ch, x ? summary : none, y ? summary : none});
            continue;
        }
        // Both sides have the channel: its fields are compared by position and each label gets the
        // "CH n" prefix.
        const QList<Item> ia = items(fieldtext::channelFields(a, *x, bandOf(a), text)),
                          ib = items(fieldtext::channelFields(b, *y, bandOf(b), text));
        for (int i = 0; i < ia.size(); ++i)
            if (ia[i].second != ib[i].second)
                out.append({ch + QLatin1Char(' ') + ia[i].first, ia[i].second, ib[i].second});
    }
    settings(2, int(sa.size()));
    return out;
}

} // namespace lx::exchange
