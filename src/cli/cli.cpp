/*
 * Supports the command-line tool. Static Registrar objects add commands to a function-local list.
 * Args parses arguments against a command's option table, and the help builders format that table.
 * makeApplication picks a command's own application factory before any Qt application exists.
 * initState starts the shared state without writing settings files and in one fixed language.
 * CliPrompt answers dialogs without asking, printing them to stderr. startRun must run before a
 * command's work: it checks outputs, then initializes state, then loads the data file. The load,
 * save and usage helpers report failures on stderr and return results or exit codes.
 */
#include "cli/cli.h"
#include "model/textids.h"
#include "state/datafile.h"
#include "state/fileio.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lx::cli {

// Messages that tell a window's user what to click or where a menu is: the
// command line says which option to pass or which command to run instead.
int cliTextId(int id)
{
    // Messages worded for a window are swapped for their command-line wording, and any other id
    // passes through unchanged.
    switch (id) {
    case txt::kCommunicationPortCouldNot: return txt::kCommunicationPortCouldNot28610;
    case txt::kReadTheDataFrom: return txt::kReadTheDataFrom28611;
    case txt::kWriteTheDataTo: return txt::kWriteTheDataTo28612;
    case txt::kConnectedRadioIsA: return txt::kConnectedRadioIsA28613;
    case txt::kRadioIsSetTo: return txt::kRadioIsSetTo28614;
    case txt::kRadiosFrequencyBandDoes: return txt::kRadiosFrequencyBandDoes28615;
    default: return id;
    }
}

QString CliPrompt::textOf(const Prompt &p) const
{
    // The text comes from the first non-empty source among: the prompt's own text, the
    // command-line wording, the original wording, or "message N". CRLF becomes a space so that the
    // prompt fits on one line.
    QString t = p.text;
    if (t.isEmpty())
        t = state_.langText(cliTextId(p.id));
    if (t.isEmpty())
        t = state_.langText(p.id);
    if (t.isEmpty() && p.id)
        t = QStringLiteral("message %1").arg(p.id);
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    if (!p.detail.isEmpty())
        t += QStringLiteral(" (%1)").arg(p.detail);
    return t;
}

Answer CliPrompt::ask(const Prompt &p)
{
    // A script answer wins. Otherwise the text goes to stderr and the answer comes from yes_. With
    // yes_ false, every question gets Cancel or No. RetryCancel always cancels, so nothing loops
    // on retry.
    if (script)
        if (auto a = script(p))
            return *a;
    QTextStream err(stderr);
    err << terminalSafe(textOf(p)) << Qt::endl;
    switch (p.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return yes_ ? Answer::Ok : Answer::Cancel;
    case Buttons::YesNo: return yes_ ? Answer::Yes : Answer::No;
    case Buttons::YesNoCancel: return yes_ ? Answer::Yes : Answer::Cancel;
    case Buttons::RetryCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

Args::Args(const QStringList &args, const QList<Option> &options)
{
    const auto named = [&](const QString &name) -> const Option * {
        for (const Option &o : options)
            if (!o.positional() && o.name == name)
                return &o;
        return nullptr;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // A bare "-" is kept as a positional, and so is anything not starting with a dash.
        if (!a.startsWith(QLatin1String("-")) || a.size() == 1) {
            positional_ << a;  // "-" is standard input or output
            continue;
        }
        QString name = a, val;
        bool inlineValue = false;
        // Only the "--name=value" form splits at '='. Something like "-x=1" stays whole and fails
        // as an unknown option.
        if (const int eq = a.indexOf(QLatin1Char('=')); eq > 0 && a.startsWith(QLatin1String("--"))) {
            name = a.left(eq);
            val = a.mid(eq + 1);
            inlineValue = true;
        }
        const Option *o = named(name);
        if (!o) {
            error_ = QStringLiteral("unknown option %1").arg(a);
            return;
        }
        if (o->value.isEmpty()) {
            if (inlineValue) {
                error_ = QStringLiteral("%1 takes no value").arg(name);
                return;
            }
            flags_ << name;
            continue;
        }
        // Without '=', the next argument is the value, so "--port DEV" uses two entries. A
        // value-taking option as the last argument fails.
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error_ = QStringLiteral("%1 needs a value").arg(name);
                return;
            }
            val = args[++i];
        }
        // A second value of a single-valued option would silently win over
        // the first: the user meant one of them, and only they know which.
        if (all_.contains(name) && o->occurs != Option::Repeated && o->occurs != Option::Any) {
            error_ = QStringLiteral("%1 is given twice (%2 and %3): give it once").arg(name, all_.value(name).first(), val);
            return;
        }
        // values_ keeps the last value given, while all_ keeps every value in order for options
        // that may repeat.
        values_[name] = val;
        all_[name] << val;
    }
    QList<const Option *> wanted;
    for (const Option &o : options)
        if (o.positional())
            wanted << &o;
    // A last positional declared Repeated takes the rest, also none.
    const bool rest = !wanted.isEmpty() && wanted.last()->occurs == Option::Repeated;
    // Parsing stops at the first error found, with only error_ set.
    if (positional_.size() > wanted.size() && !rest) {
        error_ = QStringLiteral("unexpected argument %1").arg(positional_.at(wanted.size()));
        return;
    }
    // Every non-positional option whose occurs is neither Optional nor Any must have appeared.
    for (const Option &o : options) {
        if (o.positional() || o.occurs == Option::Optional || o.occurs == Option::Any || all_.contains(o.name)
            || flags_.contains(o.name))
            continue;
        error_ = QStringLiteral("%1 is needed").arg(o.value.isEmpty() ? o.name : o.name + QLatin1Char(' ') + o.value);
        return;
    }
    // For example, with two declared positionals where the last is Repeated, one argument is
    // enough. Without Repeated, one argument fails and the message names the second positional.
    if (positional_.size() < wanted.size() - (rest ? 1 : 0))
        error_ = QStringLiteral("%1 is needed").arg(wanted.at(positional_.size())->name);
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
    // A function-local list exists before any Registrar in another file appends to it, whatever
    // the order of static initialization.
    static QList<Command> list;
    return list;
}

Registrar::Registrar(Command c)
{
    registry().append(std::move(c));
}

const QList<Option> &runOptions()
{
    // --lang and --app-dir take values, and --help is a flag.
    static const QList<Option> list = {
        {.name = QStringLiteral("--lang"), .value = QStringLiteral("en|zh"),
         .help = QStringLiteral("language of this run (English unless chosen)")},
        {.name = QStringLiteral("--app-dir"), .value = QStringLiteral("DIR"),
         .help = QStringLiteral("the application folder to use")},
        {.name = QStringLiteral("--help"), .help = QStringLiteral("this text")},
    };
    return list;
}

namespace {

QString spelled(const Option &o)
{
    return o.value.isEmpty() ? o.name : o.name + QLatin1Char(' ') + o.value;
}

// "[--a X] -b Y --port DEV [--port DEV ...]", alternatives in one bracket.
QString optionSynopsis(const QList<Option> &options)
{
    QStringList parts;
    for (const Option &o : options) {
        if (o.positional() && o.occurs == Option::Repeated) {
            parts << QStringLiteral("[%1 ...]").arg(o.name);
        } else if (o.positional() || o.occurs == Option::Required) {
            parts << spelled(o);
        } else if (o.occurs == Option::Repeated) {
            parts << spelled(o) + QStringLiteral(" [%1 ...]").arg(spelled(o));
        } else if (o.occurs == Option::Any) {
            parts << QStringLiteral("[%1 ...]").arg(spelled(o));
        } else if (o.orPrevious && !parts.isEmpty() && parts.last().endsWith(QLatin1Char(']'))) {
            parts.last().insert(parts.last().size() - 1, QStringLiteral(" | ") + spelled(o));
        } else {
            parts << QLatin1Char('[') + spelled(o) + QLatin1Char(']');
        }
    }
    return parts.join(QLatin1Char(' '));
}

// Each line indented by two spaces.
QString indented(const QString &text)
{
    QString t;
    for (const QString &line : text.split(QLatin1Char('\n')))
        t += QStringLiteral("  ") + line + QLatin1Char('\n');
    return t;
}

// A line per described option, the descriptions in one column; a
// description's further lines stay under its first.
QString optionLines(const QList<Option> &options)
{
    // Descriptions start after the longest spelled option plus two spaces. With "--app-dir DIR"
    // (13 characters) as the longest, they begin at column 17, and further lines are indented to
    // the same place.
    qsizetype width = 0;
    for (const Option &o : options)
        if (!o.positional() && !o.help.isEmpty())
            width = std::max(width, spelled(o).size());
    QString t;
    for (const Option &o : options) {
        if (o.positional() || o.help.isEmpty())
            continue;
        const QStringList lines = o.help.split(QLatin1Char('\n'));
        t += QStringLiteral("  ") + spelled(o).leftJustified(width + 2) + lines.first() + QLatin1Char('\n');
        for (const QString &more : lines.mid(1))
            t += QString(width + 4, QLatin1Char(' ')) + more + QLatin1Char('\n');
    }
    return t;
}

} // namespace

QString synopsis(const Command &c)
{
    const QString options = optionSynopsis(c.options);
    return options.isEmpty() ? c.name : c.name + QLatin1Char(' ') + options;
}

QString commandHelp(const Command &c)
{
    QString t = QStringLiteral("usage: lx904p-cli ") + synopsis(c) + QLatin1Char('\n');
    if (!c.about.isEmpty())
        t += indented(c.about);
    t += optionLines(c.options);
    if (!c.notes.isEmpty())
        t += indented(c.notes);
    // The manual page takes this heading as the end of the command's own part.
    return t + QStringLiteral("\nevery command also takes:\n") + optionLines(runOptions());
}

QString programHelp(const QList<Command> &list)
{
    // Only value-taking run options are shown before COMMAND, so --help is left out here.
    QList<Option> before;
    for (const Option &o : runOptions())
        if (!o.value.isEmpty())
            before << o;
    QString t = QStringLiteral("usage: lx904p-cli %1 COMMAND [ARGS]\n\ncommands:\n").arg(optionSynopsis(before));
    for (const Command &c : list)
        t += QStringLiteral("  ") + synopsis(c) + QLatin1Char('\n');
    return t + QStringLiteral("\n`lx904p-cli COMMAND --help` describes a command.\n");
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    // The command name follows the --app-dir and --lang options, as main() reads them.
    int i = 1;
    // This skipping must match how main() reads the options. "--app-dir=X" takes one argument and
    // "--app-dir X" takes two, and --lang is handled the same way. The first other argument is
    // taken as the command name.
    while (i < argc) {
        if (qstrncmp(argv[i], "--app-dir", 9) == 0)
            i += qstrncmp(argv[i], "--app-dir=", 10) == 0 ? 1 : 2;
        else if (qstrncmp(argv[i], "--lang", 6) == 0)
            i += qstrncmp(argv[i], "--lang=", 7) == 0 ? 1 : 2;
        else
            break;
    }
    // A command that supplies makeApp builds its own application object. Every other command, or
    // no command, gets a QCoreApplication.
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

void prepareGuiEnvironment()
{
    // The offscreen platform is used unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // The folder Qt falls back to, made private to this user as a runtime folder
    // must be; one that is not ours is left alone (Qt then says why).
    const passwd *pw = ::getpwuid(::geteuid());
    if (!pw)
        return;
    // mkdir fails harmlessly when the folder already exists. lstat then accepts only a real
    // directory, not a link, owned by this user with mode exactly 0700. Otherwise XDG_RUNTIME_DIR
    // stays unset.
    const QByteArray dir = QFile::encodeName(QDir::tempPath()) + "/runtime-" + pw->pw_name;
    ::mkdir(dir.constData(), 0700);
    struct stat st {};
    if (::lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", dir);
}

static QString &runLanguage()
{
    // Without setRunLanguage, the run uses English.
    static QString lang = QStringLiteral("en");
    return lang;
}

void setRunLanguage(const QString &lang)
{
    runLanguage() = lang;
}

void initState(AppState &s, const AppPaths &paths, const QString &lang)
{
    // The command-line tool reads the settings files but never writes them.
    Startup(s, StartupEnv{paths, QLocale::system().name(), false});
    // One language for the whole run, whatever the desktop program last used.
    ChooseLanguage(s, (lang.isEmpty() ? runLanguage() : lang) == QLatin1String("zh") ? 2 : 1);
    // Marking the chosen language as applied keeps the state from treating it as a pending change.
    s.language.applied = s.language.number;
}

QString reasonOf(const QString &path, const QString &error)
{
    // The path prefix is removed so it is not printed twice, so "/a.dat: not found" becomes "not
    // found".
    const QString named = path + QLatin1String(": ");
    return error.startsWith(named) ? error.mid(named.size()) : error;
}

// A prompt that keeps the reason of a failed file operation for one line of
// our own instead of the dialog's general text; questions still go to stderr.
struct ReasonPrompt : CliPrompt {
    explicit ReasonPrompt(const AppState &s) : CliPrompt(s, false)
    {
        // Only Ok-only prompts are captured, and the first reason is kept. Questions return
        // nullopt and fall through to the normal stderr answer.
        script = [this](const Prompt &p) -> std::optional<Answer> {
            if (p.buttons != Buttons::Ok)
                return std::nullopt;
            if (reason.isEmpty())
                reason = p.detail.isEmpty() ? textOf(p) : p.detail;
            return Answer::Ok;
        };
    }
    QString reason;
};

bool loadDat(Context &c, const QString &path)
{
    ReasonPrompt prompt(c.state);
    // Loading counts as successful only for LoadOutcome::Loaded. Any other outcome prints the
    // path, and the kept reason when there is one.
    const LoadOutcome r = LoadDataFile(c.state, path, &prompt, [](const QString &) { return false; });
    if (r == LoadOutcome::Loaded)
        return true;
    c.err << "lx904p-cli: cannot load " << terminalSafe(path);
    if (!prompt.reason.isEmpty())
        c.err << ": " << terminalSafe(reasonOf(path, prompt.reason));
    c.err << Qt::endl;
    return false;
}

int startRun(Context &c, const QString &dat, const QStringList &outputs, const QStringList &inputs)
{
    // Outputs are checked against the data file and the inputs before any state is started, so a
    // usage error costs no loading.
    if (!checkOutputs(c, outputs, dat.isEmpty() ? inputs : QStringList{dat} + inputs))
        return ExitUsage;
    // No language is passed here, so the run language set by setRunLanguage applies.
    initState(c.state, c.state.paths);
    if (!dat.isEmpty() && !loadDat(c, dat))
        return ExitFailed;
    return ExitOk;
}

bool checkOutputs(Context &c, const QStringList &outputs, const QStringList &inputs)
{
    for (int i = 0; i < outputs.size(); ++i) {
        const QString &out = outputs[i];
        if (out.isEmpty()) {
            usageError(c, QStringLiteral("an output file name cannot be empty"));
            return false;
        }
        for (const QString &in : inputs) {
            // A standard-output name is compared only by text, never by sameFile. Two "-" outputs
            // are still caught below as named twice.
            if (out == in || (!isStdoutName(out) && sameFile(out, in))) {
                usageError(c, QStringLiteral("%1 is the input file %2: choose another output file").arg(out, in));
                return false;
            }
        }
        for (int j = 0; j < i; ++j) {
            if (outputs[j] == out || (!isStdoutName(out) && sameFile(outputs[j], out))) {
                usageError(c, QStringLiteral("%1 is named twice as an output file").arg(out));
                return false;
            }
        }
    }
    return true;
}

bool writeOutput(Context &c, const QString &path, const QByteArray &bytes)
{
    // The write goes through writeFileAtomically with WriteTarget::MayStream. A failure prints the
    // path once, with the error's own path prefix removed.
    if (const Status st = writeFileAtomically(path, bytes, WriteTarget::MayStream); !st) {
        c.err << "lx904p-cli: cannot write " << terminalSafe(path) << ": " << terminalSafe(reasonOf(path, st.error))
              << Qt::endl;
        return false;
    }
    return true;
}

bool saveDat(Context &c, const QString &path)
{
    return saveDat(c, c.state, path);
}

bool saveDat(Context &c, AppState &s, const QString &path)
{
    ReasonPrompt prompt(s);
    // A failed save reports the returned status error with its path prefix removed. The prompt
    // collects any Ok-only dialog during the save.
    if (const Status st = SaveDataFile(s, path, &prompt, WriteTarget::MayStream); !st) {
        c.err << "lx904p-cli: cannot write " << terminalSafe(path) << ": " << terminalSafe(reasonOf(path, st.error))
              << Qt::endl;
        return false;
    }
    return true;
}

int usageError(Context &c, const QString &msg)
{
    // It returns ExitUsage so that a command can return this call's result directly.
    c.err << "lx904p-cli: " << terminalSafe(msg) << Qt::endl;
    return ExitUsage;
}

} // namespace lx::cli
