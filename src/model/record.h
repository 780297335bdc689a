/*
 * Declares the in-memory form of one radio configuration. A Configuration holds the channel slots,
 * FM presets, test frequencies, model and the function, DTMF and message settings, all as
 * fixed-size members with defaulted member-wise equality. The member-pointer tables
 * kOptFeatLeadingInts, kDtmfInts and kChInts list integer fields in record order, so code can walk
 * them in a loop instead of naming each one. kChInts also gives each integer's byte offset within
 * a channel entry. Free functions clamp the channel count, find channels by number, and build new
 * entries.
 */
#pragma once
// The configuration record of one radio: what a .dat file stores byte for byte
// and what the image codec fills and reads.

#include "model/fixedtext.h"

#include <array>
#include <cstdint>

namespace lx {

using Int = std::int16_t;
using Byte = std::uint8_t;

// Size of the Ch array; usedChannelCount, FindChannel and the report clamp ChCount to it before
// looping.
constexpr int kMaxChannels = 129;  // 128 memory channels and the VFO slot
// The ChNo of the VFO slot, which the report prints as "VFO". It equals kMaxChannels in value, but
// one is a channel number and the other an array size.
constexpr Int kVfoChannel = 129;
// Number of FM presets; the report numbers them 1..20.
constexpr int kFmChannels = 20;
constexpr int kTestFreqs = 11;
// allDtmfCodes places these 16 codes after the four special codes, which is why its arrays hold 20
// entries.
constexpr int kDtmfCodes = 16;
// Lines of the embedded message, each a FixedText<16>.
constexpr int kMsgLines = 4;

// One channel slot. The frequencies, the offset and the name are fixed-width texts. The report
// turns RxFre into a display frequency and derives the transmit frequency from RxFre, OffsetFre
// and OffsetDir.
struct Channel {
    Int ChNo = 0;
    Int ChEmpty = 0;
    // The report prints no transmit frequency when this is empty or holds the text "FFFFFFFF".
    FixedText<8> RxFre;
    Byte OffsetDir = 0;
    FixedText<7> OffsetFre;
    // Tone codes: 0 prints the Off text, and a code k of at least 1 prints line k of the tone
    // list.
    Int CTCSS_DCS_Decode = 0;
    Int CTCSS_DCS_Encode = 0;
    Int RxStep625 = 0;
    Int OffsetStep625 = 0;
    Int VoiceEncrypt = 0;
    Int BCLockout = 0;
    Int Reverse_TalkAround = 0;
    Int TxInhibit = 0;
    Int Talkaround = 0;
    Int ChSpareA = 0;
    // An index into four report texts: off, begin, end, and begin and end.
    Int PTTID = 0;
    Int Whisper = 0;
    Int W_N = 0;
    Int OptSignal = 0;
    Int Compander = 0;
    Int Scrambler = 0;
    Int TXPower = 0;
    Int Call = 0;
    // The report prints Yes only for 1; any other value prints No.
    Int ScanSkip = 0;
    FixedText<8> ChName;
    FixedText<6> IdCode;
    // Set to 3 together with the three-character IdCode of a new entry.
    Int IdCodeMaxLen = 0;
    Int SignalRelation = 0;

    // Defaulted equality compares every member in declaration order.
    bool operator==(const Channel &) const = default;
};

struct FmChannel {
    Int FmEmpty = 0;
    FixedText<8> FmFre;
    bool operator==(const FmChannel &) const = default;
};

struct TestFrequency {
    FixedText<8> TestRxFre;
    FixedText<8> TestTxFre;
    bool operator==(const TestFrequency &) const = default;
};

struct RadioModel {
    FixedText<7> ModelName;
    Int BandIdx = 0;
    bool operator==(const RadioModel &) const = default;
};

// The settings of the function-settings window; functionRows reads them through optfeat's field
// lookup.
struct FunctionSettings {
    Int FreStep = 0;
    Int SqlLevel = 0;
    Int PriorityCh = 0;
    Int ChDispMode = 0;
    Int ScreenColor = 0;
    Int Backlight = 0;
    Int BatterySave = 0;
    Int TailElimMode = 0;
    Int VoicePrompt = 0;
    Int KeyBeep = 0;
    Int BeepVolume = 0;
    Int SpareFlag = 0;
    Int VoxTone = 0;
    Int PowerOnDisp = 0;
    Int WireClone = 0;
    Int FactoryMode = 0;
    Int WhisperFunc = 0;
    Int NoSigTailElim = 0;
    Int RadioWorkMode = 0;
    Int FmWorkMode = 0;
    Int ScanMode = 0;
    Int FmEnable = 0;
    Int ScrambleFre = 0;
    // CurCh and CurFmCh print as numbers only when positive, and as empty otherwise.
    Int CurCh = 0;
    Int CurFmCh = 0;
    Int Tot = 0;
    Int ScanPause = 0;
    Int TotPreAlert = 0;
    Int TotRekey = 0;
    Int TotReset = 0;
    Int Pf1Long = 0;
    Int Pf1Short = 0;
    Int VoxLevel = 0;
    Int VoxDelay = 0;
    Int Pf2Key = 0;
    Int InitOp = 0;
    // Printed as is. It and the two integers after it are not part of kOptFeatLeadingInts.
    FixedText<12> PowerOnText;
    Int ChDispSub = 0;
    Int AlarmKey = 0;

    bool operator==(const FunctionSettings &) const = default;
};

// The 36 integers from FreStep to InitOp, in record (and file) order.
inline constexpr std::array<Int FunctionSettings::*, 36> kOptFeatLeadingInts = {
    &FunctionSettings::FreStep, &FunctionSettings::SqlLevel, &FunctionSettings::PriorityCh, &FunctionSettings::ChDispMode,
    &FunctionSettings::ScreenColor, &FunctionSettings::Backlight, &FunctionSettings::BatterySave,
    &FunctionSettings::TailElimMode, &FunctionSettings::VoicePrompt, &FunctionSettings::KeyBeep,
    &FunctionSettings::BeepVolume, &FunctionSettings::SpareFlag, &FunctionSettings::VoxTone, &FunctionSettings::PowerOnDisp,
    &FunctionSettings::WireClone, &FunctionSettings::FactoryMode, &FunctionSettings::WhisperFunc,
    &FunctionSettings::NoSigTailElim, &FunctionSettings::RadioWorkMode, &FunctionSettings::FmWorkMode,
    &FunctionSettings::ScanMode, &FunctionSettings::FmEnable, &FunctionSettings::ScrambleFre, &FunctionSettings::CurCh,
    &FunctionSettings::CurFmCh, &FunctionSettings::Tot, &FunctionSettings::ScanPause, &FunctionSettings::TotPreAlert,
    &FunctionSettings::TotRekey, &FunctionSettings::TotReset, &FunctionSettings::Pf1Long, &FunctionSettings::Pf1Short,
    &FunctionSettings::VoxLevel, &FunctionSettings::VoxDelay, &FunctionSettings::Pf2Key, &FunctionSettings::InitOp};

// CodeLen says how many characters of Digits count. The report prints only that many, and prints
// none when CodeLen is outside 0..16.
struct DtmfCode {
    Int CodeLen = 0;
    FixedText<16> Digits;
    bool operator==(const DtmfCode &) const = default;
};

struct DtmfSettings {
    // DtmfRate and the three timing fields after it are step counts. The report prints value × 50
    // ms, for example 4 → 200, and only for values in each field's allowed set.
    Int DtmfRate = 0;
    Int FirstDigitTime = 0;
    Int FirstDigitDelay = 0;
    Int StarHashTime = 0;
    Int DKey = 0;
    Int Sidetone = 0;
    Int DtmfSignal = 0;
    Int CallAlert = 0;
    Int AutoAnswer = 0;
    // An index into 16 symbols: 0-9, A-D, * and #.
    Int SepCode = 0;
    // 0 means off, and 1..6 stand for A, B, C, D, * and #.
    Int GroupCode = 0;
    Int AutoResetTime = 0;
    DtmfCode PttIdBot;
    DtmfCode PttIdEot;
    DtmfCode StunCode;
    DtmfCode KillCode;
    // The auto-dial memory list, printed as entries 1..16.
    std::array<DtmfCode, kDtmfCodes> Code{};

    bool operator==(const DtmfSettings &) const = default;
};
// The 12 integer settings from DtmfRate to AutoResetTime, in record order.
inline constexpr std::array<Int DtmfSettings::*, 12> kDtmfInts = {
    &DtmfSettings::DtmfRate, &DtmfSettings::FirstDigitTime, &DtmfSettings::FirstDigitDelay, &DtmfSettings::StarHashTime,
    &DtmfSettings::DKey, &DtmfSettings::Sidetone, &DtmfSettings::DtmfSignal, &DtmfSettings::CallAlert,
    &DtmfSettings::AutoAnswer, &DtmfSettings::SepCode, &DtmfSettings::GroupCode, &DtmfSettings::AutoResetTime};
// The four special codes and the 16 list codes.
std::array<DtmfCode *, 20> allDtmfCodes(DtmfSettings &d);
// Same order as the mutable overload. The pointers point into the argument, so they stay valid
// only while it lives.
std::array<const DtmfCode *, 20> allDtmfCodes(const DtmfSettings &d);

// Four lines of sixteen characters, numbered 1..4 in print.
struct EmbeddedMessage {
    std::array<FixedText<16>, kMsgLines> MsgLine{};
    bool operator==(const EmbeddedMessage &) const = default;
};

struct FunctionData {
    FunctionSettings OptFeat;
    DtmfSettings Dtmf;
    EmbeddedMessage EmbMsg;
    bool operator==(const FunctionData &) const = default;
};

// The whole record. Every member has a default, so Configuration{} is exactly what zeroRecord
// returns. Only the first ChCount slots of Ch are in use, in any channel-number order: FindChannel
// searches them and the report sorts them.
struct Configuration {
    FixedText<4> Version;
    // Read through clamping to 0..129 by the helpers and the report, so no value outside that
    // range is used as a count.
    Int ChCount = 0;
    std::array<Channel, kMaxChannels> Ch{};
    std::array<FmChannel, kFmChannels> RadioFre{};
    std::array<TestFrequency, kTestFreqs> TestFre{};
    RadioModel ModelInfo;
    lx::FunctionData FunData;

    // Short paths to the three parts of FunData.
    FunctionSettings &opt() { return FunData.OptFeat; }
    const FunctionSettings &opt() const { return FunData.OptFeat; }
    DtmfSettings &dtmf() { return FunData.Dtmf; }
    const DtmfSettings &dtmf() const { return FunData.Dtmf; }
    EmbeddedMessage &msg() { return FunData.EmbMsg; }
    const EmbeddedMessage &msg() const { return FunData.EmbMsg; }

    // Equality over the whole record, arrays included, so every slot counts, used or not.
    bool operator==(const Configuration &) const = default;
};

// The integers of a channel from CTCSS_DCS_Decode to SignalRelation, in file
// order, with their offsets in the 76-byte file entry.
struct ChannelIntField { Int Channel::*field; int offset; };
// Offsets rise by 2, one per Int, from 20 to 56. The next offset is 72, which leaves 14 bytes, the
// combined width of ChName (8) and IdCode (6). The last Int ends at 76, the size of the entry.
inline constexpr std::array<ChannelIntField, 21> kChInts = {{
    {&Channel::CTCSS_DCS_Decode, 20}, {&Channel::CTCSS_DCS_Encode, 22}, {&Channel::RxStep625, 24},
    {&Channel::OffsetStep625, 26}, {&Channel::VoiceEncrypt, 28}, {&Channel::BCLockout, 30},
    {&Channel::Reverse_TalkAround, 32}, {&Channel::TxInhibit, 34}, {&Channel::Talkaround, 36},
    {&Channel::ChSpareA, 38}, {&Channel::PTTID, 40}, {&Channel::Whisper, 42}, {&Channel::W_N, 44},
    {&Channel::OptSignal, 46}, {&Channel::Compander, 48}, {&Channel::Scrambler, 50},
    {&Channel::TXPower, 52}, {&Channel::Call, 54}, {&Channel::ScanSkip, 56}, {&Channel::IdCodeMaxLen, 72},
    {&Channel::SignalRelation, 74}}};

// A zero-filled record, as both process-wide instances start.
Configuration zeroRecord();

// The number of used entries, whatever ChCount holds.
int usedChannelCount(const Configuration &d);

// Index of the channel with that number among the first ChCount entries, or -1.
int FindChannel(const Configuration &d, int chNo);

// Channel field identifiers of the single write-back path.
enum ChannelField : int {
    // Numbering starts at 1, so 0 is never a field; the 21 values end at FieldSignalRelation = 21.
    FieldRxFre = 1, FieldTxFre, FieldChName, FieldDecode, FieldEncode, FieldTxPower, FieldScanSkip,
    FieldOptSignal, FieldWN, FieldPttId, FieldBcLockout, FieldReverseTalkAround, FieldCall,
    FieldVoiceEncrypt, FieldTxInhibit, FieldTalkaround, FieldScrambler, FieldWhisper, FieldCompander,
    FieldIdCode, FieldSignalRelation
};

// The entry a channel created from the channel table starts as.
Channel newChannelEntry(int chNo, const QByteArray &rxFre);

} // namespace lx
