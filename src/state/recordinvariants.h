#pragma once
// What a configuration record holds whatever the user does in the windows.
// The core's tests and the random window tests check the same rules here.
// Each check returns an empty text when the record keeps it, else the first
// broken rule in words.

#include "model/band.h"
#include "model/record.h"

#include <QString>

namespace lx {

// ChCount within 0..129, channel numbers 1..129 and unique, the VFO slot
// without a name or scan skip, a usable priority channel, and a current
// channel that exists (or none).
QString CheckChannelList(const Configuration &d);
// One channel's fields: name of 0-9, A-Z and blank; receive frequency empty or
// inside the band and on its raster; transmit frequency inside the band; an
// offset on the 5 or 6.25 kHz steps; tones, lists and flags inside their ranges;
// an ID code of digits.
QString CheckChannel(const Channel &c, const BandState &band);
// FM channels (empty, or 76..108 MHz on the 50 kHz raster), DTMF codes and
// settings, message lines and the power-on text.
QString CheckFunctions(const Configuration &d);
// All of the above.
QString CheckRecord(const Configuration &d, const BandState &band);

// What the program or the radio cannot use, checked before a record leaves the
// program (a data file written, a radio written): the data version this
// program writes, the structure of the channel list, the VFO, and receive
// frequencies that are numbers. Values as a radio or a file gave them (a list
// entry no list offers, a setting naming a channel that is gone) are carried
// through: refusing them would lose a read. Empty when the record may leave,
// else the first fault naming its field.
QString CheckRecordLeaving(const Configuration &d);
// What a door that changes the record must not make of it: the priority and
// current channel naming memory channels that exist, and every receive
// frequency of a known band inside it.
QString CheckRecordReferences(const Configuration &d);
// Its two halves.
QString CheckChannelReferences(const Configuration &d);
QString CheckChannelsInBand(const Configuration &d);

} // namespace lx
