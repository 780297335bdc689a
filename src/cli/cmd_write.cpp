#include "cli/cli.h"
#include "cli/linkrun.h"
#include "link/backup.h"
#include "link/verify.h"

#include <memory>

namespace lx::cli {

// Writes a data file into the radio, or into every radio named at once.
static int runWrite(Context &c)
{
    LinkOptions o;
    if (!readLinkOptions(c, o))
        return o.refusal;
    if (const int rc = startRun(c, c.args.positional().first()); rc != ExitOk)
        return rc;
    const bool backup = c.args.flag(QStringLiteral("--backup"));
    const bool verify = c.args.flag(QStringLiteral("--verify"));
    const bool several = o.ports.size() > 1;

    PortJobs jobs;
    for (const QString &port : o.ports) {
        PortJob &job = addPortJob(jobs, c.state, port);
        const QString prefix = several ? port + QStringLiteral(": ") : QString();
        const auto fail = [&c, prefix](PortJob &j, const QString &why) {
            c.err << terminalSafe(prefix) << "lx904p-cli: " << terminalSafe(why) << Qt::endl;
            j.why = why;
            return false;
        };
        if (backup) {
            job.steps << TransferStep{kTransferReadBack, {}, [&c, prefix, fail](PortJob &j, bool ok) {
                if (!ok)
                    return fail(j, QStringLiteral("nothing written: the radio could not be read for the backup"));
                const link::Backup b = link::keepBackup(*j.state, j.image);
                if (!b.status)
                    return fail(j, QStringLiteral("nothing written: the backup could not be kept: ") + b.status.error);
                reportBackup(c, prefix, b);
                return true;
            }};
        }
        // The image as sent, for the verify.
        const auto written = std::make_shared<link::Image>();
        job.steps << TransferStep{int(link::TransferKind::Write), {}, [written](PortJob &j, bool ok) {
            *written = j.image;
            if (ok)
                j.result = QStringLiteral("written");
            return ok;
        }};
        if (verify) {
            job.steps << TransferStep{kTransferReadBack, {}, [&c, prefix, written, fail](PortJob &j, bool ok) {
                if (!ok)
                    return fail(j, QStringLiteral("the write could not be verified: the radio could not be read back"));
                const AppState &s = *j.state;
                const QList<int> blocks = link::differingBlocks(*written, j.image);
                const QString text = link::verifyText(blocks, [&s](int id) { return s.langText(id); });
                (blocks.isEmpty() ? c.out : c.err) << terminalSafe(prefix) << terminalSafe(text) << Qt::endl;
                if (!blocks.isEmpty()) {
                    j.why = text.section(QLatin1Char('\n'), 0, 0);
                    return false;
                }
                j.result = QStringLiteral("written and verified");
                return true;
            }};
        }
    }
    return runPortJobs(c, o, jobs) ? ExitOk : ExitFailed;
}

static Registrar reg({
    .name = "write",
    .about = "writes a data file into the radio, or into every radio named at once",
    .options = {portOption(Option::Repeated,
                           QStringLiteral("the serial device of the programming cable; give it once per radio")),
                {.name = "IN.dat"},
                yesOption(QStringLiteral("confirm the write without being asked")),
                {.name = "--yes-all", .help = "also write into a radio set to another band of the same family",
                 .orPrevious = true},
                {.name = "--verify", .help = "read each radio back and name the blocks that differ (exit 1)"},
                {.name = "--backup", .help = "read each radio first and keep what it held (in the backups folder)"},
                passwordFileOption(), retriesOption()},
    .run = runWrite,
    .makeApp = makeLinkApplication,
});

} // namespace lx::cli
