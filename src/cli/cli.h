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

struct Context {
    AppState &state;
    QStringList args;  // the command's own arguments
    QTextStream &out;
    QTextStream &err;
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
    QString usage;
    CommandFn run;
    AppFactory makeApp;
};

struct Registrar {
    Registrar(const char *name, const char *usage, CommandFn fn, AppFactory makeApp = {});
};
const QList<Command> &commands();

// The application object for the command named on the command line: the
// command's own, or a QCoreApplication.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv);

// Prepares the state as a freshly started tool holds it (version table,
// language, settings, a new configuration).
void initState(AppState &s, const QString &appDir, const QString &lang = {});

// Loads a data file as the tool would; prints the reason and returns false on failure.
bool loadDat(Context &c, const QString &path);

int usageError(Context &c, const QString &msg);

} // namespace lx::cli
