#include "channels/writeback.h"
#include "model/conversions.h"
#include "model/inputtext.h"
#include "state/appstate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lx {

namespace {

struct NumberField {
    int id;
    Int Channel::*member;
    int lo, hi;
};

// The list-index and flag fields with the values their lists and boxes offer.
constexpr NumberField kNumberFields[] = {
    {FieldDecode, &Channel::CTCSS_DCS_Decode, 0, kToneCodeCount - 1},
    {FieldEncode, &Channel::CTCSS_DCS_Encode, 0, kToneCodeCount - 1},
    {FieldTxPower, &Channel::TXPower, 0, 1},
    {FieldScanSkip, &Channel::ScanSkip, 0, 1},
    {FieldOptSignal, &Channel::OptSignal, 0, 1},
    {FieldWN, &Channel::W_N, 0, 2},
    {FieldPttId, &Channel::PTTID, 0, 3},
    {FieldBcLockout, &Channel::BCLockout, 0, 2},
    {FieldReverseTalkAround, &Channel::Reverse_TalkAround, 0, 1},
    {FieldCall, &Channel::Call, 0, kDtmfCodes},
    {FieldVoiceEncrypt, &Channel::VoiceEncrypt, 0, 1},
    {FieldTxInhibit, &Channel::TxInhibit, 0, 1},
    {FieldTalkaround, &Channel::Talkaround, 0, 1},
    {FieldScrambler, &Channel::Scrambler, 0, 1},
    {FieldWhisper, &Channel::Whisper, 0, 1},
    {FieldCompander, &Channel::Compander, 0, 1},
    {FieldSignalRelation, &Channel::SignalRelation, 0, 1},
};

const NumberField *numberField(int id)
{
    for (const NumberField &f : kNumberFields)
        if (f.id == id)
            return &f;
    return nullptr;
}

bool isMemoryChannel(int chNo)
{
    return chNo >= 1 && chNo < kVfoChannel;
}

bool hasNoFrequency(const FixedText<8> &f)
{
    const QByteArray t = f.trimmedBytes();
    return t.isEmpty() || t == "FFFFFFFF";
}

// The radio shows names in digits, capitals and blanks only; whatever way a
// text arrives, nothing else reaches the record.
bool isNameText(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == QLatin1Char(' ') || isInputText(InputKind::Name, c); });
}

bool isDigits(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Field 2 in offset mode: the offset is limited so that the transmit
// frequency stays inside the band.
QString clampSignedOffset(ChannelContext &cx, const Channel &e, const QString &typed)
{
    const BandState &band = cx.state.band;
    const Frequency rx = numericFrequency(FreqToText(e.RxFre.text(), band, cx.prompt)).value_or(Frequency());
    const QString tx = ClampToBand((rx + numericFrequency(typed).value_or(Frequency())).text(), band, cx.prompt);
    const Frequency d = numericFrequency(tx).value_or(Frequency()) - rx;
    // The direction follows the frequency actually reached; it differs from the
    // typed sign only when the stored receive frequency lies outside the band.
    const QChar sign = d > Frequency() ? QLatin1Char('+') : d < Frequency() ? QLatin1Char('-') : typed.trimmed().at(0);
    return sign + d.abs().shortText();
}

Status commitField(ChannelContext &cx, int channel, int fieldId, const FieldValue &value)
{
    if (fieldId < kFirstChannelField || fieldId > kLastChannelField)
        return Status::failure(QStringLiteral("Unknown channel field %1.").arg(fieldId));
    AppState &s = cx.state;
    Configuration &d = s.WorkData;
    QString v = value.text();
    const bool empty = v.trimmed().isEmpty();

    if ((fieldId == FieldRxFre || (fieldId == FieldTxFre && !s.prefs.UseOffset)) && !empty)
        v = ClampToBand(v, s.band, cx.prompt);

    const int idx = FindChannel(d, channel);
    if (idx < 0) {
        if (fieldId != FieldRxFre || empty)
            return Status::failure(QStringLiteral("Channel %1 does not exist.").arg(channel));
        Status st = AddChannelRecord(cx, channel, v);
        if (st)
            AlignToRaster(d.Ch[FindChannel(d, channel)], s.band, cx.prompt);
        return st;
    }

    if (fieldId == FieldRxFre && empty) {
        if (usedChannelCount(d) > 2 && channel != kVfoChannel)
            return RemoveChannelRecord(cx, idx);
        return Status::failure(QStringLiteral("Channel %1 is kept: the VFO slot and the last two channels "
                                              "cannot be removed.").arg(channel));
    }
    if (fieldId == FieldTxFre && s.prefs.UseOffset && isNumeric(v)
        && (v.trimmed().startsWith(QLatin1Char('-')) || v.trimmed().startsWith(QLatin1Char('+'))))
        v = clampSignedOffset(cx, d.Ch[idx], v);
    return SetChannelField(cx, d.Ch[idx], fieldId, v);
}

} // namespace

std::optional<Int> FieldValue::number() const
{
    bool ok = false;
    const int n = text_.trimmed().toInt(&ok);
    if (!ok || n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max())
        return std::nullopt;
    return Int(n);
}

Status CommitChannelField(ChannelContext &cx, int channel, int fieldId, const FieldValue &value)
{
    if (channel < 1 || channel > kVfoChannel)
        return Status::failure(QStringLiteral("Channel %1 is outside 1..%2.").arg(channel).arg(kVfoChannel));
    const Status st = commitField(cx, channel, fieldId, value);
    if (cx.views)
        cx.views->channelCommitted(channel);
    return st;
}

Status SetChannelField(ChannelContext &cx, Channel &e, int fieldId, const FieldValue &value)
{
    const AppState &s = cx.state;
    const BandState &band = s.band;
    const bool useOffset = s.prefs.UseOffset;
    const QString &v = value.text();

    switch (fieldId) {
    case FieldRxFre: {
        if (v.trimmed().isEmpty())
            return Status::failure(QStringLiteral("A channel needs a receive frequency."));
        // Keep what the user sees in the transmit column: the transmit
        // frequency, or the signed offset in offset mode.
        const QString t = TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir, useOffset, band, cx.prompt);
        e.RxFre.set(TextToFreq(v, band));
        e.OffsetFre.set(ShiftFromText(e.RxFre.text(), t, useOffset, e.OffsetFre.text(), e, band, cx.prompt));
        const QString t2 = ClampToBand(TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir, false, band, cx.prompt),
                                       band, cx.prompt);
        e.OffsetFre.set(ShiftFromText(e.RxFre.text(), t2, false, e.OffsetFre.text(), e, band, cx.prompt));
        AlignToRaster(e, band, cx.prompt);
        return Status::success();
    }
    case FieldTxFre:
        e.OffsetFre.set(ShiftFromText(e.RxFre.text(), v, useOffset, e.OffsetFre.text(), e, band, cx.prompt));
        AlignToRaster(e, band, cx.prompt);
        return Status::success();
    case FieldChName:
        if (!isMemoryChannel(e.ChNo))
            return Status::failure(QStringLiteral("The VFO slot has no name."));
        if (!isNameText(v))
            return Status::failure(QStringLiteral("A channel name holds digits, capital letters and blanks only."));
        e.ChName.set(v.toLatin1());
        return Status::success();
    case FieldIdCode: {
        const QString code = TrimFixed(v);
        if (!isDigits(code))
            return Status::failure(QStringLiteral("An ID code holds digits only."));
        e.IdCode.set(code.toLatin1());
        return Status::success();
    }
    default:
        break;
    }

    const NumberField *f = numberField(fieldId);
    if (!f)
        return Status::failure(QStringLiteral("Unknown channel field %1.").arg(fieldId));
    const std::optional<Int> n = value.number();
    if (!n || *n < f->lo || *n > f->hi)
        return Status::failure(QStringLiteral("%1 is not a valid value for channel field %2 (%3..%4).")
                                   .arg(v).arg(fieldId).arg(f->lo).arg(f->hi));

    switch (fieldId) {
    case FieldDecode: {
        const Int old = e.CTCSS_DCS_Decode;
        e.CTCSS_DCS_Decode = *n;
        if (*n == 0 && e.BCLockout == 2)
            e.BCLockout = 1;  // locking on a busy tone needs a receive tone
        if (old == 0 && e.CTCSS_DCS_Encode == 0)
            e.CTCSS_DCS_Encode = *n;
        break;
    }
    case FieldEncode: {
        const Int old = e.CTCSS_DCS_Encode;
        e.CTCSS_DCS_Encode = *n;
        if (old == 0 && e.CTCSS_DCS_Decode == 0)
            e.CTCSS_DCS_Decode = *n;
        break;
    }
    case FieldScanSkip:
        if (!isMemoryChannel(e.ChNo))
            return Status::failure(QStringLiteral("The VFO slot is never skipped by scan."));
        e.ScanSkip = *n;
        RecheckChannelDependents(cx);  // a skipped channel cannot stay the priority channel
        break;
    case FieldOptSignal:
        e.OptSignal = *n;
        if (e.CTCSS_DCS_Decode == 0 && e.BCLockout > 1)
            e.BCLockout = 1;
        break;
    default:
        e.*(f->member) = *n;
        break;
    }
    return Status::success();
}

Status AddChannelRecord(ChannelContext &cx, int channel, const QString &rxText)
{
    Configuration &d = cx.state.WorkData;
    if (channel < 1 || channel > kVfoChannel)
        return Status::failure(QStringLiteral("Channel %1 is outside 1..%2.").arg(channel).arg(kVfoChannel));
    if (FindChannel(d, channel) >= 0)
        return Status::failure(QStringLiteral("Channel %1 exists already.").arg(channel));
    const int n = usedChannelCount(d);
    if (n >= kMaxChannels)
        return Status::failure(QStringLiteral("The channel list is full."));
    const QString rx = TextToFreq(rxText, cx.state.band);
    if (rx.isEmpty())
        return Status::failure(QStringLiteral("A channel needs a receive frequency."));

    Channel c = newChannelEntry(channel, rx.toLatin1());
    c.IdCode.setWithNul(QByteArray("000"));
    d.Ch[n] = c;
    d.ChCount = Int(n + 1);
    RecheckChannelDependents(cx);
    return Status::success();
}

Status RemoveChannelRecord(ChannelContext &cx, int position)
{
    Configuration &d = cx.state.WorkData;
    const int n = usedChannelCount(d);
    if (position < 0 || position >= n)
        return Status::failure(QStringLiteral("No channel entry at position %1.").arg(position));
    std::copy(d.Ch.begin() + position + 1, d.Ch.begin() + n, d.Ch.begin() + position);
    d.ChCount = Int(n - 1);
    RecheckChannelDependents(cx);
    return Status::success();
}

void RecheckChannelDependents(ChannelContext &cx)
{
    if (cx.reshowByCh) {
        cx.reshowByCh();
        return;
    }
    RecheckChannelDependents(cx.state.WorkData);
}

void RecheckChannelDependents(Configuration &d)
{
    FunctionSettings &o = d.opt();
    const int n = usedChannelCount(d);

    if (o.PriorityCh > 0) {
        const int i = FindChannel(d, o.PriorityCh);
        if (i < 0 || hasNoFrequency(d.Ch[i].RxFre) || d.Ch[i].ScanSkip != 0)
            o.PriorityCh = 0;
    }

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
            ChannelContext cx{state, prompt, nullptr, {}};
            return CommitChannelField(cx, channel, fieldId, FieldValue(value));
        }
    };
    static Rules rules;
    return rules;
}

} // namespace lx
