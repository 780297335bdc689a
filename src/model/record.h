#pragma once
// The configuration record of one radio: what a .dat file stores byte for byte
// and what the image codec fills and reads.

#include "model/fixedtext.h"

#include <array>
#include <cstdint>

namespace lx {

using Int = std::int16_t;
using Byte = std::uint8_t;

constexpr int kMaxChannels = 129;  // 128 memory channels and the VFO slot
constexpr Int kVfoChannel = 129;
constexpr int kFmChannels = 20;
constexpr int kTestFreqs = 11;
constexpr int kDtmfCodes = 16;
constexpr int kMsgLines = 4;

struct ChInfo {
    Int ChNo = 0;
    Int ChEmpty = 0;
    FixedText<8> RxFre;
    Byte OffsetDir = 0;
    FixedText<7> OffsetFre;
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
    Int PTTID = 0;
    Int Whisper = 0;
    Int W_N = 0;
    Int OptSignal = 0;
    Int Compander = 0;
    Int Scrambler = 0;
    Int TXPower = 0;
    Int Call = 0;
    Int ScanSkip = 0;
    FixedText<8> ChName;
    FixedText<6> IdCode;
    Int IdCodeMaxLen = 0;
    Int SignalRelation = 0;

    bool operator==(const ChInfo &) const = default;
};

struct RadioFreData {
    Int FmEmpty = 0;
    FixedText<8> FmFre;
    bool operator==(const RadioFreData &) const = default;
};

struct TestFreData {
    FixedText<8> TestRxFre;
    FixedText<8> TestTxFre;
    bool operator==(const TestFreData &) const = default;
};

struct ModelInfoData {
    FixedText<7> ModelName;
    Int BandIdx = 0;
    bool operator==(const ModelInfoData &) const = default;
};

struct OptFeatData {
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
    FixedText<12> PowerOnText;
    Int ChDispSub = 0;
    Int AlarmKey = 0;

    bool operator==(const OptFeatData &) const = default;
};

// The 36 integers from FreStep to InitOp, in record (and file) order.
inline constexpr std::array<Int OptFeatData::*, 36> kOptFeatLeadingInts = {
    &OptFeatData::FreStep, &OptFeatData::SqlLevel, &OptFeatData::PriorityCh, &OptFeatData::ChDispMode,
    &OptFeatData::ScreenColor, &OptFeatData::Backlight, &OptFeatData::BatterySave,
    &OptFeatData::TailElimMode, &OptFeatData::VoicePrompt, &OptFeatData::KeyBeep,
    &OptFeatData::BeepVolume, &OptFeatData::SpareFlag, &OptFeatData::VoxTone, &OptFeatData::PowerOnDisp,
    &OptFeatData::WireClone, &OptFeatData::FactoryMode, &OptFeatData::WhisperFunc,
    &OptFeatData::NoSigTailElim, &OptFeatData::RadioWorkMode, &OptFeatData::FmWorkMode,
    &OptFeatData::ScanMode, &OptFeatData::FmEnable, &OptFeatData::ScrambleFre, &OptFeatData::CurCh,
    &OptFeatData::CurFmCh, &OptFeatData::Tot, &OptFeatData::ScanPause, &OptFeatData::TotPreAlert,
    &OptFeatData::TotRekey, &OptFeatData::TotReset, &OptFeatData::Pf1Long, &OptFeatData::Pf1Short,
    &OptFeatData::VoxLevel, &OptFeatData::VoxDelay, &OptFeatData::Pf2Key, &OptFeatData::InitOp};

struct DtmfCode {
    Int CodeLen = 0;
    FixedText<16> Digits;
    bool operator==(const DtmfCode &) const = default;
};

struct DtmfData {
    Int DtmfRate = 0;
    Int FirstDigitTime = 0;
    Int FirstDigitDelay = 0;
    Int StarHashTime = 0;
    Int DKey = 0;
    Int Sidetone = 0;
    Int DtmfSignal = 0;
    Int CallAlert = 0;
    Int AutoAnswer = 0;
    Int SepCode = 0;
    Int GroupCode = 0;
    Int AutoResetTime = 0;
    DtmfCode PttIdBot;
    DtmfCode PttIdEot;
    DtmfCode StunCode;
    DtmfCode KillCode;
    std::array<DtmfCode, kDtmfCodes> Code{};

    bool operator==(const DtmfData &) const = default;
};
// The 12 integer settings from DtmfRate to AutoResetTime, in record order.
inline constexpr std::array<Int DtmfData::*, 12> kDtmfInts = {
    &DtmfData::DtmfRate, &DtmfData::FirstDigitTime, &DtmfData::FirstDigitDelay, &DtmfData::StarHashTime,
    &DtmfData::DKey, &DtmfData::Sidetone, &DtmfData::DtmfSignal, &DtmfData::CallAlert,
    &DtmfData::AutoAnswer, &DtmfData::SepCode, &DtmfData::GroupCode, &DtmfData::AutoResetTime};
// The four special codes and the 16 list codes.
std::array<DtmfCode *, 20> allDtmfCodes(DtmfData &d);
std::array<const DtmfCode *, 20> allDtmfCodes(const DtmfData &d);

struct EmbMsgData {
    std::array<FixedText<16>, kMsgLines> MsgLine{};
    bool operator==(const EmbMsgData &) const = default;
};

struct FunData {
    OptFeatData OptFeat;
    DtmfData Dtmf;
    EmbMsgData EmbMsg;
    bool operator==(const FunData &) const = default;
};

struct FreFileData {
    FixedText<4> Version;
    Int ChCount = 0;
    std::array<ChInfo, kMaxChannels> Ch{};
    std::array<RadioFreData, kFmChannels> RadioFre{};
    std::array<TestFreData, kTestFreqs> TestFre{};
    ModelInfoData ModelInfo;
    lx::FunData FunData;

    OptFeatData &opt() { return FunData.OptFeat; }
    const OptFeatData &opt() const { return FunData.OptFeat; }
    DtmfData &dtmf() { return FunData.Dtmf; }
    const DtmfData &dtmf() const { return FunData.Dtmf; }
    EmbMsgData &msg() { return FunData.EmbMsg; }
    const EmbMsgData &msg() const { return FunData.EmbMsg; }

    bool operator==(const FreFileData &) const = default;
};

// The integers of a channel from CTCSS_DCS_Decode to SignalRelation, in file
// order, with their offsets in the 76-byte file entry.
struct ChIntField { Int ChInfo::*field; int offset; };
inline constexpr std::array<ChIntField, 21> kChInts = {{
    {&ChInfo::CTCSS_DCS_Decode, 20}, {&ChInfo::CTCSS_DCS_Encode, 22}, {&ChInfo::RxStep625, 24},
    {&ChInfo::OffsetStep625, 26}, {&ChInfo::VoiceEncrypt, 28}, {&ChInfo::BCLockout, 30},
    {&ChInfo::Reverse_TalkAround, 32}, {&ChInfo::TxInhibit, 34}, {&ChInfo::Talkaround, 36},
    {&ChInfo::ChSpareA, 38}, {&ChInfo::PTTID, 40}, {&ChInfo::Whisper, 42}, {&ChInfo::W_N, 44},
    {&ChInfo::OptSignal, 46}, {&ChInfo::Compander, 48}, {&ChInfo::Scrambler, 50},
    {&ChInfo::TXPower, 52}, {&ChInfo::Call, 54}, {&ChInfo::ScanSkip, 56}, {&ChInfo::IdCodeMaxLen, 72},
    {&ChInfo::SignalRelation, 74}}};

// A zero-filled record, as both process-wide instances start.
FreFileData zeroRecord();

// The number of used entries, whatever ChCount holds.
int usedChannelCount(const FreFileData &d);

// Index of the channel with that number among the first ChCount entries, or -1.
int FindChannel(const FreFileData &d, int chNo);

// Channel field identifiers of the single write-back path.
enum ChannelField : int {
    FieldRxFre = 1, FieldTxFre, FieldChName, FieldDecode, FieldEncode, FieldTxPower, FieldScanSkip,
    FieldOptSignal, FieldWN, FieldPttId, FieldBcLockout, FieldReverseTalkAround, FieldCall,
    FieldVoiceEncrypt, FieldTxInhibit, FieldTalkaround, FieldScrambler, FieldWhisper, FieldCompander,
    FieldIdCode, FieldSignalRelation
};

// The entry a channel created from the channel table starts as.
ChInfo newChannelEntry(int chNo, const QByteArray &rxFre);

} // namespace lx
