// Arbitrary bytes as a memory image (cut to 5120 bytes, or padded with 0xFF as
// the read driver leaves unread bytes): decoding must never crash, encoding what
// was decoded must stay inside the image (the sanitizers watch it), and one more
// decode/encode reaches a fixed point (the image a decoded configuration encodes
// to decodes back to a configuration that encodes to the same bytes).
#include "codec/image_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace lx;
    auto image = std::make_unique<codec::Image>();
    image->fill(0xFF);
    std::memcpy(image->data(), data, std::min<std::size_t>(size, image->size()));
    // A byte beyond the image, when there is one, chooses the band written back.
    BandState band;
    if (size > image->size())
        SetBandFromIndex(band, data[image->size()]);

    const auto base = std::make_unique<Configuration>();
    auto d = std::make_unique<codec::Decoded>(codec::decode(*image, *base));
    const Configuration &w = d->config;
    check(w.ChCount >= 1 && w.ChCount <= kMaxChannels);
    for (int i = 0; i < w.ChCount; ++i) {
        const int no = w.Ch[std::size_t(i)].ChNo;
        check(no >= 1 && no <= kVfoChannel);
        check(i == 0 || no > w.Ch[std::size_t(i - 1)].ChNo);  // ascending, VFO last
    }
    check(w.Ch[std::size_t(w.ChCount - 1)].ChNo == kVfoChannel);
    for (const DtmfCode *c : allDtmfCodes(w.dtmf()))
        check(c->CodeLen >= 0 && c->CodeLen <= 16);
    check(d->featureBits <= 15);

    *image = codec::encode(d->config, band);
    *d = codec::decode(*image, d->config);
    const codec::Image second = codec::encode(d->config, band);
    *d = codec::decode(second, d->config);
    check(codec::encode(d->config, band) == second);
    return 0;
}
