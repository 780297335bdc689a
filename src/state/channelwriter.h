#pragma once
// How a core module beside channels/ changes channels: through the same
// write-back rules the channel windows use (band clamp, raster, tone coupling,
// the settings that name a channel). Declared here so that the modules of one
// floor meet through it instead of including each other; channels/ implements
// it and the program wires the two together.

#include "model/prompt.h"
#include "model/status.h"

#include <QString>

namespace lx {

struct AppState;

class ChannelWriter {
public:
    virtual ~ChannelWriter() = default;
    // Changes one field (ChannelField id) of a channel (1..129) of `state`;
    // warnings go to `prompt`. The failure carries the reason.
    virtual Status commit(AppState &state, UserPrompt *prompt, int channel, int fieldId, const QString &value) = 0;
};

} // namespace lx
