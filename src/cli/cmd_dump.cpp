/*
 * Prints every field of a data file with its label: a fresh state, the file loaded as the tool
 * loads it, then dumpRecord on stdout. A load failure exits 1.
 */
#include "cli/cli.h"
#include "cli/dump.h"

namespace lx::cli {

static int runDump(Context &c)
{
    initState(c.state, c.state.paths);
    if (!loadDat(c, c.args.positional().first()))
        return ExitFailed;
    dumpRecord(c.state, c.out);
    return ExitOk;
}

static Registrar reg({
    .name = "dump",
    .about = "every field of a data file with its label, on standard output",
    .options = {{.name = "--lang", .value = "en|zh"}, {.name = "IN.dat"}},
    .run = runDump,
});

} // namespace lx::cli
