/*
 * Holds the small record helpers: the empty record, clamping of the channel count, lookup by
 * channel number, the fixed order of all DTMF codes, and the starting entry of a new channel.
 */
#include "model/record.h"

#include <algorithm>

namespace lx {

Configuration zeroRecord()
{
    return Configuration{};
}

int usedChannelCount(const Configuration &d)
{
    // A ChCount of -5 gives 0 and 300 gives 129, so the result can always serve as a loop bound
    // over Ch.
    return std::clamp<int>(d.ChCount, 0, kMaxChannels);
}

int FindChannel(const Configuration &d, int chNo)
{
    const int n = std::clamp<int>(d.ChCount, 0, kMaxChannels);
    // A linear search of the used slots in array order; when channel numbers repeat, the first
    // slot wins.
    for (int i = 0; i < n; ++i)
        if (d.Ch[i].ChNo == chNo)
            return i;
    return -1;
}

std::array<DtmfCode *, 20> allDtmfCodes(DtmfSettings &d)
{
    // The four special codes fill slots 0..3 in declaration order; the 16 list codes follow at
    // 4..19.
    std::array<DtmfCode *, 20> r{&d.PttIdBot, &d.PttIdEot, &d.StunCode, &d.KillCode};
    for (int i = 0; i < kDtmfCodes; ++i)
        r[4 + i] = &d.Code[i];
    return r;
}

std::array<const DtmfCode *, 20> allDtmfCodes(const DtmfSettings &d)
{
    std::array<const DtmfCode *, 20> r{&d.PttIdBot, &d.PttIdEot, &d.StunCode, &d.KillCode};
    for (int i = 0; i < kDtmfCodes; ++i)
        r[4 + i] = &d.Code[i];
    return r;
}

Channel newChannelEntry(int chNo, const QByteArray &rxFre)
{
    // Every field not set below keeps its default; the explicit zero assignments only restate
    // those defaults.
    Channel c;  // every other field 0
    c.ChNo = Int(chNo);
    c.ChEmpty = 0;
    c.RxFre.set(rxFre);
    c.OffsetDir = 0;
    // Seven zeros fill all seven characters of OffsetFre; IdCode gets three characters, and
    // IdCodeMaxLen 3 matches that length.
    c.OffsetFre.set("0000000");
    c.ChName.set(QByteArray());
    c.IdCode.set("000");
    c.IdCodeMaxLen = 3;
    return c;
}

} // namespace lx
