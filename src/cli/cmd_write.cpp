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
        return ExitUsage;
    if (!loadDat(c, a->positional().first()))
        return ExitFailed;
    const bool backup = a->flag(QStringLiteral("--backup"));
    const bool verify = a->flag(QStringLiteral("--verify"));
    const bool several = o.ports.size() > 1;

    std::vector<PortJob> jobs;
    for (const QString &port : o.ports) {
        jobs.push_back(makePortJob(c.state, port));
        PortJob &job = jobs.back();
        const QString prefix = several ? port + QStringLiteral(": ") : QString();
        if (backup) {
            job.steps << TransferStep{RadioSession::kReadBack, {}, [&c, prefix](AppState &s, bool ok) {
                if (!ok) {
                    c.err << prefix << "lx904p-cli: nothing written: the radio could not be read for the backup"
                          << Qt::endl;
                    return false;
                }
                const link::Backup b = link::KeepBackup(s, s.RomImage);
                if (!b.status) {
                    c.err << prefix << "lx904p-cli: nothing written: the backup could not be kept: " << b.status.error
                          << Qt::endl;
                    return false;
                }
                c.err << prefix << "backup: " << b.datPath << Qt::endl;
                return true;
            }};
        }
        // The image as sent, for the verify.
        const auto written = std::make_shared<link::Image>();
        job.steps << TransferStep{link::kTransferWrite, {}, [written](AppState &s, bool ok) {
            *written = s.RomImage;
            return ok;
        }};
        job.result = QStringLiteral("written");
        if (verify) {
            job.steps << TransferStep{RadioSession::kReadBack, {}, [&c, &job, prefix, written](AppState &s, bool ok) {
                if (!ok) {
                    c.err << prefix << "lx904p-cli: the write could not be verified: the radio could not be read back"
                          << Qt::endl;
                    return false;
                }
                const QList<int> blocks = link::DifferingBlocks(*written, s.RomImage);
                const QString text = link::VerifyText(blocks, [&s](int id) { return s.LangText(id); });
                (blocks.isEmpty() ? c.out : c.err) << prefix << text << Qt::endl;
                job.result = QStringLiteral("written and verified");
                return blocks.isEmpty();
            }};
        }
    }
    return runPortJobs(c, o, jobs) ? ExitOk : ExitFailed;
}

static Registrar reg("write", kUsage, runWrite, makeLinkApplication);

} // namespace lx::cli
