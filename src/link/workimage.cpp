/*
 * Connects decoded images to AppState: applyDecoded installs the configuration and derives the
 * model, band and feature flags from it. encodeWorkData normalises the working record in place and
 * then encodes it.
 */
#include "link/workimage.h"
#include "state/appstate.h"

namespace lx::link {

void applyDecoded(AppState &s, const codec::Decoded &d)
{
    s.WorkData = d.config;
    s.band.modelName = QString::fromLatin1(s.WorkData.ModelInfo.ModelName.trimmedBytes());
    SetBandFromIndex(s.band, s.WorkData.ModelInfo.BandIdx);
    s.radioInfo.InfoModel = s.band.modelName;
    s.radioInfo.InfoBandIdx = s.WorkData.ModelInfo.BandIdx;
    s.radioFeatureBits = d.featureBits;
    // Flag k takes bit kFeatureBits - 1 - k, most significant first, and a flag that is already
    // set is never cleared.
    for (int k = 0; k < img::kFeatureBits; ++k)
        if (s.featureFlags[std::size_t(k)] == 0)
            s.featureFlags[std::size_t(k)] = Byte((d.featureBits >> (img::kFeatureBits - 1 - k)) & 1u);
}

codec::Image encodeWorkData(AppState &s)
{
    codec::normaliseForImage(s.WorkData, s.band);
    return codec::encode(s.WorkData, s.band);
}

} // namespace lx::link
