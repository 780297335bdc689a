#include "cli/cli.h"
#include "cli/linkrun.h"

namespace lx::cli {

// Writes a data file into the radio.
static int runWrite(Context &c)
{
    Args a(c.args, {QStringLiteral("--port"), QStringLiteral("--password-file"), QStringLiteral("--retries")},
           {QStringLiteral("--yes")});
    if (!a.ok())
        return usageError(c, a.error());
    if (a.positional().size() != 1)
        return usageError(c, QStringLiteral("usage: write --port DEV IN.dat [--yes] [--password-file F] [--retries N]"));
    LinkOptions o;
    if (!parseLinkOptions(c, a, o))
        return ExitUsage;
    initState(c.state, c.state.paths);
    if (!loadDat(c, a.positional().first()))
        return ExitFailed;

    RadioSession session(c, o);
    return session.run(link::kTransferWrite) ? ExitOk : ExitFailed;
}

static Registrar reg("write", "write --port DEV IN.dat [--yes] [--password-file F] [--retries N]", runWrite);

} // namespace lx::cli
