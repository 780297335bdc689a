#pragma once
// Undo and redo of the working configuration. The history holds whole
// snapshots of the record (about 10 KB each, kept compressed), so an undo
// gives back exactly the bytes the record had, whatever window changed it.

#include <QByteArray>

#include <deque>

namespace lx {

struct AppState;

// What one undo step restores: the record and the factory test data, in one
// byte string.
QByteArray SnapshotOf(const AppState &s);
// Puts a snapshot back into the working record, with the band and model state
// that follow from it. False (nothing changed) for bytes that are no snapshot.
bool RestoreSnapshot(AppState &s, const QByteArray &snapshot);

class UndoHistory {
public:
    static constexpr int kDefaultDepth = 100;
    explicit UndoHistory(int depth = kDefaultDepth) : depth_(depth < 1 ? 1 : depth) {}

    // Starts afresh: the given state is the only one, nothing to undo or redo.
    void reset(const QByteArray &present);
    // Marks the end of a user action. When the state differs from the present
    // one it becomes a new step (the redo steps are dropped, the oldest step
    // goes beyond the depth) and the result is true.
    bool record(const QByteArray &state);

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ + 1 < int(steps_.size()); }
    int undoCount() const { return index_; }
    int redoCount() const { return int(steps_.size()) - 1 - index_; }
    // Moves one step back or forward and returns the state to restore; the
    // present state when there is no such step.
    QByteArray undo();
    QByteArray redo();
    const QByteArray &present() const { return present_; }
    // Bytes held for the steps, present state included.
    qsizetype storedBytes() const;

private:
    void moveTo(int i);

    int depth_;
    std::deque<QByteArray> steps_;  // compressed, oldest first; steps_[index_] is empty: present_ holds it
    int index_ = 0;
    QByteArray present_;
};

} // namespace lx
