// lx904p-cli print: the report of a data file as a PDF.

#include "state/datafile.h"
#include "state/appstate.h"
#include "support/testenv.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace lx;

namespace {

using Run = lx::test::CliRun;

// Counts page objects by "/Type /Page" followed by a newline, blank, '/' or '>', in spaced and
// unspaced spellings. Requiring that next character keeps "/Type /Pages" out of the count.
int pdfPages(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type/Page\n") +
               pdf.count("/Type/Page/") + pdf.count("/Type /Page/") + pdf.count("/Type /Page>"));
}

} // namespace

class TestCliPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    // The data file saved in init, used as input by every print.
    QString datFile;

    // Runs the CLI against this test's application folder and returns its exit code and output.
    Run cli(const QStringList &args) const
    {
        return lx::test::runCli(dir->appDir(), args);
    }
    QString out(const char *name) const { return dir->file(QLatin1String(name)); }

private slots:
    // Skips the whole class when the CLI binary was not built.
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral(LX_BIN_DIR "/lx904p-cli")))
            QSKIP("lx904p-cli is not built");
    }

    void init()
    {
        dir = std::make_unique<lx::test::TestAppDir>();
        // The tone list is copied next to the test's binaries, so the CLI finds tone texts.
        QFile::copy(QStringLiteral(LX_BIN_DIR "/CTCSS_DCS.ini"), dir->file(QStringLiteral("bin/CTCSS_DCS.ini")));
        // A full configuration: every channel and the VFO, FM channels, a message.
        AppState s;
        dir->init(s);
        s.WorkData.ChCount = 129;
        for (int i = 0; i < 129; ++i) {
            Channel &c = s.WorkData.Ch[std::size_t(i)];
            c = Channel();
            c.ChNo = Int(i + 1);
            c.RxFre.set("24550000");
            c.OffsetFre.set("0000000");
            c.IdCode.set("000");
            // Decode tones cycle through codes 0 to 59.
            c.CTCSS_DCS_Decode = Int(i % 60);
            // Even indices get W and odd ones M: 65 and 64 names, the counts channelNamesWhole
            // expects.
            c.ChName.set(i % 2 ? "MMMMMMMM" : "WWWWWWWW");
        }
        s.WorkData.RadioFre[0].FmEmpty = 0;
        s.WorkData.RadioFre[0].FmFre.set("09050000");
        s.WorkData.msg().MsgLine[0].setWithNul(QByteArray("HELLO"));
        datFile = dir->file(QStringLiteral("full.dat"));
        lx::test::ScriptedPrompt prompt;
        // ScriptedPrompt answers any question during saving, and the save must report success.
        QVERIFY(SaveDataFile(s, datFile, &prompt).ok);
    }
    void cleanup() { dir.reset(); }

    void writesPdf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("pages");
        // A data file holds no radio information, and the DTMF feature is off
        // here: by default neither part prints.
        QTest::newRow("default parts") << QStringList{} << 29;  // 26 channel pages, functions, FM, message
        QTest::newRow("all offered parts") << QStringList{"--sections", "all"} << 30;  // and the marked radio information
        // The channel form prints on three pages on A4 and on letter alike.
        QTest::newRow("channel form") << QStringList{"--sections", "channel-table"} << 3;
        QTest::newRow("channel form on letter") << QStringList{"--sections", "channel-table", "--paper", "letter"} << 3;
        // One page each for the FM section and the radio information, in Chinese.
        QTest::newRow("two sections, Chinese") << QStringList{"--sections", "fm,info", "--lang", "zh"} << 2;
    }
    void writesPdf()
    {
        QFETCH(QStringList, options);
        QFETCH(int, pages);
        const QString pdf = out("out.pdf");
        const Run r = cli(QStringList{QStringLiteral("print"), datFile, QStringLiteral("-o"), pdf} + options);
        // The CLI's stderr is shown when it exits nonzero.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QByteArray bytes = lx::test::readBytes(pdf);
        // The output must at least begin with the PDF header and end with the end-of-file marker.
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        QCOMPARE(pdfPages(bytes), pages);
    }

    // The PDF's own text holds every channel name whole, in both forms and
    // both languages.
    void channelNamesWhole_data()
    {
        QTest::addColumn<QString>("sections");
        QTest::addColumn<QString>("lang");
        for (const char *s : {"channels", "channel-table"})
            for (const char *l : {"en", "zh"})
                QTest::addRow("%s %s", s, l) << QString::fromLatin1(s) << QString::fromLatin1(l);
    }
    void channelNamesWhole()
    {
        QFETCH(QString, sections);
        QFETCH(QString, lang);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QFAIL("pdftotext is missing: scripts/setup installs poppler-utils");
        const QString pdf = out("names.pdf");
        const Run r = cli({QStringLiteral("print"), datFile, QStringLiteral("-o"), pdf, QStringLiteral("--sections"),
                           sections, QStringLiteral("--lang"), lang});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QProcess p;
        // -layout keeps the page's line layout, and "-" writes the text to stdout.
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // Word boundaries count only whole names. A name cut short or split across lines does not
        // match, so 65 W and 64 M names mean all 129 printed whole.
        QCOMPARE(int(text.count(QRegularExpression(QStringLiteral("\\bWWWWWWWW\\b")))), 65);
        QCOMPARE(int(text.count(QRegularExpression(QStringLiteral("\\bMMMMMMMM\\b")))), 64);
        // No ellipsis anywhere, so no text was shortened.
        QVERIFY(!text.contains(QStringLiteral("…")));
    }

    void helpListsTheOptions()
    {
        const Run r = cli({QStringLiteral("print"), QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        // The print help must name each option with its argument form.
        for (const char *o : {"-o OUT.pdf", "--sections", "--paper a4|letter", "--lang"})
            QVERIFY2(r.out.contains(QLatin1String(o)), o);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // Usage errors expect exit code 2; a missing input file or output folder expects 1. The @
        // words are placeholders replaced below.
        QTest::newRow("unknown section") << QStringList{"@dat", "-o", "@out", "--sections", "channels,bogus"} << 2;
        QTest::newRow("no output") << QStringList{"@dat"} << 2;
        QTest::newRow("bad language") << QStringList{"@dat", "-o", "@out", "--lang", "fr"} << 2;
        QTest::newRow("bad paper") << QStringList{"@dat", "-o", "@out", "--paper", "a3"} << 2;
        QTest::newRow("dtmf without the feature") << QStringList{"@dat", "-o", "@out", "--sections", "dtmf"} << 2;
        QTest::newRow("missing data file") << QStringList{"@missing", "-o", "@out"} << 1;
        QTest::newRow("output folder missing") << QStringList{"@dat", "-o", "@nodir"} << 1;
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        // Replaces each placeholder with a path in this test's folder.
        for (QString &a : args) {
            if (a == QLatin1String("@dat"))
                a = datFile;
            else if (a == QLatin1String("@out"))
                a = out("out.pdf");
            else if (a == QLatin1String("@missing"))
                a = out("missing.dat");
            else if (a == QLatin1String("@nodir"))
                a = out("no/such/folder/out.pdf");
        }
        const Run r = cli(QStringList{QStringLiteral("print")} + args);
        QCOMPARE(r.code, code);
        QVERIFY(!r.err.trimmed().isEmpty());
        // No failure may leave a PDF behind, and every failure writes a message to stderr.
        QVERIFY(!QFile::exists(out("out.pdf")));
    }
};

QTEST_GUILESS_MAIN(TestCliPrint)
#include "test_cli_print.moc"
