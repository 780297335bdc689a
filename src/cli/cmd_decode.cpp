#include "cli/cli.h"
#include "link/workimage.h"
#include "state/datafile.h"
#include "state/fileio.h"

namespace lx::cli {

// Decodes a 5120-byte memory image into a data file, as a read from the radio
// would, starting from BASE.dat or from the configuration of a fresh tool.
static int runDecode(Context &c)
{
    Args a(c.args, {QStringLiteral("-o"), QStringLiteral("--base")}, {});
    if (!a.ok())
        return usageError(c, a.error());
    const auto out = a.value(QStringLiteral("-o"));
    if (!out || a.positional().size() != 1)
        return usageError(c);
    const QString in = a.positional().first();
    const auto base = a.value(QStringLiteral("--base"));
    if (!checkOutputs(c, {*out}, base ? QStringList{in, *base} : QStringList{in}))
        return ExitUsage;
    initState(c.state, c.state.paths);
    if (base && !loadDat(c, *base))
        return ExitFailed;

    QByteArray bytes;
    // Read one byte more than an image so that a longer file is recognised.
    if (const Status st = readPrefix(in, bytes, kRomSize + 1); !st) {
        c.err << "lx904p-cli: cannot read " << st.error << Qt::endl;
        return ExitFailed;
    }
    if (bytes.size() != kRomSize) {
        c.err << "lx904p-cli: " << in << " is not a memory image: an image holds exactly " << kRomSize
              << " bytes" << (bytes.size() > kRomSize ? QStringLiteral(", the file holds more")
                                                     : QStringLiteral(", the file holds %1").arg(bytes.size()))
              << Qt::endl;
        return ExitFailed;
    }
    codec::Image image;
    std::copy(bytes.cbegin(), bytes.cend(), image.begin());
    link::applyDecoded(c.state, codec::decode(image, c.state.WorkData));
    return saveDat(c, *out) ? ExitOk : ExitFailed;
}

static Registrar reg("decode",
                     "decode IN.bin [--base BASE.dat] -o OUT.dat\n"
                     "  a 5120-byte memory image into a data file, as a read from the radio would\n"
                     "  --base BASE.dat  start from this configuration instead of a new one\n"
                     "  -o OUT.dat       the data file to write (- for standard output)",
                     runDecode);

} // namespace lx::cli
