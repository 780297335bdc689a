#pragma once
// The single path by which channel edits reach the working configuration:
// band checks, creation and removal of channel entries, the rules that tie
// channel fields together, and the upkeep of the settings that name a channel.
// The windows pass a channel number, a field id and a value, and redraw from
// the record afterwards.

#include "model/status.h"
#include "model/prompt.h"
#include "model/record.h"
#include "state/channelwriter.h"

#include <QString>

#include <functional>
#include <optional>

namespace lx {

struct AppState;

// What the open channel windows must redraw. The windows implement it; they
// know themselves whether the table and the edit window are open.
class ChannelViews {
public:
    virtual ~ChannelViews() = default;
    // After a commit: the table redraws the channel's row and the edit window
    // reloads following the table's current row.
    virtual void channelCommitted(int channel) = 0;
    // One channel changed by a list command: the table redraws its row, the
    // edit window reloads when it shows that channel.
    virtual void refreshChannel(int channel) = 0;
    // Channels were renumbered: everything is redrawn.
    virtual void refreshAllChannels() = 0;
};

// What a channel operation works on and whom it tells.
struct ChannelContext {
    AppState &state;
    UserPrompt *prompt = nullptr;      // the out-of-band warning
    ChannelViews *views = nullptr;     // null while no channel window is open
    // Set while the function-settings window is open: it rebuilds its channel
    // lists and fixes the settings itself, instead of the record rules here.
    std::function<void()> reshowByCh;
};

// A field value as the editors pass it: a text, or a list index / flag.
class FieldValue {
public:
    FieldValue(const QString &text) : text_(text) {}
    FieldValue(const char *text) : text_(QString::fromLatin1(text)) {}
    FieldValue(int number) : text_(QString::number(number)) {}

    const QString &text() const { return text_; }
    // The value as a 16-bit integer, or nothing when it is not a whole number
    // in range.
    std::optional<Int> number() const;

private:
    QString text_;
};

constexpr int kFirstChannelField = FieldRxFre;
constexpr int kLastChannelField = FieldSignalRelation;

// Changes one field of a channel (1..129). Frequencies are clamped to the band
// (message 9021); a receive frequency typed into a missing channel creates it,
// an emptied one removes it when more than two entries exist and it is not the
// VFO slot. The views are told to redraw whenever the channel number is valid,
// so a refused or corrected value shows its stored result at once.
// Fails, with the record unchanged, for a bad channel or field id, a value the
// field cannot hold, a field of a missing channel, or a refused removal.
Status CommitChannelField(ChannelContext &cx, int channel, int fieldId, const FieldValue &value);

// The same on one existing entry of WorkData.Ch, without the band clamp of the
// receive frequency and without redraws.
Status SetChannelField(ChannelContext &cx, Channel &entry, int fieldId, const FieldValue &value);

// Appends a new channel with that receive frequency text; fails when the
// number is out of range, already used, or the list is full.
Status AddChannelRecord(ChannelContext &cx, int channel, const QString &rxText);
// Removes the entry at a list position and closes the gap.
Status RemoveChannelRecord(ChannelContext &cx, int position);

// Keeps the priority, current and current-FM channel settings pointing at
// channels that exist (or hands over to the function-settings window).
void RecheckChannelDependents(ChannelContext &cx);
// The record rules alone, for callers without windows.
void RecheckChannelDependents(Configuration &d);

// CommitChannelField behind the interface other core modules use.
ChannelWriter &WriteBackRules();


} // namespace lx
