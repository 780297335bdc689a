#include "cli/dump.h"
#include "codec/conversions.h"

#include <QMap>

namespace lx::cli {

namespace {

QString q(const QString &t)
{
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

void dumpRecord(const AppState &s, QTextStream &out)
{
    const FreFileData &d = s.WorkData;
    QString noTone = s.LangText(14013);
    if (noTone.isEmpty())
        noTone = QStringLiteral("Off");
    const auto tone = [&](int code) { return ToneText(code, noTone); };

    out << "Version: " << d.Version.text() << "\n";
    const int band = d.ModelInfo.BandIdx;
    const QString bandText = BandTextOf(band);
    out << "Model: " << ModelDisplayName(d.ModelInfo.ModelName.text()) << "\n";
    out << "Band: " << band << " (" << (bandText.isEmpty() ? QStringLiteral("unknown band") : bandText) << ")\n";

    // Channels in channel-number order, whatever order the entries are in.
    QMap<int, int> byNumber;
    for (int i = 0; i < std::clamp<int>(d.ChCount, 0, kMaxChannels); ++i)
        byNumber.insert(d.Ch[i].ChNo, i);
    out << "Channels: " << byNumber.size() << "\n";
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it) {
        const ChInfo &c = d.Ch[it.value()];
        const QString no = c.ChNo == kVfoChannel ? QStringLiteral("VFO") : QString::number(c.ChNo);
        out << "CH " << no << ": RX " << FreqToText(c.RxFre.text(), s.band)
            << " TX " << TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, s.band)
            << " Offset " << OffsetToText(c.OffsetFre.text(), c.OffsetDir)
            << " Decode " << tone(c.CTCSS_DCS_Decode) << " Encode " << tone(c.CTCSS_DCS_Encode)
            << " Name " << q(c.ChName.text()) << " IdCode " << q(c.IdCode.text())
            << " RxStep625 " << c.RxStep625 << " OffsetStep625 " << c.OffsetStep625
            << " TXPower " << c.TXPower << " W_N " << c.W_N << " ScanSkip " << c.ScanSkip
            << " BCLockout " << c.BCLockout << " PTTID " << c.PTTID << " OptSignal " << c.OptSignal
            << " Call " << c.Call << " VoiceEncrypt " << c.VoiceEncrypt << " Reverse_TalkAround "
            << c.Reverse_TalkAround << " TxInhibit " << c.TxInhibit << " Talkaround " << c.Talkaround
            << " Scrambler " << c.Scrambler << " Whisper " << c.Whisper << " Compander " << c.Compander
            << " SignalRelation " << c.SignalRelation << "\n";
    }

    out << "FM channels:\n";
    for (int i = 0; i < kFmChannels; ++i) {
        const RadioFreData &f = d.RadioFre[i];
        out << "FM " << (i + 1) << ": "
            << (f.FmEmpty ? QStringLiteral("unused") : FreqToText(f.FmFre.text(), s.band)) << "\n";
    }

    out << "Test frequencies:\n";
    for (int i = 0; i < kTestFreqs; ++i)
        out << "Test " << i << ": " << q(d.TestFre[i].TestRxFre.text()) << " " << q(d.TestFre[i].TestTxFre.text()) << "\n";

    const OptFeatData &o = d.opt();
    static const char *const optNames[] = {
        "FreStep", "SqlLevel", "PriorityCh", "ChDispMode", "ScreenColor", "Backlight", "BatterySave",
        "TailElimMode", "VoicePrompt", "KeyBeep", "BeepVolume", "SpareFlag", "VoxTone", "PowerOnDisp",
        "WireClone", "FactoryMode", "WhisperFunc", "NoSigTailElim", "RadioWorkMode", "FmWorkMode",
        "ScanMode", "FmEnable", "ScrambleFre", "CurCh", "CurFmCh", "Tot", "ScanPause", "TotPreAlert",
        "TotRekey", "TotReset", "Pf1Long", "Pf1Short", "VoxLevel", "VoxDelay", "Pf2Key", "InitOp"};
    out << "Function settings:\n";
    for (std::size_t i = 0; i < kOptFeatLeadingInts.size(); ++i)
        out << "  " << optNames[i] << ": " << o.*kOptFeatLeadingInts[i] << "\n";
    out << "  PowerOnText: " << q(o.PowerOnText.text()) << "\n";
    out << "  ChDispSub: " << o.ChDispSub << "\n  AlarmKey: " << o.AlarmKey << "\n";

    const DtmfData &t = d.dtmf();
    static const char *const dtmfNames[] = {"DtmfRate", "FirstDigitTime", "FirstDigitDelay", "StarHashTime",
                                            "DKey", "Sidetone", "DtmfSignal", "CallAlert", "AutoAnswer",
                                            "SepCode", "GroupCode", "AutoResetTime"};
    out << "DTMF:\n";
    for (std::size_t i = 0; i < kDtmfInts.size(); ++i)
        out << "  " << dtmfNames[i] << ": " << t.*kDtmfInts[i] << "\n";
    const auto code = [&](const char *name, const DtmfCode &c) {
        out << "  " << name << ": " << q(DtmfText(c.Digits.text())) << " length " << c.CodeLen << "\n";
    };
    code("PttIdBot", t.PttIdBot);
    code("PttIdEot", t.PttIdEot);
    code("StunCode", t.StunCode);
    code("KillCode", t.KillCode);
    for (int i = 0; i < kDtmfCodes; ++i)
        code(QStringLiteral("Code %1").arg(i + 1).toLatin1().constData(), t.Code[i]);

    out << "Message:\n";
    for (int j = 0; j < kMsgLines; ++j)
        out << "  Line " << (j + 1) << ": " << q(d.msg().MsgLine[j].text()) << "\n";
}

} // namespace lx::cli
