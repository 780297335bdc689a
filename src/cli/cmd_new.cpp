/*
 * Registers the "new" command, which saves a fresh configuration to the file named by -o. Without
 * --band, the state that initState leaves is saved as it is. With --band, the index must be a
 * known band: the band is then set and NewConfiguration rebuilds the data for it before the save.
 */
#include "cli/cli.h"
#include "model/band.h"
#include "state/newconfig.h"

namespace lx::cli {

namespace {

// The band table's indices, in index order (they are sparse).
QList<int> bandIndices()
{
    QList<int> l;
    // Only indices 0 to 255 are probed, and IsKnownBand picks which ones are listed.
    for (int i = 0; i < 256; ++i)
        if (IsKnownBand(i))
            l << i;
    return l;
}

// What --band tells: the default and then every band, a line each.
QString bandHelp()
{
    // A default-constructed BandState supplies the default band's index and text for the help.
    QString t = QStringLiteral("the band, by its number; %1 (%2) otherwise:")
                    .arg(BandState().index())
                    .arg(BandState().BandText);
    for (int i : bandIndices())
        t += QStringLiteral("\n%1  %2").arg(i, 2).arg(BandTextOf(i));
    return t;
}

} // namespace

static int runNew(Context &c)
{
    const Args &a = c.args;
    const QString out = *a.value(QStringLiteral("-o"));
    // The output is checked before anything is initialised, so a bad -o fails at once.
    if (!checkOutputs(c, {out}, {}))
        return ExitUsage;
    initState(c.state, c.state.paths);
    if (const auto band = a.value(QStringLiteral("--band"))) {
        bool ok = false;
        // A non-number such as "x" and an unknown index get the same error, which lists every
        // known band as "index (text)".
        const int idx = band->toInt(&ok);
        if (!ok || !IsKnownBand(idx)) {
            QStringList known;
            for (int i : bandIndices())
                known << QStringLiteral("%1 (%2)").arg(i).arg(BandTextOf(i));
            return usageError(c, QStringLiteral("unknown band index %1; known: %2").arg(*band, known.join(QLatin1String(", "))));
        }
        SetBandFromIndex(c.state.band, idx);
        // This runs only when --band was given.
        NewConfiguration(c.state);
    }
    return saveDat(c, out) ? ExitOk : ExitFailed;
}

static Registrar reg({
    .name = "new",
    .about = "a new configuration, as the desktop program's New makes it",
    .options = {{.name = "--band", .value = "INDEX", .help = bandHelp()},
                {.name = "-o", .value = "OUT.dat", .help = "the data file to write (- for standard output)",
                 .occurs = Option::Required}},
    .run = runNew,
});

} // namespace lx::cli
