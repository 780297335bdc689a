#pragma once
// The codec between the 5120-byte memory image (AppState::RomImage) and the
// working record (AppState::WorkData). Addresses and bit
// fields: codec/imagemap.h.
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

#include "model/record.h"

namespace lx {

struct AppState;

// Appends the channel of slot k (0..127 channels 1..128, 128 the VFO slot)
// to WorkData unless the slot is absent.
void DecodeChannel(AppState &s, int k);
// Writes one entry into its slot and its bitmap bits.
void EncodeChannel(AppState &s, Channel &e);

// Rebuilds WorkData from RomImage; also sets the model and band state, the
// radio-information model and band, and the feature bits and flags.
void DecodeImage(AppState &s);
// Builds RomImage from WorkData. The caller has filled the image with 0xFF.
void EncodeImage(AppState &s);

} // namespace lx
