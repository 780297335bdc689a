#include "cli/cli.h"
#include "cli/linkrun.h"
#include "link/backup.h"
#include "link/verify.h"

namespace lx::cli {

// Writes a data file into the radio. --backup reads the radio first and keeps
// what it held; --verify reads it back afterwards and compares.
static int runWrite(Context &c)
{
    Args a(c.args, {QStringLiteral("--port"), QStringLiteral("--password-file"), QStringLiteral("--retries")},
           {QStringLiteral("--yes"), QStringLiteral("--verify"), QStringLiteral("--backup")});
    if (!a.ok())
        return usageError(c, a.error());
    if (a.positional().size() != 1)
        return usageError(c, QStringLiteral("usage: write --port DEV IN.dat [--yes] [--verify] [--backup] "
                                            "[--password-file F] [--retries N]"));
    LinkOptions o;
    if (!parseLinkOptions(c, a, o))
        return ExitUsage;
    initState(c.state, c.state.paths.appDir);
    if (!loadDat(c, a.positional().first()))
        return ExitFailed;

    RadioSession session(c, o);
    if (a.flag(QStringLiteral("--backup"))) {
        if (!session.run(RadioSession::kReadBack)) {
            c.err << "lx904p-cli: nothing written: the radio could not be read for the backup" << Qt::endl;
            return ExitFailed;
        }
        const link::Backup b = link::KeepBackup(c.state, c.state.RomImage);
        if (!b.status) {
            c.err << "lx904p-cli: nothing written: the backup could not be kept: " << b.status.error << Qt::endl;
            return ExitFailed;
        }
        c.err << "backup: " << b.datPath << Qt::endl;
    }
    if (!session.run(link::kTransferWrite))
        return ExitFailed;
    if (!a.flag(QStringLiteral("--verify")))
        return ExitOk;

    const link::Image written = session.commands().writtenImage();
    if (!session.run(RadioSession::kReadBack)) {
        c.err << "lx904p-cli: the write could not be verified: the radio could not be read back" << Qt::endl;
        return ExitFailed;
    }
    const QList<int> blocks = link::DifferingBlocks(written, c.state.RomImage);
    const QString text = link::VerifyText(blocks, [&](int id) { return c.state.LangText(id); });
    (blocks.isEmpty() ? c.out : c.err) << text << Qt::endl;
    return blocks.isEmpty() ? ExitOk : ExitFailed;
}

static Registrar reg("write", "write --port DEV IN.dat [--yes] [--verify] [--backup] [--password-file F] [--retries N]",
                     runWrite);

} // namespace lx::cli
