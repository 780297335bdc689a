#include "cli/cli.h"
#include "state/newconfig.h"

namespace lx::cli {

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
        if (!ok || !IsKnownBand(idx))
            return usageError(c, QStringLiteral("unknown band index %1 (known: 0-6, 16, 48-55)").arg(*band));
        SetBandFromIndex(c.state.band, idx);
        NewConfiguration(c.state);
    }
    return saveDat(c, *out) ? ExitOk : ExitFailed;
}

static Registrar reg("new",
                     "new [--band INDEX] -o OUT.dat\n"
                     "  a new configuration, as the desktop program's New makes it\n"
                     "  --band INDEX  the band (0-6, 16, 48-55); the default band otherwise\n"
                     "  -o OUT.dat    the data file to write (- for standard output)",
                     runNew);

} // namespace lx::cli
