#pragma once
// Fakes for the radio link: a manual clock that owns one-shot timers and
// scheduled deliveries, and a serial port whose far end is a callback. Nothing
// waits for real time: advancing the clock runs what falls due, in order.

#include "link/serialport.h"
#include "link/timer.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace lx::test {

class ManualClock final : public link::TimerSource {
public:
    ~ManualClock() override
    {
        for (Timer *t : timers_)
            t->clock_ = nullptr;
    }

    std::unique_ptr<link::OneShotTimer> create() override { return std::make_unique<Timer>(this); }

    std::int64_t now() const { return now_; }

    // Runs `fn` `delayMs` from now (a reply on its way, for instance).
    void post(std::int64_t delayMs, std::function<void()> fn)
    {
        posted_.push_back({now_ + delayMs, seq_++, std::move(fn)});
    }

    // Moves time forward by `ms`, firing every timer and posted call that falls due.
    void advance(std::int64_t ms)
    {
        const std::int64_t end = now_ + ms;
        while (runNext(end)) {
        }
        now_ = end;
    }

    // Runs the one timer or posted call that falls due first, however far
    // ahead; false when nothing is scheduled.
    bool step() { return runNext(std::numeric_limits<std::int64_t>::max()); }

    // Runs until nothing is scheduled; false when `limitMs` passed first.
    bool runUntilIdle(std::int64_t limitMs = 3'600'000)
    {
        const std::int64_t end = now_ + limitMs;
        while (runNext(end)) {
        }
        if (!pending())
            return true;
        now_ = end;
        return false;
    }

    bool pending() const
    {
        return !posted_.empty() || std::any_of(timers_.begin(), timers_.end(), [](Timer *t) { return t->active_; });
    }

private:
    struct Timer final : link::OneShotTimer {
        explicit Timer(ManualClock *c) : clock_(c) { clock_->timers_.push_back(this); }
        ~Timer() override
        {
            if (clock_)
                clock_->timers_.erase(std::find(clock_->timers_.begin(), clock_->timers_.end(), this));
        }
        void start(int ms) override
        {
            active_ = true;
            due_ = clock_->now_ + ms;
            seq_ = clock_->seq_++;
        }
        void stop() override { active_ = false; }
        bool isActive() const override { return active_; }

        ManualClock *clock_;
        bool active_ = false;
        std::int64_t due_ = 0;
        std::uint64_t seq_ = 0;
    };
    struct Posted {
        std::int64_t due;
        std::uint64_t seq;
        std::function<void()> fn;
    };

    bool runNext(std::int64_t end)
    {
        Timer *timer = nullptr;
        for (Timer *t : timers_)
            if (t->active_ && t->due_ <= end && (!timer || std::pair(t->due_, t->seq_) < std::pair(timer->due_, timer->seq_)))
                timer = t;
        auto post = std::min_element(posted_.begin(), posted_.end(), [](const Posted &a, const Posted &b) {
            return std::pair(a.due, a.seq) < std::pair(b.due, b.seq);
        });
        const bool postDue = post != posted_.end() && post->due <= end;
        if (postDue && (!timer || std::pair(post->due, post->seq) < std::pair(timer->due_, timer->seq_))) {
            now_ = std::max(now_, post->due);
            auto fn = std::move(post->fn);
            posted_.erase(post);
            fn();
            return true;
        }
        if (!timer)
            return false;
        now_ = std::max(now_, timer->due_);
        timer->active_ = false;
        if (timer->onTimeout)
            timer->onTimeout();
        return true;
    }

    std::int64_t now_ = 0;
    std::uint64_t seq_ = 0;
    std::vector<Timer *> timers_;
    std::vector<Posted> posted_;
};

// A serial port whose line ends in `peer`: every write is handed to it, and
// whatever it returns arrives `replyDelayMs` later. The receive threshold
// behaves as the Qt adapter's: the event fires when at least n bytes wait.
class FakePort final : public link::SerialPort {
public:
    explicit FakePort(ManualClock &clock) : clock_(clock) {}

    void setConfig(const link::PortConfig &c) override { config_ = c; }
    link::PortConfig config() const override { return config_; }
    Status open() override
    {
        ++opens;
        if (!openResult)
            return openResult;
        open_ = true;
        return Status::success();
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void setReceiveThreshold(int n) override { threshold_ = n; }
    int receiveThreshold() const override { return threshold_; }
    QByteArray takeAll() override
    {
        QByteArray b = buffer_;
        buffer_.clear();
        return b;
    }
    void discardInput() override { buffer_.clear(); }
    void discardOutput() override {}
    bool write(const QByteArray &bytes) override
    {
        if (!open_)
            return false;
        written.append(bytes);
        writeTimes.append(clock_.now());
        if (peer) {
            const QByteArray reply = peer(bytes);
            if (!reply.isEmpty())
                deliverLater(reply);
        }
        return true;
    }

    // Bytes that arrive on the line now.
    void deliver(const QByteArray &bytes)
    {
        if (!open_)
            return;
        buffer_.append(bytes);
        if (threshold_ > 0 && buffer_.size() >= threshold_ && onEvent)
            onEvent(link::PortEvent::Received);
    }
    void deliverLater(const QByteArray &bytes, std::int64_t delayMs = -1)
    {
        clock_.post(delayMs < 0 ? replyDelayMs : delayMs, [this, bytes] { deliver(bytes); });
    }

    std::function<QByteArray(const QByteArray &)> peer;
    std::int64_t replyDelayMs = 2;
    Status openResult = Status::success();
    int opens = 0;
    QList<QByteArray> written;
    QList<std::int64_t> writeTimes;

private:
    ManualClock &clock_;
    link::PortConfig config_;
    bool open_ = false;
    int threshold_ = 1;
    QByteArray buffer_;
};

} // namespace lx::test
