/*
 * Registers the "print" command, which renders a data file's report as a PDF. The steps run in a
 * fixed order: the paper choice, then startRun, then --sections checked against the settings
 * startRun makes available. A wrong section is therefore reported as bad usage before the data
 * file is loaded. Only then come loadDat, the tone list and writeReportPdf. The page count goes to
 * standard error when the PDF itself is written to standard output. The command gets a
 * QGuiApplication because rendering needs fonts.
 */
#include "cli/cli.h"
#include "print/pagesetup.h"
#include "print/printreport.h"
#include "print/render/render.h"
#include "state/fileio.h"

#include <QGuiApplication>
#include <QLocale>

#include <algorithm>

namespace lx::cli {

using namespace lx::print;

// Section names of --sections, with the print dialog's check box each stands for.
static const struct {
    // The word accepted in --sections.
    const char *name;
    // The index into PrintSelection::item that the word sets.
    int item;
} kSections[] = {
    {"channels", ItemChannels}, {"channel-table", ItemChannelFormOnly}, {"functions", ItemFunctions},
    {"fm", ItemFm},             {"dtmf", ItemDtmf},                     {"message", ItemEmbMsg},
    {"info", ItemLocalInfo},
};

// Parses --sections; false with the reason for a name that is unknown or a
// part that is not offered.
static bool parseSections(const AppState &s, const QString &list, PrintSelection &sel, QString &bad)
{
    // Each comma-separated part is trimmed, so "channels, fm" is accepted.
    for (const QString &raw : list.split(QLatin1Char(','))) {
        const QString name = raw.trimmed();
        // "all" selects every offered item except channel-table and never fails; an item that is
        // not offered is simply left out.
        if (name == QLatin1String("all")) {
            for (const auto &k : kSections)
                if (k.item != ItemChannelFormOnly && itemOffered(s, k.item))
                    sel.item[std::size_t(k.item)] = true;
            continue;
        }
        // An exact, case-sensitive search of kSections.
        const auto it = std::find_if(std::begin(kSections), std::end(kSections),
                                     [&](const auto &k) { return name == QLatin1String(k.name); });
        if (it == std::end(kSections)) {
            bad = QStringLiteral("unknown section \"%1\"").arg(name);
            return false;
        }
        // Unlike "all", naming an item that the settings do not offer is an error.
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
    const Args &a = c.args;
    const QString out = *a.value(QStringLiteral("-o"));
    PageSetup setup;
    // The paper is first set from the system locale, and --paper then overrides it.
    setup.paper = defaultPaper(QLocale::system());
    if (const auto paper = a.value(QStringLiteral("--paper"))) {
        const auto p = paperFromName(*paper);
        // An empty optional means the name was neither a4 nor letter.
        if (!p)
            return usageError(c, QStringLiteral("--paper takes a4 or letter, not %1").arg(*paper));
        setup.paper = *p;
    }

    // The sections offered follow the settings, and a wrong one is bad usage,
    // told before the data file is loaded.
    const QString dat = a.positional().first();
    // Any code other than ExitOk from startRun is passed on unchanged.
    if (const int rc = startRun(c, {}, {out}, {dat}); rc != ExitOk)
        return rc;
    PrintSelection sel;
    QString bad;
    // The default list is channels,functions,fm,message, with ",dtmf" added only when the DTMF
    // item is offered.
    const QString sections = a.value(QStringLiteral("--sections"))
                                 .value_or(QStringLiteral("channels,functions,fm,message") +
                                           (itemOffered(c.state, ItemDtmf) ? QStringLiteral(",dtmf") : QString()));
    if (!parseSections(c.state, sections, sel, bad))
        return usageError(c, bad);
    if (!loadDat(c, dat))
        return ExitFailed;
    CliPrompt prompt(c.state, false);
    // The tone list is loaded with a prompt that writes to the terminal, and the report input is
    // built from the state together with that list.
    const ReportInput in = reportInputFrom(c.state, loadToneList(c.state, &prompt));
    int pages = 0;
    // writeReportPdf fills pages with the number of pages written.
    const Status st = writeReportPdf(in, sel, setup, out, &pages);
    if (!st) {
        // reasonOf turns the status error into text that names the output path.
        c.err << "lx904p-cli: cannot print to " << terminalSafe(out) << ": " << terminalSafe(reasonOf(out, st.error)) << Qt::endl;
        return ExitFailed;
    }
    // Standard output carries the PDF itself then.
    QTextStream &report = isStdoutName(out) ? c.err : c.out;
    // For example "out.pdf: 1 page" or "out.pdf: 3 pages".
    report << terminalSafe(out) << ": " << pages << (pages == 1 ? " page" : " pages") << Qt::endl;
    return ExitOk;
}

// Fonts need a QGuiApplication; a PDF needs no display, so without a chosen
// platform the offscreen one is used.
static std::unique_ptr<QCoreApplication> makeGuiApp(int &argc, char **argv)
{
    // The platform has to be chosen before the QGuiApplication exists, because Qt picks its
    // platform plugin in the constructor.
    prepareGuiEnvironment();
    return std::make_unique<QGuiApplication>(argc, argv);
}

static Registrar reg({
    .name = "print",
    .about = "writes the printed report of a data file as a PDF",
    .options = {{.name = "IN.dat"},
                {.name = "-o", .value = "OUT.pdf",
                 .help = "the PDF to write; an existing file is replaced only by a whole report",
                 .occurs = Option::Required},
                {.name = "--sections", .value = "LIST",
                 .help = "comma-separated parts: channels, channel-table, functions, fm, dtmf,\n"
                         "message, info, or all. Default: every part but info, which a data\n"
                         "file does not hold (asked for, it prints marked as not read from a\n"
                         "radio). dtmf only where the radio's DTMF feature is on (Setting.ini)"},
                {.name = "--paper", .value = "a4|letter",
                 .help = "the paper; default: letter where the system locale uses it, else a4"},
                {.name = "--lang", .value = "en|zh", .help = "the report's language (default en)"}},
    .run = runPrint,
    .makeApp = makeGuiApp,
});

} // namespace lx::cli
