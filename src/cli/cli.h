#pragma once
// lx904p-cli: headless commands over the core. Each command lives in its own
// cmd_*.cpp file and registers itself here.

#include "model/prompt.h"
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

struct Command;

struct Context {
    AppState &state;
    QStringList args;  // the command's own arguments (file names decoded with decodeFileName)
    QTextStream &out;
    QTextStream &err;
    const Command *command = nullptr;
};

// Small argument helper: options with values, flags, positionals.
class Args {
public:
    Args(const QStringList &args, const QStringList &valueOptions, const QStringList &flags);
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

using CommandFn = std::function<int(Context &)>;
// Makes the application object of a command that needs more than QtCore (the
// print command draws with QtGui); empty for the others.
using AppFactory = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;
struct Command {
    QString name;
    // The first line is the synopsis in the list of commands; `COMMAND --help`
    // prints all of it, so further lines describe the command's options.
    QString usage;
    CommandFn run;
    AppFactory makeApp;
};

struct Registrar {
    Registrar(const char *name, const char *usage, CommandFn fn, AppFactory makeApp = {});
    // For a usage text built from the core's tables, so it cannot drift from them.
    Registrar(const char *name, const QString &usage, CommandFn fn, AppFactory makeApp = {});
};
const QList<Command> &commands();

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

int usageError(Context &c, const QString &msg);
// Prints the running command's usage on stderr; returns ExitUsage.
int usageError(Context &c);

} // namespace lx::cli
