#include "cli/cli.h"
#include "state/datafile.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace lx::cli {

QString CliPrompt::textOf(const Prompt &p) const
{
    QString t = p.text.isEmpty() ? state_.LangText(p.id) : p.text;
    if (t.isEmpty() && p.id)
        t = QStringLiteral("message %1").arg(p.id);
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    if (!p.detail.isEmpty())
        t += QStringLiteral(" (%1)").arg(p.detail);
    return t;
}

Answer CliPrompt::ask(const Prompt &p)
{
    if (script)
        if (auto a = script(p))
            return *a;
    QTextStream err(stderr);
    err << textOf(p) << Qt::endl;
    switch (p.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return yes_ ? Answer::Ok : Answer::Cancel;
    case Buttons::YesNo: return yes_ ? Answer::Yes : Answer::No;
    case Buttons::YesNoCancel: return yes_ ? Answer::Yes : Answer::Cancel;
    case Buttons::RetryCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

Args::Args(const QStringList &args, const QStringList &valueOptions, const QStringList &flags)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(QLatin1String("-")) && a.size() > 1) {
            QString name = a, val;
            bool inlineValue = false;
            if (const int eq = a.indexOf(QLatin1Char('=')); eq > 0 && a.startsWith(QLatin1String("--"))) {
                name = a.left(eq);
                val = a.mid(eq + 1);
                inlineValue = true;
            }
            if (valueOptions.contains(name)) {
                if (!inlineValue) {
                    if (i + 1 >= args.size()) {
                        error_ = QStringLiteral("%1 needs a value").arg(name);
                        return;
                    }
                    val = args[++i];
                }
                values_[name] = val;
                all_[name] << val;
            } else if (flags.contains(name) && !inlineValue) {
                flags_ << name;
            } else {
                error_ = QStringLiteral("unknown option %1").arg(a);
                return;
            }
        } else {
            positional_ << a;
        }
    }
}

std::optional<QString> Args::value(const QString &opt) const
{
    auto it = values_.find(opt);
    if (it == values_.end())
        return std::nullopt;
    return *it;
}

QStringList Args::values(const QString &opt) const
{
    return all_.value(opt);
}

static QList<Command> &registry()
{
    static QList<Command> list;
    return list;
}

Registrar::Registrar(const char *name, const char *usage, CommandFn fn, AppFactory makeApp)
{
    registry().append({QString::fromLatin1(name), QString::fromLatin1(usage), std::move(fn), std::move(makeApp)});
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    // The command name follows the --app-dir options, as main() reads them.
    int i = 1;
    while (i < argc && qstrncmp(argv[i], "--app-dir", 9) == 0)
        i += qstrncmp(argv[i], "--app-dir=", 10) == 0 ? 1 : 2;
    if (i < argc) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        for (const Command &c : registry())
            if (c.name == name && c.makeApp)
                return c.makeApp(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

const QList<Command> &commands()
{
    return registry();
}

void initState(AppState &s, const QString &appDir, const QString &lang)
{
    // The command-line tool reads the settings files but never writes them.
    Startup(s, StartupEnv{appDir, QLocale::system().name(), false});
    // "en" or "zh" chooses the language for this run only.
    if (lang == QLatin1String("en"))
        ChooseLanguage(s, 1);
    else if (lang == QLatin1String("zh"))
        ChooseLanguage(s, 2);
    s.language.applied = s.language.number;
}

bool loadDat(Context &c, const QString &path)
{
    CliPrompt prompt(c.state, false);
    const LoadOutcome r = LoadDataFile(c.state, path, &prompt, [](const QString &) { return false; });
    if (r == LoadOutcome::Loaded)
        return true;
    c.err << "lx904p-cli: cannot load " << path << Qt::endl;
    return false;
}

int usageError(Context &c, const QString &msg)
{
    c.err << "lx904p-cli: " << msg << Qt::endl;
    return ExitUsage;
}

} // namespace lx::cli
