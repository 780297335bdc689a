// The memory image codec. Addresses and bit positions are
// written out as the radio's memory map gives them, independently of codec/imagemap.h,
// so the map itself is under test too.
#include "codec/image_codec.h"
#include "model/band.h"
#include "state/datafile.h"
#include "model/record.h"
#include "state/appstate.h"
#include "support/testenv.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

using namespace lx;

namespace {

// The VFO, channel 129, has its 32-byte slot at 4096, straight after the 128 memory slots of 32
// bytes each (128 × 32 = 4096). The presence bitmap then follows at 4128.
constexpr int kVfoBase = 4096;

// What the codec's callers hold: a configuration, the band it is written for,
// the image, and the feature bits of the last decode.
struct Sample {
    // The record that encode reads and decode writes back onto.
    Configuration config;
    // Supplies the model name and band index written at 5104..5111. Encoding also copies them into
    // the record's ModelInfo.
    BandState band;
    // Value-initialised, so a fresh Sample's image is all 0. Tests that decode an erased image
    // fill it with 0xFF themselves before placing bytes.
    codec::Image image{};
    // Only decode sets this; encode leaves it as it was.
    Byte featureBits = 0;
};

QByteArray hex(const char *h)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the expected bytes in the
    // tables may be grouped with blanks. For example, "0270FF 3E7F 60" is five bytes.
    return QByteArray::fromHex(h);
}

QByteArray at(const Sample &s, int addr, int n)
{
    // Copies n bytes starting at addr. addr + n must stay inside the image, which holds 5120
    // bytes.
    return QByteArray(reinterpret_cast<const char *>(s.image.data()) + addr, n);
}

void setAt(Sample &s, int addr, const QByteArray &b)
{
    // Overwrites the image byte by byte from addr on, so decode tests can lay hand-made slots,
    // bitmaps and settings over a filled image.
    for (int i = 0; i < b.size(); ++i)
        s.image[std::size_t(addr + i)] = Byte(b[i]);
}

// As a write does it: the image of the record, and the record left as the
// radio will hold it.
void encode(Sample &s)
{
    // The image is taken from the record before it is normalised.
    // encodeSeesTheRecordAsTheRadioWillHoldIt checks that this gives the same bytes as encoding
    // the normalised record, so swapping these two calls would not change the image.
    s.image = codec::encode(s.config, s.band);
    // Afterwards the record carries what the write changed: a step flag outside 0..1 becomes 0,
    // ChEmpty is recomputed from the frequency and ModelInfo is taken from the band. This lets
    // roundTrip compare it with a decode.
    codec::normaliseForImage(s.config, s.band);
}

// As a read does it: the image decoded onto the record.
void decode(Sample &s)
{
    // The current record is passed as the base. The tests show that fields with no place in the
    // image, and spare fields of each array element, come back as they were in it.
    codec::Decoded d = codec::decode(s.image, s.config);
    s.config = d.config;
    s.featureBits = d.featureBits;
}

// A sample with a zero record and one channel.
Sample withChannel(const Channel &c)
{
    // zeroRecord is the base so that nothing outside the one channel adds bytes to the image.
    Sample s;
    s.config = zeroRecord();
    s.config.ChCount = 1;
    s.config.Ch[0] = c;
    return s;
}

Channel channel(int no, const char *rx = "43510000")
{
    // The default receive text "43510000" counts in units of 10 Hz, i.e. 435.1 MHz. It lies on
    // both rasters: 43510000 / 500 = 87020 and 43510000 / 625 = 69616.
    return newChannelEntry(no, QByteArray(rx));
}

// Decodes the image of `s` onto a fresh record and returns the entry of channel chNo.
Channel decodedChannel(const Sample &s, int chNo)
{
    // The image is decoded onto a new default record, so nothing from the encoded record reaches
    // the result except through the image bytes.
    Sample d;
    d.image = s.image;
    decode(d);
    const int i = FindChannel(d.config, chNo);
    // FindChannel gives a negative index when no entry has that number. A default Channel is then
    // returned, so the comparisons that follow fail instead of reading outside the array.
    return i < 0 ? Channel{} : d.config.Ch[std::size_t(i)];
}

int slotBase(int chNo)
{
    // Memory channel n starts at (n − 1) × 32: channel 1 at 0, channel 7 at 192, channel 128 at
    // 4064. Only 129 maps to kVfoBase. Other numbers are not checked.
    return chNo == 129 ? kVfoBase : (chNo - 1) * 32;
}

using ChField = Int Channel::*;
ChField chField(const QString &name)
{
    // Maps a data-row name to a member pointer so that one test body covers every channel field. A
    // name missing here makes value() return a null member pointer, so rows must use exactly these
    // names.
    static const QHash<QString, ChField> map = {
        {"RxStep625", &Channel::RxStep625}, {"OffsetStep625", &Channel::OffsetStep625},
        {"VoiceEncrypt", &Channel::VoiceEncrypt}, {"BCLockout", &Channel::BCLockout},
        {"Compander", &Channel::Compander}, {"TxInhibit", &Channel::TxInhibit},
        {"Reverse_TalkAround", &Channel::Reverse_TalkAround}, {"Whisper", &Channel::Whisper},
        {"SignalRelation", &Channel::SignalRelation}, {"OptSignal", &Channel::OptSignal},
        {"PTTID", &Channel::PTTID}, {"TXPower", &Channel::TXPower}, {"Scrambler", &Channel::Scrambler},
        {"W_N", &Channel::W_N}, {"Talkaround", &Channel::Talkaround}, {"Call", &Channel::Call},
    };
    return map.value(name);
}

using OptField = Int FunctionSettings::*;
OptField optField(const QString &name)
{
    // The same mapping as chField, for the function settings block that optFeat walks through.
    static const QHash<QString, OptField> map = {
        {"SqlLevel", &FunctionSettings::SqlLevel}, {"FreStep", &FunctionSettings::FreStep},
        {"ChDispMode", &FunctionSettings::ChDispMode}, {"ScreenColor", &FunctionSettings::ScreenColor},
        {"Backlight", &FunctionSettings::Backlight}, {"BatterySave", &FunctionSettings::BatterySave},
        {"InitOp", &FunctionSettings::InitOp}, {"AlarmKey", &FunctionSettings::AlarmKey},
        {"VoicePrompt", &FunctionSettings::VoicePrompt}, {"KeyBeep", &FunctionSettings::KeyBeep},
        {"BeepVolume", &FunctionSettings::BeepVolume}, {"SpareFlag", &FunctionSettings::SpareFlag},
        {"VoxTone", &FunctionSettings::VoxTone}, {"PowerOnDisp", &FunctionSettings::PowerOnDisp},
        {"WireClone", &FunctionSettings::WireClone}, {"NoSigTailElim", &FunctionSettings::NoSigTailElim},
        {"RadioWorkMode", &FunctionSettings::RadioWorkMode}, {"FmWorkMode", &FunctionSettings::FmWorkMode},
        {"TailElimMode", &FunctionSettings::TailElimMode}, {"FmEnable", &FunctionSettings::FmEnable},
        {"ChDispSub", &FunctionSettings::ChDispSub}, {"ScrambleFre", &FunctionSettings::ScrambleFre},
        {"ScanPause", &FunctionSettings::ScanPause}, {"TotPreAlert", &FunctionSettings::TotPreAlert},
        {"Tot", &FunctionSettings::Tot}, {"TotRekey", &FunctionSettings::TotRekey},
        {"TotReset", &FunctionSettings::TotReset}, {"VoxDelay", &FunctionSettings::VoxDelay},
        {"VoxLevel", &FunctionSettings::VoxLevel}, {"CurCh", &FunctionSettings::CurCh},
        {"CurFmCh", &FunctionSettings::CurFmCh},
    };
    return map.value(name);
}

using DtmfField = Int DtmfSettings::*;
DtmfField dtmfField(const QString &name)
{
    // The same mapping for the DTMF settings that dtmfSettings walks through.
    static const QHash<QString, DtmfField> map = {
        {"Sidetone", &DtmfSettings::Sidetone}, {"DtmfSignal", &DtmfSettings::DtmfSignal},
        {"CallAlert", &DtmfSettings::CallAlert}, {"DtmfRate", &DtmfSettings::DtmfRate},
        {"FirstDigitTime", &DtmfSettings::FirstDigitTime}, {"FirstDigitDelay", &DtmfSettings::FirstDigitDelay},
        {"StarHashTime", &DtmfSettings::StarHashTime}, {"DKey", &DtmfSettings::DKey},
        {"SepCode", &DtmfSettings::SepCode}, {"GroupCode", &DtmfSettings::GroupCode},
        {"AutoResetTime", &DtmfSettings::AutoResetTime},
    };
    return map.value(name);
}

// ---- seeded generator of valid configurations ----

class Gen {
public:
    // A fixed seed makes every generated configuration reproducible, so the seed printed by a
    // roundTrip failure is enough to rebuild the case.
    explicit Gen(quint32 seed) : r_(seed) {}
    // bounded(n) yields 0..n−1, hence the + 1: in(0, 1) gives 0 or 1, and in(3, 6) gives 3, 4, 5
    // or 6.
    int in(int lo, int hi) { return lo + int(r_.bounded(hi - lo + 1)); }  // lo..hi
    QByteArray text(int maxLen, const char *alphabet, bool innerBlanks = false)
    {
        const QByteArray a(alphabet);
        QByteArray t;
        // The length is itself random, 0..maxLen, so empty texts are generated too.
        const int n = in(0, maxLen);
        for (int i = 0; i < n; ++i)
            t.append(innerBlanks && in(0, 5) == 0 ? ' ' : a[in(0, int(a.size()) - 1)]);
        // Trailing blanks are cut because decoding cuts them, and a text ending in a blank would
        // otherwise make the round trip differ.
        while (t.endsWith(' '))
            t.chop(1);
        return t;
    }
    // Always exactly n decimal digits, leading zeros kept.
    QByteArray digits(int n)
    {
        QByteArray t;
        for (int i = 0; i < n; ++i)
            t.append(char('0' + in(0, 9)));
        return t;
    }

    // Fills the parts of the state that the image holds, inside their valid ranges.
    void imageFields(Sample &s)
    {
        static const int bands[] = {0, 1, 2, 3, 4, 5, 6, 16, 48, 49, 50, 51, 52, 53, 54, 55};
        // One draw in ten uses an index marked as not in the table (7 or 200), so round trips also
        // cover a band that keeps an unknown index.
        if (in(0, 9) == 0)
            SetBandFromIndex(s.band, in(0, 1) ? 7 : 200);  // not in the table
        else
            SetBandFromIndex(s.band, bands[in(0, 15)]);
        // Random model names have at most 7 characters, the size of the model name field at
        // 5104..5110.
        s.band.modelName = in(0, 1) ? QStringLiteral("LX904P")
                                    : QString::fromLatin1(text(7, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-"));

        Configuration &w = s.config;
        DtmfSettings &d = w.dtmf();
        // Each DTMF value is drawn inside the bits it has in the image. For example, SepCode and
        // GroupCode share byte 4614 as two nibbles, so both stay within 0..15.
        d.Sidetone = Int(in(0, 1));
        d.DtmfSignal = Int(in(0, 1));
        d.CallAlert = Int(in(0, 2));
        d.DtmfRate = Int(in(0, 255));
        d.FirstDigitTime = Int(in(0, 255));
        d.FirstDigitDelay = Int(in(0, 255));
        d.StarHashTime = Int(in(0, 255));
        d.DKey = Int(in(0, 255));
        d.SepCode = Int(in(0, 15));
        d.GroupCode = Int(in(0, 15));
        d.AutoResetTime = Int(in(0, 255));
        // CodeLen 0..16 matches the 8 bytes of digit nibbles each code has. Every symbol of
        // "0123456789ABCD*#" is one nibble, and set versus setWithNul exercises both raw forms of
        // the digits.
        for (DtmfCode *c : allDtmfCodes(d)) {
            c->CodeLen = Int(in(0, 16));
            QByteArray t;
            for (int i = 0; i < c->CodeLen; ++i)
                t.append("0123456789ABCD*#"[in(0, 15)]);
            if (in(0, 1))
                c->Digits.set(t);
            else
                c->Digits.setWithNul(t);
        }

        // Channels: a random set of 1..128 in random order, and always the VFO.
        QList<int> numbers;
        // Each memory channel is present with a chance of one in four, so a sample can hold
        // anywhere from none to all 128.
        for (int n = 1; n <= 128; ++n)
            if (in(0, 3) == 0)
                numbers << n;
        // 129 is always added because decode always returns a VFO entry.
        numbers << 129;
        // A Fisher–Yates shuffle, so encoding is exercised with the entries in any array order.
        for (int i = int(numbers.size()) - 1; i > 0; --i)
            numbers.swapItemsAt(i, in(0, i));
        w.ChCount = Int(numbers.size());
        for (int i = 0; i < numbers.size(); ++i)
            w.Ch[std::size_t(i)] = channel(numbers[i], d.DtmfSignal == 1);

        for (FmChannel &f : w.RadioFre) {
            // Roughly half the FM channels are marked unused.
            f.FmEmpty = Int(in(0, 1));
            // An unused FM channel's bytes are 0, so it reads back as "00000000".
            f.FmFre.set(f.FmEmpty ? QByteArray("00000000") : digits(8));
        }

        FunctionSettings &o = w.opt();
        // Each function setting is drawn from 0 to its upper bound, which keeps it inside the bits
        // optFeat shows for it. CurCh reaches 129, the VFO; Tot reaches 8, stored as 8 × 30 = 240.
        for (auto [f, hi] : std::initializer_list<std::pair<Int FunctionSettings::*, int>>{
                 {&FunctionSettings::FreStep, 8}, {&FunctionSettings::SqlLevel, 9}, {&FunctionSettings::ChDispMode, 3},
                 {&FunctionSettings::ScreenColor, 3}, {&FunctionSettings::Backlight, 3}, {&FunctionSettings::BatterySave, 3},
                 {&FunctionSettings::TailElimMode, 3}, {&FunctionSettings::VoicePrompt, 3}, {&FunctionSettings::KeyBeep, 1},
                 {&FunctionSettings::BeepVolume, 4}, {&FunctionSettings::SpareFlag, 1}, {&FunctionSettings::VoxTone, 1},
                 {&FunctionSettings::PowerOnDisp, 3}, {&FunctionSettings::WireClone, 1},
                 {&FunctionSettings::NoSigTailElim, 1}, {&FunctionSettings::RadioWorkMode, 1},
                 {&FunctionSettings::FmWorkMode, 1}, {&FunctionSettings::FmEnable, 1}, {&FunctionSettings::ScrambleFre, 3},
                 {&FunctionSettings::CurCh, 129}, {&FunctionSettings::CurFmCh, 20}, {&FunctionSettings::Tot, 8},
                 {&FunctionSettings::ScanPause, 3}, {&FunctionSettings::TotPreAlert, 15}, {&FunctionSettings::TotRekey, 60},
                 {&FunctionSettings::TotReset, 30}, {&FunctionSettings::VoxLevel, 3}, {&FunctionSettings::VoxDelay, 15},
                 {&FunctionSettings::InitOp, 1}, {&FunctionSettings::ChDispSub, 1}, {&FunctionSettings::AlarmKey, 1}})
            o.*f = Int(in(0, hi));
        // The alphabet holds no blank, so blanks come only from innerBlanks and, after the chop in
        // text(), never end a text.
        const char *printable = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.!#";
        o.PowerOnText.set(text(12, printable, true));
        // Half the lines are set with a terminating NUL and half without, covering both raw forms
        // the message test decodes.
        for (auto &line : w.msg().MsgLine) {
            if (in(0, 1))
                line.set(text(16, printable, true));
            else
                line.setWithNul(text(16, printable, true));
        }
    }

    // The fields that have no place in the image.
    void otherFields(Sample &s)
    {
        Configuration &w = s.config;
        // None of these fields has a place in the image. decodeKeepsFieldsWithoutAPlace and
        // roundTrip check that a decode leaves them as the base record held them.
        w.Version.set(in(0, 1) ? "V100" : "V101");
        for (TestFrequency &t : w.TestFre) {
            t.TestRxFre.set(digits(8));
            t.TestTxFre.set(digits(8));
        }
        w.dtmf().AutoAnswer = Int(in(0, 3));
        FunctionSettings &o = w.opt();
        for (auto f : {&FunctionSettings::PriorityCh, &FunctionSettings::ScanMode, &FunctionSettings::Pf1Long,
                       &FunctionSettings::Pf1Short, &FunctionSettings::Pf2Key, &FunctionSettings::FactoryMode,
                       &FunctionSettings::WhisperFunc})
            o.*f = Int(in(0, 20));
    }

    // Gives a second, differently seeded record the original's image-less fields, so any
    // difference roundTrip finds after decoding can only come from fields the image holds.
    void copyOtherFields(const Configuration &from, Configuration &to)
    {
        to.Version = from.Version;
        to.TestFre = from.TestFre;
        to.dtmf().AutoAnswer = from.dtmf().AutoAnswer;
        for (auto f : {&FunctionSettings::PriorityCh, &FunctionSettings::ScanMode, &FunctionSettings::Pf1Long,
                       &FunctionSettings::Pf1Short, &FunctionSettings::Pf2Key, &FunctionSettings::FactoryMode,
                       &FunctionSettings::WhisperFunc})
            to.opt().*f = from.opt().*f;
    }

private:
    Channel channel(int no, bool dtmfSignal)
    {
        Channel c;
        c.ChNo = Int(no);
        c.RxStep625 = Int(in(0, 1));
        // The frequency is a whole number of steps of 500 or 625 units of 10 Hz, at most 99999999.
        // With 625 the largest count is 159999, giving 99999375.
        const int step = c.RxStep625 ? 625 : 500;
        c.RxFre.set(QByteArray::number(qlonglong(in(0, 99999999 / step)) * step).rightJustified(8, '0'));
        c.OffsetStep625 = Int(in(0, 1));
        const int ostep = c.OffsetStep625 ? 625 : 500;
        // Offsets have 7 digits. The largest count at 6.25 kHz is 9999999 / 625 = 15999, giving
        // 9999375, the "largest" row of offset_data.
        c.OffsetFre.set(QByteArray::number(qlonglong(in(0, 9999999 / ostep)) * ostep).rightJustified(7, '0'));
        // Only 0..2, since offsetDir_data shows that 3 is written but decodes as 0.
        c.OffsetDir = Byte(in(0, 2));
        // 0 is no tone, 1..50 CTCSS, 51..562 normal DCS and 563..1074 inverted DCS, as tones_data
        // lays out.
        c.CTCSS_DCS_Decode = Int(in(0, 1074));
        c.CTCSS_DCS_Encode = Int(in(0, 1074));
        c.VoiceEncrypt = Int(in(0, 1));
        c.BCLockout = Int(in(0, 2));
        c.Reverse_TalkAround = Int(in(0, 1));
        c.TxInhibit = Int(in(0, 1));
        c.Talkaround = Int(in(0, 1));
        c.ChSpareA = Int(in(-5, 5));       // no place in the image, not compared
        c.PTTID = Int(in(0, 3));
        c.Whisper = Int(in(0, 1));
        // W_N spans two bits of byte 8 and is drawn here from 0..2; the neighbouring flags each
        // stay within one bit.
        c.W_N = Int(in(0, 2));
        c.OptSignal = Int(in(0, 1));
        c.Compander = Int(in(0, 1));
        c.Scrambler = Int(in(0, 1));
        c.TXPower = Int(in(0, 1));
        // Call keeps 6 bits of byte 11, so 0..16 passes unchanged.
        c.Call = Int(in(0, 16));
        // The VFO has neither a scan-skip bit nor a name in the image. It gets 0 and an empty name
        // to match what decode gives back.
        c.ScanSkip = no == 129 ? 0 : Int(in(0, 1));
        c.ChName.set(no == 129 ? QByteArray() : text(8, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
        // With DtmfSignal on, the image keeps only 3 digits of every ID code.
        c.IdCode.set(digits(dtmfSignal ? 3 : in(3, 6)));
        // decodeKeepsWhatTheArrayElementHeld shows that IdCodeMaxLen is kept from the base record
        // on decode.
        c.IdCodeMaxLen = Int(in(0, 6));
        c.SignalRelation = Int(in(0, 1));
        return c;
    }

    QRandomGenerator r_;
};

} // namespace

class TestImageCodec : public QObject {
    Q_OBJECT

private slots:
    // ---- channel slots ----

    void rxFrequency_data()
    {
        QTest::addColumn<QByteArray>("rx");
        QTest::addColumn<int>("step625");
        QTest::addColumn<QByteArray>("bytes");     // B+0..B+2
        QTest::addColumn<int>("stepAfter");        // the entry's flag after encoding
        QTest::addColumn<QByteArray>("decoded");
        // 1 only when the receive text is empty or all F; non-numeric or out-of-range text still
        // leaves 0.
        QTest::addColumn<int>("chEmpty");
        // 43510000 / 625 = 69616 = 0x010FF0, stored big-endian in three bytes.
        QTest::newRow("435.1 MHz at 6.25 kHz") << QByteArray("43510000") << 1 << hex("010FF0") << 1 << QByteArray("43510000") << 0;
        // 14550000 / 500 = 29100 = 0x0071AC.
        QTest::newRow("145.5 MHz at 5 kHz") << QByteArray("14550000") << 0 << hex("0071AC") << 0 << QByteArray("14550000") << 0;
        QTest::newRow("zero") << QByteArray("00000000") << 1 << hex("000000") << 1 << QByteArray("00000000") << 0;
        // "4351000" is extended with a 0 to "43510000", then 43510000 / 500 = 87020 = 0x0153EC.
        QTest::newRow("odd length gets a 0") << QByteArray("4351000") << 0 << hex("0153EC") << 0 << QByteArray("43510000") << 0;
        // 43510250 / 500 = 87020.5 rounds to the even 87020, so the decoded frequency is 43510000.
        QTest::newRow("half rounds to even, down") << QByteArray("43510250") << 0 << hex("0153EC") << 0 << QByteArray("43510000") << 0;
        // 43510750 / 500 = 87021.5 rounds up to the even 87022 = 0x0153EE, which decodes as 87022
        // × 500 = 43511000.
        QTest::newRow("half rounds to even, up") << QByteArray("43510750") << 0 << hex("0153EE") << 0 << QByteArray("43511000") << 0;
        // Any flag other than 1 counts in 5 kHz steps and is stored back as 0.
        QTest::newRow("step flag 2 becomes 0") << QByteArray("14550000") << 2 << hex("0071AC") << 0 << QByteArray("14550000") << 0;
        QTest::newRow("negative step flag becomes 0") << QByteArray("14550000") << -1 << hex("0071AC") << 0 << QByteArray("14550000") << 0;
        // Text that does not parse as a number is written as a count of 0, and ChEmpty stays 0.
        QTest::newRow("not numeric") << QByteArray("ABCDEFGH") << 0 << hex("000000") << 0 << QByteArray("00000000") << 0;
        QTest::newRow("FFFFFFFF") << QByteArray("FFFFFFFF") << 1 << hex("000000") << 1 << QByteArray("00000000") << 1;
        QTest::newRow("empty") << QByteArray("") << 0 << hex("000000") << 0 << QByteArray("00000000") << 1;
        QTest::newRow("negative") << QByteArray("-1000000") << 0 << hex("000000") << 0 << QByteArray("00000000") << 0;
        // "1E99" parses as a number but is far beyond 8 digits, so it is written as 0 as well.
        QTest::newRow("exponent too large") << QByteArray("1E99") << 0 << hex("000000") << 0 << QByteArray("00000000") << 0;
    }
    void rxFrequency()
    {
        QFETCH(QByteArray, rx);
        QFETCH(int, step625);
        QFETCH(QByteArray, bytes);
        QFETCH(int, stepAfter);
        QFETCH(QByteArray, decoded);
        QFETCH(int, chEmpty);
        // The VFO slot is written even without a frequency.
        Channel c = channel(129, rx.constData());
        // Set after channel() so each row's own flag, including 2 and −1, reaches the encoder.
        c.RxStep625 = Int(step625);
        Sample s = withChannel(c);
        encode(s);
        QCOMPARE(at(s, kVfoBase, 3).toHex(), bytes.toHex());
        // The entry's flag after encoding is the normalised one, 0 or 1, whatever the row set.
        QCOMPARE(int(s.config.Ch[0].RxStep625), stepAfter);
        QCOMPARE(int(s.config.Ch[0].ChEmpty), chEmpty);
        // Decoded through a fresh record, so the text comes only from the three count bytes and
        // the step flag in byte 5.
        QCOMPARE(decodedChannel(s, 129).RxFre.trimmedBytes(), decoded);
    }

    void offset_data()
    {
        QTest::addColumn<QByteArray>("offset");
        QTest::addColumn<int>("step625");
        QTest::addColumn<QByteArray>("bytes");  // B+3..B+4
        QTest::addColumn<QByteArray>("decoded");
        // 60000 / 500 = 120 = 0x0078.
        QTest::newRow("0.6 MHz") << QByteArray("0060000") << 0 << hex("0078") << QByteArray("0060000");
        QTest::newRow("6.25 kHz") << QByteArray("0000625") << 1 << hex("0001") << QByteArray("0000625");
        // 9999375 / 625 = 15999 = 0x3E7F, the highest count whose product still fits 7 digits.
        QTest::newRow("largest") << QByteArray("9999375") << 1 << hex("3E7F") << QByteArray("9999375");
        QTest::newRow("FFFFFFF") << QByteArray("FFFFFFF") << 0 << hex("0000") << QByteArray("0000000");
        QTest::newRow("empty") << QByteArray("") << 0 << hex("0000") << QByteArray("0000000");
        // As with the receive frequency, non-numeric or empty text is stored as 0 and decodes as
        // seven zeros.
        QTest::newRow("not numeric") << QByteArray("12AB") << 0 << hex("0000") << QByteArray("0000000");
    }
    void offset()
    {
        QFETCH(QByteArray, offset);
        QFETCH(int, step625);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, decoded);
        Channel c = channel(7);
        c.OffsetFre.set(offset);
        c.OffsetStep625 = Int(step625);
        Sample s = withChannel(c);
        encode(s);
        // Bytes 3 and 4 of channel 7's slot (192 + 3) hold the offset count, big-endian.
        QCOMPARE(at(s, slotBase(7) + 3, 2).toHex(), bytes.toHex());
        QCOMPARE(decodedChannel(s, 7).OffsetFre.trimmedBytes(), decoded);
    }

    void channelBits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("byte");     // offset in the slot
        QTest::addColumn<int>("expected"); // that byte
        QTest::addColumn<int>("decoded");
        // Byte 5 of a slot carries RxStep625 as 0x40, OffsetStep625 as 0x20 and VoiceEncrypt as
        // 0x10. BCLockout sits in bits 3–2, so 2 becomes 2 << 2 = 0x08. The receive tone's type
        // and inverted flag share the byte.
        QTest::newRow("RxStep625") << "RxStep625" << 1 << 5 << 0x40 << 1;
        QTest::newRow("OffsetStep625") << "OffsetStep625" << 1 << 5 << 0x20 << 1;
        QTest::newRow("VoiceEncrypt") << "VoiceEncrypt" << 1 << 5 << 0x10 << 1;
        QTest::newRow("BCLockout 2") << "BCLockout" << 2 << 5 << 0x08 << 2;
        // 7 is masked to two bits, 3, giving 0x0C and decoding as 3.
        QTest::newRow("BCLockout 7 masked") << "BCLockout" << 7 << 5 << 0x0C << 3;
        // Byte 6 holds Compander 0x40, TxInhibit 0x08 and Reverse_TalkAround 0x04, next to
        // OffsetDir and the transmit tone's type and inverted flag.
        QTest::newRow("Compander") << "Compander" << 1 << 6 << 0x40 << 1;
        QTest::newRow("TxInhibit") << "TxInhibit" << 1 << 6 << 0x08 << 1;
        QTest::newRow("Reverse_TalkAround") << "Reverse_TalkAround" << 1 << 6 << 0x04 << 1;
        // Byte 7 holds Whisper 0x80, SignalRelation 0x40 and OptSignal 0x10, with PTTID in bits
        // 3–2 and TXPower in bit 0.
        QTest::newRow("Whisper") << "Whisper" << 1 << 7 << 0x80 << 1;
        QTest::newRow("SignalRelation") << "SignalRelation" << 1 << 7 << 0x40 << 1;
        QTest::newRow("OptSignal") << "OptSignal" << 1 << 7 << 0x10 << 1;
        QTest::newRow("PTTID 3") << "PTTID" << 3 << 7 << 0x0C << 3;
        // −1 masked to two bits is 3, so it reads back as 3, not −1.
        QTest::newRow("PTTID -1 masked") << "PTTID" << -1 << 7 << 0x0C << 3;
        QTest::newRow("TXPower") << "TXPower" << 1 << 7 << 0x01 << 1;
        // TXPower keeps one bit, and 2 & 1 = 0.
        QTest::newRow("TXPower 2 masked") << "TXPower" << 2 << 7 << 0x00 << 0;
        QTest::newRow("Scrambler") << "Scrambler" << 1 << 8 << 0x80 << 1;
        QTest::newRow("W_N 2") << "W_N" << 2 << 8 << 0x20 << 2;
        // W_N sits in bits 5–4 of byte 8; 5 & 3 = 1 gives 0x10.
        QTest::newRow("W_N 5 masked") << "W_N" << 5 << 8 << 0x10 << 1;
        QTest::newRow("Talkaround") << "Talkaround" << 1 << 9 << 0x80 << 1;
        // Call fills the low bits of byte 11: 16 is 0x10.
        QTest::newRow("Call 16") << "Call" << 16 << 11 << 0x10 << 16;
        // 300 = 0x12C; kept to 6 bits it is 0x2C = 44, which is also what decoding returns.
        QTest::newRow("Call 300 masked") << "Call" << 300 << 11 << 0x2C << 44;
    }
    void channelBits()
    {
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(int, byte);
        QFETCH(int, expected);
        QFETCH(int, decoded);
        Channel c = channel(3, "14550000");  // on the 5 kHz raster, so RxStep625 = 1 still decodes
        // chField turns the row's name into a member, so one body writes any channel field.
        c.*chField(field) = Int(value);
        Sample s = withChannel(c);
        encode(s);
        // Bytes 5..11 of the slot: only the one byte carries the field, nothing spills.
        QByteArray want(7, '\0');
        // Only the byte under test may be non-zero. The comparison also relies on every other
        // field of the new entry encoding as 0 bits in bytes 5..11.
        want[byte - 5] = char(expected);
        if (field == "RxStep625")  // the step count follows the flag
            QCOMPARE(at(s, slotBase(3), 3).toHex(), hex("005AF0").toHex());
        QCOMPARE(at(s, slotBase(3) + 5, 7).toHex(), want.toHex());
        QCOMPARE(int(decodedChannel(s, 3).*chField(field)), decoded);
    }

    void offsetDir_data()
    {
        QTest::addColumn<int>("dir");
        QTest::addColumn<int>("byte6");
        QTest::addColumn<int>("decoded");
        // OffsetDir is bits 5–4 of byte 6: 1 becomes 0x10 and 2 becomes 0x20.
        QTest::newRow("0") << 0 << 0x00 << 0;
        QTest::newRow("1") << 1 << 0x10 << 1;
        QTest::newRow("2") << 2 << 0x20 << 2;
        QTest::newRow("3 decodes as 0") << 3 << 0x30 << 0;
        // 255 & 3 = 3, written as 0x30 and read back as 0 like any 3.
        QTest::newRow("255 masked to 3, decodes as 0") << 255 << 0x30 << 0;
    }
    void offsetDir()
    {
        QFETCH(int, dir);
        QFETCH(int, byte6);
        QFETCH(int, decoded);
        Channel c = channel(2);
        c.OffsetDir = Byte(dir);
        Sample s = withChannel(c);
        encode(s);
        QCOMPARE(int(s.image[slotBase(2) + 6]), byte6);
        QCOMPARE(int(decodedChannel(s, 2).OffsetDir), decoded);
    }

    void tones_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("bit8");
        QTest::addColumn<int>("inverted");
        QTest::addColumn<int>("decoded");
        // Code 0 is no tone. Codes 1..50 are CTCSS, type 1 with index code − 1. Codes 51..562 are
        // normal DCS, type 2 with a 9-bit index code − 51 whose bit 8 has its own byte. Codes
        // 563..1074 are the same with the inverted flag at bit 7.
        QTest::newRow("none") << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("67.0") << 1 << 1 << 0 << 0 << 0 << 1;
        QTest::newRow("254.1") << 50 << 1 << 49 << 0 << 0 << 50;
        QTest::newRow("D000N") << 51 << 2 << 0 << 0 << 0 << 51;
        QTest::newRow("D023N") << 70 << 2 << 19 << 0 << 0 << 70;
        // 51 + 256 gives index 256: low byte 0 and the ninth bit set.
        QTest::newRow("D400N") << 51 + 256 << 2 << 0 << 1 << 0 << 51 + 256;
        QTest::newRow("D777N") << 562 << 2 << 255 << 1 << 0 << 562;
        QTest::newRow("D000I") << 563 << 2 << 0 << 0 << 1 << 563;
        // 1074 − 563 = 511 = 0x1FF: low byte 255, bit 8 set, inverted flag set.
        QTest::newRow("D777I") << 1074 << 2 << 255 << 1 << 1 << 1074;
        // A negative code is written as no tone.
        QTest::newRow("negative: none") << -5 << 0 << 0 << 0 << 0 << 0;
        // 2000 − 563 = 1437 = 0x59D. Kept to 9 bits it is 0x19D = 413, so the byte holds 0x9D, bit
        // 8 is set, and decoding gives 563 + 413 = 976.
        QTest::newRow("above 1074: masked to 9 bits") << 2000 << 2 << 0x9D << 1 << 1 << 563 + 413;
    }
    void tones()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(int, index);
        QFETCH(int, bit8);
        QFETCH(int, inverted);
        QFETCH(int, decoded);
        // The receive tone uses bytes 5, 8, 12 and 14 of the slot; the transmit tone uses bytes 6,
        // 9, 13 and 15. The index is written to both of its index bytes.
        for (const bool rx : {true, false}) {
            Channel c = channel(4);
            (rx ? c.CTCSS_DCS_Decode : c.CTCSS_DCS_Encode) = Int(code);
            Sample s = withChannel(c);
            encode(s);
            const int B = slotBase(4);
            const int flags = s.image[B + (rx ? 5 : 6)], bits8 = s.image[B + (rx ? 8 : 9)];
            QCOMPARE(flags & 3, type);
            // The inverted flag is the top bit of the same byte as the type.
            QCOMPARE(flags >> 7, inverted);
            // The whole byte is compared, so bit 8 is the only thing the encoder puts there.
            QCOMPARE(bits8, bit8);  // nothing else in that byte
            QCOMPARE(int(s.image[B + (rx ? 12 : 13)]), index);
            QCOMPARE(int(s.image[B + (rx ? 14 : 15)]), index);
            const Channel d = decodedChannel(s, 4);
            QCOMPARE(int(rx ? d.CTCSS_DCS_Decode : d.CTCSS_DCS_Encode), decoded);
            // Setting one direction leaves the other as no tone, so the two groups of bytes do not
            // overlap.
            QCOMPARE(int(rx ? d.CTCSS_DCS_Encode : d.CTCSS_DCS_Decode), 0);
        }
    }

    void toneDecodeUsesTheRightBytes()
    {
        // Type 1 reads B+12/B+13, type 2 reads B+14/B+15, type 3 gives no tone.
        Sample s;
        // All 0xFF, so apart from the bytes set below every channel is absent.
        s.image.fill(0xFF);
        // Presence bits are cleared for channels that exist: 0xFE clears bit 0, channel 1.
        setAt(s, 4128, hex("FE"));  // channel 1 present
        // Channel 1's slot: byte 5 = 0x03 gives receive type 3, and byte 6 = 0x01 gives transmit
        // type 1. Bytes 12..15 are 11 22 44 55, so each result shows which byte was read.
        setAt(s, 0, hex("00000000000301000000000011224455"));
        // A valid ID length of 3, so the ID field does not disturb the test.
        setAt(s, 24, hex("00000003"));
        decode(s);
        const Channel &c = s.config.Ch[0];
        QCOMPARE(int(c.ChNo), 1);
        QCOMPARE(int(c.CTCSS_DCS_Decode), 0);          // type 3
        // Type 1 takes its index, 0x22, from B+13 and adds 1.
        QCOMPARE(int(c.CTCSS_DCS_Encode), 0x22 + 1);   // type 1, B+13
        // Both types now 2 (DCS): receive reads B+14 = 0x44 and transmit reads B+15 = 0x55, each
        // plus 51 since both bit-8 bytes are 0.
        setAt(s, 5, hex("0202"));
        decode(s);
        QCOMPARE(int(s.config.Ch[0].CTCSS_DCS_Decode), 51 + 0x44);
        QCOMPARE(int(s.config.Ch[0].CTCSS_DCS_Encode), 51 + 0x55);
    }

    void idCode_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<int>("dtmfSignal");
        QTest::addColumn<QByteArray>("bytes");  // B+24..B+27
        QTest::addColumn<QByteArray>("decoded");
        // ID digits are packed two per byte from B+24, left-aligned, with the length in B+27:
        // "1234" gives 12 34 00 and length 4.
        QTest::newRow("1234") << QByteArray("1234") << 0 << hex("12340004") << QByteArray("1234");
        // With DtmfSignal on, only three digits are kept and the length is always 3.
        QTest::newRow("1234 with DtmfSignal") << QByteArray("1234") << 1 << hex("12340003") << QByteArray("123");
        QTest::newRow("12345") << QByteArray("12345") << 0 << hex("12345005") << QByteArray("12345");
        QTest::newRow("12345 with DtmfSignal") << QByteArray("12345") << 1 << hex("12345003") << QByteArray("123");
        QTest::newRow("123456") << QByteArray("123456") << 0 << hex("12345606") << QByteArray("123456");
        QTest::newRow("000") << QByteArray("000") << 0 << hex("00000003") << QByteArray("000");
        // Fewer than 3 digits are extended with 0: "12" becomes 12 00 with length 3 and reads back
        // as "120".
        QTest::newRow("short 12: extended to 120") << QByteArray("12") << 0 << hex("12000003") << QByteArray("120");
        QTest::newRow("empty: 000") << QByteArray("") << 0 << hex("00000003") << QByteArray("000");
        // Hex letters are packed as nibbles (AB C0), but decoding gives "000" because the digits
        // are not decimal.
        QTest::newRow("letters: not decimal") << QByteArray("ABC") << 0 << hex("AB C0 00 03") << QByteArray("000");
        // A character that is not a hex digit becomes a 0 nibble, giving 1, 0, 3.
        QTest::newRow("non-hex characters: 0 nibbles") << QByteArray("1?3") << 0 << hex("10300003") << QByteArray("103");
        // "1E5" counts as numeric, so its nibbles 1, E, 5 are packed and read back unchanged.
        QTest::newRow("exponent form stays (numeric)") << QByteArray("1E5") << 0 << hex("1E500003") << QByteArray("1E5");
    }
    void idCode()
    {
        QFETCH(QByteArray, id);
        QFETCH(int, dtmfSignal);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, decoded);
        Channel c = channel(8);
        c.IdCode.set(id);
        Sample s = withChannel(c);
        s.config.dtmf().DtmfSignal = Int(dtmfSignal);
        encode(s);
        QCOMPARE(at(s, slotBase(8) + 24, 4).toHex(), bytes.toHex());
        const Channel d = decodedChannel(s, 8);
        QCOMPARE(d.IdCode.trimmedBytes(), decoded);
        // raw holds the digits, one NUL, then blanks up to 6 bytes: "123" becomes "123\0  ".
        QCOMPARE(d.IdCode.raw(), (decoded + '\0').leftJustified(6, ' ', true));
    }

    void idCodeLengthOutside3To6DecodesAs3()
    {
        Sample s;
        s.image.fill(0xFF);
        // A length byte of 0xFF is outside 3..6, so only the first three digits of 12 34 56 are
        // taken.
        setAt(s, kVfoBase + 24, hex("123456FF"));
        decode(s);
        QCOMPARE(s.config.Ch[0].IdCode.trimmedBytes(), QByteArray("123"));
        // A length of 2 is outside the range as well and also gives three digits.
        setAt(s, kVfoBase + 27, hex("02"));
        decode(s);
        QCOMPARE(s.config.Ch[0].IdCode.trimmedBytes(), QByteArray("123"));
    }

    void names_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("decoded");
        // Names take 8 bytes from B+16, padded with 0.
        QTest::newRow("AB") << QByteArray("AB") << hex("4142000000000000") << QByteArray("AB");
        QTest::newRow("8 characters") << QByteArray("ABCDEFGH") << hex("4142434445464748") << QByteArray("ABCDEFGH");
        QTest::newRow("empty") << QByteArray() << hex("0000000000000000") << QByteArray();
        // Bytes above 0x7F are written and read unchanged.
        QTest::newRow("Latin-1") << QByteArray("\xC4\xD6") << hex("C4D6000000000000") << QByteArray("\xC4\xD6");
    }
    void names()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, decoded);
        Channel c = channel(128);
        c.ChName.set(name);
        Sample s = withChannel(c);
        encode(s);
        QCOMPARE(at(s, slotBase(128) + 16, 8).toHex(), bytes.toHex());
        const Channel d = decodedChannel(s, 128);
        QCOMPARE(d.ChName.trimmedBytes(), decoded);
        // A name shorter than 8 is followed by exactly one NUL in raw.
        if (decoded.size() < 8)  // decoded text carries one NUL
            QCOMPARE(d.ChName.raw().at(decoded.size()), '\0');
    }

    void nameEndsAt00OrFF()
    {
        Sample s;
        s.image.fill(0xFF);
        // 0xFC clears bits 0 and 1, making channels 1 and 2 present.
        setAt(s, 4128, hex("FC"));  // channels 1 and 2 present
        // In channel 1's name, 0xFF after 'A' ends it; in channel 2's, 0x00 does. Both read "A"
        // even though 'B' follows.
        setAt(s, 16, hex("41FF420000000000"));
        setAt(s, 32 + 16, hex("4100420000000000"));
        decode(s);
        QCOMPARE(s.config.Ch[0].ChName.trimmedBytes(), QByteArray("A"));
        QCOMPARE(s.config.Ch[1].ChName.trimmedBytes(), QByteArray("A"));
    }

    void vfoHasNoNameAndNoScanSkip()
    {
        // A name and scan-skip set on the VFO are both dropped by encoding.
        Channel c = channel(129);
        c.ChName.set("ABC");
        c.ScanSkip = 1;
        Sample s = withChannel(c);
        encode(s);
        QCOMPARE(at(s, kVfoBase + 16, 8), QByteArray(8, '\0'));
        // Both 16-byte bitmaps, presence and scan-skip, stay 0xFF because the VFO has no bit in
        // either.
        QCOMPARE(at(s, 4128, 32), QByteArray(32, '\xFF'));  // no bitmap bits
        // Decoding never gives the VFO a name, whatever the array element held.
        Sample d;
        // Stale values in the target element show that decode clears them for the VFO rather than
        // keeping them.
        d.config.Ch[0].ChName.set("OLDNAME");
        d.config.Ch[0].ScanSkip = 1;
        d.image = s.image;
        decode(d);
        QCOMPARE(d.config.ChCount, Int(1));
        QCOMPARE(d.config.Ch[0].ChName.trimmedBytes(), QByteArray());
        QCOMPARE(int(d.config.Ch[0].ScanSkip), 0);
    }

    void allFFPresenceMapGivesOnlyTheVfo()
    {
        Sample s;
        s.image.fill(0x00);
        // Only the presence bitmap is erased. The VFO's bytes stay 0, so it decodes with a count
        // of 0 and an ID length of 0, which reads as "000".
        setAt(s, 4128, QByteArray(16, '\xFF'));
        decode(s);
        QCOMPARE(s.config.ChCount, Int(1));
        QCOMPARE(int(s.config.Ch[0].ChNo), 129);
        QCOMPARE(s.config.Ch[0].RxFre.trimmedBytes(), QByteArray("00000000"));
        QCOMPARE(s.config.Ch[0].IdCode.trimmedBytes(), QByteArray("000"));
    }

    void erasedImage()
    {
        // All 0xFF: only the VFO, whose garbage counts need more digits than the
        // fields hold: no frequency, no offset; tone types 3 and OffsetDir 3 give 0.
        Sample s;
        s.image.fill(0xFF);
        decode(s);
        QCOMPARE(s.config.ChCount, Int(1));
        const Channel &v = s.config.Ch[0];
        QCOMPARE(int(v.ChNo), 129);
        // The count 0xFFFFFF, with the 6.25 kHz flag of the 0xFF byte 5 set, needs more than 8
        // digits, so the text is all F and ChEmpty is 1.
        QCOMPARE(v.RxFre.trimmedBytes(), QByteArray("FFFFFFFF"));
        QCOMPARE(int(v.ChEmpty), 1);
        // 0xFFFF × 625 needs more than 7 digits, so the offset is all F.
        QCOMPARE(v.OffsetFre.trimmedBytes(), QByteArray("FFFFFFF"));
        QCOMPARE(int(v.OffsetDir), 0);
        QCOMPARE(int(v.CTCSS_DCS_Decode), 0);
        QCOMPARE(int(v.CTCSS_DCS_Encode), 0);
        QCOMPARE(v.IdCode.trimmedBytes(), QByteArray("000"));
        // Encoding that again gives step counts of 0 and no failure.
        Sample e = s;
        encode(e);
        // All-F text is not numeric, so both counts are written as 0.
        QCOMPARE(at(e, kVfoBase, 5), QByteArray(5, '\0'));
    }

    void garbageCountsThatStillFit()
    {
        // 159999 x 625 = 99999375 fits in 8 digits; 160000 x 625 does not.
        Sample s;
        s.image.fill(0xFF);
        // Counts 0x0270FF = 159999 and 0x3E7F = 15999, with byte 5 = 0x60 setting both 6.25 kHz
        // flags: 159999 × 625 = 99999375 and 15999 × 625 = 9999375.
        setAt(s, kVfoBase, hex("0270FF 3E7F 60"));
        decode(s);
        QCOMPARE(s.config.Ch[0].RxFre.trimmedBytes(), QByteArray("99999375"));
        QCOMPARE(s.config.Ch[0].OffsetFre.trimmedBytes(), QByteArray("9999375"));
        // 0x027100 = 160000 gives 100000000, nine digits, and 0x3E80 = 16000 gives 10000000, eight
        // digits; both become all F.
        setAt(s, kVfoBase, hex("027100 3E80 60"));
        decode(s);
        QCOMPARE(s.config.Ch[0].RxFre.trimmedBytes(), QByteArray("FFFFFFFF"));
        QCOMPARE(s.config.Ch[0].OffsetFre.trimmedBytes(), QByteArray("FFFFFFF"));
    }

    void bitmapsAndOrder()
    {
        Sample s;
        s.config = zeroRecord();
        Configuration &w = s.config;
        Channel c9 = channel(9);
        c9.ScanSkip = 1;
        // An empty frequency marks the entry empty, so its tone is never written and it gets no
        // bitmap bit.
        Channel c5 = channel(5, "");  // empty: stays absent
        c5.CTCSS_DCS_Decode = 7;
        // Entries in a mixed order, with the VFO in the middle.
        for (const Channel &c : {channel(128), c9, channel(129), c5, channel(1)})
            w.Ch[std::size_t(w.ChCount++)] = c;
        encode(s);
        // Channel n is bit (n − 1) % 8 of byte (n − 1) / 8, cleared when present. Channels 1 and 9
        // clear bit 0 of bytes 0 and 1 (0xFE), and channel 128 clears bit 7 of byte 15 (0x7F).
        QCOMPARE(at(s, 4128, 16).toHex(), hex("FEFEFFFFFFFFFFFFFFFFFFFFFFFFFF7F").toHex());
        // The scan-skip map at 4144 clears the same bit for a present channel that is scanned.
        // Channel 9, skipped, keeps its bit set.
        QCOMPARE(at(s, 4144, 16).toHex(), hex("FEFFFFFFFFFFFFFFFFFFFFFFFFFFFF7F").toHex());
        // The empty channel's slot stays all 0.
        QCOMPARE(at(s, slotBase(5), 32), QByteArray(32, '\0'));
        // Ch[3] is the empty channel 5; encoding set its ChEmpty.
        QCOMPARE(int(w.Ch[3].ChEmpty), 1);
        QCOMPARE(int(w.Ch[0].ChEmpty), 0);
        Sample d;
        d.image = s.image;
        decode(d);
        QList<int> numbers, skips;
        for (int i = 0; i < d.config.ChCount; ++i) {
            numbers << d.config.Ch[std::size_t(i)].ChNo;
            skips << d.config.Ch[std::size_t(i)].ScanSkip;
        }
        // Decoding lists the present channels by ascending number, VFO last, whatever order they
        // were written in.
        QCOMPARE(numbers, (QList<int>{1, 9, 128, 129}));
        QCOMPARE(skips, (QList<int>{0, 1, 0, 0}));
        QCOMPARE(int(d.config.Ch[0].ChEmpty), 0);
    }

    void decodeKeepsWhatTheArrayElementHeld()
    {
        Sample s = withChannel(channel(3));
        encode(s);
        Sample d;
        // Spare fields are set in the target elements before decoding.
        d.config.Ch[0].ChSpareA = 77;
        d.config.Ch[0].IdCodeMaxLen = 5;
        d.config.Ch[1].ChSpareA = 88;
        d.image = s.image;
        decode(d);
        QCOMPARE(int(d.config.Ch[0].ChNo), 3);
        // The first array element receives channel 3 and keeps its own ChSpareA and IdCodeMaxLen.
        QCOMPARE(int(d.config.Ch[0].ChSpareA), 77);
        QCOMPARE(int(d.config.Ch[0].IdCodeMaxLen), 5);
        // The next element becomes the VFO and also keeps its spare field.
        QCOMPARE(int(d.config.Ch[1].ChNo), 129);
        QCOMPARE(int(d.config.Ch[1].ChSpareA), 88);
    }

    void channelNumbersOutsideTheImageAreSkipped()
    {
        Sample ref = withChannel(channel(2));
        encode(ref);
        Sample s;
        s.config = zeroRecord();
        Configuration &w = s.config;
        // Numbers outside 1..129 reach neither slots nor bitmaps, so the image equals that of
        // channel 2 alone.
        for (int no : {0, -3, 130, 32767, 2, -32768})
            w.Ch[std::size_t(w.ChCount++)] = channel(no);
        encode(s);
        QCOMPARE(s.image, ref.image);
    }

    void channelCountIsClamped()
    {
        Sample s;
        s.config = zeroRecord();
        for (int i = 0; i < kMaxChannels; ++i)
            s.config.Ch[std::size_t(i)] = channel(i + 1);
        // A count above the array size is clamped, so every entry is written and channels 1..128
        // clear every presence bit.
        s.config.ChCount = 300;
        encode(s);
        QCOMPARE(at(s, 4128, 16), QByteArray(16, '\0'));  // all 128 present
        Sample d;
        d.image = s.image;
        decode(d);
        // All 128 memory channels plus the VFO.
        QCOMPARE(int(d.config.ChCount), 129);
        // A negative count writes no entry at all. Every slot, the VFO's included, stays 0 and the
        // presence bitmap stays 0xFF.
        s.config.ChCount = -4;
        encode(s);
        QCOMPARE(at(s, 4128, 16), QByteArray(16, '\xFF'));
        QCOMPARE(at(s, 0, 4128), QByteArray(4128, '\0'));
    }

    void duplicateChannelNumberLastEntryWins()
    {
        Sample s;
        s.config = zeroRecord();
        Configuration &w = s.config;
        // Three entries share number 6: a skipped one, a later one with a frequency, and a last
        // one that is empty.
        Channel a = channel(6, "14550000"), b = channel(6, "43510000"), empty = channel(6, "");
        a.ScanSkip = 1;
        b.IdCode.set("123");
        a.IdCode.set("654321");
        for (const Channel &c : {a, b, empty})
            w.Ch[std::size_t(w.ChCount++)] = c;
        encode(s);
        // Channel 6 is bit 5 (0x20) of byte 0 in each bitmap.
        QCOMPARE(int(s.image[4128]) & 0x20, 0);  // present
        QCOMPARE(int(s.image[4144]) & 0x20, 0);  // not skipped (b)
        const Channel d = decodedChannel(s, 6);
        // The later non-empty entry b fills the slot, and the empty entry after it does not remove
        // it.
        QCOMPARE(d.RxFre.trimmedBytes(), QByteArray("43510000"));
        // b's ID "123" packs as 12 30 00 with length 3.
        QCOMPARE(at(s, slotBase(6) + 24, 4).toHex(), hex("12300003").toHex());
    }

    // ---- settings ----

    void fmChannels()
    {
        Sample s;
        s.config = zeroRecord();
        for (FmChannel &f : s.config.RadioFre)
            f.FmEmpty = 1;
        // Index 2 is used, with a frequency.
        s.config.RadioFre[2] = {0, {}};
        s.config.RadioFre[2].FmFre.set("09050000");
        s.config.RadioFre[9].FmEmpty = 0;            // used, blank frequency
        s.config.RadioFre[19].FmEmpty = 0;
        s.config.RadioFre[19].FmFre.set("1080");     // extended with 0 to 8 digits
        s.config.RadioFre[4].FmFre.set("08800000");  // unused: not written
        encode(s);
        // The FM presence map at 4160 clears bit i % 8 of byte i / 8 for each used index: 2 gives
        // 0xFB, 9 gives 0xFD in byte 1, and 19 gives 0xF7 in byte 2.
        QCOMPARE(at(s, 4160, 16).toHex(), hex("FBFDF7FFFFFFFFFFFFFFFFFFFFFFFFFF").toHex());
        // FM frequencies take 4 bytes each from 4192, so index 2 is at 4192 + 8 = 4200, with its
        // digits packed as nibbles.
        QCOMPARE(at(s, 4200, 4).toHex(), hex("09050000").toHex());
        // Index 4 is unused and index 9 has a blank frequency; both are written as 0.
        QCOMPARE(at(s, 4192 + 16, 4), QByteArray(4, '\0'));
        QCOMPARE(at(s, 4192 + 36, 4), QByteArray(4, '\0'));
        // Index 19 sits at 4192 + 76, and "1080" is extended with 0 to "10800000".
        QCOMPARE(at(s, 4192 + 76, 4).toHex(), hex("10800000").toHex());
        QCOMPARE(at(s, 4176, 4).toHex(), hex("09050000").toHex());  // current FM frequency
        Sample d;
        d.image = s.image;
        decode(d);
        QCOMPARE(int(d.config.RadioFre[2].FmEmpty), 0);
        QCOMPARE(d.config.RadioFre[2].FmFre.trimmedBytes(), QByteArray("09050000"));
        QCOMPARE(int(d.config.RadioFre[9].FmEmpty), 0);
        // A used channel whose bytes are 0 reads back as "00000000".
        QCOMPARE(d.config.RadioFre[9].FmFre.trimmedBytes(), QByteArray("00000000"));
        QCOMPARE(int(d.config.RadioFre[4].FmEmpty), 1);
        // An unused channel also reads "00000000", not the text it held before encoding.
        QCOMPARE(d.config.RadioFre[4].FmFre.trimmedBytes(), QByteArray("00000000"));
        QCOMPARE(d.config.RadioFre[19].FmFre.trimmedBytes(), QByteArray("10800000"));
    }

    void modelBandVersion()
    {
        Sample s;
        s.config = zeroRecord();
        SetBandFromIndex(s.band, 48);
        s.band.modelName = QStringLiteral("LX904P");
        encode(s);
        // The model name fills 7 bytes from 5104 and band index 48 = 0x30 sits at 5111. Four more
        // bytes follow at 5112, and 5116..5119 stay 0xFF.
        QCOMPARE(at(s, 5104, 16).toHex(), hex("4C583930345000 30 56313030 FFFFFFFF").toHex());
        // Encoding puts the model name into the record padded with blanks.
        QCOMPARE(s.config.ModelInfo.ModelName.raw(), QByteArray("LX904P "));
        QCOMPARE(int(s.config.ModelInfo.BandIdx), 48);

        Sample d;
        d.image = s.image;
        decode(d);
        // Decoding gives it NUL-terminated instead, which is why roundTrip copies ModelInfo before
        // comparing.
        QCOMPARE(d.config.ModelInfo.ModelName.raw(), QByteArray("LX904P\0", 7));
        QCOMPARE(int(d.config.ModelInfo.BandIdx), 48);
    }

    void sevenCharacterModelNameHasNoTerminator()
    {
        Sample s;
        s.config = zeroRecord();
        s.band.modelName = QStringLiteral("ABCDEFG");
        encode(s);
        // Seven characters fill the field, so no terminator byte follows.
        QCOMPARE(at(s, 5104, 7), QByteArray("ABCDEFG"));
        Sample d;
        d.image = s.image;
        decode(d);
        QCOMPARE(d.config.ModelInfo.ModelName.raw(), QByteArray("ABCDEFG"));
        QCOMPARE(d.config.ModelInfo.ModelName.trimmedBytes(), QByteArray("ABCDEFG"));
        // Reading stops at 0xFF as well as 0x00.
        setAt(d, 5104, hex("4142FF43"));
        decode(d);
        QCOMPARE(d.config.ModelInfo.ModelName.trimmedBytes(), QByteArray("AB"));
    }

    void unknownBandIndexKeepsLimits()
    {
        Sample s;
        s.config = zeroRecord();
        SetBandFromIndex(s.band, 2);
        s.image.fill(0xFF);
        // Band byte 7, an index marked as not in the table, with the rest of the image erased.
        s.image[5111] = 7;
        decode(s);
        // Decoding keeps the unknown index as it is.
        QCOMPARE(int(s.config.ModelInfo.BandIdx), 7);
        // A band that kept the unknown index writes it back unchanged, not as band 0.
        SetBandFromIndex(s.band, s.config.ModelInfo.BandIdx);
        QCOMPARE(s.band.unknownIndex, 7);
        encode(s);
        QCOMPARE(int(s.image[5111]), 7);
        QCOMPARE(int(s.config.ModelInfo.BandIdx), 7);
    }

    void optFeat_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("addr");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("decoded");
        // The settings block is 12 bytes from 4272. Byte 4272 holds SqlLevel in the high nibble (9
        // → 0x90) and FreStep in the low nibble.
        QTest::newRow("SqlLevel") << "SqlLevel" << 9 << 4272 << 0x90 << 9;
        QTest::newRow("FreStep") << "FreStep" << 8 << 4272 << 0x08 << 8;
        // 17 & 0xF = 1.
        QTest::newRow("FreStep 17 masked") << "FreStep" << 17 << 4272 << 0x01 << 1;
        // Byte 4273 holds ChDispMode in bits 7–6 (2 → 0x80), ScreenColor in 5–4, Backlight in 3–2
        // and BatterySave in 1–0.
        QTest::newRow("ChDispMode") << "ChDispMode" << 2 << 4273 << 0x80 << 2;
        QTest::newRow("ScreenColor") << "ScreenColor" << 3 << 4273 << 0x30 << 3;
        QTest::newRow("Backlight") << "Backlight" << 1 << 4273 << 0x04 << 1;
        QTest::newRow("BatterySave") << "BatterySave" << 2 << 4273 << 0x02 << 2;
        // Byte 4274 holds InitOp, AlarmKey, VoicePrompt in bits 5–4 and KeyBeep, with BeepVolume
        // in bits 2–0 stored plus 1.
        QTest::newRow("InitOp") << "InitOp" << 1 << 4274 << 0x80 << 1;
        QTest::newRow("AlarmKey") << "AlarmKey" << 1 << 4274 << 0x40 << 1;
        QTest::newRow("VoicePrompt") << "VoicePrompt" << 2 << 4274 << 0x20 << 2;
        QTest::newRow("KeyBeep") << "KeyBeep" << 1 << 4274 << 0x08 << 1;
        QTest::newRow("BeepVolume 0 is 1") << "BeepVolume" << 0 << 4274 << 0x01 << 0;
        QTest::newRow("BeepVolume 4 is 5") << "BeepVolume" << 4 << 4274 << 0x05 << 4;
        // 7 + 1 = 8 is 0 in three bits, and a stored 0 decodes as −1.
        QTest::newRow("BeepVolume 7 masked") << "BeepVolume" << 7 << 4274 << 0x00 << -1;
        QTest::newRow("SpareFlag") << "SpareFlag" << 1 << 4275 << 0x80 << 1;
        QTest::newRow("VoxTone") << "VoxTone" << 1 << 4275 << 0x40 << 1;
        QTest::newRow("PowerOnDisp") << "PowerOnDisp" << 3 << 4275 << 0x30 << 3;
        QTest::newRow("WireClone") << "WireClone" << 1 << 4275 << 0x08 << 1;
        QTest::newRow("NoSigTailElim") << "NoSigTailElim" << 1 << 4275 << 0x01 << 1;
        QTest::newRow("NoSigTailElim 2 masked") << "NoSigTailElim" << 2 << 4275 << 0x00 << 0;
        QTest::newRow("RadioWorkMode") << "RadioWorkMode" << 1 << 4276 << 0x80 << 1;
        QTest::newRow("FmWorkMode") << "FmWorkMode" << 1 << 4276 << 0x40 << 1;
        QTest::newRow("TailElimMode") << "TailElimMode" << 3 << 4276 << 0x30 << 3;
        QTest::newRow("FmEnable") << "FmEnable" << 1 << 4276 << 0x08 << 1;
        QTest::newRow("ChDispSub") << "ChDispSub" << 1 << 4276 << 0x04 << 1;
        QTest::newRow("ScrambleFre") << "ScrambleFre" << 3 << 4276 << 0x03 << 3;
        QTest::newRow("ScanPause") << "ScanPause" << 2 << 4277 << 0x20 << 2;
        QTest::newRow("ScanPause 4 masked") << "ScanPause" << 4 << 4277 << 0x00 << 0;
        QTest::newRow("TotPreAlert") << "TotPreAlert" << 15 << 4277 << 0x0F << 15;
        // Tot is stored multiplied by 30: 8 becomes 240 and 1 becomes 30.
        QTest::newRow("Tot 8 is 240") << "Tot" << 8 << 4278 << 240 << 8;
        QTest::newRow("Tot 1 is 30") << "Tot" << 1 << 4278 << 30 << 1;
        // 9 × 30 = 270 keeps its low byte, 14, which decodes as 14 / 30 rounded to 0.
        QTest::newRow("Tot 9 masked to a byte") << "Tot" << 9 << 4278 << (270 & 0xFF) << 0;
        QTest::newRow("TotRekey") << "TotRekey" << 60 << 4279 << 60 << 60;
        QTest::newRow("TotReset") << "TotReset" << 30 << 4280 << 30 << 30;
        QTest::newRow("VoxDelay") << "VoxDelay" << 9 << 4281 << 0x90 << 9;
        QTest::newRow("VoxLevel") << "VoxLevel" << 3 << 4281 << 0x03 << 3;
        // VoxDelay is the high nibble of 4281 and VoxLevel the low one; −1 masked to 4 bits is 15.
        QTest::newRow("VoxLevel -1 masked") << "VoxLevel" << -1 << 4281 << 0x0F << 15;
        // CurCh and CurFmCh each take a whole byte, 4282 and 4283.
        QTest::newRow("CurCh") << "CurCh" << 129 << 4282 << 129 << 129;
        QTest::newRow("CurFmCh") << "CurFmCh" << 20 << 4283 << 20 << 20;
    }
    void optFeat()
    {
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(int, addr);
        QFETCH(int, expected);
        QFETCH(int, decoded);
        Sample s;
        s.config = zeroRecord();
        s.config.opt().BeepVolume = -1;  // stored as 0, so the 12 bytes start all 0
        s.config.opt().*optField(field) = Int(value);
        encode(s);
        QByteArray want(12, '\0');
        // Only the byte under test may differ from 0, so no field spills into its neighbours.
        want[addr - 4272] = char(expected);
        QCOMPARE(at(s, 4272, 12).toHex(), want.toHex());
        Sample d;
        d.image = s.image;
        decode(d);
        QCOMPARE(int(d.config.opt().*optField(field)), decoded);
    }

    void totAndBeepVolumeDecoding_data()
    {
        // The Tot byte is divided by 30 and rounded half to even: 15 → 0.5 → 0, 45 → 1.5 → 2, 44 →
        // 1.47 → 1, 255 → 8.5 → 8.
        QTest::addColumn<int>("totByte");
        QTest::addColumn<int>("tot");
        QTest::newRow("240") << 240 << 8;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("15: half rounds to even 0") << 15 << 0;
        QTest::newRow("45: half rounds to even 2") << 45 << 2;
        QTest::newRow("44") << 44 << 1;
        QTest::newRow("255: 8.5 rounds to 8") << 255 << 8;
    }
    void totAndBeepVolumeDecoding()
    {
        QFETCH(int, totByte);
        QFETCH(int, tot);
        Sample s;
        s.image.fill(0xFF);
        s.image[4278] = Byte(totByte);
        s.image[4274] = 0xF8;  // bits 2-0 = 0
        decode(s);
        QCOMPARE(int(s.config.opt().Tot), tot);
        // Stored BeepVolume bits of 0, minus 1, give −1.
        QCOMPARE(int(s.config.opt().BeepVolume), -1);
    }

    void powerOnText()
    {
        Sample s;
        s.config = zeroRecord();
        // Set with a NUL after HELLO; the image holds blanks there instead.
        s.config.opt().PowerOnText.setWithNul(QByteArray("HELLO"));
        encode(s);
        // 12 bytes at 4640, blank-padded.
        QCOMPARE(at(s, 4640, 12).toHex(), hex("48454C4C4F20202020202020").toHex());
        Sample d;
        d.image = s.image;
        decode(d);
        QCOMPARE(d.config.opt().PowerOnText.raw(), QByteArray("HELLO       "));  // taken as it is
        QCOMPARE(d.config.opt().PowerOnText.trimmedBytes(), QByteArray("HELLO"));
        // 12 characters fill the field.
        s.config.opt().PowerOnText.set("ABCDEFGHIJKL");
        encode(s);
        // A 12-character text fills the field without padding.
        QCOMPARE(at(s, 4640, 12), QByteArray("ABCDEFGHIJKL"));
    }

    void dtmfSettings_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("addr");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("decoded");
        // The DTMF settings take 8 bytes from 4608. Byte 4608 holds Sidetone 0x80, DtmfSignal 0x40
        // and CallAlert in bits 1–0.
        QTest::newRow("Sidetone") << "Sidetone" << 1 << 4608 << 0x80 << 1;
        QTest::newRow("DtmfSignal") << "DtmfSignal" << 1 << 4608 << 0x40 << 1;
        QTest::newRow("CallAlert") << "CallAlert" << 2 << 4608 << 0x02 << 2;
        // 6 & 3 = 2.
        QTest::newRow("CallAlert 6 masked") << "CallAlert" << 6 << 4608 << 0x02 << 2;
        QTest::newRow("DtmfRate") << "DtmfRate" << 7 << 4609 << 7 << 7;
        QTest::newRow("FirstDigitTime") << "FirstDigitTime" << 3 << 4610 << 3 << 3;
        QTest::newRow("FirstDigitDelay") << "FirstDigitDelay" << 6 << 4611 << 6 << 6;
        QTest::newRow("StarHashTime") << "StarHashTime" << 4 << 4612 << 4 << 4;
        QTest::newRow("DKey") << "DKey" << 2 << 4613 << 2 << 2;
        // SepCode is the high nibble of 4614 and GroupCode the low one.
        QTest::newRow("SepCode") << "SepCode" << 0xA << 4614 << 0xA0 << 0xA;
        QTest::newRow("GroupCode") << "GroupCode" << 0xB << 4614 << 0x0B << 0xB;
        // 16 & 0xF = 0.
        QTest::newRow("GroupCode 16 masked") << "GroupCode" << 16 << 4614 << 0x00 << 0;
        QTest::newRow("AutoResetTime") << "AutoResetTime" << 5 << 4615 << 5 << 5;
        // Whole-byte fields keep the low byte, so 256 becomes 0.
        QTest::newRow("AutoResetTime 256 masked") << "AutoResetTime" << 256 << 4615 << 0 << 0;
    }
    void dtmfSettings()
    {
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(int, addr);
        QFETCH(int, expected);
        QFETCH(int, decoded);
        Sample s;
        s.config = zeroRecord();
        s.config.dtmf().*dtmfField(field) = Int(value);
        encode(s);
        QByteArray want(8, '\0');
        want[addr - 4608] = char(expected);
        QCOMPARE(at(s, 4608, 8).toHex(), want.toHex());
        Sample d;
        d.image = s.image;
        decode(d);
        QCOMPARE(int(d.config.dtmf().*dtmfField(field)), decoded);
    }

    void dtmfCodes_data()
    {
        QTest::addColumn<int>("slot");  // 0..19 as allDtmfCodes
        QTest::addColumn<int>("len");
        QTest::addColumn<QByteArray>("digits");
        QTest::addColumn<int>("addr");
        QTest::addColumn<QByteArray>("bytes");  // C+0..C+8
        QTest::addColumn<int>("decodedLen");
        QTest::addColumn<QByteArray>("decoded");
        // Each code takes 16 bytes from 4288: 8 bytes of nibbles, a length byte, then 7 zero
        // bytes. '*' is nibble E, so "12*" becomes 12 E0.
        QTest::newRow("12* in PttIdBot") << 0 << 3 << QByteArray("12*") << 4288 << hex("12E0000000000000 03") << 3 << QByteArray("12*");
        // A length beyond the given digits pads with 0 nibbles: "12" with length 5 reads back as
        // "12000".
        QTest::newRow("length 5, digits 12") << 1 << 5 << QByteArray("12") << 4304 << hex("1200000000000000 05") << 5 << QByteArray("12000");
        // '#' is nibble F.
        QTest::newRow("# in StunCode") << 2 << 1 << QByteArray("#") << 4320 << hex("F000000000000000 01") << 1 << QByteArray("#");
        QTest::newRow("16 digits in KillCode") << 3 << 16 << QByteArray("0123456789ABCD*#") << 4336 << hex("0123456789ABCDEF 10") << 16 << QByteArray("0123456789ABCD*#");
        QTest::newRow("Code(0)") << 4 << 4 << QByteArray("9876") << 4352 << hex("9876000000000000 04") << 4 << QByteArray("9876");
        // Slot 19 is at 4288 + 19 × 16 = 4592, and length 2 cuts "12345" to "12".
        QTest::newRow("Code(15), longer text cut") << 19 << 2 << QByteArray("12345") << 4592 << hex("1200000000000000 02") << 2 << QByteArray("12");
        QTest::newRow("empty") << 5 << 0 << QByteArray() << 4368 << hex("0000000000000000 00") << 0 << QByteArray();
        // Lengths outside 0..16 are written as 0, with no digits.
        QTest::newRow("length 20 taken as 0") << 6 << 20 << QByteArray("123") << 4384 << hex("0000000000000000 00") << 0 << QByteArray();
        QTest::newRow("negative length taken as 0") << 7 << -1 << QByteArray("123") << 4400 << hex("0000000000000000 00") << 0 << QByteArray();
    }
    void dtmfCodes()
    {
        QFETCH(int, slot);
        QFETCH(int, len);
        QFETCH(QByteArray, digits);
        QFETCH(int, addr);
        QFETCH(QByteArray, bytes);
        QFETCH(int, decodedLen);
        QFETCH(QByteArray, decoded);
        Sample s;
        s.config = zeroRecord();
        // allDtmfCodes gives the codes in image order, so each one's address is 4288 + slot × 16.
        DtmfCode *c = allDtmfCodes(s.config.dtmf())[std::size_t(slot)];
        c->CodeLen = Int(len);
        c->Digits.set(digits);
        encode(s);
        QCOMPARE(at(s, addr, 9).toHex(), bytes.toHex());
        // The 7 bytes after the length byte stay 0.
        QCOMPARE(at(s, addr + 9, 7), QByteArray(7, '\0'));
        Sample d;
        d.image = s.image;
        decode(d);
        const DtmfCode *e = allDtmfCodes(d.config.dtmf())[std::size_t(slot)];
        QCOMPARE(int(e->CodeLen), decodedLen);
        QCOMPARE(e->Digits.trimmedBytes(), decoded);
    }

    void dtmfLengthByteFFIsEmpty()
    {
        Sample s;
        s.image.fill(0xFF);
        // In an erased image every length byte is 0xFF, which reads as an empty code.
        decode(s);
        for (const DtmfCode *c : allDtmfCodes(s.config.dtmf())) {
            QCOMPARE(int(c->CodeLen), 0);
            QCOMPARE(c->Digits.trimmedBytes(), QByteArray());
        }
        // Code[0] is slot 4 at 4352; a length of 17 is over 16 and gives 0.
        s.image[4352 + 8] = 17;
        // Code[1] at 4368 with length 16 reads its 0xFF digit bytes as F nibbles, i.e. sixteen
        // '#'.
        s.image[4368 + 8] = 16;
        decode(s);
        QCOMPARE(int(s.config.dtmf().Code[0].CodeLen), 0);
        QCOMPARE(s.config.dtmf().Code[1].Digits.trimmedBytes(), QByteArray(16, '#'));
    }

    void message()
    {
        Sample s;
        s.config = zeroRecord();
        // Message lines are 16 bytes each from 4784, and a NUL-set line is padded with 0.
        s.config.msg().MsgLine[0].setWithNul(QByteArray("HELLO"));
        s.config.msg().MsgLine[1].set("0123456789ABCDEF");
        s.config.msg().MsgLine[3].set("A B");
        encode(s);
        QCOMPARE(at(s, 4784, 16).toHex(), hex("48454C4C4F0000000000000000000000").toHex());
        QCOMPARE(at(s, 4800, 16), QByteArray("0123456789ABCDEF"));
        QCOMPARE(at(s, 4816, 16), QByteArray(16, '\0'));
        QCOMPARE(at(s, 4832, 16), QByteArray("A B").leftJustified(16, '\0'));
        Sample d;
        d.image = s.image;
        decode(d);
        // Decoded raw form: the text, one NUL, then blanks up to 16.
        QCOMPARE(d.config.msg().MsgLine[0].raw(), QByteArray("HELLO\0          ", 16));
        QCOMPARE(d.config.msg().MsgLine[1].raw(), QByteArray("0123456789ABCDEF"));
        QCOMPARE(d.config.msg().MsgLine[3].trimmedBytes(), QByteArray("A B"));
        // Reading stops at the first 0xFF; trailing blanks are cut.
        setAt(d, 4784, hex("414220FF4243"));
        // "XY" followed only by blanks decodes as "XY" with a NUL and blank padding.
        setAt(d, 4800, QByteArray("XY    ").leftJustified(16, ' '));
        decode(d);
        QCOMPARE(d.config.msg().MsgLine[0].trimmedBytes(), QByteArray("AB"));
        QCOMPARE(d.config.msg().MsgLine[1].raw(), QByteArray("XY\0             ", 16));
    }

    void featureFlags()
    {
        Sample s;
        s.image.fill(0xFF);
        // Byte 5116 holds the feature bits; the rest of the image is erased.
        s.image[5116] = 0x01;
        decode(s);
        QCOMPARE(int(s.featureBits), 1);
        s.image[5116] = 0x00;
        decode(s);
        QCOMPARE(int(s.featureBits), 0);
        s.image[5116] = 0xF8;  // only bits 3..0 count
        decode(s);
        // 0xF8 & 0x0F = 8.
        QCOMPARE(int(s.featureBits), 8);
        s.image[5116] = 0x06;
        decode(s);
        QCOMPARE(int(s.featureBits), 6);
    }

    void bytesLeftZeroFFOrUntouched()
    {
        Sample s;
        s.config = zeroRecord();
        s.config.ChCount = 1;
        // Only the VFO and no used FM channel, so every memory slot and FM entry is left unused.
        s.config.Ch[0] = channel(129);
        for (FmChannel &f : s.config.RadioFre)
            f.FmEmpty = 1;
        encode(s);
        // True when every byte in [from, to) equals v.
        auto all = [&](int from, int to, int v) {
            for (int a = from; a < to; ++a)
                if (s.image[std::size_t(a)] != v)
                    return false;
            return true;
        };
        QVERIFY(all(32, 4096, 0));          // absent channel slots
        QVERIFY(all(4128, 4160, 0xFF));     // both channel bitmaps
        QVERIFY(all(4160, 4176, 0xFF));     // FM presence
        // The zero gaps lie between written blocks: after the current FM frequency at 4176, after
        // the 12-byte settings from 4272, after the DTMF settings from 4608, after the power-on
        // text from 4640, and after the four message lines from 4784.
        QVERIFY(all(4180, 4192, 0));
        QVERIFY(all(4284, 4288, 0));
        QVERIFY(all(4616, 4640, 0));
        QVERIFY(all(4652, 4784, 0));
        QVERIFY(all(4848, 5088, 0));
        QVERIFY(all(5088, 5104, 0xFF));     // no field owns these: erased
        // The feature-bits byte at 5116 and the three after it are left erased too.
        QVERIFY(all(5116, 5120, 0xFF));
    }

    void decodeKeepsFieldsWithoutAPlace()
    {
        Sample s;
        // Only the image-less fields are set; everything else stays as the default record holds
        // it.
        Gen g(7);
        g.otherFields(s);
        const Configuration before = s.config;
        // An all-0 image still decodes, with every presence bit clear.
        s.image.fill(0x00);
        decode(s);
        const Configuration &w = s.config;
        QCOMPARE(w.Version, before.Version);
        QVERIFY(w.TestFre == before.TestFre);
        QCOMPARE(w.dtmf().AutoAnswer, before.dtmf().AutoAnswer);
        for (auto f : {&FunctionSettings::PriorityCh, &FunctionSettings::ScanMode, &FunctionSettings::Pf1Long,
                       &FunctionSettings::Pf1Short, &FunctionSettings::Pf2Key, &FunctionSettings::FactoryMode,
                       &FunctionSettings::WhisperFunc})
            QCOMPARE(w.opt().*f, before.opt().*f);
        QCOMPARE(int(w.ChCount), 129);  // all present in an all-0 image
    }

    void encodeSeesTheRecordAsTheRadioWillHoldIt()
    {
        Sample s;
        Gen g(11);
        g.imageFields(s);
        g.otherFields(s);
        // A step flag of 3 and a stale ChEmpty on an entry that has a frequency; the expected
        // record holds both as 0.
        s.config.Ch[0].RxStep625 = 3;
        s.config.Ch[0].ChEmpty = 1;
        Configuration expected = s.config;
        expected.Ch[0].RxStep625 = 0;
        expected.Ch[0].ChEmpty = 0;
        // ModelInfo in the expected record comes from the band, as normaliseForImage sets it.
        expected.ModelInfo.ModelName.set(s.band.modelName);
        expected.ModelInfo.BandIdx = Int(s.band.index());
        Configuration normalised = s.config;
        codec::normaliseForImage(normalised, s.band);
        QVERIFY(normalised == expected);
        // The image of a record is that of its normalised form (a step flag of 3
        // would otherwise count in 6.25 kHz steps).
        QCOMPARE(codec::encode(s.config, s.band), codec::encode(normalised, s.band));
    }

    // ---- round trips ----

    void roundTrip()
    {
        // 300 seeds, each giving a different random configuration and band.
        for (quint32 seed = 1; seed <= 300; ++seed) {
            Gen g(seed);
            Sample original;
            original.config = zeroRecord();
            g.imageFields(original);
            g.otherFields(original);
            encode(original);  // normalises ChEmpty and ModelInfo as a write would
            const Configuration expected = original.config;

            // Decode into a different configuration whose fields without an image
            // place are those of the original.
            Gen other(seed + 100000);
            Sample d;
            d.config = zeroRecord();
            other.imageFields(d);
            other.otherFields(d);
            other.copyOtherFields(expected, d.config);
            d.image = original.image;
            decode(d);

            // Compared as text because the raw forms differ in padding.
            QCOMPARE(d.config.ModelInfo.ModelName.text(), expected.ModelInfo.ModelName.text());
            QCOMPARE(d.config.ModelInfo.BandIdx, expected.ModelInfo.BandIdx);

            AppState cmp;
            cmp.FileData = expected;
            cmp.WorkData = d.config;
            cmp.WorkData.ModelInfo = expected.ModelInfo;  // raw form differs: NUL vs blank padding
            // IsModified compares WorkData with FileData, so any image field that decode did not
            // restore shows up here.
            if (IsModified(cmp))
                QFAIL(qPrintable(QStringLiteral("seed %1: decoded configuration differs").arg(seed)));

            // Decode then encode for the band the image names gives back the same bytes.
            SetBandFromIndex(d.band, d.config.ModelInfo.BandIdx);
            d.band.modelName = QString::fromLatin1(d.config.ModelInfo.ModelName.trimmedBytes());
            const auto image = d.image;
            encode(d);
            // The second encode must give the first image byte for byte.
            if (d.image != image)
                QFAIL(qPrintable(QStringLiteral("seed %1: re-encoded image differs").arg(seed)));
        }
    }

    void defaultConfigurationRoundTrip()
    {
        test::TestAppDir dir;
        AppState s;
        dir.init(s);
        SetBandFromIndex(s.band, 48);
        // Encoded for band 48 from the configuration that init left in s.
        const codec::Image image = codec::encode(s.WorkData, s.band);
        AppState d;
        dir.init(d);
        // The decode base is d's own record from init, so its image-less fields match s.
        d.WorkData = codec::decode(image, d.WorkData).config;
        d.FileData = s.WorkData;
        d.WorkData.ModelInfo = d.FileData.ModelInfo;
        // Unused FM channels have 0 bytes, so they come back as "00000000"
        // where a new configuration holds a blank FmFre.
        QVERIFY(IsModified(d));
        // After blanking every FM frequency nothing else may differ.
        for (FmChannel &f : d.WorkData.RadioFre) {
            QCOMPARE(int(f.FmEmpty), 1);
            QCOMPARE(f.FmFre.trimmedBytes(), QByteArray("00000000"));
            f.FmFre.set(QByteArray());
        }
        QVERIFY(!IsModified(d));
    }

    // ---- command line ----

    void cliEncodeDecode()
    {
        test::TestAppDir dir;
        // LX_BIN_DIR comes from the build; the test runs only when the tool exists there.
        const QString cli = QStringLiteral(LX_BIN_DIR "/lx904p-cli");
        if (!QFile::exists(cli))
            QSKIP("lx904p-cli is not built");
        // Runs the tool with the test app directory and waits up to 30 s. It returns the exit
        // code, or −1 when the process did not exit normally.
        auto run = [&](const QStringList &args, QByteArray *err = nullptr) {
            QProcess p;
            p.start(cli, QStringList{QStringLiteral("--app-dir"), dir.appDir()} + args);
            p.waitForFinished(30000);
            if (err)
                *err = p.readAllStandardError();
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        const QString dat = dir.file("a.dat"), bin = dir.file("a.bin"), back = dir.file("b.dat");
        QCOMPARE(run({"new", "--band", "48", "-o", dat}), 0);
        QCOMPARE(run({"encode", dat, "-o", bin}), 0);
        QFile f(bin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray image = f.readAll();
        f.close();
        // A full image is 5120 bytes.
        QCOMPARE(image.size(), 5120);
        QCOMPARE(image.left(3).toHex(), hex("0153D8").toHex());  // 435 MHz at 5 kHz
        // Byte 5111 holds the band index chosen with --band.
        QCOMPARE(int(quint8(image[5111])), 48);

        // A base file keeps what the image has no place for.
        AppState base;
        dir.init(base);
        // Values in image-less fields that differ from a new configuration's.
        base.WorkData.TestFre[3].TestRxFre.set("12345678");
        base.WorkData.opt().Pf2Key = 9;
        QVERIFY(SaveDataFile(base, dir.file("base.dat"), nullptr));
        // With --base, the base file's record is what the image is decoded onto.
        QCOMPARE(run({"decode", bin, "--base", dir.file("base.dat"), "-o", back}), 0);
        AppState d;
        dir.init(d);
        QCOMPARE(LoadDataFile(d, back, nullptr), LoadOutcome::Loaded);
        QCOMPARE(d.WorkData.TestFre[3].TestRxFre.trimmedBytes(), QByteArray("12345678"));
        QCOMPARE(int(d.WorkData.opt().Pf2Key), 9);
        QCOMPARE(d.band.index(), 48);
        // The image from the new configuration decodes to two entries, the VFO among them.
        QCOMPARE(int(d.WorkData.ChCount), 2);

        // Not an image: refused with a reason, exit 1; bad usage: exit 2.
        QFile shortFile(dir.file("short.bin"));
        QVERIFY(shortFile.open(QIODevice::WriteOnly));
        // One byte short of a full image.
        shortFile.write(image.left(5119));
        shortFile.close();
        QByteArray err;
        QCOMPARE(run({"decode", dir.file("short.bin"), "-o", dir.file("c.dat")}, &err), 1);
        // The message names the required size, and no output file is made.
        QVERIFY2(err.contains("5120"), err.constData());
        QVERIFY(!QFile::exists(dir.file("c.dat")));
        // Without -o, decode and encode are usage errors with exit 2; a missing input file gives
        // exit 1.
        QCOMPARE(run({"decode", bin}), 2);
        QCOMPARE(run({"encode", dat}), 2);
        QCOMPARE(run({"encode", dir.file("missing.dat"), "-o", dir.file("x.bin")}), 1);
    }

};

QTEST_GUILESS_MAIN(TestImageCodec)
#include "test_image_codec.moc"
