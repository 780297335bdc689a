// lx904p-cli set on real files: the exit statuses, nothing written when a
// channel refused unless --partial or when nothing changed, the refusals and
// the channels an insert would lose named on stderr, counts of what really
// changed, and the usage errors that change nothing.

#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx::test;

// Runs the command-line tool's set command on real configuration files in a temporary directory,
// then checks the exit status, whether the output file exists, lines on stderr and stdout, and
// rows of the exported CSV. initTestCase builds two inputs once: a new configuration for band 48
// (400 - 470 MHz) and, from it, a list with channels 1..128 all filled. Every data row then runs
// set against one of these inputs. Rows are read back through the tool's export command writing to
// stdout, and rowOf picks one channel's row out of that text.
class TestSetCli : public QObject {
    Q_OBJECT

    TestAppDir app_;
    // Holds every file the tests create, so each run starts in a fresh directory.
    QTemporaryDir tmp_;
    // The new, empty configuration made in initTestCase; runs and the honest rows with full false
    // use it as input.
    QString base_;
    QString full_;  // every channel 1..128 in use, channel k on 400 + (k-1)/10 MHz
    QString path(const QString &name) const { return tmp_.filePath(name); }
    // Runs the tool from the test application directory; the result carries the exit code and the
    // captured stdout and stderr.
    CliRun cli(const QStringList &args) const { return runCli(app_.appDir(), args); }
    // Exports a file as CSV to stdout ("-o -") and returns only that text; the export's exit
    // status is not checked.
    QString exported(const QString &dat) const
    {
        const CliRun r = cli({"export", dat, "-o", "-"});
        return r.out;
    }

private slots:
    void initTestCase()
    {
        base_ = path(QStringLiteral("base.dat"));
        // Every later test reads this file, so a failed creation must stop here.
        QCOMPARE(cli({"new", "--band", "48", "-o", base_}).code, 0);  // 400 - 470 MHz
        full_ = path(QStringLiteral("full.dat"));
        // Fills 128 channels from 400 MHz in 0.1 MHz steps, so channel 21 lands on 402.0 MHz and
        // channel 128 on 412.7 MHz, all inside the band. On failure stderr is printed.
        const CliRun r = cli({"set", base_, "-o", full_, "--channels", "1-128", "--fill", "400", "--step", "0.1"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    // The exported row of one channel, "" when it has none.
    QString rowOf(const QString &csv, int channel) const
    {
        // The trailing comma keeps channel 1 from matching the rows of 10, 11 or 128.
        const QString head = QString::number(channel) + QLatin1Char(',');
        for (const QString &line : csv.split(QLatin1Char('\n')))
            if (line.startsWith(head))
                return line;
        // An empty result is how a deleted or never-used channel shows, which honest checks with a
        // "CH:" row entry.
        return {};
    }

    // Each row runs "set BASE -o OUT ARGS" on the new configuration. An empty err or csv column
    // checks nothing, because every string contains the empty string and runs skips the export
    // when csv is empty.
    void runs_data()
    {
        QTest::addColumn<QStringList>("args");     // after "set BASE -o OUT"
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("err");          // a line stderr holds
        QTest::addColumn<QString>("csv");          // a line the export of OUT holds

        // Three channels from 430 MHz in 25 kHz steps put channel 3 on 430.050 MHz; the expected
        // text is that channel's whole exported row.
        QTest::newRow("fill")
            << QStringList{"--channels", "1-3", "--fill", "430", "--step", "0.025"} << 0 << true << ""
            << "3,,430.050000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,Low,,,,,,430.050000,12.5,Off,Off,Off,"
               "Scrambler,0,Off,Off,Off,Off,Off,0,000";
        // Channel 1 gets 400.05 MHz and channel 2 gets 400.05 - 0.1 = 399.95 MHz, below the band.
        // One refused channel makes the run exit 1 and write no file.
        QTest::newRow("fill downwards past the band: refused, nothing written")
            << QStringList{"--channels", "1-2", "--fill", "400.05", "--step", "-0.1"} << 1 << false
            << "Channel 2: 399.95000 MHz is outside the band 400 - 470 MHz." << "";
        // With --partial the same refusal is still reported, but channel 1 is written and the exit
        // status is 0.
        QTest::newRow("the same with --partial keeps the good row")
            << QStringList{"--channels", "1-2", "--fill", "400.05", "--step", "-0.1", "--partial"} << 0 << true
            << "Channel 2: 399.95000 MHz is outside the band 400 - 470 MHz." << "1,,400.050000,";
        // VFO in the list together with a name: that one refusal fails the whole run, so channels
        // 1-4 are not written either.
        QTest::newRow("a name the VFO slot cannot take")
            << QStringList{"--channels", "1-4,VFO", "--fill", "440", "--step", "1", "power=HIGH", "name=ab"} << 1 << false
            << "Channel VFO: The VFO slot has no name." << "";
        // Channel 2 gets 440 + 1 = 441 MHz. The export runs without --lang, so its row uses the
        // same spellings as the other rows, such as TSQL and High.
        QTest::newRow("several fields, chinese")
            << QStringList{"--channels", "1,2", "--fill", "440", "--step", "1", "Power=High", "cToneFreq=88.5", "Skip=S", "--lang", "zh"}
            << 0 << true << "" << "2,,441.000000,,0.000000,TSQL,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,S,High,";
        // The fill puts channels 1..3 on 445, 444 and 443 MHz; sorting moves 443 MHz to channel 1.
        QTest::newRow("sort after a fill") << QStringList{"--channels", "1-3", "--fill", "445", "--step", "-1", "--sort-by-frequency"}
                                           << 0 << true << "" << "1,,443.000000,";
        // A sort that moves nothing counts as no change, so the run exits 1 and writes nothing.
        QTest::newRow("sort alone, already in order: nothing written")
            << QStringList{"--sort-by-frequency"} << 1 << false << "nothing written: no channel changed" << "";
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
        // Usage errors exit with status 2, unlike refusals, which exit with 1. None of them writes
        // a file.
        QTest::newRow("fill without a step") << QStringList{"--channels", "1", "--fill", "430"} << 2 << false
                                             << "--fill START and --step STEP go together" << "";
        QTest::newRow("unknown column") << QStringList{"--channels", "1", "Colour=red"} << 2 << false
                                        << "Unknown column \"Colour\"" << "";
        QTest::newRow("a column of no single field") << QStringList{"--channels", "1", "Duplex=+"} << 2 << false
                                                     << "Column Duplex sets no single channel field" << "";
        QTest::newRow("a value the column cannot hold") << QStringList{"--channels", "1", "Power=5W"} << 2 << false
                                                        << "Power \"5W\" is not a value this radio knows" << "";
        // Channel 0 is outside the list, so the whole list text is named.
        QTest::newRow("bad list") << QStringList{"--channels", "0-3", "Power=High"} << 2 << false << "\"0-3\"" << "";
        QTest::newRow("no list") << QStringList{"Power=High"} << 2 << false << "--channels LIST" << "";
        QTest::newRow("nothing to do") << QStringList{"--channels", "1"} << 2 << false << "nothing to do" << "";
    }
    // A shift that takes the transmit frequency out of the band is named by
    // that frequency, not the receive frequency that fits.
    void fillPastTheBandNamesTheTransmitFrequency()
    {
        // Two intermediate files build a channel with a transmit shift before the fill that is
        // expected to be refused.
        const QString filled = path(QStringLiteral("filled.dat")), shifted = path(QStringLiteral("shifted.dat"));
        QCOMPARE(cli({"set", base_, "-o", filled, "--channels", "1", "--fill", "430", "--step", "1"}).code, 0);
        // Channel 1 receives on 430 MHz and now transmits on 435 MHz, a +5 MHz shift.
        QCOMPARE(cli({"set", filled, "-o", shifted, "--channels", "1", "TxFreq=435"}).code, 0);
        const QString out = path(QStringLiteral("refused.dat"));
        // The new receive frequency of 469.90 MHz fits the band, but the kept +5 MHz shift puts
        // transmit on 474.90 MHz, above 470.
        const CliRun r = cli({"set", shifted, "-o", out, "--channels", "1", "--fill", "469.90", "--step", "0.05"});
        QCOMPARE(r.code, 1);
        QVERIFY(!QFile::exists(out));
        QVERIFY2(r.err.contains(QStringLiteral("Channel 1: Transmit frequency 474.90000 MHz is outside the band 400 - 470 MHz.")),
                 qPrintable(r.err));
    }

    // One run per runs_data row. The output path is built from the data tag, so each row gets its
    // own file and a file left by an earlier row cannot make a later "written false" check pass.
    void runs()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QFETCH(QString, csv);
        // Spaces in the tag become underscores; the ".dat" suffix is added.
        const QString out = path(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) + ".dat");
        const CliRun r = cli(QStringList{"set", base_, "-o", out} + args);
        // QTEST compares against the "code" column of the current row.
        QTEST(r.code, "code");
        QTEST(QFile::exists(out), "written");
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        // On failure the export is run again, only to print the whole CSV.
        if (!csv.isEmpty())
            QVERIFY2(exported(out).contains(csv), qPrintable(exported(out)));
    }

    // Each row runs "set IN -o OUT ARGS" on the full list or on the new configuration, and also
    // checks the count line on stdout and the rows of the result.
    void honest_data()
    {
        QTest::addColumn<bool>("full");            // the input: the full list, else a new configuration
        QTest::addColumn<QStringList>("args");     // after "set IN -o OUT"
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("err");      // lines stderr holds
        QTest::addColumn<QString>("summary");      // the line of the count
        QTest::addColumn<QStringList>("rows");     // "CH:TEXT": the exported row of CH holds TEXT ("" none)

        // An insert of five channels shifts every later channel up by five, so channel 124 would
        // become 129. Each of 124..128 would fall off the end and is named.
        QStringList lost;
        for (int ch = 124; ch <= 128; ++ch)
            lost << QStringLiteral("Channel %1: An insert here would push it past channel 128, so nothing was inserted").arg(ch);
        // The refusal covers the whole insert: nothing changes, and the five selected channels are
        // counted as left as they were.
        QTest::newRow("copy with insert on a full list: refused, each lost channel named")
            << true << QStringList{"--channels", "1-5", "--copy-to", "10", "--insert"} << 1 << lost
            << "0 channels changed, 5 left as they were." << QStringList{};
        QTest::newRow("move with insert on a full list: the same, nothing moved")
            << true << QStringList{"--channels", "1-5", "--move-to", "10", "--insert"} << 1 << lost
            << "0 channels changed, 5 left as they were." << QStringList{};
        // Losing channels is refused even under --partial, so the exit status stays 1.
        QTest::newRow("--partial does not let an insert lose channels")
            << true << QStringList{"--channels", "1-5", "--copy-to", "10", "--insert", "--partial"} << 1
            << (lost + QStringList{"nothing written: no channel changed"}) << "0 channels changed, 5 left as they were."
            << QStringList{};
        // An empty text after the colon means the exported CSV must have no row for that channel.
        QTest::newRow("deleting the last channels, the room an insert needs")
            << true << QStringList{"--channels", "124-128", "--delete"} << 0 << QStringList{}
            << "5 channels changed, 0 left as they were." << QStringList{"124:", "128:"};
        // A move onto itself counts neither as changed nor as left, so both counts are 0.
        QTest::newRow("a move onto itself changes nothing")
            << true << QStringList{"--channels", "5", "--move-to", "5"} << 1
            << QStringList{"nothing written: no channel changed"} << "0 channels changed, 0 left as they were." << QStringList{};
        QTest::newRow("a move onto itself with --insert changes nothing")
            << true << QStringList{"--channels", "5", "--move-to", "5", "--insert"} << 1
            << QStringList{"nothing written: no channel changed"} << "0 channels changed, 0 left as they were." << QStringList{};
        // Channels 1 and 2 (400.0 and 400.1 MHz) overwrite 20 and 21, and 1 and 2 become empty.
        // That is four changed channels: 1, 2, 20 and 21.
        QTest::newRow("a move over other channels")
            << true << QStringList{"--channels", "1-2", "--move-to", "20"} << 0 << QStringList{}
            << "4 channels changed, 0 left as they were." << QStringList{"1:", "2:", "20:,400.000000,", "21:,400.100000,"};
        // The fill in initTestCase left every channel at Low power, so setting Low again changes
        // nothing.
        QTest::newRow("a value a channel already has is no change")
            << true << QStringList{"--channels", "1-3", "Power=Low"} << 1
            << QStringList{"nothing written: no channel changed"} << "0 channels changed, 0 left as they were." << QStringList{};
        // Channels 1..3 go from 400.0/400.1/400.2 to 400.1/400.2/400.3 MHz, so all three differ
        // and count.
        QTest::newRow("only the channels that differ count")
            << true << QStringList{"--channels", "1-3", "--fill", "400.1", "--step", "0.1"} << 0 << QStringList{}
            << "3 channels changed, 0 left as they were." << QStringList{"3:,400.300000,"};
        // On the new configuration, 480 and 480.1 MHz are both outside the band. With no good
        // channel, --partial writes nothing and exits 1.
        QTest::newRow("--partial where every channel refuses writes nothing")
            << false << QStringList{"--channels", "1-2", "--fill", "480", "--step", "0.1", "--partial"} << 1
            << QStringList{"Channel 1: 480.00000 MHz is outside the band", "Channel 2: 480.10000 MHz is outside the band",
                           "nothing written: no channel changed"}
            << "0 channels changed, 2 left as they were." << QStringList{};
        QTest::newRow("a repeated --channels adds to the list")
            << true << QStringList{"--channels", "1", "--channels", "3", "Power=High"} << 0 << QStringList{}
            << "2 channels changed, 0 left as they were." << QStringList{"1:,High,", "3:,High,"};
        // A usage error: no count line is printed, so summary is empty.
        QTest::newRow("a single-valued option given twice is refused")
            << true << QStringList{"--channels", "1", "--fill", "400", "--fill", "410", "--step", "1"} << 2
            << QStringList{"--fill is given twice (400 and 410): give it once"} << "" << QStringList{};
        // The escape character in the value must appear on stderr as the four characters \x1b.
        QTest::newRow("a value with an escape sequence is shown escaped")
            << true << QStringList{"--channels", "1", "Name=A\x1b[2JB"} << 2
            << QStringList{"\\x1b[2JB"} << "" << QStringList{};
        QTest::newRow("a channel list with an escape sequence is shown escaped")
            << true << QStringList{"--channels", "1\x1b]0;x\x07", "Power=High"} << 2
            << QStringList{"\"1\\x1b]0;x\\x07\" is not a channel"} << "" << QStringList{};
        QTest::newRow("an unknown option with an escape sequence is shown escaped")
            << true << QStringList{"--\x1b[31m"} << 2 << QStringList{"unknown option --\\x1b[31m"} << "" << QStringList{};
    }
    // All rows share one output path, so the file is removed first. Otherwise a file left by an
    // earlier row would break the check that the file exists exactly when the exit status is 0.
    void honest()
    {
        QFETCH(bool, full);
        QFETCH(QStringList, args);
        QFETCH(QStringList, err);
        QFETCH(QString, summary);
        QFETCH(QStringList, rows);
        const QString out = path(QStringLiteral("honest.dat"));
        QFile::remove(out);
        const CliRun r = cli(QStringList{"set", full ? full_ : base_, "-o", out} + args);
        QTEST(r.code, "code");
        // A file is written exactly when the run succeeds.
        QCOMPARE(QFile::exists(out), r.code == 0);
        for (const QString &line : err)
            QVERIFY2(r.err.contains(line), qPrintable(r.err));
        // Nothing the user typed reaches the terminal as a control sequence.
        QVERIFY2(!r.err.contains(QChar(0x1b)) && !r.out.contains(QChar(0x1b)), qPrintable(r.err));
        // The row text is added to the failure message because a usage error may print its reason
        // on stderr only.
        if (!summary.isEmpty())
            QVERIFY2(r.out.contains(summary), qPrintable(r.out + r.err));
        // After a refusal the rows are read from the unchanged input, because no output exists.
        const QString csv = exported(r.code == 0 ? out : (full ? full_ : base_));
        for (const QString &want : rows) {
            // Each entry has the form "CH:TEXT". "124:" gives channel 124 and empty text, which
            // demands that no row exists.
            const int colon = want.indexOf(QLatin1Char(':'));
            const QString row = rowOf(csv, want.left(colon).toInt()), text = want.mid(colon + 1);
            QVERIFY2(text.isEmpty() ? row.isEmpty() : row.contains(text), qPrintable(want + QStringLiteral(" | ") + row));
        }
    }
};

QTEST_GUILESS_MAIN(TestSetCli)
#include "test_set_cli.moc"
