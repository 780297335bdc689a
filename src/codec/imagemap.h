#pragma once
// The map of the radio's 5120-byte memory image: every
// address and bit field of the image as a named constant. Addresses are decimal
// as the radio documents it; multi-byte numbers in the image are big-endian; bit 0
// is the least significant bit of a byte. Nothing else in the program spells an
// image address.

namespace lx::img {

// A bit field: `width` bits starting at bit `shift` of the byte at `offset`
// (an absolute address, or an offset inside a channel slot / DTMF code slot).
struct BitField {
    int offset;
    int shift;
    int width;
    constexpr unsigned mask() const { return (1u << width) - 1u; }  // before shifting
};

constexpr int kImageSize = 5120;

// ---- Channel area --------------------------------------------------
constexpr int kSlotSize = 32;
constexpr int kMemoryChannels = 128;                       // channels 1..128
constexpr int kVfoSlotIndex = 128;                         // slot index k of the VFO
constexpr int kChannelSlots = kMemoryChannels + 1;         // k = 0..128
constexpr int kVfoSlot = 4096;                             // base of the VFO slot (ChNo 129)
constexpr int kChannelAreaEnd = 4128;                      // one past the VFO slot
constexpr int slotBase(int k) { return k == kVfoSlotIndex ? kVfoSlot : k * kSlotSize; }

// Offsets inside a channel slot.
constexpr int kSlotRxSteps = 0;       // 3 bytes, big-endian count of steps
constexpr int kSlotRxStepsLen = 3;
constexpr int kSlotOffsetSteps = 3;   // 2 bytes, big-endian count of steps
constexpr int kSlotOffsetStepsLen = 2;
constexpr BitField kSlotRxInverted{5, 7, 1};
constexpr BitField kSlotRxStep625{5, 6, 1};
constexpr BitField kSlotOffsetStep625{5, 5, 1};
constexpr BitField kSlotVoiceEncrypt{5, 4, 1};
constexpr BitField kSlotBcLockout{5, 2, 2};
constexpr BitField kSlotRxToneType{5, 0, 2};
constexpr BitField kSlotTxInverted{6, 7, 1};
constexpr BitField kSlotCompander{6, 6, 1};
constexpr BitField kSlotOffsetDir{6, 4, 2};
constexpr BitField kSlotTxInhibit{6, 3, 1};
constexpr BitField kSlotReverseTalkAround{6, 2, 1};
constexpr BitField kSlotTxToneType{6, 0, 2};
constexpr BitField kSlotWhisper{7, 7, 1};
constexpr BitField kSlotSignalRelation{7, 6, 1};
constexpr BitField kSlotOptSignal{7, 4, 2};
constexpr BitField kSlotPttId{7, 2, 2};
constexpr BitField kSlotTxPower{7, 0, 1};
constexpr BitField kSlotScrambler{8, 7, 1};
constexpr BitField kSlotWN{8, 4, 2};
constexpr BitField kSlotRxDcsBit8{8, 0, 1};
constexpr BitField kSlotTalkaround{9, 7, 1};
constexpr BitField kSlotTxDcsBit8{9, 0, 1};
constexpr int kSlotUnused10 = 10;     // always 0
constexpr int kSlotCall = 11;
constexpr int kSlotRxCtcss = 12;      // 0-based CTCSS tone index
constexpr int kSlotTxCtcss = 13;
constexpr int kSlotRxDcs = 14;        // DCS code bits 7..0
constexpr int kSlotTxDcs = 15;
constexpr int kSlotName = 16;         // 8 ANSI characters, 0-padded (channels 1..128 only)
constexpr int kSlotNameLen = 8;
constexpr int kSlotIdCode = 24;       // ID code digits, two per byte, high nibble first
constexpr int kSlotIdCodeBytes = 3;
constexpr int kSlotIdCodeLen = 27;    // number of ID code digits, 3..6
constexpr int kIdCodeMinDigits = 3;
constexpr int kIdCodeMaxDigits = 6;

// Tone types of kSlotRxToneType / kSlotTxToneType.
constexpr int kToneNone = 0;
constexpr int kToneCtcss = 1;
constexpr int kToneDcs = 2;

// Step sizes in 10 Hz units.
constexpr int kStep5k = 500;
constexpr int kStep625 = 625;

// Channel bitmaps: channel n = 1..128, k = n-1: bit (k mod 8) of byte base + k div 8.
constexpr int kPresenceMap = 4128;    // bit set = channel absent
constexpr int kScanSkipMap = 4144;    // bit set = channel skipped by scan
constexpr int kChannelMapSize = 16;

// ---- FM broadcast channels -----------------------------------------
constexpr int kFmPresenceMap = 4160;  // bit set = FM channel unused (first 3 bytes used)
constexpr int kFmPresenceMapSize = 16;
constexpr int kFmCurrent = 4176;      // 4 bytes BCD, written as 09 05 00 00, never read
constexpr int kFmFreqs = 4192;        // 20 x 4 bytes packed BCD
constexpr int kFmFreqSize = 4;
inline constexpr char kFmCurrentText[] = "09050000";

// ---- Function settings, OptFeat ------------------------------------
constexpr int kOptFeat = 4272;        // 4272..4283
constexpr int kOptFeatSize = 12;
constexpr BitField kOptSqlLevel{4272, 4, 4};
constexpr BitField kOptFreStep{4272, 0, 4};
constexpr BitField kOptChDispMode{4273, 6, 2};
constexpr BitField kOptScreenColor{4273, 4, 2};
constexpr BitField kOptBacklight{4273, 2, 2};
constexpr BitField kOptBatterySave{4273, 0, 2};
constexpr BitField kOptInitOp{4274, 7, 1};
constexpr BitField kOptAlarmKey{4274, 6, 1};
constexpr BitField kOptVoicePrompt{4274, 4, 2};
constexpr BitField kOptKeyBeep{4274, 3, 1};
constexpr BitField kOptBeepVolume{4274, 0, 3};   // BeepVolume + 1
constexpr BitField kOptSpareFlag{4275, 7, 1};
constexpr BitField kOptVoxTone{4275, 6, 1};
constexpr BitField kOptPowerOnDisp{4275, 4, 2};
constexpr BitField kOptWireClone{4275, 3, 1};
constexpr BitField kOptZero4275{4275, 1, 2};      // always 0
constexpr BitField kOptNoSigTailElim{4275, 0, 1};
constexpr BitField kOptRadioWorkMode{4276, 7, 1};
constexpr BitField kOptFmWorkMode{4276, 6, 1};
constexpr BitField kOptTailElimMode{4276, 4, 2};
constexpr BitField kOptFmEnable{4276, 3, 1};
constexpr BitField kOptChDispSub{4276, 2, 1};
constexpr BitField kOptScrambleFre{4276, 0, 2};
constexpr BitField kOptZero4277{4277, 6, 2};      // always 0
constexpr BitField kOptScanPause{4277, 4, 2};
constexpr BitField kOptTotPreAlert{4277, 0, 4};
constexpr int kOptTot = 4278;         // Tot x 30 (seconds)
constexpr int kTotUnitSeconds = 30;
constexpr int kOptTotRekey = 4279;
constexpr int kOptTotReset = 4280;
constexpr BitField kOptVoxDelay{4281, 4, 4};
constexpr BitField kOptVoxLevel{4281, 0, 4};
constexpr int kOptCurCh = 4282;
constexpr int kOptCurFmCh = 4283;
constexpr int kPowerOnText = 4640;    // 12 ANSI characters, blank (0x20) padded
constexpr int kPowerOnTextLen = 12;

// ---- DTMF ----------------------------------------------------------
constexpr int kDtmfSpecialCodes = 4288;  // PttIdBot, PttIdEot, StunCode, KillCode
constexpr int kDtmfCodeList = 4352;      // Code(0)..Code(15)
constexpr int kDtmfCodeSlotSize = 16;
constexpr int kDtmfDigitBytes = 8;       // C+0..C+7: digits, two per byte, high nibble first
constexpr int kDtmfCodeLen = 8;          // C+8: number of digits 0..16
constexpr int kDtmfMaxDigits = 16;
constexpr char kDtmfStarNibble = 'E';
constexpr char kDtmfHashNibble = 'F';
constexpr int kDtmfSettings = 4608;      // 4608..4615
constexpr BitField kDtmfSidetone{4608, 7, 1};
constexpr BitField kDtmfSignal{4608, 6, 1};
constexpr BitField kDtmfCallAlert{4608, 0, 2};
constexpr int kDtmfRate = 4609;
constexpr int kDtmfFirstDigitTime = 4610;
constexpr int kDtmfFirstDigitDelay = 4611;
constexpr int kDtmfStarHashTime = 4612;
constexpr int kDtmfDKey = 4613;
constexpr BitField kDtmfSepCode{4614, 4, 4};
constexpr BitField kDtmfGroupCode{4614, 0, 4};
constexpr int kDtmfAutoResetTime = 4615;

// ---- Embedded message ----------------------------------------------
constexpr int kMessage = 4784;        // 4 lines x 16 ANSI characters, 0-padded
constexpr int kMessageLineLen = 16;

// ---- Identification area: model, band, version, features ------
constexpr int kIdentStart = 5104;     // 5104..5117: the bytes of the radio's identification
constexpr int kIdentEnd = 5118;       // one past 5117
constexpr int kModelName = 5104;      // 7 ANSI characters, 0-padded
constexpr int kModelNameLen = 7;
constexpr int kBandIndex = 5111;
constexpr int kVersionText = 5112;    // "V100"
constexpr int kVersionTextLen = 4;
inline constexpr char kImageVersionText[] = "V100";
constexpr int kFeatureByte = 5116;    // radio feature flags in bits 3..0
constexpr int kFeatureBits = 4;
constexpr int kIdentExtra = 5117;     // filled from the identification reply, not by the codec

// ---- Ranges encode clears -------------------------------------------------
constexpr int kZeroStart = 4176;      // 4176..5087 are set to 0 by encode
constexpr int kZeroEnd = 5088;        // one past; 5088..5103 and 5116..5119 keep 0xFF

static_assert(slotBase(127) + kSlotSize == kVfoSlot);
static_assert(kVfoSlot + kSlotSize == kChannelAreaEnd && kChannelAreaEnd == kPresenceMap);
static_assert(kPresenceMap + kChannelMapSize == kScanSkipMap);
static_assert(kScanSkipMap + kChannelMapSize == kFmPresenceMap);
static_assert(kFmFreqs + 20 * kFmFreqSize == kOptFeat);
static_assert(kDtmfSpecialCodes + 4 * kDtmfCodeSlotSize == kDtmfCodeList);
static_assert(kDtmfCodeList + 16 * kDtmfCodeSlotSize == kDtmfSettings);
static_assert(kMessage + 4 * kMessageLineLen <= kZeroEnd);
static_assert(kModelName + kModelNameLen == kBandIndex && kBandIndex + 1 == kVersionText);
static_assert(kVersionText + kVersionTextLen == kFeatureByte && kFeatureByte + 1 == kIdentExtra);
static_assert(kIdentExtra + 1 == kIdentEnd && kIdentEnd <= kImageSize);

} // namespace lx::img
