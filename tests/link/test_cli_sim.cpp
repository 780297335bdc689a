// lx904p-cli against lx904p-sim over a pseudo-terminal: whole transfers through
// the real serial-port adapter, with the simulator's faults.

#include "codec/image_codec.h"
#include "state/datafile.h"
#include "state/lang.h"
#include "simprocess.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace lx;
using namespace lx::test;

namespace {

const QString kBin = QStringLiteral(LX_BIN_DIR);

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &b)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

QByteArray pattern(int n, quint32 seed)
{
    QByteArray b(n, '\0');
    QRandomGenerator g(seed);
    for (char &c : b)
        c = char(g.bounded(256));
    return b;
}

using Run = lx::test::CliRun;

Run cli(const QString &appDir, const QStringList &args, const QString &envPassword = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LX904P_PASSWORD"));
    if (!envPassword.isEmpty())
        env.insert(QStringLiteral("LX904P_PASSWORD"), envPassword);
    return lx::test::runCli(appDir, args, env);
}

} // namespace

class TestCliSim : public QObject {
    Q_OBJECT
private slots:
    void readGivesTheRadioImage_data();
    void readGivesTheRadioImage();
    void failedReadWritesNothing_data();
    void failedReadWritesNothing();
    void writeLeavesTheEncodedImage_data();
    void writeLeavesTheEncodedImage();
    void failedWriteKeepsTheFile_data();
    void failedWriteKeepsTheFile();
    void info();
    void badUsageAndMissingPort();
    void unwritableTargetFailsBeforeTheTransfer();
    void sameBandFamilyNeedsYesAll();
    void manyRadiosAtOnce();
    void simulatorHelpAll();
    void simulatorPasswordFileMustBeAFile();

private:
    TestAppDir app_;
    QTemporaryDir tmp_;
};

void TestCliSim::readGivesTheRadioImage_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QStringList>("cliArgs");
    QTest::addColumn<QString>("envPassword");
    QTest::newRow("plain") << QStringList{} << QStringList{} << "";
    QTest::newRow("echoing cable") << QStringList{"--echo"} << QStringList{} << "";
    QTest::newRow("password from a file") << QStringList{"--password", "Z9q7"} << QStringList{"--password-file", "PWFILE"} << "";
    QTest::newRow("password from the environment") << QStringList{"--password", "Z9q7"} << QStringList{} << "Z9q7";
    QTest::newRow("a lost reply") << QStringList{"--drop-reply", "5"} << QStringList{} << "";
    QTest::newRow("a bad checksum") << QStringList{"--bad-checksum", "7,8"} << QStringList{} << "";
    QTest::newRow("a wrong address") << QStringList{"--wrong-address", "300"} << QStringList{} << "";
    QTest::newRow("handshakes ignored") << QStringList{"--ignore-handshakes", "3"} << QStringList{} << "";
    QTest::newRow("echoing cable, radio switched on late, reply after the echo")
        << QStringList{"--echo", "--ignore-handshakes", "3", "--reply-delay", "20"} << QStringList{} << "";
    QTest::newRow("four lost replies, one restart allowed")
        << QStringList{"--drop-reply", "40,41,42,43", "--echo"} << QStringList{"--retries", "1"} << "";
    QTest::newRow("in Chinese") << QStringList{} << QStringList{"--lang", "zh"} << "";
}

void TestCliSim::readGivesTheRadioImage()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QStringList, cliArgs);
    QFETCH(QString, envPassword);
    const QString image = tmp_.filePath(QStringLiteral("radio.bin"));
    const QByteArray radio = pattern(kRomSize, 21);
    QVERIFY(writeAll(image, radio));
    const QString pwFile = tmp_.filePath(QStringLiteral("pw.txt"));
    QVERIFY(writeAll(pwFile, "Z9q7\n"));
    cliArgs.replaceInStrings(QStringLiteral("PWFILE"), pwFile);
    const QString raw = tmp_.filePath(QStringLiteral("read.bin"));
    const QString dat = tmp_.filePath(QStringLiteral("read.dat"));
    QFile::remove(raw);
    QFile::remove(dat);

    Sim sim(simArgs + QStringList{"--image", image});
    QVERIFY(!sim.port().isEmpty());
    const Run r = cli(app_.appDir(), QStringList{"read", "--port", sim.port(), "--yes", "-o", dat, "--raw", raw} + cliArgs,
                      envPassword);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(readAll(raw), radio);
    QCOMPARE(readAll(dat).size(), 10731);
    // The progress lines speak the run's language, as its questions do.
    const auto progress = [&](const char *file) {
        return langTextFromFile(app_.appDir() + QStringLiteral("/language/") + QLatin1String(file), 9027)
               + QStringLiteral(": 100%");
    };
    const bool zh = cliArgs.contains(QStringLiteral("zh"));
    QVERIFY2(r.err.contains(progress(zh ? "chinese.ini" : "english.ini")), qPrintable(r.err));
    QVERIFY(!r.err.contains(progress(zh ? "english.ini" : "chinese.ini")));
    QVERIFY(!r.err.contains(QLatin1String("Z9q7")) && !r.out.contains(QLatin1String("Z9q7")));
    QCOMPARE(sim.stop(), 0);
}

void TestCliSim::failedReadWritesNothing_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QStringList>("cliArgs");
    QTest::addColumn<QString>("said");
    QTest::newRow("silent radio") << QStringList{"--silent"} << QStringList{"--yes"} << "";
    QTest::newRow("four lost replies, no restart") << QStringList{"--drop-reply", "4,5,6,7"} << QStringList{"--yes"} << "";
    QTest::newRow("wrong password") << QStringList{"--password", "Z9q7"} << QStringList{"--yes", "--password-file", "PWFILE"}
                                    << "PassWord Failure!";
    QTest::newRow("no password source") << QStringList{"--password", "Z9q7"} << QStringList{"--yes"} << "LX904P_PASSWORD";
    QTest::newRow("not confirmed") << QStringList{} << QStringList{} << "--yes";
    QTest::newRow("other model") << QStringList{"--model", "LX905"} << QStringList{"--yes"} << "";
}

void TestCliSim::failedReadWritesNothing()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QStringList, cliArgs);
    QFETCH(QString, said);
    const QString pwFile = tmp_.filePath(QStringLiteral("wrong.txt"));
    QVERIFY(writeAll(pwFile, "1111\n"));
    cliArgs.replaceInStrings(QStringLiteral("PWFILE"), pwFile);
    const QString dat = tmp_.filePath(QStringLiteral("failed.dat"));
    const QString raw = tmp_.filePath(QStringLiteral("failed.bin"));
    QFile::remove(dat);
    QFile::remove(raw);

    Sim sim(simArgs);
    QVERIFY(!sim.port().isEmpty());
    const Run r = cli(app_.appDir(), QStringList{"read", "--port", sim.port(), "-o", dat, "--raw", raw} + cliArgs);
    QCOMPARE(r.code, 1);
    QVERIFY(!QFile::exists(dat));
    QVERIFY(!QFile::exists(raw));
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QVERIFY(!r.err.contains(QLatin1String("Z9q7")));
    QCOMPARE(sim.stop(), 0);
}

void TestCliSim::writeLeavesTheEncodedImage_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QStringList>("cliArgs");
    QTest::newRow("plain") << QStringList{} << QStringList{};
    QTest::newRow("echoing cable, password") << QStringList{"--echo", "--password", "Z9q7"}
                                             << QStringList{"--password-file", "PWFILE"};
    QTest::newRow("resend requests and lost replies") << QStringList{"--nak-write", "2,100", "--drop-reply", "50,51,200"}
                                                      << QStringList{};
}

void TestCliSim::writeLeavesTheEncodedImage()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QStringList, cliArgs);
    const QString pwFile = tmp_.filePath(QStringLiteral("pw.txt"));
    QVERIFY(writeAll(pwFile, "Z9q7\n"));
    cliArgs.replaceInStrings(QStringLiteral("PWFILE"), pwFile);

    // A configuration with a named channel, and the image a write must send for it.
    AppState s;
    app_.init(s);
    s.WorkData.Ch[0].ChName.set("CLITEST");
    const QString dat = tmp_.filePath(QStringLiteral("in.dat"));
    QVERIFY(SaveDataFile(s, dat, nullptr).ok);
    const QByteArray datBefore = readAll(dat);
    AppState loaded;
    app_.init(loaded);
    QCOMPARE(LoadDataFile(loaded, dat, nullptr), LoadOutcome::Loaded);
    loaded.RomImage.fill(0xFF);
    EncodeImage(loaded);
    const QByteArray encoded(reinterpret_cast<const char *>(loaded.RomImage.data()), kRomSize);

    const QString saved = tmp_.filePath(QStringLiteral("saved.bin"));
    QFile::remove(saved);
    QFile::remove(app_.appDir() + QStringLiteral("/WriteRom.log"));
    Sim sim(simArgs + QStringList{"--save", saved, "--features2", "0x33"});
    QVERIFY(!sim.port().isEmpty());
    const Run r = cli(app_.appDir(), QStringList{"write", "--port", sim.port(), "--yes", dat} + cliArgs);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(sim.stop(), 0);

    QCOMPARE(readAll(app_.appDir() + QStringLiteral("/WriteRom.log")), encoded);
    // The radio holds the encoded image, with its own identification bytes in the last block.
    QByteArray expected = encoded;
    expected.replace(5104, 7, QByteArray("LX904P\0", 7));
    expected.replace(5112, 6, QByteArray("V100\0\x33", 6));
    QCOMPARE(readAll(saved), expected);
    QCOMPARE(readAll(dat), datBefore);
    QVERIFY(!r.err.contains(QLatin1String("Z9q7")));
}

void TestCliSim::failedWriteKeepsTheFile_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::newRow("silent radio") << QStringList{"--silent"};
    QTest::newRow("radio refuses writing") << QStringList{"--features", "8"};
    QTest::newRow("other band family") << QStringList{"--band", "0"};
}

void TestCliSim::failedWriteKeepsTheFile()
{
    QFETCH(QStringList, simArgs);
    AppState s;
    app_.init(s);
    const QString dat = tmp_.filePath(QStringLiteral("keep.dat"));
    QVERIFY(SaveDataFile(s, dat, nullptr).ok);
    const QByteArray datBefore = readAll(dat);
    const QString image = tmp_.filePath(QStringLiteral("before.bin"));
    const QByteArray radio = pattern(kRomSize, 31);
    QVERIFY(writeAll(image, radio));
    const QString saved = tmp_.filePath(QStringLiteral("after.bin"));
    QFile::remove(saved);

    Sim sim(simArgs + QStringList{"--image", image, "--save", saved});
    QVERIFY(!sim.port().isEmpty());
    const Run r = cli(app_.appDir(), QStringList{"write", "--port", sim.port(), "--yes", dat});
    QCOMPARE(r.code, 1);
    QCOMPARE(sim.stop(), 0);
    QCOMPARE(readAll(dat), datBefore);
    QCOMPARE(readAll(saved), radio);  // no block reached the radio
}

void TestCliSim::info()
{
    for (const QStringList &args : {QStringList{"--echo"}, QStringList{"--echo", "--ignore-handshakes", "3", "--reply-delay", "20"}}) {
        Sim sim(args);
        QVERIFY(!sim.port().isEmpty());
        const Run r = cli(app_.appDir(), {"info", "--port", sim.port()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QLatin1String("SerialNo: SIM0000001\n")));
        QVERIFY(r.out.contains(QLatin1String("SalesArea: 0595\n")));
        QCOMPARE(sim.stop(), 0);
    }
    Sim silent({"--silent"});
    QVERIFY(!silent.port().isEmpty());
    const Run r = cli(app_.appDir(), {"info", "--port", silent.port()});
    QCOMPARE(r.code, 1);
    QVERIFY(!r.out.contains(QLatin1String("SerialNo")));
}

void TestCliSim::badUsageAndMissingPort()
{
    QCOMPARE(cli(app_.appDir(), {"read", "--yes"}).code, 2);
    QCOMPARE(cli(app_.appDir(), {"write", "--port", "/dev/null"}).code, 2);
    QCOMPARE(cli(app_.appDir(), {"read", "--port", "/dev/null", "--retries", "many"}).code, 2);
    // A password is never an option.
    QCOMPARE(cli(app_.appDir(), {"read", "--port", "/dev/null", "--password", "1234"}).code, 2);
    const Run r = cli(app_.appDir(), {"read", "--port", "/dev/lx904p-no-such-port", "--yes"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("/dev/lx904p-no-such-port")), qPrintable(r.err));
}

void TestCliSim::unwritableTargetFailsBeforeTheTransfer()
{
    // The port does not exist: a failure that names the target shows that the
    // target was checked first, before any port was opened.
    const QString missing = tmp_.filePath(QStringLiteral("no-such-folder/r.dat"));
    Run r = cli(app_.appDir(), {"read", "--port", "/dev/lx904p-no-such-port", "--yes", "-o", missing});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("no-such-folder")) && !r.err.contains(QLatin1String("no-such-port")),
             qPrintable(r.err));
    r = cli(app_.appDir(), {"read", "--port", "/dev/lx904p-no-such-port", "--yes", "-o", "/dev/null"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("not a regular file")), qPrintable(r.err));
    const QString readOnly = tmp_.filePath(QStringLiteral("readonly"));
    QVERIFY(QDir().mkpath(readOnly));
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (QFileInfo(readOnly).isWritable())
        QSKIP("running as root: a read-only folder is still writable");
    r = cli(app_.appDir(), {"read", "--port", "/dev/lx904p-no-such-port", "--yes", "-o", readOnly + "/r.dat"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("permission denied")), qPrintable(r.err));
}

void TestCliSim::sameBandFamilyNeedsYesAll()
{
    // The configuration is of band 16; a radio of band 17 is of the same family.
    AppState s;
    app_.init(s);
    QCOMPARE(s.band.index(), 16);
    const QString dat = tmp_.filePath(QStringLiteral("family.dat"));
    QVERIFY(SaveDataFile(s, dat, nullptr).ok);
    const QString image = tmp_.filePath(QStringLiteral("family-before.bin"));
    const QByteArray radio = pattern(kRomSize, 41);
    QVERIFY(writeAll(image, radio));
    const QString saved = tmp_.filePath(QStringLiteral("family-after.bin"));
    QFile::remove(saved);

    Sim sim({"--band", "17", "--image", image, "--save", saved});
    QVERIFY(!sim.port().isEmpty());
    Run r = cli(app_.appDir(), {"write", "--port", sim.port(), "--yes", dat});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("--yes-all")), qPrintable(r.err));
    QVERIFY(!QFile::exists(saved));  // saved after each completed write
    r = cli(app_.appDir(), {"write", "--port", sim.port(), "--yes-all", dat});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(sim.stop(), 0);
    QVERIFY(readAll(saved) != radio);
}

void TestCliSim::manyRadiosAtOnce()
{
    // Two radios answer and one is silent: each port gets its own result
    // line, the two are written, and the run fails because of the third.
    AppState s;
    app_.init(s);
    s.WorkData.Ch[0].ChName.set("FLEET");
    const QString dat = tmp_.filePath(QStringLiteral("fleet.dat"));
    QVERIFY(SaveDataFile(s, dat, nullptr).ok);
    const QString savedA = tmp_.filePath(QStringLiteral("fleetA.bin"));
    const QString savedB = tmp_.filePath(QStringLiteral("fleetB.bin"));
    QFile::remove(savedA);
    QFile::remove(savedB);
    Sim a({"--save", savedA});
    Sim b({"--echo", "--save", savedB});
    Sim silent({"--silent"});
    QVERIFY(!a.port().isEmpty() && !b.port().isEmpty() && !silent.port().isEmpty());

    Run r = cli(app_.appDir(), {"write", "--port", a.port(), "--port", silent.port(), "--port", b.port(), "--yes", dat});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(a.port() + QStringLiteral(": written\n")), qPrintable(r.out));
    QVERIFY2(r.out.contains(b.port() + QStringLiteral(": written\n")), qPrintable(r.out));
    QVERIFY2(r.out.contains(silent.port() + QStringLiteral(": failed")), qPrintable(r.out));
    QCOMPARE(r.out.count(QLatin1Char('\n')), 3);
    QVERIFY(r.err.contains(silent.port() + QStringLiteral(": ")));
    QCOMPARE(a.stop(), 0);
    QCOMPARE(b.stop(), 0);
    const QByteArray written = readAll(savedA);
    QCOMPARE(written.size(), kRomSize);
    QCOMPARE(readAll(savedB), written);

    // Both written radios read back at once, each into a file of its own.
    Sim ra({"--image", savedA});
    Sim rb({"--image", savedB, "--echo"});
    QVERIFY(!ra.port().isEmpty() && !rb.port().isEmpty());
    const QString dir = tmp_.filePath(QStringLiteral("fleet-read"));
    QVERIFY(QDir().mkpath(dir));
    r = cli(app_.appDir(), {"read", "--port", ra.port(), "--port", rb.port(), "--yes", "-o", dir + "/"});
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    for (const QString &f : files) {
        AppState got;
        app_.init(got);
        QCOMPARE(LoadDataFile(got, QDir(dir).filePath(f), nullptr), LoadOutcome::Loaded);
        QCOMPARE(got.WorkData.Ch[0].ChName.text(), QStringLiteral("FLEET"));
        QVERIFY(r.out.contains(QStringLiteral("read into %1").arg(QDir(dir).filePath(f))));
    }
    // Several ports need a folder.
    QCOMPARE(cli(app_.appDir(), {"read", "--port", ra.port(), "--port", rb.port(), "--yes"}).code, 2);
}

void TestCliSim::simulatorHelpAll()
{
    for (const char *opt : {"--help", "--help-all"}) {
        QProcess p;
        p.start(kBin + QStringLiteral("/lx904p-sim"), {QString::fromLatin1(opt)});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        QVERIFY(out.contains("--baud-delay"));
        QVERIFY(!out.startsWith("PORT "));  // the simulator did not start
    }
}

// A pipe nobody writes to or a folder given as the password file is refused at
// once, before the simulated radio starts.
void TestCliSim::simulatorPasswordFileMustBeAFile()
{
    const QString fifo = tmp_.filePath(QStringLiteral("pw.fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    for (const QString &file : {fifo, tmp_.path()}) {
        QProcess p;
        p.start(kBin + QStringLiteral("/lx904p-sim"), {QStringLiteral("--password-file"), file});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!p.readAllStandardOutput().startsWith("PORT "));
        QVERIFY(p.readAllStandardError().contains(QFile::encodeName(file)));
    }
}

QTEST_GUILESS_MAIN(TestCliSim)

#include "test_cli_sim.moc"
