#include "cli/dump.h"
#include "model/conversions.h"

#include <QMap>

#include <functional>

namespace lx::cli {

namespace {

QString q(const QString &t)
{
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Labels come from the current language file; the field name stands in for a
// text the file lacks.
struct Labels {
    const AppState &s;
    QString operator()(int id, const char *field) const
    {
        const QString t = id ? s.LangText(id) : QString();
        return t.isEmpty() ? QString::fromLatin1(field) : t;
    }
};

// How a stored setting is printed: by default the stored number; where the
// label names a unit the stored value is not kept in, the value in that unit.
using ValueText = std::function<QString(int)>;

ValueText times(int factor)
{
    return [factor](int v) { return QString::number(v * factor); };
}

struct IntField {
    int labelId;
    const char *name;
    ValueText text;  // empty: the stored number
};

} // namespace

void dumpRecord(const AppState &s, QTextStream &out)
{
    const Labels label{s};
    const FreFileData &d = s.WorkData;
    QString noTone = s.LangText(14013);
    if (noTone.isEmpty())
        noTone = QStringLiteral("Off");
    const auto tone = [&](int code) { return ToneText(code, noTone); };

    out << "Version: " << d.Version.text() << "\n";
    const int band = d.ModelInfo.BandIdx;
    const QString bandText = BandTextOf(band);
    out << label(13001, "Model") << ": " << ModelDisplayName(d.ModelInfo.ModelName.text()) << "\n";
    out << label(13002, "Band") << ": " << band << " ("
        << (bandText.isEmpty() ? QStringLiteral("unknown band") : bandText) << ")\n";

    // Channels in channel-number order, whatever order the entries are in.
    QMap<int, int> byNumber;
    for (int i = 0; i < std::clamp<int>(d.ChCount, 0, kMaxChannels); ++i)
        byNumber.insert(d.Ch[i].ChNo, i);
    out << label(12001, "Channels") << ": " << byNumber.size() << "\n";
    const auto item = [&](int id, const char *field, const QString &value) {
        return label(id, field) + QLatin1Char(' ') + value;
    };
    const auto num = [](int v) { return QString::number(v); };
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it) {
        const ChInfo &c = d.Ch[it.value()];
        const QString no = c.ChNo == kVfoChannel ? QStringLiteral("VFO") : QString::number(c.ChNo);
        const QStringList items = {
            item(15002, "RX", FreqToText(c.RxFre.text(), s.band)),
            item(15003, "TX", TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, s.band)),
            item(15100, "Offset", OffsetToText(c.OffsetFre.text(), c.OffsetDir)),
            item(15005, "Decode", tone(c.CTCSS_DCS_Decode)),
            item(15006, "Encode", tone(c.CTCSS_DCS_Encode)),
            item(15004, "Name", q(c.ChName.text())),
            item(15021, "IdCode", q(c.IdCode.text())),
            item(0, "RxStep625", num(c.RxStep625)),
            item(0, "OffsetStep625", num(c.OffsetStep625)),
            item(15007, "TXPower", num(c.TXPower)),
            item(15010, "W_N", num(c.W_N)),
            item(15014, "ScanSkip", num(c.ScanSkip)),
            item(15011, "BCLockout", num(c.BCLockout)),
            item(15009, "PTTID", num(c.PTTID)),
            item(15008, "OptSignal", num(c.OptSignal)),
            item(15013, "Call", num(c.Call)),
            item(15015, "VoiceEncrypt", num(c.VoiceEncrypt)),
            item(15012, "Reverse_TalkAround", num(c.Reverse_TalkAround)),
            item(15016, "TxInhibit", num(c.TxInhibit)),
            item(15017, "Talkaround", num(c.Talkaround)),
            item(15018, "Scrambler", num(c.Scrambler)),
            item(15019, "Whisper", num(c.Whisper)),
            item(15020, "Compander", num(c.Compander)),
            item(15022, "SignalRelation", num(c.SignalRelation)),
        };
        out << label(14001, "CH") << ' ' << no << ": " << items.join(QLatin1String(", ")) << "\n";
    }

    out << label(17000, "FM channels") << ":\n";
    for (int i = 0; i < kFmChannels; ++i) {
        const RadioFreData &f = d.RadioFre[i];
        out << label(17001, "FM") << ' ' << (i + 1) << ": "
            << (f.FmEmpty ? QStringLiteral("unused") : FreqToText(f.FmFre.text(), s.band)) << "\n";
    }

    out << "Test frequencies:\n";
    for (int i = 0; i < kTestFreqs; ++i)
        out << "Test " << i << ": " << q(d.TestFre[i].TestRxFre.text()) << " " << q(d.TestFre[i].TestTxFre.text()) << "\n";

    // The entry texts of the two lists whose labels name seconds.
    const ValueText scanPause = [&](int v) {
        const QString t = v >= 0 && v <= 2 ? s.LangText(16073 + v) : QString();
        return t.isEmpty() ? QString::number(v) : t;
    };
    const ValueText voxDelay = [](int v) {
        return v >= 0 && v <= 9 ? QString::number((v + 1) * 0.5, 'f', 1) : QString::number(v);
    };
    // In the order of the record's leading Integers.
    const IntField optFields[] = {
        {16001, "FreStep", {}},        {16002, "SqlLevel", {}},      {16003, "PriorityCh", {}},
        {16004, "ChDispMode", {}},     {16005, "ScreenColor", {}},   {16006, "Backlight", {}},
        {16007, "BatterySave", {}},    {16009, "TailElimMode", {}},  {16010, "VoicePrompt", {}},
        {16011, "KeyBeep", {}},        {16012, "BeepVolume", {}},    {0, "SpareFlag", {}},
        {16030, "VoxTone", {}},        {16013, "PowerOnDisp", {}},   {16031, "WireClone", {}},
        {16032, "FactoryMode", {}},    {16033, "WhisperFunc", {}},   {16034, "NoSigTailElim", {}},
        {16014, "RadioWorkMode", {}},  {16015, "FmWorkMode", {}},    {16016, "ScanMode", {}},
        {16035, "FmEnable", {}},       {16017, "ScrambleFre", {}},   {16018, "CurCh", {}},
        {16019, "CurFmCh", {}},        {16020, "Tot", times(30)},    {16021, "ScanPause", scanPause},
        {16022, "TotPreAlert", {}},    {16023, "TotRekey", {}},      {16024, "TotReset", {}},
        {16027, "Pf1Long", {}},        {16028, "Pf1Short", {}},      {16025, "VoxLevel", {}},
        {16026, "VoxDelay", voxDelay}, {16029, "Pf2Key", {}},        {16036, "InitOp", {}},
    };
    static_assert(std::size(optFields) == kOptFeatLeadingInts.size());
    const auto setting = [&](const IntField &f, int v) {
        out << "  " << label(f.labelId, f.name) << ": " << (f.text ? f.text(v) : QString::number(v)) << "\n";
    };

    const OptFeatData &o = d.opt();
    out << label(16000, "Function settings") << ":\n";
    for (std::size_t i = 0; i < kOptFeatLeadingInts.size(); ++i)
        setting(optFields[i], o.*kOptFeatLeadingInts[i]);
    out << "  " << label(16039, "PowerOnText") << ": " << q(o.PowerOnText.text()) << "\n";
    setting({0, "ChDispSub", {}}, o.ChDispSub);
    setting({16037, "AlarmKey", {}}, o.AlarmKey);

    const IntField dtmfFields[] = {
        {18005, "DtmfRate", times(50)},     {18006, "FirstDigitTime", times(50)},
        {18007, "FirstDigitDelay", times(50)}, {18008, "StarHashTime", times(50)},
        {18009, "DKey", {}},                {18030, "Sidetone", {}},
        {18010, "DtmfSignal", {}},          {18011, "CallAlert", {}},
        {18012, "AutoAnswer", {}},          {18013, "SepCode", {}},
        {18014, "GroupCode", {}},           {18015, "AutoResetTime", {}},
    };
    static_assert(std::size(dtmfFields) == kDtmfInts.size());
    const DtmfData &t = d.dtmf();
    out << label(18000, "DTMF") << ":\n";
    for (std::size_t i = 0; i < kDtmfInts.size(); ++i)
        setting(dtmfFields[i], t.*kDtmfInts[i]);
    const auto code = [&](const QString &name, const DtmfCode &c) {
        out << "  " << name << ": " << q(DtmfText(c.Digits.text())) << " length " << c.CodeLen << "\n";
    };
    code(label(18016, "PttIdBot"), t.PttIdBot);
    code(label(18017, "PttIdEot"), t.PttIdEot);
    code(label(18018, "StunCode"), t.StunCode);
    code(label(18019, "KillCode"), t.KillCode);
    const QString codeLabel = label(18004, "Code");
    for (int i = 0; i < kDtmfCodes; ++i)
        code(codeLabel + QLatin1Char(' ') + QString::number(i + 1), t.Code[i]);

    out << label(20000, "Message") << ":\n";
    for (int j = 0; j < kMsgLines; ++j)
        out << "  " << (j + 1) << ": " << q(d.msg().MsgLine[j].text()) << "\n";
}

} // namespace lx::cli
