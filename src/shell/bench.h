#pragma once
// A dealer's bench: one configuration written into radio after radio, on
// several ports at once, without a keyboard. Each port waits for a radio to
// appear (its device comes, or it starts answering), reads the radio's serial
// number, gives it its unit (see UnitAssigner), writes that unit's bytes
// (verified when asked), reports one result, and then waits for the radio to
// go before it takes the next. Once, instead of watching, each port writes
// the radio that is there now and ends: the window's "write to several
// radios". Stop ends every transfer with "END", so no radio stays in
// programming mode. The command line and the window run this same core.

#include "link/commands.h"
#include "link/detect.h"
#include "link/qtserialport.h"
#include "link/timer.h"
#include "shell/benchlog.h"
#include "shell/units.h"
#include "state/appstate.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lx {

struct BenchOptions {
    QStringList ports;        // empty: every USB serial device, as they come and go
    bool verify = false;      // read each radio back and compare
    bool backup = false;      // read each radio first and keep what it held
    bool keepGoing = true;    // false: each port once, with the radio there now
    bool yesAll = false;      // also write into a radio of another band of the same family
    std::optional<QString> password;  // the programming password, for radios that ask
    int pollMs = 300;         // how often a waiting port is looked at
};

enum class BenchStage { Waiting, Identifying, BackingUp, Writing, Verifying, Present, Finished };

struct BenchResult {
    QDateTime time;
    QString port;
    QString serial;
    QString unit;
    bool ok = false;
    QString text;  // "written", "written and verified", "failed (why)", "stopped (...)"
};

class Bench {
public:
    // `config` is copied; `units` and `log` (both optional) must outlive the bench.
    Bench(const AppState &config, BenchOptions options, const UnitsList *units = nullptr, BenchLog *log = nullptr);
    ~Bench();
    Bench(const Bench &) = delete;
    Bench &operator=(const Bench &) = delete;

    void start();
    // Ends every transfer cleanly ("END", port closed) and every wait; each
    // radio in a transfer gets a "stopped" result. `finished` follows.
    void stop();
    bool running() const { return running_; }
    bool stopping() const { return stopping_; }

    QStringList ports() const;
    const QList<BenchResult> &results() const { return results_; }

    // A port's stage and, while a transfer runs, its percentage.
    std::function<void(const QString &port, BenchStage stage, int percent)> progress;
    // One per radio: written, verified, failed or stopped.
    std::function<void(const BenchResult &)> result;
    // Once every port has ended (after stop(), or in a run of `keepGoing` false).
    std::function<void()> finished;

private:
    struct Station;
    Station &stationFor(const QString &port);
    void scan();
    void look(Station &st);
    void probe(Station &st, bool forGoing);
    void probed(Station &st, bool forGoing, const link::ProbeResult &r);
    void identify(Station &st);
    void afterIdentify(Station &st, bool ok);
    void backup(Station &st);
    void write(Station &st);
    void verify(Station &st);
    void conclude(Station &st, bool ok, const QString &text);
    void setStage(Station &st, BenchStage stage, int percent = 0);
    void checkFinished();

    // Steps that must run once a transfer has unwound go through the event
    // loop with this as their context, so none runs after the bench is gone.
    QObject ctx_;
    AppState config_;
    BenchOptions opt_;
    const UnitsList *units_;
    BenchLog *log_;
    UnitAssigner assigner_;
    link::QtTimerSource timers_;
    std::unique_ptr<link::OneShotTimer> scan_;
    std::vector<std::unique_ptr<Station>> stations_;
    QList<BenchResult> results_;
    bool running_ = false;
    bool stopping_ = false;
    bool finishedSent_ = false;
};

} // namespace lx
