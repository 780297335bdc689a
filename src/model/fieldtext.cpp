#include "model/fieldtext.h"
#include "model/conversions.h"
#include "model/dtmflists.h"
#include "model/functionsettingslists.h"

#include <QSet>

namespace lx::fieldtext {

namespace {

constexpr int kRxStep = 28601, kOffsetStep = 28602, kReserved = 28603, kIdCodeLimit = 28604, kTestFreq = 28605,
              kDispSub = 28606;
constexpr int kUnused = 26053;
const QString kNarrowBand = QStringLiteral("245 - 246 MHz");

struct Texts {
    const Lookup &text;
    mutable QSet<QString> unlisted;  // the texts stored() made
    // A language text, or the field's name when the language file lacks it.
    QString operator()(int id, const char *name) const
    {
        const QString t = text && id ? text(id) : QString();
        return t.isEmpty() ? QString::fromLatin1(name) : t;
    }
    QString stored(int v) const
    {
        QString t = text ? text(kStoredValue) : QString();
        if (t.isEmpty())
            t = QStringLiteral("%1 (stored)");
        t = t.arg(v);
        unlisted.insert(t);
        return t;
    }
    QList<Shown> marked(QList<Shown> fields) const
    {
        for (Shown &f : fields)
            f.unlisted = !f.fromFile && unlisted.contains(f.value);
        return fields;
    }
    // The entry at `pos`; a number the window shows for another stored number
    // gets the stored one in brackets, so both readings are there.
    QString entry(const QStringList &entries, int pos, int raw) const
    {
        if (pos < 0 || pos >= entries.size())
            return stored(raw);
        const QString &e = entries.at(pos);
        bool number = false;
        e.toDouble(&number);
        if (number && e != QString::number(raw))
            return e + QStringLiteral(" (") + QString::number(raw) + QLatin1Char(')');
        return e;
    }
    QStringList ids(std::initializer_list<int> list) const
    {
        QStringList l;
        for (int id : list)
            l << (*this)(id, "?");
        return l;
    }
};

// The record's name of a function setting, for a language file that lacks its label.
const char *settingName(int settingId)
{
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
    const Texts t{text};
    switch (which) {
    case ChannelList::Power: return t.ids({15046, 15044});
    case ChannelList::Signal: return t.ids({15030, 15043});
    case ChannelList::PttId: return t.ids({15030, 15037, 15038, 15039});
    case ChannelList::Spacing: return band.BandText == kNarrowBand ? t.ids({15040}) : t.ids({15040, 15041, 15042});
    case ChannelList::BusyLock: {
        // Locking on a tone is offered only when the channel has the tone it listens for.
        const Int tone = c.Scrambler != 0 ? c.CTCSS_DCS_Encode : c.CTCSS_DCS_Decode;
        return tone != 0 ? t.ids({15030, 15031, 15032}) : t.ids({15030, 15031});
    }
    case ChannelList::Reverse: return t.ids({15034, 15035});
    case ChannelList::Relation: return t.ids({15050, 15051});
    }
    return {};
}

QList<Shown> channelFields(const Configuration &d, const Channel &c, const BandState &band, const Lookup &text)
{
    const Texts t{text};
    const auto list = [&](ChannelList which, int v) { return t.entry(channelListEntries(which, text, band, c), v, v); };
    const auto tone = [&](int code) {
        const QString s = ToneText(code, t(15030, "Off"));
        return s.isEmpty() ? t.stored(code) : s;
    };
    const auto check = [&](int v) {
        return v == 0 || v == 1 ? t(v ? 14018 : 14017, v ? "Yes" : "No") : t.stored(v);
    };
    QString call = t(14013, "Off");
    if (c.Call != 0)
        call = c.Call >= 1 && c.Call <= kDtmfCodes && d.dtmf().Code[std::size_t(c.Call - 1)].CodeLen > 0
                   ? QString::number(c.Call)
                   : t.stored(c.Call);
    return t.marked({
        {t(15002, "RX"), FreqToText(c.RxFre.text(), band)},
        {t(15003, "TX"), TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, band)},
        {t(15100, "Offset"), OffsetToText(c.OffsetFre.text(), c.OffsetDir)},
        {t(15004, "Name"), quoted(c.ChName.text()), true},
        {t(15005, "Decode"), tone(c.CTCSS_DCS_Decode)},
        {t(15006, "Encode"), tone(c.CTCSS_DCS_Encode)},
        {t(15007, "TXPower"), list(ChannelList::Power, c.TXPower)},
        {t(15008, "OptSignal"), list(ChannelList::Signal, c.OptSignal)},
        {t(15009, "PTTID"), list(ChannelList::PttId, c.PTTID)},
        {t(15010, "W_N"), list(ChannelList::Spacing, c.W_N)},
        {t(15011, "BCLockout"), list(ChannelList::BusyLock, c.BCLockout)},
        {t(15012, "Reverse_TalkAround"), list(ChannelList::Reverse, c.Reverse_TalkAround)},
        {t(15013, "Call"), call},
        {t(15022, "SignalRelation"), list(ChannelList::Relation, c.SignalRelation)},
        {t(15021, "IdCode"), quoted(c.IdCode.text()), true},
        {t(15014, "ScanSkip"), check(c.ScanSkip)},
        {t(15015, "VoiceEncrypt"), check(c.VoiceEncrypt)},
        {t(15016, "TxInhibit"), check(c.TxInhibit)},
        {t(15017, "Talkaround"), check(c.Talkaround)},
        {t(15018, "Scrambler"), check(c.Scrambler)},
        {t(15019, "Whisper"), check(c.Whisper)},
        {t(15020, "Compander"), check(c.Compander)},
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
        {t(13001, "Model"), ModelDisplayName(d.ModelInfo.ModelName.text()), true},
        {t(13002, "Band"), bandText.isEmpty() ? t.stored(band) : bandText + QStringLiteral(" (%1)").arg(band)},
    });
}

QList<Shown> fmFields(const Configuration &d, const BandState &band, const Lookup &text)
{
    const Texts t{text};
    QList<Shown> out;
    const QString label = t(17001, "Channel");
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
        const int v = o.*fieldOf(id);
        const QString label = i == comboOfSettingId(IdChDispSub) ? t(kDispSub, "ChDispSub") : t(labelTextId(i), settingName(id));
        if (isChannelList(i)) {
            const QList<int> offered = i == IdPriorityCh ? priorityChoices(d)
                                       : i == IdCurCh    ? currentChannelChoices(d)
                                                         : fmChannelChoices(d);
            if (i == IdPriorityCh && v == 0)
                return {label, t(14013, "Off")};
            return {label, offered.contains(v) ? QString::number(v) : t.stored(v)};
        }
        const QStringList entries = entryTexts(i);
        return {label, t.entry(entries, positionOfValue(id, v, int(entries.size())), v)};
    };
    const auto check = [&](int j) -> Shown {
        const int v = o.*fieldOf(settingIdOfCheck(j));
        return {t(checkCaptionId(j), settingName(settingIdOfCheck(j))), v == 0 || v == 1 ? t(v ? 16047 : 16046, v ? "On" : "Off") : t.stored(v)};
    };
    // The window's columns; a negative number is Check1(-n - 1). Combo1(7)
    // stores nothing and Check1(5) shows the FM list's value, so neither is here.
    constexpr int shown[] = {1, 0, 9, 11, 6, 8, 3, 30, 13, 14, 17, 18, 29, 5, 4, 10,
                             19, 21, 22, 23, 24, 25, -1, 16, 20, 12};
    constexpr int hiddenCombos[] = {2, 15, 26, 27, 28};
    constexpr int hiddenChecks[] = {1, 2, 3, 6};
    QList<Shown> out;
    for (int n : shown)
        out.append(n < 0 ? check(-n - 1) : combo(n));
    out.append({t(16039, "PowerOnText"), quoted(o.PowerOnText.text()), true});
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
        return t.entry(e, int(e.indexOf(QString::number(v * kDtmfTimeUnitMs))), v);
    };
    const auto list = [&](const QStringList &entries, int v) { return t.entry(entries, v, v); };
    const auto code = [&](int id, const char *name, const DtmfCode &c) -> Shown {
        return {t(id, name), quoted(dtmfCodeText(c)), true};
    };
    const QString off = t(18043, "Off");
    QList<Shown> out = {
        {t(18005, "DtmfRate"), timing(DtmfTiming::Rate, d.DtmfRate)},
        {t(18006, "FirstDigitTime"), timing(DtmfTiming::FirstDigitTime, d.FirstDigitTime)},
        {t(18007, "FirstDigitDelay"), timing(DtmfTiming::FirstDigitDelay, d.FirstDigitDelay)},
        {t(18008, "StarHashTime"), timing(DtmfTiming::StarHashTime, d.StarHashTime)},
        {t(18009, "DKey"), list(QStringList{t(18040, "Off")} + seconds(1, 16), d.DKey)},
        {t(18030, "Sidetone"),
         d.Sidetone == 0 || d.Sidetone == 1 ? t(d.Sidetone ? 16047 : 16046, d.Sidetone ? "On" : "Off")
                                            : t.stored(d.Sidetone)},
        code(18016, "PttIdBot", d.PttIdBot),
        code(18017, "PttIdEot", d.PttIdEot),
        {t(18010, "DtmfSignal"), list(t.ids({18041, 18042}), d.DtmfSignal)},
        {t(18011, "CallAlert"), list(t.ids({18043, 18044, 18045}), d.CallAlert)},
        {t(18013, "SepCode"), list(dtmfSeparatorEntries(), d.SepCode)},
        {t(18014, "GroupCode"), list(QStringList{off} + QStringList{"A", "B", "C", "D", "*", "#"}, d.GroupCode)},
        {t(18015, "AutoResetTime"), list(QStringList{off} + seconds(1, 15), d.AutoResetTime)},
        code(18018, "StunCode", d.StunCode),
        code(18019, "KillCode", d.KillCode),
    };
    const QString codeLabel = t(18004, "Code");
    for (int i = 0; i < kDtmfCodes; ++i) {
        Shown s = code(0, "", d.Code[std::size_t(i)]);
        s.label = codeLabel + QLatin1Char(' ') + QString::number(i + 1);
        out.append(s);
    }
    out.append({t(18012, "AutoAnswer"), list(t.ids({18046, 18047, 18048}), d.AutoAnswer)});
    return t.marked(out);
}

QList<Shown> messageFields(const EmbeddedMessage &m, const Lookup &text)
{
    const Texts t{text};
    QList<Shown> out;
    const QString label = t(20000, "Message");
    for (int j = 0; j < kMsgLines; ++j)
        out.append({label + QLatin1Char(' ') + QString::number(j + 1), quoted(m.MsgLine[std::size_t(j)].text()), true});
    return out;
}

QList<Shown> testFrequencyFields(const Configuration &d, const Lookup &text)
{
    const Texts t{text};
    QString label = t(kTestFreq, "Test %1");
    if (!label.contains(QLatin1String("%1")))
        label += QStringLiteral(" %1");
    QList<Shown> out;
    for (int i = 0; i < kTestFreqs; ++i) {
        const TestFrequency &f = d.TestFre[std::size_t(i)];
        out.append({label.arg(i), quoted(f.TestRxFre.text()) + QLatin1Char(' ') + quoted(f.TestTxFre.text()), true});
    }
    return out;
}

} // namespace lx::fieldtext
