// The bench through lx904p-cli against lx904p-sim radios that appear and go:
// a link at a watched port's path to a simulated radio's pseudo-terminal is a
// cable plugged in, removing it is the cable pulled. Every radio is written
// with its own unit, a radio seen again keeps its unit, one that fails keeps
// its unit for the next try, a radio with a password is written with the
// password given, and Ctrl-C leaves no radio in programming mode.

#include "codec/image_codec.h"
#include "exchange/csv.h"
#include "state/datafile.h"
#include "channels/multiedit.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

using namespace lx;
using namespace lx::test;

namespace {

// A simulated radio with its serial number; its stderr tells its sessions.
class Radio {
public:
    Radio(const QString &serial, const QString &saveTo, const QStringList &extra = {})
    {
        proc_.setProgram(QStringLiteral(LX_BIN_DIR "/lx904p-sim"));
        proc_.setArguments(QStringList{"--serial", serial, "--save", saveTo, "--verbose"} + extra);
        proc_.start();
        if (!proc_.waitForStarted(10000))
            return;
        QTest::qWaitFor([&] { return proc_.canReadLine() || proc_.state() != QProcess::Running; }, 10000);
        const QByteArray line = proc_.readLine().trimmed();
        if (line.startsWith("PORT "))
            port_ = QString::fromLocal8Bit(line.mid(5));
    }
    ~Radio() { stop(); }
    QString port() const { return port_; }
    // In programming mode: a session started and not ended.
    bool inSession()
    {
        log_ += proc_.readAllStandardError();
        return log_.lastIndexOf("session started") > log_.lastIndexOf("session ended");
    }
    int stop()
    {
        if (proc_.state() == QProcess::NotRunning)
            return proc_.exitCode();
        proc_.terminate();
        if (!proc_.waitForFinished(10000)) {
            proc_.kill();
            proc_.waitForFinished(10000);
            return -1;
        }
        return proc_.exitCode();
    }

private:
    QProcess proc_;
    QString port_;
    QByteArray log_;
};

// lx904p-cli bench running in the background; its result lines as they come.
class BenchRun {
public:
    BenchRun(const QString &appDir, const QStringList &args)
    {
        proc_.setProgram(QStringLiteral(LX_BIN_DIR "/lx904p-cli"));
        proc_.setArguments(QStringList{"--app-dir", appDir, "bench"} + args);
        proc_.start();
        proc_.waitForStarted(10000);
    }
    ~BenchRun()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished(10000);
        }
    }
    // The result lines so far: time, port, serial, unit, result.
    QList<QStringList> results()
    {
        out_ += proc_.readAllStandardOutput();
        err_ += proc_.readAllStandardError();
        QList<QStringList> r;
        for (const QString &line : QString::fromUtf8(out_).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QStringLiteral("  "));
            if (f.size() >= 5)
                r << f;
        }
        return r;
    }
    // Waits for the result of `serial` number `n` (from 1) on any port.
    bool waitFor(const QString &serial, int n, int ms = 60000)
    {
        return QTest::qWaitFor(
            [&] {
                int seen = 0;
                for (const QStringList &f : results())
                    seen += f[2] == serial;
                return seen >= n || proc_.state() != QProcess::Running;
            },
            ms) && proc_.state() == QProcess::Running;
    }
    bool waitForErr(const QString &text, int ms = 30000)
    {
        return QTest::qWaitFor(
            [&] {
                results();
                return err().contains(text) || proc_.state() != QProcess::Running;
            },
            ms) && proc_.state() == QProcess::Running;
    }
    // Ctrl-C; the exit code.
    int interrupt()
    {
        ::kill(pid_t(proc_.processId()), SIGINT);
        if (!proc_.waitForFinished(30000))
            return -1;
        results();
        return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
    }
    QString err() const { return QString::fromUtf8(err_); }
    QString out() const { return QString::fromUtf8(out_); }

private:
    QProcess proc_;
    QByteArray out_, err_;
};

// A configuration with channels 1 to 3 in use.
QString makeConfig(const TestAppDir &app, const QString &path)
{
    AppState s;
    app.init(s);
    ChannelContext cx{s, nullptr};
    for (int ch : {1, 2, 3})
        SetFieldForChannels(cx, {ch}, FieldRxFre,
                            FieldValue(QString::number(s.band.BandLow + 0.1 * ch, 'f', 5)));
    return SaveDataFile(s, path, nullptr).ok ? path : QString();
}

// The ID code of channel 2 and the first message line in a radio's saved image.
QString unitMarks(const TestAppDir &app, const QString &savedImage)
{
    const QByteArray b = readBytes(savedImage);
    if (b.size() != kRomSize)
        return QStringLiteral("<no image>");
    AppState s;
    app.init(s);
    codec::Image image;
    std::copy(b.begin(), b.end(), image.begin());
    const Configuration d = codec::decode(image, s.WorkData).config;
    const int i = FindChannel(d, 2);
    return (i < 0 ? QStringLiteral("<no channel 2>") : d.Ch[i].IdCode.text()) + QLatin1Char('/')
           + QString::fromLatin1(d.msg().MsgLine[0].trimmedBytes());
}

QList<QStringList> logRecords(const QString &path)
{
    exchange::CsvTable t;
    exchange::Message why;
    if (!exchange::parseCsv(readBytes(path), t, why))
        return {};
    return t.records.mid(1);
}

// Plugs a radio into a watched port, or pulls it.
bool plug(const QString &portPath, const Radio &r)
{
    QFile::remove(portPath);
    return QFile::link(r.port(), portPath);
}
void pull(const QString &portPath)
{
    QFile::remove(portPath);
    // The bench looks every 300 ms: the next radio must not look like this one staying.
    QTest::qWait(1000);
}

} // namespace

class TestCliBench : public QObject {
    Q_OBJECT
private slots:
    void sixRadiosTwoTwiceSixUnits();
    void failingAndPasswordRadios();
    void ctrlCEndsTransfers();
    void badUnitsFileWritesNothing_data();
    void badUnitsFileWritesNothing();
    void fleetWriteGivesUnits();
};

void TestCliBench::sixRadiosTwoTwiceSixUnits()
{
    const TestAppDir app;
    QTemporaryDir tmp;
    const QString config = makeConfig(app, tmp.filePath(QStringLiteral("site.dat")));
    QVERIFY(!config.isEmpty());
    const QString units = tmp.filePath(QStringLiteral("units.csv"));
    QByteArray csv("Unit,Channels,IdCode,Message Line 1\n");
    for (int u = 1; u <= 8; ++u)
        csv += QStringLiteral("U%1,2,10%1,SITE UNIT %1\n").arg(u).toLatin1();
    QVERIFY(writeBytes(units, csv));
    const QString log = tmp.filePath(QStringLiteral("bench-log.csv"));
    const QString p1 = tmp.filePath(QStringLiteral("cable1")), p2 = tmp.filePath(QStringLiteral("cable2"));

    std::vector<std::unique_ptr<Radio>> radios;
    QStringList serials, saved;
    for (int i = 0; i < 6; ++i) {
        serials << QStringLiteral("SN%1").arg(100 + i);
        saved << tmp.filePath(QStringLiteral("radio%1.bin").arg(i));
        radios.push_back(std::make_unique<Radio>(serials[i], saved[i], i % 2 ? QStringList{"--echo"} : QStringList{}));
        QVERIFY(!radios.back()->port().isEmpty());
    }
    BenchRun bench(app.appDir(), {config, "--port", p1, "--port", p2, "--units", units, "--verify", "--log", log});

    // Port 1 sees radios 0, 2, 4 and 0 again; port 2 sees 1, 3, 5 and 1 again,
    // both at the same time.
    const QList<int> order1{0, 2, 4, 0}, order2{1, 3, 5, 1};
    QHash<int, int> times;
    for (int k = 0; k < order1.size(); ++k) {
        const int a = order1[k], b = order2[k];
        QVERIFY(plug(p1, *radios[a]));
        QVERIFY(plug(p2, *radios[b]));
        ++times[a];
        ++times[b];
        QVERIFY2(bench.waitFor(serials[a], times[a]), qPrintable(bench.out() + bench.err()));
        QVERIFY2(bench.waitFor(serials[b], times[b]), qPrintable(bench.out() + bench.err()));
        pull(p1);
        pull(p2);
    }
    QCOMPARE(bench.interrupt(), 0);
    qInfo().noquote() << "bench output:\n" << bench.out();

    // Eight results, all written and verified: six radios, six units, and the
    // two seen twice got their own unit again.
    const QList<QStringList> lines = bench.results();
    QCOMPARE(lines.size(), 8);
    QHash<QString, QString> unitOf;
    for (const QStringList &f : lines) {
        QCOMPARE(f[4], QStringLiteral("written and verified"));
        QVERIFY(f[1] == p1 || f[1] == p2);
        if (unitOf.contains(f[2]))
            QCOMPARE(f[3], unitOf[f[2]]);
        unitOf.insert(f[2], f[3]);
    }
    QCOMPARE(unitOf.size(), 6);
    const QList<QString> given = unitOf.values();
    QCOMPARE(QSet<QString>(given.begin(), given.end()).size(), 6);
    QVERIFY(!given.contains(QStringLiteral("U7")) && !given.contains(QStringLiteral("U8")));

    // The log says the same: an assignment before each write, then its result.
    int assigned = 0, written = 0;
    QSet<QString> loggedUnits;
    for (const QStringList &r : logRecords(log)) {
        QCOMPARE(r.size(), 5);
        QCOMPARE(unitOf.value(r[2]), r[3]);
        assigned += r[4] == QLatin1String("assigned");
        written += r[4] == QLatin1String("written and verified");
        loggedUnits.insert(r[3]);
    }
    QCOMPARE(assigned, 8);
    QCOMPARE(written, 8);
    QCOMPARE(loggedUnits.size(), 6);

    // Each radio holds its own unit's values, and none is left in programming mode.
    for (int i = 0; i < 6; ++i) {
        QVERIFY(!radios[i]->inSession());
        QCOMPARE(radios[i]->stop(), 0);
        const QString u = unitOf.value(serials[i]).mid(1);
        QCOMPARE(unitMarks(app, saved[i]), QStringLiteral("10%1/SITE UNIT %1").arg(u));
    }
}

void TestCliBench::failingAndPasswordRadios()
{
    const TestAppDir app;
    QTemporaryDir tmp;
    const QString config = makeConfig(app, tmp.filePath(QStringLiteral("site.dat")));
    const QString units = tmp.filePath(QStringLiteral("units.csv"));
    QVERIFY(writeBytes(units, "Unit,Channels,IdCode,Message Line 1\nA,2,201,UNIT A\nB,2,202,UNIT B\nC,2,203,UNIT C\n"));
    const QString log = tmp.filePath(QStringLiteral("bench-log.csv"));
    const QString pw = tmp.filePath(QStringLiteral("password"));
    QVERIFY(writeBytes(pw, "4321\n"));
    QFile::setPermissions(pw, QFile::ReadOwner | QFile::WriteOwner);
    const QString port = tmp.filePath(QStringLiteral("cable"));

    // A radio whose replies stop halfway through the write.
    Radio failing(QStringLiteral("SN-FAIL"), tmp.filePath(QStringLiteral("fail.bin")),
                  {"--drop-reply", "200,201,202,203,204,205,206,207"});
    Radio locked(QStringLiteral("SN-LOCK"), tmp.filePath(QStringLiteral("lock.bin")), {"--password", "4321"});
    QVERIFY(!failing.port().isEmpty() && !locked.port().isEmpty());
    {
        BenchRun bench(app.appDir(), {config, "--port", port, "--units", units, "--log", log, "--password-file", pw});
        QVERIFY(plug(port, failing));
        QVERIFY2(bench.waitFor(QStringLiteral("SN-FAIL"), 1), qPrintable(bench.err()));
        pull(port);
        QVERIFY(plug(port, locked));
        QVERIFY2(bench.waitFor(QStringLiteral("SN-LOCK"), 1), qPrintable(bench.err()));
        pull(port);
        QCOMPARE(bench.interrupt(), 1);  // a radio failed
        const QList<QStringList> r = bench.results();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0][3], QStringLiteral("A"));
        QVERIFY2(r[0][4].startsWith(QLatin1String("failed (")), qPrintable(r[0][4]));
        QCOMPARE(r[1][3], QStringLiteral("B"));
        QCOMPARE(r[1][4], QStringLiteral("written"));
        QVERIFY(!failing.inSession());
    }
    QCOMPARE(unitMarks(app, tmp.filePath(QStringLiteral("lock.bin"))), QStringLiteral("202/UNIT B"));

    // A new run with the same log: the failed radio, mended, keeps unit A.
    Radio mended(QStringLiteral("SN-FAIL"), tmp.filePath(QStringLiteral("mended.bin")));
    Radio fresh(QStringLiteral("SN-NEW"), tmp.filePath(QStringLiteral("new.bin")));
    BenchRun bench(app.appDir(), {config, "--port", port, "--units", units, "--log", log});
    QVERIFY(plug(port, mended));
    QVERIFY2(bench.waitFor(QStringLiteral("SN-FAIL"), 1), qPrintable(bench.err()));
    pull(port);
    QVERIFY(plug(port, fresh));
    QVERIFY2(bench.waitFor(QStringLiteral("SN-NEW"), 1), qPrintable(bench.err()));
    pull(port);
    QCOMPARE(bench.interrupt(), 0);
    const QList<QStringList> r = bench.results();
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[0][3], QStringLiteral("A"));
    QCOMPARE(r[1][3], QStringLiteral("C"));
    QCOMPARE(unitMarks(app, tmp.filePath(QStringLiteral("mended.bin"))), QStringLiteral("201/UNIT A"));
    QCOMPARE(unitMarks(app, tmp.filePath(QStringLiteral("new.bin"))), QStringLiteral("203/UNIT C"));
}

void TestCliBench::ctrlCEndsTransfers()
{
    const TestAppDir app;
    QTemporaryDir tmp;
    const QString config = makeConfig(app, tmp.filePath(QStringLiteral("site.dat")));
    const QString log = tmp.filePath(QStringLiteral("log.csv"));
    // Paced as a real line, so Ctrl-C comes in the middle of the write.
    Radio radio(QStringLiteral("SN-SLOW"), tmp.filePath(QStringLiteral("slow.bin")), {"--baud-delay"});
    BenchRun bench(app.appDir(), {config, "--port", radio.port(), "--log", log});
    QVERIFY2(bench.waitForErr(QStringLiteral(": writing")), qPrintable(bench.err()));
    QTest::qWait(1500);
    QVERIFY(radio.inSession());
    QCOMPARE(bench.interrupt(), 1);
    const QList<QStringList> r = bench.results();
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0][2], QStringLiteral("SN-SLOW"));
    QVERIFY2(r[0][4].startsWith(QLatin1String("stopped (")), qPrintable(r[0][4]));
    // The radio got END: it is out of programming mode.
    QVERIFY(QTest::qWaitFor([&] { return !radio.inSession(); }, 2000));
    const QList<QStringList> logged = logRecords(log);
    QVERIFY(!logged.isEmpty());
    QCOMPARE(logged.last()[4], r[0][4]);
}

void TestCliBench::badUnitsFileWritesNothing_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("where");
    QTest::newRow("bad ID code") << QByteArray("Unit,IdCode\nA,101\nB,X9\n") << "line 3, column 2 (IdCode)";
    QTest::newRow("long message line") << QByteArray("Unit,Message Line 3\nA,0123456789ABCDEFG\n")
                                       << "line 2, column 2 (Message Line 3)";
}

void TestCliBench::badUnitsFileWritesNothing()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, where);
    const TestAppDir app;
    QTemporaryDir tmp;
    const QString config = makeConfig(app, tmp.filePath(QStringLiteral("site.dat")));
    const QString units = tmp.filePath(QStringLiteral("units.csv"));
    QVERIFY(writeBytes(units, csv));
    const QString log = tmp.filePath(QStringLiteral("log.csv"));
    const QString saved = tmp.filePath(QStringLiteral("radio.bin"));
    // The radio starts with a message line of its own, which nothing may replace.
    const QString start = tmp.filePath(QStringLiteral("start.bin"));
    {
        AppState s;
        app.init(s);
        s.WorkData.msg().MsgLine[0].set("UNTOUCHED");
        const codec::Image image = codec::encode(s.WorkData, s.band);
        QVERIFY(writeBytes(start, QByteArray(reinterpret_cast<const char *>(image.data()), kRomSize)));
    }
    Radio radio(QStringLiteral("SN1"), saved, {"--image", start});
    for (const QString &command : {QStringLiteral("bench"), QStringLiteral("write")}) {
        QStringList args{command, config, "--port", radio.port(), "--units", units, "--log", log};
        if (command == QLatin1String("write"))
            args << "--yes";
        const CliRun r = runCli(app.appDir(), args);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(where) && r.err.contains(QLatin1String("nothing written")), qPrintable(r.err));
        QVERIFY(!QFile::exists(log));
    }
    QCOMPARE(radio.stop(), 0);
    QVERIFY2(unitMarks(app, saved).endsWith(QLatin1String("/UNTOUCHED")), qPrintable(unitMarks(app, saved)));
    // And --units without a log is bad usage.
    const CliRun r = runCli(app.appDir(), {"bench", config, "--units", units});
    QCOMPARE(r.code, 2);
}

void TestCliBench::fleetWriteGivesUnits()
{
    const TestAppDir app;
    QTemporaryDir tmp;
    const QString config = makeConfig(app, tmp.filePath(QStringLiteral("site.dat")));
    const QString units = tmp.filePath(QStringLiteral("units.csv"));
    QVERIFY(writeBytes(units, "Unit,IdCode,Channels\nX,301,2\nY,302,2\nZ,303,2\n"));
    const QString log = tmp.filePath(QStringLiteral("log.csv"));
    Radio a(QStringLiteral("SN-A"), tmp.filePath(QStringLiteral("a.bin")));
    Radio b(QStringLiteral("SN-B"), tmp.filePath(QStringLiteral("b.bin")), {"--echo"});
    const QStringList args{"write", config, "--port", a.port(), "--port", b.port(), "--units", units,
                           "--log", log, "--yes", "--verify"};
    CliRun r = runCli(app.appDir(), args);
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    // Again: each radio keeps its unit, the third unit stays free.
    r = runCli(app.appDir(), args);
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QCOMPARE(a.stop(), 0);
    QCOMPARE(b.stop(), 0);
    const QString ua = unitMarks(app, tmp.filePath(QStringLiteral("a.bin")));
    const QString ub = unitMarks(app, tmp.filePath(QStringLiteral("b.bin")));
    QVERIFY2((QStringList{ua.left(3), ub.left(3)} == QStringList{"301", "302"})
                 || (QStringList{ua.left(3), ub.left(3)} == QStringList{"302", "301"}),
             qPrintable(ua + QLatin1Char(' ') + ub));
    int results = 0;
    for (const QStringList &rec : logRecords(log)) {
        QVERIFY(rec[3] == QLatin1String("X") || rec[3] == QLatin1String("Y"));
        results += rec[4] == QLatin1String("written and verified");
    }
    QCOMPARE(results, 4);
}

QTEST_GUILESS_MAIN(TestCliBench)
#include "test_cli_bench.moc"
