// The whole-record check before a record leaves the program: what it refuses
// (named by field), what it carries through as a radio or a file gave it, and
// a save that it refuses writing nothing and changing nothing.

#include "state/datafile.h"
#include "state/newconfig.h"
#include "state/recordinvariants.h"
#include "support/testenv.h"

#include <QtTest>

using namespace lx;
using lx::test::ScriptedPrompt;
using lx::test::TestAppDir;

namespace {

// Band 48 (400-470 MHz): channels 1, 5 and 7 and the VFO; channel 5 the priority
// channel, channel 7 the current one.
Configuration sample(const TestAppDir &dir)
{
    // The AppState lives in the test folder with band 48 set. NewConfiguration supplies the base
    // record, which holds channel 1 and the VFO, as the expected messages in refused_data show.
    // The version and band index are set to match the program's own state, so the untouched sample
    // passes both checks.
    AppState s;
    dir.init(s);
    SetBandFromIndex(s.band, 48);
    NewConfiguration(s);
    Configuration d = s.WorkData;
    d.Version.set("V100");
    d.ModelInfo.BandIdx = 48;
    for (int no : {5, 7}) {
        // The new channel goes into the first free slot at index ChCount, and only then is the
        // count raised. The value "44000000" reads as 440.00000 MHz, inside band 48's 400–470 MHz.
        d.Ch[std::size_t(d.ChCount)] = newChannelEntry(no, QByteArray("44000000"));
        ++d.ChCount;
    }
    d.opt().PriorityCh = 5;
    d.opt().CurCh = 7;
    // Mode 1 is the channel mode, in which a current channel of 0 is reported. carriedAsStored
    // sets mode 0 for the VFO mode.
    d.opt().RadioWorkMode = 1;
    return d;
}

// Shifts every later entry down one slot to keep the list contiguous. The last slot keeps a stale
// copy, but that copy lies beyond ChCount. Q_ASSERT only checks in debug builds.
void removeChannel(Configuration &d, int no)
{
    const int at = FindChannel(d, no);
    Q_ASSERT(at >= 0);
    for (int i = at; i + 1 < d.ChCount; ++i)
        d.Ch[std::size_t(i)] = d.Ch[std::size_t(i + 1)];
    --d.ChCount;
}

} // namespace

class TestRecordLeaving : public QObject {
    Q_OBJECT

    TestAppDir dir_;

private slots:
    void refused_data();
    void refused();
    void carriedAsStored_data();
    void carriedAsStored();
    void refusedSaveWritesAndChangesNothing();
    void saveJudgesTheRecordAsWritten();
};

using Change = std::function<void(Configuration &)>;

// `named` is a substring the fault text must contain. With `leaves` false, CheckRecordLeaving must
// refuse the record. With `leaves` true, only CheckRecordReferences reports the fault, while
// CheckRecordLeaving still accepts the record.
void TestRecordLeaving::refused_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("leaves");  // carried out as stored; only a door may not make it

    QTest::newRow("data version ABCD") << Change([](Configuration &d) { d.Version.set("ABCD"); })
                                       << QStringLiteral("Data version \"ABCD\"") << false;
    QTest::newRow("data version V200") << Change([](Configuration &d) { d.Version.set("V200"); })
                                       << QStringLiteral("Data version \"V200\"") << false;
    QTest::newRow("data version v100") << Change([](Configuration &d) { d.Version.set("v100"); })
                                       << QStringLiteral("Data version \"v100\"") << false;
    // An emptied version is shown as four spaces in the message.
    QTest::newRow("data version empty") << Change([](Configuration &d) { d.Version.set(""); })
                                        << QStringLiteral("Data version \"    \"") << false;
    // A control character is shown escaped as \x1b, so the fault text stays printable.
    QTest::newRow("data version with ESC") << Change([](Configuration &d) { d.Version.set("V\x1b[2"); })
                                           << QStringLiteral("Data version \"V\\x1b[2\"") << false;
    // The VFO is channel 129 (see the priority row), and a count of 130 is refused.
    QTest::newRow("channel count") << Change([](Configuration &d) { d.ChCount = 130; }) << QStringLiteral("Channel count 130") << false;
    // Renumbering channel 5 to 7 leaves two entries with the same number.
    QTest::newRow("channel twice") << Change([](Configuration &d) { d.Ch[std::size_t(FindChannel(d, 5))].ChNo = 7; })
                                   << QStringLiteral("Channel 7 is in the list twice") << false;
    QTest::newRow("channel number 0") << Change([](Configuration &d) { d.Ch[std::size_t(FindChannel(d, 5))].ChNo = 0; })
                                      << QStringLiteral("channel number 0") << false;
    QTest::newRow("no VFO") << Change([](Configuration &d) { removeChannel(d, kVfoChannel); })
                            << QStringLiteral("VFO: the configuration has no VFO channel") << false;
    QTest::newRow("priority gone") << Change([](Configuration &d) { removeChannel(d, 5); })
                                   << QStringLiteral("Priority channel 5: no such memory channel") << true;
    QTest::newRow("priority on the VFO") << Change([](Configuration &d) { d.opt().PriorityCh = kVfoChannel; })
                                         << QStringLiteral("Priority channel 129") << true;
    QTest::newRow("current gone") << Change([](Configuration &d) { removeChannel(d, 7); })
                                  << QStringLiteral("Current channel 7: no such memory channel") << true;
    QTest::newRow("no current channel in channel mode") << Change([](Configuration &d) { d.opt().CurCh = 0; })
                                                        << QStringLiteral("Current channel 0") << true;
    // Band index 0 is 136–174 MHz, so channel 1 at 435 MHz no longer fits. This is a reference
    // fault: the record would still leave as stored.
    QTest::newRow("receive outside the band")
        << Change([](Configuration &d) { d.ModelInfo.BandIdx = 0; })
        << QStringLiteral("Channel 1: receive frequency 435.00000 MHz lies outside the band 136 - 174 MHz") << true;
    QTest::newRow("VFO outside the band")
        << Change([](Configuration &d) { d.Ch[std::size_t(FindChannel(d, kVfoChannel))].RxFre.set("48000000"); })
        << QStringLiteral("VFO: receive frequency 480.00000 MHz lies outside the band 400 - 470 MHz") << true;
    // A non-digit inside the frequency refuses the record outright, whereas the all-F value in
    // carriedAsStored is accepted.
    QTest::newRow("receive no number")
        << Change([](Configuration &d) { d.Ch[std::size_t(FindChannel(d, 5))].RxFre.set("44A00000"); })
        << QStringLiteral("Channel 5: receive frequency \"44A00000\" is no frequency") << false;
}

// Both checks must pass on the untouched sample first, so any fault reported afterwards comes from
// the row's change alone.
void TestRecordLeaving::refused()
{
    QFETCH(Change, change);
    QFETCH(QString, named);
    QFETCH(bool, leaves);
    Configuration d = sample(dir_);
    QCOMPARE(CheckRecordLeaving(d), QString());
    QCOMPARE(CheckRecordReferences(d), QString());
    change(d);
    const QString fault = leaves ? CheckRecordReferences(d) : CheckRecordLeaving(d);
    QVERIFY2(fault.contains(named), qPrintable(fault));
    if (leaves)
        QCOMPARE(CheckRecordLeaving(d), QString());
}

// Each change stores a value outside what the editor offers, and CheckRecordLeaving must still
// accept the record.
void TestRecordLeaving::carriedAsStored_data()
{
    QTest::addColumn<Change>("change");

    // Values no list offers, as a radio or a file gives them: the record keeps them.
    QTest::newRow("power 7") << Change([](Configuration &d) { d.Ch[0].TXPower = 7; });
    QTest::newRow("tone 2000") << Change([](Configuration &d) { d.Ch[0].CTCSS_DCS_Decode = 2000; });
    QTest::newRow("busy lock without a decode tone") << Change([](Configuration &d) { d.Ch[0].BCLockout = 2; });
    QTest::newRow("squelch 40") << Change([](Configuration &d) { d.opt().SqlLevel = 40; });
    QTest::newRow("FM 200 MHz stored") << Change([](Configuration &d) {
        d.RadioFre[0].FmEmpty = 0;
        d.RadioFre[0].FmFre.set("20000000");
    });
    QTest::newRow("off the raster") << Change([](Configuration &d) { d.Ch[0].RxFre.set("43500300"); });
    // A band index unknown to the band table passes the leaving check.
    QTest::newRow("band the table does not know") << Change([](Configuration &d) { d.ModelInfo.BandIdx = 200; });
    QTest::newRow("no frequency") << Change([](Configuration &d) { d.Ch[0].RxFre.set("FFFFFFFF"); });
    QTest::newRow("no priority, current off in VFO mode") << Change([](Configuration &d) {
        d.opt().PriorityCh = 0;
        d.opt().CurCh = 0;
        d.opt().RadioWorkMode = 0;
    });
}

void TestRecordLeaving::carriedAsStored()
{
    QFETCH(Change, change);
    Configuration d = sample(dir_);
    change(d);
    QCOMPARE(CheckRecordLeaving(d), QString());
}

// The first save succeeds and fixes the reference bytes and FileData. Renumbering the VFO to 77
// then leaves the record without a VFO. The refused save must leave the file byte for byte, leave
// both records equal to their copies, keep the state modified, and show kMsgRecordNotWritten with
// a detail naming the VFO.
void TestRecordLeaving::refusedSaveWritesAndChangesNothing()
{
    AppState s;
    dir_.init(s);
    SetBandFromIndex(s.band, 48);
    s.WorkData = sample(dir_);
    const QString path = dir_.file(QStringLiteral("kept.dat"));
    // ScriptedPrompt records every prompt it is asked in `asked`, which the checks below read.
    ScriptedPrompt p;
    QVERIFY(SaveDataFile(s, path, &p).ok);
    const QByteArray saved = test::readBytes(path);
    const Configuration file = s.FileData;

    s.WorkData.Ch[std::size_t(FindChannel(s.WorkData, kVfoChannel))].ChNo = 77;  // the VFO is gone
    const Configuration work = s.WorkData;
    const Status st = SaveDataFile(s, path, &p);
    QVERIFY(!st.ok);
    QVERIFY2(st.error.contains(QLatin1String("VFO")), qPrintable(st.error));
    QCOMPARE(test::readBytes(path), saved);
    QVERIFY(s.FileData == file);
    QVERIFY(s.WorkData == work);
    QVERIFY(IsModified(s));
    QCOMPARE(p.asked.last().id, kMsgRecordNotWritten);
    QVERIFY(p.asked.last().detail.contains(QLatin1String("VFO")));
    QVERIFY(!s.langText(kMsgRecordNotWritten).isEmpty());

    // A refused save to a new path must not create the file at all.
    const QString fresh = dir_.file(QStringLiteral("never.dat"));
    QVERIFY(!SaveDataFile(s, fresh, &p).ok);
    QVERIFY(!QFile::exists(fresh));

    // A setting that names a channel that is gone, as a radio may hold it, is saved as it stands.
    s.WorkData.Ch[std::size_t(FindChannel(s.WorkData, 77))].ChNo = kVfoChannel;
    s.WorkData.opt().PriorityCh = 99;
    QVERIFY(SaveDataFile(s, fresh, &p).ok);
}

void TestRecordLeaving::saveJudgesTheRecordAsWritten()
{
    // The version and the band are written from the program's own state: a
    // working record with another version text still saves as V100, and the
    // band state, not the record's old index, is what a door's channels must fit.
    AppState s;
    // The record's BandIdx stays 48 throughout; only the band state changes.
    dir_.init(s);
    SetBandFromIndex(s.band, 48);
    s.WorkData = sample(dir_);
    s.WorkData.Version.set("ABCD");
    QCOMPARE(CheckWorkDataLeaving(s), QString());
    QCOMPARE(recordAsWritten(s).Version.raw(), QByteArray("V100"));
    SetBandFromIndex(s.band, 0);  // 136-174 MHz: the channels at 440 MHz do not fit
    // Band fit is not part of the leaving check, so the check still passes after the band state
    // moves to 136–174 MHz. The references of the written record do report the 440 MHz channels.
    QCOMPARE(CheckWorkDataLeaving(s), QString());
    QVERIFY(CheckRecordReferences(recordAsWritten(s)).contains(QLatin1String("outside the band 136 - 174 MHz")));
}

QTEST_GUILESS_MAIN(TestRecordLeaving)
#include "test_record_leaving.moc"
