// lx904p-cli set on real files: the exit statuses, nothing written when a
// channel refused unless --partial, the refusals named on stderr, and the
// usage errors that change nothing.

#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx::test;

class TestSetCli : public QObject {
    Q_OBJECT

    TestAppDir app_;
    QTemporaryDir tmp_;
    QString base_;
    QString path(const QString &name) const { return tmp_.filePath(name); }
    CliRun cli(const QStringList &args) const { return runCli(app_.appDir(), args); }
    QString exported(const QString &dat) const
    {
        const CliRun r = cli({"export", dat, "-o", "-"});
        return r.out;
    }

private slots:
    void initTestCase()
    {
        base_ = path(QStringLiteral("base.dat"));
        QCOMPARE(cli({"new", "--band", "48", "-o", base_}).code, 0);  // 400 - 470 MHz
    }

    void runs_data()
    {
        QTest::addColumn<QStringList>("args");     // after "set BASE -o OUT"
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("err");          // a line stderr holds
        QTest::addColumn<QString>("csv");          // a line the export of OUT holds

        QTest::newRow("fill")
            << QStringList{"--channels", "1-3", "--fill", "430", "--step", "0.025"} << 0 << true << ""
            << "3,,430.050000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,Low,,,,,,430.050000,12.5,Off,Off,Off,"
               "Scrambler,0,Off,Off,Off,Off,Off,0,000";
        QTest::newRow("fill downwards past the band: refused, nothing written")
            << QStringList{"--channels", "1-2", "--fill", "400.05", "--step", "-0.1"} << 1 << false
            << "Channel 2: 399.95000 MHz is outside the band 400 - 470 MHz." << "";
        QTest::newRow("the same with --partial keeps the good row")
            << QStringList{"--channels", "1-2", "--fill", "400.05", "--step", "-0.1", "--partial"} << 0 << true
            << "Channel 2: 399.95000 MHz is outside the band 400 - 470 MHz." << "1,,400.050000,";
        QTest::newRow("a name the VFO slot cannot take")
            << QStringList{"--channels", "1-4,VFO", "--fill", "440", "--step", "1", "power=HIGH", "name=ab"} << 1 << false
            << "Channel VFO: The VFO slot has no name." << "";
        QTest::newRow("several fields, chinese")
            << QStringList{"--channels", "1,2", "--fill", "440", "--step", "1", "Power=High", "cToneFreq=88.5", "Skip=S", "--lang", "zh"}
            << 0 << true << "" << "2,,441.000000,,0.000000,TSQL,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,High,";
        // Values no list of the channel edit window offers are refused, naming the value.
        QTest::newRow("a tone lock without a decode tone")
            << QStringList{"--channels", "1", "BusyLock=Tone"} << 1 << false
            << "Channel 1: Busy channel lockout on CTCSS/DCS needs a decode tone" << "";
        QTest::newRow("auto-dial on an empty DTMF code")
            << QStringList{"--channels", "1", "Call=5"} << 1 << false
            << "Channel 1: Auto-dial memory 5 names DTMF code 5, which is empty." << "";
        QTest::newRow("an ID code of two digits")
            << QStringList{"--channels", "1", "IdCode=12"} << 1 << false
            << "Channel 1: The ID code \"12\" is shorter than 3 digits." << "";
        QTest::newRow("sort alone, no field") << QStringList{"--sort-by-frequency"} << 0 << true << "" << "1,,";
        QTest::newRow("fill without a step") << QStringList{"--channels", "1", "--fill", "430"} << 2 << false
                                             << "--fill START and --step STEP go together" << "";
        QTest::newRow("unknown column") << QStringList{"--channels", "1", "Colour=red"} << 2 << false
                                        << "Unknown column \"Colour\"" << "";
        QTest::newRow("a column of no single field") << QStringList{"--channels", "1", "Duplex=+"} << 2 << false
                                                     << "Column Duplex sets no single channel field" << "";
        QTest::newRow("a value the column cannot hold") << QStringList{"--channels", "1", "Power=5W"} << 2 << false
                                                        << "Power \"5W\" is not a value this radio knows" << "";
        QTest::newRow("bad list") << QStringList{"--channels", "0-3", "Power=High"} << 2 << false << "\"0-3\"" << "";
        QTest::newRow("no list") << QStringList{"Power=High"} << 2 << false << "--channels LIST" << "";
        QTest::newRow("nothing to do") << QStringList{"--channels", "1"} << 2 << false << "nothing to do" << "";
    }
    // A shift that takes the transmit frequency out of the band is named by
    // that frequency, not the receive frequency that fits.
    void fillPastTheBandNamesTheTransmitFrequency()
    {
        const QString filled = path(QStringLiteral("filled.dat")), shifted = path(QStringLiteral("shifted.dat"));
        QCOMPARE(cli({"set", base_, "-o", filled, "--channels", "1", "--fill", "430", "--step", "1"}).code, 0);
        QCOMPARE(cli({"set", filled, "-o", shifted, "--channels", "1", "TxFreq=435"}).code, 0);
        const QString out = path(QStringLiteral("refused.dat"));
        const CliRun r = cli({"set", shifted, "-o", out, "--channels", "1", "--fill", "469.90", "--step", "0.05"});
        QCOMPARE(r.code, 1);
        QVERIFY(!QFile::exists(out));
        QVERIFY2(r.err.contains(QStringLiteral("Channel 1: Transmit frequency 474.90000 MHz is outside the band 400 - 470 MHz.")),
                 qPrintable(r.err));
    }

    void runs()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QFETCH(QString, csv);
        const QString out = path(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) + ".dat");
        const CliRun r = cli(QStringList{"set", base_, "-o", out} + args);
        QTEST(r.code, "code");
        QTEST(QFile::exists(out), "written");
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        if (!csv.isEmpty())
            QVERIFY2(exported(out).contains(csv), qPrintable(exported(out)));
    }
};

QTEST_GUILESS_MAIN(TestSetCli)
#include "test_set_cli.moc"
