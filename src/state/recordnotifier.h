#pragma once
// The one announcement of a change to the working configuration. Whatever
// writes the record (the channel write-back, the settings rules, undo, opening
// a file, a read from the radio) emits here after the change; every window
// that shows part of the record follows these signals and redraws from the
// record, so no writer needs to know which windows are open.

#include <QObject>

namespace lx {

class RecordNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // One channel (1..129) changed in place.
    void channelChanged(int channel);
    // Channels were added, removed, moved or renumbered: every channel view redraws.
    void channelsRenumbered();
    // Function, DTMF, FM, message, model or test-data settings changed.
    void settingsChanged();
    // The whole configuration was replaced (new, open, read, undo, redo).
    void documentReplaced();
};

// Holds a state's notifier. A copy of the state (the scratch copy an import
// or a backup works on) gets a notifier of its own that nobody follows, so
// its changes never redraw the windows.
class NotifierSlot {
public:
    NotifierSlot() = default;
    NotifierSlot(const NotifierSlot &) {}
    NotifierSlot &operator=(const NotifierSlot &) { return *this; }
    RecordNotifier &get() const { return notifier_; }

private:
    mutable RecordNotifier notifier_;
};

} // namespace lx
