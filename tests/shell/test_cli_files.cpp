// lx904p-cli and the files it is given: outputs that are inputs, special files,
// a full disk, names that are not UTF-8, standard output, its own help, one
// language per run and a quiet stderr.

#include "model/band.h"
#include "state/lang.h"
#include "support/testenv.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lx;

namespace {

// The path of the built tool comes from LX_BIN_DIR at compile time; initTestCase skips every test
// when the file is missing.
const QString kCli = QStringLiteral(LX_BIN_DIR "/lx904p-cli");

// A code of -1 means the tool crashed or timed out; the output is kept as raw bytes so binary
// results can be compared exactly, and stderr is decoded as UTF-8.
struct Run {
    int code = -1;
    QByteArray out;
    QString err;
};

// Runs the tool; `limit` (bytes) caps the size of any file it writes, with
// SIGXFSZ ignored, as a full disk cuts a write short.
Run runCli(const QStringList &args, const QString &cwd, qint64 limit = 0, const QProcessEnvironment &env = {})
{
    QProcess p;
    p.setWorkingDirectory(cwd);
    // An empty environment leaves QProcess with its default, which inherits this process's
    // environment.
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    if (limit > 0) {
        // The modifier runs in the child after fork and before exec, so the limit binds only the
        // tool; with SIGXFSZ ignored a write past the limit fails with EFBIG ("File too large")
        // instead of killing the process, and soft and hard limits are equal so the tool cannot
        // raise it.
        p.setChildProcessModifier([limit] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &rl);
        });
    }
    p.start(kCli, args);
    // Closing stdin means a command that reads it sees end of file rather than waiting until the
    // timeout.
    p.closeWriteChannel();
    Run r;
    // After 60 seconds the tool is killed and reaped; the code stays -1 and stderr records why.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("(did not finish)");
        return r;
    }
    // A crash also gives -1, so a test expecting code 0, 1 or 2 fails on it.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class TestCliFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestAppDir> dir;
    QString dat;  // a good data file
    QByteArray datBytes;

    Run cli(const QStringList &args, qint64 limit = 0)
    {
        // Every run gets --app-dir first and runs in the install folder, so relative names and
        // file lookups resolve the same way in each test.
        return runCli(QStringList{QStringLiteral("--app-dir"), dir->appDir()} + args, dir->installDir(), limit);
    }
    QString path(const char *name) const { return dir->file(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        if (!QFile::exists(kCli))
            QSKIP("lx904p-cli is not built");
    }
    void init()
    {
        dir = std::make_unique<test::TestAppDir>();
        // The tone table is copied into bin/ of the fresh folder made for each test.
        QFile::copy(QStringLiteral(LX_BIN_DIR "/CTCSS_DCS.ini"), dir->file(QStringLiteral("bin/CTCSS_DCS.ini")));
        dat = path("x.dat");
        // The good data file is made by the tool itself; its size, 10731 bytes, is the same size
        // namesThatAreNotUtf8 checks.
        const Run r = cli({QStringLiteral("new"), QStringLiteral("-o"), dat});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        datBytes = test::readBytes(dat);
        QCOMPARE(datBytes.size(), 10731);
    }
    // Resetting the pointer destroys the folder after each test.
    void cleanup() { dir.reset(); }

    // An application folder without its version table (LX904P_APP_DIR=/ is
    // one, without language files too): the failure names the file and where it
    // was looked for.
    void missingVersionTableIsNamed_data()
    {
        QTest::addColumn<bool>("languageFiles");
        QTest::newRow("with language files") << true;
        QTest::newRow("without language files") << false;
    }
    void missingVersionTableIsNamed()
    {
        QFETCH(bool, languageFiles);
        QVERIFY(QFile::remove(path("Version.ini")));
        if (!languageFiles)
            QVERIFY(QDir(dir->appDir() + QStringLiteral("/language")).removeRecursively());
        const Run r = cli({QStringLiteral("dump"), dat});
        QCOMPARE(r.code, 1);
        // The message must name the install folder, where the tool looked, not the application
        // folder passed with --app-dir.
        QVERIFY2(r.err.contains(QStringLiteral("Version.ini was not found in the folder %1").arg(dir->installDir())),
                 qPrintable(r.err));
    }

    void outputThatIsAnInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("encode onto its input") << QStringList{"encode", "@dat", "-o", "@dat"};
        QTest::newRow("encode onto a link to its input") << QStringList{"encode", "@dat", "-o", "@link"};
        QTest::newRow("print onto its input") << QStringList{"print", "@dat", "-o", "@dat"};
        QTest::newRow("print onto a link to its input") << QStringList{"print", "@dat", "-o", "@link"};
        QTest::newRow("decode onto its base") << QStringList{"decode", "@bin", "--base", "@dat", "-o", "@link"};
        QTest::newRow("empty output name") << QStringList{"encode", "@dat", "-o", ""};
        QTest::newRow("empty data file name") << QStringList{"new", "-o", ""};
        QTest::newRow("empty PDF name") << QStringList{"print", "@dat", "-o", ""};
    }
    void outputThatIsAnInputIsRefused()
    {
        QFETCH(QStringList, args);
        // The link is made for every row, though only some rows use it.
        QVERIFY(QFile::link(dat, path("link.dat")));
        const QString bin = path("x.bin");
        // An encoded image is made first so the decode row has an input, and so its bytes can be
        // checked for change afterwards.
        QCOMPARE(cli({QStringLiteral("encode"), dat, QStringLiteral("-o"), bin}).code, 0);
        const QByteArray binBytes = test::readBytes(bin);
        // Placeholders become real paths; an empty argument stays empty, which is how the rows
        // test empty names.
        for (QString &a : args)
            a = a == QLatin1String("@dat") ? dat : a == QLatin1String("@link") ? path("link.dat")
                                               : a == QLatin1String("@bin")  ? bin
                                                                             : a;
        const Run r = cli(args);
        // A refused argument gives code 2, unlike the code 1 that a failed load or write gives
        // elsewhere; both inputs must be untouched.
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.isEmpty());
        QCOMPARE(test::readBytes(dat), datBytes);
        QCOMPARE(test::readBytes(bin), binBytes);
    }

    // A write the disk cuts short fails with the system's reason, named once,
    // and the old file stays as it was.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("lead");
        QTest::newRow("new") << QStringList{"new", "-o", "@target"} << "cannot write";
        QTest::newRow("encode") << QStringList{"encode", "@dat", "-o", "@target"} << "cannot write";
        QTest::newRow("print") << QStringList{"print", "@dat", "-o", "@target"} << "cannot print to";
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, lead);
        const QString target = path("T.dat");
        // The target already holds the good data, so a failed write can be seen to leave it as it
        // was.
        QVERIFY(test::writeBytes(target, datBytes));
        args.replaceInStrings(QStringLiteral("@target"), target);
        args.replaceInStrings(QStringLiteral("@dat"), dat);
        // The limit of 4096 bytes is below the 10731 bytes of the data file, so the write is cut
        // short.
        const Run r = cli(args, 4096);
        QCOMPARE(r.code, 1);
        // The whole of stderr is this one line, so the reason appears only once.
        QCOMPARE(r.err, QStringLiteral("lx904p-cli: %1 %2: File too large\n").arg(lead, target));
        QCOMPARE(test::readBytes(target), datBytes);
        // No file whose name contains "tmp", hidden ones included, is left in the folder after the
        // failure.
        QCOMPARE(QDir(dir->installDir()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral("tmp")),
                 QStringList());
    }

    void specialFilesAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("FIFO as input") << QStringList{"dump", "@fifo"}
                                       << "lx904p-cli: cannot load @fifo: not a regular file (a device, a pipe or a socket)\n";
        QTest::newRow("device as input") << QStringList{"encode", "/dev/zero", "-o", "@out"}
                                         << "lx904p-cli: cannot load /dev/zero: not a regular file (a device, a pipe or a socket)\n";
        // out.bin is never created in this row, so the load fails with the system's "No such file"
        // reason.
        QTest::newRow("missing input") << QStringList{"dump", "@out"}
                                       << "lx904p-cli: cannot load @out: No such file or directory\n";
        // The install folder itself is the output, so the write fails because the target is a
        // directory.
        QTest::newRow("directory as output") << QStringList{"new", "-o", "@dir"}
                                             << "lx904p-cli: cannot write @dir: Is a directory\n";
    }
    void specialFilesAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const QString fifo = path("in.fifo");
        // A FIFO is made for each row, though only the first row reads it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The same substitution is applied to the arguments and to the expected message, so the
        // message must name the actual paths.
        const auto fill = [&](QString s) {
            return s.replace(QLatin1String("@fifo"), fifo)
                .replace(QLatin1String("@out"), path("out.bin"))
                .replace(QLatin1String("@dir"), dir->installDir());
        };
        for (QString &a : args)
            a = fill(a);
        const Run r = cli(args);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, fill(message));
    }

    // Standard output, by name or as "-", takes the very bytes a file would.
    void standardOutputAsTarget_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("encode -o -") << QStringList{"encode", "@dat", "-o", "-"};
        QTest::newRow("encode -o /dev/stdout") << QStringList{"encode", "@dat", "-o", "/dev/stdout"};
        QTest::newRow("new -o /dev/stdout") << QStringList{"new", "-o", "/dev/stdout"};
    }
    void standardOutputAsTarget()
    {
        QFETCH(QStringList, args);
        args.replaceInStrings(QStringLiteral("@dat"), dat);
        // The first run writes to standard output; then the same arguments with the last one, the
        // target, changed to a file must produce exactly the same bytes.
        const Run r = cli(args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QStringList toFile = args;
        toFile.last() = path("file.out");
        QCOMPARE(cli(toFile).code, 0);
        QCOMPARE(r.out, test::readBytes(path("file.out")));
    }

    // Names are bytes: one that is not UTF-8 is written and read back under
    // exactly those bytes.
    void namesThatAreNotUtf8()
    {
        QProcess sh;
        sh.setWorkingDirectory(dir->installDir());
        // printf turns the octal escape 351 into byte 0xE9, which is not valid UTF-8 on its own;
        // with sh -c, the arguments after the script become $0 (the tool) and $1 (the app folder).
        sh.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("n=$(printf 'caf\\351.dat'); \"$0\" --app-dir \"$1\" new -o \"$n\" && "
                                 "\"$0\" --app-dir \"$1\" encode \"$n\" -o \"$n.bin\""),
                  kCli, dir->appDir()});
        // QTemporaryDir cannot name these files to remove them.
        const QByteArray raw = QFile::encodeName(dir->installDir()) + "/caf\xe9.dat";
        // The destructor unlinks both files by their raw bytes when the test returns, also when a
        // QVERIFY returns early.
        const struct Remove {
            QByteArray path;
            ~Remove()
            {
                ::unlink(path.constData());
                ::unlink((path + ".bin").constData());
            }
        } remove{raw};
        QVERIFY(sh.waitForFinished(60000));
        QVERIFY2(sh.exitCode() == 0, sh.readAllStandardError().constData());
        struct stat st {};
        QCOMPARE(::stat(raw.constData(), &st), 0);
        // The data file is 10731 bytes and the encoded image 5120.
        QCOMPARE(qint64(st.st_size), qint64(10731));
        QCOMPARE(::stat((raw + ".bin").constData(), &st), 0);
        QCOMPARE(qint64(st.st_size), qint64(5120));
    }

    void everyCommandHasHelp()
    {
        const Run list = cli({QStringLiteral("--help")});
        QCOMPARE(list.code, 0);
        QStringList names;
        // Each indented line of the help list that is not blank gives one command name, its first
        // word.
        for (const QString &line : QString::fromUtf8(list.out).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("  ")) && !line.trimmed().isEmpty())
                names << line.trimmed().section(QLatin1Char(' '), 0, 0);
        // At least 8 commands must be listed, print among them.
        QVERIFY(names.contains(QStringLiteral("print")) && names.size() >= 8);
        for (const QString &name : names) {
            const Run r = cli({name, QStringLiteral("--help")});
            QCOMPARE(r.code, 0);
            // Each command's help starts with a usage line naming the tool and the command, then a
            // space.
            QVERIFY2(r.out.startsWith("usage: lx904p-cli " + name.toUtf8() + ' '), r.out.constData());
            QVERIFY(r.out.contains("--lang en|zh"));
            // A line says what the command does, and every option of the usage
            // line has a line of its own.
            const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
            // The second line, indented, says what the command does.
            QVERIFY2(lines.value(1).startsWith(QLatin1String("  ")), r.out.constData());
            // Matches options such as "-o" or "--band" on the usage line when they follow the
            // start, a space, "[" or "|".
            static const QRegularExpression option(QStringLiteral("(?:^|[ \\[|])(--?[a-z][a-z-]*)"));
            for (auto m = option.globalMatch(lines.first()); m.hasNext();) {
                const QString opt = m.next().captured(1);
                // The option must start some later line after leading spaces; the word boundary
                // keeps "-o" from matching a line that starts with a longer option such as "-out".
                const QRegularExpression described(QStringLiteral("^ +") + QRegularExpression::escape(opt) + QStringLiteral("\\b"));
                QVERIFY2(!lines.mid(1).filter(described).isEmpty(), qPrintable(name + QLatin1Char(' ') + opt));
            }
        }
        const Run print = cli({QStringLiteral("print"), QStringLiteral("--help")});
        QVERIFY(print.out.contains("--sections LIST"));
        QVERIFY(print.out.contains("channel-table"));
    }

    // A user choosing a band sees each number with its frequency range.
    void newListsEveryBand()
    {
        const Run r = cli({QStringLiteral("new"), QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        const QString help = QString::fromUtf8(r.out);
        const QStringList bands = BandListTexts();
        // There are exactly 16 bands.
        QCOMPARE(bands.size(), 16);
        for (const QString &band : bands) {
            // Each band has a line of its own: spaces, its index, two spaces, then its text to the
            // end of the line; the multiline option makes ^ and $ match at each line.
            const QRegularExpression line(QStringLiteral("^ +%1  %2$").arg(BandIndex(band)).arg(QRegularExpression::escape(band)),
                                          QRegularExpression::MultilineOption);
            QVERIFY2(line.match(help).hasMatch(), qPrintable(band));
        }
        // A band of 7 is refused as a usage error, and the message includes the entry with index
        // 48.
        const Run bad = cli({QStringLiteral("new"), QStringLiteral("--band"), QStringLiteral("7"), QStringLiteral("-o"), path("b.dat")});
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.contains(QLatin1String("48 (400 - 470 MHz)")), qPrintable(bad.err));
    }

    // The desktop program's stored language does not carry over; --lang chooses.
    void oneLanguagePerRun()
    {
        // The desktop settings store language 2, with CRLF line ends.
        QVERIFY(test::writeBytes(dir->file(QStringLiteral("language/mysetup.ini")),
                                 "[language]\r\nIsFirstRun=0\r\nCurrentLanguage=2\r\n"));
        // The expected label is text 13001 from the given language file followed by ": ", as UTF-8
        // bytes to search raw output.
        const auto label = [&](const char *file) {
            return (langTextFromFile(dir->appDir() + QStringLiteral("/language/") + QLatin1String(file), 13001) +
                    QStringLiteral(": "))
                .toUtf8();
        };
        // With no --lang the dump is in English despite the stored language 2.
        const Run en = cli({QStringLiteral("dump"), dat});
        QCOMPARE(en.code, 0);
        QVERIFY2(en.out.contains(label("english.ini")), en.out.left(200).constData());
        // --lang works before or after the command, as a separate value or with "=".
        for (const QStringList &zhArgs : {QStringList{"--lang", "zh", "dump", dat}, QStringList{"dump", dat, "--lang=zh"}}) {
            const Run zh = cli(zhArgs);
            QCOMPARE(zh.code, 0);
            QVERIFY(zh.out.contains(label("chinese.ini")));
            // No English label may appear in a Chinese run, so the run uses one language only.
            QVERIFY(!zh.out.contains(label("english.ini")));
        }
    }

    // A normal run writes nothing on stderr, also without XDG_RUNTIME_DIR.
    void quietStderr()
    {
        // The tool gets the system environment without XDG_RUNTIME_DIR and QT_QPA_PLATFORM.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const QStringList base{QStringLiteral("--app-dir"), dir->appDir()};
        for (const QStringList &args : {QStringList{"new", "-o", path("q.dat")}, QStringList{"dump", dat},
                                        QStringList{"print", dat, "-o", path("q.pdf")}}) {
            // runCli is called directly, not through cli(), so that the changed environment can be
            // passed.
            const Run r = runCli(base + args, dir->installDir(), 0, env);
            QCOMPARE(r.code, 0);
            QCOMPARE(r.err, QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestCliFiles)
#include "test_cli_files.moc"
