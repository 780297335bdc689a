#pragma once
// lx904p-cli: headless commands over the core. Each command lives in its own
// cmd_*.cpp file and registers itself here.

#include "model/prompt.h"
#include "model/terminaltext.h"
#include "state/appstate.h"

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

class QCoreApplication;

namespace lx::cli {

enum Exit { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

// Answers prompts on stderr: OK-only messages are printed, questions are answered
// from --yes (Yes/OK) or else Cancel/No, unless a command scripts other answers.
class CliPrompt : public UserPrompt {
public:
    CliPrompt(const AppState &s, bool yes) : state_(s), yes_(yes) {}
    Answer ask(const Prompt &p) override;
    QString textOf(const Prompt &p) const;
    std::function<std::optional<Answer>(const Prompt &)> script;  // consulted first

private:
    const AppState &state_;
    bool yes_;
};

// The text id the command line shows for a message id: its own wording where
// the shared text speaks of windows, menus or clicking.
int cliTextId(int id);

// One argument of a command, declared once: the parser reads it and the help
// shows it from this declaration.
struct Option {
    enum Occurs { Optional, Required, Repeated, Any };  // Repeated: at least once; Any: none or more
    QString name;   // "--port", "-o"; a positional argument has no dash: "IN.dat"
    QString value;  // the name of the option's value ("DEV"); empty for a flag
    // Further lines continue the description, kept as written beneath its first.
    QString help;
    Occurs occurs = Optional;
    bool orPrevious = false;  // an alternative to the option before it: [--a X | --b]

    bool positional() const { return !name.startsWith(QLatin1Char('-')); }
};

struct Context;
using CommandFn = std::function<int(Context &)>;
// Makes the application object of a command that needs more than QtCore (the
// print command draws with QtGui); empty for the others.
using AppFactory = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;

// A command and everything its help tells: adding a command is one declaration.
struct Command {
    QString name;
    QString about;           // what it does, one line or a few
    QList<Option> options;   // in the order the synopsis shows them
    QString notes;           // more that the help tells after the options
    CommandFn run;
    AppFactory makeApp;
};

// The arguments of a command read against its declared options: every option
// known, a value for each that takes one (next argument, or --name=value), the
// positional arguments and the required options all there, and an option that
// takes one value given once. "-" is a file.
class Args {
public:
    Args() = default;
    Args(const QStringList &args, const QList<Option> &options);
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    std::optional<QString> value(const QString &opt) const;  // the last one given
    QStringList values(const QString &opt) const;            // every one, in order
    bool flag(const QString &f) const { return flags_.contains(f); }
    const QStringList &positional() const { return positional_; }

private:
    QHash<QString, QString> values_;
    QHash<QString, QStringList> all_;
    QStringList flags_;
    QStringList positional_;
    QString error_;
};

struct Context {
    AppState &state;
    // The command's own arguments, read against its declared options (file
    // names decoded with decodeFileName).
    const Args &args;
    QTextStream &out;
    QTextStream &err;
    const Command *command = nullptr;
};

// A static Registrar in a command's cmd_*.cpp adds the command to the tool.
struct Registrar {
    explicit Registrar(Command c);
};
const QList<Command> &commands();

// The options the program takes before any command sees its arguments
// (--lang, --app-dir) and --help: every command takes them.
const QList<Option> &runOptions();

// The command's one-line synopsis ("decode IN.bin [--base BASE.dat] -o OUT.dat").
QString synopsis(const Command &c);
// `COMMAND --help`: the synopsis, what the command does, a line per option and
// then the options of every command.
QString commandHelp(const Command &c);
// `--help`: the program's synopsis and the synopsis of every command.
QString programHelp(const QList<Command> &list);

// The application object for the command named on the command line: the
// command's own, or a QCoreApplication.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv);

// The language of this run ("en" or "zh"), from the --lang option main() takes
// before the command sees its arguments. English unless chosen: the tool never
// follows the desktop program's stored language.
void setRunLanguage(const QString &lang);

// For a command that needs a QGuiApplication, before it is made: without a
// display the offscreen platform, and a runtime folder when the session has
// none (QGuiApplication looks there for a sandbox marker and warns on stderr
// when XDG_RUNTIME_DIR is not set).
void prepareGuiEnvironment();

// Prepares the state as a freshly started tool holds it (version table,
// language, settings, a new configuration). `lang` overrides the run's language.
// The folders come from `paths`: pass the resolved `state.paths`, not a bare
// folder, so an installed copy keeps its layout.
void initState(AppState &s, const AppPaths &paths, const QString &lang = {});
// A bare folder would silently turn an installed copy into a portable one.
void initState(AppState &s, const QString &appDir, const QString &lang = {}) = delete;

// Loads a data file as the tool would; prints "cannot load PATH: reason" and
// returns false on failure.
bool loadDat(Context &c, const QString &path);

// The start every command shares: the files it is about to write checked
// against those it reads (bad usage), the state of a freshly started tool, and
// then `dat` loaded as the desktop program opens a data file, its version and
// band checked (failed). An empty `dat` keeps the new configuration. Returns
// ExitOk, or the exit status once the reason is printed.
int startRun(Context &c, const QString &dat, const QStringList &outputs = {}, const QStringList &inputs = {});

// Checks the files a command is about to write before any work is done: no
// empty name, no output that is one of the inputs (also through a link), no file
// named twice as output. Prints the reason and returns false (exit with ExitUsage).
bool checkOutputs(Context &c, const QStringList &outputs, const QStringList &inputs);

// Writes a command's output file through the one file writer: a pipe, a terminal,
// "-" or /dev/stdout are written directly; anything else that is not a regular
// file is refused. Prints "cannot write PATH: reason" and returns false on failure.
bool writeOutput(Context &c, const QString &path, const QByteArray &bytes);

// Saves the configuration as a data file (SaveDataFile), with the same rules
// and message as writeOutput.
bool saveDat(Context &c, const QString &path);
// The same for a configuration other than the command's own (one radio of several).
bool saveDat(Context &c, AppState &s, const QString &path);

// The reason of a core failure without the leading "PATH: " when it names `path`.
QString reasonOf(const QString &path, const QString &error);

// Prints "lx904p-cli: MSG" on stderr, the user's text in it escaped for a
// terminal (terminalSafe); returns ExitUsage.
int usageError(Context &c, const QString &msg);

} // namespace lx::cli
