/*
 * Registers the "write" command, which sends a data file to one radio or several. Each port runs
 * its own job, whose steps run in order: an optional radio-information read that assigns and
 * applies a unit, an optional read for a backup, the write, and an optional read-back to verify.
 * --units and --log must be given together, and the units file is loaded and the log opened before
 * the jobs start. Each port's serial number and unit go into a Given record stored at the same
 * index as its job, so that each outcome can be appended to the log after runPortJobs.
 */
#include "cli/cli.h"
#include "cli/linkrun.h"
#include "link/backup.h"
#include "link/verify.h"
#include "model/radiotext.h"
#include "shell/benchlog.h"
#include "shell/units.h"

#include <memory>

namespace lx::cli {

// Writes a data file into the radio, or into every radio named at once.
static int runWrite(Context &c)
{
    LinkOptions o;
    if (!readLinkOptions(c, o))
        return o.refusal;
    const auto unitsPath = c.args.value(QStringLiteral("--units"));
    const auto logPath = c.args.value(QStringLiteral("--log"));
    if (unitsPath && !logPath)
        return usageError(c, QStringLiteral("--units needs --log LOG.csv: the log remembers which radio has which "
                                            "unit, so no unit is given twice"));
    if (logPath && !unitsPath)
        return usageError(c, QStringLiteral("--log goes with --units"));
    // Any code other than ExitOk from startRun is passed on unchanged.
    if (const int rc = startRun(c, c.args.positional().first(), logPath ? QStringList{*logPath} : QStringList{},
                                unitsPath ? QStringList{*unitsPath} : QStringList{});
        rc != ExitOk)
        return rc;
    // Every unit is tried on the configuration before any radio is touched.
    UnitsList units;
    BenchLog log;
    if (unitsPath) {
        QString why;
        // When loading fails, why says which unit or line could not be used, and nothing is
        // written.
        if (!loadUnits(*unitsPath, c.state, units, why)) {
            c.err << "lx904p-cli: nothing written: " << why << Qt::endl;
            return ExitFailed;
        }
        if (const Status st = log.open(*logPath); !st) {
            c.err << "lx904p-cli: cannot use the log " << st.error << Qt::endl;
            return ExitFailed;
        }
    }
    // Without --units the assigner gets no units list.
    UnitAssigner assigner(unitsPath ? &units : nullptr, &log);
    struct Given {
        QString serial, unit;
    };
    // Each Given is held by a shared_ptr, so a callback's copy stays valid while the vector grows.
    // There is one push per port, so given[i] matches jobs[i].
    std::vector<std::shared_ptr<Given>> given;
    const bool backup = c.args.flag(QStringLiteral("--backup"));
    const bool verify = c.args.flag(QStringLiteral("--verify"));
    const bool several = o.ports.size() > 1;

    PortJobs jobs;
    for (const QString &port : o.ports) {
        PortJob &job = addPortJob(jobs, c.state, port);
        // The "port: " prefix is added only when there are several ports, so their messages can be
        // told apart.
        const QString prefix = several ? port + QStringLiteral(": ") : QString();
        // Prints the reason, records it as j.why, and returns false, which the steps return to
        // report failure.
        const auto fail = [&c, prefix](PortJob &j, const QString &why) {
            c.err << terminalSafe(prefix) << "lx904p-cli: " << terminalSafe(why) << Qt::endl;
            j.why = why;
            return false;
        };
        given.push_back(std::make_shared<Given>());
        if (unitsPath) {
            // Who the radio is, then its unit (recorded in the log before the
            // write starts), applied to this port's own copy.
            job.steps << TransferStep{int(link::TransferKind::RadioInfo), {},
                                      [&c, &assigner, prefix, fail, g = given.back()](PortJob &j, bool ok) {
                if (!ok)
                    return fail(j, QStringLiteral("nothing written: the radio information could not be read"));
                // The serial number is decoded without the Chinese code page whatever the run's
                // language.
                g->serial = DecodeRadioText(j.state->radioInfo.SerialNo.trimmedBytes(), false);
                QString why;
                // assign returns null, with why filled in, when no unit can be given to this
                // radio.
                const Unit *u = assigner.assign(g->serial, j.port, why);
                if (!u)
                    return fail(j, QStringLiteral("nothing written: ") + why);
                g->unit = u->name;
                if (!applyUnit(*j.state, *u, why))
                    return fail(j, QStringLiteral("nothing written: ") + why);
                c.err << prefix << "serial number " << g->serial << ": unit " << u->name << Qt::endl;
                return true;
            }};
        }
        if (backup) {
            job.steps << TransferStep{kTransferReadBack, {}, [&c, prefix, fail](PortJob &j, bool ok) {
                if (!ok)
                    return fail(j, QStringLiteral("nothing written: the radio could not be read for the backup"));
                // The backup is kept from the image that this read just fetched.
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
                // differingBlocks compares the image as sent with the one read back. Its list is
                // empty when they match.
                const QList<int> blocks = link::differingBlocks(*written, j.image);
                const QString text = link::verifyText(blocks, [&s](int id) { return s.langText(id); });
                (blocks.isEmpty() ? c.out : c.err) << terminalSafe(prefix) << terminalSafe(text) << Qt::endl;
                if (!blocks.isEmpty()) {
                    // Only the first line of the verify text becomes the job's reason.
                    j.why = text.section(QLatin1Char('\n'), 0, 0);
                    return false;
                }
                j.result = QStringLiteral("written and verified");
                return true;
            }};
        }
    }
    const bool good = runPortJobs(c, o, jobs);
    if (unitsPath) {
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const PortJob &j = *jobs[i];
            // A job that succeeded without recording a serial number or a unit is not logged; a
            // failed job always is.
            if (given[i]->serial.isEmpty() && given[i]->unit.isEmpty() && j.ok)
                continue;
            // For example "written and verified", or "failed (nothing written: …)"; a success with
            // no result recorded is logged as "done".
            const QString result = j.ok ? (j.result.isEmpty() ? QStringLiteral("done") : j.result)
                                        : QStringLiteral("failed") + (j.why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(j.why));
            // A log that cannot be written only causes a warning; the exit code still follows
            // runPortJobs.
            if (const Status st = log.append({QDateTime::currentDateTime(), j.port, given[i]->serial, given[i]->unit, result}); !st)
                c.err << "lx904p-cli: warning: the log could not be written: " << st.error << Qt::endl;
        }
    }
    return good ? ExitOk : ExitFailed;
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
                {.name = "--units", .value = "UNITS.csv",
                 .help = "each radio gets the next unit not yet given (as bench --units does)"},
                {.name = "--log", .value = "LOG.csv", .help = "with --units: the log that remembers each radio's unit"},
                passwordFileOption(), retriesOption()},
    .run = runWrite,
    .makeApp = makeLinkApplication,
});

} // namespace lx::cli
