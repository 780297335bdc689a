#pragma once
// The rules of the model window that need no window.

#include "model/band.h"
#include "model/record.h"

namespace lx {

// The memory channels (1..128) in use, and how many of them receive outside
// `band`: what a change to that band takes away.
struct BandChangeLoss {
    int channels = 0;
    int outside = 0;
};
BandChangeLoss channelsOutsideBand(const Configuration &d, const BandState &band);

} // namespace lx
