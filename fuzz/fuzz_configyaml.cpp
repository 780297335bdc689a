// Arbitrary bytes as a configuration text to import (people edit these by hand
// and tools write them): reading never crashes or throws, a refused text names
// its problems and gives no configuration, and a configuration it gives writes
// a text that reads back to the same bytes.
#include "channels/writeback.h"
#include "exchange/configyaml.h"
#include "state/appstate.h"
#include "state/datafile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace lx;
    using namespace lx::exchange;
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));

    AppState s;
    s.WorkData = zeroRecord();
    SetBandFromIndex(s.band, 48);
    const Configuration base = s.WorkData;
    const YamlImport r = fromYaml(in, &base, s, WriteBackRules());
    if (!(s.WorkData == base))
        std::abort();
    if (!r.ok()) {
        if (!(r.config == Configuration{}))
            std::abort();
        for (const YamlProblem &p : r.problems)
            if (p.message.id == 0 || p.line < 0 || p.column < 0)
                std::abort();
        return 0;
    }
    const QByteArray text = toYaml(r.config, s, WriteBackRules());
    const YamlImport again = fromYaml(text, nullptr, s, WriteBackRules());
    if (!again.ok() || recordToBytes(again.config) != recordToBytes(r.config)
        || toYaml(again.config, s, WriteBackRules()) != text)
        std::abort();
    return 0;
}
