#pragma once
// The channel list commands of the main window's channel menu: a one-channel
// clipboard, paste and delete in the two styles the preferences choose,
// insertion with renumbering, and moving a channel up or down. Channels are
// rows 1..128 and the VFO slot 129; a row without an entry is an empty channel.

#include "channels/writeback.h"
#include "model/textids.h"

#include <QList>
#include <QStringList>

namespace lx {

// Why one channel was left as it was, or would be lost: a language text id
// with its %1.. values, or (id 0) the write-back's own reason.
struct ChannelRefusal {
    int channel = 0;
    int id = 0;
    QStringList args;
    QString text;
    bool operator==(const ChannelRefusal &) const = default;
};

constexpr int kMultiReportLine = txt::kChannel29800;  // "Channel %1: %2"
constexpr int kPushedPastEnd = txt::kInsertHereWouldPush;

// The line of a report for one refusal, in the state's language.
QString RefusalText(const AppState &s, const ChannelRefusal &r);

// An insert of `count` rows at `row` moves the channels from `row` on down by
// `count`; a channel moved past the last memory channel would be lost. These
// are those channels, each as a refusal: an insert that would lose one is not
// made at all, so nothing goes without the user having been told which.
QList<ChannelRefusal> InsertWouldLose(const Configuration &d, int row, int count);

// The question asked before a paste or a delete.
enum class ConfirmMode { Paste = 1, Delete = 2 };

struct ConfirmReply {
    // Yes: paste inserts / delete removes and renumbers. No: paste overwrites /
    // delete only clears. Closed: the dialog was closed without an answer; the
    // preferences stay and the command goes on with them.
    enum Answer { Closed = 0, Yes = 1, No = 2 } answer = Closed;
    bool dontAskAgain = false;  // the "do not show this again" box
};

// The confirmation dialog; the window implements it, tests script it.
class ChannelConfirm {
public:
    virtual ~ChannelConfirm() = default;
    virtual ConfirmReply confirm(ConfirmMode mode) = 0;
};

enum class ChannelCommand { Cut = 1, Copy, Paste, Insert, Delete, MoveUp, MoveDown };

// Which channel commands make sense on a row.
struct ChannelMenuState {
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool insert = false;
    bool remove = false;  // delete
    bool moveUp = false;
    bool moveDown = false;

    bool enabled(ChannelCommand c) const;
    bool operator==(const ChannelMenuState &) const = default;
};

// A channel with an entry that holds a receive frequency.
bool ChannelExists(const Configuration &d, int channel);
ChannelMenuState SetChannelMenuState(const AppState &s, int row);

// Asks (unless the preference says not to) and applies the answer to the
// preferences, saving them to "Habit.ini" when the user answered.
void AskChannelConfirm(AppState &s, ChannelConfirm *confirm, ConfirmMode mode);

// The single steps. Each announces what it changed; none of them fixes
// the settings that name a channel (RunChannelCommand does that afterwards).
// Paste (when it inserts) and insert change nothing and return the channels
// that would fall off the end when there are any.
void CopyChannel(AppState &s, int row);
QList<ChannelRefusal> PasteChannel(ChannelContext &cx, ChannelConfirm *confirm, int row);
QList<ChannelRefusal> InsertChannel(ChannelContext &cx, int row);
void DeleteChannel(ChannelContext &cx, ChannelConfirm *confirm, int row);
// Both return the row the cursor moves to.
int MoveChannelUp(ChannelContext &cx, int row);
int MoveChannelDown(ChannelContext &cx, int row);

struct ChannelCommandResult {
    Status status;  // failed: the record is as it was, `error` says why
    int row = 0;    // the table's current row afterwards
    QList<ChannelRefusal> refused;  // the channels an insert would have lost
};

// Runs one command on the table's current row: refuses a command that is
// disabled for the row, or an insert that would push a channel off the end
// (record unchanged, every such channel named in the error), otherwise runs
// it and then brings the channel-dependent settings up to date.
ChannelCommandResult RunChannelCommand(ChannelContext &cx, ChannelConfirm *confirm, ChannelCommand cmd, int row);

} // namespace lx
