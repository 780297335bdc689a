#pragma once

namespace lx {

struct AppState;

// Resets the working configuration to the defaults of the current model and
// band (and the band's initial file when one exists). The initialisation
// command keeps every channel of the initial file; New keeps channels 1 and 129.
void NewConfiguration(AppState &s, bool fromInitCommand = false);

} // namespace lx
