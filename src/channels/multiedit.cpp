/*
 * Edits many channels at once on the working record: parsing and printing channel lists, setting
 * one field on a set of channels, filling frequencies in steps, sorting by frequency, and copying,
 * cutting, pasting and moving blocks of channels. Field and frequency edits run the single-channel
 * CommitChannelField once per channel, with a Collector standing in for the user. Any question or
 * warning from the commit makes that channel a refusal, and the record is rolled back to its
 * snapshot. QuietCommits blocks the notifier while those commits run, then announces the whole
 * result once. Block commands announce through announce() directly and recheck the
 * channel-dependent settings themselves.
 */
#include "channels/multiedit.h"
#include "model/conversions.h"
#include "state/appstate.h"

#include <QRegularExpression>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace lx {

namespace {

constexpr int kLastMemory = kVfoChannel - 1;
// One MHz is 100000 units, so one unit is 10 Hz; 145.5 MHz is 14550000 units.
constexpr double kUnitsPerMhz = 100000.0;

bool isMemoryRow(int row)
{
    return row >= 1 && row <= kLastMemory;
}

// Returns a copy of the entry numbered channel, or nullopt when there is none, so a missing entry
// and an existing one compare as different.
std::optional<Channel> entryOf(const Configuration &d, int channel)
{
    const int i = FindChannel(d, channel);
    if (i < 0)
        return std::nullopt;
    return d.Ch[i];
}

// Slides the later array entries down one slot; no channel number changes.
void removeEntry(Configuration &d, int channel)
{
    const int i = FindChannel(d, channel);
    if (i < 0)
        return;
    const int n = usedChannelCount(d);
    std::copy(d.Ch.begin() + i + 1, d.Ch.begin() + n, d.Ch.begin() + i);
    d.ChCount = Int(n - 1);
}

// Puts `e` in as channel `row`, over its entry or appended.
void putEntry(Configuration &d, int row, Channel e)
{
    e.ChNo = Int(row);
    if (const int i = FindChannel(d, row); i >= 0) {
        d.Ch[i] = e;
        return;
    }
    const int n = usedChannelCount(d);
    if (n < kMaxChannels) {  // always true while channel numbers are unique
        d.Ch[n] = e;
        d.ChCount = Int(n + 1);
    }
}

// What the write-back says while it works; a warning means it had to
// correct the value, which several channels at once do not accept.
struct Collector final : UserPrompt {
    std::optional<Prompt> first;
    // Only the first prompt is kept. Yes/no questions are answered No and everything else Ok, so
    // the write-back takes its declining branch. The caller then refuses the channel whenever any
    // prompt was seen.
    Answer ask(const Prompt &p) override
    {
        if (!first)
            first = p;
        return p.buttons == Buttons::YesNo || p.buttons == Buttons::YesNoCancel ? Answer::No : Answer::Ok;
    }
};

// The band warning of a single edit says the limit was used instead; here
// the channel is left as it was, and the refusal names the frequency.
ChannelRefusal refusalOf(const AppState &s, int channel, const Prompt &p, const QList<BandCorrection> &corrections)
{
    // Only an out-of-band warning with a recorded correction becomes a band refusal. It carries
    // the value asked for and both band limits, and uses the transmit text when the correction was
    // on transmit.
    if (p.id == kMsgOutOfBand && !corrections.isEmpty()) {
        const BandCorrection &c = corrections.first();
        const QString asked = c.asked ? c.asked->text() : QString();
        return {channel, c.transmit ? kMultiTxBandRefused : kMultiBandRefused,
                {asked, plainNumber(s.band.BandLow), plainNumber(s.band.BandHigh)}, {}};
    }
    // Any other prompt is passed on by its text when it has one, with id 0, and otherwise by its
    // id.
    return {channel, p.text.isEmpty() ? p.id : 0, {}, p.text};
}

// The channels whose entries differ between two records, 1..129.
QList<int> differing(const Configuration &a, const Configuration &b)
{
    // Entries are matched by channel number, so an entry that only changed its array position does
    // not count as changed.
    QList<int> out;
    for (int ch = 1; ch <= kVfoChannel; ++ch)
        if (entryOf(a, ch) != entryOf(b, ch))
            out.append(ch);
    return out;
}

void announce(ChannelContext &cx, const MultiEditResult &r)
{
    // A renumbering announces one signal for the whole list instead of one per channel.
    if (r.renumbered) {
        emit cx.state.notifier().channelsRenumbered();
        return;
    }
    for (int ch : r.changed) {
        emit cx.state.notifier().channelChanged(ch);
    }
}

// The single commits a many-channel command is made of stay quiet; the
// command announces its result once, when it is whole, and the settings that
// named a channel when the write-back moved them.
class QuietCommits {
public:
    // The function settings are snapshotted and the notifier is blocked from construction on, so
    // the commits made meanwhile send nothing.
    explicit QuietCommits(AppState &s) : s_(s), settings_(s.WorkData.FunData), blocker_(&s.notifier()) {}
    void finish(ChannelContext &cx, const MultiEditResult &r)
    {
        // The notifier is unblocked before announcing; otherwise the result's own signals would be
        // blocked too.
        blocker_.unblock();
        announce(cx, r);
        // Settings changed by the write-back are announced once, and only when they differ from
        // the snapshot.
        if (s_.WorkData.FunData != settings_)
            emit s_.notifier().settingsChanged();
    }

private:
    AppState &s_;
    const FunctionData settings_;
    QSignalBlocker blocker_;
};

std::int64_t unitsOf(double mhz)
{
    // Rounds to the nearest unit.
    return std::llround(mhz * kUnitsPerMhz);
}

// "000.00000", the form the table commits.
QString mhzText(std::int64_t units)
{
    // For example, 14550000 gives "145" and "50000", so "145.50000". 50000 gives "000.50000", and
    // -50000 gives "-000.50000".
    const std::int64_t a = units < 0 ? -units : units;
    return QStringLiteral("%1%2.%3")
        .arg(units < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100000, 3, 10, QLatin1Char('0'))
        .arg(a % 100000, 5, 10, QLatin1Char('0'));
}

QList<int> sortedUnique(QList<int> v)
{
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

} // namespace

bool ParseChannelList(const QString &text, QList<int> &channels, QString &why)
{
    // Each comma item is a number, "vfo" in any case, or a range of two of these, with spaces
    // allowed around the dash.
    static const QRegularExpression range(QStringLiteral(R"(^(\d+|vfo)(?:\s*-\s*(\d+|vfo))?$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto number = [](const QString &t) {
        if (t.compare(QLatin1String("vfo"), Qt::CaseInsensitive) == 0)
            return int(kVfoChannel);
        bool ok = false;
        const int n = t.toInt(&ok);
        // A number that toInt cannot read becomes -1, which the range check below rejects.
        return ok ? n : -1;
    };
    QList<int> out;
    for (const QString &raw : text.split(QLatin1Char(','))) {
        const QString part = raw.trimmed();
        const auto m = range.match(part);
        // On failure, channels is left untouched and why names the bad item. An empty text, or an
        // empty item such as "1,,2", gives "an empty item".
        if (!m.hasMatch()) {
            why = part.isEmpty() ? QStringLiteral("an empty item") : part;
            return false;
        }
        const int lo = number(m.captured(1));
        const int hi = m.captured(2).isEmpty() ? lo : number(m.captured(2));
        // A reversed range such as "5-3" and anything outside 1..VFO is refused.
        if (lo < 1 || hi > kVfoChannel || lo > hi) {
            why = part;
            return false;
        }
        for (int ch = lo; ch <= hi; ++ch)
            out.append(ch);
    }
    // Overlaps collapse, so "1-3, vfo, 2" gives 1, 2, 3 and 129.
    channels = sortedUnique(out);
    return true;
}

QString ChannelListText(const QList<int> &channels)
{
    const QList<int> v = sortedUnique(channels);
    QStringList parts;
    const auto name = [](int ch) { return ch == kVfoChannel ? QStringLiteral("VFO") : QString::number(ch); };
    for (int i = 0; i < v.size();) {
        int j = i;
        // A run never takes in the VFO, so 1, 2, 3, 5, 128 and 129 print as "1-3,5,128,VFO", which
        // ParseChannelList reads back as the same set.
        while (j + 1 < v.size() && v[j + 1] == v[j] + 1 && v[j + 1] != kVfoChannel)
            ++j;
        parts.append(j == i ? name(v[i]) : name(v[i]) + QLatin1Char('-') + name(v[j]));
        i = j + 1;
    }
    return parts.join(QLatin1Char(','));
}

QList<int> ChangedChannels(const Configuration &before, const Configuration &after)
{
    return differing(before, after);
}

MultiEditResult SetFieldForChannels(ChannelContext &cx, const QList<int> &channels, int fieldId,
                                    const FieldValue &value)
{
    MultiEditResult r;
    Configuration &d = cx.state.WorkData;
    UserPrompt *const outer = cx.prompt;
    QuietCommits quiet(cx.state);
    for (int ch : sortedUnique(channels)) {
        // A channel without an entry is skipped, except for the receive frequency, whose commit
        // can create the channel.
        if (fieldId != FieldRxFre && FindChannel(d, ch) < 0)
            continue;  // no channel there to change
        const Configuration before = d;
        Collector said;
        QList<BandCorrection> corrected;
        // The commit's questions go to the collector and its band corrections to a local list.
        // Both are switched back before the result is looked at, so the caller's prompt is
        // restored after every channel.
        cx.prompt = &said;
        cx.corrections = &corrected;
        const Status st = CommitChannelField(cx, ch, fieldId, value);
        cx.prompt = outer;
        cx.corrections = nullptr;
        // A failure, or any prompt even after a successful commit, restores the whole record as it
        // was before this channel. The next channel then starts from that state.
        if (!st || said.first) {
            d = before;
            r.refused.append(st ? refusalOf(cx.state, ch, *said.first, corrected) : ChannelRefusal{ch, 0, {}, st.error});
            continue;
        }
        // A commit that left the record unchanged is not listed as a change.
        if (!differing(before, d).isEmpty())
            r.changed.append(ch);
    }
    quiet.finish(cx, r);
    return r;
}

MultiEditResult SortChannelsByFrequency(ChannelContext &cx)
{
    MultiEditResult r;
    Configuration &d = cx.state.WorkData;
    struct Item {
        int position;
        int number;
        std::int64_t key;  // entries without a frequency go last
    };
    std::vector<Item> items;
    for (int i = 0; i < usedChannelCount(d); ++i) {
        const Channel &e = d.Ch[i];
        // Only memory channels take part; the VFO keeps its number.
        if (!isMemoryRow(e.ChNo))
            continue;
        const QString shown = FreqToText(e.RxFre.text(), cx.state.band);
        // The key is the displayed frequency in whole units. Channels that do not exist, or whose
        // text is not a number, get the largest key and so sort last.
        const std::int64_t key = ChannelExists(d, e.ChNo) && isNumeric(shown)
                                     ? unitsOf(numberOf(shown))
                                     : std::numeric_limits<std::int64_t>::max();
        items.push_back({i, e.ChNo, key});
    }
    std::vector<int> numbers;
    for (const Item &it : items)
        numbers.push_back(it.number);
    std::sort(numbers.begin(), numbers.end());
    // The channel numbers in use are handed out again in key order, with ties broken by the old
    // number. For example, 1 at 446.1, empty 2, and 5 at 145.5 give 5→1, 1→2 and 2→5. Entries keep
    // their array positions; only ChNo changes.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.key != b.key ? a.key < b.key : a.number < b.number;
    });
    std::map<int, int> moved;  // old number -> new
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k].number != numbers[k])
            moved[items[k].number] = numbers[k];
    // An unchanged order returns without rechecking or announcing anything.
    if (moved.empty())
        return r;
    for (const Item &it : items)
        if (const auto m = moved.find(it.number); m != moved.end())
            d.Ch[it.position].ChNo = Int(m->second);
    // The settings that name a channel mean that channel, wherever it went.
    FunctionSettings &o = d.opt();
    // The priority and current channel settings follow the channel they named to its new number.
    for (Int *named : {&o.PriorityCh, &o.CurCh})
        if (const auto m = moved.find(*named); m != moved.end())
            *named = Int(m->second);
    for (const auto &[from, to] : moved)
        r.changed.append(to);
    std::sort(r.changed.begin(), r.changed.end());
    r.renumbered = true;
    RecheckChannelDependents(cx);
    announce(cx, r);
    return r;
}

MultiEditResult FillFrequencies(ChannelContext &cx, const QList<int> &channels, const QString &start,
                                const QString &step)
{
    MultiEditResult r;
    const FrequencyInput from = FrequencyInput::parse(start), by = FrequencyInput::parse(step);
    if (from.kind != FrequencyInput::Number || by.kind != FrequencyInput::Number) {
        // The refusal names the start when the start is bad, and otherwise the step.
        r.refused.append({0, kMultiBadStart, {from.kind == FrequencyInput::Number ? step.trimmed() : start.trimmed()}, {}});
        return r;
    }
    AppState &s = cx.state;
    Configuration &d = s.WorkData;
    const std::int64_t first = from.value.units(), delta = by.value.units();
    const std::int64_t low = unitsOf(s.band.BandLow), high = unitsOf(s.band.BandHigh);
    // The receive edit keeps what the transmit column shows; in offset terms a
    // simplex channel stays simplex and a repeater keeps its shift.
    const bool useOffset = s.prefs.UseOffset;
    // UseOffset is forced on only for this loop and restored before the announcement.
    s.prefs.UseOffset = true;
    UserPrompt *const outer = cx.prompt;
    QuietCommits quiet(cx.state);
    std::int64_t k = 0;
    for (int ch : sortedUnique(channels)) {
        // k counts every channel, refused ones included, so spacing follows list position. Start
        // 145.000 and step 0.0125 on channels 3, 1, 2 give 1→145.00000, 2→145.01250 and
        // 3→145.02500.
        const std::int64_t f = first + k++ * delta;
        // The band check runs before the commit, so an out-of-band value is refused without being
        // corrected to the limit.
        if (f < low || f > high) {
            r.refused.append({ch, kMultiOutOfBand,
                              {fixed5(double(f) / kUnitsPerMhz), plainNumber(s.band.BandLow), plainNumber(s.band.BandHigh)},
                              {}});
            continue;
        }
        const Configuration before = d;
        Collector said;
        QList<BandCorrection> corrected;
        cx.prompt = &said;
        cx.corrections = &corrected;
        const Status st = CommitChannelField(cx, ch, FieldRxFre, FieldValue(FrequencyInput::number(Frequency::fromUnits(f)), mhzText(f)));
        cx.prompt = outer;
        cx.corrections = nullptr;
        if (!st || said.first) {
            d = before;
            r.refused.append(st ? refusalOf(s, ch, *said.first, corrected) : ChannelRefusal{ch, 0, {}, st.error});
            continue;
        }
        if (!differing(before, d).isEmpty())
            r.changed.append(ch);
    }
    s.prefs.UseOffset = useOffset;
    quiet.finish(cx, r);
    return r;
}

void CopyChannels(AppState &s, const QList<int> &channels)
{
    const QList<int> rows = sortedUnique(channels);
    if (rows.isEmpty())
        return;
    const std::set<int> chosen(rows.begin(), rows.end());
    QList<Channel> block;
    // The block spans from the first to the last chosen row, and the gaps become empty
    // placeholders. Chosen {3,5} gives [3, empty, 5], so a paste keeps the spacing and clears the
    // gap.
    for (int row = rows.first(); row <= rows.last(); ++row) {
        const auto e = chosen.count(row) ? entryOf(s.WorkData, row) : std::nullopt;
        Channel c = e.value_or(Channel{});
        if (!e)
            c.ChEmpty = 1;
        block.append(c);
    }
    s.ChBlock = block;
    // The first item also becomes the single clipboard, for the one-row paste.
    s.ChClipboard = block.first();
    s.ClipboardFull = true;
}

MultiEditResult DeleteChannels(ChannelContext &cx, ChannelConfirm *confirm, const QList<int> &channels)
{
    MultiEditResult r;
    AppState &s = cx.state;
    Configuration &d = s.WorkData;
    QList<int> rows;
    for (int ch : sortedUnique(channels)) {
        // The VFO is refused by name, but the memory channels in the same list are still deleted.
        if (isMemoryRow(ch))
            rows.append(ch);
        else
            r.refused.append({ch, kMultiNoVfo, {}, {}});
    }
    if (rows.isEmpty())
        return r;
    if (!s.prefs.DeleteNoAsk)
        AskChannelConfirm(s, confirm, ConfirmMode::Delete);
    const Configuration before = d;
    for (int ch : rows)
        removeEntry(d, ch);
    // The confirmation has already updated the preference, so the answer given a moment ago
    // decides whether the rows close up.
    if (s.prefs.DeleteRemoves) {
        // Each channel below moves up by the number of deleted rows above it.
        for (int i = 0; i < usedChannelCount(d); ++i) {
            Channel &e = d.Ch[i];
            if (!isMemoryRow(e.ChNo))
                continue;
            // The count of deleted rows below this number. Deleting {2,4} moves 3 to 2 and 5 to 3.
            const auto above = std::lower_bound(rows.begin(), rows.end(), int(e.ChNo)) - rows.begin();
            e.ChNo = Int(e.ChNo - above);
        }
    }
    r.changed = differing(before, d);
    r.renumbered = s.prefs.DeleteRemoves && !r.changed.isEmpty();
    RecheckChannelDependents(cx);
    announce(cx, r);
    return r;
}

MultiEditResult CutChannels(ChannelContext &cx, ChannelConfirm *confirm, const QList<int> &channels)
{
    CopyChannels(cx.state, channels);
    return DeleteChannels(cx, confirm, channels);
}

MultiEditResult PasteChannels(ChannelContext &cx, ChannelConfirm *confirm, int row)
{
    MultiEditResult r;
    AppState &s = cx.state;
    Configuration &d = s.WorkData;
    QList<Channel> block = s.ChBlock;
    if (block.isEmpty() && s.ClipboardFull)
        block = {s.ChClipboard};
    if (block.isEmpty() || row < 1 || row > kVfoChannel)
        return r;
    const Configuration before = d;
    if (row == kVfoChannel) {
        // The VFO slot takes one channel, never asks and never inserts.
        if (block.size() > 1) {
            r.refused.append({row, kMultiBlockIntoVfo, {}, {}});
            return r;
        }
        Channel e = block.first();
        if (e.ChEmpty != 0) {
            removeEntry(d, row);
        } else {
            e.ChName.set(QByteArray());  // the VFO slot carries neither a name nor a scan skip
            e.ScanSkip = 0;
            putEntry(d, row, e);
        }
    } else {
        if (!s.prefs.PasteNoAsk)
            AskChannelConfirm(s, confirm, ConfirmMode::Paste);
        // Only as many items as fit before the last memory channel are placed. Pasting a block of
        // 3 at row 127 gives fit 2.
        const int fit = std::min<int>(block.size(), kLastMemory - row + 1);
        if (s.prefs.PasteInserts) {
            // A lost channel refuses the whole paste before the record is touched.
            r.refused = InsertWouldLose(d, row, fit);
            if (!r.refused.isEmpty())
                return r;
            // Room for the block: the channels from `row` on move down; past
            // the last channel only entries without a frequency remain.
            for (int ch = kLastMemory - fit + 1; ch <= kLastMemory; ++ch)
                removeEntry(d, ch);
            // Everything from row onward, up to the last memory channel, shifts down by fit. The
            // entries dropped just before can only be ones without a frequency, since any with a
            // frequency would have been refused.
            for (int i = 0; i < usedChannelCount(d); ++i)
                if (d.Ch[i].ChNo >= row && d.Ch[i].ChNo <= kLastMemory)
                    d.Ch[i].ChNo = Int(d.Ch[i].ChNo + fit);
            r.renumbered = true;
        }
        for (int k = 0; k < block.size(); ++k) {
            const int target = row + k;
            // Items that do not fit are not placed. Those holding a channel are reported by their
            // old number, while the items that fit are still written.
            if (k >= fit) {
                if (block[k].ChEmpty == 0)
                    r.refused.append({block[k].ChNo, kMultiPastEnd, {QString::number(kLastMemory)}, {}});
                continue;
            }
            if (block[k].ChEmpty != 0)
                removeEntry(d, target);
            else
                putEntry(d, target, block[k]);
        }
    }
    r.changed = differing(before, d);
    r.renumbered = r.renumbered && !r.changed.isEmpty();
    RecheckChannelDependents(cx);
    announce(cx, r);
    return r;
}

MultiEditResult MoveChannels(ChannelContext &cx, ChannelConfirm *confirm, const QList<int> &channels, int target)
{
    MultiEditResult r;
    const QList<int> rows = sortedUnique(channels);
    // The target row is taken in the numbering the cut leaves behind. With DeleteRemoves on, the
    // rows below the moved ones have already shifted up by then.
    if (rows.isEmpty() || target == rows.first())
        return r;  // onto itself: every channel is where it would land
    AppState &s = cx.state;
    const Configuration before = s.WorkData;
    const QList<Channel> block = s.ChBlock;
    const Channel clip = s.ChClipboard;
    const bool clipFull = s.ClipboardFull;
    {
        // The announcements made by the cut and the paste fall while this blocker is active. Only
        // the combined result is announced, once, below.
        QuietCommits quiet(s);
        r = CutChannels(cx, confirm, rows);
        if (r.refused.isEmpty())
            r = PasteChannels(cx, confirm, target);
        // A refusal from either step restores the whole record, the function settings included, so
        // a move is never left half done.
        if (!r.refused.isEmpty()) {
            s.WorkData = before;
            r.changed.clear();
            r.renumbered = false;
        } else {
            r.changed = differing(before, s.WorkData);
            r.renumbered = !r.changed.isEmpty();
        }
        quiet.finish(cx, r);
    }
    // The move is no copy: the clipboard stays what the user last put there.
    s.ChBlock = block;
    s.ChClipboard = clip;
    s.ClipboardFull = clipFull;
    return r;
}

} // namespace lx
