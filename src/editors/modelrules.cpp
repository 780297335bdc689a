/*
 * Counts the memory channels in use and how many of them receive outside a band's limits.
 */
#include "editors/modelrules.h"
#include "model/frequency.h"

#include <cmath>

namespace lx {

BandChangeLoss channelsOutsideBand(const Configuration &d, const BandState &band)
{
    // Record frequencies are whole units of 10 Hz: "43510000" is 435.1 MHz.
    const qint64 low = Frequency::fromMhz(band.BandLow).units();
    const qint64 high = Frequency::fromMhz(band.BandHigh).units();
    BandChangeLoss loss;
    const int n = usedChannelCount(d);
    for (int i = 0; i < n; ++i) {
        const Channel &c = d.Ch[i];
        // Channel numbers below 1, or from the VFO channel up, are not counted.
        if (c.ChNo < 1 || c.ChNo >= kVfoChannel)
            continue;
        ++loss.channels;
        bool ok = false;
        const qint64 rx = c.RxFre.text().trimmed().toLongLong(&ok);
        // Bounds are inclusive; an unreadable receive frequency counts as outside.
        if (!ok || rx < low || rx > high)
            ++loss.outside;
    }
    return loss;
}

} // namespace lx
