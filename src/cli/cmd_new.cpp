#include "cli/cli.h"
#include "model/band.h"
#include "state/newconfig.h"

namespace lx::cli {

namespace {

// The band table's indices, in index order (they are sparse).
QList<int> bandIndices()
{
    QList<int> l;
    for (int i = 0; i < 256; ++i)
        if (IsKnownBand(i))
            l << i;
    return l;
}

QString bandLines()
{
    QString t;
    for (int i : bandIndices())
        t += QStringLiteral("                %1  %2\n").arg(i, 2).arg(BandTextOf(i));
    return t;
}

} // namespace

static int runNew(Context &c)
{
    Args a(c.args, {QStringLiteral("--band"), QStringLiteral("-o")}, {});
    if (!a.ok())
        return usageError(c, a.error());
    const auto out = a.value(QStringLiteral("-o"));
    if (!out || !a.positional().isEmpty())
        return usageError(c);
    if (!checkOutputs(c, {*out}, {}))
        return ExitUsage;
    initState(c.state, c.state.paths);
    if (const auto band = a.value(QStringLiteral("--band"))) {
        bool ok = false;
        const int idx = band->toInt(&ok);
        if (!ok || !IsKnownBand(idx)) {
            QStringList known;
            for (int i : bandIndices())
                known << QStringLiteral("%1 (%2)").arg(i).arg(BandTextOf(i));
            return usageError(c, QStringLiteral("unknown band index %1; known: %2").arg(*band, known.join(QLatin1String(", "))));
        }
        SetBandFromIndex(c.state.band, idx);
        NewConfiguration(c.state);
    }
    return saveDat(c, *out) ? ExitOk : ExitFailed;
}

static Registrar reg("new",
                     QStringLiteral("new [--band INDEX] -o OUT.dat\n"
                                    "  a new configuration, as the desktop program's New makes it\n"
                                    "  --band INDEX  the band, by its number; %1 (%2) otherwise:\n")
                             .arg(BandState().index())
                             .arg(BandState().BandText) +
                         bandLines() +
                         QStringLiteral("  -o OUT.dat    the data file to write (- for standard output)"),
                     runNew);

} // namespace lx::cli
