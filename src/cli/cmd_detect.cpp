/*
 * Runs the detect command: each named port is checked for a device name, a fresh state is started
 * without a data file, and the probe targets are gathered from the USB serial devices present plus
 * the named ports. A PortDetector then probes them all while a local event loop runs until its
 * finished callback. Each result becomes one line on stdout, and the exit status tells whether any
 * radio answered.
 */
#include "cli/cli.h"
#include "cli/linkrun.h"
#include "link/detect.h"
#include "link/timer.h"
#include "model/terminaltext.h"

#include <QEventLoop>

namespace lx::cli {

// Probes every USB serial device and each named port at once and prints one
// line per port: the radio that answered, or why none did.
static int runDetect(Context &c)
{
    QStringList named;
    // --port may be given any number of times. A blank value is a usage error, raised before
    // startRun touches the state.
    for (const QString &p : c.args.values(QStringLiteral("--port"))) {
        if (p.trimmed().isEmpty())
            return usageError(c, QStringLiteral("--port needs a device"));
        named << p;
    }
    if (const int rc = startRun(c, {}); rc != ExitOk)
        return rc;

    const QStringList targets = link::probeTargets(link::presentPorts(), named);
    if (targets.isEmpty()) {
        c.err << c.state.langText(link::kMsgProbeNoPorts) << Qt::endl;
        return ExitFailed;
    }
    link::QtTimerSource timers;
    link::PortDetector detector(timers);
    QEventLoop loop;
    // The quit is queued so that it takes effect once exec() is running. A quit() issued before
    // exec() starts does not end the loop that exec() then runs.
    detector.finished = [&] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); };
    detector.start(targets, c.state.port.handshaking);
    // When the detector has already finished inside start(), the loop is not entered at all.
    if (detector.running())
        loop.exec();
    for (const link::ProbeResult &r : detector.results())
        c.out << terminalSafe(link::probeText(c.state, r)) << '\n';
    // Exit 0 when at least one radio answered, else 1; ports that did not answer are still listed
    // above.
    return detector.found() ? ExitOk : ExitFailed;
}

static Registrar reg({
    .name = "detect",
    .about = "looks for radios on every USB serial device present and on each port named, all at once,\n"
             "with the identification alone (nothing is read or written); prints one line per port:\n"
             "the model, band and version that answered, or why none did (no answer, busy, permission\n"
             "denied). Exit status 0 when at least one radio answered",
    .options = {{.name = "--port", .value = "DEV",
                 .help = "also probe DEV (a pseudo-terminal or on-board port is probed only when named)",
                 .occurs = Option::Any},
                {.name = "--lang", .value = "en|zh"}},
    .run = runDetect,
    .makeApp = makeLinkApplication,
});

} // namespace lx::cli
