// The dealer's bench from a terminal: radio after radio written without a
// keyboard, each with its own unit, until Ctrl-C.

#include "cli/cli.h"
#include "cli/linkrun.h"
#include "model/terminaltext.h"
#include "shell/bench.h"

#include <QEventLoop>
#include <QHash>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lx::cli {

namespace {

// Ctrl-C and SIGTERM reach the event loop through a pipe, so the bench can end
// every transfer with "END" before the program exits. A second one ends the
// program at once, as it would have without the bench.
int g_signalPipe[2] = {-1, -1};
// The handlers that were in place before catchEndSignals, indexed like kEndSignals. onEndSignal
// puts one back when its signal first arrives, and runBench puts both back after the loop.
struct sigaction g_previous[2];
// Index i pairs with g_previous[i], so both arrays must grow together.
constexpr int kEndSignals[2] = {SIGINT, SIGTERM};

// Restores the signal's previous handler first, so a second Ctrl-C is handled as it would be
// without the bench. It then writes one byte to the pipe to wake the event loop. Only sigaction
// and write are called here, both async-signal-safe. The pipe is non-blocking, so when it is full
// the byte is dropped and the handler does not wait.
void onEndSignal(int sig)
{
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
        if (kEndSignals[i] == sig)
            sigaction(sig, &g_previous[i], nullptr);
    // The reader only drains the pipe, so the byte's value is never looked at; it is just a
    // wake-up.
    const char b = char(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &b, 1);
}

// Makes the pipe on the first call and reuses it on later ones. It then installs onEndSignal for
// SIGINT and SIGTERM, saving the handlers it replaces. Returns false only when the pipe cannot be
// made.
bool catchEndSignals()
{
    // O_NONBLOCK keeps both the handler's write and the loop's drain from ever blocking. O_CLOEXEC
    // keeps the descriptors out of any program started later.
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    // Value-initialised, so sa_flags is zero: no SA_RESETHAND, because the handler restores the
    // old handler itself.
    struct sigaction sa {};
    sa.sa_handler = &onEndSignal;
    sigemptyset(&sa.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
        sigaction(kEndSignals[i], &sa, &g_previous[i]);
    return true;
}

// The progress text of each stage. The trailing empty return covers a value outside the enum.
QString stageText(BenchStage s)
{
    switch (s) {
    case BenchStage::Waiting: return QStringLiteral("waiting for a radio");
    case BenchStage::Identifying: return QStringLiteral("radio found, reading its serial number");
    case BenchStage::BackingUp: return QStringLiteral("keeping a backup");
    case BenchStage::Writing: return QStringLiteral("writing");
    case BenchStage::Verifying: return QStringLiteral("verifying");
    case BenchStage::Present: return QStringLiteral("done; waiting for the radio to go");
    case BenchStage::Finished: return QStringLiteral("ended");
    }
    return {};
}

// An unknown serial number or a radio without a unit prints "-", so every result line keeps the
// same number of space-separated columns.
QString orDash(const QString &s)
{
    return s.isEmpty() ? QStringLiteral("-") : terminalSafe(s);
}

} // namespace

// Everything that can refuse comes first: the link options, the --units/--log pairing, startRun,
// loading the units and opening the log. Only then are the signal handlers installed, so an early
// return never leaves them in place.
static int runBench(Context &c)
{
    LinkOptions o;
    // On failure o.refusal holds the exit status to return.
    if (!readLinkOptions(c, o))
        return o.refusal;
    const auto unitsPath = c.args.value(QStringLiteral("--units"));
    const auto logPath = c.args.value(QStringLiteral("--log"));
    if (unitsPath && !logPath)
        return usageError(c, QStringLiteral("--units needs --log LOG.csv: the log remembers which radio has which "
                                            "unit, so no unit is given twice"));
    // Args has already required the positional CONFIG.dat, so first() has an element.
    const QString config = c.args.positional().first();
    QStringList inputs;
    if (unitsPath)
        inputs << *unitsPath;
    // The log is the one file written here. startRun checks it against the units list (and any
    // other inputs) before any work is done.
    if (const int rc = startRun(c, config, logPath ? QStringList{*logPath} : QStringList{}, inputs); rc != ExitOk)
        return rc;

    // The units are loaded after startRun has loaded CONFIG.dat, because loadUnits tries them
    // against c.state. A bad cell therefore stops the run before any radio is touched.
    UnitsList units;
    if (unitsPath) {
        QString why;
        if (!loadUnits(*unitsPath, c.state, units, why)) {
            c.err << "lx904p-cli: nothing written: " << why << Qt::endl;
            return ExitFailed;
        }
    }
    // The log is opened before the bench starts, since it records each unit before that unit's
    // radio is written.
    BenchLog log;
    if (logPath) {
        if (const Status st = log.open(*logPath); !st) {
            c.err << "lx904p-cli: cannot use the log " << st.error << Qt::endl;
            return ExitFailed;
        }
    }
    if (!catchEndSignals()) {
        c.err << "lx904p-cli: cannot watch for Ctrl-C" << Qt::endl;
        return ExitFailed;
    }

    // The password comes from --password-file first, else from LX904P_PASSWORD, else it stays
    // empty.
    BenchOptions bo;
    bo.ports = o.ports;
    bo.verify = c.args.flag(QStringLiteral("--verify"));
    bo.backup = c.args.flag(QStringLiteral("--backup"));
    bo.yesAll = o.yesAll;
    if (o.filePassword)
        bo.password = *o.filePassword;
    else if (qEnvironmentVariableIsSet("LX904P_PASSWORD"))
        bo.password = qEnvironmentVariable("LX904P_PASSWORD");

    // Without --units or --log the bench gets null pointers. units and log live in this frame,
    // which outlasts the loop.
    Bench bench(c.state, bo, unitsPath ? &units : nullptr, logPath ? &log : nullptr);
    QEventLoop loop;
    // The last stage printed for each port. A repeated call with the same stage prints nothing,
    // while a port going from Present back to Waiting prints again.
    QHash<QString, BenchStage> shown;
    bench.progress = [&](const QString &port, BenchStage stage, int) {
        // Stage changes only: a percentage per block would flood a log file.
        if (shown.contains(port) && shown.value(port) == stage)
            return;
        shown.insert(port, stage);
        c.err << terminalSafe(port) << ": " << stageText(stage) << Qt::endl;
    };
    // Stays true when no radio appeared at all. It becomes false for good once any result is not
    // ok.
    bool allGood = true;
    bench.result = [&](const BenchResult &r) {
        allGood = allGood && r.ok;
        c.out << r.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "  " << terminalSafe(r.port) << "  "
              << orDash(r.serial) << "  " << orDash(r.unit) << "  " << terminalSafe(r.text) << Qt::endl;
    };
    // The only way out of the loop, whether the bench ends by itself or after stop().
    bench.finished = [&] { loop.quit(); };
    QSocketNotifier endSignals(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&endSignals, &QSocketNotifier::activated, &loop, [&] {
        char b[16];
        // Drains every queued byte so the notifier does not fire again for signals already
        // handled. Once the pipe is empty, the non-blocking read returns -1 and the drain ends.
        while (::read(g_signalPipe[0], b, sizeof b) > 0) {
        }
        c.err << "lx904p-cli: ending: every radio in a transfer gets END" << Qt::endl;
        // stop() ends the transfers; the loop keeps running until bench.finished quits it.
        bench.stop();
    });
    c.err << "lx904p-cli: bench: "
          << (o.ports.isEmpty() ? QStringLiteral("watching the USB serial devices")
                                : QStringLiteral("watching ") + o.ports.join(QStringLiteral(", ")))
          << (unitsPath ? QStringLiteral(", %1 units").arg(units.units.size()) : QString())
          << "; Ctrl-C ends" << Qt::endl;
    bench.start();
    loop.exec();
    // Puts back the handlers saved by catchEndSignals, both for a normal end and for the signal
    // whose handler onEndSignal already restored.
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
        sigaction(kEndSignals[i], &g_previous[i], nullptr);
    return allGood ? ExitOk : ExitFailed;
}

static Registrar reg({
    .name = "bench",
    .about = "writes CONFIG.dat into one radio after another until Ctrl-C: each radio that appears on a\n"
             "watched port (a cable plugged in, a port that starts answering) is written at once, then\n"
             "the port waits for that radio to go. One line per radio on stdout (and in the log): time,\n"
             "port, serial number, unit, result. Exit status 1 when any radio failed",
    .options = {{.name = "CONFIG.dat"},
                portOption(Option::Any, QStringLiteral("watch DEV (it may not exist yet, or come and go); give it once\n"
                                                       "per port; without it every USB serial device is watched")),
                {.name = "--units", .value = "UNITS.csv",
                 .help = "per-radio values: each new radio gets the next unit not yet given (see below)"},
                {.name = "--verify", .help = "read each radio back and compare"},
                {.name = "--backup", .help = "read each radio first and keep what it held (in the backups folder)"},
                {.name = "--log", .value = "LOG.csv",
                 .help = "append one line per radio; also the memory of which radio has which unit"},
                {.name = "--yes-all", .help = "also write into a radio set to another band of the same family"},
                {.name = "--password-file", .value = "F",
                 .help = "the radios' programming password, from the first line of F (or LX904P_PASSWORD);\n"
                         "nobody is asked: a radio with a password fails without it"}},
    .notes = "UNITS.csv has a Unit column (each unit once), an optional Channels column (a list as\n"
             "set --channels takes; every channel in use when absent or empty), and columns named as\n"
             "set's fields (IdCode, Power, Name, ...) or Message Line 1 .. Message Line 4. An empty cell\n"
             "leaves that value as CONFIG.dat has it. The whole list is tried on CONFIG.dat first: a value\n"
             "the channel table or message window would refuse stops the bench before any radio, with\n"
             "its line and column. A unit is recorded in the log before its radio is written, so it is\n"
             "never given twice, also after a crash; a radio seen again (same serial number) keeps its\n"
             "unit, also when its write failed.",
    .run = runBench,
    .makeApp = makeLinkApplication,
});

} // namespace lx::cli
