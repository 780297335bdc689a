#include "cli/cli.h"
#include "cli/dump.h"

namespace lx::cli {

static int runDump(Context &c)
{
    Args a(c.args, {QStringLiteral("--lang")}, {});
    if (!a.ok())
        return usageError(c, a.error());
    if (a.positional().size() != 1)
        return usageError(c);
    const QString lang = a.value(QStringLiteral("--lang")).value_or(QString());
    if (!lang.isEmpty() && lang != QLatin1String("en") && lang != QLatin1String("zh"))
        return usageError(c, QStringLiteral("--lang takes en or zh, not %1").arg(lang));
    initState(c.state, c.state.paths, lang);
    if (!loadDat(c, a.positional().first()))
        return ExitFailed;
    dumpRecord(c.state, c.out);
    return ExitOk;
}

static Registrar reg("dump",
                     "dump [--lang en|zh] IN.dat\n"
                     "  every field of a data file with its label, on standard output",
                     runDump);

} // namespace lx::cli
