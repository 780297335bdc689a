#pragma once
// What the main window asks of its child windows, whichever Part builds them.

namespace lx {

// A child window that may hold input not yet written to the record (a value
// still being typed). Before a write to the radio, a save or the channel
// commands, the main window asks every open child to commit it through the
// window's own checks, exactly as when the focus leaves the control.
class EditorInput {
public:
    virtual ~EditorInput() = default;
    virtual void commitPendingInput() = 0;
};

} // namespace lx

namespace lx {

// A child window that redraws itself from the record on the record notifier's
// signals. When the whole configuration is replaced in place (undo, redo) it
// stays open as it is; a window without this mark is closed and opened again
// where it was, which loads it from the record.
class FollowsRecord {
public:
    virtual ~FollowsRecord() = default;
};

} // namespace lx
