#pragma once
// One-shot timers for the transfer engine and the radio commands. A timer is
// inactive again by the time its callback runs. The program uses QTimer;
// tests use a manual clock so that nothing waits for real time.

#include <functional>
#include <memory>

namespace lx::link {

class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    virtual void start(int ms) = 0;  // restarts a running timer
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    std::function<void()> onTimeout;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;
    virtual std::unique_ptr<OneShotTimer> create() = 0;
};

// Timers of the Qt event loop.
class QtTimerSource final : public TimerSource {
public:
    std::unique_ptr<OneShotTimer> create() override;
};

} // namespace lx::link
