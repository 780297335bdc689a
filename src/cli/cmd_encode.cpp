#include "cli/cli.h"
#include "codec/image_codec.h"
#include "state/fileio.h"

namespace lx::cli {

// The 5120-byte image a write would send for a data file (the write-log bytes).
static int runEncode(Context &c)
{
    Args a(c.args, {QStringLiteral("-o")}, {});
    if (!a.ok())
        return usageError(c, a.error());
    const auto out = a.value(QStringLiteral("-o"));
    if (!out || a.positional().size() != 1)
        return usageError(c, QStringLiteral("usage: encode IN.dat -o OUT.bin"));
    initState(c.state, c.state.paths);
    if (!loadDat(c, a.positional().first()))
        return ExitFailed;
    c.state.RomImage.fill(0xFF);
    EncodeImage(c.state);
    const QByteArray bytes(reinterpret_cast<const char *>(c.state.RomImage.data()), int(c.state.RomImage.size()));
    if (const Status st = writeFileAtomically(*out, bytes); !st) {
        c.err << "lx904p-cli: cannot write " << st.error << Qt::endl;
        return ExitFailed;
    }
    return ExitOk;
}

static Registrar reg("encode", "encode IN.dat -o OUT.bin", runEncode);

} // namespace lx::cli
