// lx904p-cli against lx904p-sim over a pseudo-terminal: whole transfers through
// the real serial-port adapter, with the simulator's faults.

#include "codec/image_codec.h"
#include "state/datafile.h"
#include "state/lang.h"
#include "link/qtserialport.h"
#include "simprocess.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace lx;
using namespace lx::test;

namespace {

// Folder that holds the built lx904p-cli and lx904p-sim, fixed at build time through the
// LX_BIN_DIR define; tests that need a raw QProcess start the binaries from here instead of going
// through runCli.
const QString kBin = QStringLiteral(LX_BIN_DIR);

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty expected contents and the comparison fails instead of aborting the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates first, so a shorter write never leaves old bytes behind; true only when the file
// opened and every byte of b was written.
bool writeAll(const QString &path, const QByteArray &b)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

// Seeded generator, so the same seed gives the same n bytes on every run, each in 0..255; the
// tests use different seeds (21, 31, 41) so each one's radio contents are distinct and a wrong
// image cannot match by chance.
QByteArray pattern(int n, quint32 seed)
{
    QByteArray b(n, '\0');
    QRandomGenerator g(seed);
    for (char &c : b)
        c = char(g.bounded(256));
    return b;
}

using Run = lx::test::CliRun;

// The inherited LX904P_PASSWORD is always removed, so a variable set in the developer's shell
// cannot leak into a case; it is put back only when envPassword is non-empty, which makes an empty
// argument mean that no variable is set.
Run cli(const QString &appDir, const QStringList &args, const QString &envPassword = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LX904P_PASSWORD"));
    if (!envPassword.isEmpty())
        env.insert(QStringLiteral("LX904P_PASSWORD"), envPassword);
    return lx::test::runCli(appDir, args, env);
}

} // namespace

// The slots share one application folder and one temporary folder for the life of the object, so
// files are reused by name across tests and data rows; that is why most tests remove their output
// files before running.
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
    void infoTextsInTheRunLanguage();
    void badUsageAndMissingPort();
    void unwritableTargetFailsBeforeTheTransfer();
    void sameBandFamilyNeedsYesAll();
    void manyRadiosAtOnce();
    void simulatorHelpAll();
    void badPasswordFileFailsBeforeTheTransfer_data();
    void badPasswordFileFailsBeforeTheTransfer();
    void passwordFileReadableByOthersWarns_data();
    void passwordFileReadableByOthersWarns();
    void interruptedPromptGivesTheEchoBack();
    void simulatorTakesTheBandOfAFile_data();
    void simulatorTakesTheBandOfAFile();
    void killedRunLeavesNoLock_data();
    void killedRunLeavesNoLock();
    void simulatorPasswordFileMustBeAFile();

private:
    // One application folder for every slot; log files such as WriteRom.log land in it and must be
    // removed before a test that checks them.
    TestAppDir app_;
    // Removed with the test object; paths inside it are reused by every data row of a slot.
    QTemporaryDir tmp_;
};

// Each row gives the simulator's fault options, extra CLI options and an environment password;
// PWFILE is a placeholder swapped for the real file path at run time, because the temporary
// folder's path is not known while the table is built.
void TestCliSim::readGivesTheRadioImage_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QStringList>("cliArgs");
    QTest::addColumn<QString>("envPassword");
    QTest::newRow("plain") << QStringList{} << QStringList{} << "";
    QTest::newRow("echoing cable") << QStringList{"--echo"} << QStringList{} << "";
    QTest::newRow("password from a file") << QStringList{"--password", "Z9q7"} << QStringList{"--password-file", "PWFILE"} << "";
    QTest::newRow("password from the environment") << QStringList{"--password", "Z9q7"} << QStringList{} << "Z9q7";
    // A single lost reply must still end in success without --retries, while four in a row need
    // one restart (the row below) and fail without it in failedReadWritesNothing.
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
    // Random bytes rather than an encoded configuration, so the raw dump is checked byte for byte
    // regardless of whether the contents decode.
    const QByteArray radio = pattern(kRomSize, 21);
    QVERIFY(writeAll(image, radio));
    const QString pwFile = tmp_.filePath(QStringLiteral("pw.txt"));
    QVERIFY(writeAll(pwFile, "Z9q7\n"));
    // replaceInStrings swaps the substring in every argument, so only the password-file row is
    // affected.
    cliArgs.replaceInStrings(QStringLiteral("PWFILE"), pwFile);
    const QString raw = tmp_.filePath(QStringLiteral("read.bin"));
    const QString dat = tmp_.filePath(QStringLiteral("read.dat"));
    // Stale outputs from an earlier row would otherwise pass the comparisons below.
    QFile::remove(raw);
    QFile::remove(dat);

    Sim sim(simArgs + QStringList{"--image", image});
    QVERIFY(!sim.port().isEmpty());
    // Row options come after the fixed ones, and an empty envPassword leaves the variable unset,
    // as cli() does.
    const Run r = cli(app_.appDir(), QStringList{"read", "--port", sim.port(), "--yes", "-o", dat, "--raw", raw} + cliArgs,
                      envPassword);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(readAll(raw), radio);
    // The data file is expected to have this exact size whatever the radio held.
    QCOMPARE(readAll(dat).size(), 10731);
    // The progress lines speak the run's language, as its questions do.
    const auto progress = [&](const char *file) {
        // The expected text is taken from entry 9027 of the language file itself plus ": 100%", so
        // the check follows the shipped translation instead of a copy of it.
        return langTextFromFile(app_.appDir() + QStringLiteral("/language/") + QLatin1String(file), 9027)
               + QStringLiteral(": 100%");
    };
    // QStringList::contains matches whole elements, so this is true only for the row that passes
    // "zh" to --lang.
    const bool zh = cliArgs.contains(QStringLiteral("zh"));
    QVERIFY2(r.err.contains(progress(zh ? "chinese.ini" : "english.ini")), qPrintable(r.err));
    // The other language's progress text must be absent, so a run that prints both cannot pass.
    QVERIFY(!r.err.contains(progress(zh ? "english.ini" : "chinese.ini")));
    // The password must not appear on either stream whether it came from a file or from the
    // environment.
    QVERIFY(!r.err.contains(QLatin1String("Z9q7")) && !r.out.contains(QLatin1String("Z9q7")));
    // A simulator that ends with a non-zero code counts as a failure even when the CLI succeeded.
    QCOMPARE(sim.stop(), 0);
}

// The "said" column is a piece of text the error output must contain for that failure; rows pass
// --yes except "not confirmed", whose failure must mention that option.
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
    // A password different from the simulator's Z9q7, so the password-file row is refused by the
    // radio.
    QVERIFY(writeAll(pwFile, "1111\n"));
    cliArgs.replaceInStrings(QStringLiteral("PWFILE"), pwFile);
    const QString dat = tmp_.filePath(QStringLiteral("failed.dat"));
    const QString raw = tmp_.filePath(QStringLiteral("failed.bin"));
    // Removed first so the checks that they do not exist test this run only.
    QFile::remove(dat);
    QFile::remove(raw);

    Sim sim(simArgs);
    QVERIFY(!sim.port().isEmpty());
    const Run r = cli(app_.appDir(), QStringList{"read", "--port", sim.port(), "-o", dat, "--raw", raw} + cliArgs);
    // Every failure in this table, including a missing confirmation, ends with exit code 1 and
    // neither the data file nor the raw dump created.
    QCOMPARE(r.code, 1);
    QVERIFY(!QFile::exists(dat));
    QVERIFY(!QFile::exists(raw));
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // Even a refused password must not be repeated in the error text.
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
    // Write requests refused at blocks 2 and 100 and replies lost at 50, 51 and 200; the written
    // result must still equal a fault-free write.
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
    // The expected image is encoded from a state loaded back from the saved file, not from s, so
    // it comes from the same file contents the CLI reads.
    app_.init(s);
    s.WorkData.Ch[0].ChName.set("CLITEST");
    const QString dat = tmp_.filePath(QStringLiteral("in.dat"));
    QVERIFY(SaveDataFile(s, dat, nullptr).ok);
    const QByteArray datBefore = readAll(dat);
    AppState loaded;
    app_.init(loaded);
    QCOMPARE(LoadDataFile(loaded, dat, nullptr), LoadOutcome::Loaded);
    const codec::Image image = codec::encode(loaded.WorkData, loaded.band);
    const QByteArray encoded(reinterpret_cast<const char *>(image.data()), kRomSize);

    const QString saved = tmp_.filePath(QStringLiteral("saved.bin"));
    QFile::remove(saved);
    // The CLI leaves the sent image in WriteRom.log in the application folder; the old log is
    // removed so only this run's is compared.
    QFile::remove(app_.appDir() + QStringLiteral("/WriteRom.log"));
    // --features2 0x33 shows up again as the last identification byte in the expected image below.
    Sim sim(simArgs + QStringList{"--save", saved, "--features2", "0x33"});
    QVERIFY(!sim.port().isEmpty());
    const Run r = cli(app_.appDir(), QStringList{"write", "--port", sim.port(), "--yes", dat} + cliArgs);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(sim.stop(), 0);

    // The log holds exactly the encoded image, with none of the radio's identification bytes.
    QCOMPARE(readAll(app_.appDir() + QStringLiteral("/WriteRom.log")), encoded);
    // The radio holds the encoded image, with its own identification bytes in the last block.
    QByteArray expected = encoded;
    // 7 bytes at 5104 and 6 at 5112 differ from what was sent; the 0x33 ending the second range is
    // the --features2 value given to the simulator.
    expected.replace(5104, 7, QByteArray("LX904P\0", 7));
    expected.replace(5112, 6, QByteArray("V100\0\x33", 6));
    QCOMPARE(readAll(saved), expected);
    // A write must leave its input data file unchanged byte for byte.
    QCOMPARE(readAll(dat), datBefore);
    QVERIFY(!r.err.contains(QLatin1String("Z9q7")));
}

void TestCliSim::failedWriteKeepsTheFile_data()
{
    QTest::addColumn<QStringList>("simArgs");
    // Three refusals: no answer, a radio that refuses writing, and a radio of another band family.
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
    // Seed 31 gives radio contents that no encoded configuration will match, so any block written
    // would show.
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
    // Compared after stop(): the file the simulator saved still equals the starting pattern.
    QCOMPARE(readAll(saved), radio);  // no block reached the radio
}

void TestCliSim::info()
{
    // Both an echoing cable and a late-answering radio with delayed replies must still give the
    // identification fields.
    for (const QStringList &args : {QStringList{"--echo"}, QStringList{"--echo", "--ignore-handshakes", "3", "--reply-delay", "20"}}) {
        Sim sim(args);
        QVERIFY(!sim.port().isEmpty());
        const Run r = cli(app_.appDir(), {"info", "--port", sim.port()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QLatin1String("SerialNo: SIM0000001\n")));
        QVERIFY(r.out.contains(QLatin1String("SalesArea: 0595\n")));
        QCOMPARE(sim.stop(), 0);
    }
    // The silent radio must fail with code 1 and print no field, not a partial listing.
    Sim silent({"--silent"});
    QVERIFY(!silent.port().isEmpty());
    const Run r = cli(app_.appDir(), {"info", "--port", silent.port()});
    QCOMPARE(r.code, 1);
    QVERIFY(!r.out.contains(QLatin1String("SerialNo")));
}

void TestCliSim::infoTextsInTheRunLanguage()
{
    // A dealer text written on a Chinese PC: GB18030 bytes for 你好商店.
    QByteArray area(512, '\xFF');
    const QByteArray dealer("\xC4\xE3\xBA\xC3\xC9\xCC\xB5\xEA", 8);
    // A 512-byte area of 0xFF with the dealer text, NUL-ended, at 448 and a serial at 48; the
    // simulator serves it through --info.
    area.replace(448, 9, dealer + '\0');
    area.replace(48, 9, QByteArray("SIM00042\0", 9));
    const QString file = tmp_.filePath(QStringLiteral("info.bin"));
    QVERIFY(writeBytes(file, area));
    // The "en" row expects the same eight bytes shown one character per byte, the "zh" row the
    // decoded text.
    const QList<QPair<QString, QString>> cases = {{"zh", QStringLiteral("DealerCode: 你好商店\n")},
                                                  {"en", QStringLiteral("DealerCode: ÄãºÃÉÌµê\n")}};
    for (const auto &[lang, want] : cases) {
        Sim sim({"--echo", "--info", file});
        QVERIFY(!sim.port().isEmpty());
        const Run r = cli(app_.appDir(), {"info", "--lang", lang, "--port", sim.port()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(want), qPrintable(r.out));
        QVERIFY(r.out.contains(QLatin1String("SerialNo: SIM00042\n")));
        QCOMPARE(sim.stop(), 0);
    }
}

void TestCliSim::badUsageAndMissingPort()
{
    // Exit code 2 marks a usage error: no port, a write with no data file, a non-numeric retry
    // count, and --password, which is refused as an option.
    QCOMPARE(cli(app_.appDir(), {"read", "--yes"}).code, 2);
    QCOMPARE(cli(app_.appDir(), {"write", "--port", "/dev/null"}).code, 2);
    QCOMPARE(cli(app_.appDir(), {"read", "--port", "/dev/null", "--retries", "many"}).code, 2);
    // A password is never an option.
    QCOMPARE(cli(app_.appDir(), {"read", "--port", "/dev/null", "--password", "1234"}).code, 2);
    // A port that does not exist is a run failure (code 1), and the message names the path.
    const Run r = cli(app_.appDir(), {"read", "--port", "/dev/lx904p-no-such-port", "--yes"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("/dev/lx904p-no-such-port")), qPrintable(r.err));
}

void TestCliSim::unwritableTargetFailsBeforeTheTransfer()
{
    // The port does not exist: a failure that names the target shows that the
    // target was checked first, before any port was opened.
    const QString missing = tmp_.filePath(QStringLiteral("no-such-folder/r.dat"));
    // The port is missing too, so an error that names only the folder proves the target was
    // checked first.
    Run r = cli(app_.appDir(), {"read", "--port", "/dev/lx904p-no-such-port", "--yes", "-o", missing});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("no-such-folder")) && !r.err.contains(QLatin1String("no-such-port")),
             qPrintable(r.err));
    // /dev/null exists and is writable but is refused because it is not a regular file.
    r = cli(app_.appDir(), {"read", "--port", "/dev/lx904p-no-such-port", "--yes", "-o", "/dev/null"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("not a regular file")), qPrintable(r.err));
    const QString readOnly = tmp_.filePath(QStringLiteral("readonly"));
    QVERIFY(QDir().mkpath(readOnly));
    // Owner read and enter only: files cannot be created inside.
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Root bypasses the permission bits, so the last case cannot be shown there.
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
    // Confirms the default band is 16, which the band-17 simulator below depends on.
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
    // --yes alone is refused for a radio of the same family but another band, and the message
    // points to --yes-all.
    Run r = cli(app_.appDir(), {"write", "--port", sim.port(), "--yes", dat});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("--yes-all")), qPrintable(r.err));
    // The refused write left no saved image, so no block reached the radio.
    QVERIFY(!QFile::exists(saved));  // saved after each completed write
    r = cli(app_.appDir(), {"write", "--port", sim.port(), "--yes-all", dat});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(sim.stop(), 0);
    // After --yes-all the radio no longer holds the seed-41 pattern.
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

    // The silent port sits between the two good ones, so a run that stops at the first failure
    // would miss b.
    Run r = cli(app_.appDir(), {"write", "--port", a.port(), "--port", silent.port(), "--port", b.port(), "--yes", dat});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains(a.port() + QStringLiteral(": written\n")), qPrintable(r.out));
    QVERIFY2(r.out.contains(b.port() + QStringLiteral(": written\n")), qPrintable(r.out));
    QVERIFY2(r.out.contains(silent.port() + QStringLiteral(": failed")), qPrintable(r.out));
    // Exactly one stdout line per port and nothing else on stdout.
    QCOMPARE(r.out.count(QLatin1Char('\n')), 3);
    // The failure details go to stderr, prefixed with the port they belong to.
    QVERIFY(r.err.contains(silent.port() + QStringLiteral(": ")));
    QCOMPARE(a.stop(), 0);
    QCOMPARE(b.stop(), 0);
    const QByteArray written = readAll(savedA);
    QCOMPARE(written.size(), kRomSize);
    // Both radios got the same image from the same data file.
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
        // Each result line names the file it wrote, and that file holds FLEET.
        QVERIFY(r.out.contains(QStringLiteral("read into %1").arg(QDir(dir).filePath(f))));
    }
    // Several ports need a folder.
    QCOMPARE(cli(app_.appDir(), {"read", "--port", ra.port(), "--port", rb.port(), "--yes"}).code, 2);
}

// The demo radio: a new configuration can be written to a simulator started
// without a band, and one of another band to a simulator given that file.
void TestCliSim::simulatorTakesTheBandOfAFile_data()
{
    // newArgs go to the CLI's new command, bandOf starts the simulator with --band-of that data
    // file, and code is the expected write exit code.
    QTest::addColumn<QStringList>("newArgs");
    QTest::addColumn<bool>("bandOf");
    QTest::addColumn<int>("code");
    QTest::newRow("default band, default radio") << QStringList{} << false << 0;
    // A configuration of band 48 written to a simulator started without a band fails with code 1.
    QTest::newRow("400-470 MHz, default radio") << QStringList{"--band", "48"} << false << 1;
    QTest::newRow("400-470 MHz, radio of the file") << QStringList{"--band", "48"} << true << 0;
    QTest::newRow("136-174 MHz, radio of the file") << QStringList{"--band", "0"} << true << 0;
}

void TestCliSim::simulatorTakesTheBandOfAFile()
{
    QFETCH(QStringList, newArgs);
    QFETCH(bool, bandOf);
    QFETCH(int, code);
    const QString dat = tmp_.filePath(QStringLiteral("demo.dat"));
    QFile::remove(dat);
    // The new command must itself succeed before the simulator is started from its file.
    Run r = cli(app_.appDir(), QStringList{"new", "-o", dat} + newArgs);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    Sim sim(bandOf ? QStringList{"--band-of", dat} : QStringList{});
    QVERIFY(!sim.port().isEmpty());
    r = cli(app_.appDir(), {"write", "--port", sim.port(), "--yes", dat});
    QVERIFY2(r.code == code, qPrintable(r.err));
    QCOMPARE(sim.stop(), 0);
}

void TestCliSim::simulatorHelpAll()
{
    for (const char *opt : {"--help", "--help-all"}) {
        QProcess p;
        // Help is printed and the simulator stops; stdout beginning with "PORT " is treated as a
        // sign that it started a radio.
        p.start(kBin + QStringLiteral("/lx904p-sim"), {QString::fromLatin1(opt)});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        QVERIFY(out.contains("--baud-delay"));
        QVERIFY(!out.startsWith("PORT "));  // the simulator did not start
    }
    // A file that is no configuration starts no radio.
    const QString notDat = tmp_.filePath(QStringLiteral("not.dat"));
    QVERIFY(writeAll(notDat, "hello"));
    QProcess p;
    // A file that does not load as a configuration is a usage error, code 2.
    p.start(kBin + QStringLiteral("/lx904p-sim"), {QStringLiteral("--band-of"), notDat});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(!p.readAllStandardOutput().startsWith("PORT "));
}

void TestCliSim::badPasswordFileFailsBeforeTheTransfer_data()
{
    // Keywords make the file inside the test; any other value, such as /dev/zero, is used as the
    // path itself.
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe nobody writes") << "fifo";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("an endless device") << "/dev/zero";
    QTest::newRow("3 GB without a newline") << "huge";
    QTest::newRow("a missing file") << "missing";
    QTest::newRow("a line too long for a password") << "long";
}

void TestCliSim::badPasswordFileFailsBeforeTheTransfer()
{
    QFETCH(QString, kind);
    // A folder per row, since a pipe or folder named pw from one row would clash with the next.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString pw = dir.filePath(QStringLiteral("pw"));
    if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(pw).constData(), 0600) == 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(pw));
    } else if (kind == QLatin1String("huge")) {
        QFile f(pw);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(3LL << 30));  // sparse: no disk taken
    } else if (kind == QLatin1String("long")) {
        // A single twelve-character line, which the row name calls too long for a password.
        QVERIFY(writeAll(pw, "Z9q7Z9q7Z9q7\n"));
    } else if (kind != QLatin1String("missing")) {
        pw = kind;
    }
    const QString dat = dir.filePath(QStringLiteral("r.dat"));
    Sim sim({"--password", "Z9q7"});
    QVERIFY(!sim.port().isEmpty());
    // With the pipe, the run must end with code 1 instead of waiting on a writer that never comes.
    const Run r = cli(app_.appDir(), {"read", "--port", sim.port(), "--yes", "--password-file", pw, "-o", dat});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QLatin1String("the password file")), qPrintable(r.err));
    // No read progress text, so the file was rejected before any transfer began.
    QVERIFY2(!r.err.contains(QLatin1String("Reading from Radio")), qPrintable(r.err));  // nothing was started
    QVERIFY(!QFile::exists(dat));
    QCOMPARE(sim.stop(), 0);
}

void TestCliSim::passwordFileReadableByOthersWarns_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("warned");
    // Only owner-only permissions pass without the warning; group or world read both warn.
    QTest::newRow("owner only") << 0600 << false;
    QTest::newRow("group") << 0640 << true;
    QTest::newRow("everyone") << 0644 << true;
}

void TestCliSim::passwordFileReadableByOthersWarns()
{
    QFETCH(int, mode);
    QFETCH(bool, warned);
    const QString pw = tmp_.filePath(QStringLiteral("shared-pw.txt"));
    QFile::remove(pw);
    // A CRLF ending: the read succeeds against a simulator expecting Z9q7, so the line end is not
    // taken as part of the password.
    QVERIFY(writeAll(pw, "Z9q7\r\n"));
    QVERIFY(::chmod(QFile::encodeName(pw).constData(), mode_t(mode)) == 0);
    const QString dat = tmp_.filePath(QStringLiteral("shared-pw.dat"));
    Sim sim({"--password", "Z9q7"});
    QVERIFY(!sim.port().isEmpty());
    const Run r = cli(app_.appDir(), {"read", "--port", sim.port(), "--yes", "--password-file", pw, "-o", dat});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(r.err.contains(QLatin1String("warning: other users can read the password file")), warned);
    // Warning or not, the password itself is never printed.
    QVERIFY(!r.err.contains(QLatin1String("Z9q7")) && !r.out.contains(QLatin1String("Z9q7")));
    QCOMPARE(sim.stop(), 0);
}

void TestCliSim::interruptedPromptGivesTheEchoBack()
{
    // The tool runs on a terminal of its own and is interrupted while it asks
    // for the password with echo off.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    // A pseudo-terminal whose slave side becomes the CLI's standard input, with no password file
    // or variable, so the CLI must prompt.
    QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
    const QByteArray slaveName = ptsname(master);
    const int slave = ::open(slaveName.constData(), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    termios t{};
    QVERIFY(tcgetattr(slave, &t) == 0);
    // Echo starts on, so the later checks see the CLI turn it off and back on.
    QVERIFY(t.c_lflag & ECHO);

    Sim sim({"--password", "Z9q7"});
    QVERIFY(!sim.port().isEmpty());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LX904P_PASSWORD"));
    p.setProcessEnvironment(env);
    // Runs in the child before exec, so only stdin is the terminal; stdout and stderr stay pipes
    // the test reads.
    p.setChildProcessModifier([slave] { ::dup2(slave, 0); });
    p.start(kBin + QStringLiteral("/lx904p-cli"),
            {"--app-dir", app_.appDir(), "read", "--port", sim.port(), "--yes", "-o", tmp_.filePath("prompt.dat")});
    QVERIFY(p.waitForStarted(10000));
    QByteArray err;
    QVERIFY(QTest::qWaitFor([&] {
        err += p.readAllStandardError();
        // Also stops when the process has ended, so a run that never prompts fails at once instead
        // of after 30 seconds.
        return err.contains("Programming password: ") || p.state() != QProcess::Running;
    }, 30000));
    QVERIFY2(err.contains("Programming password: "), err.constData());
    // Terminal settings belong to the device, so the parent sees the child's change through the
    // same slave descriptor.
    QVERIFY(tcgetattr(slave, &t) == 0);
    QVERIFY(!(t.c_lflag & ECHO));  // hidden while it waits
    ::kill(pid_t(p.processId()), SIGINT);
    QVERIFY(p.waitForFinished(10000));
    // The interrupt still ends the process by the signal, not by a normal exit.
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);  // ended by the signal, as before
    QVERIFY(tcgetattr(slave, &t) == 0);
    // Echo restored on the terminal after the process ended.
    QVERIFY(t.c_lflag & ECHO);
    ::close(slave);
    ::close(master);
    // The interrupted read leaves no data file.
    QVERIFY(!QFile::exists(tmp_.filePath("prompt.dat")));
}

void TestCliSim::killedRunLeavesNoLock_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("Ctrl-C") << int(SIGINT);
    QTest::newRow("killed") << int(SIGTERM);
    QTest::newRow("hung up") << int(SIGHUP);
    // SIGSEGV is included, so the lock must go even when the process ends by a crash signal.
    QTest::newRow("crashed") << int(SIGSEGV);
}

void TestCliSim::killedRunLeavesNoLock()
{
    QFETCH(int, sig);
    // A paced line keeps the transfer going long enough to be caught in it.
    Sim sim({"--baud-delay"});
    QVERIFY(!sim.port().isEmpty());
    // Path of the lock file for this port; the check below reads the holder's process ID from it.
    const QString lock = link::serialLockFile(sim.port());
    QVERIFY(!lock.isEmpty());
    QProcess p;
    p.setChildProcessModifier([] {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);  // the crash leaves no core file behind
    });
    p.start(kBin + QStringLiteral("/lx904p-cli"),
            {"--app-dir", app_.appDir(), "read", "--port", sim.port(), "--yes", "-o", tmp_.filePath("killed.dat")});
    QVERIFY(p.waitForStarted(10000));
    QByteArray err;
    QVERIFY(QTest::qWaitFor([&] {
        err += p.readAllStandardError();
        // Waits for 10% read progress, or for the process to end so a failure shows at once.
        return err.contains("Reading from Radio: 10%") || p.state() != QProcess::Running;
    }, 60000));
    // Still running means the signal hits mid-transfer, not after a finished read.
    QVERIFY2(p.state() == QProcess::Running, err.constData());
    // The lock is held by the CLI process itself while it reads.
    QCOMPARE(link::lockHolder(lock).pid, qint64(p.processId()));
    ::kill(pid_t(p.processId()), sig);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);  // the signal still ends it
    // After any of the four signals the lock file is gone.
    QVERIFY2(!QFile::exists(lock), qPrintable(lock));
    QVERIFY(!QFile::exists(tmp_.filePath("killed.dat")));
}

// A pipe nobody writes to or a folder given as the password file is refused at
// once, before the simulated radio starts.
void TestCliSim::simulatorPasswordFileMustBeAFile()
{
    // The pipe has no writer; the folder case uses the temporary folder itself.
    const QString fifo = tmp_.filePath(QStringLiteral("pw.fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    for (const QString &file : {fifo, tmp_.path()}) {
        QProcess p;
        p.start(kBin + QStringLiteral("/lx904p-sim"), {QStringLiteral("--password-file"), file});
        QVERIFY(p.waitForFinished(10000));
        // Both are refused with usage code 2, no "PORT " line, and an error naming the file.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!p.readAllStandardOutput().startsWith("PORT "));
        QVERIFY(p.readAllStandardError().contains(QFile::encodeName(file)));
    }
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestCliSim)

#include "test_cli_sim.moc"
