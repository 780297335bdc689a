#pragma once
// The channel list commands of the main window's channel menu: a one-channel
// clipboard, paste and delete in the two styles the preferences choose,
// insertion with renumbering, and moving a channel up or down. Channels are
// rows 1..128 and the VFO slot 129; a row without an entry is an empty channel.

#include "channels/writeback.h"

namespace lx {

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
void CopyChannel(AppState &s, int row);
void PasteChannel(ChannelContext &cx, ChannelConfirm *confirm, int row);
void InsertChannel(ChannelContext &cx, int row);
void DeleteChannel(ChannelContext &cx, ChannelConfirm *confirm, int row);
// Both return the row the cursor moves to.
int MoveChannelUp(ChannelContext &cx, int row);
int MoveChannelDown(ChannelContext &cx, int row);

struct ChannelCommandResult {
    Status status;
    int row = 0;  // the table's current row afterwards
};

// Runs one command on the table's current row: refuses a command that is
// disabled for the row (record unchanged), otherwise runs it and then brings
// the channel-dependent settings up to date.
ChannelCommandResult RunChannelCommand(ChannelContext &cx, ChannelConfirm *confirm, ChannelCommand cmd, int row);

} // namespace lx
