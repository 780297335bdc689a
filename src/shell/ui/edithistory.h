#pragma once
// The timing of the undo history: every change to the record, from any
// window, becomes one step when the user action that made it has ended (the
// event loop has run out of work and no dialog is open); typing into a box is
// one action until the box is left. Undo and redo put a step back and tell
// the frame to redraw.

#include "state/undohistory.h"

#include <QObject>

#include <functional>

namespace lx {

struct AppState;

class EditHistory : public QObject {
    Q_OBJECT
public:
    EditHistory(AppState &state, QObject *parent = nullptr);

    // While this says busy (a command still running, the frame closing), no
    // step is taken.
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }
    // While a radio transfer runs, the record is the transfer's: no step is
    // taken and none is restored.
    void setTransferRunning(std::function<bool()> running) { transferRunning_ = std::move(running); }
    // Commits a value still being typed, before a step is restored.
    void setCommitInput(std::function<void()> commit) { commitInput_ = std::move(commit); }

    // New, Open and a read start a fresh history.
    void startFresh();
    // Marks the end of a user action at once: a changed record becomes a step.
    void noteChange();
    bool undo() { return restore(true); }
    bool redo() { return restore(false); }
    const UndoHistory &steps() const { return history_; }

signals:
    // Whether undo and redo are possible may have changed.
    void stepsChanged();
    // The record may now differ from the file (the unsaved marker).
    void recordTouched();
    // A step was put back into the record: every window shows it again.
    void restored();

private:
    void onEventLoopIdle();
    bool restore(bool back);

    AppState &state_;
    UndoHistory history_;
    std::function<bool()> busy_;
    std::function<bool()> transferRunning_;
    std::function<void()> commitInput_;
};

} // namespace lx
