#include "shell/ui/edithistory.h"
#include "state/appstate.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

namespace lx {

EditHistory::EditHistory(AppState &state, QObject *parent) : QObject(parent), state_(state)
{
    // The end of every user action: the event loop has run out of work.
    // The check costs a snapshot of the record (a fraction of a millisecond):
    // a burst of events (mouse moves) runs it once, the timer below catches up.
    if (auto *d = QAbstractEventDispatcher::instance())
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this, last = QElapsedTimer()]() mutable {
            if (last.isValid() && last.elapsed() < 20)
                return;
            last.start();
            onEventLoopIdle();
        });
    // Some event loops rarely block while timers and repaints keep coming: the
    // same check runs a few times a second as well (a 10 KB comparison).
    auto *idleCheck = new QTimer(this);
    idleCheck->setObjectName(QStringLiteral("ChangeCheckTimer"));
    idleCheck->setInterval(100);
    connect(idleCheck, &QTimer::timeout, this, &EditHistory::onEventLoopIdle);
    idleCheck->start();
}

void EditHistory::startFresh()
{
    history_.reset(SnapshotOf(state_));
    emit stepsChanged();
    emit recordTouched();
}

void EditHistory::onEventLoopIdle()
{
    // A dialog still open (a question in the middle of a command, a modal
    // editor) means the action has not ended yet; a transfer ends in its own
    // fresh history or leaves the record alone.
    if ((busy_ && busy_()) || (transferRunning_ && transferRunning_()) || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return;
    // Typing into a box is one action until the box is left (its own Ctrl+Z
    // takes back single keys meanwhile); the marker shows the change at once.
    if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        edit && edit->isModified() && !edit->isReadOnly()) {
        emit recordTouched();
        return;
    }
    noteChange();
}

void EditHistory::noteChange()
{
    if (history_.record(SnapshotOf(state_)))
        emit stepsChanged();
    emit recordTouched();
}

bool EditHistory::restore(bool back)
{
    if (transferRunning_ && transferRunning_())
        return false;
    // A value still being typed is the last action: it is committed and
    // becomes the step that an undo takes back first.
    if (commitInput_)
        commitInput_();
    noteChange();
    if (back ? !history_.canUndo() : !history_.canRedo())
        return false;
    const QByteArray snapshot = back ? history_.undo() : history_.redo();
    RestoreSnapshot(state_, snapshot);
    emit restored();
    emit stepsChanged();
    emit recordTouched();
    return true;
}

} // namespace lx
