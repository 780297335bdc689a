#include "cli/cli.h"
#include "print/pagesetup.h"
#include "print/printreport.h"
#include "print/render/render.h"

#include <QGuiApplication>
#include <QLocale>

#include <algorithm>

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

// The synopsis (the command list shows it) and what each option does.
static const char kSynopsis[] = "print IN.dat -o OUT.pdf [--sections LIST] [--paper a4|letter] [--lang en|zh]";
static const char kOptions[] =
    "  Writes the printed report of a data file as a PDF.\n"
    "  -o OUT.pdf          the PDF to write; an existing file is replaced only by a whole report\n"
    "  --sections LIST     comma-separated parts: channels, channel-table, functions, fm, dtmf,\n"
    "                      message, info, or all. Default: every part but info, which a data\n"
    "                      file does not hold (asked for, it prints marked as not read from a\n"
    "                      radio). dtmf only where the radio's DTMF feature is on (Setting.ini)\n"
    "  --paper a4|letter   the paper; default: letter where the system locale uses it, else a4\n"
    "  --lang en|zh        the report's language (default en)";

// Parses --sections; false with the reason for a name that is unknown or a
// part that is not offered.
static bool parseSections(const AppState &s, const QString &list, PrintSelection &sel, QString &bad)
{
    for (const QString &raw : list.split(QLatin1Char(','))) {
        const QString name = raw.trimmed();
        if (name == QLatin1String("all")) {
            for (const auto &k : kSections)
                if (k.item != ItemChannelFormOnly && itemOffered(s, k.item))
                    sel.item[std::size_t(k.item)] = true;
            continue;
        }
        const auto it = std::find_if(std::begin(kSections), std::end(kSections),
                                     [&](const auto &k) { return name == QLatin1String(k.name); });
        if (it == std::end(kSections)) {
            bad = QStringLiteral("unknown section \"%1\"").arg(name);
            return false;
        }
        if (!itemOffered(s, it->item)) {
            bad = QStringLiteral("section \"%1\" is not offered: the radio's DTMF feature is off").arg(name);
            return false;
        }
        sel.item[std::size_t(it->item)] = true;
    }
    // The channel form is a way of printing the channels.
    if (sel.item[ItemChannelFormOnly])
        sel.item[ItemChannels] = true;
    return true;
}

static int runPrint(Context &c)
{
    const QString usage = QStringLiteral("usage: ") + QLatin1String(kSynopsis) + QLatin1Char('\n') + QLatin1String(kOptions);
    Args a(c.args,
           {QStringLiteral("-o"), QStringLiteral("--sections"), QStringLiteral("--paper"), QStringLiteral("--lang")},
           {QStringLiteral("--help")});
    if (!a.ok())
        return usageError(c, a.error() + QLatin1Char('\n') + usage);
    if (a.flag(QStringLiteral("--help"))) {
        c.out << usage << Qt::endl;
        return ExitOk;
    }
    const auto out = a.value(QStringLiteral("-o"));
    if (a.positional().size() != 1 || !out || out->isEmpty())
        return usageError(c, usage);
    const QString lang = a.value(QStringLiteral("--lang")).value_or(QString());
    if (!lang.isEmpty() && lang != QLatin1String("en") && lang != QLatin1String("zh"))
        return usageError(c, QStringLiteral("--lang takes en or zh, not %1").arg(lang));
    PageSetup setup;
    setup.paper = defaultPaper(QLocale::system());
    if (const auto paper = a.value(QStringLiteral("--paper"))) {
        const auto p = paperFromName(*paper);
        if (!p)
            return usageError(c, QStringLiteral("--paper takes a4 or letter, not %1").arg(*paper));
        setup.paper = *p;
    }

    initState(c.state, c.state.paths.appDir, lang);
    PrintSelection sel;
    QString bad;
    const QString sections = a.value(QStringLiteral("--sections"))
                                 .value_or(QStringLiteral("channels,functions,fm,message") +
                                           (itemOffered(c.state, ItemDtmf) ? QStringLiteral(",dtmf") : QString()));
    if (!parseSections(c.state, sections, sel, bad))
        return usageError(c, bad + QLatin1Char('\n') + usage);
    if (!loadDat(c, a.positional().first()))
        return ExitFailed;
    CliPrompt prompt(c.state, false);
    const ReportInput in = reportInputFrom(c.state, loadToneList(c.state, &prompt));
    int pages = 0;
    const Status st = writeReportPdf(in, sel, setup, *out, &pages);
    if (!st) {
        c.err << "lx904p-cli: cannot print to " << *out << ": " << st.error << Qt::endl;
        return ExitFailed;
    }
    c.out << *out << ": " << pages << (pages == 1 ? " page" : " pages") << Qt::endl;
    return ExitOk;
}

// Fonts need a QGuiApplication; a PDF needs no display, so without a chosen
// platform the offscreen one is used.
static std::unique_ptr<QCoreApplication> makeGuiApp(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

static Registrar reg("print", kSynopsis, runPrint, makeGuiApp);

} // namespace lx::cli
