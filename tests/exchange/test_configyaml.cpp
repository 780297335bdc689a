// The whole configuration as YAML text: random configurations go through the
// text and back without losing a byte, a hand edit lands in exactly the fields
// it touches, a mistake is named by line and column, and a text that leaves a
// section out keeps the base's.

#include "channels/writeback.h"
#include "exchange/configyaml.h"
#include "model/conversions.h"
#include "state/datafile.h"
#include "state/newconfig.h"
#include "state/recordinvariants.h"
#include "support/testenv.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace lx;
using namespace lx::exchange;
using namespace lx::test;

namespace {

// A value the windows offer most of the time, any 16-bit value now and then.
Int pick(QRandomGenerator &g, int lo, int hi)
{
    // One draw in twenty gives any signed 16-bit value, one gives a value one to five above the
    // window's top (hi+1 to hi+5), and the other eighteen stay within lo..hi; pick(g, 0, 1) thus
    // returns 0 or 1 nine times in ten.
    const int r = g.bounded(20);
    if (r == 0)
        return Int(g.bounded(-32768, 32768));
    if (r == 1)
        return Int(hi + 1 + g.bounded(5));
    return Int(g.bounded(lo, hi + 1));
}

template <std::size_t N>
void randomText(QRandomGenerator &g, FixedText<N> &f, const char *alphabet)
{
    QByteArray t;
    // The length runs from 0 to N inclusive, so some texts fill the field exactly and some leave
    // it empty.
    const int len = g.bounded(int(N) + 1);
    const QByteArray a(alphabet);
    for (int i = 0; i < len; ++i)
        t.append(a.at(g.bounded(int(a.size()))));
    // Six draws in eight store the text with set, one with setWithNul, and one ignores the drawn
    // text and overwrites every byte of the field with random bytes.
    switch (g.bounded(8)) {
    case 0: f.setWithNul(t); break;  // as the image decoder leaves it
    case 1:                          // any bytes at all
        for (char &c : f.b)
            c = char(g.bounded(256));
        break;
    default: f.set(t); break;
    }
}

template <std::size_t N>
void randomFrequency(QRandomGenerator &g, FixedText<N> &f, qint64 lo, qint64 hi)
{
    // r picks the form: 0 fills the field with 'F', 1 stores an empty text, 2 random digits, F and
    // spaces, 3 any number that fits N digits, 4 a value inside lo..hi, and 5 to 11 such a value
    // snapped down to a raster.
    const int r = g.bounded(12);
    if (r == 0) {
        f.fill('F');
    } else if (r == 1) {
        f.set(QByteArray());
    } else if (r == 2) {
        randomText(g, f, "0123456789F ");
    } else {
        // Mostly on the 5 or 6.25 kHz raster within the band, sometimes anywhere.
        qint64 u = lo + qint64(g.bounded(quint64(hi - lo + 1)));
        // The units are those of the frequency texts, so 500 is 5 kHz and 625 is 6.25 kHz;
        // 43851234 snaps to 43851000 on the 5 kHz raster (43851234 % 500 is 234).
        if (r > 4)
            u -= u % (g.bounded(2) ? 500 : 625);
        if (r == 3) {
            // limit becomes 10^N, so the value drawn for r == 3 always fits the field's N digits
            // once zero-padded.
            qint64 limit = 1;
            for (std::size_t i = 0; i < N; ++i)
                limit *= 10;
            u = qint64(g.bounded(quint64(limit)));
        }
        f.set(QByteArray::number(u).rightJustified(qsizetype(N), '0'));
    }
}

const char *kNameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";

Configuration randomConfiguration(QRandomGenerator &g)
{
    // Starting from the zero record, every field the generator leaves alone is zero.
    Configuration d = zeroRecord();
    // One version in ten is a four-byte text holding a NUL, which the leaving checks must refuse
    // unless makeLeavable mends it.
    d.Version.set(g.bounded(10) ? QByteArray("V100") : QByteArray("V9\0x", 4));
    const QStringList bands = BandListTexts();
    // One draw in fifteen takes band index 200, which is not in the band list, so the frequency
    // checks of an unknown band are exercised too.
    d.ModelInfo.BandIdx = g.bounded(15) ? Int(BandIndex(bands.at(g.bounded(int(bands.size()))))) : Int(200);
    randomText(g, d.ModelInfo.ModelName, "LX904P-");
    BandState band;
    SetBandFromIndex(band, d.ModelInfo.BandIdx);
    // The band limits scaled to the frequency texts' units, e.g. 400 MHz becomes 40000000, the
    // eight-digit form of "400.00000".
    const qint64 lo = qint64(band.BandLow * 100000), hi = qint64(band.BandHigh * 100000);

    QList<int> numbers;
    for (int n = 1; n <= kVfoChannel; ++n)
        numbers.append(n);
    // A Fisher-Yates shuffle of 1..kVfoChannel: the channels get distinct numbers in random order,
    // and the VFO number may land anywhere or not at all.
    for (int i = int(numbers.size()) - 1; i > 0; --i)
        numbers.swapItemsAt(i, g.bounded(i + 1));
    // From no channels up to a full table.
    d.ChCount = Int(g.bounded(kMaxChannels + 1));
    for (int i = 0; i < d.ChCount; ++i) {
        Channel &c = d.Ch[std::size_t(i)];
        c.ChNo = Int(numbers[i]);
        // One channel in ten is marked empty.
        c.ChEmpty = Int(g.bounded(10) ? 0 : 1);
        randomFrequency(g, c.RxFre, lo, hi);
        // The direction is mostly 0 to 2, and one time in twelve any byte.
        c.OffsetDir = Byte(g.bounded(12) ? g.bounded(3) : g.bounded(256));
        randomFrequency(g, c.OffsetFre, 0, 1000000);
        // With no shift, three in four channels get an all-zero offset and the rest keep a random
        // one.
        if (c.OffsetDir == 0 && g.bounded(4))
            c.OffsetFre.set("0000000");
        // Two channels in three have no tone; the others draw a code, now and then outside the
        // code list.
        c.CTCSS_DCS_Decode = g.bounded(3) ? Int(0) : pick(g, 0, kToneCodeCount - 1);
        c.CTCSS_DCS_Encode = g.bounded(3) ? Int(0) : pick(g, 0, kToneCodeCount - 1);
        c.RxStep625 = pick(g, 0, 1);
        c.OffsetStep625 = pick(g, 0, 1);
        c.VoiceEncrypt = pick(g, 0, 1);
        c.BCLockout = pick(g, 0, 2);
        c.Reverse_TalkAround = pick(g, 0, 1);
        c.TxInhibit = pick(g, 0, 1);
        c.Talkaround = pick(g, 0, 1);
        c.ChSpareA = g.bounded(5) ? Int(0) : pick(g, 0, 100);
        c.PTTID = pick(g, 0, 3);
        c.Whisper = pick(g, 0, 1);
        c.W_N = pick(g, 0, 2);
        c.OptSignal = pick(g, 0, 1);
        c.Compander = pick(g, 0, 1);
        c.Scrambler = pick(g, 0, 1);
        c.TXPower = pick(g, 0, 1);
        c.Call = pick(g, 0, kDtmfCodes);
        c.ScanSkip = pick(g, 0, 1);
        randomText(g, c.ChName, kNameChars);
        randomText(g, c.IdCode, "0123456789");
        // Half of the channels leave the maximum length at 0, and the rest draw mostly from 3 to
        // 6.
        c.IdCodeMaxLen = g.bounded(2) ? Int(0) : pick(g, 3, 6);
        c.SignalRelation = pick(g, 0, 1);
    }
    for (FmChannel &f : d.RadioFre) {
        // pick(g, 1, 1) mostly yields 1, but sometimes 2 to 6 or any 16-bit value.
        f.FmEmpty = g.bounded(3) ? Int(0) : pick(g, 1, 1);
        // 65 to 108 MHz in the same units as the channel frequencies.
        randomFrequency(g, f.FmFre, 6500000, 10800000);
    }
    for (TestFrequency &t : d.TestFre) {
        randomFrequency(g, t.TestRxFre, lo, hi);
        randomFrequency(g, t.TestTxFre, lo, hi);
    }
    FunctionSettings &o = d.opt();
    // kOptFeatLeadingInts lists pointers to members, so every setting named there gets its own
    // draw.
    for (Int FunctionSettings::*m : kOptFeatLeadingInts)
        o.*m = pick(g, 0, 9);
    o.CurCh = pick(g, 1, 128);
    o.PriorityCh = pick(g, 0, 128);
    o.CurFmCh = pick(g, 1, 20);
    randomText(g, o.PowerOnText, "ABCDEFGH 0123456789");
    o.ChDispSub = pick(g, 0, 1);
    o.AlarmKey = pick(g, 0, 1);
    DtmfSettings &t = d.dtmf();
    for (Int DtmfSettings::*m : kDtmfInts)
        t.*m = pick(g, 0, 16);
    for (DtmfCode *c : allDtmfCodes(t)) {
        randomText(g, c->Digits, "0123456789ABCD*#");
        // Three codes in four carry a length equal to their trimmed digits, and the rest a length
        // that may disagree with them.
        c->CodeLen = g.bounded(4) ? Int(c->Digits.trimmedBytes().size()) : pick(g, 0, 16);
    }
    for (auto &line : d.msg().MsgLine)
        randomText(g, line, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdef0123456789!?");
    return d;
}

// Mends what a record needs to leave the program (the data version, the VFO,
// the channels the settings name, receive frequencies inside a known band),
// keeping every other oddity the generator made.
void makeLeavable(QRandomGenerator &g, Configuration &d)
{
    // A version the leaving checks accept; the other mends below are needed only for the fields
    // they touch.
    d.Version.set("V100");
    BandState band;
    SetBandFromIndex(band, d.ModelInfo.BandIdx);
    const qint64 lo = qint64(band.BandLow * 100000), hi = qint64(band.BandHigh * 100000);
    // Receive frequencies are mended only for a known band, so records with band 200 keep theirs
    // as drawn.
    if (IsKnownBand(d.ModelInfo.BandIdx)) {
        for (int i = 0; i < d.ChCount; ++i) {
            Channel &c = d.Ch[std::size_t(i)];
            const QByteArray rx = c.RxFre.trimmedBytes();
            bool digits = !rx.isEmpty();
            for (char ch : rx)
                digits = digits && ch >= '0' && ch <= '9';
            // Empty texts and all-F texts are left as they are; only other non-digit texts or
            // out-of-band numbers get a new in-band value.
            if (rx.isEmpty() || rx == "FFFFFFFF")
                continue;
            if (!digits || rx.toLongLong() < lo || rx.toLongLong() > hi)
                c.RxFre.set(QByteArray::number(lo + qint64(g.bounded(quint64(hi - lo + 1)))).rightJustified(8, '0'));
        }
    }
    // With no VFO channel: with no channels at all, entry 0 becomes a new VFO entry; otherwise the
    // last channel is renumbered to the VFO.
    if (FindChannel(d, kVfoChannel) < 0) {
        if (d.ChCount == 0)
            d.Ch[0] = newChannelEntry(kVfoChannel, QByteArray());
        // std::max keeps the index at 0 when ChCount is 0, where the entry was just set up.
        d.Ch[std::size_t(std::max(0, d.ChCount - 1))].ChNo = kVfoChannel;
        // The count rises only from 0 to 1; otherwise the renumbered channel is already counted.
        d.ChCount = std::max<Int>(d.ChCount, 1);
    }
    // The memory channels are every number below the VFO; the settings below may refer only to
    // these.
    QList<int> memory;
    for (int i = 0; i < d.ChCount; ++i)
        if (d.Ch[std::size_t(i)].ChNo < kVfoChannel)
            memory << d.Ch[std::size_t(i)].ChNo;
    FunctionSettings &o = d.opt();
    if (o.PriorityCh != 0 && !memory.contains(o.PriorityCh))
        o.PriorityCh = memory.isEmpty() || g.bounded(2) ? Int(0) : Int(memory.at(g.bounded(int(memory.size()))));
    if ((o.CurCh != 0 || o.RadioWorkMode != 0) && !memory.contains(o.CurCh)) {
        if (memory.isEmpty()) {
            // With no memory channel, neither a current channel nor a nonzero work mode can stand,
            // so both drop to 0.
            o.CurCh = 0;
            o.RadioWorkMode = 0;
        } else {
            o.CurCh = Int(memory.at(g.bounded(int(memory.size()))));
        }
    }
}

// Band 48 (400-470 MHz), a new configuration and three channels set up
// through the channel windows' rules.
void freshState(const TestAppDir &dir, AppState &s)
{
    dir.init(s);
    SetBandFromIndex(s.band, 48);
    NewConfiguration(s);
    ChannelWriter &w = WriteBackRules();
    // Each commit goes through the same rules as an edit in the window, so fields the rules derive
    // are set as the window would set them.
    w.commit(s, nullptr, 5, FieldRxFre, QStringLiteral("438.50000"));
    // Given after the receive frequency, so handEditLandsInItsFields can expect the transmit
    // frequency to keep its 7.4 MHz shift when the receive frequency moves.
    w.commit(s, nullptr, 5, FieldTxFre, QStringLiteral("431.10000"));
    w.commit(s, nullptr, 5, FieldChName, QStringLiteral("RPT5"));
    w.commit(s, nullptr, 5, FieldEncode, QStringLiteral("9"));
    w.commit(s, nullptr, 7, FieldRxFre, QStringLiteral("446.00625"));
    // Decode code 70 is written as D023N in the text, which the edit tests below look for.
    w.commit(s, nullptr, 7, FieldDecode, QStringLiteral("70"));
    s.WorkData.opt().SqlLevel = 3;
    // The model section is kept in step with the band used by the rules.
    s.WorkData.ModelInfo.BandIdx = Int(s.band.index());
    s.WorkData.ModelInfo.ModelName.set("LX904P");
}

// The text with one line changed: the first line at or after the line holding
// `after` that holds `from`.
QByteArray edited(const QByteArray &text, const QByteArray &after, const QByteArray &from, const QByteArray &to)
{
    QList<QByteArray> lines = text.split('\n');
    bool past = false;
    for (QByteArray &l : lines) {
        // Once the anchor line has been seen, past stays true, so `from` may sit on any later
        // line.
        past = past || l.contains(after);
        if (past && l.contains(from)) {
            // Every occurrence of `from` on that one line is replaced, and only on that line.
            l.replace(from, to);
            return lines.join('\n');
        }
    }
    // An empty result means nothing matched; chained calls hand the empty text on, so one check
    // after the last call covers them all.
    return {};
}

QString problems(const YamlImport &r)
{
    QStringList l;
    // One problem per line, for failure messages.
    for (const YamlProblem &p : r.problems)
        l << yamlProblemText(p, {});
    return l.join(QLatin1Char('\n'));
}

} // namespace

class TestConfigYaml : public QObject {
    Q_OBJECT

    TestAppDir dir_;

private slots:
    void randomConfigurationsRoundTrip();
    void handEditLandsInItsFields();
    void mistakesNamedByLineAndColumn_data();
    void mistakesNamedByLineAndColumn();
    void missingSectionsKeepTheBase();
    void valuesTheWindowsCannotShowAreStored();
    void valuesNoListOffersAreRefused_data();
    void valuesNoListOffersAreRefused();
    void removingTheToneSettlesTheBusyLock();
};

void TestConfigYaml::randomConfigurationsRoundTrip()
{
    AppState s;
    dir_.init(s);
    // A fixed seed, so every run draws the same 300 configurations and a failing round number can
    // be reproduced.
    QRandomGenerator g(904);
    int stored = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        Configuration d;
        Configuration made = randomConfiguration(g);
        // Most rounds are records that may leave the program; the others must be refused whole.
        if (round % 5 != 0)
            makeLeavable(g, made);
        // The record first goes through the byte decoder, so d and `bytes` hold what the program
        // itself would hold.
        QVERIFY(recordFromBytes(recordToBytes(made), d));
        const QByteArray bytes = recordToBytes(d);
        const QByteArray text = toYaml(d, s, WriteBackRules());
        // Counts the values written in the stored form, i.e. those the normal notation cannot
        // show.
        stored += int(text.count(": !stored"));
        const YamlImport back = fromYaml(text, nullptr, s, WriteBackRules());
        // The channel references are checked only when the record itself passes the leaving
        // checks, so the first fault found is reported.
        const QString fault = CheckRecordLeaving(d).isEmpty() ? CheckChannelReferences(d) : CheckRecordLeaving(d);
        if (!fault.isEmpty()) {
            QVERIFY2(!back.ok(), qPrintable(QStringLiteral("round %1 taken: %2").arg(round).arg(fault)));
            // A refused text yields a default configuration, never a partly filled one.
            QCOMPARE(recordToBytes(back.config), recordToBytes(Configuration{}));
            ++refused;
            continue;
        }
        if (!back.ok())
            QFAIL(qPrintable(QStringLiteral("round %1:\n%2\n%3").arg(round).arg(problems(back), QString::fromUtf8(text))));
        if (recordToBytes(back.config) != bytes) {
            // Comparing the texts first makes the failure show which line moved.
            QCOMPARE(toYaml(back.config, s, WriteBackRules()), text);  // names the field that moved
            QFAIL(qPrintable(QStringLiteral("round %1: the bytes differ where the text does not").arg(round)));
        }
        QCOMPARE(toYaml(back.config, s, WriteBackRules()), text);
    }
    QVERIFY(stored > 0);  // the generator did reach values only the stored form can hold
    // At least one record must be refused, but fewer than 200 of the 300.
    QVERIFY(refused > 0 && refused < 200);
}

void TestConfigYaml::handEditLandsInItsFields()
{
    AppState s;
    freshState(dir_, s);
    const Configuration before = s.WorkData;
    const QByteArray text = toYaml(before, s, WriteBackRules());

    // Each edit is anchored after the key line of its channel or section, so only that channel's
    // line changes.
    QByteArray changed = edited(text, "  5:", "RX Frequency: 438.50000", "RX Frequency: 438.51250");
    // 100.0 is a CTCSS tone, code 13 per the expected record below.
    changed = edited(changed, "  7:", "CTCSS/DCS Decode: D023N", "CTCSS/DCS Decode: 100.0");
    changed = edited(changed, "function settings:", "Squelch Level: 3", "Squelch Level: 7");
    QVERIFY(!changed.isEmpty());

    // With `before` as the base, every field the text does not change keeps its value.
    const YamlImport r = fromYaml(changed, &before, s, WriteBackRules());
    QVERIFY2(r.ok(), qPrintable(problems(r)));
    Configuration want = before;
    Channel &c5 = want.Ch[std::size_t(FindChannel(want, 5))];
    c5.RxFre.set("43851250");
    c5.RxStep625 = 1;  // 438.5125 MHz is on the 6.25 kHz raster only
    want.Ch[std::size_t(FindChannel(want, 7))].CTCSS_DCS_Decode = 13;
    want.opt().SqlLevel = 7;
    QCOMPARE(r.config.Ch[std::size_t(FindChannel(r.config, 5))].RxFre.text(), QStringLiteral("43851250"));
    // The whole record is compared, so any field besides the three edited ones that changed fails
    // the test.
    QCOMPARE(recordToBytes(r.config), recordToBytes(want));
    // The shift stays: the transmit frequency moved with the receive one.
    QCOMPARE(TxColumnText(c5.RxFre.text(), c5.OffsetFre.text(), c5.OffsetDir, false, s.band), QStringLiteral("431.11250"));
}

void TestConfigYaml::mistakesNamedByLineAndColumn_data()
{
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("column");  // of the value or key named

    // Columns are 1-based, at the start of the value: four spaces of indent and "CTCSS/DCS Decode:
    // " take 22 characters, so the value starts at column 23.
    QTest::newRow("tone typo") << QByteArray("  7:") << QByteArray("D023N") << QByteArray("D023X") << kYamlBadValue << 23;
    // Four spaces and "RX Frequency: " take 18 characters, so the value is at column 19.
    QTest::newRow("frequency typo") << QByteArray("  5:") << QByteArray("438.50000") << QByteArray("438,50000") << kYamlBadValue << 19;
    // For an unknown key the column is that of the key, after the four spaces of indent.
    QTest::newRow("key typo") << QByteArray("  5:") << QByteArray("TX Power:") << QByteArray("TX Pwer:") << kYamlUnknownKey << 5;
    QTest::newRow("setting typo") << QByteArray("function settings:") << QByteArray("Squelch Level: 3")
                                  << QByteArray("Squelch Level: 12") << kYamlBadValue << 18;
    // 520 MHz lies outside band 48, so the value parses but cannot be kept.
    QTest::newRow("out of band") << QByteArray("  5:") << QByteArray("438.50000") << QByteArray("520.00000") << kYamlNotKept << 19;
    // Anchored on "channels:", so the first channel key line, channel 5's, is renumbered; its
    // column 3 follows the two spaces of indent.
    QTest::newRow("channel 130") << QByteArray("channels:") << QByteArray("  5:") << QByteArray("  130:") << kYamlBadChannel << 3;
    // Column 0 marks a row whose line is checked only as a lower bound.
    QTest::newRow("broken YAML") << QByteArray("  5:") << QByteArray("Channel Name: \"RPT5\"") << QByteArray("Channel Name: \"RPT5")
                                 << kYamlSyntax << 0;
}

void TestConfigYaml::mistakesNamedByLineAndColumn()
{
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, id);
    QFETCH(int, column);
    AppState s;
    freshState(dir_, s);
    const QByteArray text = toYaml(s.WorkData, s, WriteBackRules());
    const QByteArray bad = edited(text, after, from, to);
    QVERIFY(!bad.isEmpty());
    int line = 0;
    const QList<QByteArray> lines = bad.split('\n');
    // The 1-based number of the edited line, found the same way edited located it.
    for (int i = 0, past = 0; i < lines.size() && !line; ++i) {
        past = past || lines[i].contains(after);
        if (past && lines[i].contains(to))
            line = i + 1;
    }
    const YamlImport r = fromYaml(bad, &s.WorkData, s, WriteBackRules());
    QVERIFY(!r.ok());
    QCOMPARE(r.problems.first().message.id, id);
    if (column) {
        QCOMPARE(r.problems.first().line, line);
        QCOMPARE(r.problems.first().column, column);
    } else {
        QVERIFY(r.problems.first().line >= line);  // the parser sees an unclosed quote where it ends
    }
    // The shown message begins with the same line number the problem carries.
    QVERIFY(yamlProblemText(r.problems.first(), [&](int i) { return s.langText(i); })
                .startsWith(QStringLiteral("Line %1, column").arg(r.problems.first().line)));
    QCOMPARE(recordToBytes(r.config), recordToBytes(Configuration{}));  // nothing comes out
}

void TestConfigYaml::missingSectionsKeepTheBase()
{
    AppState s;
    freshState(dir_, s);
    const Configuration source = s.WorkData;
    // A text of only its model, one channel with only its name, and a message line.
    // The current channel must be one of the text's channels.
    const QByteArray partial = "model:\n  Frequency Band: " + BandTextOf(48).toUtf8() +
                               "\nchannels:\n  7:\n    Channel Name: \"NEW7\"\nembedded message:\n  2: \"HELLO\"\n"
                               "function settings:\n  Current Channel: 7\n";
    // The base differs from the source in fields the partial text never names, so the result shows
    // they come from the base.
    Configuration base = source;
    base.opt().SqlLevel = 8;
    base.RadioFre[3].FmEmpty = 0;
    base.RadioFre[3].FmFre.set("09050000");
    base.dtmf().Code[2].CodeLen = 3;
    base.dtmf().Code[2].Digits.set("123");

    const YamlImport r = fromYaml(partial, &base, s, WriteBackRules());
    QVERIFY2(r.ok(), qPrintable(problems(r)));
    Configuration want = base;
    // The text's channel section replaces the base's channel list: the base's channel 5 and the
    // others it does not list are gone.
    want.Ch.fill(Channel{});
    want.ChCount = 2;  // the VFO the text leaves out stays
    // Channel 7 keeps all of its base fields except the name the text gives.
    want.Ch[0] = base.Ch[std::size_t(FindChannel(base, 7))];
    want.Ch[0].ChName.set("NEW7");
    want.Ch[1] = base.Ch[std::size_t(FindChannel(base, kVfoChannel))];
    // Message key 2 lands in MsgLine[1]: the keys count from 1.
    want.msg().MsgLine[1].set("HELLO");
    want.opt().CurCh = 7;
    QCOMPARE(recordToBytes(r.config), recordToBytes(want));

    // Without a base, what the text leaves out is a new configuration's.
    // A new channel needs its receive frequency, as in the channel table.
    QByteArray withRx = partial;
    // Inserted before the name line, in channel 7's block.
    withRx.replace("    Channel Name:", "    RX Frequency: 446.00625\n    Channel Name:");
    const YamlImport fresh = fromYaml(withRx, nullptr, s, WriteBackRules());
    QVERIFY2(fresh.ok(), qPrintable(problems(fresh)));
    AppState n;
    dir_.init(n);
    SetBandFromIndex(n.band, 48);
    NewConfiguration(n);
    // The only setting the text gives; all the others must match a new configuration.
    n.WorkData.opt().CurCh = 7;
    QCOMPARE(fresh.config.opt(), n.WorkData.opt());
    QCOMPARE(fresh.config.RadioFre, n.WorkData.RadioFre);
    QCOMPARE(fresh.config.ChCount, Int(2));
    QCOMPARE(fresh.config.Ch[1].ChNo, kVfoChannel);
    QCOMPARE(fresh.config.Ch[0].ChName.text(), QStringLiteral("NEW7"));
}

void TestConfigYaml::valuesTheWindowsCannotShowAreStored()
{
    AppState s;
    freshState(dir_, s);
    Configuration d = s.WorkData;
    Channel &c = d.Ch[std::size_t(FindChannel(d, 5))];
    c.TXPower = 7;        // no entry of the power list
    c.RxFre.set("52000000");  // outside 400-470 MHz: the rules would clamp it
    d.opt().SqlLevel = 40;
    // The NUL-terminated form of "HI" must come back with its own bytes, so the text marks it
    // !nul.
    d.msg().MsgLine[0].setWithNul(QByteArray("HI"));  // as the radio gives it: the same text, its own bytes
    d.msg().MsgLine[1].set(QByteArray("A\x01" "B"));
    const QByteArray text = toYaml(d, s, WriteBackRules());
    QVERIFY2(text.contains("TX Power: !stored 7"), text.constData());
    QVERIFY2(text.contains("RX Frequency: !stored \"52000000\""), text.constData());
    QVERIFY2(text.contains("Squelch Level: !stored 40"), text.constData());
    QVERIFY2(text.contains("1: !nul \"HI\""), text.constData());
    // The stored form shows the whole 16-byte field, the control byte as \x01 and the 13 spaces
    // set pads with.
    QVERIFY2(text.contains("2: !stored \"A\\x01B             \""), text.constData());
    const YamlImport r = fromYaml(text, nullptr, s, WriteBackRules());
    QVERIFY2(r.ok(), qPrintable(problems(r)));
    // Read without a base, the text alone must rebuild every byte of d.
    QCOMPARE(recordToBytes(r.config), recordToBytes(d));
}

// What the channel edit window does not offer, a text may not store: each
// refusal names the line and column of the value and why.
void TestConfigYaml::valuesNoListOffersAreRefused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("reason");
    // Each row's reason is a piece of text the shown message must contain.
    QTest::newRow("tone lock without a decode tone")
        << QByteArray("Busy Channel Lockout: Off") << QByteArray("Busy Channel Lockout: CTCSS/DCS") << "decode tone";
    QTest::newRow("auto-dial on an empty DTMF code")
        << QByteArray("Auto-Dial Memory: Off") << QByteArray("Auto-Dial Memory: 5") << "DTMF code 5";
    // The edit is anchored after "  5:", so channel 5's ID code is the one changed.
    QTest::newRow("ID code of two digits") << QByteArray("\"000\"") << QByteArray("\"12\"") << "\"12\"";
}

void TestConfigYaml::valuesNoListOffersAreRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, reason);
    AppState s;
    freshState(dir_, s);
    // Channel 5 without its decode tone, and DTMF code 5 empty.
    QVERIFY(WriteBackRules().commit(s, nullptr, 5, FieldDecode, QStringLiteral("0")));
    // Code[4] is DTMF code 5: the codes count from 1 in the text.
    s.WorkData.dtmf().Code[4].CodeLen = 0;
    const QByteArray text = toYaml(s.WorkData, s, WriteBackRules());
    const QByteArray bad = edited(text, "  5:", from, to);
    QVERIFY(!bad.isEmpty());
    const YamlImport r = fromYaml(bad, &s.WorkData, s, WriteBackRules());
    QVERIFY(!r.ok());
    // Only the edited value is refused; the rest of the text is accepted.
    QCOMPARE(r.problems.size(), 1);
    QCOMPARE(r.problems.first().message.id, kYamlRefused);
    const QList<QByteArray> lines = bad.split('\n');
    // The reported line, counted from 1, must be the edited one.
    QVERIFY(lines.value(r.problems.first().line - 1).contains(to));
    const QString said = yamlProblemText(r.problems.first(), [&](int i) { return s.langText(i); });
    QVERIFY2(said.contains(reason), qPrintable(said));
}

// Removing a decode tone through a text drops a tone lock to carrier, as the
// window does, when the text does not give the lock itself.
void TestConfigYaml::removingTheToneSettlesTheBusyLock()
{
    AppState s;
    freshState(dir_, s);
    // The tone lock is set before the text removes the tones.
    QVERIFY(WriteBackRules().commit(s, nullptr, 5, FieldBcLockout, QStringLiteral("2")));
    const Configuration base = s.WorkData;
    // The section lists every channel kept: the current channel 1 too.
    const QByteArray text = "channels:\n  1: {}\n  5:\n    CTCSS/DCS Decode: Off\n    CTCSS/DCS Encode: Off\n";
    const YamlImport r = fromYaml(text, &base, s, WriteBackRules());
    QVERIFY2(r.ok(), qPrintable(problems(r)));
    const Channel &c = r.config.Ch[std::size_t(FindChannel(r.config, 5))];
    QCOMPARE(int(c.CTCSS_DCS_Decode), 0);
    // The lock drops from 2 to 1, as when the tone is removed in the window.
    QCOMPARE(int(c.BCLockout), 1);
    // Given as stored, the lock is kept as it stands.
    const YamlImport kept = fromYaml(QByteArray(text).append("    Busy Channel Lockout: !stored 2\n"), &base, s, WriteBackRules());
    QVERIFY2(kept.ok(), qPrintable(problems(kept)));
    QCOMPARE(int(kept.config.Ch[std::size_t(FindChannel(kept.config, 5))].BCLockout), 2);
}

QTEST_GUILESS_MAIN(TestConfigYaml)
#include "test_configyaml.moc"
