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
