// A command's declared options: what the parser takes from them and what the
// help shows of them.

#include "cli/cli.h"

#include <QTest>

using namespace lx;
using namespace lx::cli;

namespace {

// Every kind of option a command declares.
QList<Option> declared()
{
    // Covers one option of each kind: repeated, positional (a name with no dash and no value),
    // required with a value, optional with a value, a flag, an alternative to the previous flag,
    // and a valued option that may occur any number of times.
    return {
        {.name = "--port", .value = "DEV", .help = "the device", .occurs = Option::Repeated},
        {.name = "IN.dat"},
        {.name = "-o", .value = "OUT.dat", .help = "the file to write\nor - for standard output",
         .occurs = Option::Required},
        {.name = "--count", .value = "N", .help = "how many"},
        {.name = "--yes", .help = "go on"},
        {.name = "--yes-all", .help = "go on always", .orPrevious = true},
        {.name = "--also", .value = "X", .help = "and this", .occurs = Option::Any},
    };
}

} // namespace

class TestCliOptions : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void synopsis_data();
    void synopsis();
    void helpDescribesEveryOption();
    void programHelpListsEveryCommand();
};

void TestCliOptions::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("positional");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<bool>("yes");

    // The smallest argument list that satisfies every required and positional entry of declared().
    const QStringList base{"--port", "A", "in.dat", "-o", "out.dat"};
    QTest::newRow("all there") << base << "" << QStringList{"in.dat"} << "out.dat" << QStringList{"A"} << false;
    // --port=C counts the same as a separate value, and the repeated values keep their order.
    // --also is accepted but is not checked here.
    QTest::newRow("repeated, in order") << base + QStringList{"--port", "B", "--also", "x", "--port=C", "--yes"} << ""
                                        << QStringList{"in.dat"} << "out.dat" << QStringList{"A", "B", "C"} << true;
    // A second value would silently replace the first.
    QTest::newRow("a single-valued option given twice") << base + QStringList{"-o", "other.dat"}
                                                        << "-o is given twice (out.dat and other.dat): give it once"
                                                        << QStringList{} << "" << QStringList{} << false;
    // An inline value and a separate value are the same option, so this is a duplicate.
    QTest::newRow("the same as --name=value") << base + QStringList{"--count", "1", "--count=2"}
                                              << "--count is given twice (1 and 2): give it once" << QStringList{} << ""
                                              << QStringList{} << false;
    // The word after -o is always taken as its value, even when it starts with dashes. So --yes is
    // not set here.
    QTest::newRow("a value that looks like an option") << QStringList{"--port", "A", "-o", "--yes", "in.dat"} << ""
                                                       << QStringList{"in.dat"} << "--yes" << QStringList{"A"} << false;
    // A lone dash is taken as a file name, both as a positional and as a value.
    QTest::newRow("dash alone is a file") << QStringList{"--port", "A", "-", "-o", "-"} << "" << QStringList{"-"} << "-"
                                          << QStringList{"A"} << false;
    QTest::newRow("unknown option") << base + QStringList{"--bogus"} << "unknown option --bogus" << QStringList{}
                                    << "" << QStringList{} << false;
    // A positional's name is never matched as an option, even when dashes are put in front of it.
    QTest::newRow("a positional name is no option") << base + QStringList{"--IN.dat"} << "unknown option --IN.dat"
                                                    << QStringList{} << "" << QStringList{} << false;
    // The inline = form belongs to long options only, so "-o=x" is reported as unknown.
    QTest::newRow("inline value on a short option") << QStringList{"--port", "A", "in.dat", "-o=x"}
                                                    << "unknown option -o=x" << QStringList{} << "" << QStringList{}
                                                    << false;
    QTest::newRow("flag with a value") << base + QStringList{"--yes=1"} << "--yes takes no value" << QStringList{} << ""
                                       << QStringList{} << false;
    QTest::newRow("value missing at the end") << base + QStringList{"--count"} << "--count needs a value"
                                              << QStringList{} << "" << QStringList{} << false;
    // Missing-argument errors name the option together with its value placeholder, as the synopsis
    // shows it.
    QTest::newRow("required option missing") << QStringList{"--port", "A", "in.dat"} << "-o OUT.dat is needed"
                                             << QStringList{} << "" << QStringList{} << false;
    QTest::newRow("repeated option missing") << QStringList{"in.dat", "-o", "x"} << "--port DEV is needed"
                                             << QStringList{} << "" << QStringList{} << false;
    QTest::newRow("positional missing") << QStringList{"--port", "A", "-o", "x"} << "IN.dat is needed"
                                        << QStringList{} << "" << QStringList{} << false;
    // Only as many positionals as are declared are taken, and the one after that is an error.
    QTest::newRow("one positional too many") << base + QStringList{"more.dat"} << "unexpected argument more.dat"
                                             << QStringList{} << "" << QStringList{} << false;
}

void TestCliOptions::parse()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    // Args parses in its constructor. An empty error() goes with ok(), which the next comparison
    // checks.
    const Args a(args, declared());
    QCOMPARE(a.error(), error);
    QCOMPARE(a.ok(), error.isEmpty());
    if (!a.ok())
        return;
    QTEST(a.positional(), "positional");
    // value() returns an optional, and a missing -o turns into the empty string the data rows
    // expect.
    QTEST(a.value(QStringLiteral("-o")).value_or(QString()), "out");
    QTEST(a.values(QStringLiteral("--port")), "ports");
    QTEST(a.flag(QStringLiteral("--yes")), "yes");
    // --yes-all is given in no data row, so it must never report set.
    QVERIFY(!a.flag(QStringLiteral("--yes-all")));
}

void TestCliOptions::synopsis_data()
{
    QTest::addColumn<QList<Option>>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no options") << QList<Option>{} << "cmd";
    // Required and positional entries stand bare, and optional ones are bracketed. Repeated is
    // written "X [X ...]" (at least one), Any is written "[X ...]", and an orPrevious flag joins
    // the one before it inside shared brackets with "|".
    QTest::newRow("every kind") << declared()
                                << "cmd --port DEV [--port DEV ...] IN.dat -o OUT.dat [--count N] [--yes | --yes-all] "
                                   "[--also X ...]";
    QTest::newRow("positionals in their order") << QList<Option>{{.name = "A.dat"}, {.name = "B.dat"}}
                                                << "cmd A.dat B.dat";
    // An alternative cannot share brackets with a required option, so it is shown as an optional
    // entry of its own.
    QTest::newRow("an alternative of a required option stands alone")
        << QList<Option>{{.name = "-o", .value = "X", .occurs = Option::Required}, {.name = "--z", .orPrevious = true}}
        << "cmd -o X [--z]";
}

void TestCliOptions::synopsis()
{
    QFETCH(QList<Option>, options);
    QTEST(cli::synopsis(Command{.name = "cmd", .options = options}), "expected");
}

// Every option with a description has a line of its own, the descriptions
// start in one column, and a description's further lines stay in it.
void TestCliOptions::helpDescribesEveryOption()
{
    const Command c{.name = "cmd", .about = "does a thing\nin two lines", .options = declared(), .notes = "a note"};
    const QStringList lines = commandHelp(c).split(QLatin1Char('\n'));
    // The first line is "usage: lx904p-cli" plus the synopsis. Each line of about follows it,
    // indented two spaces.
    QCOMPARE(lines.value(0), QStringLiteral("usage: lx904p-cli ") + cli::synopsis(c));
    QCOMPARE(lines.value(1), QStringLiteral("  does a thing"));
    QCOMPARE(lines.value(2), QStringLiteral("  in two lines"));
    // IN.dat appears only in the usage line, never on a description line.
    QCOMPARE(lines.filter(QStringLiteral("IN.dat")).size(), 1);  // a positional has no line of its own

    // The --port line is found by its exact form: a two-space indent, the name and value, spaces,
    // then the description.
    const qsizetype port = lines.indexOf(QRegularExpression(QStringLiteral("^  --port DEV +the device$")));
    QVERIFY(port > 0);
    // The column where this description begins is the column every description must share.
    const qsizetype column = lines[port].indexOf(QStringLiteral("the device"));
    const QStringList described{"--port DEV", "-o OUT.dat", "--count N", "--yes", "--yes-all", "--also X"};
    for (int k = 0; k < described.size(); ++k) {
        // For k > 1, one extra line is skipped for -o's second description line. So --count sits
        // at port+3 and --also at port+6.
        const QString &line = lines.value(port + k + (k > 1 ? 1 : 0));
        QVERIFY2(line.startsWith(QStringLiteral("  ") + described[k] + QLatin1Char(' ')), qPrintable(line));
        // Each description starts exactly at the shared column: a space just before it and text on
        // it.
        QVERIFY2(line.at(column - 1) == QLatin1Char(' ') && line.at(column) != QLatin1Char(' '), qPrintable(line));
    }
    // A description's further lines are indented with spaces up to the shared column.
    QCOMPARE(lines.value(port + 2), QString(column, QLatin1Char(' ')) + QStringLiteral("or - for standard output"));
    // The notes come right after the last option line, indented two spaces.
    QCOMPARE(lines.value(port + 7), QStringLiteral("  a note"));

    // The options every command takes close the help, under the heading the
    // manual page cuts at.
    const qsizetype common = lines.indexOf(QStringLiteral("every command also takes:"));
    QCOMPARE(lines.value(common - 1), QString());
    // Each option from runOptions() must appear after the heading, its name at a two-space indent
    // and its help later on the same line.
    for (const Option &o : runOptions())
        QVERIFY2(!lines.mid(common).filter(QRegularExpression(QStringLiteral("^  ") + QRegularExpression::escape(o.name)
                                                              + QStringLiteral("\\b.* ") + QRegularExpression::escape(o.help)))
                      .isEmpty(),
                 qPrintable(o.name));
}

void TestCliOptions::programHelpListsEveryCommand()
{
    const QList<Command> list{{.name = "one", .options = {{.name = "IN.dat"}}},
                              {.name = "two", .options = {{.name = "-o", .value = "X", .occurs = Option::Required}}}};
    const QStringList lines = programHelp(list).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("usage: lx904p-cli [--lang en|zh] [--app-dir DIR] COMMAND [ARGS]"));
    const qsizetype at = lines.indexOf(QStringLiteral("commands:"));
    QVERIFY(at > 0);
    // Under "commands:" each command takes one line: two spaces, its name and its options'
    // synopsis. An empty line ends the list.
    QCOMPARE(lines.mid(at + 1, 3), (QStringList{"  one IN.dat", "  two -o X", ""}));
}

QTEST_GUILESS_MAIN(TestCliOptions)
#include "test_cli_options.moc"
