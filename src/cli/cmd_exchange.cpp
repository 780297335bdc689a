// Channel lists as CSV, the whole configuration as YAML text, and the
// differences between two configurations.

#include "channels/writeback.h"
#include "cli/cli.h"
#include "exchange/channelcsv.h"
#include "exchange/configyaml.h"
#include "exchange/diff.h"
#include "model/terminaltext.h"
#include "state/datafile.h"
#include "state/fileio.h"
#include "state/recordinvariants.h"

#include <unistd.h>

namespace lx::cli {

namespace {

// The function keeps a reference to s, so it must not outlive that AppState; here it is used only
// within one command's run.
exchange::TextLookup lookup(const AppState &s)
{
    return [&s](int id) { return s.langText(id); };
}

// Text from a file shown on a terminal: every line escaped on its own, so a
// CR or ESC in a cell cannot move the cursor, while the lines stay lines.
QString terminalLines(const QString &text)
{
    // A CRLF file leaves a '\r' at the end of each line, which is dropped before escaping so it is
    // not shown as an escaped character. Example: "A\r\nB" splits to "A\r" and "B" and comes out
    // as "A\nB". A CR in the middle of a line is escaped by terminalSafe.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        l = terminalSafe(l);
    }
    return lines.join(QLatin1Char('\n'));
}

// --format yaml|csv, else the file name's extension: true for YAML; false
// after a usage message in `bad`.
bool takeYaml(Context &c, const QString &name, bool &bad)
{
    // bad is cleared on every call, so the caller can test it after any result.
    bad = false;
    const QString format = c.args.value(QStringLiteral("--format")).value_or(QString());
    // Without --format the name decides, through isYamlName.
    if (format.isEmpty())
        return exchange::isYamlName(name);
    // After a bad value the result is false, so runImport's YAML branch is skipped and it then
    // returns on bad.
    if (format != QLatin1String("yaml") && format != QLatin1String("csv")) {
        usageError(c, QStringLiteral("--format takes yaml or csv, not %1").arg(format));
        bad = true;
    }
    return format == QLatin1String("yaml");
}

// Reads a YAML configuration text; false after naming every problem.
bool loadYaml(Context &c, const QString &path, const Configuration *base, Configuration &out)
{
    QByteArray text;
    // The text is read with a 16 MiB cap.
    if (const Status st = readFile(path, text, 16 * 1024 * 1024); !st) {
        c.err << "lx904p-cli: cannot read " << terminalSafe(path) << ": " << terminalSafe(st.error) << Qt::endl;
        return false;
    }
    // A null base starts from a new configuration. WriteBackRules holds the rules the text's
    // values are checked by.
    const exchange::YamlImport r = exchange::fromYaml(text, base, c.state, WriteBackRules());
    // Every problem is printed before the result is judged, so the user sees them all at once.
    for (const exchange::YamlProblem &p : r.problems)
        c.err << terminalSafe(path) << ": " << terminalSafe(exchange::yamlProblemText(p, lookup(c.state))) << "\n";
    // Flushed so the problems appear before any later "nothing written" line on the same stream.
    c.err.flush();
    if (!r.ok())
        return false;
    out = r.config;
    return true;
}

// A configuration from a data file or a YAML text, by the file's name.
bool loadEither(Context &c, const QString &path, Configuration &out)
{
    // Chosen by the name alone, so --format plays no part here.
    if (exchange::isYamlName(path))
        return loadYaml(c, path, nullptr, out);
    // loadDat loads into c.state.WorkData. The copy must be taken now, because runDiff's second
    // file loads into the same state.
    if (!loadDat(c, path))
        return false;
    out = c.state.WorkData;
    return true;
}

} // namespace

// Checks the output against the input, starts a fresh state and loads IN.dat directly, without
// startRun. It then writes CSV or YAML.
static int runExport(Context &c)
{
    const QString out = *c.args.value(QStringLiteral("-o"));
    bool bad = false;
    const bool yaml = takeYaml(c, out, bad);
    if (bad)
        return ExitUsage;
    // IN.dat is an input, so -o cannot name it, not even through a link.
    if (!checkOutputs(c, {out}, c.args.positional()))
        return ExitUsage;
    initState(c.state, c.state.paths);
    if (!loadDat(c, c.args.positional().first()))
        return ExitFailed;
    const QByteArray table = yaml ? exchange::toYaml(c.state.WorkData, c.state, WriteBackRules())
                                  : exchange::ExportChannelsCsv(c.state);
    // A person reads a terminal: names from a radio may hold control
    // characters. A file or a pipe gets the table byte for byte.
    if (isStdoutName(out) && isatty(STDOUT_FILENO)) {
        c.out << terminalLines(QString::fromUtf8(table)) << Qt::flush;
        return ExitOk;
    }
    return writeOutput(c, out, table) ? ExitOk : ExitFailed;
}

// The whole configuration from YAML text: any problem and nothing is written.
static int runImportYaml(Context &c)
{
    const Args &a = c.args;
    const auto base = a.value(QStringLiteral("--into"));
    const QString out = *a.value(QStringLiteral("-o"));
    const QString in = a.positional().first();
    if (a.flag(QStringLiteral("--partial")) || a.flag(QStringLiteral("--renumber")) || a.value(QStringLiteral("--numbering")))
        return usageError(c, QStringLiteral("--partial and --numbering are for CSV tables: a YAML text is taken whole"));
    // BASE.dat is an input as well, so -o cannot overwrite it.
    QStringList inputs{in};
    if (base)
        inputs << *base;
    if (!checkOutputs(c, {out}, inputs))
        return ExitUsage;
    initState(c.state, c.state.paths);
    // BASE.dat is loaded into c.state.WorkData, which then serves as the base that fromYaml fills
    // in from.
    if (base && !loadDat(c, *base))
        return ExitFailed;
    Configuration d;
    if (!loadYaml(c, in, base ? &c.state.WorkData : nullptr, d)) {
        c.err << "lx904p-cli: nothing written" << Qt::endl;
        return ExitFailed;
    }
    // Checked even when the text had no problems.
    if (const QString fault = CheckRecordLeaving(d); !fault.isEmpty()) {
        c.err << "lx904p-cli: nothing written: " << terminalSafe(fault) << Qt::endl;
        return ExitFailed;
    }
    // The record as the text gives it, byte for byte.
    return writeOutput(c, out, recordToBytes(d)) ? ExitOk : ExitFailed;
}

// Fills the channels of BASE.dat from a CSV file by location and prints the
// report. A refused row stops the whole import unless --partial says to take
// the other rows.
static int runImport(Context &c)
{
    const Args &a = c.args;
    bool bad = false;
    // The YAML branch is taken before --into is required, since a YAML text needs no base.
    if (takeYaml(c, a.positional().first(), bad))
        return runImportYaml(c);
    if (bad)
        return ExitUsage;
    if (!a.value(QStringLiteral("--into")))
        return usageError(c, QStringLiteral("a CSV table goes --into BASE.dat"));
    const QString base = *a.value(QStringLiteral("--into"));
    const QString out = *a.value(QStringLiteral("-o"));
    const QString in = a.positional().first();
    exchange::ImportOptions options;
    // The default is auto when --numbering is not given.
    const QString numbering = a.value(QStringLiteral("--numbering")).value_or(QStringLiteral("auto"));
    static const QHash<QString, exchange::Numbering> numberings = {
        {QStringLiteral("auto"), exchange::Numbering::Automatic},
        {QStringLiteral("from-0"), exchange::Numbering::FromZero},
        {QStringLiteral("as-numbered"), exchange::Numbering::AsNumbered},
        {QStringLiteral("renumber"), exchange::Numbering::Renumber}};
    if (!numberings.contains(numbering))
        return usageError(c, QStringLiteral("--numbering takes auto, from-0, as-numbered or renumber, not %1").arg(numbering));
    options.numbering = numberings.value(numbering);
    // --renumber with no --numbering turns the default auto into Renumber. With --numbering
    // renumber it agrees. With any other mode, for example --numbering from-0, it is a usage
    // error.
    if (a.flag(QStringLiteral("--renumber"))) {
        if (a.value(QStringLiteral("--numbering")) && options.numbering != exchange::Numbering::Renumber)
            return usageError(c, QStringLiteral("--renumber and --numbering %1 contradict each other").arg(numbering));
        options.numbering = exchange::Numbering::Renumber;
    }
    // Both the CSV table and BASE.dat are inputs that -o must not name.
    if (!checkOutputs(c, {out}, {in, base}))
        return ExitUsage;
    initState(c.state, c.state.paths);
    if (!loadDat(c, base))
        return ExitFailed;
    QByteArray csv;
    // The table is read with a 64 MiB cap.
    if (const Status st = readFile(in, csv, 64 * 1024 * 1024); !st) {
        c.err << "lx904p-cli: cannot read " << terminalSafe(in) << ": " << terminalSafe(st.error) << Qt::endl;
        return ExitFailed;
    }
    // The rows are only planned here; the state takes them in ApplyChannelImport, after the checks
    // below.
    const exchange::ImportPlan plan = exchange::PlanChannelImport(csv, c.state, WriteBackRules(), options);
    // The data file may be going to standard output: the report must not mix into it.
    QTextStream &report = isStdoutName(out) ? c.err : c.out;
    // The report is printed before the checks below, so a refused import still shows why for each
    // row.
    report << terminalLines(exchange::ImportReportText(plan, lookup(c.state)));
    report.flush();
    // The report has already said why the table could not be read.
    if (!plan.readable)
        return ExitFailed;
    // A hint, given only when some Location fell outside the channel range and renumbering was not
    // already chosen.
    const QString renumber = plan.outsideRange && options.numbering != exchange::Numbering::Renumber
                                 ? QStringLiteral("give --renumber to number the rows from 1 in file order")
                                 : QString();
    // With no row taken, the result would equal BASE.dat, so nothing is written.
    if (!plan.anyTaken()) {
        c.err << "lx904p-cli: nothing written: no row was taken" << (renumber.isEmpty() ? QString() : QStringLiteral(" (") + renumber + QLatin1Char(')'))
              << Qt::endl;
        return ExitFailed;
    }
    // Any refused row stops the whole import unless --partial is given.
    if (plan.count(exchange::ImportRow::Refused) > 0 && !a.flag(QStringLiteral("--partial"))) {
        c.err << "lx904p-cli: nothing written: a row was refused ("
              << (renumber.isEmpty() ? QString() : renumber + QStringLiteral(", or ")) << "give --partial to take the other rows)"
              << Qt::endl;
        return ExitFailed;
    }
    exchange::ApplyChannelImport(c.state, plan);
    return saveDat(c, out) ? ExitOk : ExitFailed;
}

// Exit 0 when the files hold the same configuration, 1 when they differ, 2 on
// bad usage or a file that cannot be read (so 1 always means "different").
static int runDiff(Context &c)
{
    // Both files load through the one state, each copied out before the next loads.
    initState(c.state, c.state.paths);
    Configuration first, second;
    // A load failure returns 2, not 1, so exit 1 always means the files differ.
    if (!loadEither(c, c.args.positional().at(0), first) || !loadEither(c, c.args.positional().at(1), second))
        return ExitUsage;
    const auto text = lookup(c.state);
    const QList<exchange::DiffLine> lines = exchange::DiffConfigurations(first, second, text);
    for (const exchange::DiffLine &l : lines)
        c.out << l.label << ": " << l.a << " | " << l.b << "\n";  // the values come escaped
    // The summary is chosen by count: none gives kDiffSame, one gives kDiffOne, and more give
    // kDiffCount with the number, for example "3".
    c.out << exchange::render(lines.isEmpty()       ? exchange::Message{exchange::kDiffSame, {}}
                              : lines.size() == 1 ? exchange::Message{exchange::kDiffOne, {}}
                                                  : exchange::Message{exchange::kDiffCount, {QString::number(lines.size())}},
                              text)
          << Qt::endl;
    return lines.isEmpty() ? ExitOk : ExitFailed;
}

static Registrar regExport({
    .name = "export",
    .about = "the channels of a data file as a CSV table, one row per channel, or the whole\n"
             "configuration as YAML text when OUT ends in .yaml or .yml",
    .options = {{.name = "IN.dat"},
                {.name = "-o", .value = "OUT.csv|OUT.yaml", .help = "the file to write (- for standard output)",
                 .occurs = Option::Required},
                {.name = "--format", .value = "csv|yaml", .help = "the form to write, whatever the name says"},
                {.name = "--lang", .value = "en|zh", .help = "the language of its messages (the YAML text is English)"}},
    .run = runExport,
});
// --renumber carries orPrevious, so the synopsis shows it as an alternative to --numbering MODE.
static Registrar regImport({
    .name = "import",
    .about = "fills the channels of BASE.dat from a CSV table, by channel number, and prints\n"
             "a report of every row: taken, taken with changes (which), or refused (why);\n"
             "or reads a whole configuration from YAML text (IN.yaml, IN.yml)",
    .options = {{.name = "IN.csv|IN.yaml"},
                {.name = "--into", .value = "BASE.dat",
                 .help = "the configuration that takes the rows; it is not changed (needed for\n"
                         "CSV; for YAML it gives what the text leaves out, else a new configuration)"},
                {.name = "--format", .value = "csv|yaml", .help = "the form of IN, whatever the name says"},
                {.name = "-o", .value = "OUT.dat",
                 .help = "the data file to write (- for standard output; the report\n"
                         "then goes to standard error)",
                 .occurs = Option::Required},
                {.name = "--partial", .help = "take the good rows when some are refused (else nothing is written)"},
                {.name = "--numbering", .value = "MODE",
                 .help = "how the Location column becomes a channel number:\n"
                         "auto         from 0 when a row has Location 0 (Location 0 is\n"
                         "             channel 1), else as numbered (the default)\n"
                         "from-0       Location 0 is channel 1, Location 1 channel 2...\n"
                         "as-numbered  Location 1 is channel 1; a row at 0 is refused\n"
                         "renumber     the Location column is not read: the rows are\n"
                         "             channels 1, 2, 3... in file order"},
                {.name = "--renumber", .help = "the same as --numbering renumber (for lists numbered above 128)",
                 .orPrevious = true},
                {.name = "--lang", .value = "en|zh", .help = "the language of the report"}},
    .notes = "A row with an empty Location takes the next channel that neither BASE.dat nor\n"
             "another row uses. The file may be UTF-8 (with or without a byte order mark),\n"
             "UTF-16 with a byte order mark, or else GB18030 or Windows-1252 (the report names\n"
             "the one used); cells are separated by commas, or by semicolons or tabs when the\n"
             "header uses them, and a decimal comma is read in numbers. Columns the radio has\n"
             "no field for (Comment, URCALL, RPT1CALL...) are read past and kept nowhere; a\n"
             "Comment written last may hold unquoted commas.\n"
             "A YAML text is checked as the windows check each value; every problem is named\n"
             "by line and column, and with any problem nothing is written (exit 1).",
    .run = runImport,
});
// Exit statuses follow runDiff: 0 same, 1 different, 2 unreadable or bad usage.
static Registrar regDiff({
    .name = "diff",
    .about = "the settings and channels that differ between two data files (or YAML texts)\n"
             "exit 0 when they hold the same configuration, 1 when they differ, 2 when a\n"
             "file cannot be read",
    .options = {{.name = "A.dat|A.yaml"}, {.name = "B.dat|B.yaml"},
                {.name = "--lang", .value = "en|zh", .help = "the language of the field names"}},
    .run = runDiff,
});

} // namespace lx::cli
