#pragma once
// Finding the radio: every candidate port is probed at the same time, each by
// its own transfer engine on its own port, with the handshake and the
// identification only. No block is read or written, and "END" leaves the
// radio out of programming mode. A port another program holds is never opened.

#include "link/engine.h"
#include "link/serialport.h"
#include "link/timer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace lx {
struct AppState;
}

namespace lx::link {

// Language ids of the probe's texts.
constexpr int kMsgProbeRadio = 29600;      // "%1: %2, band %3, version %4"
constexpr int kMsgProbeNoAnswer = 29601;
constexpr int kMsgProbeBusy = 29602;
constexpr int kMsgProbeDenied = 29603;
constexpr int kMsgProbeFailed = 29604;     // "%1: cannot be opened (%2)"
constexpr int kMsgProbeNoPorts = 29605;

enum class ProbeOutcome { Radio, NoAnswer, Busy, PermissionDenied, Failed };

struct ProbeResult {
    QString device;
    ProbeOutcome outcome = ProbeOutcome::NoAnswer;
    RadioIdent ident;  // when a radio answered
    QString reason;    // the system's words when the port could not be opened
};

// A serial port the system reports.
struct PresentPort {
    QString device;  // the path to open
    bool usb = false;
};
QList<PresentPort> presentPorts();

// What a search probes: each USB serial device present, then each named port
// that is not one of them (pseudo-terminals and on-board ports only this way).
QStringList probeTargets(const QList<PresentPort> &present, const QStringList &named);

// Why a device must not be opened now, before anything touches it: another
// process holds its lock file (busy), or this user may not use it.
std::optional<ProbeOutcome> refusedBeforeOpen(const QString &device);

// One line for the user, in the language of `s`.
QString probeText(const AppState &s, const ProbeResult &r);

class PortDetector {
public:
    using MakePort = std::function<std::unique_ptr<SerialPort>()>;
    // `makePort` defaults to the Qt serial port.
    explicit PortDetector(TimerSource &timers, MakePort makePort = {});
    // A probe still running is ended with "END" and its port closed.
    ~PortDetector();
    PortDetector(const PortDetector &) = delete;
    PortDetector &operator=(const PortDetector &) = delete;

    // Probes every device at once; false (and nothing started) while a search runs.
    bool start(const QStringList &devices, int flowControl = FlowNone);
    bool running() const;
    // In the order of the devices given; complete once `finished` has run.
    const QList<ProbeResult> &results() const { return results_; }
    // True when at least one radio answered.
    bool found() const;

    // After each port's result, and once when every port has one. Neither may
    // destroy the detector.
    std::function<void(int index)> portDone;
    std::function<void()> finished;

private:
    struct Probe;
    void settle(int index);

    TimerSource &timers_;
    MakePort makePort_;
    std::vector<std::unique_ptr<Probe>> probes_;
    QList<ProbeResult> results_;
    QList<bool> settled_;
    int open_ = 0;  // probes without a result
    bool starting_ = false;
    bool closing_ = false;
};

} // namespace lx::link
