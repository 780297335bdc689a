// lx904p-cli print: the report of a data file as a PDF.

#include "state/datafile.h"
#include "state/appstate.h"
#include "support/testenv.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace lx;

namespace {

struct Run {
    int code = -1;
    QString err;
};

int pdfPages(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type/Page\n") +
               pdf.count("/Type/Page/") + pdf.count("/Type /Page/") + pdf.count("/Type /Page>"));
}

} // namespace

class TestCliPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    QString datFile;

    Run cli(const QStringList &args) const
    {
        QProcess p;
        p.start(QStringLiteral(LX_BIN_DIR "/lx904p-cli"), QStringList{QStringLiteral("--app-dir"), dir->appDir()} + args);
        p.closeWriteChannel();
        Run r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    QString out(const char *name) const { return dir->file(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral(LX_BIN_DIR "/lx904p-cli")))
            QSKIP("lx904p-cli is not built");
    }

    void init()
    {
        dir = std::make_unique<lx::test::TestAppDir>();
        QFile::copy(QStringLiteral(LX_BIN_DIR "/CTCSS_DCS.ini"), dir->file(QStringLiteral("bin/CTCSS_DCS.ini")));
        // A full configuration: every channel and the VFO, FM channels, a message.
        AppState s;
        dir->init(s);
        s.WorkData.ChCount = 129;
        for (int i = 0; i < 129; ++i) {
            ChInfo &c = s.WorkData.Ch[std::size_t(i)];
            c = ChInfo();
            c.ChNo = Int(i + 1);
            c.RxFre.set("24550000");
            c.OffsetFre.set("0000000");
            c.IdCode.set("000");
            c.CTCSS_DCS_Decode = Int(i % 60);
        }
        s.WorkData.RadioFre[0].FmEmpty = 0;
        s.WorkData.RadioFre[0].FmFre.set("09050000");
        s.WorkData.msg().MsgLine[0].setWithNul(QByteArray("HELLO"));
        datFile = dir->file(QStringLiteral("full.dat"));
        lx::test::ScriptedPrompt prompt;
        QVERIFY(SaveDataFile(s, datFile, &prompt).ok);
    }
    void cleanup() { dir.reset(); }

    void writesPdf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("minPages");
        QTest::addColumn<int>("maxPages");
        QTest::newRow("everything") << QStringList{} << 31 << 31;  // 26 channel pages + 5 sections
        QTest::newRow("channel form") << QStringList{"--sections", "channel-table"} << 3 << 3;
        QTest::newRow("two sections, Chinese") << QStringList{"--sections", "fm,info", "--lang", "zh"} << 2 << 2;
    }
    void writesPdf()
    {
        QFETCH(QStringList, options);
        QFETCH(int, minPages);
        QFETCH(int, maxPages);
        const QString pdf = out("out.pdf");
        const Run r = cli(QStringList{QStringLiteral("print"), datFile, QStringLiteral("-o"), pdf} + options);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QByteArray bytes = lx::test::readBytes(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        const int pages = pdfPages(bytes);
        QVERIFY2(pages >= minPages && pages <= maxPages, qPrintable(QString::number(pages)));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("unknown section") << QStringList{"@dat", "-o", "@out", "--sections", "channels,bogus"} << 2;
        QTest::newRow("no output") << QStringList{"@dat"} << 2;
        QTest::newRow("bad language") << QStringList{"@dat", "-o", "@out", "--lang", "fr"} << 2;
        QTest::newRow("missing data file") << QStringList{"@missing", "-o", "@out"} << 1;
        QTest::newRow("output folder missing") << QStringList{"@dat", "-o", "@nodir"} << 1;
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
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
        QVERIFY(!QFile::exists(out("out.pdf")));
    }
};

QTEST_GUILESS_MAIN(TestCliPrint)
#include "test_cli_print.moc"
