#include "cli/cli.h"
#include "cli/linkrun.h"
#include "model/band.h"

namespace lx::cli {

// Reads the radio-information area and prints its fields.
static int runInfo(Context &c)
{
    LinkOptions o;
    if (!parseRadioArgs(c, false, {}, {}, 0, QStringLiteral("info --port DEV [--retries N]"), o))
        return o.refusal;
    if (o.ports.size() > 1)
        return usageError(c, QStringLiteral("info takes one --port"));

    PortJobs jobs;
    addPortJob(jobs, c.state, o.ports.first()).steps << TransferStep{link::kTransferRadioInfo, {}, {}};
    if (!runPortJobs(c, o, jobs))
        return ExitFailed;

    const RadioInfoData &r = jobs.front()->state->radioInfo;
    auto line = [&](const char *name, const QString &value) { c.out << name << ": " << value << '\n'; };
    line("SalesArea", r.SalesArea);
    line("SerialNo", r.SerialNo.text());
    line("FactoryDate", r.FactoryDate.text());
    line("RepairDate", r.RepairDate.text());
    line("RepairReason", r.RepairReason.text());
    line("BatchNo", r.BatchNo.text());
    line("CustomerCode", r.CustomerCode.text());
    line("DealerCode", r.DealerCode.text());
    line("StockInDate", r.StockInDate.text());
    line("SaleDate", r.SaleDate.text());
    line("HandledBy", r.HandledBy.text());
    return ExitOk;
}

static Registrar reg("info",
                     "info --port DEV [--retries N]\n"
                     "  reads the radio-information area (serial number, dates, dealer) and prints its fields\n"
                     "  --port DEV    the serial device of the programming cable\n"
                     "  --retries N   start again up to N times when the radio does not answer (default 0)",
                     runInfo, makeLinkApplication);

} // namespace lx::cli
