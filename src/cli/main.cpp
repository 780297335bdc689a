/*
 * Entry point of the command-line tool. It takes the arguments as raw bytes and pulls out --lang
 * and --app-dir wherever they stand. It then dispatches on the first remaining word to the
 * matching command. That command's options are parsed and it runs with a Context holding the
 * state, the parsed arguments and both streams; its return value becomes the exit status.
 */
#include "cli/cli.h"
#include "state/appdir.h"
#include "state/fileio.h"

#include <QCoreApplication>

#include <algorithm>

using namespace lx;
using namespace lx::cli;

static void printUsage(QTextStream &to)
{
    to << programHelp(commands());
    to.flush();
}

static bool isHelp(const QString &a)
{
    return a == QLatin1String("--help") || a == QLatin1String("-h");
}

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QTextStream out(stdout), err(stderr);
    // The arguments as bytes: a file name that is not UTF-8 must reach the
    // system unchanged (QCoreApplication::arguments() would replace its bytes).
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << decodeFileName(QByteArray(argv[i]));

    // --lang and --app-dir belong to the run, wherever they stand.
    QString appDirOpt;
    QHash<QString, QString> given;
    // The index only advances past arguments that are kept; removing an option leaves i at the
    // next argument.
    for (int i = 0; i < args.size();) {
        QString name = args[i], value;
        if (name != QLatin1String("--lang") && name != QLatin1String("--app-dir")) {
            // A joined form such as "--lang=zh" gives eq 6, head "--lang" and value "zh";
            // "--language=zh" keeps its head "--language" and is left for the command.
            const int eq = name.indexOf(QLatin1Char('='));
            const QString head = name.left(eq);
            if (eq < 0 || (head != QLatin1String("--lang") && head != QLatin1String("--app-dir"))) {
                ++i;
                continue;
            }
            value = name.mid(eq + 1);
            name = head;
            args.removeAt(i);
        } else if (i + 1 < args.size()) {
            value = args[i + 1];
            args.remove(i, 2);
        } else {
            err << "lx904p-cli: " << terminalSafe(name) << " needs a value" << Qt::endl;
            return ExitUsage;
        }
        // As for a command's own options: a second value is refused, not taken.
        if (const auto seen = given.constFind(name); seen != given.cend()) {
            err << "lx904p-cli: "
                << terminalSafe(QStringLiteral("%1 is given twice (%2 and %3): give it once").arg(name, *seen, value))
                << Qt::endl;
            return ExitUsage;
        }
        given.insert(name, value);
        if (name == QLatin1String("--app-dir")) {
            appDirOpt = value;
        } else if (value == QLatin1String("en") || value == QLatin1String("zh")) {
            setRunLanguage(value);
        } else {
            err << "lx904p-cli: --lang takes en or zh, not " << terminalSafe(value) << Qt::endl;
            return ExitUsage;
        }
    }
    // With no command at all the usage goes to stderr as a usage error; an explicit --help or -h
    // prints it to stdout and succeeds.
    if (args.isEmpty() || isHelp(args.first())) {
        printUsage(args.isEmpty() ? err : out);
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    const QString name = args.takeFirst();
    for (const Command &c : commands()) {
        if (c.name != name)
            continue;
        // A help flag anywhere after the command name prints that command's help before its
        // options are parsed, so a bad option beside it is not reported.
        if (std::any_of(args.cbegin(), args.cend(), isHelp)) {
            out << commandHelp(c) << Qt::flush;
            return ExitOk;
        }
        const Args parsed(args, c.options);
        if (!parsed.ok()) {
            err << "lx904p-cli: " << terminalSafe(parsed.error()) << "\nusage: lx904p-cli " << synopsis(c) << Qt::endl;
            return ExitUsage;
        }
        AppState state;
        // An empty appDirOpt is passed when --app-dir was not given.
        state.paths = resolveAppPaths(appDirOpt);
        Context ctx{state, parsed, out, err, &c};
        const int rc = c.run(ctx);
        out.flush();
        err.flush();
        return rc;
    }
    err << "lx904p-cli: unknown command " << terminalSafe(name) << Qt::endl;
    printUsage(err);
    return ExitUsage;
}
