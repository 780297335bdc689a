// Several channels of a data file changed at once, as the channel table's
// selection commands change them: the same core, so a script and the window
// give the same file.

#include "channels/multiedit.h"
#include "cli/cli.h"
#include "exchange/channelcsv.h"
#include "model/terminaltext.h"
#include "state/fileio.h"

namespace lx::cli {

namespace {

// Wraps the state's language table as the TextLookup that exchange::render uses. It captures s by
// reference, so the state must outlive the function it returns.
exchange::TextLookup lookup(const AppState &s)
{
    return [&s](int id) { return s.langText(id); };
}

// One FIELD=VALUE argument: its text as given and the field id and value parsed from it.
struct Assignment {
    QString text;
    // Filled by ChannelFieldOfCell.
    exchange::CellField field;
};

} // namespace

// Checks every option and assignment, loads the file, applies the operations in a fixed order,
// reports the refusals and changes, and saves only when something changed and no refusal blocks
// it.
static int runSet(Context &c)
{
    const Args &a = c.args;
    const QString in = a.positional().first();
    const QString out = *a.value(QStringLiteral("-o"));
    const bool sort = a.flag(QStringLiteral("--sort-by-frequency"));
    const bool remove = a.flag(QStringLiteral("--delete"));
    const auto fillStart = a.value(QStringLiteral("--fill"));
    const auto fillStep = a.value(QStringLiteral("--step"));
    const auto copyTo = a.value(QStringLiteral("--copy-to"));
    const auto moveTo = a.value(QStringLiteral("--move-to"));
    // The positional arguments after IN.dat are the assignments.
    const QStringList assignments = a.positional().mid(1);
    // Each of these operations needs --channels; --sort-by-frequency works on the whole table and
    // needs none.
    const bool onChannels = !assignments.isEmpty() || fillStart || remove || copyTo || moveTo;
    if (!onChannels && !sort)
        return usageError(c, QStringLiteral("nothing to do: give FIELD=VALUE, --fill, --delete, --copy-to, "
                                            "--move-to or --sort-by-frequency"));
    // --fill and --step are given together or not at all.
    if (bool(fillStart) != bool(fillStep))
        return usageError(c, QStringLiteral("--fill START and --step STEP go together"));
    if (copyTo && moveTo)
        return usageError(c, QStringLiteral("--copy-to and --move-to exclude each other"));
    // The message names whichever of --copy-to or --move-to was given.
    if (remove && (copyTo || moveTo))
        return usageError(c, QStringLiteral("--delete and --%1-to exclude each other").arg(copyTo ? "copy" : "move"));
    // Each --channels adds its channels to the list.
    const QStringList lists = a.values(QStringLiteral("--channels"));
    // Repeated lists are joined, so "--channels 1-5 --channels VFO" becomes "1-5,VFO".
    const std::optional<QString> listText =
        lists.isEmpty() ? std::nullopt : std::optional<QString>(lists.join(QLatin1Char(',')));
    if (onChannels && !listText)
        return usageError(c, QStringLiteral("--channels LIST names the channels (for example 1-20,25,VFO)"));
    QList<int> channels;
    QString why;
    // On failure, why holds the part of the list that could not be read.
    if (listText && !ParseChannelList(*listText, channels, why))
        return usageError(c, QStringLiteral("--channels: \"%1\" is not a channel or range of 1..128 and VFO").arg(why));
    int target = 0;
    if (const auto t = copyTo ? copyTo : moveTo) {
        QList<int> one;
        // The target must parse to exactly one channel, so "--copy-to 5-6" is refused.
        if (!ParseChannelList(*t, one, why) || one.size() != 1)
            return usageError(c, QStringLiteral("--%1-to takes one channel, not %2").arg(copyTo ? "copy" : "move", *t));
        target = one.first();
    }
    if (!checkOutputs(c, {out}, {in}))
        return ExitUsage;
    initState(c.state, c.state.paths);

    // Every assignment is read before anything changes.
    QList<Assignment> wanted;
    for (const QString &text : assignments) {
        // eq is -1 when there is no '=' and 0 when the field name is empty (as in "=Low"); both
        // are refused. "Power=" gets past this check with an empty value.
        const int eq = text.indexOf(QLatin1Char('='));
        exchange::Message bad;
        Assignment w{text, {}};
        if (eq <= 0)
            return usageError(c, QStringLiteral("%1: give FIELD=VALUE").arg(text));
        if (!exchange::ChannelFieldOfCell(text.left(eq), text.mid(eq + 1), w.field, bad)) {
            // The parse message is phrased in the state's language, and the run ends as bad usage
            // before the file is loaded.
            c.err << "lx904p-cli: " << terminalSafe(exchange::render(bad, lookup(c.state))) << Qt::endl;
            return ExitUsage;
        }
        wanted.append(w);
    }
    if (!loadDat(c, in))
        return ExitFailed;

    AppState &s = c.state;
    // The command line says how to delete and paste; the preferences of the
    // desktop program are neither asked nor saved.
    s.prefs.DeleteNoAsk = s.prefs.PasteNoAsk = true;
    // --close-gaps and --insert set the preferences that the delete, paste and move operations
    // read.
    s.prefs.DeleteRemoves = a.flag(QStringLiteral("--close-gaps"));
    s.prefs.PasteInserts = a.flag(QStringLiteral("--insert"));
    CliPrompt prompt(s, false);
    ChannelContext cx{s, &prompt};
    // A copy of the data as loaded, used for the comparison after all the edits.
    const Configuration loaded = s.WorkData;
    QList<ChannelRefusal> refused;
    // Refusals are collected across every operation below.
    const auto take = [&](const MultiEditResult &r) { refused += r.refused; };
    // A filled row is a channel that the fields then apply to.
    if (fillStart)
        take(FillFrequencies(cx, channels, *fillStart, *fillStep));
    for (const Assignment &w : wanted)
        take(SetFieldForChannels(cx, channels, w.field.fieldId, FieldValue(w.field.value)));
    if (remove)
        take(DeleteChannels(cx, nullptr, channels));
    if (copyTo) {
        // The listed channels are copied from the state, then pasted starting at the target
        // channel.
        CopyChannels(s, channels);
        take(PasteChannels(cx, nullptr, target));
    }
    if (moveTo)
        take(MoveChannels(cx, nullptr, channels, target));
    if (sort)
        take(SortChannelsByFrequency(cx));

    // What the file holds now against what it held: a value set to what a
    // channel already had, or a channel moved and moved back, is no change.
    const QList<int> changed = ChangedChannels(loaded, s.WorkData);
    // When the file goes to standard output, the summary goes to standard error so it does not mix
    // into the file.
    QTextStream &report = isStdoutName(out) ? c.err : c.out;
    for (const ChannelRefusal &r : refused)
        c.err << terminalSafe(RefusalText(s, r)) << "\n";
    // The summary is filled with the number of changed channels and then the number of refusals.
    report << s.langText(kMultiSummary).arg(changed.size()).arg(refused.size()) << Qt::endl;
    c.err.flush();
    // Any refusal stops the save unless --partial is given.
    if (!refused.isEmpty() && !a.flag(QStringLiteral("--partial"))) {
        c.err << "lx904p-cli: nothing written: a channel refused the change (give --partial to keep the others)"
              << Qt::endl;
        return ExitFailed;
    }
    // The function data is also compared, so a change outside the channel table still counts as a
    // change and is saved.
    if (changed.isEmpty() && s.WorkData.FunData == loaded.FunData) {
        c.err << "lx904p-cli: nothing written: no channel changed" << Qt::endl;
        return ExitFailed;
    }
    return saveDat(c, out) ? ExitOk : ExitFailed;
}

static Registrar regSet({
    .name = "set",
    .about = "changes several channels at once, through the same rules as an edit in the channel table;\n"
             "a channel that cannot take a value (a frequency outside the band, a name on the VFO slot)\n"
             "is named with the reason and left as it was",
    .options = {{.name = "IN.dat"},
                {.name = "-o", .value = "OUT.dat", .help = "the data file to write (- for standard output)",
                 .occurs = Option::Required},
                {.name = "--channels", .value = "LIST",
                 .help = "the channels: numbers and ranges, and VFO, for example 1-20,25,VFO;\n"
                         "given again, it adds to the list",
                 .occurs = Option::Any},
                {.name = "FIELD=VALUE", .occurs = Option::Repeated},
                {.name = "--fill", .value = "START",
                 .help = "the listed channels receive on START, START+STEP, ... MHz, each keeping\n"
                         "its shift (first, so the fields then apply to a row it made a channel)"},
                {.name = "--step", .value = "STEP", .help = "the step of --fill in MHz (may be negative)"},
                {.name = "--delete", .help = "empties the listed channels"},
                {.name = "--close-gaps", .help = "with --delete: the channels below move up"},
                {.name = "--copy-to", .value = "CH",
                 .help = "copies the listed channels (first to last, unlisted rows as gaps) to CH on"},
                {.name = "--move-to", .value = "CH", .help = "the same, and the listed channels are emptied first",
                 .orPrevious = true},
                {.name = "--insert", .help = "with --copy-to or --move-to: the channels there move down instead\n"
                                             "of being written over"},
                {.name = "--sort-by-frequency",
                 .help = "the used channels take their numbers in order of receive frequency (last)"},
                {.name = "--partial",
                 .help = "write the file when some channels refused a change (else nothing is written)"}},
    .notes = "FIELD=VALUE sets one field on every listed channel in use: FIELD is a column of the CSV\n"
             "table that export writes (any case) and VALUE a cell of it, for example Power=Low,\n"
             "Bandwidth=12.5, Skip=S, cToneFreq=88.5, RxDtcsCode=023R, BusyLock=Carrier, Name=CALL1.",
    .run = runSet,
});

} // namespace lx::cli
