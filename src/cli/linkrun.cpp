#include "cli/linkrun.h"
#include "link/ports.h"
#include "link/qtserialport.h"
#include "link/timer.h"
#include "model/textids.h"
#include "state/fileio.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace lx::cli {

// GLib's event loop waits in whole milliseconds, rounded up, which makes the
// 10 ms pause before each of the 320 block writes late by half a millisecond on
// average; Qt's own loop waits to the nanosecond. A command-line run has no GUI
// that needs GLib.
std::unique_ptr<QCoreApplication> makeLinkApplication(int &argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    // The kernel may also let each wait overrun by its timer slack (50 us by
    // default): once per block pause, 320 times a write.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    link::removeLocksWhenKilled();
    return std::make_unique<QCoreApplication>(argc, argv);
}

namespace {

// The largest password file read: a password has 4 characters, a file of
// more than a line of them is not one.
constexpr qint64 kMaxPasswordFile = 256;

// Reads the password file through the one guard for outside files (regular
// files only, bounded, so a pipe, a device or a folder fail at once) and
// warns, as ssh does for its keys, when others may read it.
bool readPasswordFile(Context &c, LinkOptions &o)
{
    QByteArray bytes;
    if (const Status st = readFile(o.passwordFile, bytes, kMaxPasswordFile); !st) {
        c.err << "lx904p-cli: cannot read the password file " << terminalSafe(st.error) << Qt::endl;
        return false;
    }
    struct stat info {};
    if (::stat(encodeFileName(o.passwordFile).constData(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)))
        c.err << "lx904p-cli: warning: other users can read the password file " << terminalSafe(o.passwordFile)
              << " (chmod 600 " << terminalSafe(o.passwordFile) << ")" << Qt::endl;
    const int end = bytes.indexOf('\n');
    const QString typed = QString::fromLatin1(end < 0 ? bytes : bytes.left(end)).remove(QLatin1Char('\r'));
    if (TrimFixed(typed).size() > link::kPasswordLen) {
        c.err << "lx904p-cli: the password file " << terminalSafe(o.passwordFile)
              << " does not hold a programming password (at most 4 characters on its first line)" << Qt::endl;
        return false;
    }
    o.filePassword = typed;
    return true;
}

class CliTransferUi final : public link::TransferUi {
public:
    // `prefix` starts every line (the port, when several run at once);
    // `interactive`: the progress may redraw one terminal line and the
    // password may be asked on the terminal.
    CliTransferUi(QTextStream &err, const AppState &state, const LinkOptions &o, const QString &prefix,
                  bool interactive)
        : err_(err), state_(state), opt_(o), prefix_(terminalSafe(prefix)), tty_(interactive && isatty(2)),
          interactive_(interactive)
    {
    }

    void showProgress(link::TransferKind kind) override
    {
        // The progress window's own captions, in the run's language.
        label_ = state_.langText(kind == link::TransferKind::Write ? txt::kWritingToRadio : txt::kReadingFromRadio);
        visible_ = true;
        shown_ = -1;
        setProgress(0);
    }
    void closeProgress() override
    {
        if (visible_ && tty_)
            err_ << Qt::endl;
        visible_ = false;
    }
    bool progressVisible() const override { return visible_; }
    void setProgress(int percent) override
    {
        if (tty_) {
            err_ << '\r' << prefix_ << label_ << ": " << percent << '%';
            err_.flush();
        } else if (percent / 10 != shown_ / 10 || shown_ < 0) {
            err_ << prefix_ << label_ << ": " << percent << '%' << Qt::endl;
        }
        shown_ = percent;
    }

    bool requestPassword(AppState &s) override
    {
        QString typed;
        if (opt_.filePassword) {
            typed = *opt_.filePassword;
        } else if (qEnvironmentVariableIsSet("LX904P_PASSWORD")) {
            typed = qEnvironmentVariable("LX904P_PASSWORD");
        } else if (interactive_ && isatty(0)) {
            typed = readHidden();
        } else {
            fail(QStringLiteral("the radio has a programming password; give it with --password-file F or "
                                "LX904P_PASSWORD"));
            return false;
        }
        if (TrimFixed(typed).size() > link::kPasswordLen) {
            fail(QStringLiteral("a programming password has at most 4 characters"));
            return false;
        }
        s.ProgramPassword = link::normalisedPassword(typed);
        return true;
    }

    // The reason the transfer failed, when this side knows it.
    QString failure;

private:
    void fail(const QString &why)
    {
        failure = why;
        err_ << prefix_ << "lx904p-cli: " << terminalSafe(why) << Qt::endl;
    }

    QString readHidden()
    {
        err_ << "Programming password: ";
        err_.flush();
        termios old{};
        const bool canHide = tcgetattr(0, &old) == 0;
        HiddenInput hidden(canHide ? &old : nullptr);
        char line[64] = {};
        const bool got = std::fgets(line, sizeof line, stdin) != nullptr;
        hidden.restore();
        err_ << Qt::endl;
        return got ? QString::fromLocal8Bit(line).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')) : QString();
    }

    // The terminal without echo while the password is typed. Ctrl-C, a hang-up
    // or a kill in the meantime gives the terminal its echo back before the
    // signal ends the program as it would have.
    class HiddenInput {
    public:
        explicit HiddenInput(const termios *old)
        {
            if (!old)
                return;
            saved() = *old;
            active() = 1;
            struct sigaction sa {};
            sa.sa_handler = &HiddenInput::interrupted;
            sigemptyset(&sa.sa_mask);
            for (std::size_t i = 0; i < std::size(kSignals); ++i)
                sigaction(kSignals[i], &sa, &previous()[i]);
            termios quiet = *old;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(0, TCSANOW, &quiet);
            hiding_ = true;
        }
        ~HiddenInput() { restore(); }
        void restore()
        {
            if (!hiding_)
                return;
            hiding_ = false;
            tcsetattr(0, TCSANOW, &saved());
            active() = 0;
            for (std::size_t i = 0; i < std::size(kSignals); ++i)
                sigaction(kSignals[i], &previous()[i], nullptr);
        }

    private:
        static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
        static termios &saved()
        {
            static termios t{};
            return t;
        }
        static volatile std::sig_atomic_t &active()
        {
            static volatile std::sig_atomic_t a = 0;
            return a;
        }
        static struct sigaction *previous()
        {
            static struct sigaction p[std::size(kSignals)] {};
            return p;
        }
        // Only async-signal-safe calls here. The signal then goes where it
        // went before the prompt (which may remove the port's lock first).
        static void interrupted(int sig)
        {
            if (active())
                tcsetattr(0, TCSANOW, &saved());
            for (std::size_t i = 0; i < std::size(kSignals); ++i)
                if (kSignals[i] == sig)
                    sigaction(sig, &previous()[i], nullptr);
            raise(sig);
        }
        bool hiding_ = false;
    };

    QTextStream &err_;
    const AppState &state_;
    LinkOptions opt_;
    QString prefix_;
    bool tty_;
    bool interactive_;
    bool visible_ = false;
    int shown_ = -1;
    QString label_;
};

// The radio commands over one port, with its own state, engine and prompts.
class RadioSession {
public:
    RadioSession(Context &c, AppState &state, const QString &port, const LinkOptions &o, const QString &prefix,
                 bool interactive)
        : c_(c), opt_(o), prefix_(terminalSafe(prefix)), prompt_(state, o.yes), ui_(c.err, state, o, prefix, interactive),
          engine_(state, port_, timers_, &prompt_, &ui_), commands_(state, engine_, timers_, &prompt_, &ui_)
    {
        state.port.comDevice = port;
        // Every question is answered here, each line with this port's prefix:
        // a command line cannot start another program version, a restart is
        // only allowed as often as --retries says, and a write into another
        // band of the radio's family needs --yes-all.
        prompt_.script = [this](const Prompt &p) -> std::optional<Answer> { return answer(p); };
        engine_.launcher = [](const QString &) { return false; };
        commands_.setEditorCommitWait(0);  // no editors to wait for
    }

    const link::RadioCommands &commands() const { return commands_; }

    // Starts the command of `type`; `done` reports its end from the event loop.
    // False when nothing started (`done` is not called).
    bool start(int type, std::function<void(bool ok)> done)
    {
        ended_ = false;
        commands_.done = [this, done](link::TransferKind, bool good) {
            ended_ = true;
            if (done)
                done(good);
        };
        bool started = false;
        switch (type) {
        case int(link::TransferKind::Read): started = commands_.readFromRadio(); break;
        case int(link::TransferKind::Write): started = commands_.writeToRadio(); break;
        case int(link::TransferKind::RadioInfo): started = commands_.readRadioInfo(); break;
        case kTransferReadBack: started = commands_.readBack(); break;
        default: break;
        }
        return started || ended_;
    }

    // The last thing this port was told that explains a failure.
    QString failure() const { return ui_.failure.isEmpty() ? lastMessage_ : ui_.failure; }

private:
    Answer answer(const Prompt &p)
    {
        const QString text = prompt_.textOf(p);
        auto say = [&](const QString &t) {
            c_.err << prefix_ << terminalSafe(t) << Qt::endl;
            lastMessage_ = t;
        };
        if (p.id == link::kMsgNoAnswer && p.buttons != Buttons::Ok) {
            const bool again = restarts_ < opt_.retries;
            say(text + (again ? QStringLiteral(" (trying again)") : QString()));
            if (!again)
                return Answer::Cancel;
            ++restarts_;
            return p.buttons == Buttons::RetryCancel ? Answer::Retry : Answer::Ok;
        }
        if (p.id == link::kMsgConfirmRead || p.id == link::kMsgConfirmWrite) {
            if (opt_.yes)
                return Answer::Ok;
            say(text);
            say(QStringLiteral("lx904p-cli: not confirmed (give --yes to go on)"));
            return Answer::Cancel;
        }
        if (p.id == link::kMsgSameBandFamily) {
            say(text);
            if (opt_.yesAll)
                return Answer::Ok;
            say(QStringLiteral("lx904p-cli: not written (give --yes-all to write into a radio of another band "
                               "of the same family)"));
            return Answer::Cancel;
        }
        if (p.id == link::kMsgNoAnswer + int(link::TransferKind::Read)
            || p.id == link::kMsgNoAnswer + int(link::TransferKind::Write)) {
            c_.err << prefix_ << terminalSafe(text) << Qt::endl;  // the completion message: not a failure
            return Answer::Ok;
        }
        say(text);
        switch (p.buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::OkCancel: return opt_.yes ? Answer::Ok : Answer::Cancel;
        case Buttons::YesNo: return Answer::No;  // e.g. starting another program version
        case Buttons::YesNoCancel: return Answer::Cancel;
        case Buttons::RetryCancel: return Answer::Cancel;
        }
        return Answer::Cancel;
    }

    Context &c_;
    LinkOptions opt_;
    QString prefix_;
    link::QtSerialPort port_;
    link::QtTimerSource timers_;
    CliPrompt prompt_;
    CliTransferUi ui_;
    link::TransferEngine engine_;
    link::RadioCommands commands_;
    int restarts_ = 0;
    bool ended_ = false;
    QString lastMessage_;
};

} // namespace

Option portOption(Option::Occurs occurs, const QString &help)
{
    return {.name = QStringLiteral("--port"), .value = QStringLiteral("DEV"), .help = help, .occurs = occurs};
}
Option yesOption(const QString &help)
{
    return {.name = QStringLiteral("--yes"), .help = help};
}
Option passwordFileOption()
{
    return {.name = QStringLiteral("--password-file"), .value = QStringLiteral("F"),
            .help = QStringLiteral("the radio's programming password, from the first line of F\n"
                                   "(or LX904P_PASSWORD; asked on a terminal otherwise)")};
}
Option retriesOption()
{
    return {.name = QStringLiteral("--retries"), .value = QStringLiteral("N"),
            .help = QStringLiteral("start again up to N times when the radio does not answer (default 0)")};
}

bool readLinkOptions(Context &c, LinkOptions &o)
{
    const Args &a = c.args;
    o.ports.clear();
    for (const QString &p : a.values(QStringLiteral("--port"))) {
        if (p.trimmed().isEmpty()) {
            usageError(c, QStringLiteral("--port needs a device"));
            return false;
        }
        if (o.ports.contains(p.trimmed())) {
            usageError(c, QStringLiteral("--port %1 is given twice").arg(p.trimmed()));
            return false;
        }
        o.ports << p.trimmed();
    }
    // Two transfers into one radio interleave their frames and leave it half
    // written, so one device under two names is refused before anything is sent.
    if (int first = -1, again = link::repeatedPort(o.ports, &first); again >= 0) {
        usageError(c, QStringLiteral("--port %1 and --port %2 are the same device").arg(o.ports[first], o.ports[again]));
        return false;
    }
    o.yesAll = a.flag(QStringLiteral("--yes-all"));
    o.yes = a.flag(QStringLiteral("--yes")) || o.yesAll;
    o.passwordFile = a.value(QStringLiteral("--password-file")).value_or(QString());
    if (const auto r = a.value(QStringLiteral("--retries"))) {
        bool ok = false;
        o.retries = r->toInt(&ok);
        if (!ok || o.retries < 0) {
            usageError(c, QStringLiteral("--retries needs a count"));
            return false;
        }
    }
    if (!o.passwordFile.isEmpty() && !readPasswordFile(c, o)) {
        o.refusal = ExitFailed;
        return false;
    }
    return true;
}

void reportBackup(Context &c, const QString &prefix, const link::Backup &b)
{
    c.err << terminalSafe(prefix) << "backup: " << terminalSafe(b.datPath) << Qt::endl;
    for (const QString &w : b.warnings)
        c.err << terminalSafe(prefix) << "lx904p-cli: warning: " << terminalSafe(w) << Qt::endl;
}

PortJob &addPortJob(PortJobs &jobs, const AppState &from, const QString &port)
{
    auto j = std::make_unique<PortJob>();
    j->port = port;
    j->state = std::make_unique<AppState>(from);
    jobs.push_back(std::move(j));
    return *jobs.back();
}

bool runPortJobs(Context &c, const LinkOptions &o, const PortJobs &jobs)
{
    const bool several = jobs.size() > 1;
    std::vector<std::unique_ptr<RadioSession>> sessions;
    for (const auto &j : jobs)
        sessions.push_back(std::make_unique<RadioSession>(c, *j->state, j->port, o,
                                                          several ? j->port + QStringLiteral(": ") : QString(),
                                                          !several));
    QEventLoop loop;
    std::size_t running = jobs.size();
    std::function<void(std::size_t, int)> next;
    auto finish = [&](std::size_t i, bool ok) {
        PortJob &j = *jobs[i];
        // A transfer that reports its end twice still gets one result line.
        if (j.ended)
            return;
        j.ended = true;
        j.ok = ok;
        if (several) {
            const QString why = j.why.isEmpty() ? sessions[i]->failure() : j.why;
            c.out << terminalSafe(j.port + QStringLiteral(": ")
                                  + (ok ? (j.result.isEmpty() ? QStringLiteral("done") : j.result)
                                        : QStringLiteral("failed") + (why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why))))
                  << Qt::endl;
        }
        if (--running == 0)
            loop.quit();
    };
    next = [&](std::size_t i, int k) {
        PortJob &j = *jobs[i];
        if (j.ended)
            return;
        if (k >= j.steps.size()) {
            finish(i, true);
            return;
        }
        const TransferStep &step = j.steps[k];
        if (step.before && !step.before(j)) {
            finish(i, false);
            return;
        }
        j.current = k;
        const bool started = sessions[i]->start(step.type, [&, i, k](bool ok) {
            // What follows runs from the event loop, once this transfer has
            // fully unwound.
            QTimer::singleShot(0, &loop, [&, i, k, ok] {
                PortJob &job = *jobs[i];
                if (job.ended || job.current != k)
                    return;
                job.current = -1;
                job.image = sessions[i]->commands().image();
                const TransferStep &s = job.steps[k];
                // Every good read keeps a backup; one that failed does not fail the read.
                if (ok && s.type == int(link::TransferKind::Read)) {
                    const QString prefix = several ? job.port + QStringLiteral(": ") : QString();
                    if (const link::Backup &b = sessions[i]->commands().lastBackup(); b.status)
                        reportBackup(c, prefix, b);
                    else
                        c.err << terminalSafe(prefix) << "lx904p-cli: warning: the backup could not be kept: "
                              << terminalSafe(b.status.error) << Qt::endl;
                }
                const bool good = s.after ? s.after(job, ok) : ok;
                if (!good)
                    finish(i, false);
                else
                    next(i, k + 1);
            });
        });
        if (!started)
            finish(i, false);
    };
    for (std::size_t i = 0; i < jobs.size(); ++i)
        next(i, 0);
    if (running > 0)
        loop.exec();
    return std::all_of(jobs.begin(), jobs.end(), [](const auto &j) { return j->ok; });
}

} // namespace lx::cli
