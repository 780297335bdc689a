#include "cli/cli.h"
#include "cli/linkrun.h"
#include "link/backup.h"
#include "link/verify.h"

#include <memory>

namespace lx::cli {

namespace {
const char kUsage[] =
    "write --port DEV [--port DEV2 ...] IN.dat [--yes | --yes-all] [--verify] [--backup] [--password-file F] "
    "[--retries N]\n"
    "  writes a data file into the radio, or into every radio named at once\n"
    "  --port DEV          the serial device of the programming cable; give it once per radio\n"
    "  --yes               confirm the write without being asked\n"
    "  --yes-all           also write into a radio set to another band of the same family\n"
    "  --backup            read each radio first and keep what it held (in the backups folder)\n"
    "  --verify            read each radio back and name the blocks that differ (exit 1)\n"
    "  --password-file F   the radio's programming password, from the first line of F\n"
    "                      (or LX904P_PASSWORD; asked on a terminal otherwise)\n"
    "  --retries N         start again up to N times when the radio does not answer (default 0)";
}

// Writes a data file into the radio, or into every radio named at once.
static int runWrite(Context &c)
{
    LinkOptions o;
    const auto a = parseRadioArgs(c, true, {}, {QStringLiteral("--verify"), QStringLiteral("--backup")}, 1,
                                  QString::fromLatin1(kUsage).section(QLatin1Char('\n'), 0, 0), o);
    if (!a)
        return o.refusal;
    if (!loadDat(c, a->positional().first()))
        return ExitFailed;
    const bool backup = a->flag(QStringLiteral("--backup"));
    const bool verify = a->flag(QStringLiteral("--verify"));
    const bool several = o.ports.size() > 1;

    PortJobs jobs;
    for (const QString &port : o.ports) {
        PortJob &job = addPortJob(jobs, c.state, port);
        const QString prefix = several ? port + QStringLiteral(": ") : QString();
        const auto fail = [&c, prefix](PortJob &j, const QString &why) {
            c.err << prefix << "lx904p-cli: " << why << Qt::endl;
            j.why = why;
            return false;
        };
        if (backup) {
            job.steps << TransferStep{RadioSession::kReadBack, {}, [&c, prefix, fail](PortJob &j, bool ok) {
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
            job.steps << TransferStep{RadioSession::kReadBack, {}, [&c, prefix, written, fail](PortJob &j, bool ok) {
                if (!ok)
                    return fail(j, QStringLiteral("the write could not be verified: the radio could not be read back"));
                const AppState &s = *j.state;
                const QList<int> blocks = link::differingBlocks(*written, j.image);
                const QString text = link::verifyText(blocks, [&s](int id) { return s.LangText(id); });
                (blocks.isEmpty() ? c.out : c.err) << prefix << text << Qt::endl;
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

static Registrar reg("write", kUsage, runWrite, makeLinkApplication);

} // namespace lx::cli
