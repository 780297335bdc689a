#include "cli/cli.h"
#include "print/printreport.h"
#include "print/render/render.h"
#include "state/fileio.h"

#include <QGuiApplication>

namespace lx::cli {

using namespace lx::print;

// Section names of --sections, with the print dialog's check box each stands for.
static const struct {
    const char *name;
    int item;
} kSections[] = {
    {"channels", ItemChannels}, {"channel-table", ItemChannelFormOnly}, {"functions", ItemFunctions},
    {"fm", ItemFm},             {"dtmf", ItemDtmf},                     {"message", ItemEmbMsg},
    {"info", ItemLocalInfo},
};

static bool parseSections(const QString &list, PrintSelection &sel, QString &bad)
{
    for (const QString &raw : list.split(QLatin1Char(','))) {
        const QString name = raw.trimmed();
        if (name == QLatin1String("all")) {
            for (const auto &s : kSections)
                if (s.item != ItemChannelFormOnly)
                    sel.item[std::size_t(s.item)] = true;
            continue;
        }
        bool found = false;
        for (const auto &s : kSections) {
            if (name == QLatin1String(s.name)) {
                sel.item[std::size_t(s.item)] = true;
                found = true;
            }
        }
        if (!found) {
            bad = name;
            return false;
        }
    }
    // The channel form is a way of printing the channels.
    if (sel.item[ItemChannelFormOnly])
        sel.item[ItemChannels] = true;
    return true;
}

static int runPrint(Context &c)
{
    Args a(c.args, {QStringLiteral("-o"), QStringLiteral("--sections"), QStringLiteral("--lang")}, {});
    if (!a.ok())
        return usageError(c, a.error());
    const auto out = a.value(QStringLiteral("-o"));
    if (a.positional().size() != 1 || !out)
        return usageError(c);
    if (!checkOutputs(c, {*out}, {a.positional().first()}))
        return ExitUsage;
    const QString lang = a.value(QStringLiteral("--lang")).value_or(QString());
    if (!lang.isEmpty() && lang != QLatin1String("en") && lang != QLatin1String("zh"))
        return usageError(c, QStringLiteral("--lang takes en or zh, not %1").arg(lang));
    PrintSelection sel;
    QString bad;
    if (!parseSections(a.value(QStringLiteral("--sections")).value_or(QStringLiteral("all")), sel, bad))
    {
        usageError(c, QStringLiteral("unknown section \"%1\"").arg(bad));
        return usageError(c);
    }

    initState(c.state, c.state.paths.appDir, lang);
    if (!loadDat(c, a.positional().first()))
        return ExitFailed;
    CliPrompt prompt(c.state, false);
    const ReportInput in = reportInputFrom(c.state, loadToneList(c.state, &prompt));
    int pages = 0;
    const Status st = writeReportPdf(in, sel, *out, &pages);
    if (!st) {
        c.err << "lx904p-cli: cannot print to " << *out << ": " << reasonOf(*out, st.error) << Qt::endl;
        return ExitFailed;
    }
    // Standard output carries the PDF itself then.
    QTextStream &report = isStdoutName(*out) ? c.err : c.out;
    report << *out << ": " << pages << (pages == 1 ? " page" : " pages") << Qt::endl;
    return ExitOk;
}

// Fonts need a QGuiApplication; a PDF needs no display, so without a chosen
// platform the offscreen one is used.
static std::unique_ptr<QCoreApplication> makeGuiApp(int &argc, char **argv)
{
    prepareGuiEnvironment();
    return std::make_unique<QGuiApplication>(argc, argv);
}

static Registrar reg("print",
                     "print IN.dat -o OUT.pdf [--sections LIST] [--lang en|zh]\n"
                     "  the printed report of a data file, as a PDF\n"
                     "  -o OUT.pdf       the PDF file to write (- for standard output)\n"
                     "  --sections LIST  comma-separated channels, channel-table, functions, fm, dtmf,\n"
                     "                   message, info, or all (the default)\n"
                     "  --lang en|zh     the language of the report",
                     runPrint, makeGuiApp);

} // namespace lx::cli
