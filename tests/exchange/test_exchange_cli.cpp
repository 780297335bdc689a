// lx904p-cli export, import and diff on real files: the exit statuses, the
// report on stdout, and nothing written when a row was refused.

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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
        // Every later command in this slot reads this base configuration, so a failure to create
        // it would make all later checks meaningless.
        QCOMPARE(cli(app_.appDir(), {"new", "--band", "48", "-o", base}).code, 0);

        // Export, then import into the same file: nothing differs.
        Run r = cli(app_.appDir(), {"export", base, "-o", csv});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Only the start of the header is fixed here, so the export may carry further columns
        // after DtcsCode without breaking this check.
        QVERIFY(readBytes(csv).startsWith("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"));
        // Importing the export of base into base itself must change nothing, which the diff below
        // confirms with exit status 0.
        r = cli(app_.appDir(), {"import", csv, "--into", base, "-o", back});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The import report names each accepted row as taken.
        QVERIFY(r.out.contains(QLatin1String("taken")));
        r = cli(app_.appDir(), {"diff", base, back});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QLatin1String("The configurations are the same.")));

        // A file with mistakes: nothing written without --partial.
        const QString bad = QStringLiteral(LX_TEST_DATA_DIR "/channels_with_mistakes.csv");
        const QString mixed = path("mixed.dat");
        r = cli(app_.appDir(), {"import", bad, "--into", base, "-o", mixed});
        // Without --partial, a single refused row makes the whole import exit 1 and write no
        // output file at all.
        QCOMPARE(r.code, 1);
        QVERIFY(!QFile::exists(mixed));
        // Rows are counted with the header as row 1, so row 5 is the fourth data row of the test
        // file.
        QVERIFY(r.out.contains(QLatin1String("Row 5: refused: 480.00000 MHz is outside the band")));
        // With --partial the rows that pass are written and the run exits 0 even though some rows
        // were refused.
        r = cli(app_.appDir(), {"import", bad, "--into", base, "-o", mixed, "--partial"});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        // The two files differ; labels follow --lang.
        r = cli(app_.appDir(), {"diff", base, mixed});
        // diff exits 1 when the configurations differ, 0 when they match and 2 when it cannot read
        // its input or is misused.
        QCOMPARE(r.code, 1);
        // The left side of the bar is the first file given (base, which has no channel 2) and the
        // right side is mixed.
        QVERIFY2(r.out.contains(QLatin1String("CH 2: (no channel) | 438.50000 \"RPTNORTH\"")), qPrintable(r.out));
        r = cli(app_.appDir(), {"diff", "--lang", "zh", base, mixed});
        QCOMPARE(r.code, 1);
        // Only the labels are translated; the frequency and the quoted channel name appear exactly
        // as in the English report.
        QVERIFY2(r.out.contains(QStringLiteral("信道 2: （无信道） | 438.50000 \"RPTNORTH\"")), qPrintable(r.out));

        // The count reads right for one difference in both languages.
        const QString oneCsv = path("one.csv"), one = path("one.dat");
        // Three columns are enough for an import: location 1 at 438.5 MHz, everything else from
        // the base.
        QVERIFY(writeBytes(oneCsv, "Location,Name,Frequency\n1,ONE,438.5\n"));
        QCOMPARE(cli(app_.appDir(), {"import", oneCsv, "--into", base, "-o", one}).code, 0);
        r = cli(app_.appDir(), {"diff", mixed, one});
        QCOMPARE(r.code, 1);
        // n is the number of report lines above the final summary line; for example, three
        // difference lines plus the summary give four newlines, so n is 3 and the report must end
        // with "3 differences.".
        const int n = int(r.out.count(QLatin1Char('\n'))) - 1;
        // n > 1 makes sure this is the plural form; the next pair of files checks the singular
        // form.
        QVERIFY2(n > 1 && r.out.endsWith(QStringLiteral("%1 differences.\n").arg(n)), qPrintable(r.out));
        const QString renamedCsv = path("renamed.csv"), renamed = path("renamed.dat");
        // The same location and frequency under another name, so the two results differ in exactly
        // one field.
        QVERIFY(writeBytes(renamedCsv, "Location,Name,Frequency\n1,TWO,438.5\n"));
        QCOMPARE(cli(app_.appDir(), {"import", renamedCsv, "--into", base, "-o", renamed}).code, 0);
        r = cli(app_.appDir(), {"diff", one, renamed});
        // The leading newline requires the summary to sit on a line of its own.
        QVERIFY2(r.out.endsWith(QLatin1String("\n1 difference.\n")), qPrintable(r.out));
        r = cli(app_.appDir(), {"diff", "--lang", "zh", one, renamed});
        QVERIFY2(r.out.endsWith(QStringLiteral("\n共 1 处不同。\n")), qPrintable(r.out));

        // Bad usage and unreadable files are 2, never "different".
        QCOMPARE(cli(app_.appDir(), {"diff", base}).code, 2);
        // An unreadable input must give 2 so that a script cannot mistake it for 1, "different".
        QCOMPARE(cli(app_.appDir(), {"diff", base, path("missing.dat")}).code, 2);
        // A --lang value the program does not offer is a usage error as well.
        QCOMPARE(cli(app_.appDir(), {"diff", "--lang", "fr", base, mixed}).code, 2);

        // Not a CSV file at all: a clear line, exit 1, nothing written.
        r = cli(app_.appDir(), {"import", base, "--into", base, "-o", path("never.dat")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QLatin1String("not a text file")), qPrintable(r.out));
        // Refused before anything is written, the output path is never even created.
        QVERIFY(!QFile::exists(path("never.dat")));
    }

    // A command never writes over one of its own inputs, also under another name.
    // The whole configuration as YAML: back to the same bytes without a base,
    // a mistake named by file, line and column with nothing written, and diff
    // reading either form.
    void yamlExportImportAndDiff()
    {
        const QString dat = path("y.dat"), yaml = path("y.yaml"), back = path("yback.dat"), bad = path("bad.yaml"),
                      none = path("none.dat"), edited = path("edited.yml"), text = path("y.txt");
        QCOMPARE(cli(app_.appDir(), {"new", "--band", "48", "-o", dat}).code, 0);
        Run r = cli(app_.appDir(), {"export", dat, "-o", yaml});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QByteArray exported = readBytes(yaml);
        // The check fixes the shape of the export: channels keyed by number, fields by their
        // display names, two-space indentation and five decimals.
        QVERIFY(exported.contains("\nchannels:\n  1:\n    RX Frequency: 435.00000\n"));
        // No --into: the YAML alone must rebuild the configuration, and the next line requires the
        // exact bytes of the original data file.
        r = cli(app_.appDir(), {"import", yaml, "-o", back});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(readBytes(back), readBytes(dat));

        // The name's extension or --format chooses; .txt is CSV unless told.
        QCOMPARE(cli(app_.appDir(), {"export", dat, "-o", text, "--format", "yaml"}).code, 0);
        QCOMPARE(readBytes(text), exported);
        // An unknown --format value is a usage error, exit 2.
        QCOMPARE(cli(app_.appDir(), {"export", dat, "-o", text, "--format", "xml"}).code, 2);

        QByteArray typo = exported;
        // The letter O in place of the digit 0 gives a value that cannot be read as a squelch
        // level.
        typo.replace("Squelch Level: 0", "Squelch Level: O");
        QVERIFY(writeBytes(bad, typo));
        const int line = int(typo.left(typo.indexOf("Squelch Level: O")).count('\n')) + 1;
        r = cli(app_.appDir(), {"import", bad, "--into", dat, "-o", none});
        QCOMPARE(r.code, 1);
        QVERIFY(!QFile::exists(none));
        // The message goes to standard error and starts with the file name; column 18 is fixed, so
        // the key's indentation in the export is part of what is checked.
        QVERIFY2(r.err.contains(QStringLiteral("bad.yaml: Line %1, column 18: \"O\" is not a value of Squelch Level").arg(line)),
                 qPrintable(r.err));

        QByteArray changed = exported;
        // A valid edit of the same field, so the diff must report exactly this one change.
        changed.replace("Squelch Level: 0", "Squelch Level: 4");
        QVERIFY(writeBytes(edited, changed));
        r = cli(app_.appDir(), {"diff", dat, edited});
        QCOMPARE(r.code, 1);
        // A field difference reads "name: left | right", followed by the singular summary.
        QVERIFY2(r.out.contains(QLatin1String("Squelch Level: 0 | 4\n1 difference.")), qPrintable(r.out));
        // A YAML export compared with the data file it came from counts as the same configuration.
        QCOMPARE(cli(app_.appDir(), {"diff", yaml, dat}).code, 0);
        // An unreadable YAML gives 2, never "different".
        QCOMPARE(cli(app_.appDir(), {"diff", bad, dat}).code, 2);
    }

    void outputsThatAreInputsAreRefused()
    {
        const QString base = path("in.dat"), other = path("other.dat"), csv = path("in.csv");
        QCOMPARE(cli(app_.appDir(), {"new", "--band", "48", "-o", base}).code, 0);
        QCOMPARE(cli(app_.appDir(), {"new", "--band", "48", "-o", other}).code, 0);
        QCOMPARE(cli(app_.appDir(), {"export", base, "-o", csv}).code, 0);
        // A symbolic link to base, so the output is an input under another name and comparing
        // paths as text would not catch it.
        QVERIFY(QFile::link(base, path("link.dat")));
        // Snapshots of every input, compared at the end to prove that no refused case touched
        // them.
        const QByteArray datBytes = readBytes(base), otherBytes = readBytes(other), csvBytes = readBytes(csv);
        // The output is the input itself, the input through the link, the --into file, the CSV
        // being read, or the --into file through the link.
        const QList<QStringList> cases = {
            {"export", base, "-o", base},
            {"export", base, "-o", path("link.dat")},
            {"import", csv, "--into", other, "-o", other},
            {"import", csv, "--into", base, "-o", csv},
            {"import", csv, "--into", base, "-o", path("link.dat")},
        };
        for (const QStringList &args : cases) {
            const Run r = cli(app_.appDir(), args);
            QVERIFY2(r.code == 2, qPrintable(args.join(' ') + ": " + r.err));
            // Every case exits 2 and tells the user to pick another output.
            QVERIFY2(r.err.contains(QLatin1String("choose another output file")), qPrintable(r.err));
        }
        QCOMPARE(readBytes(base), datBytes);
        QCOMPARE(readBytes(other), otherBytes);
        QCOMPARE(readBytes(csv), csvBytes);
    }

    // With the data file on standard output, the report goes to standard error.
    void importToStandardOutput()
    {
        // The same import is written once to a file and once through standard output, and the two
        // results must match.
        const QString base = path("std.dat"), csv = path("std.csv"), file = path("std-file.dat"), piped = path("std-pipe.dat");
        QCOMPARE(cli(app_.appDir(), {"new", "--band", "48", "-o", base}).code, 0);
        QVERIFY(writeBytes(csv, "Location,Name,Frequency\n1,HOME,435.1\n"));
        QCOMPARE(cli(app_.appDir(), {"import", csv, "--into", base, "-o", file}).code, 0);
        QProcess p;
        // The binary is run directly so its standard output goes straight into a file as raw
        // bytes, and standard error stays readable apart from it.
        p.setStandardOutputFile(piped);
        // "-o -" names standard output as the output file.
        p.start(QStringLiteral(LX_BIN_DIR "/lx904p-cli"), {"--app-dir", app_.appDir(), "import", csv, "--into", base, "-o", "-"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // Standard output carries the data, so the row report has to appear on standard error.
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String("Row 2, channel 1: taken.")));
        QCOMPARE(readBytes(piped), readBytes(file));
    }

    // What the import refuses as a whole, and the numbering choices.
    void importRefusalsAndNumbering()
    {
        const QString base = path("n.dat"), out = path("n-out.dat");
        QCOMPARE(cli(app_.appDir(), {"new", "--band", "48", "-o", base}).code, 0);

        // Every row refused: nothing to write, even with --partial.
        const QString bad = path("allbad.csv");
        // Both rows are refused: one has frequency 999, the other a location that is not a number.
        QVERIFY(writeBytes(bad, "Location,Frequency\n1,999\n2,abc\n"));
        Run r = cli(app_.appDir(), {"import", bad, "--into", base, "-o", out, "--partial"});
        // With no row taken there is nothing to write, so even --partial exits 1 and creates no
        // file.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("no row was taken")), qPrintable(r.err));
        QVERIFY(!QFile::exists(out));

        // Numbered above the channels: the error names --renumber, which takes them.
        const QString far = path("far.csv");
        // Locations 301 and 302 lie above the channel numbers the configuration can hold.
        QVERIFY(writeBytes(far, "Location,Name,Frequency\n301,A,435.1\n302,B,435.2\n"));
        r = cli(app_.appDir(), {"import", far, "--into", base, "-o", out});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("--renumber")), qPrintable(r.err));
        QVERIFY(!QFile::exists(out));
        // Both spellings of the renumbering option must behave alike.
        for (const QStringList &opt : {QStringList{"--renumber"}, QStringList{"--numbering", "renumber"}}) {
            r = cli(app_.appDir(), QStringList{"import", far, "--into", base, "-o", out} + opt);
            QVERIFY2(r.code == 0, qPrintable(r.err));
            // Renumbering keeps the row order: row 3, the second data row (location 302), becomes
            // channel 2.
            QVERIFY2(r.out.contains(QLatin1String("Row 3, channel 2: taken.")), qPrintable(r.out));
            // The output is removed so the next option starts with no file at that path.
            QVERIFY(QFile::remove(out));
        }

        // Location 0 among 1..2: counted from 0 unless told to take them as numbered.
        const QString zero = path("zero.csv");
        // A location 0 among 1 and 2 means the list counts from 0.
        QVERIFY(writeBytes(zero, "Location,Name,Frequency\n1,A,435.1\n2,B,435.2\n0,Z,435.3\n"));
        r = cli(app_.appDir(), {"import", zero, "--into", base, "-o", out});
        // Counted from 0, each location moves up by one: 0 becomes 1, 1 becomes 2 and 2 becomes 3,
        // so row 2 (location 1) is channel 2.
        QVERIFY2(r.code == 0 && r.out.contains(QLatin1String("Row 2, channel 2: taken.")), qPrintable(r.out + r.err));
        QVERIFY(QFile::remove(out));
        // As numbered, row 2 stays channel 1 and location 0 is refused; --partial lets the other
        // two rows through.
        r = cli(app_.appDir(), {"import", zero, "--into", base, "-o", out, "--numbering", "as-numbered", "--partial"});
        QVERIFY2(r.code == 0 && r.out.contains(QLatin1String("Row 2, channel 1: taken.")), qPrintable(r.out + r.err));
        QVERIFY(r.out.contains(QLatin1String("Row 4: refused: Location 0 is outside 1..128")));

        // Bad usage.
        QCOMPARE(cli(app_.appDir(), {"import", zero, "--into", base, "-o", out, "--numbering", "sideways"}).code, 2);
        // Two numbering choices at once contradict each other, so this is a usage error as well.
        QCOMPARE(cli(app_.appDir(), {"import", zero, "--into", base, "-o", out, "--numbering", "from-0", "--renumber"}).code, 2);
    }

    // Control characters from a file reach the terminal as escapes.
    void reportEscapesControlCharacters()
    {
        const QString base = path("esc.dat"), csv = path("esc.csv");
        QCOMPARE(cli(app_.appDir(), {"new", "--band", "48", "-o", base}).code, 0);
        // Row 2 has ESC and BEL in its quoted name and is taken; row 3 has them in its location
        // field and is refused, so --partial is needed for exit 0.
        QVERIFY(writeBytes(csv, "Location,Name,Frequency\n1,\"A\x1b[2JB\x07\",435.1\n\x1b]0;x\x07,C,435.2\n"));
        const Run r = cli(app_.appDir(), {"import", csv, "--into", base, "-o", path("esc-out.dat"), "--partial"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // No raw ESC or BEL byte may reach the report.
        QVERIFY2(!r.out.contains(QChar(0x1b)) && !r.out.contains(QChar(0x07)), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("A\\x1b[2JB\\x07")), qPrintable(r.out));
        // The refusal message quotes the bad field in the same escaped form.
        QVERIFY2(r.out.contains(QLatin1String("Location \"\\x1b]0;x\\x07\" is not a number")), qPrintable(r.out));
    }

    // The example list is for the band a new configuration starts in.
    // The documentation's example text reads without a problem and is what
    // an export of it writes today.
    void exampleConfigurationReadsBack()
    {
        // The example text is found next to the documentation, reached from the test data
        // directory.
        const QString example = QStringLiteral(LX_TEST_DATA_DIR "/../../docs/configuration-example.yaml");
        const QString dat = path("example-config.dat"), again = path("example-again.yaml");
        // Imported without a base, the example text alone has to make a whole configuration.
        Run r = cli(app_.appDir(), {"import", example, "-o", dat});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = cli(app_.appDir(), {"export", dat, "-o", again});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Exporting it again must give back the documentation text byte for byte.
        QCOMPARE(readBytes(again), readBytes(example));
    }

    void exampleListFitsANewConfiguration()
    {
        const QString base = path("default.dat"), out = path("example.dat");
        // No --band, so the configuration starts in the default band, which the example list is
        // meant for.
        QCOMPARE(cli(app_.appDir(), {"new", "-o", base}).code, 0);
        const Run r = cli(app_.appDir(), {"import", QStringLiteral(LX_TEST_DATA_DIR "/../../docs/channels-example.csv"),
                                          "--into", base, "-o", out});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The report opens with its totals: all 128 rows taken as they stand, none changed or
        // refused.
        QVERIFY2(r.out.startsWith(QLatin1String("Rows read: 128. Taken as they stand: 128, taken with changes: 0, refused: 0.")),
                 qPrintable(r.out));
    }

    // A name holding ESC or BEL (from a radio or a hand-edited file) reaches a
    // terminal escaped; a pipe or a file gets the table byte for byte.
    void exportToATerminalEscapesControlCharacters()
    {
        const QString base = path("t.dat"), csv = path("t.csv"), dat = path("t-named.dat"), bad = path("t-esc.dat");
        QCOMPARE(cli(app_.appDir(), {"new", "--band", "48", "-o", base}).code, 0);
        // A name distinct enough to be found in the data file's bytes with indexOf.
        QVERIFY(writeBytes(csv, "Location,Name,Frequency\n1,QQZZXX,435.1\n"));
        QCOMPARE(cli(app_.appDir(), {"import", csv, "--into", base, "-o", dat}).code, 0);
        QByteArray bytes = readBytes(dat);
        const qsizetype at = bytes.indexOf("QQZZXX");
        QVERIFY(at >= 0);
        // Six bytes replace six bytes (Q, ESC, three printable bytes, BEL), so the data file keeps
        // its size and layout.
        bytes.replace(at, 6, QByteArray("Q\x1b[2J\x07", 6));
        QVERIFY(writeBytes(bad, bytes));

        // Output captured this way is not a terminal, so the control bytes must pass through
        // unchanged.
        const Run piped = cli(app_.appDir(), {"export", bad, "-o", "-"});
        QCOMPARE(piped.code, 0);
        QVERIFY(piped.out.contains(QLatin1String("Q\x1b[2J\x07")));

        // A pseudo-terminal: the child writes to its slave side, so its standard output is a
        // terminal, and the test reads what arrives on the master side.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        // grantpt and unlockpt must succeed before the slave side can be opened by name.
        QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
        QProcess p;
        p.setStandardOutputFile(QString::fromLocal8Bit(ptsname(master)));
        p.start(QStringLiteral(LX_BIN_DIR "/lx904p-cli"), {"--app-dir", app_.appDir(), "export", bad, "-o", "-"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // Non-blocking, so the read loop stops once the buffered output is drained instead of
        // waiting forever.
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        QByteArray shown;
        char buf[4096];
        // The loop ends when read returns 0 or fails with no data left.
        for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
            shown.append(buf, n);
        close(master);
        QVERIFY2(shown.contains("Q\\x1b[2J\\x07"), shown.constData());
        QVERIFY(!shown.contains('\x1b') && !shown.contains('\x07'));
        // Apart from the escapes, the terminal gets the same CSV table, starting with its header.
        QVERIFY(shown.startsWith("Location,Name,Frequency,"));
    }

    // What --help tells about numbering, encodings and columns without a field.
    void importHelpExplainsTheReading()
    {
        const Run r = cli(app_.appDir(), {"import", "--help"});
        // Each phrase may appear on either stream, so standard output and standard error are
        // searched together.
        for (const char *words : {"--renumber", "Location 0 is", "GB18030", "UTF-16", "Windows-1252", "no field for"})
            QVERIFY2((r.out + r.err).contains(QLatin1String(words)), words);
    }
};

QTEST_GUILESS_MAIN(TestExchangeCli)
#include "test_exchange_cli.moc"
