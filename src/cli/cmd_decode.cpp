#include "cli/cli.h"
#include "link/workimage.h"
#include "state/datafile.h"
#include "state/fileio.h"

namespace lx::cli {

// Decodes a 5120-byte memory image into a data file, as a read from the radio
// would, starting from BASE.dat or from the configuration of a fresh tool.
static int runDecode(Context &c)
{
    const Args &a = c.args;
    const QString out = *a.value(QStringLiteral("-o"));
    const QString in = a.positional().first();
    if (const int rc = startRun(c, a.value(QStringLiteral("--base")).value_or(QString()), {out}, {in}); rc != ExitOk)
        return rc;

    QByteArray bytes;
    // Read one byte more than an image so that a longer file is recognised.
    if (const Status st = readPrefix(in, bytes, kRomSize + 1); !st) {
        c.err << "lx904p-cli: cannot read " << terminalSafe(st.error) << Qt::endl;
        return ExitFailed;
    }
    if (bytes.size() != kRomSize) {
        c.err << "lx904p-cli: " << terminalSafe(in) << " is not a memory image: an image holds exactly " << kRomSize
              << " bytes" << (bytes.size() > kRomSize ? QStringLiteral(", the file holds more")
                                                     : QStringLiteral(", the file holds %1").arg(bytes.size()))
              << Qt::endl;
        return ExitFailed;
    }
    codec::Image image;
    std::copy(bytes.cbegin(), bytes.cend(), image.begin());
    link::applyDecoded(c.state, codec::decode(image, c.state.WorkData));
    return saveDat(c, out) ? ExitOk : ExitFailed;
}

static Registrar reg({
    .name = "decode",
    .about = "a 5120-byte memory image into a data file, as a read from the radio would",
    .options = {{.name = "IN.bin"},
                {.name = "--base", .value = "BASE.dat", .help = "start from this configuration instead of a new one"},
                {.name = "-o", .value = "OUT.dat", .help = "the data file to write (- for standard output)",
                 .occurs = Option::Required}},
    .run = runDecode,
});

} // namespace lx::cli
