#include "cli/cli.h"
#include "cli/dump.h"

namespace lx::cli {

static int runDump(Context &c)
{
    Args a(c.args, {}, {});
    if (!a.ok())
        return usageError(c, a.error());
    if (a.positional().size() != 1)
        return usageError(c, QStringLiteral("usage: dump IN.dat"));
    initState(c.state, c.state.paths.appDir);
    if (!loadDat(c, a.positional().first()))
        return ExitFailed;
    dumpRecord(c.state, c.out);
    return ExitOk;
}

static Registrar reg("dump", "dump IN.dat", runDump);

} // namespace lx::cli
