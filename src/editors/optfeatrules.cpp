/*
 * Holds the function-settings rules: the fixed entries of each list, the mapping between list
 * positions and stored values, the channel lists built from the record, and the settling applied
 * on opening or when channels change. A setting id picks both a list and a record field through
 * fieldOf. settled combines positionForValue and valueForPosition to give the value a list stores
 * after showing one. settleOnOpen works on a snapshot, so every list reads the values from before
 * showing began.
 */
#include "editors/optfeatrules.h"
#include "model/record.h"

#include <algorithm>

namespace lx::optfeat {

namespace {

// lang gives an entry drawn from a language text id; text gives one with a fixed string and id 0.
EntryText lang(int id) { return {id, {}}; }
EntryText text(const QString &t) { return {0, t}; }

QList<EntryText> langs(std::initializer_list<int> ids)
{
    QList<EntryText> l;
    for (int id : ids)
        l << lang(id);
    return l;
}

// "Off" followed by the numbers first, first + step, ... last.
QList<EntryText> offThenNumbers(int first, int last, int step = 1)
{
    // E.g. (30, 240, 30) gives Off, 30, 60, ... 240: nine entries.
    QList<EntryText> l{lang(16046)};
    for (int n = first; n <= last; n += step)
        l << text(QString::number(n));
    return l;
}

QList<EntryText> texts(const QStringList &t)
{
    QList<EntryText> l;
    for (const QString &s : t)
        l << text(s);
    return l;
}

bool isPf1(int id) { return id == IdPf1Long || id == IdPf1Short; }

// The value a fixed list stores after showing `value`.
int settled(int id, int value)
{
    // Inverts settingIdOfCombo: ids above 28 lose 17, so 46 reads Combo1(29) and 47 reads
    // Combo1(30). E.g. value 7 in a three-entry list shows entry 0 and so stores 0; a PF1 value 4
    // shows entry 3 and stores 4 again.
    const int combo = id <= 28 ? id : id - 17;
    return valueForPosition(id, positionForValue(id, value, int(fixedEntries(combo).size())));
}

void settleField(OptFeatData &o, const OptFeatData &shown, int id)
{
    // The value comes from the snapshot `shown` and goes into `o`, so earlier writes to `o` do not
    // feed later lists.
    Int OptFeatData::*f = fieldOf(id);
    o.*f = Int(settled(id, shown.*f));
}

} // namespace

bool isChannelList(int combo) { return combo == IdPriorityCh || combo == IdCurCh || combo == IdCurFmCh; }

// The channel combos 2, 17 and 18, and any index without a case, get an empty list.
QList<EntryText> fixedEntries(int combo)
{
    switch (combo) {
    case 0: return texts({"5K", "6.25K", "10K", "12.5K", "15K", "20K", "25K", "30K", "50K"});
    case 1: return texts({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    case 3: return langs({16040, 16041, 16042});
    case 4: return langs({16043, 16044, 16045});
    case 5: return langs({16046, 16047, 16048});
    case 6: return langs({16046, 16049, 16050, 16051});
    case 7: return langs({16052, 16053});
    case 8: return langs({16300, 16301, 16054, 16055});
    case 9: return langs({16056, 16057, 16058});
    case 10: return langs({16046, 16047});
    case 11: return texts({"1", "2", "3", "4", "5"});
    case 12: return langs({16059, 16060, 16061});
    case 13: return langs({16062, 16063});
    case 14: return langs({16064, 16065});
    case 15: return langs({16066, 16067, 16068});
    case 16: return langs({16069, 16070, 16071, 16072});
    case 19: return offThenNumbers(30, 240, 30);
    case 20: return langs({16073, 16074, 16075});
    case 21: return offThenNumbers(1, 15);
    case 22: return offThenNumbers(1, 60);
    case 23: return offThenNumbers(1, 30);
    case 24: return offThenNumbers(1, 3);
    case 25: return texts({"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"});
    case 26:
    case 27: return langs({16076, 16077, 16078, 16080});  // 16079 (value 3) is not offered
    case 28: return langs({16085, 16084});
    case 29: return langs({16046, 16047});
    case 30: return langs({16200, 16201});
    default: return {};
    }
}

// E.g. Combo1(5) has text id 16006; Combo1(30) and out-of-range indexes give 0.
int labelTextId(int combo)
{
    if (combo >= 0 && combo <= 28)
        return 16001 + combo;
    return combo == 29 ? 16035 : 0;
}

int checkCaptionId(int check) { return 16030 + check; }

// Ids without a case, among them 7, 34 and 40, map to null.
Int OptFeatData::*fieldOf(int settingId)
{
    using O = OptFeatData;
    switch (settingId) {
    case 0: return &O::FreStep;
    case 1: return &O::SqlLevel;
    case 2: return &O::PriorityCh;
    case 3: return &O::ChDispMode;
    case 4: return &O::ScreenColor;
    case 5: return &O::Backlight;
    case 6: return &O::BatterySave;
    case 8: return &O::TailElimMode;
    case 9: return &O::VoicePrompt;
    case 10: return &O::KeyBeep;
    case 11: return &O::BeepVolume;
    case 12: return &O::PowerOnDisp;
    case 13: return &O::RadioWorkMode;
    case 14: return &O::FmWorkMode;
    case 15: return &O::ScanMode;
    case 16: return &O::ScrambleFre;
    case 17: return &O::CurCh;
    case 18: return &O::CurFmCh;
    case 19: return &O::Tot;
    case 20: return &O::ScanPause;
    case 21: return &O::TotPreAlert;
    case 22: return &O::TotRekey;
    case 23: return &O::TotReset;
    case 24: return &O::VoxLevel;
    case 25: return &O::VoxDelay;
    case 26: return &O::Pf1Long;
    case 27: return &O::Pf1Short;
    case 28: return &O::Pf2Key;
    case 29: return &O::VoxTone;
    case 30: return &O::WireClone;
    case 31: return &O::FactoryMode;
    case 32: return &O::WhisperFunc;
    case 33: return &O::NoSigTailElim;
    case 35: return &O::InitOp;
    case 36: return &O::AlarmKey;
    case 46: return &O::FmEnable;
    case 47: return &O::ChDispSub;
    default: return nullptr;
    }
}

int positionForValue(int settingId, int value, int count)
{
    if (count <= 0)
        return -1;
    // PF1 lists have no entry for value 3: value 3 shows entry 0, 4 shows entry 3, 5 shows entry
    // 4, and 0 to 2 keep their positions. Any position outside the list then falls back to entry
    // 0.
    int pos = value;
    if (isPf1(settingId))
        pos = value == 3 ? 0 : value > 3 ? value - 1 : value;
    return pos < 0 || pos >= count ? 0 : pos;
}

int valueForPosition(int settingId, int position)
{
    // Reverses the PF1 shift: entry 3 stores 4, so no position stores value 3.
    if (isPf1(settingId) && position == 3)
        return 4;
    return position;
}

QList<int> priorityChoices(const FreFileData &d)
{
    QList<int> l;
    const int n = usedChannelCount(d);
    for (int i = 0; i < n; ++i)
        if (d.Ch[i].ChNo >= 1 && d.Ch[i].ChNo <= 128 && d.Ch[i].ScanSkip == 0)
            l << d.Ch[i].ChNo;
    std::sort(l.begin(), l.end());
    return l;
}

QList<int> currentChannelChoices(const FreFileData &d)
{
    QList<int> l;
    const int n = usedChannelCount(d);
    for (int i = 0; i < n; ++i)
        if (d.Ch[i].ChNo >= 1 && d.Ch[i].ChNo <= 128)
            l << d.Ch[i].ChNo;
    std::sort(l.begin(), l.end());
    return l;
}

QList<int> fmChannelChoices(const FreFileData &d)
{
    QList<int> l;
    for (int i = 0; i < kFmChannels; ++i)
        if (d.RadioFre[i].FmEmpty == 0)
            l << i + 1;
    return l;
}

std::optional<int> shownChannel(const QList<int> &offered, int wanted)
{
    if (offered.isEmpty())
        return std::nullopt;
    return offered.contains(wanted) ? wanted : offered.first();
}

int shownPriority(const QList<int> &offered, int wanted)
{
    // Zero, a value not offered, or an empty list all give 0, the "off" entry.
    return wanted > 0 && offered.contains(wanted) ? wanted : 0;
}

void chooseDisplayMode(OptFeatData &o, int position)
{
    o.ChDispMode = Int(position);
    // Mode 1 forces the work mode to 1 and re-settles the sub-choice into Combo1(30)'s two
    // entries, so a value outside 0..1 becomes 0.
    if (position == 1) {
        o.RadioWorkMode = 1;
        o.ChDispSub = Int(settled(IdChDispSub, o.ChDispSub));
    } else {
        o.ChDispSub = 0;
    }
}

// Priority first, then the current and FM channels; an empty list leaves its channel value alone
// and turns the matching work mode off.
void settleChannels(FreFileData &d)
{
    OptFeatData &o = d.opt();
    o.PriorityCh = Int(shownPriority(priorityChoices(d), o.PriorityCh));
    if (const auto ch = shownChannel(currentChannelChoices(d), o.CurCh))
        o.CurCh = Int(*ch);
    else
        o.RadioWorkMode = 0;
    if (const auto fm = shownChannel(fmChannelChoices(d), o.CurFmCh))
        o.CurFmCh = Int(*fm);
    else
        o.FmWorkMode = 0;
}

void settleOnOpen(FreFileData &d)
{
    OptFeatData &o = d.opt();
    // The window always offers the PF1 keys with these functions.
    o.Pf1Long = 1;
    o.Pf1Short = 4;
    // Every list is shown from the values as they were when showing began;
    // each shown entry is stored at once, in the order the lists are filled.
    const OptFeatData shown = o;

    // Follows the fill order of the lists: step and squelch, priority, display mode, the remaining
    // fixed lists, channels, then timers and keys.
    settleField(o, shown, 0);
    settleField(o, shown, 1);
    o.PriorityCh = Int(shownPriority(priorityChoices(d), shown.PriorityCh));
    chooseDisplayMode(o, settled(IdChDispMode, shown.ChDispMode));
    for (int id : {4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        settleField(o, shown, id);
    // An empty channel list leaves CurCh as it was.
    if (const auto ch = shownChannel(currentChannelChoices(d), shown.CurCh))
        o.CurCh = Int(*ch);
    if (const auto fm = shownChannel(fmChannelChoices(d), shown.CurFmCh))
        o.CurFmCh = Int(*fm);
    // Runs after ids 13 and 14 were settled, so an empty channel list turns the work mode off
    // whatever value it had.
    if (currentChannelChoices(d).isEmpty())
        o.RadioWorkMode = 0;
    if (fmChannelChoices(d).isEmpty())
        o.FmWorkMode = 0;
    for (int id : {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 46})
        settleField(o, shown, id);
    // The sub-choice keeps a settled value only when the final display mode is 1; otherwise it is
    // cleared.
    o.ChDispSub = o.ChDispMode == 1 ? Int(settled(IdChDispSub, shown.ChDispSub)) : Int(0);
}

ChannelControls channelControlsOnOpen(const FreFileData &d)
{
    ChannelControls c;
    const bool channels = !currentChannelChoices(d).isEmpty();
    const bool fm = !fmChannelChoices(d).isEmpty();
    c.curCh = channels;
    c.workMode = channels && d.opt().ChDispMode != 1;
    c.fmCh = fm;
    c.fmWorkMode = fm;
    return c;
}

ChannelControls channelControlsAfterChange(const FreFileData &d, const ChannelControls &before)
{
    ChannelControls c;
    const bool channels = !currentChannelChoices(d).isEmpty();
    const int fm = int(fmChannelChoices(d).size());
    // The work mode opens up with the channel list, whatever the display mode.
    c.curCh = channels;
    c.workMode = channels;
    // E.g. one FM entry keeps the previous state, none disables, two or more enable.
    c.fmCh = fm == 0 ? false : fm > 1 ? true : before.fmCh;
    c.fmWorkMode = fm > 0;
    return c;
}

bool workModeUsable(const FreFileData &d)
{
    return d.opt().ChDispMode != 1 && !currentChannelChoices(d).isEmpty();
}

QStringList powerOnBoxes(const OptFeatData &o)
{
    // Blanks after padding become empty boxes; text longer than twelve characters is read only up
    // to its twelfth.
    const QString t = QString::fromLatin1(o.PowerOnText.trimmedBytes()).leftJustified(kPowerOnBoxes, QLatin1Char(' '));
    QStringList boxes;
    for (int i = 0; i < kPowerOnBoxes; ++i)
        boxes << (t[i] == QLatin1Char(' ') ? QString() : QString(t[i]));
    return boxes;
}

QByteArray powerOnTextFromBoxes(const QStringList &boxes)
{
    // Boxes beyond the list's size stay blank.
    QByteArray t(kPowerOnBoxes, ' ');
    for (int i = 0; i < kPowerOnBoxes && i < boxes.size(); ++i)
        if (!boxes[i].isEmpty())
            t[i] = boxes[i].at(0).toLatin1();
    return t;
}

bool acceptsPowerOnChar(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII digits and letters only; accented Latin-1 letters are refused.
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

} // namespace lx::optfeat
