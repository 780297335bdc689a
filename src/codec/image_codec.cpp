// The codec between the memory image and a configuration. Every address and
// bit position comes from codec/imagemap.h.
//
// Robustness (a data file can hold any values):
// - every value is masked to the width of its bit field (or byte) before it is
//   placed, so one field can never spill into another's bits;
// - ChNo outside 1..129 is skipped, ChCount is clamped to 0..129, and every image
//   access is checked against the image size;
// - step counts that are not numeric, negative or too large for their 24/16 bits
//   are written as 0.
#include "codec/image_codec.h"

#include "model/conversions.h"
#include "codec/imagemap.h"
#include "model/band.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace lx::codec {

namespace {

using img::BitField;

bool inImage(int addr)
{
    return addr >= 0 && addr < img::kImageSize;
}

unsigned get(const Image &m, int addr)
{
    Q_ASSERT(inImage(addr));
    return inImage(addr) ? m[std::size_t(addr)] : 0xFFu;
}

void put(Image &m, int addr, unsigned v)
{
    Q_ASSERT(inImage(addr));
    if (inImage(addr))
        m[std::size_t(addr)] = Byte(v & 0xFFu);
}

void fill(Image &m, int from, int to, Byte v)  // [from, to)
{
    for (int a = std::max(from, 0); a < std::min(to, img::kImageSize); ++a)
        m[std::size_t(a)] = v;
}

unsigned getField(const Image &m, int base, BitField f)
{
    return (get(m, base + f.offset) >> f.shift) & f.mask();
}

// Places a value in its bit field, masked to the field's width; the other bits
// of the byte stay as they are.
void setField(Image &m, int base, BitField f, int v)
{
    const int a = base + f.offset;
    const unsigned keep = get(m, a) & ~(f.mask() << f.shift);
    put(m, a, keep | ((unsigned(v) & f.mask()) << f.shift));
}

constexpr BitField wholeByte(int offset)
{
    return BitField{offset, 0, 8};
}

// Channel and bitmap bits of channel n = 1..128.
int mapByte(int mapBase, int chNo)
{
    return mapBase + (chNo - 1) / 8;
}
unsigned mapBit(int chNo)
{
    return 1u << ((chNo - 1) % 8);
}

int hexNibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;  // not a hexadecimal digit: a 0 nibble
}

// The byte whose two hexadecimal digits are s[i] and s[i+1] (missing ones count as 0).
unsigned pairByte(const QByteArray &s, int i)
{
    const int hi = i < s.size() ? hexNibble(s[i]) : 0;
    const int lo = i + 1 < s.size() ? hexNibble(s[i + 1]) : 0;
    return unsigned(hi << 4 | lo);
}

// The two-digit HexPad of a byte.
QByteArray hex2(unsigned b)
{
    static const char digits[] = "0123456789ABCDEF";
    const char t[2] = {digits[(b >> 4) & 0xF], digits[b & 0xF]};
    return QByteArray(t, 2);
}

// Concatenated two-digit HexPad of `count` bytes from `addr`.
QByteArray hexBytes(const Image &m, int addr, int count)
{
    QByteArray s;
    for (int i = 0; i < count; ++i)
        s += hex2(get(m, addr + i));
    return s;
}

// Writes digit pairs of `digits` (its length is even) as bytes from `addr`.
void putDigitPairs(Image &m, int addr, const QByteArray &digits, int maxBytes)
{
    for (int j = 0; j < digits.size() / 2 && j < maxBytes; ++j)
        put(m, addr + j, pairByte(digits, 2 * j));
}

// Text bytes from `addr`, at most `maxLen`, ending at the first byte that is one of the stops.
QByteArray textUntil(const Image &m, int addr, int maxLen, bool stopAtNul)
{
    QByteArray t;
    for (int i = 0; i < maxLen; ++i) {
        const unsigned b = get(m, addr + i);
        if (b == 0xFF || (stopAtNul && b == 0x00))
            break;
        t.append(char(b));
    }
    return t;
}

// Writes the first `len` bytes of `text`, then `pad` up to `len`.
void putText(Image &m, int addr, const QByteArray &text, int len, char pad)
{
    for (int i = 0; i < len; ++i)
        put(m, addr + i, i < text.size() ? Byte(text[i]) : Byte(pad));
}

bool isDigits(const QByteArray &t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Number of steps in a stored number text (10 Hz units), rounded to the nearest
// integer with halves to even. Not numeric, negative, or more than `maxSteps`: 0.
std::int64_t stepCount(const QByteArray &text, int step, std::int64_t maxSteps)
{
    std::int64_t q = 0;
    if (isDigits(text) && text.size() <= 18) {
        q = divRoundEven(text.toLongLong(), step);
    } else {
        const QString t = QString::fromLatin1(text);
        if (!isNumeric(t))
            return 0;
        const double v = numberOf(t) / step;
        if (!std::isfinite(v) || std::fabs(v) > 1e15)
            return 0;
        q = std::int64_t(std::nearbyint(v));  // the default rounding mode: halves to even
    }
    return q < 0 || q > maxSteps ? 0 : q;
}

// Step flags other than 0 and 1 become 0 (only "above 1" is defined;
// negative values are normalised the same way so that the flag written and the
// step used always agree).
void normaliseStepFlag(Int &flag)
{
    if (flag != 0 && flag != 1)
        flag = 0;
}

// ---- tones ----

struct ToneParts {
    int type = img::kToneNone;
    int index = 0;     // CTCSS index or DCS code bits 7..0
    int bit8 = 0;
    int inverted = 0;
};

ToneParts toneParts(int code)
{
    if (code <= 0)  // 0, and a negative code that no list holds: no tone
        return {};
    if (code <= 50)
        return {img::kToneCtcss, code - 1, 0, 0};
    int c = code <= 562 ? code - 51 : code - 563;
    const int inverted = code <= 562 ? 0 : 1;
    c &= 0x1FF;  // a code above 1074 is masked to the 9 bits of a DCS code
    return {img::kToneDcs, c & 0xFF, c >> 8, inverted};
}

int toneCode(unsigned type, unsigned ctcss, unsigned dcs, unsigned bit8, unsigned inverted)
{
    switch (type) {
    case img::kToneCtcss: return int(ctcss) + 1;
    case img::kToneDcs: return 51 + int(dcs) + 256 * int(bit8) + 512 * int(inverted);
    default: return 0;
    }
}

// ---- channel fields that are plain bit fields ----

struct ChBits { BitField f; Int Channel::*field; };
const ChBits kChannelBits[] = {
    {img::kSlotRxStep625, &Channel::RxStep625},
    {img::kSlotOffsetStep625, &Channel::OffsetStep625},
    {img::kSlotVoiceEncrypt, &Channel::VoiceEncrypt},
    {img::kSlotBcLockout, &Channel::BCLockout},
    {img::kSlotCompander, &Channel::Compander},
    {img::kSlotTxInhibit, &Channel::TxInhibit},
    {img::kSlotReverseTalkAround, &Channel::Reverse_TalkAround},
    {img::kSlotWhisper, &Channel::Whisper},
    {img::kSlotSignalRelation, &Channel::SignalRelation},
    {img::kSlotOptSignal, &Channel::OptSignal},
    {img::kSlotPttId, &Channel::PTTID},
    {img::kSlotTxPower, &Channel::TXPower},
    {img::kSlotScrambler, &Channel::Scrambler},
    {img::kSlotWN, &Channel::W_N},
    {img::kSlotTalkaround, &Channel::Talkaround},
    {wholeByte(img::kSlotCall), &Channel::Call},
};

// ---- OptFeat and DTMF fields that are plain bit fields or bytes ----

struct OptBits { BitField f; Int FunctionSettings::*field; };
const OptBits kOptFeatBits[] = {
    {img::kOptSqlLevel, &FunctionSettings::SqlLevel},
    {img::kOptFreStep, &FunctionSettings::FreStep},
    {img::kOptChDispMode, &FunctionSettings::ChDispMode},
    {img::kOptScreenColor, &FunctionSettings::ScreenColor},
    {img::kOptBacklight, &FunctionSettings::Backlight},
    {img::kOptBatterySave, &FunctionSettings::BatterySave},
    {img::kOptInitOp, &FunctionSettings::InitOp},
    {img::kOptAlarmKey, &FunctionSettings::AlarmKey},
    {img::kOptVoicePrompt, &FunctionSettings::VoicePrompt},
    {img::kOptKeyBeep, &FunctionSettings::KeyBeep},
    {img::kOptSpareFlag, &FunctionSettings::SpareFlag},
    {img::kOptVoxTone, &FunctionSettings::VoxTone},
    {img::kOptPowerOnDisp, &FunctionSettings::PowerOnDisp},
    {img::kOptWireClone, &FunctionSettings::WireClone},
    {img::kOptNoSigTailElim, &FunctionSettings::NoSigTailElim},
    {img::kOptRadioWorkMode, &FunctionSettings::RadioWorkMode},
    {img::kOptFmWorkMode, &FunctionSettings::FmWorkMode},
    {img::kOptTailElimMode, &FunctionSettings::TailElimMode},
    {img::kOptFmEnable, &FunctionSettings::FmEnable},
    {img::kOptChDispSub, &FunctionSettings::ChDispSub},
    {img::kOptScrambleFre, &FunctionSettings::ScrambleFre},
    {img::kOptScanPause, &FunctionSettings::ScanPause},
    {img::kOptTotPreAlert, &FunctionSettings::TotPreAlert},
    {wholeByte(img::kOptTotRekey), &FunctionSettings::TotRekey},
    {wholeByte(img::kOptTotReset), &FunctionSettings::TotReset},
    {img::kOptVoxDelay, &FunctionSettings::VoxDelay},
    {img::kOptVoxLevel, &FunctionSettings::VoxLevel},
    {wholeByte(img::kOptCurCh), &FunctionSettings::CurCh},
    {wholeByte(img::kOptCurFmCh), &FunctionSettings::CurFmCh},
};

struct DtmfBits { BitField f; Int DtmfSettings::*field; };
const DtmfBits kDtmfBits[] = {
    {img::kDtmfSidetone, &DtmfSettings::Sidetone},
    {img::kDtmfSignal, &DtmfSettings::DtmfSignal},
    {img::kDtmfCallAlert, &DtmfSettings::CallAlert},
    {wholeByte(img::kDtmfRate), &DtmfSettings::DtmfRate},
    {wholeByte(img::kDtmfFirstDigitTime), &DtmfSettings::FirstDigitTime},
    {wholeByte(img::kDtmfFirstDigitDelay), &DtmfSettings::FirstDigitDelay},
    {wholeByte(img::kDtmfStarHashTime), &DtmfSettings::StarHashTime},
    {wholeByte(img::kDtmfDKey), &DtmfSettings::DKey},
    {img::kDtmfSepCode, &DtmfSettings::SepCode},
    {img::kDtmfGroupCode, &DtmfSettings::GroupCode},
    {wholeByte(img::kDtmfAutoResetTime), &DtmfSettings::AutoResetTime},
};

int dtmfCodeBase(int n)  // n = 0..19 in the order of allDtmfCodes
{
    return n < 4 ? img::kDtmfSpecialCodes + n * img::kDtmfCodeSlotSize
                 : img::kDtmfCodeList + (n - 4) * img::kDtmfCodeSlotSize;
}

// ---- the settings areas ----

void decodeFm(const Image &m, Configuration &w)
{
    for (int i = 0; i < kFmChannels; ++i) {
        FmChannel &f = w.RadioFre[i];
        f.FmEmpty = Int((get(m, img::kFmPresenceMap + i / 8) >> (i % 8)) & 1u);
        f.FmFre.set(hexBytes(m, img::kFmFreqs + img::kFmFreqSize * i, img::kFmFreqSize));
    }
}

void encodeFm(Image &m, const Configuration &w)
{
    fill(m, img::kFmPresenceMap, img::kFmPresenceMap + img::kFmPresenceMapSize, 0xFF);
    for (int i = 0; i < kFmChannels; ++i) {
        const FmChannel &f = w.RadioFre[i];
        if (f.FmEmpty != 0)
            continue;  // unused: bit stays set, frequency bytes stay 0
        const int a = img::kFmPresenceMap + i / 8;
        put(m, a, get(m, a) & ~(1u << (i % 8)));
        QByteArray t = f.FmFre.trimmedBytes();
        if (t.isEmpty())
            continue;
        while (t.size() < 2 * img::kFmFreqSize)
            t.append('0');
        putDigitPairs(m, img::kFmFreqs + img::kFmFreqSize * i, t, img::kFmFreqSize);
    }
    putDigitPairs(m, img::kFmCurrent, QByteArray(img::kFmCurrentText), img::kFmFreqSize);
}

void decodeModel(const Image &m, Configuration &w)
{
    w.ModelInfo.ModelName.setWithNul(textUntil(m, img::kModelName, img::kModelNameLen, true));
    w.ModelInfo.BandIdx = Int(get(m, img::kBandIndex));
}

// `w` is normalised: its ModelInfo names the band's model and index.
void encodeModel(Image &m, const Configuration &w)
{
    putText(m, img::kModelName, w.ModelInfo.ModelName.trimmedBytes(), img::kModelNameLen, '\0');
    put(m, img::kBandIndex, unsigned(w.ModelInfo.BandIdx) & 0xFFu);
    putText(m, img::kVersionText, QByteArray(img::kImageVersionText), img::kVersionTextLen, '\0');
}

void decodeOptFeat(const Image &m, FunctionSettings &o)
{
    for (const OptBits &b : kOptFeatBits)
        o.*(b.field) = Int(getField(m, 0, b.f));
    o.BeepVolume = Int(int(getField(m, 0, img::kOptBeepVolume)) - 1);
    o.Tot = Int(divRoundEven(get(m, img::kOptTot), img::kTotUnitSeconds));
    QByteArray text;
    for (int i = 0; i < img::kPowerOnTextLen; ++i)
        text.append(char(get(m, img::kPowerOnText + i)));
    o.PowerOnText.set(text);
}

void encodeOptFeat(Image &m, const FunctionSettings &o)
{
    fill(m, img::kOptFeat, img::kOptFeat + img::kOptFeatSize, 0);
    for (const OptBits &b : kOptFeatBits)
        setField(m, 0, b.f, o.*(b.field));
    setField(m, 0, img::kOptBeepVolume, o.BeepVolume + 1);
    setField(m, 0, wholeByte(img::kOptTot), o.Tot * img::kTotUnitSeconds);
    putText(m, img::kPowerOnText, o.PowerOnText.trimmedBytes(), img::kPowerOnTextLen, ' ');
}

void decodeDtmf(const Image &m, DtmfSettings &d)
{
    for (const DtmfBits &b : kDtmfBits)
        d.*(b.field) = Int(getField(m, 0, b.f));
    const auto codes = allDtmfCodes(d);
    for (int n = 0; n < int(codes.size()); ++n) {
        const int c = dtmfCodeBase(n);
        int len = int(get(m, c + img::kDtmfCodeLen));
        if (len > img::kDtmfMaxDigits)
            len = 0;
        const QByteArray digits = hexBytes(m, c, (len + 1) / 2).left(len);
        codes[n]->CodeLen = Int(len);
        codes[n]->Digits.setWithNul(DtmfText(QString::fromLatin1(digits)).toLatin1());
    }
}

void encodeDtmf(Image &m, const DtmfSettings &d)
{
    fill(m, img::kDtmfSettings, img::kDtmfSettings + 8, 0);
    for (const DtmfBits &b : kDtmfBits)
        setField(m, 0, b.f, d.*(b.field));
    const auto codes = allDtmfCodes(d);
    for (int n = 0; n < int(codes.size()); ++n) {
        const int c = dtmfCodeBase(n);
        fill(m, c, c + img::kDtmfCodeSlotSize, 0);
        int len = codes[n]->CodeLen;
        if (len < 0 || len > img::kDtmfMaxDigits)  // negative: also empty
            len = 0;
        // Only the first L digits are written; a shorter text is extended with "0".
        QByteArray digits = DtmfDigits(QString::fromLatin1(codes[n]->Digits.trimmedBytes())).toLatin1().left(len);
        while (digits.size() < len)
            digits.append('0');
        put(m, c + img::kDtmfCodeLen, unsigned(len));
        if (digits.size() % 2)
            digits.append('0');
        putDigitPairs(m, c, digits, img::kDtmfDigitBytes);
    }
}

void decodeMessage(const Image &m, EmbeddedMessage &msg)
{
    for (int j = 0; j < kMsgLines; ++j) {
        const QByteArray t =
            TrimFixed(textUntil(m, img::kMessage + img::kMessageLineLen * j, img::kMessageLineLen, false));
        msg.MsgLine[j].setWithNul(t);  // 16 characters: no room for the NUL, stored as is
    }
}

void encodeMessage(Image &m, const EmbeddedMessage &msg)
{
    for (int j = 0; j < kMsgLines; ++j)
        putText(m, img::kMessage + img::kMessageLineLen * j, msg.MsgLine[j].trimmedBytes(),
                img::kMessageLineLen, '\0');
}

Byte featureBits(const Image &m)
{
    return Byte(get(m, img::kFeatureByte) & ((1u << img::kFeatureBits) - 1u));
}

// Appends the channel of slot k (0..127 channels 1..128, 128 the VFO slot)
// to `w` unless the slot is absent.
void decodeChannel(const Image &m, int k, Configuration &w)
{
    if (k < 0 || k >= img::kChannelSlots)
        return;
    const bool vfo = k == img::kVfoSlotIndex;
    const int chNo = k + 1;
    if (!vfo && (get(m, mapByte(img::kPresenceMap, chNo)) & mapBit(chNo)))
        return;  // absent
    if (w.ChCount < 0 || w.ChCount >= kMaxChannels)
        return;  // no room
    // The appended entry keeps what its array element held in the fields that
    // have no place in the slot (ChSpareA, IdCodeMaxLen).
    Channel &e = w.Ch[std::size_t(w.ChCount)];
    ++w.ChCount;
    e.ScanSkip = vfo ? 0 : Int((get(m, mapByte(img::kScanSkipMap, chNo)) & mapBit(chNo)) ? 1 : 0);
    e.ChEmpty = 0;
    e.ChNo = Int(chNo);
    const int B = img::slotBase(k);

    std::int64_t R = 0, S = 0;
    for (int i = 0; i < img::kSlotRxStepsLen; ++i)
        R = R * 256 + get(m, B + img::kSlotRxSteps + i);
    for (int i = 0; i < img::kSlotOffsetStepsLen; ++i)
        S = S * 256 + get(m, B + img::kSlotOffsetSteps + i);

    for (const ChBits &b : kChannelBits)
        e.*(b.field) = Int(getField(m, B, b.f));
    e.OffsetDir = Byte(getField(m, B, img::kSlotOffsetDir));
    if (e.OffsetDir > 2)
        e.OffsetDir = 0;

    // A count whose frequency needs more than the field's digits can only come
    // from garbage: it decodes as "no frequency" ("FFFFFFFF" / "FFFFFFF").
    const std::int64_t rx = R * (e.RxStep625 ? img::kStep625 : img::kStep5k);
    if (rx > 99999999) {
        e.RxFre.set("FFFFFFFF");
        e.ChEmpty = 1;
    } else {
        e.RxFre.set(QByteArray::number(qlonglong(rx)).rightJustified(8, '0'));
    }
    const std::int64_t off = S * (e.OffsetStep625 ? img::kStep625 : img::kStep5k);
    if (off > 9999999)
        e.OffsetFre.set("FFFFFFF");
    else
        e.OffsetFre.set(QByteArray::number(qlonglong(off)).rightJustified(7, '0'));

    e.CTCSS_DCS_Decode = Int(toneCode(getField(m, B, img::kSlotRxToneType), get(m, B + img::kSlotRxCtcss),
                                      get(m, B + img::kSlotRxDcs), getField(m, B, img::kSlotRxDcsBit8),
                                      getField(m, B, img::kSlotRxInverted)));
    e.CTCSS_DCS_Encode = Int(toneCode(getField(m, B, img::kSlotTxToneType), get(m, B + img::kSlotTxCtcss),
                                      get(m, B + img::kSlotTxDcs), getField(m, B, img::kSlotTxDcsBit8),
                                      getField(m, B, img::kSlotTxInverted)));

    if (!vfo)
        e.ChName.setWithNul(textUntil(m, B + img::kSlotName, img::kSlotNameLen, true));
    else
        e.ChName.setWithNul(QByteArray());  // the VFO carries no name

    int len = int(get(m, B + img::kSlotIdCodeLen));
    if (len < img::kIdCodeMinDigits || len > img::kIdCodeMaxDigits)
        len = img::kIdCodeMinDigits;
    QByteArray id = hexBytes(m, B + img::kSlotIdCode, (len + 1) / 2).left(len);
    if (!isNumeric(QString::fromLatin1(id)))
        id = "000";
    e.IdCode.setWithNul(id);
}

void normaliseChannel(Channel &e)
{
    const QByteArray rxText = e.RxFre.trimmedBytes();
    e.ChEmpty = (rxText.isEmpty() || rxText == "FFFFFFFF") ? 1 : 0;
    normaliseStepFlag(e.RxStep625);
    normaliseStepFlag(e.OffsetStep625);
}

// Writes one normalised entry into its slot and its bitmap bits.
void encodeChannel(Image &m, const Channel &e, bool dtmfSignal)
{
    const QByteArray rxText = e.RxFre.trimmedBytes();
    if (e.ChNo < 1 || e.ChNo > kVfoChannel)
        return;  // no slot: never write outside the image
    const bool vfo = e.ChNo == kVfoChannel;
    if (!vfo) {
        // An empty channel stays absent and leaves its slot as it is (0 after
        // encode's clearing). A present channel clears its presence bit and
        // sets its scan-skip bit from ScanSkip; toggling the bits
        // that start set, which is the same for one entry per channel and lets the
        // last entry win when a file holds a channel number twice.
        if (e.ChEmpty)
            return;
        const int p = mapByte(img::kPresenceMap, e.ChNo), q = mapByte(img::kScanSkipMap, e.ChNo);
        put(m, p, get(m, p) & ~mapBit(e.ChNo));
        put(m, q, e.ScanSkip == 0 ? get(m, q) & ~mapBit(e.ChNo) : get(m, q) | mapBit(e.ChNo));
    }
    const int B = vfo ? img::kVfoSlot : (e.ChNo - 1) * img::kSlotSize;
    fill(m, B, B + img::kSlotSize, 0);

    QByteArray F = rxText;
    if (F.size() % 2)
        F.append('0');
    const std::int64_t R = stepCount(F, e.RxStep625 ? img::kStep625 : img::kStep5k, 0xFFFFFF);
    const QByteArray offText = e.OffsetFre.trimmedBytes();
    const QByteArray O = offText == "FFFFFFF" ? QByteArray() : offText;
    const std::int64_t S = stepCount(O, e.OffsetStep625 ? img::kStep625 : img::kStep5k, 0xFFFF);
    for (int i = 0; i < img::kSlotRxStepsLen; ++i)
        put(m, B + img::kSlotRxSteps + i, unsigned(R >> (8 * (img::kSlotRxStepsLen - 1 - i))));
    for (int i = 0; i < img::kSlotOffsetStepsLen; ++i)
        put(m, B + img::kSlotOffsetSteps + i, unsigned(S >> (8 * (img::kSlotOffsetStepsLen - 1 - i))));

    const ToneParts rx = toneParts(e.CTCSS_DCS_Decode), tx = toneParts(e.CTCSS_DCS_Encode);
    for (const ChBits &b : kChannelBits)
        setField(m, B, b.f, e.*(b.field));
    setField(m, B, img::kSlotOffsetDir, e.OffsetDir);
    setField(m, B, img::kSlotRxInverted, rx.inverted);
    setField(m, B, img::kSlotRxToneType, rx.type);
    setField(m, B, img::kSlotRxDcsBit8, rx.bit8);
    setField(m, B, img::kSlotTxInverted, tx.inverted);
    setField(m, B, img::kSlotTxToneType, tx.type);
    setField(m, B, img::kSlotTxDcsBit8, tx.bit8);
    put(m, B + img::kSlotRxCtcss, unsigned(rx.index));
    put(m, B + img::kSlotRxDcs, unsigned(rx.index));
    put(m, B + img::kSlotTxCtcss, unsigned(tx.index));
    put(m, B + img::kSlotTxDcs, unsigned(tx.index));

    if (!vfo)
        putText(m, B + img::kSlotName, e.ChName.trimmedBytes(), img::kSlotNameLen, '\0');

    // ID code. Fewer than 3 digits (only from outside the editors) are extended
    // with "0" on the right to 3, which is what the radio and a later read see of
    // a short code anyway.
    QByteArray D = e.IdCode.trimmedBytes().left(img::kIdCodeMaxDigits);
    while (D.size() < img::kIdCodeMinDigits)
        D.append('0');
    const int lenByte = dtmfSignal ? img::kIdCodeMinDigits : int(D.size());
    if (D.size() % 2)
        D.append('0');
    putDigitPairs(m, B + img::kSlotIdCode, D, img::kSlotIdCodeBytes);
    put(m, B + img::kSlotIdCodeLen, unsigned(lenByte));
}

} // namespace

void normaliseForImage(Configuration &c, const BandState &band)
{
    const int n = std::clamp<int>(c.ChCount, 0, kMaxChannels);
    for (int i = 0; i < n; ++i)
        normaliseChannel(c.Ch[std::size_t(i)]);
    c.ModelInfo.ModelName.set(band.modelName);
    c.ModelInfo.BandIdx = Int(band.index());
}

Decoded decode(const Image &m, const Configuration &base)
{
    Decoded d{base, featureBits(m)};
    Configuration &w = d.config;
    w.ChCount = 0;
    for (int k = 0; k < img::kChannelSlots; ++k)
        decodeChannel(m, k, w);
    decodeFm(m, w);
    decodeModel(m, w);
    decodeOptFeat(m, w.opt());
    decodeDtmf(m, w.dtmf());
    decodeMessage(m, w.msg());
    return d;
}

Image encode(const Configuration &c, const BandState &band)
{
    Configuration w = c;
    normaliseForImage(w, band);
    Image m;
    m.fill(0xFF);
    fill(m, 0, img::kChannelAreaEnd, 0);
    fill(m, img::kZeroStart, img::kZeroEnd, 0);
    const bool dtmfSignal = (w.dtmf().DtmfSignal & 1) == 1;  // as the image's bit says
    const int n = std::clamp<int>(w.ChCount, 0, kMaxChannels);
    for (int i = 0; i < n; ++i)
        encodeChannel(m, w.Ch[std::size_t(i)], dtmfSignal);
    encodeFm(m, w);
    encodeModel(m, w);
    encodeOptFeat(m, w.opt());
    encodeDtmf(m, w.dtmf());
    encodeMessage(m, w.msg());
    return m;
}

} // namespace lx::codec
