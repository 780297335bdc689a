/*
 * Carries every channel edit into the working configuration. CommitChannelField checks the channel
 * number, and commitField then clamps frequencies to the band. A receive frequency given for a
 * missing channel creates that channel, and an empty one removes it. Every other edit goes through
 * SetChannelField to setField, which dispatches on the field id. Adding and removing keep
 * WorkData.Ch packed in positions 0..ChCount-1, then call RecheckChannelDependents to repair the
 * settings that name a channel. channelChanged is emitted after every commit with a valid channel
 * number. settingsChanged is emitted only when one of those settings moved.
 */
#include "channels/writeback.h"
#include "model/conversions.h"
#include "state/appstate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace lx {

namespace {

bool hasNoFrequency(const FixedText<8> &f)
{
    // After trimming, either empty text or "FFFFFFFF" counts as having no frequency for the
    // priority check.
    const QByteArray t = f.trimmedBytes();
    return t.isEmpty() || t == "FFFFFFFF";
}

bool isMemoryChannel(int chNo)
{
    // Numbers from 1 up to, but not including, kVfoChannel; the VFO slot itself is excluded.
    return chNo >= 1 && chNo < kVfoChannel;
}

ChannelRuleScope scopeOf(const ChannelContext &cx)
{
    return {cx.state.band, cx.state.WorkData.dtmf()};
}

// A new receive frequency keeps what the transmit column shows (the transmit
// frequency, or the signed offset in offset mode); a transmit frequency that
// would then leave the band is held at its edge.
void setReceive(ChannelContext &cx, Channel &e, Frequency rx)
{
    // Both branches read what the transmit column shows before storeReceive changes rx, then put
    // it back. Reading it afterwards would measure against the new receive frequency. In offset
    // mode, OffsetDir 1 becomes a minus sign and 2 a plus sign, so a size of 0.6 with OffsetDir 1
    // is reapplied as -0.6.
    const BandState &band = cx.state.band;
    if (cx.state.prefs.UseOffset) {
        const Frequency size = shiftSize(e);
        const int sign = e.OffsetDir == 1 ? -1 : e.OffsetDir == 2 ? 1 : 0;
        storeReceive(e, rx);
        shiftToOffset(e, band, FrequencyInput::number(sign < 0 ? -size : size, sign), cx.prompt);
    } else {
        const std::optional<Frequency> tx = shownTransmit(e, band, cx.prompt);
        storeReceive(e, rx);
        shiftToTransmit(e, band, tx, cx.prompt);
    }
    // The resulting transmit frequency is clamped as a transmit value, or rx is used when no
    // transmit frequency is shown. Any move is noted in cx.corrections. Raster alignment comes
    // last so that it sees the final pair.
    const Frequency tx = clampToBand(FrequencyInput::number(shownTransmit(e, band, cx.prompt).value_or(rx)), band,
                                     cx.prompt, true, cx.corrections);
    shiftToTransmit(e, band, tx, cx.prompt);
    alignToRaster(e, band, cx.prompt);
}

// Field 2 in offset mode: the offset is limited so that the transmit
// frequency stays inside the band.
FrequencyInput offsetInsideBand(ChannelContext &cx, const Channel &e, const FrequencyInput &typed)
{
    const BandState &band = cx.state.band;
    // A channel with no shown receive frequency is measured from a default-constructed Frequency.
    const Frequency rx = shownReceive(e, band, cx.prompt).value_or(Frequency());
    const Frequency tx = clampToBand(FrequencyInput::number(rx + typed.value), band, cx.prompt, true, cx.corrections);
    // For example, with rx 145.000 and a typed +5 in a band that ends at 146.000, the clamp gives
    // tx 146.000, so the offset becomes +1.000 with sign 1.
    const Frequency d = tx - rx;
    // The direction follows the frequency actually reached; it differs from the
    // typed sign only when the stored receive frequency lies outside the band.
    const int sign = d > Frequency() ? 1 : d < Frequency() ? -1 : typed.sign;
    return FrequencyInput::number(d, sign);
}

Status setField(ChannelContext &cx, Channel &e, int fieldId, const FieldValue &value)
{
    const BandState &band = cx.state.band;
    const QString &v = value.text();

    switch (fieldId) {
    case FieldRxFre: {
        const FrequencyInput &f = value.frequency();
        // An emptied receive frequency is refused here. Removal of a channel is decided earlier,
        // in commitField. Any non-empty kind other than a number falls back to the band's low
        // edge.
        if (f.kind == FrequencyInput::Empty)
            return Status::failure(QStringLiteral("A channel needs a receive frequency."));
        setReceive(cx, e, f.kind == FrequencyInput::Number ? f.value : bandLow(band));
        return Status::success();
    }
    case FieldTxFre:
        // In offset mode the signed shift is passed as it is. Otherwise, anything that is not a
        // number reaches shiftToTransmit as nullopt.
        if (cx.state.prefs.UseOffset)
            shiftToOffset(e, band, value.frequency(), cx.prompt);
        else
            shiftToTransmit(e, band,
                            value.frequency().kind == FrequencyInput::Number ? std::optional(value.frequency().value)
                                                                             : std::nullopt,
                            cx.prompt);
        alignToRaster(e, band, cx.prompt);
        return Status::success();
    case FieldChName:
        if (const Status st = checkChannelName(e, v); !st)
            return st;
        // The name is stored as Latin-1 bytes, and only after checkChannelName accepts it.
        e.ChName.set(v.toLatin1());
        return Status::success();
    case FieldIdCode:
        if (const Status st = checkIdCode(v); !st)
            return st;
        // The code the channel already has keeps its stored bytes (a decoder's NUL among them).
        if (e.IdCode.text().toLatin1() != idCodeBytes(v))
            e.IdCode.set(idCodeBytes(v));
        return Status::success();
    default:
        break;
    }

    // All remaining fields are numbers described by channelNumberRange. An id without a range
    // entry fails. The range's lo..hi also appears in the message for a value that is not a whole
    // number.
    const ChannelNumberRange *r = channelNumberRange(fieldId);
    if (!r)
        return Status::failure(QStringLiteral("Unknown channel field %1.").arg(fieldId));
    const std::optional<Int> n = value.number();
    if (!n)
        return Status::failure(QStringLiteral("\"%1\" is not a value of the %2 (%3..%4).")
                                   .arg(v, QLatin1String(r->what)).arg(r->lo).arg(r->hi));
    // The value is applied only after the rule check on this entry, with the band and DTMF scope,
    // passes.
    if (const Status st = checkChannelNumber(scopeOf(cx), e, fieldId, *n); !st)
        return st;
    applyChannelNumber(e, fieldId, *n);
    if (fieldId == FieldScanSkip)
        RecheckChannelDependents(cx);  // a skipped channel cannot stay the priority channel
    return Status::success();
}

Status addChannel(ChannelContext &cx, int channel, const QByteArray &rx)
{
    Configuration &d = cx.state.WorkData;
    if (channel < 1 || channel > kVfoChannel)
        return Status::failure(QStringLiteral("Channel %1 is outside 1..%2.").arg(channel).arg(kVfoChannel));
    if (FindChannel(d, channel) >= 0)
        return Status::failure(QStringLiteral("Channel %1 exists already.").arg(channel));
    // Entries are packed, so n is both the used count and the next free position in d.Ch.
    const int n = usedChannelCount(d);
    if (n >= kMaxChannels)
        return Status::failure(QStringLiteral("The channel list is full."));
    if (rx.isEmpty())
        return Status::failure(QStringLiteral("A channel needs a receive frequency."));

    // The new entry is appended at position n, so list order is the order of creation, not of
    // channel number.
    Channel c = newChannelEntry(channel, rx);
    c.IdCode.setWithNul(QByteArray("000"));
    d.Ch[n] = c;
    d.ChCount = Int(n + 1);
    // A new channel can make a cleared current channel valid again.
    RecheckChannelDependents(cx);
    return Status::success();
}

Status commitField(ChannelContext &cx, int channel, int fieldId, const FieldValue &value)
{
    // Ids outside FieldRxFre..FieldSignalRelation are refused before anything is looked up.
    if (fieldId < kFirstChannelField || fieldId > kLastChannelField)
        return Status::failure(QStringLiteral("Unknown channel field %1.").arg(fieldId));
    AppState &s = cx.state;
    Configuration &d = s.WorkData;
    const FrequencyInput &f = value.frequency();
    const bool empty = f.kind == FrequencyInput::Empty;

    // A frequency is held inside the band where it enters.
    std::optional<Frequency> inBand;
    // The receive frequency is always clamped. A transmit frequency is clamped only in plain mode,
    // with the transmit flag set. Offset shifts are limited further down instead.
    if ((fieldId == FieldRxFre || (fieldId == FieldTxFre && !s.prefs.UseOffset)) && !empty)
        inBand = clampToBand(f, s.band, cx.prompt, fieldId == FieldTxFre, cx.corrections);

    const int idx = FindChannel(d, channel);
    // For a missing channel, only a non-empty receive frequency creates it. The probe entry turns
    // the clamped frequency into the stored raw form that addChannel takes. The entry is found
    // again by number for alignment because addChannel appended it.
    if (idx < 0) {
        if (fieldId != FieldRxFre || empty)
            return Status::failure(QStringLiteral("Channel %1 does not exist.").arg(channel));
        Channel probe;
        storeReceive(probe, *inBand);
        Status st = addChannel(cx, channel, probe.RxFre.raw());
        if (st)
            alignToRaster(d.Ch[FindChannel(d, channel)], s.band, cx.prompt);
        return st;
    }

    if (fieldId == FieldRxFre && empty) {
        // With three entries, emptying channel 5 removes it and leaves two. Emptying another one
        // after that is refused, and the VFO slot is always refused.
        if (usedChannelCount(d) > 2 && channel != kVfoChannel)
            return RemoveChannelRecord(cx, idx);
        return Status::failure(QStringLiteral("Channel %1 is kept: the VFO slot and the last two channels "
                                              "cannot be removed.").arg(channel));
    }
    // The clamped frequency replaces the parsed one, while the typed text is kept for messages.
    if (inBand)
        return SetChannelField(cx, d.Ch[idx], fieldId, FieldValue(FrequencyInput::number(*inBand), value.text()));
    // A signed numeric offset is limited so that the transmit frequency stays in the band. A shift
    // with sign 0 passes as typed.
    if (fieldId == FieldTxFre && s.prefs.UseOffset && f.kind == FrequencyInput::Number && f.sign != 0)
        return SetChannelField(cx, d.Ch[idx], fieldId, FieldValue(offsetInsideBand(cx, d.Ch[idx], f), value.text()));
    return SetChannelField(cx, d.Ch[idx], fieldId, value);
}

} // namespace

// The text is parsed once into both forms. For example, "12" gives the number 12 and a parsed
// frequency, while "3.5" or a value outside Int's range gives no number.
FieldValue::FieldValue(const QString &text) : text_(text), frequency_(FrequencyInput::parse(text))
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok && n >= std::numeric_limits<Int>::min() && n <= std::numeric_limits<Int>::max())
        number_ = Int(n);
}

// The frequency form reads the index as whole MHz, so 2 becomes 2 MHz. The number is kept only
// when it fits Int.
FieldValue::FieldValue(int number)
    : text_(QString::number(number)),
      frequency_(FrequencyInput::number(Frequency::fromUnits(qint64(number) * Frequency::kUnitsPerMhz)))
{
    if (number >= std::numeric_limits<Int>::min() && number <= std::numeric_limits<Int>::max())
        number_ = Int(number);
}

FieldValue::FieldValue(const FrequencyInput &frequency, const QString &text) : text_(text), frequency_(frequency) {}

Status CommitChannelField(ChannelContext &cx, int channel, int fieldId, const FieldValue &value)
{
    if (channel < 1 || channel > kVfoChannel)
        return Status::failure(QStringLiteral("Channel %1 is outside 1..%2.").arg(channel).arg(kVfoChannel));
    // The signal is emitted after the commit, whether it succeeded or not, so listeners redraw
    // from what is actually stored.
    const Status st = commitField(cx, channel, fieldId, value);
    emit cx.state.notifier().channelChanged(channel);
    return st;
}

Status SetChannelField(ChannelContext &cx, Channel &e, int fieldId, const FieldValue &value)
{
    const Status st = setField(cx, e, fieldId, value);
    // Whatever changed, a tone lock keeps listening for a tone the channel
    // has; a refused value changes nothing at all.
    if (st)
        settleBusyLock(e);
    return st;
}

Status AddChannelRecord(ChannelContext &cx, int channel, const QString &rxText)
{
    // TextToFreq turns the text into the band's stored form, and the result is passed on as
    // Latin-1 bytes.
    return addChannel(cx, channel, TextToFreq(rxText, cx.state.band).toLatin1());
}

Status RemoveChannelRecord(ChannelContext &cx, int position)
{
    Configuration &d = cx.state.WorkData;
    const int n = usedChannelCount(d);
    // The position is an index into d.Ch, not a channel number.
    if (position < 0 || position >= n)
        return Status::failure(QStringLiteral("No channel entry at position %1.").arg(position));
    // Later entries move down one place. The old last slot stays as it was but lies outside
    // ChCount.
    std::copy(d.Ch.begin() + position + 1, d.Ch.begin() + n, d.Ch.begin() + position);
    d.ChCount = Int(n - 1);
    RecheckChannelDependents(cx);
    return Status::success();
}

void RecheckChannelDependents(ChannelContext &cx)
{
    FunctionSettings &o = cx.state.WorkData.opt();
    // These are the five settings the record rules may change. Comparing snapshots taken before
    // and after emits at most one settingsChanged.
    const auto named = [&o] { return std::array<Int, 5>{o.PriorityCh, o.CurCh, o.RadioWorkMode, o.CurFmCh, o.FmWorkMode}; };
    const auto before = named();
    RecheckChannelDependents(cx.state.WorkData);
    if (named() != before)
        emit cx.state.notifier().settingsChanged();
}

void RecheckChannelDependents(Configuration &d)
{
    FunctionSettings &o = d.opt();
    const int n = usedChannelCount(d);

    // The priority channel is cleared when its entry is gone, has no receive frequency, or is
    // skipped in scanning.
    if (o.PriorityCh > 0) {
        const int i = FindChannel(d, o.PriorityCh);
        if (i < 0 || hasNoFrequency(d.Ch[i].RxFre) || d.Ch[i].ScanSkip != 0)
            o.PriorityCh = 0;
    }

    // For example, with entries for channels 3, 7 and the VFO slot, a lost current channel becomes
    // 7. A best of 0 also sets RadioWorkMode to 0.
    if (FindChannel(d, o.CurCh) < 0) {
        // The highest memory channel: what the radio's own list ends with,
        // whatever the order of the entries. The VFO slot is no working channel.
        int best = 0;
        for (int i = 0; i < n; ++i)
            if (isMemoryChannel(d.Ch[i].ChNo))
                best = std::max<int>(best, d.Ch[i].ChNo);
        // Without any, no channel at all rather than one that is gone.
        o.CurCh = Int(best);
        if (best == 0)
            o.RadioWorkMode = 0;
    }

    // An FM channel counts as in use when it is in 1..kFmChannels and its FmEmpty is 0. A lost one
    // moves to the lowest used number. With none in use, CurFmCh is left alone and FmWorkMode is
    // set to 0.
    const auto fmInUse = [&d](int no) { return no >= 1 && no <= kFmChannels && d.RadioFre[no - 1].FmEmpty == 0; };
    if (!fmInUse(o.CurFmCh)) {
        int first = 0;
        for (int no = 1; no <= kFmChannels && first == 0; ++no)
            if (fmInUse(no))
                first = no;
        if (first > 0)
            o.CurFmCh = Int(first);
        else
            o.FmWorkMode = 0;
    }
}

ChannelWriter &WriteBackRules()
{
    struct Rules final : ChannelWriter {
        Status commit(AppState &state, UserPrompt *prompt, int channel, int fieldId, const QString &value) override
        {
            ChannelContext cx{state, prompt};
            return CommitChannelField(cx, channel, fieldId, FieldValue(value));
        }
    };
    // The object is made on the first call and shared after that. commit wraps each text in a
    // FieldValue and a fresh context for that call.
    static Rules rules;
    return rules;
}

} // namespace lx
