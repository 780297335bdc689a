#pragma once
// The codec between the 5120-byte memory image and a configuration, as pure
// functions: nothing here reads or writes the application state. Addresses and
// bit fields: codec/imagemap.h.
//
// Choices where the radio's format leaves them open or a record holds values the
// editors never produce:
// - every value is masked to its bit field's width (or to a byte), so no field
//   spills into another; step flags other than 0/1 become 0;
// - a receive frequency or offset that is not numeric, negative or too large
//   for its 24/16-bit step count is written as 0 steps;
// - decoding a step count whose frequency needs more than 8 digits (offset: 7)
//   gives "FFFFFFFF" with ChEmpty 1 (offset: "FFFFFFF"), i.e. no frequency;
// - an ID code shorter than 3 digits is written extended with "0" to 3 digits
//   (what a later read shows anyway); non-hex characters become 0 nibbles;
// - entries with ChNo outside 1..129 are skipped, ChCount is clamped to 0..129;
//   an empty channel 1..128 leaves its slot 0 and absent; when a channel number
//   occurs twice the last non-empty entry wins (slot and both bitmap bits);
// - the VFO always decodes with an empty name and ScanSkip 0;
// - a band index not in the band table is kept (BandState::unknownIndex) and
//   written back unchanged.

#include "codec/imagemap.h"
#include "model/band.h"
#include "model/record.h"

#include <array>

namespace lx {
namespace codec {

using Image = std::array<Byte, img::kImageSize>;

// What an image holds: the configuration (its fields without a place in the
// image kept from the base it was decoded onto, its ModelInfo the image's model
// and band index) and the radio's feature bits.
struct Decoded {
    Configuration config;
    Byte featureBits = 0;  // bits 3..0 of the feature byte
};

// The configuration as the radio will hold it: ChEmpty follows the receive
// frequency, step flags are 0 or 1, ModelInfo names `band`'s model and index.
// Only the entries 0 .. ChCount-1 are touched.
void normaliseForImage(Configuration &c, const BandState &band);

// The image a write sends for `c` on a radio of `band`; bytes that no field
// owns are 0xFF.
Image encode(const Configuration &c, const BandState &band);

// Decodes `image` onto `base`: the channel list is replaced, fields the image
// has no place for keep their values from `base`.
Decoded decode(const Image &image, const Configuration &base);

} // namespace codec
} // namespace lx
