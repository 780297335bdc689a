#pragma once
// The rule book for the record as a whole: the band with its channels, the
// channels the settings name, and the VFO. Whatever door changes the band or
// the channel list (the model window, a YAML text) leaves a record that
// passes CheckRecordLeaving through these.

#include "model/band.h"
#include "model/record.h"

#include <QList>

namespace lx {

// Whether a channel's receive frequency lies inside `band` (a channel without
// a frequency fits every band). Receive frequencies are whole units of 10 Hz.
bool channelFitsBand(const Channel &c, const BandState &band);

// What a band change did: the memory channels that went (their receive
// frequency lay outside the new band), and whether the VFO, which cannot go,
// was moved to the middle of the new band.
struct BandChange {
    QList<int> dropped;
    bool vfoMoved = false;
    bool changedChannels() const { return vfoMoved || !dropped.isEmpty(); }
};
// Sets the record to the band of `bandIndex` (one the band table knows):
// the channels that fit the new band stay as they are, the others go and are
// named, the VFO is moved into the band when it lies outside, and the settings
// that named a channel that went move as the channel window moves them.
BandChange changeBandKeepingChannels(Configuration &d, int bandIndex);

// The priority channel off when it names no usable memory channel; the
// current channel onto the highest memory channel when it names none (no
// channel and the VFO work mode when no memory channel is left).
void settleChannelReferences(Configuration &d);

// Adds the VFO when the channel list has none: `vfo` when it is the VFO
// (a base's), else a new VFO in the middle of the record's band. True when
// one was added.
bool keepVfo(Configuration &d, const Channel *vfo);

} // namespace lx
