// Channel lists as CSV, and the differences between two data files.

#include "channels/writeback.h"
#include "cli/cli.h"
#include "exchange/channelcsv.h"
#include "exchange/diff.h"
#include "state/datafile.h"
#include "state/fileio.h"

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

} // namespace

static int runExport(Context &c)
{
    Args a(c.args, {QStringLiteral("-o"), QStringLiteral("--lang")}, {});
    if (!a.ok())
        return usageError(c, a.error());
    QString lang;
    if (!takeLang(c, a, lang))
        return ExitUsage;
    const auto out = a.value(QStringLiteral("-o"));
    if (!out || a.positional().size() != 1)
        return usageError(c, QStringLiteral("usage: export IN.dat -o OUT.csv"));
    initState(c.state, c.state.paths, lang);
    if (!loadDat(c, a.positional().first()))
        return ExitFailed;
    if (const Status st = writeFileAtomically(*out, exchange::ExportChannelsCsv(c.state)); !st) {
        c.err << "lx904p-cli: cannot write " << *out << ": " << st.error << Qt::endl;
        return ExitFailed;
    }
    return ExitOk;
}

// Fills the channels of BASE.dat from a CSV file by location and prints the
// report. A refused row stops the whole import unless --partial says to take
// the other rows.
static int runImport(Context &c)
{
    Args a(c.args, {QStringLiteral("--into"), QStringLiteral("-o"), QStringLiteral("--lang")},
           {QStringLiteral("--partial")});
    if (!a.ok())
        return usageError(c, a.error());
    QString lang;
    if (!takeLang(c, a, lang))
        return ExitUsage;
    const auto base = a.value(QStringLiteral("--into"));
    const auto out = a.value(QStringLiteral("-o"));
    if (!base || !out || a.positional().size() != 1)
        return usageError(c, QStringLiteral("usage: import IN.csv --into BASE.dat -o OUT.dat [--partial]"));
    initState(c.state, c.state.paths, lang);
    if (!loadDat(c, *base))
        return ExitFailed;
    QByteArray csv;
    if (const Status st = readFile(a.positional().first(), csv, 64 * 1024 * 1024); !st) {
        c.err << "lx904p-cli: cannot read " << a.positional().first() << ": " << st.error << Qt::endl;
        return ExitFailed;
    }
    const exchange::ImportPlan plan = exchange::PlanChannelImport(csv, c.state, WriteBackRules());
    c.out << exchange::ImportReportText(plan, lookup(c.state));
    c.out.flush();
    if (!plan.readable)
        return ExitFailed;
    if (plan.count(exchange::ImportRow::Refused) > 0 && !a.flag(QStringLiteral("--partial"))) {
        c.err << "lx904p-cli: nothing written: a row was refused (give --partial to take the other rows)"
              << Qt::endl;
        return ExitFailed;
    }
    exchange::ApplyChannelImport(c.state, plan);
    CliPrompt prompt(c.state, false);
    return SaveDataFile(c.state, *out, &prompt) ? ExitOk : ExitFailed;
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
        return usageError(c, QStringLiteral("usage: diff A.dat B.dat [--lang en|zh]"));
    initState(c.state, c.state.paths, lang);
    if (!loadDat(c, a.positional().at(0)))
        return ExitUsage;
    const FreFileData first = c.state.WorkData;
    if (!loadDat(c, a.positional().at(1)))
        return ExitUsage;
    const auto text = lookup(c.state);
    const QList<exchange::DiffLine> lines = exchange::DiffConfigurations(first, c.state.WorkData, text);
    for (const exchange::DiffLine &l : lines)
        c.out << l.label << ": " << l.a << " | " << l.b << "\n";
    c.out << exchange::render(lines.isEmpty() ? exchange::Message{exchange::kDiffSame, {}}
                                              : exchange::Message{exchange::kDiffCount, {QString::number(lines.size())}},
                              text)
          << Qt::endl;
    return lines.isEmpty() ? ExitOk : ExitFailed;
}

static Registrar regExport("export",
                           "export IN.dat -o OUT.csv [--lang en|zh]\n"
                           "  the channels of a data file as a CSV table, one row per channel\n"
                           "  -o OUT.csv     the table to write (- for standard output)\n"
                           "  --lang en|zh   the language of its messages",
                           runExport);
static Registrar regImport("import",
                           "import IN.csv --into BASE.dat -o OUT.dat [--partial] [--lang en|zh]\n"
                           "  fills the channels of BASE.dat from a CSV table, by channel number\n"
                           "  --into BASE.dat  the configuration that takes the rows; it is not changed\n"
                           "  -o OUT.dat       the data file to write\n"
                           "  --partial        take the good rows when some are refused (else nothing is written)\n"
                           "  --lang en|zh     the language of the report",
                           runImport);
static Registrar regDiff("diff",
                         "diff A.dat B.dat [--lang en|zh]\n"
                         "  the settings and channels that differ between two data files\n"
                         "  exit 0 when they hold the same configuration, 1 when they differ, 2 when a\n"
                         "  file cannot be read\n"
                         "  --lang en|zh   the language of the field names",
                         runDiff);

} // namespace lx::cli
