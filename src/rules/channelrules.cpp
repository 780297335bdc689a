/*
 * Holds the checks and follow-on changes for channel fields. A table maps each numeric field id to
 * its Channel member and inclusive range; checkChannelNumber tests a value against it plus
 * cross-field rules, and applyChannelNumber stores the value, adjusts dependent fields and ends
 * with settleBusyLock. The frequency helpers turn the stored texts RxFre and OffsetFre, with
 * OffsetDir, into Frequency values and back: shownReceive and shiftSize read, storeReceive and
 * storeShift write, and shiftToTransmit, shiftToOffset and alignToRaster combine both. Apply
 * re-checks only the field id, so a value is checked before it is applied.
 */
#include "rules/channelrules.h"
#include "model/conversions.h"
#include "model/inputtext.h"

#include <algorithm>

namespace lx {

namespace {

// Searched linearly by fieldId; lo and hi are inclusive. FieldCall reaches kDtmfCodes because 0
// means no memory and 1..kDtmfCodes name a code.
constexpr ChannelNumberRange kNumberRanges[] = {
    {FieldDecode, &Channel::CTCSS_DCS_Decode, 0, kToneCodeCount - 1, "CTCSS/DCS decode"},
    {FieldEncode, &Channel::CTCSS_DCS_Encode, 0, kToneCodeCount - 1, "CTCSS/DCS encode"},
    {FieldTxPower, &Channel::TXPower, 0, 1, "TX power"},
    {FieldScanSkip, &Channel::ScanSkip, 0, 1, "scan skip"},
    {FieldOptSignal, &Channel::OptSignal, 0, 1, "optional signalling"},
    {FieldWN, &Channel::W_N, 0, 2, "channel spacing"},
    {FieldPttId, &Channel::PTTID, 0, 3, "PTT ID"},
    {FieldBcLockout, &Channel::BCLockout, 0, 2, "busy channel lockout"},
    {FieldReverseTalkAround, &Channel::Reverse_TalkAround, 0, 1, "scrambler/talkaround"},
    {FieldCall, &Channel::Call, 0, kDtmfCodes, "auto-dial memory"},
    {FieldVoiceEncrypt, &Channel::VoiceEncrypt, 0, 1, "voice encryption"},
    {FieldTxInhibit, &Channel::TxInhibit, 0, 1, "TX inhibit"},
    {FieldTalkaround, &Channel::Talkaround, 0, 1, "talkaround"},
    {FieldScrambler, &Channel::Scrambler, 0, 1, "scrambler"},
    {FieldWhisper, &Channel::Whisper, 0, 1, "whisper"},
    {FieldCompander, &Channel::Compander, 0, 1, "compander"},
    {FieldSignalRelation, &Channel::SignalRelation, 0, 1, "signalling relation"},
};

constexpr qint64 kLargestShift = 9999999;  // 7 digits, "00.00000" without the point

bool isMemoryChannel(int chNo)
{
    // Channel 0 and kVfoChannel and above are not memory channels, so names and scan skip are
    // refused for them.
    return chNo >= 1 && chNo < kVfoChannel;
}

bool isDigits(const QString &s)
{
    // An empty text counts as digits, so checkIdCode tests the length separately.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

int directionOf(int sign)
{
    // Maps a typed sign to OffsetDir: -1 gives 1 (down), +1 gives 2 (up), none gives 0, matching
    // shownTransmit, which subtracts for 1 and adds for 2.
    return sign < 0 ? 1 : sign > 0 ? 2 : 0;
}

} // namespace

FrequencyInput FrequencyInput::parse(const QString &text)
{
    const QString t = text.trimmed();
    // Text of only blanks reads as Empty, not NotNumber.
    if (t.isEmpty())
        return {};
    const std::optional<Frequency> f = isNumeric(t) ? numericFrequency(t) : std::nullopt;
    if (!f)
        return {NotNumber, {}, 0};
    // The sign comes from the trimmed text's first character: "-0.6" reads with sign -1, "0.6"
    // with sign 0.
    const int sign = t.startsWith(QLatin1Char('-')) ? -1 : t.startsWith(QLatin1Char('+')) ? 1 : 0;
    return {Number, *f, sign};
}

Frequency bandLow(const BandState &band)
{
    return Frequency::fromMhz(band.BandLow);
}

Frequency bandHigh(const BandState &band)
{
    return Frequency::fromMhz(band.BandHigh);
}

Frequency clampToBand(const FrequencyInput &in, const BandState &band, UserPrompt *up, bool transmit,
                      QList<BandCorrection> *corrections)
{
    const Frequency low = bandLow(band), high = bandHigh(band);
    std::optional<Frequency> asked;
    // Empty or NotNumber input lands on the lower limit with asked left empty.
    Frequency stored = low;
    if (in.kind == FrequencyInput::Number) {
        asked = in.value;
        // E.g. a 144..148 band asked for 150 stores 148; 146 returns at once with no message or
        // correction.
        stored = std::clamp(in.value, low, high);
        if (stored == in.value)
            return stored;
    }
    tell(up, kMsgOutOfBand, Icon::Warning);
    if (corrections)
        corrections->append({transmit, asked, stored});
    return stored;
}

const ChannelNumberRange *channelNumberRange(int fieldId)
{
    for (const ChannelNumberRange &r : kNumberRanges)
        if (r.fieldId == fieldId)
            return &r;
    return nullptr;
}

Status checkChannelNumber(const ChannelRuleScope &scope, const Channel &e, int fieldId, int value)
{
    const ChannelNumberRange *r = channelNumberRange(fieldId);
    if (!r)
        return Status::failure(QStringLiteral("Unknown channel field %1.").arg(fieldId));
    // The range check comes first, so the FieldCall case below can index by value.
    if (value < r->lo || value > r->hi)
        return Status::failure(QStringLiteral("%1 is not a value of the %2 (%3..%4).")
                                   .arg(value).arg(QLatin1String(r->what)).arg(r->lo).arg(r->hi));
    switch (fieldId) {
    case FieldScanSkip:
        // Scan skip is refused on the VFO for every value, 0 included.
        if (!isMemoryChannel(e.ChNo))
            return Status::failure(QStringLiteral("The VFO slot is never skipped by scan."));
        break;
    case FieldBcLockout:
        // The window offers the tone lock only while the channel has the tone it listens for.
        if (value == 2 && busyLockTone(e) == 0)
            return Status::failure(e.Scrambler != 0
                                       ? QStringLiteral("Busy channel lockout on CTCSS/DCS needs an encode tone while "
                                                        "the scrambler is on; the channel has none.")
                                       : QStringLiteral("Busy channel lockout on CTCSS/DCS needs a decode tone; the "
                                                        "channel has none."));
        break;
    case FieldCall:
        // The window lists only the DTMF codes that hold digits.
        if (value != 0 && scope.dtmf.Code[std::size_t(value - 1)].CodeLen <= 0)
            return Status::failure(QStringLiteral("Auto-dial memory %1 names DTMF code %1, which is empty.").arg(value));
        break;
    default:
        break;
    }
    return Status::success();
}

void applyChannelNumber(Channel &e, int fieldId, int value)
{
    const ChannelNumberRange *r = channelNumberRange(fieldId);
    // Unknown ids change nothing; the value is not re-checked.
    if (!r)
        return;
    const Int n = Int(value);
    switch (fieldId) {
    case FieldDecode: {
        const Int old = e.CTCSS_DCS_Decode;
        e.CTCSS_DCS_Decode = n;
        // Clearing the decode tone drops a tone lock to carrier even when the scrambler makes the
        // encode tone the one listened for.
        if (n == 0 && e.BCLockout == 2)
            e.BCLockout = 1;
        // A tone set while both sides were empty is copied across: decode 0, encode 0, decode set
        // to 5 gives encode 5.
        if (old == 0 && e.CTCSS_DCS_Encode == 0)
            e.CTCSS_DCS_Encode = n;
        break;
    }
    case FieldEncode: {
        const Int old = e.CTCSS_DCS_Encode;
        e.CTCSS_DCS_Encode = n;
        if (old == 0 && e.CTCSS_DCS_Decode == 0)
            e.CTCSS_DCS_Decode = n;
        break;
    }
    case FieldOptSignal:
        e.OptSignal = n;
        // Without a decode tone, any optional signalling value drops a tone lock to carrier.
        if (e.CTCSS_DCS_Decode == 0 && e.BCLockout > 1)
            e.BCLockout = 1;
        break;
    default:
        // Every other field is a plain store through the table's member pointer.
        e.*(r->member) = n;
        break;
    }
    // Runs after every branch, so no path leaves a tone lock without its tone.
    settleBusyLock(e);
}

Status checkChannelName(const Channel &e, const QString &name)
{
    if (!isMemoryChannel(e.ChNo))
        return Status::failure(QStringLiteral("The VFO slot has no name."));
    const bool ok = std::all_of(name.begin(), name.end(),
                                [](QChar c) { return c == QLatin1Char(' ') || isInputText(InputKind::Name, c); });
    if (!ok)
        return Status::failure(QStringLiteral("The name \"%1\" holds other characters than digits, capital "
                                              "letters and blanks.").arg(name));
    return Status::success();
}

Status checkIdCode(const QString &code)
{
    // Checked after TrimFixed, the same reading idCodeBytes uses.
    const QString c = TrimFixed(code);
    if (!isDigits(c))
        return Status::failure(QStringLiteral("The ID code \"%1\" holds other characters than digits.").arg(c));
    // The radio sends a shorter code padded with zeros ("12" as "120"); the
    // window's box stores "000" for it instead.
    if (c.size() < 3)
        return Status::failure(QStringLiteral("The ID code \"%1\" is shorter than 3 digits.").arg(c));
    return Status::success();
}

QByteArray idCodeBytes(const QString &code)
{
    // A longer code is cut to 6 characters, e.g. "1234567" becomes "123456".
    return TrimFixed(code).toLatin1().left(6);
}

Int busyLockTone(const Channel &e)
{
    return e.Scrambler != 0 ? e.CTCSS_DCS_Encode : e.CTCSS_DCS_Decode;
}

int busyLockChoiceCount(const Channel &e)
{
    return busyLockTone(e) != 0 ? 3 : 2;
}

void settleBusyLock(Channel &e)
{
    // Only the tone lock (2) depends on a tone; 0 and 1 are left alone.
    if (e.BCLockout == 2 && busyLockTone(e) == 0)
        e.BCLockout = 1;
}

std::optional<Frequency> shownReceive(const Channel &e, const BandState &band, UserPrompt *up)
{
    const QString s = e.RxFre.text();
    // An empty field or the all-F text reads as no receive frequency.
    if (s.isEmpty() || s == QLatin1String("FFFFFFFF"))
        return std::nullopt;
    std::optional<Frequency> f;
    // Plain digits get a point after the third: "14652000" reads as 146.52000.
    if (isDigits(s))
        f = Frequency::parse(QString(s.left(3) + QLatin1Char('.') + s.mid(3)));
    else if (isNumeric(s))
        f = numericFrequency(s.left(3) + QLatin1Char('.') + s.mid(3));
    if (!f) {
        // After the report, the band's lower limit is returned so callers still get a frequency.
        tellText(up, kNotNumericText);
        return bandLow(band);
    }
    return f;
}

Frequency shiftSize(const Channel &e)
{
    const QString v = e.OffsetFre.text();
    if (v.isEmpty() || !isNumeric(v))
        return {};
    // The digits split two before the point: "0060000" reads as 00.60000; an unreadable text gives
    // 0, and the sign is dropped.
    return numericFrequency(v.left(2) + QLatin1Char('.') + v.right(5)).value_or(Frequency()).abs();
}

std::optional<Frequency> shownTransmit(const Channel &e, const BandState &band, UserPrompt *up)
{
    const std::optional<Frequency> rx = shownReceive(e, band, up);
    if (!rx)
        return std::nullopt;
    // OffsetDir 1 transmits below, 2 above, any other value is simplex; abs keeps the result
    // positive when the shift exceeds the receive frequency.
    if (e.OffsetDir == 1)
        return (*rx - shiftSize(e)).abs();
    if (e.OffsetDir == 2)
        return (*rx + shiftSize(e)).abs();
    return rx->abs();
}

void storeReceive(Channel &e, Frequency rx)
{
    // TextToFreq gets a default BandState here, so rx must already lie inside the band.
    e.RxFre.set(TextToFreq(rx.text(), BandState{}));
}

void storeShift(Channel &e, int dir, Frequency size)
{
    e.OffsetDir = Byte(dir);
    // Larger sizes are held at kLargestShift; e.g. 60000 units are stored as "0060000", padded to
    // 7 digits.
    const qint64 m = std::min(size.abs().units(), kLargestShift);
    e.OffsetFre.set(QStringLiteral("%1").arg(m, 7, 10, QLatin1Char('0')));
}

void shiftToTransmit(Channel &e, const BandState &band, const std::optional<Frequency> &tx, UserPrompt *up)
{
    // With rx or tx missing, or both equal, the direction becomes 0 and the old size stays.
    Frequency size = shiftSize(e);
    const std::optional<Frequency> rx = shownReceive(e, band, up);
    int dir = 0;
    if (rx && tx) {
        // E.g. rx 146.52 and tx 146.00 give a negative d, so direction 1 (down) with size 0.52.
        const Frequency d = *tx - *rx;
        if (d > Frequency()) {
            dir = 2;
            size = d;
        } else if (d < Frequency()) {
            dir = 1;
            size = -d;
        }
    }
    storeShift(e, dir, size);
}

void shiftToOffset(Channel &e, const BandState &band, const FrequencyInput &offset, UserPrompt *up)
{
    Frequency size = shiftSize(e);
    const std::optional<Frequency> rx = shownReceive(e, band, up);
    int dir = 0;
    // Without a receive frequency or a numeric offset the channel becomes simplex with its old
    // size.
    if (rx && offset.kind == FrequencyInput::Number) {
        dir = directionOf(offset.sign);
        size = offset.value.abs();
    }
    storeShift(e, dir, size);
}

void alignToRaster(Channel &e, const BandState &band, UserPrompt *up)
{
    if (!isNumeric(e.RxFre.text()))
        return;
    const qint64 low = bandLow(band).units();
    qint64 rx = shownReceive(e, band, up).value_or(Frequency()).units();
    // Remainders count from the band's lower edge in Frequency units: 1250 gives a 250 and b 0, so
    // it is kept on the 6.25 kHz raster; 1300 gives a 300 and b 50, on neither, and moves down by
    // 300 to 1000.
    const qint64 a = (rx - low) % 500, b = (rx - low) % 625;
    // A frequency on both rasters counts as 5 kHz.
    e.RxStep625 = a != 0 && b == 0 ? 1 : 0;
    if (a != 0 && b != 0)
        rx -= a;
    e.RxFre.set(TextToFreq(Frequency::fromUnits(rx).text(), band));

    qint64 size = shiftSize(e).units();
    // The shift is tested the same way, counted from zero instead of the band edge.
    const qint64 pa = size % 500, pb = size % 625;
    e.OffsetStep625 = pa != 0 && pb == 0 ? 1 : 0;
    if (pa != 0 && pb != 0)
        size -= pa;
    // Direction values other than 1 and 2 are rewritten as 0 when the size is stored.
    storeShift(e, e.OffsetDir == 1 || e.OffsetDir == 2 ? e.OffsetDir : 0, Frequency::fromUnits(size));
}

} // namespace lx
