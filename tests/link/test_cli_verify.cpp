// lx904p-cli write --verify and --backup against lx904p-sim on a
// pseudo-terminal: a radio that stores what it acknowledged wrongly is caught,
// and the radio's contents are kept before anything is written.

#include "state/datafile.h"
#include "simprocess.h"
#include "support/testenv.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lx;
using namespace lx::test;

namespace {

using Run = lx::test::CliRun;

// Wraps runCli so each call in the test reads like the command line it runs; the returned Run
// carries the exit code, standard output and standard error.
Run cli(const QString &appDir, const QStringList &args)
{
    return lx::test::runCli(appDir, args);
}

} // namespace

class TestCliVerify : public QObject {
    Q_OBJECT

    TestAppDir app_;
    // Holds the input data file; it is emptied and removed together with the test object.
    QTemporaryDir tmp_;

private slots:
    void writeVerifyAndBackup_data()
    {
        QTest::addColumn<bool>("fault");
        QTest::newRow("sound radio") << false;
        QTest::newRow("every block stored wrongly") << true;
    }
    void writeVerifyAndBackup()
    {
        QFETCH(bool, fault);
        const QString dat = tmp_.filePath(QStringLiteral("in.dat"));
        // A new data file for band 16 gives the write something to send, and the row stops at once
        // if it cannot be made.
        QCOMPARE(cli(app_.appDir(), {"new", "--band", "16", "-o", dat}).code, 0);
        QStringList simArgs;
        if (fault) {
            QStringList frames;
            // Frames 1 through 1000 go to the simulator's --corrupt-write as one comma-separated
            // list, so that, as the row name says, every block the write stores is stored wrongly.
            for (int n = 1; n <= 1000; ++n)
                frames << QString::number(n);
            simArgs << "--corrupt-write" << frames.join(QLatin1Char(','));
        }
        Sim sim(simArgs);
        QVERIFY(!sim.port().isEmpty());
        const QDir backups(app_.appDir() + QStringLiteral("/backups"));
        // app_ lives as long as the test object, so backups from the earlier row are still there;
        // counting first lets the check after the write expect exactly one new file.
        const int before = int(backups.entryList({QStringLiteral("*.dat")}, QDir::Files).size());

        const Run r = cli(app_.appDir(), {"write", "--port", sim.port(), "--yes", "--verify", "--backup", dat});
        // The radio was read first and its contents kept.
        QVERIFY2(r.err.contains(QLatin1String("backup: ")), qPrintable(r.err));
        const QStringList kept = backups.entryList({QStringLiteral("*.dat")}, QDir::Files);
        QCOMPARE(int(kept.size()), before + 1);
        AppState opened;
        app_.init(opened);
        // Each kept backup must load as a data file, which shows the backup holds a readable image
        // and not just a name.
        for (const QString &f : kept)
            QCOMPARE(LoadDataFile(opened, backups.filePath(f), nullptr), LoadOutcome::Loaded);

        if (!fault) {
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QVERIFY2(r.out.contains(QLatin1String("Verified")), qPrintable(r.out));
            return;
        }
        // With the fault the backup is still made, but the command exits 1 and names the count of
        // failing blocks and some of them by offset and content.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("Verify failed: 320 blocks")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QLatin1String("64 (CH 3)")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QLatin1String("4096 (VFO)")), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCliVerify)
#include "test_cli_verify.moc"
