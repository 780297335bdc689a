/*
 * Keeps a record's band, its channel list and the settings that name channels consistent with one
 * another. changeBandKeepingChannels compacts the channel array in place. It drops memory channels
 * whose receive frequency lies outside the new band and replaces an out-of-band VFO with one at
 * the band's middle. It then calls settleChannelReferences so the priority and current channel
 * settings still name channels that exist. keepVfo appends a VFO after the used channels when the
 * list has none.
 */
#include "rules/recordrules.h"
#include "model/conversions.h"
#include "model/frequency.h"

#include <algorithm>

namespace lx {

namespace {

// A receive frequency that is blank after trimming, or eight F characters, counts as no frequency
// at all.
bool noFrequency(const FixedText<8> &f)
{
    const QByteArray t = f.trimmedBytes();
    return t.isEmpty() || t == "FFFFFFFF";
}

BandState bandOf(int bandIndex)
{
    BandState band;
    SetBandFromIndex(band, bandIndex);
    return band;
}

Channel newVfo(const BandState &band)
{
    const Frequency low = Frequency::fromMhz(band.BandLow), high = Frequency::fromMhz(band.BandHigh);
    // The midpoint is taken in whole units with integer division, so low 1000 and high 1003 give
    // 1001; the odd unit is dropped. The result is then passed through TextToFreq for the band.
    const QString mid = TextToFreq(Frequency::fromUnits((low.units() + high.units()) / 2).text(), band);
    return newChannelEntry(kVfoChannel, mid.toLatin1());
}

} // namespace

bool channelFitsBand(const Channel &c, const BandState &band)
{
    if (noFrequency(c.RxFre))
        return true;
    bool ok = false;
    const qint64 rx = c.RxFre.text().trimmed().toLongLong(&ok);
    // A text that does not parse as an integer never fits. Both band edges count as inside.
    return ok && rx >= Frequency::fromMhz(band.BandLow).units() && rx <= Frequency::fromMhz(band.BandHigh).units();
}

BandChange changeBandKeepingChannels(Configuration &d, int bandIndex)
{
    BandChange change;
    if (!IsKnownBand(bandIndex))
        return change;
    const BandState band = bandOf(bandIndex);
    d.ModelInfo.BandIdx = Int(bandIndex);
    const int n = usedChannelCount(d);
    int kept = 0;
    // In-place compaction: `kept` never exceeds `i`, so a write never overtakes the entry still to
    // be read. The order of the surviving channels is kept.
    for (int i = 0; i < n; ++i) {
        Channel c = d.Ch[std::size_t(i)];
        if (!channelFitsBand(c, band)) {
            if (c.ChNo != kVfoChannel) {
                change.dropped << c.ChNo;
                continue;
            }
            // The VFO is never dropped; an out-of-band VFO is replaced by a fresh one, not
            // shifted.
            c = newVfo(band);
            change.vfoMoved = true;
        }
        d.Ch[std::size_t(kept++)] = c;
    }
    d.ChCount = Int(kept);
    // The numbers are sorted so they come out ascending whatever their positions in the list were.
    std::sort(change.dropped.begin(), change.dropped.end());
    // This must run after ChCount is updated, because the settling looks channels up in the
    // shortened list.
    settleChannelReferences(d);
    return change;
}

void settleChannelReferences(Configuration &d)
{
    FunctionSettings &o = d.opt();
    // A usable memory channel is a number from 1 below the VFO number that is present in the used
    // part of the list.
    const auto memory = [&d](int no) { return no >= 1 && no < kVfoChannel && FindChannel(d, no) >= 0; };
    if (o.PriorityCh != 0 && !memory(o.PriorityCh))
        o.PriorityCh = 0;
    // The current channel is repaired when it names a missing or non-memory channel, or when it is
    // 0 while the work mode is not 0. For example, memory channels 3, 7 and 12 give CurCh 12; no
    // memory channel gives CurCh 0 and work mode 0.
    if ((o.CurCh != 0 || o.RadioWorkMode != 0) && !memory(o.CurCh)) {
        int highest = 0;
        for (int i = 0; i < usedChannelCount(d); ++i)
            if (d.Ch[std::size_t(i)].ChNo < kVfoChannel)
                highest = std::max<int>(highest, d.Ch[std::size_t(i)].ChNo);
        o.CurCh = Int(highest);
        if (highest == 0)
            o.RadioWorkMode = 0;
    }
}

bool keepVfo(Configuration &d, const Channel *vfo)
{
    if (FindChannel(d, kVfoChannel) >= 0)
        return false;
    const int n = usedChannelCount(d);
    // A full list leaves no slot to append to, so nothing is added.
    if (n >= kMaxChannels)
        return false;  // 129 entries without the VFO: a list the whole-record check refuses
    // `vfo` is used only when it carries the VFO number. Otherwise a new VFO is centred in the
    // band stored in ModelInfo.BandIdx.
    d.Ch[std::size_t(n)] = vfo && vfo->ChNo == kVfoChannel ? *vfo : newVfo(bandOf(d.ModelInfo.BandIdx));
    d.ChCount = Int(n + 1);
    return true;
}

} // namespace lx
