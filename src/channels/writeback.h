#pragma once
// The single path by which channel edits reach the working configuration:
// band checks, creation and removal of channel entries, the rules that tie
// channel fields together, and the upkeep of the settings that name a channel.
// The windows pass a channel number, a field id and a value; every change is
// announced on the record notifier, and the windows redraw from the record.

#include "model/status.h"
#include "model/prompt.h"
#include "model/record.h"
#include "rules/channelrules.h"
#include "state/channelwriter.h"

#include <QString>

#include <optional>

namespace lx {

struct AppState;

// What a channel operation works on. Its changes are announced on the
// state's record notifier; whoever shows channels follows that.
struct ChannelContext {
    AppState &state;
    UserPrompt *prompt = nullptr;  // the out-of-band warning
    // When set, every frequency the band clamp moved is noted here, so a
    // caller that refuses corrections can name the value at fault.
    QList<BandCorrection> *corrections = nullptr;
};

// A field value as the editors pass it: a text, or a list index / flag. A
// text is read here, once, into the forms the rules take.
class FieldValue {
public:
    FieldValue(const QString &text);
    FieldValue(const char *text) : FieldValue(QString::fromLatin1(text)) {}
    FieldValue(int number);
    // A frequency a door has read already; `text` is what it read it from.
    FieldValue(const FrequencyInput &frequency, const QString &text);

    // The value as given, for messages and the text fields.
    const QString &text() const { return text_; }
    // The value as a 16-bit integer, or nothing when it is not a whole number
    // in range.
    std::optional<Int> number() const { return number_; }
    // The value as a frequency or signed shift in MHz.
    const FrequencyInput &frequency() const { return frequency_; }

private:
    QString text_;
    std::optional<Int> number_;
    FrequencyInput frequency_;
};

constexpr int kFirstChannelField = FieldRxFre;
constexpr int kLastChannelField = FieldSignalRelation;

// Changes one field of a channel (1..129). Frequencies are clamped to the band
// (message 9021); a receive frequency typed into a missing channel creates it,
// an emptied one removes it when more than two entries exist and it is not the
// VFO slot. channelChanged is announced whenever the channel number is valid,
// so a refused or corrected value shows its stored result at once.
// Fails, with the record unchanged, for a bad channel or field id, a value the
// field cannot hold, a field of a missing channel, or a refused removal.
Status CommitChannelField(ChannelContext &cx, int channel, int fieldId, const FieldValue &value);

// The same on one existing entry of WorkData.Ch, without the band clamp of the
// receive frequency and without announcing the change.
Status SetChannelField(ChannelContext &cx, Channel &entry, int fieldId, const FieldValue &value);

// Appends a new channel with that receive frequency text; fails when the
// number is out of range, already used, or the list is full.
Status AddChannelRecord(ChannelContext &cx, int channel, const QString &rxText);
// Removes the entry at a list position and closes the gap.
Status RemoveChannelRecord(ChannelContext &cx, int position);

// Keeps the priority, current and current-FM channel settings pointing at
// channels that exist; announces settingsChanged when one of them moved.
void RecheckChannelDependents(ChannelContext &cx);
// The record rules alone, for callers without windows.
void RecheckChannelDependents(Configuration &d);

// CommitChannelField behind the interface other core modules use.
ChannelWriter &WriteBackRules();


} // namespace lx
