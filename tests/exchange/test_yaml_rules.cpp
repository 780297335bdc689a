// The YAML door keeps the rule book: a data version the program does not
// write, a band change that leaves channels outside the band, FM frequencies
// the FM window would clamp or snap, settings naming channels the text left
// out, and a second document are refused with line and field; a VFO the text
// leaves out stays.

#include "channels/writeback.h"
#include "codec/image_codec.h"
#include "exchange/configyaml.h"
#include "model/frequency.h"
#include "state/datafile.h"
#include "state/newconfig.h"
#include "state/recordinvariants.h"
#include "support/testenv.h"

#include <QtTest>

using namespace lx;
using namespace lx::exchange;
using namespace lx::test;

namespace {

// Band 48 (400-470 MHz): channels 1 to 8 at 435.00 to 442.00 MHz, channel 3
// the priority channel, channel 2 the current one, the VFO at 440.0125 MHz.
void baseState(const TestAppDir &dir, AppState &s)
{
    dir.init(s);
    // The configuration starts in band 48 and holds eight channels, a VFO and settings that later
    // checks rely on.
    SetBandFromIndex(s.band, 48);
    NewConfiguration(s);
    ChannelWriter &w = WriteBackRules();
    for (int no = 1; no <= 8; ++no)
        QVERIFY(w.commit(s, nullptr, no, FieldRxFre, QStringLiteral("%1.00000").arg(434 + no)).ok);
    QVERIFY(w.commit(s, nullptr, kVfoChannel, FieldRxFre, QStringLiteral("440.01250")).ok);
    // These settings are set directly on the record, bypassing the writer's rules.
    s.WorkData.opt().PriorityCh = 3;
    s.WorkData.opt().CurCh = 2;
    s.WorkData.opt().RadioWorkMode = 1;
    s.WorkData.ModelInfo.BandIdx = 48;
    // An empty string means the record passes CheckRecordLeaving, so a broken setup fails the test
    // here, before any YAML is read.
    QCOMPARE(CheckRecordLeaving(s.WorkData), QString());
}

// With no language lookup the text serves only as a failure message.
QString problems(const YamlImport &r)
{
    QStringList l;
    for (const YamlProblem &p : r.problems)
        l << yamlProblemText(p, {});
    return l.join(QLatin1Char('\n'));
}

// Looks up message texts in the state's language so the tests can search the wording a user would
// read.
QString rendered(const YamlImport &r, const AppState &s)
{
    QStringList l;
    for (const YamlProblem &p : r.problems)
        l << yamlProblemText(p, [&](int id) { return s.langText(id); });
    return l.join(QLatin1Char('\n'));
}

} // namespace

class TestYamlRules : public QObject {
    Q_OBJECT

    TestAppDir dir_;

private slots:
    void dataVersion_data();
    void dataVersion();
    void bandChangeNamesTheChannelsOutside();
    void bandChangeKeepsChannelsThatFit();
    void fmFrequenciesTheWindowWouldChange_data();
    void fmFrequenciesTheWindowWouldChange();
    void fmExportStoresWhatTheWindowWouldChange();
    void settingsNameChannelsOfTheText();
    void vfoLeftOutStays();
    void secondDocumentRefused();
};

void TestYamlRules::dataVersion_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("taken");
    // Only the exact text V100 is taken; case changes, other versions, an empty string and a
    // !stored form are all refused.
    QTest::newRow("ABCD") << QByteArray("\"ABCD\"") << false;
    QTest::newRow("V200") << QByteArray("\"V200\"") << false;
    QTest::newRow("v100") << QByteArray("\"v100\"") << false;
    QTest::newRow("empty") << QByteArray("\"\"") << false;
    QTest::newRow("stored bytes") << QByteArray("!stored \"V9\\x00x\"") << false;
    QTest::newRow("V100") << QByteArray("\"V100\"") << true;
}

void TestYamlRules::dataVersion()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, taken);
    AppState s;
    baseState(dir_, s);
    const QByteArray text = "model:\n  Frequency Band: 400 - 470 MHz\n  Data Version: " + value + "\n";
    // The base is the working configuration, so anything the text leaves out comes from it.
    const YamlImport r = fromYaml(text, &s.WorkData, s, WriteBackRules());
    QCOMPARE(r.ok(), taken);
    if (taken) {
        QCOMPARE(r.config.Version.raw(), QByteArray("V100"));
        return;
    }
    QCOMPARE(r.problems.size(), 1);
    QCOMPARE(r.problems.first().message.id, kYamlDataVersion);
    QCOMPARE(r.problems.first().line, 3);
    QVERIFY2(rendered(r, s).contains(QLatin1String("this program writes; it writes V100")), qPrintable(rendered(r, s)));

    // Left out, the version is the one the program writes.
    const YamlImport without = fromYaml("model:\n  Frequency Band: 400 - 470 MHz\n", &s.WorkData, s, WriteBackRules());
    QVERIFY2(without.ok(), qPrintable(problems(without)));
    QCOMPARE(without.config.Version.raw(), QByteArray("V100"));
}

void TestYamlRules::bandChangeNamesTheChannelsOutside()
{
    AppState s;
    baseState(dir_, s);
    // None of the eight channels (435 to 442 MHz) or the VFO lies in 136 to 174 MHz.
    const YamlImport r = fromYaml("model:\n  Frequency Band: 136 - 174 MHz\n", &s.WorkData, s, WriteBackRules());
    QVERIFY(!r.ok());
    QCOMPARE(r.problems.first().message.id, kYamlBandDrops);
    QCOMPARE(r.problems.first().line, 2);
    const QString text = rendered(r, s);
    QVERIFY2(text.contains(QLatin1String("The band 136 - 174 MHz does not hold")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("channel 1 (435.00000 MHz)")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("channel 8 (442.00000 MHz)")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("VFO (440.01250 MHz)")), qPrintable(text));
    // A refused import leaves the result equal to a default Configuration, compared byte for byte.
    QCOMPARE(recordToBytes(r.config), recordToBytes(Configuration{}));
}

void TestYamlRules::bandChangeKeepsChannelsThatFit()
{
    AppState s;
    baseState(dir_, s);
    // 430-440 MHz holds channels 1 to 6 (435-440 MHz) and the VFO; 7 and 8 do not fit.
    YamlImport r = fromYaml("model:\n  Frequency Band: 430 - 440 MHz\n", &s.WorkData, s, WriteBackRules());
    QVERIFY(!r.ok());
    QString text = rendered(r, s);
    // Channels 7 and 8 are listed first, then the VFO: at 440.01250 MHz it lies just above 440.
    QVERIFY2(text.contains(QLatin1String(": channel 7 (441.00000 MHz), channel 8 (442.00000 MHz), VFO (440.01250 MHz).")),
             qPrintable(text));
    // Channel 6 at exactly 440.00000 MHz fits, so the band's upper edge counts as inside.
    QVERIFY2(!text.contains(QLatin1String("channel 6")), qPrintable(text));

    // 430-470 MHz holds them all: taken, every channel as it was.
    r = fromYaml("model:\n  Frequency Band: 430 - 470 MHz\n", &s.WorkData, s, WriteBackRules());
    QVERIFY2(r.ok(), qPrintable(problems(r)));
    // The 430 to 470 MHz band is index 55.
    QCOMPARE(r.config.ModelInfo.BandIdx, Int(55));
    QCOMPARE(r.config.Ch, s.WorkData.Ch);
    QCOMPARE(CheckRecordLeaving(r.config), QString());

    // A channel the text moves into the new band counts with its new frequency.
    r = fromYaml("model:\n  Frequency Band: 430 - 440 MHz\nchannels:\n  1:\n    RX Frequency: 436.00000\n  2: {}\n  VFO:\n    RX Frequency: 435.00000\n"
                 "function settings:\n  Priority Channel: 1\n",
                 &s.WorkData, s, WriteBackRules());
    QVERIFY2(r.ok(), qPrintable(problems(r)));
    // The three channels are 1, 2 and the VFO; the channels the text leaves out are not kept.
    QCOMPARE(r.config.ChCount, Int(3));
}

void TestYamlRules::fmFrequenciesTheWindowWouldChange_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QString>("window");  // what the window would have stored; empty: taken
    // Values out of range clamp to 76 or 108 and 87.52 snaps to 87.50; an empty window column
    // means the value is kept exactly and taken.
    QTest::newRow("200") << QByteArray("200") << QStringLiteral("108.00000");
    QTest::newRow("0") << QByteArray("0") << QStringLiteral("76.00000");
    QTest::newRow("999.99999") << QByteArray("999.99999") << QStringLiteral("108.00000");
    QTest::newRow("87.52") << QByteArray("87.52") << QStringLiteral("87.50000");
    QTest::newRow("75.95") << QByteArray("75.95") << QStringLiteral("76.00000");
    QTest::newRow("87.50") << QByteArray("87.50") << QString();
    QTest::newRow("108") << QByteArray("108") << QString();
}

void TestYamlRules::fmFrequenciesTheWindowWouldChange()
{
    QFETCH(QByteArray, typed);
    QFETCH(QString, window);
    AppState s;
    baseState(dir_, s);
    const QByteArray text = "fm radio channels:\n  1: 90.00000\n  4: " + typed + "\n";
    const YamlImport r = fromYaml(text, &s.WorkData, s, WriteBackRules());
    if (window.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(problems(r)));
        // RadioFre is zero-based, so index 3 is FM channel 4; FmEmpty 0 marks it as in use.
        QCOMPARE(r.config.RadioFre[3].FmEmpty, Int(0));
        // The stored units are compared with those of the typed value, so 108 and 108.00000 count
        // as equal.
        QCOMPARE(Frequency::fromUnits(r.config.RadioFre[3].FmFre.text().toLongLong()).units(),
                 Frequency::parse(QString::fromLatin1(typed))->units());
        return;
    }
    QVERIFY(!r.ok());
    QCOMPARE(r.problems.size(), 1);
    QCOMPARE(r.problems.first().message.id, kYamlFmNotKept);
    QCOMPARE(r.problems.first().line, 3);
    QCOMPARE(r.problems.first().column, 6);
    const QString said = rendered(r, s);
    QVERIFY2(said.contains(QStringLiteral("%1 MHz is no FM channel").arg(QString::fromLatin1(typed))), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("the window would make it %1").arg(window)), qPrintable(said));
}

void TestYamlRules::fmExportStoresWhatTheWindowWouldChange()
{
    AppState s;
    baseState(dir_, s);
    Configuration d = s.WorkData;
    d.RadioFre[0].FmEmpty = 0;
    d.RadioFre[0].FmFre.set("08752000");  // 87.52 MHz, as a radio or an old file may hold it
    d.RadioFre[1].FmEmpty = 0;
    d.RadioFre[1].FmFre.set("08750000");
    const QByteArray text = toYaml(d, s, WriteBackRules());
    // A value the window would change is written as !stored with its raw fields (empty flag,
    // frequency text); a value the window keeps is written in MHz.
    QVERIFY2(text.contains("1: !stored [0, \"08752000\"]"), text.constData());
    QVERIFY2(text.contains("2: 87.50000"), text.constData());
    // Read back without a base, both FM channels must come out exactly as they were stored.
    const YamlImport r = fromYaml(text, nullptr, s, WriteBackRules());
    QVERIFY2(r.ok(), qPrintable(problems(r)));
    QCOMPARE(r.config.RadioFre, d.RadioFre);
}

void TestYamlRules::settingsNameChannelsOfTheText()
{
    AppState s;
    baseState(dir_, s);
    // Channels 2 (current) and 3 (priority) left out of the list.
    const QByteArray text = "channels:\n  1:\n    Channel Name: \"ONE\"\n  5: {}\n";
    YamlImport r = fromYaml(text, &s.WorkData, s, WriteBackRules());
    QVERIFY(!r.ok());
    const QString said = rendered(r, s);
    QVERIFY2(said.contains(QLatin1String("Line 2, column 3: Priority Channel 3 names no memory channel of this text.")), qPrintable(said));
    QVERIFY2(said.contains(QLatin1String("Current Channel 2 names no memory channel of this text.")), qPrintable(said));
    // Exactly two problems, one for each setting.
    QCOMPARE(r.problems.size(), 2);

    // Named in the text, they are taken.
    r = fromYaml(text + "function settings:\n  Priority Channel: 5\n  Current Channel: 1\n", &s.WorkData, s, WriteBackRules());
    QVERIFY2(r.ok(), qPrintable(problems(r)));
    QCOMPARE(r.config.opt().PriorityCh, Int(5));
    QCOMPARE(r.config.opt().CurCh, Int(1));
    QCOMPARE(CheckRecordLeaving(r.config), QString());

    // As stored, a channel that does not exist is still refused: no file could carry it out.
    r = fromYaml(text + "function settings:\n  Priority Channel: !stored 9\n  Current Channel: 1\n", &s.WorkData, s,
                 WriteBackRules());
    QVERIFY(!r.ok());
    QVERIFY2(rendered(r, s).contains(QLatin1String("Priority Channel 9")), qPrintable(rendered(r, s)));
}

void TestYamlRules::vfoLeftOutStays()
{
    AppState s;
    baseState(dir_, s);
    // Channels 2 and 3 keep the current and priority settings valid; the VFO is not named.
    const QByteArray text = "channels:\n  2: {}\n  3: {}\n";
    const YamlImport r = fromYaml(text, &s.WorkData, s, WriteBackRules());
    QVERIFY2(r.ok(), qPrintable(problems(r)));
    // FindChannel gives a negative index when the channel is missing, so the VFO must still be in
    // the result.
    const int at = FindChannel(r.config, kVfoChannel);
    QVERIFY(at >= 0);
    QVERIFY(r.config.Ch[std::size_t(at)] == s.WorkData.Ch[std::size_t(FindChannel(s.WorkData, kVfoChannel))]);
    // Through the radio's image and back the VFO keeps its frequency.
    const Configuration back = codec::decode(codec::encode(r.config, s.band), r.config).config;
    const int vfo = FindChannel(back, kVfoChannel);
    QVERIFY(vfo >= 0);
    // 440.01250 MHz is held as the text 44001250: five decimals without the point.
    QCOMPARE(back.Ch[std::size_t(vfo)].RxFre.text().trimmed(), QStringLiteral("44001250"));

    // Without a base the VFO is a new configuration's.
    const YamlImport fresh2 = fromYaml("model:\n  Frequency Band: 400 - 470 MHz\nchannels:\n  1:\n    RX Frequency: 436.00000\n",
                                       nullptr, s, WriteBackRules());
    QVERIFY2(fresh2.ok(), qPrintable(problems(fresh2)));
    // With no base, the configuration holds channel 1 and the VFO of a new configuration.
    QCOMPARE(fresh2.config.ChCount, Int(2));
    QCOMPARE(fresh2.config.Ch[1].ChNo, kVfoChannel);
    // The VFO has the new configuration's frequency, 435.00000 MHz (text 43500000), not the base's
    // 440.01250 MHz.
    QCOMPARE(fresh2.config.Ch[1].RxFre.raw(), QByteArray("43500000"));
}

void TestYamlRules::secondDocumentRefused()
{
    AppState s;
    baseState(dir_, s);
    const QByteArray text = "embedded message:\n  1: \"FIRST\"\n---\nembedded message:\n  1: \"SECOND\"\n";
    const YamlImport r = fromYaml(text, &s.WorkData, s, WriteBackRules());
    QVERIFY(!r.ok());
    QCOMPARE(r.problems.size(), 1);
    QCOMPARE(r.problems.first().message.id, kYamlMoreDocuments);
    QCOMPARE(r.problems.first().line, 4);
    QVERIFY2(rendered(r, s).startsWith(QLatin1String("Line 4, column 1: The text holds more than one YAML document")),
             qPrintable(rendered(r, s)));

    // A document end marker alone is no second document.
    const YamlImport one = fromYaml("embedded message:\n  1: \"FIRST\"\n...\n", &s.WorkData, s, WriteBackRules());
    QVERIFY2(one.ok(), qPrintable(problems(one)));
}

QTEST_GUILESS_MAIN(TestYamlRules)
#include "test_yaml_rules.moc"
