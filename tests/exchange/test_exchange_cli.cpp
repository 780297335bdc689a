// lx904p-cli export, import and diff on real files: the exit statuses, the
// report on stdout, and nothing written when a row was refused.

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx::test;

namespace {

using Run = lx::test::CliRun;

Run cli(const QString &appDir, const QStringList &args)
{
    return lx::test::runCli(appDir, args);
}

} // namespace

class TestExchangeCli : public QObject {
    Q_OBJECT

    TestAppDir app_;
    QTemporaryDir tmp_;
    QString path(const char *name) const { return tmp_.filePath(QString::fromLatin1(name)); }

private slots:
    void exportImportAndDiff()
    {
        const QString base = path("base.dat"), csv = path("out.csv"), back = path("back.dat");
        QCOMPARE(cli(app_.appDir(), {"new", "--band", "48", "-o", base}).code, 0);

        // Export, then import into the same file: nothing differs.
        Run r = cli(app_.appDir(), {"export", base, "-o", csv});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(readBytes(csv).startsWith("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"));
        r = cli(app_.appDir(), {"import", csv, "--into", base, "-o", back});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QLatin1String("taken")));
        r = cli(app_.appDir(), {"diff", base, back});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QLatin1String("The configurations are the same.")));

        // A file with mistakes: nothing written without --partial.
        const QString bad = QStringLiteral(LX_TEST_DATA_DIR "/channels_with_mistakes.csv");
        const QString mixed = path("mixed.dat");
        r = cli(app_.appDir(), {"import", bad, "--into", base, "-o", mixed});
        QCOMPARE(r.code, 1);
        QVERIFY(!QFile::exists(mixed));
        QVERIFY(r.out.contains(QLatin1String("Row 5: refused: 480.00000 MHz is outside the band")));
        r = cli(app_.appDir(), {"import", bad, "--into", base, "-o", mixed, "--partial"});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        // The two files differ; labels follow --lang.
        r = cli(app_.appDir(), {"diff", base, mixed});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QLatin1String("CH 2: (no channel) | 438.50000 \"RPTNORTH\"")), qPrintable(r.out));
        r = cli(app_.appDir(), {"diff", "--lang", "zh", base, mixed});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QStringLiteral("信道 2: （无信道） | 438.50000 \"RPTNORTH\"")), qPrintable(r.out));

        // Bad usage and unreadable files are 2, never "different".
        QCOMPARE(cli(app_.appDir(), {"diff", base}).code, 2);
        QCOMPARE(cli(app_.appDir(), {"diff", base, path("missing.dat")}).code, 2);
        QCOMPARE(cli(app_.appDir(), {"diff", "--lang", "fr", base, mixed}).code, 2);

        // Not a CSV file at all: a clear line, exit 1, nothing written.
        r = cli(app_.appDir(), {"import", base, "--into", base, "-o", path("never.dat")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QLatin1String("not a text file")), qPrintable(r.out));
        QVERIFY(!QFile::exists(path("never.dat")));
    }
};

QTEST_GUILESS_MAIN(TestExchangeCli)
#include "test_exchange_cli.moc"
