// Arbitrary bytes as a memory image (cut to 5120 bytes, or padded with 0xFF as
// the read driver leaves unread bytes): decoding must never crash, encoding what
// was decoded must stay inside the image, and one more decode/encode reaches a
// fixed point (the image a decoded configuration encodes to decodes back to a
// configuration that encodes to the same bytes).
#include "codec/image_codec.h"
#include "state/appstate.h"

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

void reencode(lx::AppState &s)
{
    s.RomImage.fill(0xFF);
    lx::EncodeImage(s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto state = std::make_unique<lx::AppState>();
    lx::AppState &s = *state;
    s.RomImage.fill(0xFF);
    std::memcpy(s.RomImage.data(), data, std::min<std::size_t>(size, lx::kRomSize));
    // A byte beyond the image, when there is one, chooses the remembered feature flags.
    if (size > lx::kRomSize)
        for (int k = 0; k < 4; ++k)
            s.featureFlags[std::size_t(k)] = lx::Byte((data[lx::kRomSize] >> k) & 1);
    s.InfoImage.fill(0x5A);  // lies right after RomImage: a write past the image shows here

    lx::DecodeImage(s);
    const lx::Configuration &w = s.WorkData;
    check(w.ChCount >= 1 && w.ChCount <= lx::kMaxChannels);
    for (int i = 0; i < w.ChCount; ++i) {
        const int no = w.Ch[std::size_t(i)].ChNo;
        check(no >= 1 && no <= lx::kVfoChannel);
        check(i == 0 || no > w.Ch[std::size_t(i - 1)].ChNo);  // ascending, VFO last
    }
    check(w.Ch[std::size_t(w.ChCount - 1)].ChNo == lx::kVfoChannel);
    for (const lx::DtmfCode *c : lx::allDtmfCodes(w.dtmf()))
        check(c->CodeLen >= 0 && c->CodeLen <= 16);
    check(s.radioFeatureBits <= 15);

    reencode(s);
    check(std::all_of(s.InfoImage.begin(), s.InfoImage.end(), [](lx::Byte b) { return b == 0x5A; }));

    lx::DecodeImage(s);
    reencode(s);
    const auto second = s.RomImage;
    lx::DecodeImage(s);
    reencode(s);
    check(s.RomImage == second);
    check(std::all_of(s.InfoImage.begin(), s.InfoImage.end(), [](lx::Byte b) { return b == 0x5A; }));
    return 0;
}
