#include "cli/cli.h"
#include "state/appdir.h"

#include <QCoreApplication>

using namespace lx;
using namespace lx::cli;

static void printUsage(QTextStream &to)
{
    to << "usage: lx904p-cli [--app-dir DIR] COMMAND [ARGS]\n\ncommands:\n";
    for (const Command &c : commands())
        to << "  " << c.usage << "\n";
    to.flush();
}

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QTextStream out(stdout), err(stderr);
    QStringList args = app->arguments().mid(1);

    QString appDirOpt;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--app-dir"))) {
        const QString a = args.takeFirst();
        if (a.startsWith(QLatin1String("--app-dir="))) {
            appDirOpt = a.mid(10);
        } else if (!args.isEmpty()) {
            appDirOpt = args.takeFirst();
        } else {
            err << "lx904p-cli: --app-dir needs a folder" << Qt::endl;
            return ExitUsage;
        }
    }
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printUsage(args.isEmpty() ? err : out);
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    const QString name = args.takeFirst();
    for (const Command &c : commands()) {
        if (c.name != name)
            continue;
        AppState state;
        state.paths = resolveAppPaths(appDirOpt);
        Context ctx{state, args, out, err};
        const int rc = c.run(ctx);
        out.flush();
        err.flush();
        return rc;
    }
    err << "lx904p-cli: unknown command " << name << Qt::endl;
    printUsage(err);
    return ExitUsage;
}
