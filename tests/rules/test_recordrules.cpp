// The rule book for the record as a whole and the settings values: a band
// change keeps the channels that fit and names those that went, the VFO
// always exists, the settings name existing channels, and the FM window's
// range and raster are what a file door must match.

#include "rules/recordrules.h"
#include "rules/settingsrules.h"
#include "state/newconfig.h"
#include "state/recordinvariants.h"
#include "support/testenv.h"

#include <QtTest>

using namespace lx;
using lx::test::TestAppDir;

namespace {

// Band 48 (400-470 MHz) with the given memory channels at the given receive
// frequencies (10 Hz units), and the VFO at 435 MHz.
Configuration withChannels(const QList<QPair<int, QByteArray>> &channels)
{
    Configuration d;
    d.Version.set("V100");
    d.ModelInfo.BandIdx = 48;
    for (const auto &[no, rx] : channels)
        d.Ch[std::size_t(d.ChCount++)] = newChannelEntry(no, rx);
    d.Ch[std::size_t(d.ChCount++)] = newChannelEntry(kVfoChannel, "43500000");
    d.opt().CurCh = Int(channels.isEmpty() ? 0 : channels.first().first);
    return d;
}

} // namespace

class TestRecordRules : public QObject {
    Q_OBJECT

private slots:
    void bandChangeKeepsWhatFits_data();
    void bandChangeKeepsWhatFits();
    void bandChangeMovesTheVfoAndTheSettings();
    void vfoIsKept();
    void referencesSettle();
    void fmWindowRange_data();
    void fmWindowRange();
    void dataVersionAndBand();
    void fixedListsRefuseWhatTheyDoNotOffer();
};

void TestRecordRules::bandChangeKeepsWhatFits_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<QList<int>>("kept");
    QTest::addColumn<QList<int>>("dropped");

    // Channels: 1 at 435, 2 at 445, 3 at 465, 4 without a frequency.
    QTest::newRow("to 430-450") << 49 << QList<int>{1, 2, 4} << QList<int>{3};
    QTest::newRow("to 136-174") << 0 << QList<int>{4} << QList<int>{1, 2, 3};
    QTest::newRow("to 400-470") << 48 << QList<int>{1, 2, 3, 4} << QList<int>{};
    QTest::newRow("band 445 edge") << BandIndex(QStringLiteral("440 - 470 MHz")) << QList<int>{2, 3, 4} << QList<int>{1};
}

void TestRecordRules::bandChangeKeepsWhatFits()
{
    QFETCH(int, band);
    QFETCH(QList<int>, kept);
    QFETCH(QList<int>, dropped);
    QVERIFY(IsKnownBand(band));
    Configuration d = withChannels({{1, "43500000"}, {2, "44500000"}, {3, "46500000"}, {4, "FFFFFFFF"}});
    const Configuration before = d;
    const BandChange change = changeBandKeepingChannels(d, band);
    QCOMPARE(change.dropped, dropped);
    QCOMPARE(d.ModelInfo.BandIdx, Int(band));
    for (int no : kept) {
        QVERIFY2(FindChannel(d, no) >= 0, qPrintable(QString::number(no)));
        QVERIFY(d.Ch[std::size_t(FindChannel(d, no))] == before.Ch[std::size_t(FindChannel(before, no))]);
    }
    for (int no : dropped)
        QCOMPARE(FindChannel(d, no), -1);
    QCOMPARE(CheckRecordLeaving(d) + CheckRecordReferences(d), QString());
}

void TestRecordRules::bandChangeMovesTheVfoAndTheSettings()
{
    Configuration d = withChannels({{1, "43500000"}, {9, "15000000"}, {12, "16000000"}});
    d.opt().PriorityCh = 1;
    d.opt().CurCh = 1;
    d.opt().RadioWorkMode = 1;
    const BandChange change = changeBandKeepingChannels(d, 0);  // 136-174 MHz
    QCOMPARE(change.dropped, QList<int>{1});
    QVERIFY(change.vfoMoved);
    QVERIFY(change.changedChannels());
    const Channel &vfo = d.Ch[std::size_t(FindChannel(d, kVfoChannel))];
    QCOMPARE(vfo.RxFre.raw(), QByteArray("15500000"));  // the middle of 136-174 MHz
    QCOMPARE(d.opt().PriorityCh, Int(0));
    QCOMPARE(d.opt().CurCh, Int(12));  // the highest memory channel left
    QCOMPARE(CheckRecordLeaving(d) + CheckRecordReferences(d), QString());

    // Every memory channel gone: no current channel and the VFO work mode.
    Configuration e = withChannels({{3, "43500000"}});
    e.opt().RadioWorkMode = 1;
    changeBandKeepingChannels(e, 0);
    QCOMPARE(e.ChCount, Int(1));
    QCOMPARE(e.opt().CurCh, Int(0));
    QCOMPARE(e.opt().RadioWorkMode, Int(0));
    QCOMPARE(CheckRecordLeaving(e) + CheckRecordReferences(e), QString());

    // A band the table does not know changes nothing.
    Configuration f = withChannels({{3, "43500000"}});
    const Configuration before = f;
    QVERIFY(!changeBandKeepingChannels(f, 200).changedChannels());
    QVERIFY(f == before);
}

void TestRecordRules::vfoIsKept()
{
    Configuration d = withChannels({{1, "43500000"}});
    Channel vfo = d.Ch[1];
    vfo.RxFre.set("44012500");
    d.ChCount = 1;  // the VFO left out
    QVERIFY(!CheckRecordLeaving(d).isEmpty());
    QVERIFY(keepVfo(d, &vfo));
    QCOMPARE(d.ChCount, Int(2));
    QVERIFY(d.Ch[1] == vfo);
    QVERIFY(!keepVfo(d, &vfo));  // there is one now
    QCOMPARE(CheckRecordLeaving(d) + CheckRecordReferences(d), QString());

    // Without one to keep, a new VFO in the middle of the record's band.
    d.ChCount = 1;
    QVERIFY(keepVfo(d, nullptr));
    QCOMPARE(d.Ch[1].ChNo, kVfoChannel);
    QCOMPARE(d.Ch[1].RxFre.raw(), QByteArray("43500000"));
}

void TestRecordRules::referencesSettle()
{
    Configuration d = withChannels({{4, "43500000"}, {8, "43600000"}});
    d.opt().PriorityCh = 6;
    d.opt().CurCh = 5;
    d.opt().RadioWorkMode = 1;
    QVERIFY(CheckRecordReferences(d).contains(QLatin1String("Priority channel 6")));
    settleChannelReferences(d);
    QCOMPARE(d.opt().PriorityCh, Int(0));
    QCOMPARE(d.opt().CurCh, Int(8));
    QCOMPARE(d.opt().RadioWorkMode, Int(1));
    QCOMPARE(CheckRecordLeaving(d) + CheckRecordReferences(d), QString());
    const Configuration settled = d;
    settleChannelReferences(d);
    QVERIFY(d == settled);  // a record whose settings name existing channels stays
}

void TestRecordRules::fmWindowRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("window");  // what the FM window stores for it

    QTest::newRow("200") << "200" << false << "108.00000";
    QTest::newRow("0") << "0" << false << "076.00000";
    QTest::newRow("999.99999") << "999.99999" << false << "108.00000";
    QTest::newRow("87.52") << "87.52" << false << "087.50000";
    QTest::newRow("75.95") << "75.95" << false << "076.00000";
    QTest::newRow("87.5") << "87.5" << true << "087.50000";
    QTest::newRow("76") << "76" << true << "076.00000";
    QTest::newRow("108") << "108" << true << "108.00000";
    QTest::newRow("108.05") << "108.05" << false << "108.00000";
}

void TestRecordRules::fmWindowRange()
{
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    QFETCH(QString, window);
    const auto f = Frequency::parse(typed);
    QVERIFY(f);
    QCOMPARE(fmFrequencyKept(*f), kept);
    QCOMPARE(normalizeFmEntry(typed), window);
    // What the rule keeps is exactly what the window stores unchanged.
    QCOMPARE(Frequency::parse(window)->units() == f->units(), kept);
}

void TestRecordRules::dataVersionAndBand()
{
    QVERIFY(isWrittenDataVersion("V100"));
    for (const QByteArray &v : {QByteArray("ABCD"), QByteArray("V200"), QByteArray("v100"), QByteArray("    "), QByteArray()})
        QVERIFY2(!isWrittenDataVersion(v), v.constData());
    QVERIFY(isOfferedBand(48));
    QVERIFY(isOfferedBand(0));
    QVERIFY(!isOfferedBand(7));
    QVERIFY(!isOfferedBand(200));
}

void TestRecordRules::fixedListsRefuseWhatTheyDoNotOffer()
{
    FunctionSettings o;
    const FunctionSettings before = o;
    QVERIFY(!optfeat::chooseFixedEntry(o, optfeat::IdPriorityCh, 1));  // a channel list, not fixed
    QVERIFY(!optfeat::chooseFixedEntry(o, 0, 9));                      // frequency step: 9 entries
    QVERIFY(!optfeat::chooseFixedEntry(o, optfeat::IdFirstCheck, 2)); // a check box is 0 or 1
    QVERIFY(!optfeat::chooseFixedEntry(o, 0, -1));
    QVERIFY(o == before);
    QVERIFY(optfeat::chooseFixedEntry(o, 0, 8));
    QCOMPARE(o.FreStep, Int(8));
    QVERIFY(optfeat::chooseFixedEntry(o, optfeat::IdChDispMode, 1));
    QCOMPARE(o.RadioWorkMode, Int(1));  // channel display forces the channel work mode

    DtmfSettings t;
    const DtmfSettings dBefore = t;
    QVERIFY(!chooseDtmfEntry(t, DtmfList::GroupCode, 7));
    QVERIFY(!chooseDtmfEntry(t, DtmfList::DKey, 17));
    QVERIFY(t == dBefore);
    QVERIFY(chooseDtmfEntry(t, DtmfList::GroupCode, 6));
    QCOMPARE(t.GroupCode, Int(6));
}

QTEST_GUILESS_MAIN(TestRecordRules)
#include "test_recordrules.moc"
