/*
 * Runs the single-row commands of the channel menu on the working record: a one-channel clipboard,
 * cut, paste, insert, delete and moving a channel up or down. Entries live unordered in the
 * record's Ch array and are found by their channel number, so every command works by removing an
 * entry, writing an entry or changing ChNo values. RunChannelCommand is the entry point:
 * SetChannelMenuState decides whether a command may run on a row, the single steps change the
 * record and emit notifier signals, and only afterwards does RunChannelCommand recheck the
 * settings that depend on channels. Paste and delete follow the preferences, which
 * AskChannelConfirm may update and save first.
 */
#include "channels/listops.h"
#include "state/appstate.h"
#include "state/settingsfiles.h"

#include <algorithm>

namespace lx {

namespace {

// Memory channels only; the VFO number and anything outside 1..kVfoChannel-1 is refused.
bool isMemoryRow(int row)
{
    return row >= 1 && row < kVfoChannel;
}

// Removes the channel's entry, if any; later entries close the gap.
void removeChannel(Configuration &d, int channel)
{
    const int i = FindChannel(d, channel);
    if (i < 0)
        return;
    const int n = usedChannelCount(d);
    std::copy(d.Ch.begin() + i + 1, d.Ch.begin() + n, d.Ch.begin() + i);
    d.ChCount = Int(n - 1);
}

// Adds delta to every number in the inclusive range from..to. The VFO is left alone unless the
// range reaches it.
void renumber(Configuration &d, int from, int to, int delta)
{
    const int n = usedChannelCount(d);
    for (int i = 0; i < n; ++i)
        if (d.Ch[i].ChNo >= from && d.Ch[i].ChNo <= to)
            d.Ch[i].ChNo = Int(d.Ch[i].ChNo + delta);
}

void refreshChannel(ChannelContext &cx, int channel)
{
    emit cx.state.notifier().channelChanged(channel);
}

void refreshAll(ChannelContext &cx)
{
    emit cx.state.notifier().channelsRenumbered();
}

// Exchanges the two numbers in place, so entries keep their array positions. If only one of the
// two rows has an entry, that entry simply moves to the other number and its old row becomes
// empty. Both rows are announced, and the target row is returned as the new cursor row.
int swapWith(ChannelContext &cx, int row, int target)
{
    Configuration &d = cx.state.WorkData;
    const int n = usedChannelCount(d);
    for (int i = 0; i < n; ++i) {
        if (d.Ch[i].ChNo == row)
            d.Ch[i].ChNo = Int(target);
        else if (d.Ch[i].ChNo == target)
            d.Ch[i].ChNo = Int(row);
    }
    refreshChannel(cx, row);
    refreshChannel(cx, target);
    return target;
}

} // namespace

// With an id, the language text is used and each arg() fills the next %n in order. Without an id,
// r.text is used as it stands. Channel 0 means the refusal is not about one channel, so it gets no
// "Channel %1:" prefix, and the VFO number is shown as "VFO".
QString RefusalText(const AppState &s, const ChannelRefusal &r)
{
    QString reason = r.text;
    if (r.id) {
        reason = s.langText(r.id);
        for (const QString &a : r.args)
            reason = reason.arg(a);
    }
    if (r.channel == 0)
        return reason;
    const QString ch = r.channel == kVfoChannel ? QStringLiteral("VFO") : QString::number(r.channel);
    return s.langText(kMultiReportLine).arg(ch, reason);
}

// Only the last count memory rows can be pushed past the end. For example, row 120 and count 3
// check channels 126..128, while row 127 and count 3 start at 127, because rows above the insert
// point do not move. A bad row or a count below 1 loses nothing.
QList<ChannelRefusal> InsertWouldLose(const Configuration &d, int row, int count)
{
    QList<ChannelRefusal> lost;
    if (!isMemoryRow(row) || count < 1)
        return lost;
    const int last = kVfoChannel - 1;
    for (int ch = std::max(row, last - count + 1); ch <= last; ++ch)
        if (ChannelExists(d, ch))
            lost.append({ch, kPushedPastEnd, {QString::number(last)}, {}});
    return lost;
}

bool ChannelMenuState::enabled(ChannelCommand c) const
{
    switch (c) {
    case ChannelCommand::Cut: return cut;
    case ChannelCommand::Copy: return copy;
    case ChannelCommand::Paste: return paste;
    case ChannelCommand::Insert: return insert;
    case ChannelCommand::Delete: return remove;
    case ChannelCommand::MoveUp: return moveUp;
    case ChannelCommand::MoveDown: return moveDown;
    }
    return false;
}

// An entry alone is not enough: its receive frequency text must be non-empty after trimming, must
// not be the all-F text, and ChEmpty must be 0.
bool ChannelExists(const Configuration &d, int channel)
{
    const int i = FindChannel(d, channel);
    if (i < 0)
        return false;
    const QByteArray rx = d.Ch[i].RxFre.trimmedBytes();
    return !rx.isEmpty() && rx != "FFFFFFFF" && d.Ch[i].ChEmpty == 0;
}

// Row 129, the VFO, can only be copied, and pasted over while the clipboard is full. Cut needs an
// existing memory channel. Insert, delete and both moves are allowed on any memory row, even an
// empty one.
ChannelMenuState SetChannelMenuState(const AppState &s, int row)
{
    ChannelMenuState m;
    if (row < 1 || row > kVfoChannel)
        return m;  // not a channel row: nothing to act on
    const bool e = ChannelExists(s.WorkData, row);
    const bool n = isMemoryRow(row);
    m.cut = n && e;
    m.copy = e;
    m.paste = s.ClipboardFull;
    m.insert = m.remove = m.moveUp = m.moveDown = n;
    return m;
}

void AskChannelConfirm(AppState &s, ChannelConfirm *confirm, ConfirmMode mode)
{
    // With no dialog object the reply defaults to Closed, so the preferences stay as they are.
    const ConfirmReply reply = confirm ? confirm->confirm(mode) : ConfirmReply{};
    if (reply.answer == ConfirmReply::Closed)
        return;
    const bool yes = reply.answer == ConfirmReply::Yes;
    if (mode == ConfirmMode::Paste) {
        s.prefs.PasteInserts = yes;
        s.prefs.PasteNoAsk = reply.dontAskAgain;
    } else {
        s.prefs.DeleteRemoves = yes;
        s.prefs.DeleteNoAsk = reply.dontAskAgain;
    }
    SaveHabits(s);  // a failed write keeps the answer for this run only
}

void CopyChannel(AppState &s, int row)
{
    const int i = FindChannel(s.WorkData, row);
    if (i < 0)
        return;
    s.ChClipboard = s.WorkData.Ch[i];
    s.ClipboardFull = true;
    // The block clipboard is set too, so a later multi-channel paste pastes this same single
    // channel.
    s.ChBlock = {s.ChClipboard};
}

QList<ChannelRefusal> PasteChannel(ChannelContext &cx, ChannelConfirm *confirm, int row)
{
    AppState &s = cx.state;
    Configuration &d = s.WorkData;
    if (!s.ClipboardFull || row < 1 || row > kVfoChannel)
        return {};
    // Only memory rows ask the question or insert; the VFO row is always overwritten.
    if (isMemoryRow(row)) {
        if (!s.prefs.PasteNoAsk)
            AskChannelConfirm(s, confirm, ConfirmMode::Paste);
        // The insert clears the row and shifts the channels below down by one before the clipboard
        // entry is written into the cleared row. If the insert would lose a channel, nothing is
        // pasted and the lost channels are returned.
        if (s.prefs.PasteInserts)
            if (QList<ChannelRefusal> lost = InsertChannel(cx, row); !lost.isEmpty())
                return lost;
    }

    // A clipboard holding an empty placeholder clears the target row instead of writing an entry.
    if (s.ChClipboard.ChEmpty != 0) {
        removeChannel(d, row);
    } else {
        Channel e = s.ChClipboard;
        e.ChNo = Int(row);
        if (!isMemoryRow(row)) {
            // The VFO slot carries neither a name nor a scan skip.
            e.ChName.set(QByteArray());
            e.ScanSkip = 0;
        }
        const int i = FindChannel(d, row);
        if (i >= 0) {
            d.Ch[i] = e;
        } else {
            const int n = usedChannelCount(d);
            if (n < kMaxChannels) {  // always true while channel numbers are unique
                d.Ch[n] = e;
                d.ChCount = Int(n + 1);
            }
        }
    }
    refreshChannel(cx, row);
    return {};
}

QList<ChannelRefusal> InsertChannel(ChannelContext &cx, int row)
{
    Configuration &d = cx.state.WorkData;
    if (!isMemoryRow(row))
        return {};
    // With a count of 1, only channel 128 is checked; any frequency there makes the insert
    // refused.
    if (QList<ChannelRefusal> lost = InsertWouldLose(d, row, 1); !lost.isEmpty())
        return lost;
    // Channel 128 can only hold an entry without a frequency at this point, and it is dropped so
    // the renumber below does not give two entries number 128. For row 128 itself nothing is
    // renumbered, and the removal on the next lines drops that empty entry instead.
    if (row < 128)
        removeChannel(d, 128);  // an entry without a frequency; nothing is lost
    // For example, inserting at row 5 turns 5..127 into 6..128. After that no entry keeps number
    // 5, so the removal below only finds one when the row is 128.
    renumber(d, row, 127, +1);
    refreshAll(cx);
    removeChannel(d, row);
    refreshChannel(cx, row);
    return {};
}

void DeleteChannel(ChannelContext &cx, ChannelConfirm *confirm, int row)
{
    AppState &s = cx.state;
    Configuration &d = s.WorkData;
    if (!isMemoryRow(row))
        return;
    if (!s.prefs.DeleteNoAsk)
        AskChannelConfirm(s, confirm, ConfirmMode::Delete);
    removeChannel(d, row);
    // In remove mode the rows below close the gap: deleting row 5 turns 6..128 into 5..127, and
    // the VFO keeps its number. Otherwise the row is just left empty.
    if (s.prefs.DeleteRemoves) {
        renumber(d, row + 1, 128, -1);
        refreshAll(cx);
    } else {
        refreshChannel(cx, row);
    }
}

int MoveChannelUp(ChannelContext &cx, int row)
{
    if (!isMemoryRow(row))
        return row;
    // Moving up wraps from row 1 to row 128, and moving down wraps from 128 to 1.
    return swapWith(cx, row, row == 1 ? 128 : row - 1);
}

int MoveChannelDown(ChannelContext &cx, int row)
{
    if (!isMemoryRow(row))
        return row;
    return swapWith(cx, row, row == 128 ? 1 : row + 1);
}

ChannelCommandResult RunChannelCommand(ChannelContext &cx, ChannelConfirm *confirm, ChannelCommand cmd, int row)
{
    // A disabled command changes nothing, and the row stays as it was.
    if (!SetChannelMenuState(cx.state, row).enabled(cmd))
        return {Status::failure(QStringLiteral("This channel command is not available on row %1.").arg(row)), row};

    int current = row;
    QList<ChannelRefusal> lost;
    switch (cmd) {
    case ChannelCommand::Copy:
        CopyChannel(cx.state, row);
        return {Status::success(), current};  // the clipboard only; nothing to recheck
    case ChannelCommand::Cut:
        CopyChannel(cx.state, row);
        // Cut is a copy followed by a delete, so it asks the delete question and follows the
        // delete preferences.
        DeleteChannel(cx, confirm, row);
        break;
    case ChannelCommand::Paste:
        lost = PasteChannel(cx, confirm, row);
        break;
    case ChannelCommand::Insert:
        lost = InsertChannel(cx, row);
        break;
    case ChannelCommand::Delete:
        DeleteChannel(cx, confirm, row);
        break;
    case ChannelCommand::MoveUp:
        current = MoveChannelUp(cx, row);
        break;
    case ChannelCommand::MoveDown:
        current = MoveChannelDown(cx, row);
        break;
    }
    // A refused insert or paste has already left the record unchanged, so the dependents are not
    // rechecked. Each lost channel becomes one line of the error text.
    if (!lost.isEmpty()) {
        QStringList lines;
        for (const ChannelRefusal &r : lost)
            lines.append(RefusalText(cx.state, r));
        return {Status::failure(lines.join(QLatin1Char('\n'))), row, lost};
    }
    RecheckChannelDependents(cx);
    return {Status::success(), current};
}

} // namespace lx
