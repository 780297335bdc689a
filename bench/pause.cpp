// How long the transfer engine's 10 ms pause before a block write really
// lasts, on the event loop this process runs: GLib's or Qt's own
// (QT_NO_GLIB=1, as lx904p-cli runs), and with --gui on the desktop program's
// (a QGuiApplication's, whose platform adds its own event sources). Prints the
// median, mean and longest of 200 pauses. bench/pause.sh runs all three.
#include "link/timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    const bool gui = argc > 1 && qstrcmp(argv[1], "--gui") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (gui)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    lx::link::QtTimerSource source;
    const auto timer = source.create();
    std::vector<double> ms;
    auto started = std::chrono::steady_clock::now();
    timer->onTimeout = [&] {
        const auto now = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(now - started).count());
        if (ms.size() == 200) {
            QCoreApplication::quit();
            return;
        }
        started = std::chrono::steady_clock::now();
        timer->start(10);
    };
    timer->start(10);
    app->exec();
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::printf("%-24s median %.3f ms   mean %.3f ms   max %.3f ms   (%zu pauses of 10 ms)\n",
                QCoreApplication::eventDispatcher()->metaObject()->className(), sorted[sorted.size() / 2],
                sum / double(ms.size()), sorted.back(), ms.size());
    return 0;
}
