/*
 * Checks a configuration record and returns the first broken rule as a message, or an empty string
 * when every rule holds. CheckRecord runs the list check, then each used channel against the given
 * band, then the FM, DTMF, message and power-on text fields. It stops at the first failure.
 * CheckRecordLeaving, CheckChannelReferences and CheckChannelsInBand take no band from the caller
 * and use the band index stored in the record.
 */
#include "state/recordinvariants.h"
#include "model/conversions.h"
#include "state/versions.h"

#include <QSet>

#include <cctype>
#include <cmath>
#include <cstring>

namespace lx {

namespace {

// Units of a frequency the conversions show; 0 for none.
std::int64_t unitsOf(const QString &shown)
{
    // Text the parser rejects gives 0, not an error.
    const auto f = numericFrequency(shown);
    return f ? f->units() : 0;
}

bool emptyFrequency(const FixedText<8> &f)
{
    const QByteArray t = f.trimmedBytes();
    // A blank field and an all-"F" field both count as an unset frequency.
    return t.isEmpty() || t == "FFFFFFFF";
}

bool allOf(const QByteArray &s, const char *allowed)
{
    // '\0' is refused separately because strchr matches the terminating NUL of allowed; empty
    // input passes.
    for (char c : s)
        if (!std::strchr(allowed, c) || c == '\0')
            return false;
    return true;
}

const char kDigits[] = "0123456789";

// Stored bytes in a message: what is not printable ASCII shows as \xNN, so a
// terminal or a message box shows it and is not steered by it.
QString shownBytes(const QByteArray &b)
{
    QString out;
    for (char c : b) {
        // E.g. a line feed byte becomes "\x0a", with two lowercase hex digits.
        if (uchar(c) >= 0x20 && uchar(c) <= 0x7E)
            out += QLatin1Char(c);
        else
            out += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return out;
}
const char kNameChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
const char kDtmfChars[] = "0123456789ABCD*#";

struct Range {
    const char *name;
    Int Channel::*field;
    int lo, hi;
};

// CheckChannel tests these in order, and the first field outside its inclusive range is the one
// reported.
constexpr Range kChannelRanges[] = {
    {"decode tone", &Channel::CTCSS_DCS_Decode, 0, kToneCodeCount - 1},
    {"encode tone", &Channel::CTCSS_DCS_Encode, 0, kToneCodeCount - 1},
    {"power", &Channel::TXPower, 0, 1},
    {"scan skip", &Channel::ScanSkip, 0, 1},
    {"signalling", &Channel::OptSignal, 0, 1},
    {"spacing", &Channel::W_N, 0, 2},
    {"PTT ID", &Channel::PTTID, 0, 3},
    {"busy lockout", &Channel::BCLockout, 0, 2},
    {"reverse/talkaround", &Channel::Reverse_TalkAround, 0, 1},
    {"call", &Channel::Call, 0, kDtmfCodes},
    {"voice encryption", &Channel::VoiceEncrypt, 0, 1},
    {"transmit inhibit", &Channel::TxInhibit, 0, 1},
    {"talkaround", &Channel::Talkaround, 0, 1},
    {"scrambler", &Channel::Scrambler, 0, 1},
    {"whisper", &Channel::Whisper, 0, 1},
    {"compander", &Channel::Compander, 0, 1},
    {"signal relation", &Channel::SignalRelation, 0, 1},
    {"receive step", &Channel::RxStep625, 0, 1},
    {"offset step", &Channel::OffsetStep625, 0, 1},
};

} // namespace

QString CheckChannelList(const Configuration &d)
{
    if (d.ChCount < 0 || d.ChCount > kMaxChannels)
        return QStringLiteral("ChCount %1").arg(d.ChCount);
    QSet<int> seen;
    for (int i = 0; i < d.ChCount; ++i) {
        const Channel &c = d.Ch[i];
        if (c.ChNo < 1 || c.ChNo > kVfoChannel)
            return QStringLiteral("channel number %1").arg(c.ChNo);
        if (seen.contains(c.ChNo))
            return QStringLiteral("channel %1 twice").arg(c.ChNo);
        seen.insert(c.ChNo);
        // The VFO entry must keep an all-blank 8-byte name and no scan skip.
        if (c.ChNo == kVfoChannel && (c.ChName.raw() != QByteArray(8, ' ') || c.ScanSkip != 0))
            return QStringLiteral("the VFO slot got a name or a scan skip");
    }
    const FunctionSettings &o = d.opt();
    if (o.PriorityCh != 0) {
        const int i = FindChannel(d, o.PriorityCh);
        if (i < 0 || d.Ch[i].ScanSkip != 0)
            return QStringLiteral("priority channel %1 not usable").arg(o.PriorityCh);
    }
    // CurCh may be 0 only while RadioWorkMode is 0; otherwise it must name a listed channel.
    if ((o.RadioWorkMode != 0 || o.CurCh != 0) && FindChannel(d, o.CurCh) < 0)
        return QStringLiteral("current channel %1 missing").arg(o.CurCh);
    return {};
}

QString CheckChannel(const Channel &c, const BandState &band)
{
    const QString ch = QStringLiteral("channel %1: ").arg(c.ChNo);
    if (!allOf(c.ChName.trimmedBytes(), kNameChars))
        return ch + QStringLiteral("name \"%1\"").arg(QString::fromLatin1(c.ChName.raw()));
    for (const Range &r : kChannelRanges)
        if (c.*r.field < r.lo || c.*r.field > r.hi)
            return ch + QStringLiteral("%1 %2").arg(QLatin1String(r.name)).arg(c.*r.field);
    if (c.OffsetDir > 2)
        return ch + QStringLiteral("offset direction %1").arg(c.OffsetDir);
    const QByteArray id = c.IdCode.trimmedBytes();
    if (!allOf(id, kDigits))
        return ch + QStringLiteral("ID code \"%1\"").arg(QString::fromLatin1(c.IdCode.raw()));

    // In this function an unset receive frequency ends the check, so that channel's offset and
    // transmit side are not examined.
    if (emptyFrequency(c.RxFre))
        return {};
    const QString rxText = c.RxFre.text();
    if (!allOf(c.RxFre.trimmedBytes(), kDigits))
        return ch + QStringLiteral("receive frequency \"%1\"").arg(rxText);
    const std::int64_t lo = Frequency::fromMhz(band.BandLow).units(), hi = Frequency::fromMhz(band.BandHigh).units();
    const std::int64_t rx = unitsOf(FreqToText(rxText, band));
    if (rx < lo || rx > hi)
        return ch + QStringLiteral("receive frequency %1 outside the band").arg(FreqToText(rxText, band));
    // The distance from the lower band edge must be a multiple of 500 or 625 units. A distance of
    // 1250 passes (1250 % 625 == 0); 750 fails both.
    if ((rx - lo) % 500 != 0 && (rx - lo) % 625 != 0)
        return ch + QStringLiteral("receive frequency %1 off the raster").arg(FreqToText(rxText, band));
    const QByteArray off = c.OffsetFre.trimmedBytes();
    if (!off.isEmpty()) {
        if (!allOf(off, kDigits))
            return ch + QStringLiteral("offset \"%1\"").arg(QString::fromLatin1(c.OffsetFre.raw()));
        // The offset's own units must be a multiple of 500 or 625, whatever the band.
        const std::int64_t p = unitsOf(OffsetToText(c.OffsetFre.text(), 0));
        if (p % 500 != 0 && p % 625 != 0)
            return ch + QStringLiteral("offset %1 off the steps").arg(OffsetToText(c.OffsetFre.text(), 0));
    }
    const std::int64_t tx = unitsOf(TxColumnText(rxText, c.OffsetFre.text(), c.OffsetDir, false, band));
    if (tx < lo || tx > hi)
        return ch + QStringLiteral("transmit frequency %1 outside the band")
                        .arg(TxColumnText(rxText, c.OffsetFre.text(), c.OffsetDir, false, band));
    return {};
}

QString CheckFunctions(const Configuration &d)
{
    for (int i = 0; i < kFmChannels; ++i) {
        const FmChannel &fm = d.RadioFre[std::size_t(i)];
        if (fm.FmEmpty != 0 && fm.FmEmpty != 1)
            return QStringLiteral("FM channel %1: empty flag %2").arg(i + 1).arg(fm.FmEmpty);
        if (fm.FmEmpty != 0)
            continue;
        const QByteArray t = fm.FmFre.trimmedBytes();
        const qint64 u = t.toLongLong();
        // A used FM entry needs digits only, between 7600000 and 10800000 inclusive, in steps of
        // 5000. 10000000 passes; 10002500 fails.
        if (!allOf(t, kDigits) || t.isEmpty() || u < 7600000 || u > 10800000 || u % 5000 != 0)
            return QStringLiteral("FM channel %1: frequency \"%2\"").arg(i + 1).arg(QString::fromLatin1(fm.FmFre.raw()));
    }
    // Messages number DTMF codes from 0, while FM channels and message lines count from 1.
    const std::array<const DtmfCode *, 20> codes = allDtmfCodes(d.dtmf());
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const DtmfCode &c = *codes[k];
        if (c.CodeLen < 0 || c.CodeLen > 16)
            return QStringLiteral("DTMF code %1: length %2").arg(k).arg(c.CodeLen);
        // Only the first CodeLen bytes are checked.
        const QByteArray digits = c.Digits.raw().left(c.CodeLen);
        if (!allOf(digits, kDtmfChars))
            return QStringLiteral("DTMF code %1: \"%2\"").arg(k).arg(QString::fromLatin1(digits));
    }
    for (int i = 0; i < kMsgLines; ++i) {
        for (char c : d.msg().MsgLine[std::size_t(i)].trimmedBytes())
            if (uchar(c) < 0x20 || uchar(c) > 0x7E)
                return QStringLiteral("message line %1: byte %2").arg(i + 1).arg(uchar(c));
    }
    for (char c : d.opt().PowerOnText.trimmedBytes())
        if (!std::isalnum(uchar(c)) && c != ' ')
            return QStringLiteral("power-on text \"%1\"").arg(QString::fromLatin1(d.opt().PowerOnText.raw()));
    return {};
}

QString CheckRecord(const Configuration &d, const BandState &band)
{
    QString broken = CheckChannelList(d);
    // Channels are checked only while nothing has failed, and the function checks run only after
    // every used channel passes.
    for (int i = 0; broken.isEmpty() && i < usedChannelCount(d); ++i)
        broken = CheckChannel(d.Ch[std::size_t(i)], band);
    return broken.isEmpty() ? CheckFunctions(d) : broken;
}

QString CheckRecordLeaving(const Configuration &d)
{
    const QByteArray version = d.Version.raw();
    // The raw field, untrimmed, must equal the program version bytes exactly.
    if (version != kProgramVersion.toLatin1())
        return QStringLiteral("Data version \"%1\": this program writes %2 only")
            .arg(shownBytes(version), kProgramVersion);
    if (d.ChCount < 0 || d.ChCount > kMaxChannels)
        return QStringLiteral("Channel count %1: 0 to %2 are possible").arg(d.ChCount).arg(kMaxChannels);
    QSet<int> seen;
    for (int i = 0; i < d.ChCount; ++i) {
        const Channel &c = d.Ch[std::size_t(i)];
        if (c.ChNo < 1 || c.ChNo > kVfoChannel)
            return QStringLiteral("Channel entry %1: channel number %2 is not 1 to %3").arg(i + 1).arg(c.ChNo).arg(kVfoChannel);
        if (seen.contains(c.ChNo))
            return QStringLiteral("Channel %1 is in the list twice").arg(c.ChNo);
        seen.insert(c.ChNo);
    }
    // Unlike CheckChannelList, this check requires a VFO entry.
    if (!seen.contains(kVfoChannel))
        return QStringLiteral("VFO: the configuration has no VFO channel");
    for (int i = 0; i < d.ChCount; ++i) {
        const Channel &c = d.Ch[std::size_t(i)];
        if (!emptyFrequency(c.RxFre) && !allOf(c.RxFre.trimmedBytes(), kDigits))
            return QStringLiteral("%1: receive frequency \"%2\" is no frequency")
                .arg(c.ChNo == kVfoChannel ? QStringLiteral("VFO") : QStringLiteral("Channel %1").arg(c.ChNo),
                     shownBytes(c.RxFre.raw()));
    }
    return {};
}

QString CheckRecordReferences(const Configuration &d)
{
    const QString references = CheckChannelReferences(d);
    return references.isEmpty() ? CheckChannelsInBand(d) : references;
}

QString CheckChannelReferences(const Configuration &d)
{
    QSet<int> seen;
    for (int i = 0; i < usedChannelCount(d); ++i)
        seen.insert(d.Ch[std::size_t(i)].ChNo);
    const FunctionSettings &o = d.opt();
    // The priority and current channel must be memory channels below the VFO number; the VFO
    // itself does not count, unlike in CheckChannelList.
    const auto memoryChannel = [&seen](int no) { return no >= 1 && no < kVfoChannel && seen.contains(no); };
    if (o.PriorityCh != 0 && !memoryChannel(o.PriorityCh))
        return QStringLiteral("Priority channel %1: no such memory channel").arg(o.PriorityCh);
    if ((o.CurCh != 0 || o.RadioWorkMode != 0) && !memoryChannel(o.CurCh))
        return QStringLiteral("Current channel %1: no such memory channel").arg(o.CurCh);
    return {};
}

QString CheckChannelsInBand(const Configuration &d)
{
    const int bandIndex = d.ModelInfo.BandIdx;
    if (!IsKnownBand(bandIndex))
        return {};  // a band the table does not know is carried as the radio or file gave it
    BandState band;
    SetBandFromIndex(band, bandIndex);
    const std::int64_t lo = Frequency::fromMhz(band.BandLow).units(), hi = Frequency::fromMhz(band.BandHigh).units();
    for (int i = 0; i < usedChannelCount(d); ++i) {
        const Channel &c = d.Ch[std::size_t(i)];
        if (emptyFrequency(c.RxFre))
            continue;
        const QByteArray rx = c.RxFre.trimmedBytes();
        const QString who = c.ChNo == kVfoChannel ? QStringLiteral("VFO") : QStringLiteral("Channel %1").arg(c.ChNo);
        if (!allOf(rx, kDigits))
            continue;  // CheckRecordLeaving names it
        // The stored digits are compared as units directly, without FreqToText, against the
        // inclusive edges of the band the record names.
        const std::int64_t units = rx.toLongLong();
        if (units < lo || units > hi)
            return QStringLiteral("%1: receive frequency %2 MHz lies outside the band %3")
                .arg(who, Frequency::fromUnits(units).text(), band.BandText);
    }
    return {};
}

} // namespace lx
