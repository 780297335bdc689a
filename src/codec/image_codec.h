#pragma once
// The codec between the 5120-byte memory image (AppState::RomImage) and the
// working record (AppState::WorkData).

#include "model/record.h"

namespace lx {

struct AppState;

// Appends the channel of slot k (0..127 channels 1..128, 128 the VFO slot)
// to WorkData unless the slot is absent.
void DecodeChannel(AppState &s, int k);
// Writes one entry into its slot and its bitmap bits.
void EncodeChannel(AppState &s, ChInfo &e);

// Rebuilds WorkData from RomImage; also sets the model and band state, the
// radio-information model and band, and the feature bits and flags.
void DecodeImage(AppState &s);
// Builds RomImage from WorkData. The caller has filled the image with 0xFF.
void EncodeImage(AppState &s);

} // namespace lx
