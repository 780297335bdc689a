#include "exchange/diff.h"
#include "model/band.h"
#include "model/conversions.h"

#include <QMap>

namespace lx::exchange {

namespace {

using Item = QPair<QString, QString>;  // label, value

struct Texts {
    const TextLookup &text;
    QString operator()(int id, const char *fallback) const
    {
        const QString t = text ? text(id) : QString();
        return t.isEmpty() ? QString::fromLatin1(fallback) : t;
    }
    // An entry of a list whose texts are the ids given, or the number.
    QString pick(int v, std::initializer_list<int> ids) const
    {
        if (v >= 0 && v < int(ids.size())) {
            const QString t = text ? text(*(ids.begin() + v)) : QString();
            if (!t.isEmpty())
                return t;
        }
        return QString::number(v);
    }
};

QString q(const QString &t)
{
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QList<Item> channelItems(const ChInfo &c, const Texts &t)
{
    const BandState band;
    const QString off = t(14013, "Off");
    const auto yesNo = [&](int v) { return t.pick(v, {14017, 14018}); };
    return {
        {t(15002, "RX"), FreqToText(c.RxFre.text(), band)},
        {t(15003, "TX"), TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, band)},
        {t(15004, "Name"), q(c.ChName.text())},
        {t(15005, "Decode"), ToneText(c.CTCSS_DCS_Decode, off)},
        {t(15006, "Encode"), ToneText(c.CTCSS_DCS_Encode, off)},
        {t(15007, "Power"), t.pick(c.TXPower, {14016, 14014})},
        {t(15010, "Spacing"), t.pick(c.W_N, {14020, 14021, 14022})},
        {t(15014, "Scan skip"), yesNo(c.ScanSkip)},
        {t(15011, "Busy lock"), t.pick(c.BCLockout, {15030, 15031, 15032, 15033})},
        {t(15009, "PTT ID"), t.pick(c.PTTID, {15030, 15037, 15038, 15039})},
        {t(15008, "Signalling"), t.pick(c.OptSignal, {14013, 14019})},
        {t(15013, "Call"), QString::number(c.Call)},
        {t(15012, "Scrambler/Talkaround"), t.pick(c.Reverse_TalkAround, {15034, 15035})},
        {t(15015, "Voice encryption"), yesNo(c.VoiceEncrypt)},
        {t(15016, "TX inhibit"), yesNo(c.TxInhibit)},
        {t(15017, "Talkaround"), yesNo(c.Talkaround)},
        {t(15018, "Scrambler"), yesNo(c.Scrambler)},
        {t(15019, "Whisper"), yesNo(c.Whisper)},
        {t(15020, "Compander"), yesNo(c.Compander)},
        {t(15021, "ID code"), q(c.IdCode.text())},
        {t(15022, "Signalling relation"), QString::number(c.SignalRelation)},
    };
}

struct IntSetting {
    int id;
    const char *name;
};

// The labels of the 36 leading function settings, in record order.
constexpr IntSetting kOptLabels[] = {
    {16001, "FreStep"},       {16002, "SqlLevel"},     {16003, "PriorityCh"},   {16004, "ChDispMode"},
    {16005, "ScreenColor"},   {16006, "Backlight"},    {16007, "BatterySave"},  {16009, "TailElimMode"},
    {16010, "VoicePrompt"},   {16011, "KeyBeep"},      {16012, "BeepVolume"},   {0, "SpareFlag"},
    {16030, "VoxTone"},       {16013, "PowerOnDisp"},  {16031, "WireClone"},    {16032, "FactoryMode"},
    {16033, "WhisperFunc"},   {16034, "NoSigTailElim"}, {16014, "RadioWorkMode"}, {16015, "FmWorkMode"},
    {16016, "ScanMode"},      {16035, "FmEnable"},     {16017, "ScrambleFre"},  {16018, "CurCh"},
    {16019, "CurFmCh"},       {16020, "Tot"},          {16021, "ScanPause"},    {16022, "TotPreAlert"},
    {16023, "TotRekey"},      {16024, "TotReset"},     {16027, "Pf1Long"},      {16028, "Pf1Short"},
    {16025, "VoxLevel"},      {16026, "VoxDelay"},     {16029, "Pf2Key"},       {16036, "InitOp"},
};
static_assert(std::size(kOptLabels) == kOptFeatLeadingInts.size());

constexpr IntSetting kDtmfLabels[] = {
    {18005, "DtmfRate"}, {18006, "FirstDigitTime"}, {18007, "FirstDigitDelay"}, {18008, "StarHashTime"},
    {18009, "DKey"},     {18030, "Sidetone"},       {18010, "DtmfSignal"},      {18011, "CallAlert"},
    {18012, "AutoAnswer"}, {18013, "SepCode"},      {18014, "GroupCode"},       {18015, "AutoResetTime"},
};
static_assert(std::size(kDtmfLabels) == kDtmfInts.size());

QList<Item> settingItems(const FreFileData &d, const Texts &t)
{
    QList<Item> out;
    const BandState band;
    const QString model = t(13001, "Model"), bandLabel = t(13002, "Band");
    out.append({model, ModelDisplayName(d.ModelInfo.ModelName.text())});
    const QString bt = BandTextOf(d.ModelInfo.BandIdx);
    out.append({bandLabel, bt.isEmpty() ? QString::number(d.ModelInfo.BandIdx) : bt});

    const QString fm = t(12003, "FM Radio");
    for (int i = 0; i < kFmChannels; ++i) {
        const RadioFreData &f = d.RadioFre[i];
        out.append({fm + QLatin1Char(' ') + QString::number(i + 1),
                    f.FmEmpty ? t(kDiffUnused, "unused") : FreqToText(f.FmFre.text(), band)});
    }
    const QString opt = t(12002, "Function Settings") + QStringLiteral(": ");
    const OptFeatData &o = d.opt();
    for (std::size_t i = 0; i < kOptFeatLeadingInts.size(); ++i)
        out.append({opt + t(kOptLabels[i].id, kOptLabels[i].name), QString::number(o.*kOptFeatLeadingInts[i])});
    out.append({opt + t(16039, "PowerOnText"), q(o.PowerOnText.text())});
    out.append({opt + QStringLiteral("ChDispSub"), QString::number(o.ChDispSub)});
    out.append({opt + t(16037, "AlarmKey"), QString::number(o.AlarmKey)});

    const QString dtmf = t(12004, "DTMF") + QStringLiteral(": ");
    const DtmfData &m = d.dtmf();
    for (std::size_t i = 0; i < kDtmfInts.size(); ++i)
        out.append({dtmf + t(kDtmfLabels[i].id, kDtmfLabels[i].name), QString::number(m.*kDtmfInts[i])});
    const auto code = [&](const QString &label, const DtmfCode &c) {
        out.append({dtmf + label, q(DtmfText(c.Digits.text().left(std::clamp<int>(c.CodeLen, 0, 16))))});
    };
    code(t(18016, "PttIdBot"), m.PttIdBot);
    code(t(18017, "PttIdEot"), m.PttIdEot);
    code(t(18018, "StunCode"), m.StunCode);
    code(t(18019, "KillCode"), m.KillCode);
    for (int i = 0; i < kDtmfCodes; ++i)
        code(t(18004, "Code") + QLatin1Char(' ') + QString::number(i + 1), m.Code[i]);

    const QString msg = t(12006, "Embedded Message");
    for (int j = 0; j < kMsgLines; ++j)
        out.append({msg + QLatin1Char(' ') + QString::number(j + 1), q(d.msg().MsgLine[j].text())});
    for (int i = 0; i < kTestFreqs; ++i)
        out.append({QStringLiteral("Test %1").arg(i),
                    q(d.TestFre[i].TestRxFre.text()) + QLatin1Char(' ') + q(d.TestFre[i].TestTxFre.text())});
    return out;
}

QMap<int, const ChInfo *> channels(const FreFileData &d)
{
    QMap<int, const ChInfo *> m;
    for (int i = 0; i < usedChannelCount(d); ++i)
        m.insert(d.Ch[i].ChNo, &d.Ch[i]);
    return m;
}

} // namespace

QList<DiffLine> DiffConfigurations(const FreFileData &a, const FreFileData &b, const TextLookup &text)
{
    const Texts t{text};
    QList<DiffLine> out;
    const QList<Item> sa = settingItems(a, t), sb = settingItems(b, t);
    // Model and band first, then the channels, then the other settings.
    const auto settings = [&](int from, int to) {
        for (int i = from; i < to && i < sa.size(); ++i)
            if (sa[i].second != sb[i].second)
                out.append({sa[i].first, sa[i].second, sb[i].second});
    };
    settings(0, 2);

    const auto ca = channels(a), cb = channels(b);
    QList<int> numbers = ca.keys();
    for (int n : cb.keys())
        if (!ca.contains(n))
            numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    const QString chLabel = t(14001, "CH");
    for (int n : numbers) {
        const QString ch = chLabel + QLatin1Char(' ') + (n == kVfoChannel ? QStringLiteral("VFO") : QString::number(n));
        const ChInfo *x = ca.value(n), *y = cb.value(n);
        if (!x || !y) {
            const BandState band;
            const ChInfo *present = x ? x : y;
            const QString summary = FreqToText(present->RxFre.text(), band) + QLatin1Char(' ') + q(present->ChName.text());
            const QString none = t(kDiffNoChannel, "(no channel)");
            out.append({ch, x ? summary : none, y ? summary : none});
            continue;
        }
        const QList<Item> ia = channelItems(*x, t), ib = channelItems(*y, t);
        for (int i = 0; i < ia.size(); ++i)
            if (ia[i].second != ib[i].second)
                out.append({ch + QLatin1Char(' ') + ia[i].first, ia[i].second, ib[i].second});
    }
    settings(2, int(sa.size()));
    return out;
}

} // namespace lx::exchange
