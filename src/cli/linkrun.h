#pragma once
// What the read, write and info commands share: the radio link over a real
// serial port, run in the event loop until the transfer ends, with the progress
// on stderr and the programming password from a file, the environment or a
// prompt without echo (never from the command line: process lists show it).

#include "cli/cli.h"
#include "link/commands.h"
#include "link/engine.h"
#include "link/qtserialport.h"
#include "link/timer.h"

#include <QEventLoop>
#include <QFile>

#include <cstdio>
#include <optional>

#include <termios.h>
#include <unistd.h>

namespace lx::cli {

struct LinkOptions {
    QString port;
    bool yes = false;
    QString passwordFile;
    int retries = 0;
};

// Reads the options every radio command takes; false after a usage message.
inline bool parseLinkOptions(Context &c, const Args &a, LinkOptions &o)
{
    const auto port = a.value(QStringLiteral("--port"));
    if (!port || port->trimmed().isEmpty()) {
        usageError(c, QStringLiteral("--port DEV is needed"));
        return false;
    }
    o.port = port->trimmed();
    o.yes = a.flag(QStringLiteral("--yes"));
    o.passwordFile = a.value(QStringLiteral("--password-file")).value_or(QString());
    if (const auto r = a.value(QStringLiteral("--retries"))) {
        bool ok = false;
        o.retries = r->toInt(&ok);
        if (!ok || o.retries < 0) {
            usageError(c, QStringLiteral("--retries needs a count"));
            return false;
        }
    }
    return true;
}

class CliTransferUi final : public link::TransferUi {
public:
    CliTransferUi(QTextStream &err, const LinkOptions &o) : err_(err), opt_(o), tty_(isatty(2)) {}

    void showProgress(int type) override
    {
        label_ = type == link::kTransferWrite ? QStringLiteral("writing to radio") : QStringLiteral("reading from radio");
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
            err_ << '\r' << label_ << ": " << percent << '%';
            err_.flush();
        } else if (percent / 10 != shown_ / 10 || shown_ < 0) {
            err_ << label_ << ": " << percent << '%' << Qt::endl;
        }
        shown_ = percent;
    }

    bool requestPassword(AppState &s) override
    {
        QString typed;
        if (!opt_.passwordFile.isEmpty()) {
            QFile f(opt_.passwordFile);
            if (!f.open(QIODevice::ReadOnly)) {
                err_ << "lx904p-cli: cannot read the password file " << opt_.passwordFile << ": " << f.errorString()
                     << Qt::endl;
                return false;
            }
            typed = QString::fromLatin1(f.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        } else if (qEnvironmentVariableIsSet("LX904P_PASSWORD")) {
            typed = qEnvironmentVariable("LX904P_PASSWORD");
        } else if (isatty(0)) {
            typed = readHidden();
        } else {
            err_ << "lx904p-cli: the radio has a programming password; give it with --password-file F or "
                    "LX904P_PASSWORD"
                 << Qt::endl;
            return false;
        }
        if (TrimFixed(typed).size() > link::kPasswordLen) {
            err_ << "lx904p-cli: a programming password has at most 4 characters" << Qt::endl;
            return false;
        }
        s.ProgramPassword = link::normalisedPassword(typed);
        return true;
    }

private:
    QString readHidden()
    {
        err_ << "Programming password: ";
        err_.flush();
        termios old{};
        const bool canHide = tcgetattr(0, &old) == 0;
        if (canHide) {
            termios quiet = old;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(0, TCSANOW, &quiet);
        }
        char line[64] = {};
        const bool got = std::fgets(line, sizeof line, stdin) != nullptr;
        if (canHide)
            tcsetattr(0, TCSANOW, &old);
        err_ << Qt::endl;
        return got ? QString::fromLocal8Bit(line).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')) : QString();
    }

    QTextStream &err_;
    LinkOptions opt_;
    bool tty_;
    bool visible_ = false;
    int shown_ = -1;
    QString label_;
};

// One radio command over the port named on the command line.
class RadioSession {
public:
    RadioSession(Context &c, const LinkOptions &o)
        : c_(c), opt_(o), prompt_(c.state, o.yes), ui_(c.err, o),
          engine_(c.state, port_, timers_, &prompt_, &ui_), commands_(c.state, engine_, timers_, &prompt_, &ui_)
    {
        c.state.port.comDevice = o.port;
        // A command line cannot start another program version, and a restart
        // is only allowed as often as --retries says.
        prompt_.script = [this](const Prompt &p) -> std::optional<Answer> {
            if (p.id == link::kMsgNoAnswer && p.buttons != Buttons::Ok) {
                const bool again = restarts_ < opt_.retries;
                c_.err << prompt_.textOf(p) << (again ? " (trying again)" : "") << Qt::endl;
                if (!again)
                    return Answer::Cancel;
                ++restarts_;
                return p.buttons == Buttons::RetryCancel ? Answer::Retry : Answer::Ok;
            }
            if (p.buttons == Buttons::YesNo) {
                c_.err << prompt_.textOf(p) << Qt::endl;
                return Answer::No;
            }
            if ((p.id == link::kMsgConfirmRead || p.id == link::kMsgConfirmWrite) && !opt_.yes) {
                c_.err << prompt_.textOf(p) << Qt::endl << "lx904p-cli: not confirmed (give --yes to go on)" << Qt::endl;
                return Answer::Cancel;
            }
            return std::nullopt;
        };
        engine_.launcher = [](const QString &) { return false; };
    }

    // A read of the image alone (verify, backup before a write), for run().
    static constexpr int kReadBack = 100;
    const link::RadioCommands &commands() const { return commands_; }

    // Runs the command of `type` to its end; true when it went well.
    bool run(int type)
    {
        QEventLoop loop;
        bool ok = false, ended = false;
        commands_.done = [&](int, bool good) {
            ok = good;
            ended = true;
            loop.quit();
        };
        bool started = false;
        switch (type) {
        case link::kTransferRead: started = commands_.ReadFromRadio(); break;
        case link::kTransferWrite: started = commands_.WriteToRadio(); break;
        case link::kTransferRadioInfo: started = commands_.ReadRMGDataFromRadio(); break;
        case kReadBack: started = commands_.ReadBack(); break;
        default: break;
        }
        if (started && !ended)
            loop.exec();
        commands_.done = nullptr;
        return started && ok;
    }

private:
    Context &c_;
    LinkOptions opt_;
    link::QtSerialPort port_;
    link::QtTimerSource timers_;
    CliPrompt prompt_;
    CliTransferUi ui_;
    link::TransferEngine engine_;
    link::RadioCommands commands_;
    int restarts_ = 0;
};

} // namespace lx::cli
