/*
 * Runs an unattended programming bench. Each serial port gets a Station holding its own
 * configuration copy, transfer engine and command runner. The bench moves each station through
 * stages: Waiting, Identifying, an optional BackingUp, Writing, an optional Verifying, then
 * Present or Finished. Every asynchronous completion is reposted through the event loop on ctx_.
 * Each repost first checks that the station is still in the stage that started it, so a late
 * completion is ignored. conclude reports one result per radio, and checkFinished announces the
 * end once every station is Finished.
 */
#include "shell/bench.h"
#include "link/backup.h"
#include "link/ports.h"
#include "link/verify.h"
#include "model/radiotext.h"
#include "state/recordinvariants.h"

#include <QFileInfo>
#include <QTimer>

namespace lx {

namespace {

// The words of a prompt on one line, for a result.
QString promptText(const AppState &s, const Prompt &p)
{
    // The text comes from p.text, else from the language text for the id, else a generic "message
    // N". Line breaks are flattened so that a result stays on one line.
    QString t = p.text.isEmpty() ? s.langText(p.id) : p.text;
    if (t.isEmpty() && p.id)
        t = QStringLiteral("message %1").arg(p.id);
    t.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!p.detail.isEmpty())
        t += QStringLiteral(" (%1)").arg(p.detail);
    return t.trimmed();
}

// A port is looked at only when its device is there (a link to a missing
// device counts as missing) and nobody else holds it.
bool portPresent(const QString &port)
{
    return QFileInfo::exists(port) && !link::refusedBeforeOpen(port);
}

// A radio left in place is probed on every fourth look: looks one to three only re-arm the poll
// timer.
constexpr int kLooksPerProbe = 4;

} // namespace

namespace {

// Answers for a bench: nobody sits at the keyboard. The write is what the
// bench is for; every other question is declined and remembered as the reason.
class StationPrompt final : public UserPrompt {
public:
    // `stopping` is held by reference, so the answers follow the bench's current stop flag rather
    // than its value at construction.
    StationPrompt(const AppState &s, const BenchOptions &o, const bool &stopping)
        : s_(s), opt_(o), stopping_(stopping)
    {
    }
    Answer ask(const Prompt &p) override
    {
        // Read and write confirmations are accepted, or cancelled once the bench is stopping.
        if (p.id == link::kMsgConfirmWrite || p.id == link::kMsgConfirmRead)
            return stopping_ ? Answer::Cancel : Answer::Ok;
        // The completion message of a read or write is not a failure.
        if (p.buttons == Buttons::Ok
            && (p.id == link::kMsgNoAnswer + int(link::TransferKind::Read)
                || p.id == link::kMsgNoAnswer + int(link::TransferKind::Write)))
            return Answer::Ok;
        // Every remaining prompt is remembered in `last`, so that Station::failure can give it as
        // the reason.
        last = promptText(s_, p);
        // The same-band-family question is accepted only when yesAll was given.
        if (p.id == link::kMsgSameBandFamily && opt_.yesAll && !stopping_)
            return Answer::Ok;
        // Otherwise an OK-only message is acknowledged, a yes/no question is declined and anything
        // else is cancelled.
        switch (p.buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        default: return Answer::Cancel;
        }
    }
    QString last;

private:
    const AppState &s_;
    const BenchOptions &opt_;
    const bool &stopping_;
};

class StationUi final : public link::TransferUi {
public:
    // Set by Bench::stationFor to forward percentages to the bench's progress callback.
    std::function<void(int)> onProgress;
    const BenchOptions *opt = nullptr;
    QString failure;

    void showProgress(link::TransferKind) override
    {
        visible_ = true;
        setProgress(0);
    }
    void closeProgress() override { visible_ = false; }
    bool progressVisible() const override { return visible_; }
    void setProgress(int percent) override
    {
        if (onProgress)
            onProgress(percent);
    }
    bool requestPassword(AppState &s) override
    {
        // Without a password option the request fails. The reason goes into `failure`, which
        // Station::failure prefers over any prompt text.
        if (!opt || !opt->password) {
            failure = QStringLiteral("the radio has a programming password and none was given");
            return false;
        }
        s.ProgramPassword = link::normalisedPassword(*opt->password);
        return true;
    }

private:
    bool visible_ = false;
};

} // namespace

struct Bench::Station {
    // `prompt` is built from `state`, which is declared earlier and so is already constructed. The
    // engine and commands are created in the body, after `serial` and `ui` exist.
    Station(const QString &device, const AppState &config, const BenchOptions &o, const bool &stopping,
            link::TimerSource &timers)
        : port(device), state(config), prompt(state, o, stopping)
    {
        ui.opt = &o;
        state.port.comDevice = port;
        engine = std::make_unique<link::TransferEngine>(state, serial, timers, &prompt, &ui);
        // The launcher launches nothing and reports false.
        engine->launcher = [](const QString &) { return false; };
        commands = std::make_unique<link::RadioCommands>(state, *engine, timers, &prompt, &ui);
        commands->setEditorCommitWait(0);
        poll = timers.create();
    }
    ~Station()
    {
        // The detector goes first. A transfer still running is then ended as failed.
        detector.reset();
        if (engine->running())
            engine->finishTransfer(false);
    }

    // Why the last transfer failed, as the radio or the port said it.
    QString failure() const
    {
        // Preference order: the UI's own failure, then the last declined prompt, then a generic
        // text.
        if (!ui.failure.isEmpty())
            return ui.failure;
        return prompt.last.isEmpty() ? QStringLiteral("the transfer did not complete") : prompt.last;
    }

    QString port;
    BenchStage stage = BenchStage::Waiting;
    AppState state;  // the configuration of the radio at hand: the bench's own plus its unit
    StationPrompt prompt;
    StationUi ui;
    link::QtSerialPort serial;
    std::unique_ptr<link::TransferEngine> engine;
    std::unique_ptr<link::RadioCommands> commands;
    std::unique_ptr<link::PortDetector> detector;
    std::unique_ptr<link::OneShotTimer> poll;
    QString serialNo;
    QString unit;
    link::Image written{};
    int quietLooks = 0;  // looks at a present radio's device since it was last asked
};

// The scan timer is created from timers_ and calls scan() each time it fires.
Bench::Bench(const AppState &config, BenchOptions options, const UnitsList *units, BenchLog *log)
    : config_(config), opt_(std::move(options)), units_(units), log_(log), assigner_(units, log),
      scan_(timers_.create())
{
    scan_->onTimeout = [this] { scan(); };
}

Bench::~Bench()
{
    // Each station ends its transfer with "END" as it goes.
    stopping_ = true;
    // stopping_ is set before the stations are destroyed, so any confirmation asked during
    // teardown is cancelled.
    stations_.clear();
}

QStringList Bench::ports() const
{
    QStringList out;
    for (const auto &st : stations_)
        out << st->port;
    return out;
}

Bench::Station &Bench::stationFor(const QString &port)
{
    for (auto &st : stations_)
        if (st->port == port)
            return *st;
    // The lambdas capture `st` by reference. This stays valid because each Station lives behind a
    // unique_ptr and does not move when stations_ grows.
    stations_.push_back(std::make_unique<Station>(port, config_, opt_, stopping_, timers_));
    Station &st = *stations_.back();
    st.poll->onTimeout = [this, &st] { look(st); };
    st.ui.onProgress = [this, &st](int percent) {
        if (progress)
            progress(st.port, st.stage, percent);
    };
    return st;
}

void Bench::start()
{
    if (running_)
        return;
    running_ = true;
    stopping_ = false;
    finishedSent_ = false;
    // Explicit ports are used as given. Otherwise every USB serial port present now gets a
    // station.
    QStringList ports = opt_.ports;
    if (ports.isEmpty())
        for (const link::PresentPort &p : link::presentPorts())
            if (p.usb)
                ports << p.device;
    for (const QString &p : ports)
        look(stationFor(p));
    // The periodic scan for new devices runs only when no ports were given and keepGoing is set,
    // every three poll periods.
    if (opt_.ports.isEmpty() && opt_.keepGoing)
        scan_->start(opt_.pollMs * 3);
    // With no stations and no keepGoing, this announces finished at once.
    checkFinished();
}

// A new USB serial device gets a station of its own.
void Bench::scan()
{
    if (stopping_)
        return;
    for (const link::PresentPort &p : link::presentPorts()) {
        // Stations are never removed, so a port seen once keeps its station and is skipped here.
        if (!p.usb || ports().contains(p.device))
            continue;
        look(stationFor(p.device));
    }
    scan_->start(opt_.pollMs * 3);
}

void Bench::setStage(Station &st, BenchStage stage, int percent)
{
    st.stage = stage;
    if (progress)
        progress(st.port, stage, percent);
}

// Waiting for a radio to appear, or (Present) for the one written to go.
void Bench::look(Station &st)
{
    if (stopping_ || st.stage == BenchStage::Finished)
        return;
    const bool going = st.stage == BenchStage::Present;
    // A single-run bench probes once, without checking whether the device exists.
    if (!opt_.keepGoing && !going) {
        probe(st, false);
        return;
    }
    if (!portPresent(st.port)) {
        // Present with the device file still there: the port is held elsewhere, so the stage stays
        // Present.
        if (going && QFileInfo::exists(st.port)) {
            // Held by another program: the radio may still be there.
            st.poll->start(opt_.pollMs);
            return;
        }
        // The radio has gone, so the station waits for the next one.
        if (going)
            setStage(st, BenchStage::Waiting);
        st.poll->start(opt_.pollMs);
        return;
    }
    // A radio left on the cable is asked who it is only now and then: each
    // question takes it into programming mode and out again.
    if (going && ++st.quietLooks < kLooksPerProbe) {
        st.poll->start(opt_.pollMs);
        return;
    }
    // The count restarts so that the next probe again comes after four looks.
    st.quietLooks = 0;
    probe(st, going);
}

void Bench::probe(Station &st, bool forGoing)
{
    // A fresh detector per probe replaces any earlier one.
    st.detector = std::make_unique<link::PortDetector>(timers_);
    st.detector->finished = [this, &st, forGoing] {
        // value(0) gives a default ProbeResult when the detector produced no results.
        const link::ProbeResult r = st.detector->results().value(0);
        // The detector is done with its port; it goes from the event loop.
        QTimer::singleShot(0, &ctx_, [this, &st, forGoing, r] {
            st.detector.reset();
            probed(st, forGoing, r);
        });
    };
    st.detector->start({st.port}, config_.port.handshaking);
}

void Bench::probed(Station &st, bool forGoing, const link::ProbeResult &r)
{
    // A probe that ends after stop only marks the station Finished.
    if (stopping_) {
        setStage(st, BenchStage::Finished);
        checkFinished();
        return;
    }
    const bool radio = r.outcome == link::ProbeOutcome::Radio;
    if (forGoing) {
        // Still there (or held by someone): look again later.
        if (radio || r.outcome == link::ProbeOutcome::Busy) {
            st.poll->start(opt_.pollMs);
            return;
        }
        setStage(st, BenchStage::Waiting);
        st.poll->start(opt_.pollMs);
        return;
    }
    if (radio) {
        identify(st);
        return;
    }
    // Without keepGoing, a port without a radio ends in a failed result. With keepGoing the port
    // is simply looked at again.
    if (!opt_.keepGoing) {
        st.serialNo.clear();
        st.unit.clear();
        conclude(st, false, QStringLiteral("failed (%1)").arg(link::probeText(config_, r)));
        return;
    }
    st.poll->start(opt_.pollMs);
}

void Bench::identify(Station &st)
{
    // Each radio starts from the bench's own configuration, so a previous unit's changes never
    // carry over.
    st.state = config_;
    st.state.port.comDevice = st.port;
    st.serialNo.clear();
    st.unit.clear();
    st.prompt.last.clear();
    st.ui.failure.clear();
    setStage(st, BenchStage::Identifying);
    st.commands->done = [this, &st](link::TransferKind, bool ok) {
        QTimer::singleShot(0, &ctx_, [this, &st, ok] { afterIdentify(st, ok); });
    };
    // If readRadioInfo does not start and no transfer runs, a failure is posted. The stage check
    // keeps it from firing when a `done` has already moved the station on.
    if (!st.commands->readRadioInfo() && !st.engine->running())
        QTimer::singleShot(0, &ctx_, [this, &st] {
            if (st.stage == BenchStage::Identifying)
                afterIdentify(st, false);
        });
}

void Bench::afterIdentify(Station &st, bool ok)
{
    // A callback for a stage already left is ignored.
    if (st.stage != BenchStage::Identifying)
        return;
    if (stopping_) {
        conclude(st, false, QStringLiteral("stopped (nothing written)"));
        return;
    }
    if (!ok) {
        conclude(st, false,
                 QStringLiteral("failed (the radio information could not be read: %1)").arg(st.failure()));
        return;
    }
    st.serialNo = DecodeRadioText(st.state.radioInfo.SerialNo.trimmedBytes(), false);
    // With a units list, the radio's serial number and port pick a unit, whose settings are
    // applied to this station's configuration copy.
    if (assigner_.hasUnits()) {
        QString why;
        const Unit *u = assigner_.assign(st.serialNo, st.port, why);
        if (!u) {
            conclude(st, false, QStringLiteral("failed (nothing written: %1)").arg(why));
            return;
        }
        st.unit = u->name;
        if (!applyUnit(st.state, *u, why)) {
            conclude(st, false, QStringLiteral("failed (nothing written: %1)").arg(why));
            return;
        }
    }
    // The whole record is checked before anything touches the radio; a broken rule ends this radio
    // with nothing written.
    if (const QString broken = CheckRecord(st.state.WorkData, st.state.band); !broken.isEmpty()) {
        conclude(st, false, QStringLiteral("failed (nothing written: the configuration breaks a rule: %1)").arg(broken));
        return;
    }
    if (opt_.backup)
        backup(st);
    else
        write(st);
}

void Bench::backup(Station &st)
{
    setStage(st, BenchStage::BackingUp);
    st.commands->done = [this, &st](link::TransferKind, bool ok) {
        QTimer::singleShot(0, &ctx_, [this, &st, ok] {
            if (st.stage != BenchStage::BackingUp)
                return;
            if (stopping_) {
                conclude(st, false, QStringLiteral("stopped (nothing written)"));
                return;
            }
            if (!ok) {
                conclude(st, false, QStringLiteral("failed (nothing written: the radio could not be read for the "
                                                   "backup: %1)").arg(st.failure()));
                return;
            }
            // The backup is kept from the image just read, with the current time and the serial
            // number.
            const link::Backup b = link::keepBackup(st.state, st.commands->image(), QDateTime::currentDateTime(),
                                                    st.serialNo);
            if (!b.status) {
                conclude(st, false,
                         QStringLiteral("failed (nothing written: the backup could not be kept: %1)").arg(b.status.error));
                return;
            }
            write(st);
        });
    };
    // If the read cannot start, the station fails here, guarded by the same stage check.
    if (!st.commands->readBack())
        QTimer::singleShot(0, &ctx_, [this, &st] {
            if (st.stage == BenchStage::BackingUp)
                conclude(st, false, QStringLiteral("failed (nothing written: %1)").arg(st.failure()));
        });
}

void Bench::write(Station &st)
{
    setStage(st, BenchStage::Writing);
    st.commands->done = [this, &st](link::TransferKind, bool ok) {
        QTimer::singleShot(0, &ctx_, [this, &st, ok] {
            if (st.stage != BenchStage::Writing)
                return;
            // A write that succeeds while stopping still counts as written; only verification is
            // skipped.
            if (stopping_ && !ok) {
                conclude(st, false, QStringLiteral("stopped (not written: the radio may hold part of it; write it "
                                                   "again)"));
                return;
            }
            if (!ok) {
                conclude(st, false, QStringLiteral("failed (%1)").arg(st.failure()));
                return;
            }
            // The written image is kept so that verify can compare it with what is read back.
            st.written = st.commands->writtenImage();
            if (opt_.verify && !stopping_)
                verify(st);
            else
                conclude(st, true, QStringLiteral("written"));
        });
    };
    if (!st.commands->writeToRadio())
        QTimer::singleShot(0, &ctx_, [this, &st] {
            if (st.stage == BenchStage::Writing)
                conclude(st, false, QStringLiteral("failed (%1)").arg(st.failure()));
        });
}

void Bench::verify(Station &st)
{
    setStage(st, BenchStage::Verifying);
    st.commands->done = [this, &st](link::TransferKind, bool ok) {
        QTimer::singleShot(0, &ctx_, [this, &st, ok] {
            if (st.stage != BenchStage::Verifying)
                return;
            if (!ok) {
                conclude(st, false, stopping_ ? QStringLiteral("stopped (written, not verified)")
                                              : QStringLiteral("failed (written, but the radio could not be read "
                                                               "back: %1)").arg(st.failure()));
                return;
            }
            // Any block where the written and read-back images differ fails the radio. Only the
            // first line of the verification text goes into the result.
            const QList<int> blocks = link::differingBlocks(st.written, st.commands->image());
            if (blocks.isEmpty()) {
                conclude(st, true, QStringLiteral("written and verified"));
                return;
            }
            const QString text = link::verifyText(blocks, [this](int id) { return config_.langText(id); });
            conclude(st, false, QStringLiteral("failed (%1)").arg(text.section(QLatin1Char('\n'), 0, 0).trimmed()));
        });
    };
    if (!st.commands->readBack())
        QTimer::singleShot(0, &ctx_, [this, &st] {
            if (st.stage == BenchStage::Verifying)
                conclude(st, false, QStringLiteral("failed (written, but the radio could not be read back: %1)")
                                        .arg(st.failure()));
        });
}

void Bench::conclude(Station &st, bool ok, const QString &text)
{
    // A log failure is appended to the result text but leaves the ok flag as it was.
    BenchResult r{QDateTime::currentDateTime(), st.port, st.serialNo, st.unit, ok, text};
    if (log_ && log_->isOpen()) {
        if (const Status s = log_->append({r.time, r.port, r.serial, r.unit, r.text}); !s) {
            r.text += QStringLiteral("; the log could not be written: ") + s.error;
        }
    }
    results_ << r;
    if (result)
        result(r);
    // A stopping or single-run bench finishes the station. Otherwise the station waits in Present
    // for this radio to leave.
    if (stopping_ || !opt_.keepGoing) {
        setStage(st, BenchStage::Finished);
        checkFinished();
        return;
    }
    // The next radio on this port comes once this one has gone.
    setStage(st, BenchStage::Present);
    st.poll->start(opt_.pollMs);
}

void Bench::stop()
{
    if (!running_ || stopping_)
        return;
    stopping_ = true;
    scan_->stop();
    for (auto &st : stations_) {
        st->poll->stop();
        // A probing station is finished at once by dropping its detector.
        if (st->detector) {
            // Its probe gets "END" as it goes.
            st->detector.reset();
            setStage(*st, BenchStage::Finished);
            continue;
        }
        // A running transfer is ended as failed; its `done` callback then concludes the radio.
        if (st->engine->running()) {
            // The transfer's end reports through `done` and concludes the radio.
            st->engine->finishTransfer(false);
            continue;
        }
        // Idle stations are marked Finished. A station whose commands are busy without a running
        // engine is left for its own callback.
        if (!st->commands->busy() && st->stage != BenchStage::Finished)
            setStage(*st, BenchStage::Finished);
    }
    checkFinished();
}

void Bench::checkFinished()
{
    if (!running_ || finishedSent_)
        return;
    for (const auto &st : stations_)
        if (st->stage != BenchStage::Finished)
            return;
    if (!stopping_ && opt_.keepGoing)
        return;  // a bench watching for devices has no end of its own
    finishedSent_ = true;
    // finishedSent_ keeps this from being posted twice. running_ is cleared only in the posted
    // call, just before `finished` runs.
    QTimer::singleShot(0, &ctx_, [this] {
        running_ = false;
        if (finished)
            finished();
    });
}

} // namespace lx
