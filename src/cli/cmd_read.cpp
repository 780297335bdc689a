#include "cli/cli.h"
#include "cli/dump.h"
#include "cli/linkrun.h"
#include "state/datafile.h"
#include "state/fileio.h"

namespace lx::cli {

// Reads the radio's memory: a data file with -o, the dump on stdout without;
// --raw also keeps the 5120 bytes exactly as they came from the radio.
static int runRead(Context &c)
{
    Args a(c.args,
           {QStringLiteral("--port"), QStringLiteral("-o"), QStringLiteral("--password-file"),
            QStringLiteral("--retries"), QStringLiteral("--raw")},
           {QStringLiteral("--yes")});
    if (!a.ok())
        return usageError(c, a.error());
    if (!a.positional().isEmpty())
        return usageError(c, QStringLiteral("unexpected argument %1").arg(a.positional().first()));
    LinkOptions o;
    if (!parseLinkOptions(c, a, o))
        return ExitUsage;
    initState(c.state, c.state.paths.appDir);

    RadioSession session(c, o);
    if (!session.run(link::kTransferRead))
        return ExitFailed;
    // Every good read is kept; a backup that fails does not fail the read.
    if (const link::Backup &b = session.commands().lastBackup(); b.status)
        c.err << "backup: " << b.datPath << Qt::endl;
    else
        c.err << "lx904p-cli: warning: the backup could not be kept: " << b.status.error << Qt::endl;

    if (const auto raw = a.value(QStringLiteral("--raw"))) {
        const QByteArray bytes(reinterpret_cast<const char *>(c.state.RomImage.data()), int(c.state.RomImage.size()));
        if (const Status st = writeFileAtomically(*raw, bytes); !st) {
            c.err << "lx904p-cli: cannot write " << *raw << ": " << st.error << Qt::endl;
            return ExitFailed;
        }
    }
    if (const auto out = a.value(QStringLiteral("-o"))) {
        CliPrompt prompt(c.state, false);
        if (!SaveDataFile(c.state, *out, &prompt))
            return ExitFailed;
    } else {
        dumpRecord(c.state, c.out);
    }
    return ExitOk;
}

static Registrar reg("read",
                     "read --port DEV [-o OUT.dat] [--raw OUT.bin] [--yes] [--password-file F] [--retries N]",
                     runRead);

} // namespace lx::cli
