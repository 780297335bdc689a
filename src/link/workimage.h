#pragma once
// Between the memory image and the application state: a read's image becomes
// the working record, the working record becomes a write's image. The codec
// itself (codec/image_codec.h) knows nothing of the state.

#include "codec/image_codec.h"

namespace lx {
struct AppState;
}

namespace lx::link {

// The decoded image becomes the working record; the band and the radio
// information follow its model and band index, and a feature the radio offers
// is remembered (a remembered one stays on).
void applyDecoded(AppState &s, const codec::Decoded &d);

// The image a write sends for the working record, which is left as the radio
// will hold it (ChEmpty, step flags, model and band).
codec::Image encodeWorkData(AppState &s);

} // namespace lx::link
