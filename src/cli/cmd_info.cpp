/*
 * Registers the "info" command, which runs one link job on a single port to fetch the
 * radio-information area and then prints each field as a "Name: text" line on standard output. The
 * link options are read and checked first, the state is initialised, and the fields are read from
 * the job's state only after runPortJobs succeeds. Each text is decoded in the run's language and
 * passed through terminalSafe before it is printed.
 */
#include "cli/cli.h"
#include "cli/linkrun.h"
#include "model/band.h"
#include "model/radiotext.h"
#include "model/terminaltext.h"

namespace lx::cli {

// Reads the radio-information area and prints its fields.
static int runInfo(Context &c)
{
    LinkOptions o;
    if (!readLinkOptions(c, o))
        return o.refusal;
    // Only the first port gets a job, so a second --port is refused as bad usage rather than
    // ignored.
    if (o.ports.size() > 1)
        return usageError(c, QStringLiteral("info takes one --port"));
    initState(c.state, c.state.paths);

    PortJobs jobs;
    // The step has no completion callback; the fields are taken from the job's state once every
    // job has run.
    addPortJob(jobs, c.state, o.ports.first()).steps << TransferStep{link::kTransferRadioInfo, {}, {}};
    if (!runPortJobs(c, o, jobs))
        return ExitFailed;

    // The job added above is the only one, so front() is it.
    const RadioInfoData &r = jobs.front()->state->radioInfo;
    // The radio keeps these texts in the code page of the PC that programmed
    // it: decoded as the radio-information window does, in the run's language.
    const bool chinese = c.state.language.number == 2;
    // Decodes, makes terminal-safe and prints one "name: value" line.
    auto line = [&](const char *name, const QByteArray &bytes) {
        c.out << name << ": " << terminalSafe(DecodeRadioText(bytes, chinese)) << '\n';
    };
    // SalesArea goes through toLatin1, while every other field is passed as its trimmed bytes.
    line("SalesArea", r.SalesArea.toLatin1());
    line("SerialNo", r.SerialNo.trimmedBytes());
    line("FactoryDate", r.FactoryDate.trimmedBytes());
    line("RepairDate", r.RepairDate.trimmedBytes());
    line("RepairReason", r.RepairReason.trimmedBytes());
    line("BatchNo", r.BatchNo.trimmedBytes());
    line("CustomerCode", r.CustomerCode.trimmedBytes());
    line("DealerCode", r.DealerCode.trimmedBytes());
    line("StockInDate", r.StockInDate.trimmedBytes());
    line("SaleDate", r.SaleDate.trimmedBytes());
    line("HandledBy", r.HandledBy.trimmedBytes());
    return ExitOk;
}

static Registrar reg({
    .name = "info",
    .about = "reads the radio-information area (serial number, dates, dealer) and prints its fields;\n"
             "with --lang zh its texts are read as GB18030 where valid, else as Windows-1252",
    .options = {portOption(Option::Required, QStringLiteral("the serial device of the programming cable")),
                retriesOption(), {.name = "--lang", .value = "en|zh"}},
    .run = runInfo,
    .makeApp = makeLinkApplication,
});

} // namespace lx::cli
