/*
 * Builds labelled display texts (Shown) for each part of a Configuration: channels, model, FM
 * channels, function settings, DTMF settings, messages and test frequencies. Each builder makes a
 * Texts helper over the language lookup. The helper supplies language texts with built-in
 * fallbacks, picks list entries by stored value and records every stored-value text it produces. A
 * value that no list entry shows is written as its raw number, and marked() then flags those
 * fields as unlisted. Free-text fields are shown in quotes.
 */
#include "model/fieldtext.h"
#include "model/conversions.h"
#include "model/dtmflists.h"
#include "model/functionsettingslists.h"
#include "model/textids.h"

#include <QSet>

namespace lx::fieldtext {

namespace {

constexpr int kRxStep = txt::kRXStep625, kOffsetStep = txt::kOffsetStep625, kReserved = txt::kReserved28603, kIdCodeLimit = txt::kIDCodeLengthLimit, kTestFreq = txt::kTestFrequency,
              kDispSub = txt::kChannelDisplayShows;
constexpr int kUnused = txt::kUnused;
const QString kNarrowBand = QStringLiteral("245 - 246 MHz");

// Keeps a reference to the caller's lookup, so it must not outlive it. Each builder makes its own,
// so the unlisted set covers one call only.
struct Texts {
    const Lookup &text;
    mutable QSet<QString> unlisted;  // the texts stored() made
    // A language text, or the field's name when the language file lacks it.
    QString operator()(int id, const char *name) const
    {
        // Id 0 skips the lookup and gives the fallback name directly.
        const QString t = text && id ? text(id) : QString();
        return t.isEmpty() ? QString::fromLatin1(name) : t;
    }
    QString stored(int v) const
    {
        QString t = text ? text(kStoredValue) : QString();
        // Without a language text the template is "%1 (stored)", so value 7 gives "7 (stored)".
        // Each result is recorded for marked().
        if (t.isEmpty())
            t = QStringLiteral("%1 (stored)");
        t = t.arg(v);
        unlisted.insert(t);
        return t;
    }
    QList<Shown> marked(QList<Shown> fields) const
    {
        // A field is unlisted when it is not fromFile and its value equals a text that stored()
        // produced on this helper.
        for (Shown &f : fields)
            f.unlisted = !f.fromFile && unlisted.contains(f.value);
        return fields;
    }
    // The entry at `pos`; a number the window shows for another stored number
    // gets the stored one in brackets, so both readings are there.
    QString entry(const QStringList &entries, int pos, int raw) const
    {
        // A position outside the list shows the raw value as a stored() text.
        if (pos < 0 || pos >= entries.size())
            return stored(raw);
        const QString &e = entries.at(pos);
        bool number = false;
        e.toDouble(&number);
        // A numeric entry that differs from the raw value gets that value in brackets: timing
        // entry "300" for stored 6 becomes "300 (6)". An entry such as "3s" is not a number and
        // shows plain.
        if (number && e != QString::number(raw))
            return e + QStringLiteral(" (") + QString::number(raw) + QLatin1Char(')');
        return e;
    }
    QStringList ids(std::initializer_list<int> list) const
    {
        QStringList l;
        // A text the lookup lacks shows as "?".
        for (int id : list)
            l << (*this)(id, "?");
        return l;
    }
};

// The record's name of a function setting, for a language file that lacks its label.
const char *settingName(int settingId)
{
    // Ids 7, 34 and 37 to 45 have no entry here and get "?".
    static const std::pair<int, const char *> names[] = {
        {0, "FreStep"},       {1, "SqlLevel"},     {2, "PriorityCh"},   {3, "ChDispMode"},   {4, "ScreenColor"},
        {5, "Backlight"},     {6, "BatterySave"},  {8, "TailElimMode"}, {9, "VoicePrompt"},  {10, "KeyBeep"},
        {11, "BeepVolume"},   {12, "PowerOnDisp"}, {13, "RadioWorkMode"}, {14, "FmWorkMode"}, {15, "ScanMode"},
        {16, "ScrambleFre"},  {17, "CurCh"},       {18, "CurFmCh"},     {19, "Tot"},         {20, "ScanPause"},
        {21, "TotPreAlert"},  {22, "TotRekey"},    {23, "TotReset"},    {24, "VoxLevel"},    {25, "VoxDelay"},
        {26, "Pf1Long"},      {27, "Pf1Short"},    {28, "Pf2Key"},      {29, "VoxTone"},     {30, "WireClone"},
        {31, "FactoryMode"},  {32, "WhisperFunc"}, {33, "NoSigTailElim"}, {35, "InitOp"},    {36, "AlarmKey"},
        {46, "FmEnable"},     {47, "ChDispSub"},
    };
    for (const auto &[id, name] : names)
        if (id == settingId)
            return name;
    return "?";
}

QString quoted(const QString &t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

QStringList seconds(int from, int to)
{
    QStringList e;
    for (int n = from; n <= to; ++n)
        e << QStringLiteral("%1s").arg(n);
    return e;
}

} // namespace

QStringList channelListEntries(ChannelList which, const Lookup &text, const BandState &band, const Channel &c)
{
    // These lists are rebuilt on every call; Spacing depends on the band and BusyLock on the
    // channel.
    const Texts t{text};
    switch (which) {
    case ChannelList::Power: return t.ids({txt::kLow15046, txt::kHigh15044});
    case ChannelList::Signal: return t.ids({txt::kOff15030, txt::kDTMF15043});
    case ChannelList::PttId: return t.ids({txt::kOff15030, txt::kBeginBOT, txt::kEndEOT, txt::kBeginAndEnd});
    // The 245 - 246 MHz band offers only the first spacing entry.
    case ChannelList::Spacing: return band.BandText == kNarrowBand ? t.ids({txt::kText125KHz15040}) : t.ids({txt::kText125KHz15040, txt::kText20KHz15041, txt::kText25KHz15042});
    case ChannelList::BusyLock: {
        // Locking on a tone is offered only when the channel has the tone it listens for.
        const Int tone = c.Scrambler != 0 ? c.CTCSS_DCS_Encode : c.CTCSS_DCS_Decode;
        return tone != 0 ? t.ids({txt::kOff15030, txt::kCarrier, txt::kCTCSSDCS}) : t.ids({txt::kOff15030, txt::kCarrier});
    }
    case ChannelList::Reverse: return t.ids({txt::kScrambler15034, txt::kTalkaround15035});
    case ChannelList::Relation: return t.ids({txt::kAnd, txt::kOr});
    }
    return {};
}

QList<Shown> channelFields(const Configuration &d, const Channel &c, const BandState &band, const Lookup &text)
{
    const Texts t{text};
    // Channel lists are indexed by the stored value itself.
    const auto list = [&](ChannelList which, int v) { return t.entry(channelListEntries(which, text, band, c), v, v); };
    const auto tone = [&](int code) {
        const QString s = ToneText(code, t(txt::kOff15030, "Off"));
        // A code with no tone text, outside 0-1074, shows as a stored value.
        return s.isEmpty() ? t.stored(code) : s;
    };
    const auto check = [&](int v) {
        // Only 0 and 1 read as No and Yes; any other byte shows as a stored value.
        return v == 0 || v == 1 ? t(v ? txt::kYes : txt::kNo, v ? "Yes" : "No") : t.stored(v);
    };
    QString call = t(txt::kOff, "Off");
    // A call number is shown only when it names one of the DTMF codes and that code has digits.
    // Call 3 with Code[2].CodeLen 0 shows as a stored value.
    if (c.Call != 0)
        call = c.Call >= 1 && c.Call <= kDtmfCodes && d.dtmf().Code[std::size_t(c.Call - 1)].CodeLen > 0
                   ? QString::number(c.Call)
                   : t.stored(c.Call);
    return t.marked({
        {t(txt::kRXFrequency, "RX"), FreqToText(c.RxFre.text(), band)},
        {t(txt::kTXFrequency, "TX"), TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, band)},
        {t(txt::kTXOffset15100, "Offset"), OffsetToText(c.OffsetFre.text(), c.OffsetDir)},
        {t(txt::kChannelName, "Name"), quoted(c.ChName.text()), true},
        {t(txt::kCTCSSDCSDecode, "Decode"), tone(c.CTCSS_DCS_Decode)},
        {t(txt::kCTCSSDCSEncode, "Encode"), tone(c.CTCSS_DCS_Encode)},
        {t(txt::kTXPower, "TXPower"), list(ChannelList::Power, c.TXPower)},
        {t(txt::kOptionalSignalling, "OptSignal"), list(ChannelList::Signal, c.OptSignal)},
        {t(txt::kPTTID, "PTTID"), list(ChannelList::PttId, c.PTTID)},
        {t(txt::kChannelSpacing, "W_N"), list(ChannelList::Spacing, c.W_N)},
        {t(txt::kBusyChannelLockout, "BCLockout"), list(ChannelList::BusyLock, c.BCLockout)},
        {t(txt::kScramblerTalkaround, "Reverse_TalkAround"), list(ChannelList::Reverse, c.Reverse_TalkAround)},
        {t(txt::kAutoDialMemory, "Call"), call},
        {t(txt::kSignallingRelation, "SignalRelation"), list(ChannelList::Relation, c.SignalRelation)},
        {t(txt::kIDCode, "IdCode"), quoted(c.IdCode.text()), true},
        {t(txt::kScanSkip15014, "ScanSkip"), check(c.ScanSkip)},
        {t(txt::kVoiceEncryption, "VoiceEncrypt"), check(c.VoiceEncrypt)},
        {t(txt::kTXInhibit, "TxInhibit"), check(c.TxInhibit)},
        {t(txt::kTalkaround, "Talkaround"), check(c.Talkaround)},
        {t(txt::kScrambler, "Scrambler"), check(c.Scrambler)},
        {t(txt::kWhisper, "Whisper"), check(c.Whisper)},
        {t(txt::kCompander, "Compander"), check(c.Compander)},
        {t(kRxStep, "RxStep625"), QString::number(c.RxStep625)},
        {t(kOffsetStep, "OffsetStep625"), QString::number(c.OffsetStep625)},
        {t(kIdCodeLimit, "IdCodeMaxLen"), QString::number(c.IdCodeMaxLen)},
        {t(kReserved, "ChSpareA"), QString::number(c.ChSpareA)},
    });
}

QList<Shown> modelFields(const Configuration &d, const Lookup &text)
{
    const Texts t{text};
    const int band = d.ModelInfo.BandIdx;
    const QString bandText = BandTextOf(band);
    return t.marked({
        {t(txt::kModel13001, "Model"), ModelDisplayName(d.ModelInfo.ModelName.text()), true},
        {t(txt::kFrequencyBand, "Band"), bandText.isEmpty() ? t.stored(band) : bandText + QStringLiteral(" (%1)").arg(band)},
    });
}

QList<Shown> fmFields(const Configuration &d, const BandState &band, const Lookup &text)
{
    const Texts t{text};
    QList<Shown> out;
    const QString label = t(txt::kChannel17001, "Channel");
    for (int i = 0; i < kFmChannels; ++i) {
        const FmChannel &f = d.RadioFre[std::size_t(i)];
        out.append({label + QLatin1Char(' ') + QString::number(i + 1),
                    f.FmEmpty != 0 ? t(kUnused, "unused") : FreqToText(f.FmFre.text(), band)});
    }
    return out;
}

QList<Shown> functionFields(const Configuration &d, const Lookup &text)
{
    using namespace optfeat;
    const Texts t{text};
    const FunctionSettings &o = d.opt();
    const auto entryTexts = [&](int combo) {
        QStringList l;
        for (const EntryText &e : fixedEntries(combo))
            l << (e.langId ? t(e.langId, "?") : e.literal);
        return l;
    };
    const auto combo = [&](int i) -> Shown {
        const int id = settingIdOfCombo(i);
        // fieldOf gives a pointer to a member of FunctionSettings, so every combo and check reads
        // its field by setting id.
        const int v = o.*fieldOf(id);
        // The channel display sub-setting takes its label from its own text id rather than from
        // labelTextId.
        const QString label = i == comboOfSettingId(IdChDispSub) ? t(kDispSub, "ChDispSub") : t(labelTextId(i), settingName(id));
        if (isChannelList(i)) {
            // Channel-number combos check the value against the channels currently offered instead
            // of against fixed entries. For the priority channel, 0 means Off.
            const QList<int> offered = i == IdPriorityCh ? priorityChoices(d)
                                       : i == IdCurCh    ? currentChannelChoices(d)
                                                         : fmChannelChoices(d);
            if (i == IdPriorityCh && v == 0)
                return {label, t(txt::kOff, "Off")};
            return {label, offered.contains(v) ? QString::number(v) : t.stored(v)};
        }
        const QStringList entries = entryTexts(i);
        // positionOfValue turns the stored value into a list position, and entry() still shows the
        // raw value when that position is out of range.
        return {label, t.entry(entries, positionOfValue(id, v, int(entries.size())), v)};
    };
    const auto check = [&](int j) -> Shown {
        const int v = o.*fieldOf(settingIdOfCheck(j));
        // A check caption the language file lacks falls back to the record's name of the setting
        // it shows.
        return {t(checkCaptionId(j), settingName(settingIdOfCheck(j))), v == 0 || v == 1 ? t(v ? txt::kOn : txt::kOff16046, v ? "On" : "Off") : t.stored(v)};
    };
    // The window's columns; a negative number is Check1(-n - 1). Combo1(7)
    // stores nothing and Check1(5) shows the FM list's value, so neither is here.
    constexpr int shown[] = {1, 0, 9, 11, 6, 8, 3, 30, 13, 14, 17, 18, 29, 5, 4, 10,
                             19, 21, 22, 23, 24, 25, -1, 16, 20, 12};
    // Combos and checks the window does not show are appended after its columns and the power-on
    // text, so their values still appear.
    constexpr int hiddenCombos[] = {2, 15, 26, 27, 28};
    constexpr int hiddenChecks[] = {1, 2, 3, 6};
    QList<Shown> out;
    // Negative entries decode as check -n - 1, so -1 is check 0.
    for (int n : shown)
        out.append(n < 0 ? check(-n - 1) : combo(n));
    out.append({t(txt::kPowerOnText, "PowerOnText"), quoted(o.PowerOnText.text()), true});
    out.append(check(7));
    out.append(check(4));
    for (int n : hiddenCombos)
        out.append(combo(n));
    for (int j : hiddenChecks)
        out.append(check(j));
    out.append({t(kReserved, "SpareFlag"), QString::number(o.SpareFlag)});
    return t.marked(out);
}

QList<Shown> dtmfFields(const DtmfSettings &d, const Lookup &text)
{
    const Texts t{text};
    const auto timing = [&](DtmfTiming which, int v) {
        QStringList e;
        for (int ms : dtmfTimingEntries(which))
            e << QString::number(ms);
        // Timings are matched as millisecond text: stored 6 is looked up as "300". A miss gives -1
        // and so a stored-value text.
        return t.entry(e, int(e.indexOf(QString::number(v * kDtmfTimeUnitMs))), v);
    };
    // These lists are indexed by the stored value; for DKey, 0 is Off and 1 to 16 are 1s to 16s.
    const auto list = [&](const QStringList &entries, int v) { return t.entry(entries, v, v); };
    const auto code = [&](int id, const char *name, const DtmfCode &c) -> Shown {
        return {t(id, name), quoted(dtmfCodeText(c)), true};
    };
    const QString off = t(txt::kOff18043, "Off");
    // In the lists below GroupCode 0 is Off and 1 to 6 are A to D, * and #, while SepCode 14 and
    // 15 are * and #.
    QList<Shown> out = {
        {t(txt::kDTMFSpeedMs, "DtmfRate"), timing(DtmfTiming::Rate, d.DtmfRate)},
        {t(txt::kFirstDigitTimeMs, "FirstDigitTime"), timing(DtmfTiming::FirstDigitTime, d.FirstDigitTime)},
        {t(txt::kFirstDigitDelayMs, "FirstDigitDelay"), timing(DtmfTiming::FirstDigitDelay, d.FirstDigitDelay)},
        {t(txt::kAndToneMs, "StarHashTime"), timing(DtmfTiming::StarHashTime, d.StarHashTime)},
        {t(txt::kDKey, "DKey"), list(QStringList{t(txt::kOff18040, "Off")} + seconds(1, 16), d.DKey)},
        {t(txt::kDTMFSidetone, "Sidetone"),
         d.Sidetone == 0 || d.Sidetone == 1 ? t(d.Sidetone ? txt::kOn : txt::kOff16046, d.Sidetone ? "On" : "Off")
                                            : t.stored(d.Sidetone)},
        code(txt::kPTTIDBeginBOT, "PttIdBot", d.PttIdBot),
        code(txt::kPTTIDEndEOT, "PttIdEot", d.PttIdEot),
        {t(txt::kDTMFSignalling, "DtmfSignal"), list(t.ids({txt::kStandard, txt::kFixed3DigitID}), d.DtmfSignal)},
        {t(txt::kCallAlertAutoAnswer, "CallAlert"), list(t.ids({txt::kOff18043, txt::kCallAlert, txt::kAutoAnswer18045}), d.CallAlert)},
        {t(txt::kSeparatorCode, "SepCode"), list(dtmfSeparatorEntries(), d.SepCode)},
        {t(txt::kGroupCode, "GroupCode"), list(QStringList{off} + QStringList{"A", "B", "C", "D", "*", "#"}, d.GroupCode)},
        {t(txt::kAutoResetTime, "AutoResetTime"), list(QStringList{off} + seconds(1, 15), d.AutoResetTime)},
        code(txt::kRemoteStun, "StunCode", d.StunCode),
        code(txt::kRemoteKill, "KillCode", d.KillCode),
    };
    const QString codeLabel = t(txt::kAutoDialMemory18004, "Code");
    for (int i = 0; i < kDtmfCodes; ++i) {
        // Numbered codes pass id 0 so no lookup is made; the label is set on the next line.
        Shown s = code(0, "", d.Code[std::size_t(i)]);
        s.label = codeLabel + QLatin1Char(' ') + QString::number(i + 1);
        out.append(s);
    }
    out.append({t(txt::kAutoAnswer, "AutoAnswer"), list(t.ids({txt::kTone, txt::kIDCode18047, txt::kToneAndIDCode}), d.AutoAnswer)});
    return t.marked(out);
}

QList<Shown> messageFields(const EmbeddedMessage &m, const Lookup &text)
{
    const Texts t{text};
    QList<Shown> out;
    const QString label = t(txt::kEmbeddedMessage20000, "Message");
    // Message lines show as quoted raw text, numbered from 1.
    for (int j = 0; j < kMsgLines; ++j)
        out.append({label + QLatin1Char(' ') + QString::number(j + 1), quoted(m.MsgLine[std::size_t(j)].text()), true});
    return out;
}

QList<Shown> testFrequencyFields(const Configuration &d, const Lookup &text)
{
    const Texts t{text};
    QString label = t(kTestFreq, "Test %1");
    // A label without %1 gets one appended so each line carries its number; numbering starts at 0
    // here.
    if (!label.contains(QLatin1String("%1")))
        label += QStringLiteral(" %1");
    QList<Shown> out;
    for (int i = 0; i < kTestFreqs; ++i) {
        const TestFrequency &f = d.TestFre[std::size_t(i)];
        // Both stored frequencies show quoted and unconverted, unlike the FreqToText forms used
        // for channels.
        out.append({label.arg(i), quoted(f.TestRxFre.text()) + QLatin1Char(' ') + quoted(f.TestTxFre.text()), true});
    }
    return out;
}

} // namespace lx::fieldtext
