#include "cli/cli.h"
#include "codec/image_codec.h"

namespace lx::cli {

// The 5120-byte image a write would send for a data file (the write-log bytes).
static int runEncode(Context &c)
{
    Args a(c.args, {QStringLiteral("-o")}, {});
    if (!a.ok())
        return usageError(c, a.error());
    const auto out = a.value(QStringLiteral("-o"));
    if (!out || a.positional().size() != 1)
        return usageError(c);
    if (!checkOutputs(c, {*out}, {a.positional().first()}))
        return ExitUsage;
    initState(c.state, c.state.paths);
    if (!loadDat(c, a.positional().first()))
        return ExitFailed;
    const codec::Image image = codec::encode(c.state.WorkData, c.state.band);
    const QByteArray bytes(reinterpret_cast<const char *>(image.data()), int(image.size()));
    return writeOutput(c, *out, bytes) ? ExitOk : ExitFailed;
}

static Registrar reg("encode",
                     "encode IN.dat -o OUT.bin\n"
                     "  the 5120-byte memory image a write would send (the write-log bytes)\n"
                     "  -o OUT.bin  the image file to write (- for standard output)",
                     runEncode);

} // namespace lx::cli
