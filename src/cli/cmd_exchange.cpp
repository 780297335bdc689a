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

#include <unistd.h>

namespace lx::cli {

namespace {

// --lang en|zh, shared by the commands here; false after a usage message.
bool takeLang(Context &c, const Args &a, QString &lang)
{
    lang = a.value(QStringLiteral("--lang")).value_or(QString());
    if (!lang.isEmpty() && lang != QLatin1String("en") && lang != QLatin1String("zh")) {
        usageError(c, QStringLiteral("--lang takes en or zh, not %1").arg(lang));
        return false;
    }
    return true;
}

exchange::TextLookup lookup(const AppState &s)
{
    return [&s](int id) { return s.LangText(id); };
}

// Text from a file shown on a terminal: every line escaped on its own, so a
// CR or ESC in a cell cannot move the cursor, while the lines stay lines.
QString terminalLines(const QString &text)
{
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
bool takeYaml(Context &c, const Args &a, const QString &name, bool &bad)
{
    bad = false;
    const QString format = a.value(QStringLiteral("--format")).value_or(QString());
    if (format.isEmpty())
        return exchange::isYamlName(name);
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
    if (const Status st = readFile(path, text, 16 * 1024 * 1024); !st) {
        c.err << "lx904p-cli: cannot read " << path << ": " << st.error << Qt::endl;
        return false;
    }
    const exchange::YamlImport r = exchange::fromYaml(text, base, c.state, WriteBackRules());
    for (const exchange::YamlProblem &p : r.problems)
        c.err << terminalSafe(path) << ": " << terminalSafe(exchange::yamlProblemText(p, lookup(c.state))) << "\n";
    c.err.flush();
    if (!r.ok())
        return false;
    out = r.config;
    return true;
}

// A configuration from a data file or a YAML text, by the file's name.
bool loadEither(Context &c, const QString &path, Configuration &out)
{
    if (exchange::isYamlName(path))
        return loadYaml(c, path, nullptr, out);
    if (!loadDat(c, path))
        return false;
    out = c.state.WorkData;
    return true;
}

} // namespace

static int runExport(Context &c)
{
    Args a(c.args, {QStringLiteral("-o"), QStringLiteral("--lang"), QStringLiteral("--format")}, {});
    if (!a.ok())
        return usageError(c, a.error());
    QString lang;
    if (!takeLang(c, a, lang))
        return ExitUsage;
    const auto out = a.value(QStringLiteral("-o"));
    if (!out || a.positional().size() != 1)
        return usageError(c, QStringLiteral("usage: export IN.dat -o OUT.csv|OUT.yaml"));
    bool bad = false;
    const bool yaml = takeYaml(c, a, *out, bad);
    if (bad)
        return ExitUsage;
    if (!checkOutputs(c, {*out}, a.positional()))
        return ExitUsage;
    initState(c.state, c.state.paths, lang);
    if (!loadDat(c, a.positional().first()))
        return ExitFailed;
    const QByteArray table = yaml ? exchange::toYaml(c.state.WorkData, c.state, WriteBackRules())
                                : exchange::ExportChannelsCsv(c.state);
    // A person reads a terminal: names from a radio may hold control
    // characters. A file or a pipe gets the table byte for byte.
    if (isStdoutName(*out) && isatty(STDOUT_FILENO)) {
        c.out << terminalLines(QString::fromUtf8(table)) << Qt::flush;
        return ExitOk;
    }
    return writeOutput(c, *out, table) ? ExitOk : ExitFailed;
}

// Fills the channels of BASE.dat from a CSV file by location and prints the
// report. A refused row stops the whole import unless --partial says to take
// the other rows.
static int runImport(Context &c)
{
    Args a(c.args,
           {QStringLiteral("--into"), QStringLiteral("-o"), QStringLiteral("--lang"), QStringLiteral("--numbering"),
            QStringLiteral("--format")},
           {QStringLiteral("--partial"), QStringLiteral("--renumber")});
    if (!a.ok())
        return usageError(c, a.error());
    QString lang;
    if (!takeLang(c, a, lang))
        return ExitUsage;
    const auto base = a.value(QStringLiteral("--into"));
    const auto out = a.value(QStringLiteral("-o"));
    bool bad = false;
    if (a.positional().size() == 1 && takeYaml(c, a, a.positional().first(), bad)) {
        // The whole configuration: any problem and nothing is written.
        if (!out || a.flag(QStringLiteral("--partial")) || a.flag(QStringLiteral("--renumber")) || a.value(QStringLiteral("--numbering")))
            return usageError(c, QStringLiteral("usage: import IN.yaml [--into BASE.dat] -o OUT.dat"));
        QStringList inputs = a.positional();
        if (base)
            inputs << *base;
        if (!checkOutputs(c, {*out}, inputs))
            return ExitUsage;
        initState(c.state, c.state.paths, lang);
        if (base && !loadDat(c, *base))
            return ExitFailed;
        Configuration d;
        if (!loadYaml(c, a.positional().first(), base ? &c.state.WorkData : nullptr, d)) {
            c.err << "lx904p-cli: nothing written" << Qt::endl;
            return ExitFailed;
        }
        // The record as the text gives it, byte for byte.
        return writeOutput(c, *out, recordToBytes(d)) ? ExitOk : ExitFailed;
    }
    if (bad)
        return ExitUsage;
    if (!base || !out || a.positional().size() != 1)
        return usageError(c, QStringLiteral("usage: import IN.csv --into BASE.dat -o OUT.dat [--partial]"));
    exchange::ImportOptions options;
    const QString numbering = a.value(QStringLiteral("--numbering")).value_or(QStringLiteral("auto"));
    static const QHash<QString, exchange::Numbering> numberings = {
        {QStringLiteral("auto"), exchange::Numbering::Automatic},
        {QStringLiteral("from-0"), exchange::Numbering::FromZero},
        {QStringLiteral("as-numbered"), exchange::Numbering::AsNumbered},
        {QStringLiteral("renumber"), exchange::Numbering::Renumber}};
    if (!numberings.contains(numbering))
        return usageError(c, QStringLiteral("--numbering takes auto, from-0, as-numbered or renumber, not %1").arg(numbering));
    options.numbering = numberings.value(numbering);
    if (a.flag(QStringLiteral("--renumber"))) {
        if (a.value(QStringLiteral("--numbering")) && options.numbering != exchange::Numbering::Renumber)
            return usageError(c, QStringLiteral("--renumber and --numbering %1 contradict each other").arg(numbering));
        options.numbering = exchange::Numbering::Renumber;
    }
    if (!checkOutputs(c, {*out}, {a.positional().first(), *base}))
        return ExitUsage;
    initState(c.state, c.state.paths, lang);
    if (!loadDat(c, *base))
        return ExitFailed;
    QByteArray csv;
    if (const Status st = readFile(a.positional().first(), csv, 64 * 1024 * 1024); !st) {
        c.err << "lx904p-cli: cannot read " << a.positional().first() << ": " << st.error << Qt::endl;
        return ExitFailed;
    }
    const exchange::ImportPlan plan = exchange::PlanChannelImport(csv, c.state, WriteBackRules(), options);
    // The data file may be going to standard output: the report must not mix into it.
    QTextStream &report = isStdoutName(*out) ? c.err : c.out;
    report << terminalLines(exchange::ImportReportText(plan, lookup(c.state)));
    report.flush();
    if (!plan.readable)
        return ExitFailed;
    const QString renumber = plan.outsideRange && options.numbering != exchange::Numbering::Renumber
                                 ? QStringLiteral("give --renumber to number the rows from 1 in file order")
                                 : QString();
    if (!plan.anyTaken()) {
        c.err << "lx904p-cli: nothing written: no row was taken" << (renumber.isEmpty() ? QString() : QStringLiteral(" (") + renumber + QLatin1Char(')'))
              << Qt::endl;
        return ExitFailed;
    }
    if (plan.count(exchange::ImportRow::Refused) > 0 && !a.flag(QStringLiteral("--partial"))) {
        c.err << "lx904p-cli: nothing written: a row was refused ("
              << (renumber.isEmpty() ? QString() : renumber + QStringLiteral(", or ")) << "give --partial to take the other rows)"
              << Qt::endl;
        return ExitFailed;
    }
    exchange::ApplyChannelImport(c.state, plan);
    return saveDat(c, *out) ? ExitOk : ExitFailed;
}

// Exit 0 when the files hold the same configuration, 1 when they differ, 2 on
// bad usage or a file that cannot be read (so 1 always means "different").
static int runDiff(Context &c)
{
    Args a(c.args, {QStringLiteral("--lang")}, {});
    if (!a.ok())
        return usageError(c, a.error());
    QString lang;
    if (!takeLang(c, a, lang))
        return ExitUsage;
    if (a.positional().size() != 2)
        return usageError(c, QStringLiteral("usage: diff A.dat|A.yaml B.dat|B.yaml [--lang en|zh]"));
    initState(c.state, c.state.paths, lang);
    Configuration first, second;
    if (!loadEither(c, a.positional().at(0), first) || !loadEither(c, a.positional().at(1), second))
        return ExitUsage;
    const auto text = lookup(c.state);
    const QList<exchange::DiffLine> lines = exchange::DiffConfigurations(first, second, text);
    for (const exchange::DiffLine &l : lines)
        c.out << l.label << ": " << l.a << " | " << l.b << "\n";
    c.out << exchange::render(lines.isEmpty()       ? exchange::Message{exchange::kDiffSame, {}}
                              : lines.size() == 1 ? exchange::Message{exchange::kDiffOne, {}}
                                                  : exchange::Message{exchange::kDiffCount, {QString::number(lines.size())}},
                              text)
          << Qt::endl;
    return lines.isEmpty() ? ExitOk : ExitFailed;
}

static Registrar regExport("export",
                           "export IN.dat -o OUT.csv|OUT.yaml [--format csv|yaml] [--lang en|zh]\n"
                           "  the channels of a data file as a CSV table, one row per channel, or the\n"
                           "  whole configuration as YAML text (by the name's extension, .yaml or .yml)\n"
                           "  -o OUT          the file to write (- for standard output)\n"
                           "  --format F      csv or yaml, whatever the name says\n"
                           "  --lang en|zh    the language of its messages (the YAML text is English)",
                           runExport);
static Registrar regImport("import",
                           "import IN.csv --into BASE.dat -o OUT.dat [--partial] [--numbering MODE | --renumber] [--lang en|zh]\n"
                           "  or: import IN.yaml [--into BASE.dat] -o OUT.dat [--format yaml] [--lang en|zh]\n"
                           "  A YAML text (.yaml or .yml, or --format yaml) is a whole configuration:\n"
                           "  every value is checked as the windows check it, each problem is named by\n"
                           "  line and column, and with any problem nothing is written (exit 1). What the\n"
                           "  text leaves out keeps the value of BASE.dat, or of a new configuration.\n"
                           "  fills the channels of BASE.dat from a CSV table, by channel number, and prints\n"
                           "  a report of every row: taken, taken with changes (which), or refused (why)\n"
                           "  --into BASE.dat    the configuration that takes the rows; it is not changed\n"
                           "  -o OUT.dat         the data file to write (- for standard output; the report\n"
                           "                     then goes to standard error)\n"
                           "  --partial          take the good rows when some are refused (else nothing is written)\n"
                           "  --numbering MODE   how the Location column becomes a channel number:\n"
                           "                     auto         from 0 when a row has Location 0 (Location 0 is\n"
                           "                                  channel 1), else as numbered (the default)\n"
                           "                     from-0       Location 0 is channel 1, Location 1 channel 2...\n"
                           "                     as-numbered  Location 1 is channel 1; a row at 0 is refused\n"
                           "                     renumber     the Location column is not read: the rows are\n"
                           "                                  channels 1, 2, 3... in file order\n"
                           "  --renumber         the same as --numbering renumber (for lists numbered above 128)\n"
                           "  --lang en|zh       the language of the report\n"
                           "  A row with an empty Location takes the next channel that neither BASE.dat nor\n"
                           "  another row uses. The file may be UTF-8 (with or without a byte order mark),\n"
                           "  UTF-16 with a byte order mark, or else GB18030 or Windows-1252 (the report names\n"
                           "  the one used); cells are separated by commas, or by semicolons or tabs when the\n"
                           "  header uses them, and a decimal comma is read in numbers. Columns the radio has\n"
                           "  no field for (Comment, URCALL, RPT1CALL...) are read past and kept nowhere; a\n"
                           "  Comment written last may hold unquoted commas.",
                           runImport);
static Registrar regDiff("diff",
                         "diff A.dat B.dat [--lang en|zh]\n"
                         "  the settings and channels that differ between two data files; either may\n"
                         "  be a YAML text (.yaml or .yml)\n"
                         "  exit 0 when they hold the same configuration, 1 when they differ, 2 when a\n"
                         "  file cannot be read\n"
                         "  --lang en|zh   the language of the field names",
                         runDiff);

} // namespace lx::cli
