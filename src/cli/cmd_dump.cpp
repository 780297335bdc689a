#include "cli/cli.h"
#include "cli/dump.h"

namespace lx::cli {

static int runDump(Context &c)
{
    if (const int rc = startRun(c, c.args.positional().first()); rc != ExitOk)
        return rc;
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
