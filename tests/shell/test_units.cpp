// Units lists and the bench log that gives them out: a bad file is refused
// with its line and column before anything is written; a good unit changes
// what the channel and message doors would change; a unit is given once,
// also across runs of the same log, and a radio seen again keeps its unit.

#include "channels/multiedit.h"
#include "editors/msgrules.h"
#include "shell/benchlog.h"
#include "shell/units.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lx;
using namespace lx::test;

namespace {

// A configuration with channels 1 to 3 in use.
void threeChannels(AppState &s)
{
    ChannelContext cx{s, nullptr};
    const QList<int> three{1, 2, 3};
    for (int ch : three)
        SetFieldForChannels(cx, {ch}, FieldRxFre, FieldValue(QString::number(s.band.BandLow + 0.1 * ch, 'f', 5)));
}

UnitsList unitsOf(const AppState &base, const QByteArray &csv)
{
    UnitsList u;
    QString why;
    if (!parseUnits(csv, base, u, why))
        qWarning("%s", qPrintable(why));
    return u;
}

} // namespace

class TestUnits : public QObject {
    Q_OBJECT
private slots:
    void init();
    void badFileNamesLineAndColumn_data();
    void badFileNamesLineAndColumn();
    void unitChangesWhatItNames();
    void unitsGivenOnceAcrossRuns();
    void logIsHeldByOneBench();

private:
    TestAppDir app_;
    AppState base_;
};

void TestUnits::init()
{
    base_ = AppState();
    app_.init(base_);
    threeChannels(base_);
    QVERIFY(FindChannel(base_.WorkData, 3) >= 0);
}

void TestUnits::badFileNamesLineAndColumn_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("where");
    QTest::newRow("no Unit column") << QByteArray("IdCode\n123\n") << "line 1: no Unit column";
    QTest::newRow("unknown column") << QByteArray("Unit,Colour\nA,red\n") << "line 1, column 2 (Colour)";
    QTest::newRow("column twice") << QByteArray("Unit,IdCode,idcode\nA,1,2\n") << "line 1, column 3";
    QTest::newRow("unit twice") << QByteArray("Unit,IdCode\nA,101\nB,102\nA,103\n") << "line 4, column 1 (Unit): unit A is already on line 2";
    QTest::newRow("unit without a name") << QByteArray("Unit,IdCode\nA,101\n ,102\n") << "line 3, column 1 (Unit)";
    QTest::newRow("ID code of letters") << QByteArray("Unit,IdCode\nA,112\nB,12X\n") << "line 3, column 2 (IdCode)";
    QTest::newRow("ID code too long") << QByteArray("Unit,IdCode\nA,1234567\n") << "line 2, column 2 (IdCode)";
    QTest::newRow("channel list") << QByteArray("Unit,Channels,IdCode\nA,1-3,101\nB,2-200,102\n") << "line 3, column 2 (Channels)";
    QTest::newRow("message line too long")
        << QByteArray("Unit,Message Line 2\nA,SEVENTEEN CHARS!!\n") << "line 2, column 2 (Message Line 2)";
    QTest::newRow("message line not ASCII")
        << QByteArray("Unit,Message Line 1\nA,caf\xc3\xa9\n") << "line 2, column 2 (Message Line 1)";
    QTest::newRow("frequency outside the band")
        << QByteArray("Unit,Channels,Frequency\nA,2,999.000\n") << "line 2, column 3 (Frequency)";
    QTest::newRow("more cells than columns") << QByteArray("Unit,IdCode\nA,1,2\n") << "line 2, column 3";
    QTest::newRow("header only") << QByteArray("Unit,IdCode\n") << "no units";
    QTest::newRow("empty") << QByteArray("") << "";
}

void TestUnits::badFileNamesLineAndColumn()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, where);
    const Configuration before = base_.WorkData;
    UnitsList u;
    u.units << Unit{};  // a refusal leaves nothing of an earlier list either
    QString why;
    QVERIFY(!parseUnits(csv, base_, u, why));
    QVERIFY2(why.contains(where), qPrintable(why));
    QVERIFY(!why.isEmpty());
    QVERIFY(u.units.isEmpty());
    QVERIFY(base_.WorkData == before);
}

void TestUnits::unitChangesWhatItNames()
{
    const UnitsList u = unitsOf(base_, "Unit,Channels,IdCode,Message Line 1,Message Line 4\n"
                                       "U1,,111,SITE A,\n"
                                       "U2,2-3,222,,RADIO 2\n");
    QCOMPARE(u.units.size(), 2);
    QCOMPARE(u.units[0].line, 2);

    AppState a(base_);
    QString why;
    QVERIFY2(applyUnit(a, u.units[0], why), qPrintable(why));
    for (int ch : {1, 2, 3})
        QCOMPARE(a.WorkData.Ch[FindChannel(a.WorkData, ch)].IdCode.text(), QStringLiteral("111"));
    QCOMPARE(msgLineText(a.WorkData.msg().MsgLine[0]), QStringLiteral("SITE A"));
    // An empty cell leaves the configuration's value.
    QCOMPARE(a.WorkData.msg().MsgLine[3], base_.WorkData.msg().MsgLine[3]);
    // Rows without a channel stay empty.
    QCOMPARE(usedChannelCount(a.WorkData), usedChannelCount(base_.WorkData));

    AppState b(base_);
    QVERIFY2(applyUnit(b, u.units[1], why), qPrintable(why));
    QCOMPARE(b.WorkData.Ch[FindChannel(b.WorkData, 1)].IdCode, base_.WorkData.Ch[FindChannel(base_.WorkData, 1)].IdCode);
    QCOMPARE(b.WorkData.Ch[FindChannel(b.WorkData, 2)].IdCode.text(), QStringLiteral("222"));
    QCOMPARE(b.WorkData.Ch[FindChannel(b.WorkData, 3)].IdCode.text(), QStringLiteral("222"));
    QCOMPARE(msgLineText(b.WorkData.msg().MsgLine[3]), QStringLiteral("RADIO 2"));
}

void TestUnits::unitsGivenOnceAcrossRuns()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("bench.csv"));
    const UnitsList u = unitsOf(base_, "Unit,IdCode\nU1,101\nU2,102\nU3,103\n");
    QCOMPARE(u.units.size(), 3);
    QString why;
    {
        BenchLog log;
        QVERIFY(log.open(path).ok);
        UnitAssigner give(&u, &log);
        QCOMPARE(give.assign(QStringLiteral("SN-A"), QStringLiteral("p1"), why)->name, QStringLiteral("U1"));
        QCOMPARE(give.assign(QStringLiteral("SN-B"), QStringLiteral("p2"), why)->name, QStringLiteral("U2"));
        // Seen again, here after a failed write: the same unit.
        QVERIFY(log.append({QDateTime::currentDateTime(), QStringLiteral("p2"), QStringLiteral("SN-B"),
                            QStringLiteral("U2"), QStringLiteral("failed (no answer)")})
                    .ok);
        QCOMPARE(give.assign(QStringLiteral("SN-B"), QStringLiteral("p1"), why)->name, QStringLiteral("U2"));
        // A radio without a serial number cannot keep a unit: it gets none.
        QVERIFY(!give.assign(QString(), QStringLiteral("p1"), why));
        QVERIFY2(why.contains(QLatin1String("no serial number")), qPrintable(why));
    }
    // A new run (or one after a crash) reads what the log gave out.
    BenchLog again;
    QVERIFY(again.open(path).ok);
    UnitAssigner give(&u, &again);
    QCOMPARE(give.assign(QStringLiteral("SN-A"), QStringLiteral("p3"), why)->name, QStringLiteral("U1"));
    QCOMPARE(give.assign(QStringLiteral("SN-C"), QStringLiteral("p3"), why)->name, QStringLiteral("U3"));
    QVERIFY(!give.assign(QStringLiteral("SN-D"), QStringLiteral("p3"), why));
    QVERIFY2(why.contains(QLatin1String("every unit")), qPrintable(why));
    // Every assignment is a line of the log, written before the radio is.
    QStringList lines;
    for (const BenchLogEntry &e : again.entries())
        if (e.result == kBenchAssigned)
            lines << e.serial + QLatin1Char('=') + e.unit;
    QCOMPARE(lines, (QStringList{"SN-A=U1", "SN-B=U2", "SN-B=U2", "SN-A=U1", "SN-C=U3"}));
}

void TestUnits::logIsHeldByOneBench()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("bench.csv"));
    BenchLog first;
    QVERIFY(first.open(path).ok);
    BenchLog second;
    const Status st = second.open(path);
    QVERIFY(!st.ok);
    QVERIFY2(st.error.contains(QLatin1String("another bench")), qPrintable(st.error));

    // A file that is not a bench log is not taken over.
    const QString other = tmp.filePath(QStringLiteral("other.csv"));
    QVERIFY(writeBytes(other, "Location,Name\n1,A\n"));
    BenchLog third;
    QVERIFY(!third.open(other).ok);
    QCOMPARE(readBytes(other), QByteArray("Location,Name\n1,A\n"));
}

QTEST_GUILESS_MAIN(TestUnits)
#include "test_units.moc"
