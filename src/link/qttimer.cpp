/*
 * Qt implementation of OneShotTimer: each timer owns a single-shot QTimer and forwards its timeout
 * to onTimeout when one is set. QtTimerSource::create returns a new timer on every call.
 */
#include "link/timer.h"

#include <QTimer>

namespace lx::link {

namespace {
class QtOneShotTimer final : public OneShotTimer {
public:
    QtOneShotTimer()
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (onTimeout)
                onTimeout();
        });
    }
    void start(int ms) override { timer_.start(ms); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};
} // namespace

std::unique_ptr<OneShotTimer> QtTimerSource::create()
{
    return std::make_unique<QtOneShotTimer>();
}

} // namespace lx::link
