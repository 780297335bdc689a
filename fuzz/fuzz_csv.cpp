// Arbitrary bytes as a channel list to import (users bring CSV files from
// anywhere): planning never crashes and never touches the configuration; the
// rows are all accounted for; a CSV table written back reads the same; and the
// configuration the plan would give exports and imports again without change.
#include "channels/writeback.h"
#include "exchange/channelcsv.h"
#include "exchange/csv.h"
#include "state/appstate.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace lx;
    using namespace lx::exchange;
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));

    CsvTable table;
    Message why;
    if (parseCsv(in, table, why)) {
        // A record of one empty field is written as a blank line, which is skipped.
        QList<QStringList> kept;
        for (const QStringList &r : table.records)
            if (r != QStringList{QString()})
                kept.append(r);
        QByteArray again;
        for (const QStringList &r : kept)
            again += csvLine(r);
        CsvTable second;
        // Quoting can only make the text longer than the size limit.
        if (!kept.isEmpty() && again.size() <= CsvLimits{}.maxBytes
            && (!parseCsv(again, second, why) || second.records != kept))
            std::abort();
    }

    AppState s;
    s.WorkData = zeroRecord();
    SetBandFromIndex(s.band, 48);
    const Configuration before = s.WorkData;
    const ImportPlan plan = PlanChannelImport(in, s, WriteBackRules());
    if (!(s.WorkData == before))
        std::abort();
    if (plan.count(ImportRow::Taken) + plan.count(ImportRow::Changed) + plan.count(ImportRow::Refused)
        != plan.rows.size())
        std::abort();
    if (!plan.readable || !plan.anyTaken())
        return 0;

    AppState after = s;
    ApplyChannelImport(after, plan);
    const ImportPlan round = PlanChannelImport(ExportChannelsCsv(after), after, WriteBackRules());
    if (!round.readable || round.count(ImportRow::Changed) + round.count(ImportRow::Refused) != 0
        || !(round.result == after.WorkData))
        std::abort();
    return 0;
}
