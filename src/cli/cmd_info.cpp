#include "cli/cli.h"
#include "cli/linkrun.h"
#include "model/band.h"

namespace lx::cli {

// Reads the radio-information area and prints its fields.
static int runInfo(Context &c)
{
    Args a(c.args, {QStringLiteral("--port"), QStringLiteral("--retries")}, {});
    if (!a.ok())
        return usageError(c, a.error());
    if (!a.positional().isEmpty())
        return usageError(c, QStringLiteral("unexpected argument %1").arg(a.positional().first()));
    LinkOptions o;
    if (!parseLinkOptions(c, a, o))
        return ExitUsage;
    initState(c.state, c.state.paths);

    RadioSession session(c, o);
    if (!session.run(link::kTransferRadioInfo))
        return ExitFailed;

    const RadioInfoData &r = c.state.radioInfo;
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

static Registrar reg("info", "info --port DEV [--retries N]", runInfo);

} // namespace lx::cli
