/*
 * Holds the tables that tie the function settings' list boxes and check boxes to entries, labels
 * and record fields. fixedEntries gives each fixed list its entries as language ids or literal
 * texts, while the three channel lists draw their choices from the configuration. fieldOf maps a
 * setting id to the FunctionSettings member it edits. positionOfValue, positionForValue and
 * valueForPosition translate between a stored value and a list position, with the PF1 lists
 * skipping stored value 3.
 */
#include "model/functionsettingslists.h"
#include "model/textids.h"

#include <algorithm>

namespace lx::optfeat {

namespace {

EntryText lang(int id) { return {id, {}}; }
// Id 0 is what marks an EntryText as a literal.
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
    // offThenNumbers(30, 240, 30) gives Off, 30, 60, ... 240, nine entries, so position 0 stores
    // the Off value.
    QList<EntryText> l{lang(txt::kOff16046)};
    for (int n = first; n <= last; n += step)
        l << text(QString::number(n));
    return l;
}

QList<EntryText> texts(std::initializer_list<const char *> t)
{
    QList<EntryText> l;
    for (const char *s : t)
        l << text(QString::fromLatin1(s));
    return l;
}

bool isPf1(int id) { return id == IdPf1Long || id == IdPf1Short; }

} // namespace

bool isChannelList(int combo) { return combo == IdPriorityCh || combo == IdCurCh || combo == IdCurFmCh; }

QList<EntryText> fixedEntries(int combo)
{
    // Combos 2, 17 and 18 are the channel lists and fall to the default, giving an empty list.
    switch (combo) {
    case 0: return texts({"5K", "6.25K", "10K", "12.5K", "15K", "20K", "25K", "30K", "50K"});
    case 1: return texts({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    case 3: return langs({txt::kFrequency, txt::kChannel16041, txt::kName16042});
    case 4: return langs({txt::kBlue, txt::kOrange, txt::kPurple});
    case 5: return langs({txt::kOff16046, txt::kOn, txt::kAuto});
    case 6: return langs({txt::kOff16046, txt::kLevel1, txt::kLevel2, txt::kLevel3});
    case 7: return langs({txt::kAnd16052, txt::kOr16053});
    case 8: return langs({txt::kText120PhaseShift, txt::kText180PhaseShift, txt::kText240PhaseShift, txt::kText55HzTailTone});
    case 9: return langs({txt::kOff16056, txt::kChinese, txt::kEnglish});
    case 10: return langs({txt::kOff16046, txt::kOn});
    case 11: return texts({"1", "2", "3", "4", "5"});
    case 12: return langs({txt::kLogo, txt::kBatteryVoltage, txt::kPowerOnText16061});
    case 13: return langs({txt::kFrequencyMode, txt::kChannelMode});
    case 14: return langs({txt::kFrequencyMode16064, txt::kChannelMode16065});
    case 15: return langs({txt::kTimeOperated, txt::kCarrierOperated, txt::kSearch});
    case 16: return langs({txt::kFrequency1, txt::kFrequency2, txt::kFrequency3, txt::kFrequency4});
    case 19: return offThenNumbers(30, 240, 30);
    case 20: return langs({txt::kText5, txt::kText10, txt::kText15});
    case 21: return offThenNumbers(1, 15);
    case 22: return offThenNumbers(1, 60);
    case 23: return offThenNumbers(1, 30);
    case 24: return offThenNumbers(1, 3);
    case 25: return texts({"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"});
    case 26:
    case 27: return langs({txt::kOff16076, txt::kMonitor, txt::kScan, txt::kFMRadio16080});  // 16079 (value 3) is not offered
    case 28: return langs({txt::kMonitor16085, txt::kScan16084});
    case 29: return langs({txt::kOff16046, txt::kOn});
    case 30: return langs({txt::kChannelNumber, txt::kChannelNumberAndFrequency});
    default: return {};
    }
}

int labelTextId(int combo)
{
    // Combo1(0) to Combo1(28) take consecutive text ids from 16001; Combo1(29) has its own id and
    // Combo1(30) gets 0.
    if (combo >= 0 && combo <= 28)
        return 16001 + combo;
    return combo == 29 ? txt::kFMRadio16035 : 0;
}

// Check1(2), for example, takes caption id 16032.
int checkCaptionId(int check) { return 16030 + check; }

Int FunctionSettings::*fieldOf(int settingId)
{
    using O = FunctionSettings;
    // Check ids 29 to 36 reach cases 29 to 33, 35 and 36; 7, 34 and any unmapped id return null,
    // which a caller has to test before using the member pointer.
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

QList<int> priorityChoices(const Configuration &d)
{
    QList<int> l;
    // Only the first usedChannelCount slots of Ch are read, a ChNo outside 1..128 is ignored, and
    // the result is sorted by channel number, not by slot.
    const int n = usedChannelCount(d);
    for (int i = 0; i < n; ++i)
        if (d.Ch[i].ChNo >= 1 && d.Ch[i].ChNo <= 128 && d.Ch[i].ScanSkip == 0)
            l << d.Ch[i].ChNo;
    std::sort(l.begin(), l.end());
    return l;
}

QList<int> currentChannelChoices(const Configuration &d)
{
    QList<int> l;
    const int n = usedChannelCount(d);
    for (int i = 0; i < n; ++i)
        if (d.Ch[i].ChNo >= 1 && d.Ch[i].ChNo <= 128)
            l << d.Ch[i].ChNo;
    std::sort(l.begin(), l.end());
    return l;
}

QList<int> fmChannelChoices(const Configuration &d)
{
    QList<int> l;
    // A slot's channel number is its index plus one; empty slots (FmEmpty nonzero) are left out
    // without renumbering the rest.
    for (int i = 0; i < kFmChannels; ++i)
        if (d.RadioFre[i].FmEmpty == 0)
            l << i + 1;
    return l;
}

int positionOfValue(int settingId, int value, int count)
{
    int pos = value;
    if (isPf1(settingId))
        pos = value == 3 ? -1 : value > 3 ? value - 1 : value;
    return pos >= 0 && pos < count ? pos : -1;
}

int positionForValue(int settingId, int value, int count)
{
    // For a PF1 list holding value 3, positionOfValue gives -1, so the list shows entry 0.
    if (count <= 0)
        return -1;
    return std::max(0, positionOfValue(settingId, value, count));
}

int valueForPosition(int settingId, int position)
{
    // The PF1 lists have four entries, so only position 3 needs the shift back to value 4; every
    // other list stores its position as is.
    if (isPf1(settingId) && position == 3)
        return 4;
    return position;
}

} // namespace lx::optfeat
