#include "cli/cli.h"
#include "cli/linkrun.h"

namespace lx::cli {

namespace {
const char kUsage[] =
    "write --port DEV [--port DEV2 ...] IN.dat [--yes | --yes-all] [--password-file F] [--retries N]\n"
    "      --yes confirms the write; a radio of another band of the same family is only\n"
    "      written with --yes-all";
}

// Writes a data file into the radio, or into every radio named at once.
static int runWrite(Context &c)
{
    LinkOptions o;
    const auto a = parseRadioArgs(c, true, {}, {}, 1, QString::fromLatin1(kUsage).section(QLatin1Char('\n'), 0, 0), o);
    if (!a)
        return ExitUsage;
    if (!loadDat(c, a->positional().first()))
        return ExitFailed;

    std::vector<PortJob> jobs;
    for (const QString &port : o.ports) {
        jobs.push_back(makePortJob(c.state, port));
        jobs.back().steps << TransferStep{link::kTransferWrite, {}, {}};
        jobs.back().result = QStringLiteral("written");
    }
    return runPortJobs(c, o, jobs) ? ExitOk : ExitFailed;
}

static Registrar reg("write", kUsage, runWrite, makeLinkApplication);

} // namespace lx::cli
