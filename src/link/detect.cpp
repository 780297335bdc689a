/*
 * Probes several serial devices at once for a radio. Each device gets a Probe with its own scratch
 * AppState, port and TransferEngine, which runs a radio-info transfer. results_ holds one entry
 * per device, in the order given. An entry starts as NoAnswer: it is set when the device is
 * refused before opening or fails to open, or it becomes Radio when the engine identifies one.
 * Every probe ends in settle, which counts open_ down and reports portDone. finished fires once,
 * when open_ reaches zero, and is held back while start is still looping.
 */
#include "link/detect.h"
#include "link/ports.h"
#include "link/qtserialport.h"
#include "model/band.h"
#include "state/appstate.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace lx::link {

namespace {

// Keeps why the port could not be opened and declines every question: a probe
// never waits for a user, and the retry of the identification is not wanted.
struct ProbePrompt final : UserPrompt {
    Answer ask(const Prompt &p) override
    {
        // Only the first port failure is kept, with "?" when the prompt carries no detail; Ok-only
        // notices get Ok, every question gets Cancel.
        if (p.id == kMsgPortFailed && openFailure.isEmpty())
            openFailure = p.detail.isEmpty() ? QStringLiteral("?") : p.detail;
        return p.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    QString openFailure;
};

// The system's words without the leading "DEVICE: " that the line names anyway.
QString reasonWithoutPort(const QString &device, const QString &text)
{
    // For device "/dev/ttyUSB0" and text "/dev/ttyUSB0: Permission denied" this returns
    // "Permission denied".
    const QString named = device + QLatin1String(": ");
    return text.startsWith(named) ? text.mid(named.size()) : text;
}

bool isUsbName(const QString &name)
{
    // Such names count as USB even when the system reports no vendor id.
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

} // namespace

// Heap-allocated, so the state, port and prompt that the engine holds references to keep their
// addresses when probes_ is reordered or grows.
struct PortDetector::Probe {
    AppState state;  // a scratch state: the probe touches nothing of the user's
    std::unique_ptr<SerialPort> port;
    std::unique_ptr<TransferEngine> engine;
    ProbePrompt prompt;
    bool answered = false;
};

QList<PresentPort> presentPorts()
{
    QList<PresentPort> out;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        out << PresentPort{info.systemLocation(), info.hasVendorIdentifier() || isUsbName(info.portName())};
    return out;
}

QStringList probeTargets(const QList<PresentPort> &present, const QStringList &named)
{
    // USB ports come first, sorted; named devices follow in the order given, and a name that makes
    // repeatedPort find a repeat is dropped again.
    QStringList out;
    for (const PresentPort &p : present)
        if (p.usb)
            out << p.device;
    out.sort();
    for (const QString &n : named) {
        out << n;
        // A name for a device already listed (a link such as /dev/serial/by-id/...)
        // would open it twice at once.
        if (repeatedPort(out) >= 0)
            out.removeLast();
    }
    return out;
}

std::optional<ProbeOutcome> refusedBeforeOpen(const QString &device)
{
    // Access is checked first; then a lock file whose holder has a positive pid and has not ended
    // makes the port Busy.
    if (deviceAccessDenied(device))
        return ProbeOutcome::PermissionDenied;
    // Opening a port that another program has locked would take the line from
    // under it (the lock is advisory, and root passes an exclusive open).
    const LockHolder h = lockHolder(serialLockFile(device));
    if (h.exists && !h.ended && h.pid > 0)
        return ProbeOutcome::Busy;
    return std::nullopt;
}

QString probeText(const AppState &s, const ProbeResult &r)
{
    // CR LF in a language text becomes a space, so each result stays on one line.
    auto text = [&](int id) { return s.langText(id).replace(QLatin1String("\r\n"), QLatin1String(" ")); };
    switch (r.outcome) {
    case ProbeOutcome::Radio: {
        QString band = BandTextOf(r.ident.bandIndex);
        // A band index with no name is shown as its number.
        if (band.isEmpty())
            band = QString::number(r.ident.bandIndex);
        return text(kMsgProbeRadio).arg(r.device, ModelDisplayName(r.ident.model), band, r.ident.version);
    }
    case ProbeOutcome::NoAnswer: return text(kMsgProbeNoAnswer).arg(r.device);
    case ProbeOutcome::Busy: return text(kMsgProbeBusy).arg(r.device);
    case ProbeOutcome::PermissionDenied: return text(kMsgProbeDenied).arg(r.device);
    case ProbeOutcome::Failed: return text(kMsgProbeFailed).arg(r.device, r.reason);
    }
    // For a value outside the listed outcomes only the device is returned.
    return r.device;
}

PortDetector::PortDetector(TimerSource &timers, MakePort makePort)
    : timers_(timers), makePort_(std::move(makePort))
{
    if (!makePort_)
        makePort_ = [] { return std::make_unique<QtSerialPort>(); };
}

PortDetector::~PortDetector()
{
    // closing_ is set first, so the finished callbacks that finishTransfer triggers here settle
    // nothing.
    closing_ = true;
    for (auto &p : probes_)
        if (p && p->engine && p->engine->running())
            p->engine->finishTransfer(false);
}

bool PortDetector::running() const
{
    // Running while any device is still unsettled.
    return open_ > 0;
}

bool PortDetector::found() const
{
    return std::any_of(results_.cbegin(), results_.cend(),
                       [](const ProbeResult &r) { return r.outcome == ProbeOutcome::Radio; });
}

bool PortDetector::start(const QStringList &devices, int flowControl)
{
    // A second start while probes are open is refused.
    if (running())
        return false;
    probes_.clear();
    results_.clear();
    // One settled flag per device makes each index settle once at most.
    settled_.fill(false, devices.size());
    starting_ = true;
    // All result slots and probe slots exist before any probe starts, so a callback by index
    // always finds its entry.
    open_ = int(devices.size());
    for (int i = 0; i < devices.size(); ++i) {
        results_ << ProbeResult{devices[i], ProbeOutcome::NoAnswer, {}, {}};
        probes_.push_back(nullptr);
    }
    for (int i = 0; i < devices.size(); ++i) {
        ProbeResult &r = results_[i];
        // Refused devices are settled without ever opening a port.
        if (const auto refused = refusedBeforeOpen(r.device)) {
            r.outcome = *refused;
            settle(i);
            continue;
        }
        auto p = std::make_unique<Probe>();
        p->port = makePort_();
        p->state.port.comDevice = r.device;
        p->state.port.handshaking = flowControl;
        p->engine = std::make_unique<TransferEngine>(p->state, *p->port, timers_, &p->prompt, nullptr);
        p->engine->setKind(TransferKind::RadioInfo);
        // Identification only records the radio; the engine's finished callback settles the probe
        // whether or not the transfer went well, and the Radio outcome stays.
        p->engine->identified = [this, i](const RadioIdent &id) {
            results_[i].outcome = ProbeOutcome::Radio;
            results_[i].ident = id;
        };
        p->engine->finished = [this, i](TransferKind, bool) { settle(i); };
        Probe &probe = *p;
        probes_[std::size_t(i)] = std::move(p);
        // Classifies the open failure: a device that no longer exists or an unclassified failure
        // gives Failed with the system's reason, lacking access gives PermissionDenied, and a lock
        // taken meanwhile or "in use" gives Busy.
        if (!probe.engine->openTransferPort()) {
            const QFileInfo fi(r.device);
            if (!fi.exists()) {
                r.outcome = ProbeOutcome::Failed;
                r.reason = reasonWithoutPort(r.device, probe.prompt.openFailure);
            } else if (deviceAccessDenied(r.device)) {
                r.outcome = ProbeOutcome::PermissionDenied;
            } else if (refusedBeforeOpen(r.device) == ProbeOutcome::Busy ||
                       probe.prompt.openFailure.contains(QLatin1String("in use"))) {
                // Locked meanwhile, or held with an exclusive open.
                r.outcome = ProbeOutcome::Busy;
            } else {
                r.outcome = ProbeOutcome::Failed;
                r.reason = reasonWithoutPort(r.device, probe.prompt.openFailure);
            }
            settle(i);
            continue;
        }
        // The transfer runs in the event loop; its finished callback settles this index.
        probe.engine->startTransfer();
    }
    starting_ = false;
    // When every device settled during the loop, finished is called here, once, because settle
    // held it back while starting_ was set.
    if (open_ == 0 && finished)
        finished();
    return true;
}

void PortDetector::settle(int index)
{
    // Ignores calls during destruction, indexes out of range and indexes already settled.
    if (closing_ || index < 0 || index >= int(settled_.size()) || settled_[index])
        return;
    settled_[index] = true;
    --open_;
    if (portDone)
        portDone(index);
    if (open_ == 0 && !starting_ && finished)
        finished();
}

} // namespace lx::link
