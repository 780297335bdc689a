#include "cli/cli.h"
#include "codec/image_codec.h"
#include "model/terminaltext.h"
#include "state/datafile.h"

namespace lx::cli {

// The 5120-byte image a write would send for a data file (the write-log bytes).
static int runEncode(Context &c)
{
    const QString out = *c.args.value(QStringLiteral("-o"));
    if (const int rc = startRun(c, c.args.positional().first(), {out}); rc != ExitOk)
        return rc;
    // A write would refuse this record, so there is no image it would send.
    if (const QString fault = CheckWorkDataLeaving(c.state); !fault.isEmpty()) {
        c.err << "lx904p-cli: nothing written: " << terminalSafe(fault) << Qt::endl;
        return ExitFailed;
    }
    const codec::Image image = codec::encode(c.state.WorkData, c.state.band);
    const QByteArray bytes(reinterpret_cast<const char *>(image.data()), int(image.size()));
    return writeOutput(c, out, bytes) ? ExitOk : ExitFailed;
}

static Registrar reg({
    .name = "encode",
    .about = "the 5120-byte memory image a write would send (the write-log bytes)",
    .options = {{.name = "IN.dat"},
                {.name = "-o", .value = "OUT.bin", .help = "the image file to write (- for standard output)",
                 .occurs = Option::Required}},
    .run = runEncode,
});

} // namespace lx::cli
