/*
 * Connects the main window's radio commands to the transfer core and acts as the core's window
 * side: it opens the progress window and the password dialog, and passes edit commits and
 * child-window requests on to the main window. A write can be wrapped by two extra reads, chosen
 * by backupBeforeWriting() and verifyAfterWriting(): a backup read before it and a verify read
 * after it. extra_ records which read is running. commandDone(), the one completion callback of
 * the commands object, reads and clears it, so it can tell the three cases apart. A plain read, a
 * plain write, and a write with its extra reads each end by emitting finished.
 */
#include "shell/ui/radiolink.h"
#include "link/qtserialport.h"
#include "state/appstate.h"
#include "link/backup.h"
#include "link/verify.h"
#include "model/textids.h"
#include "shell/ui/preferencesdialog.h"
#include "shell/ui/passworddialog.h"
#include "shell/ui/progressdialog.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"

#include <QMdiSubWindow>

#include <utility>

namespace lx {

// Without a given port it builds the system's serial port. The engine and commands are built from
// references to port_ and timers_, which are declared before them and so outlive them. Every
// command end comes back through done into commandDone().
RadioLink::RadioLink(MainWindow &main, std::unique_ptr<link::SerialPort> port)
    : QObject(&main), main_(main), port_(std::move(port))
{
    if (!port_)
        port_ = std::make_unique<link::QtSerialPort>();
    UserPrompt *prompt = &main_.ui().prompt();
    engine_ = std::make_unique<link::TransferEngine>(main_.state(), *port_, timers_, prompt, this);
    commands_ = std::make_unique<link::RadioCommands>(main_.state(), *engine_, timers_, prompt, this);
    commands_->done = [this](link::TransferKind kind, bool ok) { commandDone(kind, ok); };
}

// The commands are destroyed before the engine they were built on. The QPointer reads null once Qt
// has deleted the progress window by other means, so an already deleted window is not deleted
// twice.
RadioLink::~RadioLink()
{
    commands_.reset();
    engine_.reset();
    if (progress_)
        delete progress_.data();
}

void RadioLink::readFromRadio()
{
    commands_->readFromRadio();
}

void RadioLink::writeToRadio()
{
    // A write asked for while a command runs is ignored and emits nothing.
    if (commands_->busy())
        return;
    // With backups on, the write itself does not start here: commandDone() starts it once the
    // backup read has ended and its image has been kept.
    if (backupBeforeWriting()) {
        extra_ = Extra::BackupRead;
        // False means no read started, so extra_ is reset; otherwise the next completion would be
        // taken for a backup read.
        if (!commands_->readBack()) {
            extra_ = Extra::None;
            main_.ui().prompt().ask(Prompt{txt::kRadioCouldNotBe, {}, Buttons::Ok, Icon::Warning, {}, {}});
        }
        return;
    }
    commands_->writeToRadio();
}

void RadioLink::warnAboutBackupFolders(const link::Backup &b)
{
    // std::exchange sets the flag and returns its old value, so only the first call that has
    // warnings shows a box. Because of the short-circuit, a call with no warnings leaves the flag
    // unset.
    if (b.warnings.isEmpty() || std::exchange(folderWarningShown_, true))
        return;
    main_.ui().prompt().ask(Prompt{0, b.warnings.join(QLatin1Char('\n')), Buttons::Ok, Icon::Warning, {}, {}});
}

void RadioLink::commandDone(link::TransferKind kind, bool ok)
{
    UserPrompt &prompt = main_.ui().prompt();
    AppState &s = main_.state();
    // extra_ is cleared before the branches, so any command started below begins from None unless
    // a branch sets it again.
    const Extra extra = std::exchange(extra_, Extra::None);
    if (extra == Extra::BackupRead) {
        if (!ok) {
            prompt.ask(Prompt{txt::kRadioCouldNotBe, {}, Buttons::Ok, Icon::Warning, {}, {}});
            emit finished(link::TransferKind::Write, false);
            return;
        }
        // A backup that cannot be kept aborts the write before it starts and reports a failed
        // Write.
        const link::Backup b = link::keepBackup(s, commands_->image());
        if (!b.status) {
            prompt.ask(Prompt{txt::kBackupOfTheRead, {}, Buttons::Ok, Icon::Warning, {}, b.status.error});
            emit finished(link::TransferKind::Write, false);
            return;
        }
        warnAboutBackupFolders(b);
        commands_->writeToRadio();
        return;
    }
    if (extra == Extra::VerifyRead) {
        // Example: if the written and read-back images differ in blocks 3 and 7, the box is
        // Critical with the verify text for those blocks, and finished(Write, false) is emitted. A
        // failed read-back compares nothing and shows the no-read-back text.
        const QList<int> blocks =
            ok ? link::differingBlocks(commands_->writtenImage(), commands_->image()) : QList<int>{};
        const QString text = ok ? link::verifyText(blocks, [&s](int id) { return s.langText(id); })
                                : s.langText(link::kMsgVerifyNoReadBack);
        const bool good = ok && blocks.isEmpty();
        prompt.ask(Prompt{0, text, Buttons::Ok, good ? Icon::Information : Icon::Critical, {}, {}});
        emit finished(link::TransferKind::Write, good);
        return;
    }
    // A successful write with verify on is not reported yet; the VerifyRead branch emits finished
    // once the read-back ends. If the read-back cannot start, the write is reported as failed.
    if (kind == link::TransferKind::Write && ok && verifyAfterWriting()) {
        extra_ = Extra::VerifyRead;
        if (commands_->readBack())
            return;
        extra_ = Extra::None;
        emit finished(kind, false);
        return;
    }
    // Only a successful read reports on its backup: an error when keeping it failed, otherwise any
    // folder warnings.
    if (kind == link::TransferKind::Read && ok && !commands_->lastBackup().status)
        prompt.ask(Prompt{txt::kBackupOfTheRead, {}, Buttons::Ok, Icon::Warning, {}, commands_->lastBackup().status.error});
    else if (kind == link::TransferKind::Read && ok)
        warnAboutBackupFolders(commands_->lastBackup());
    emit finished(kind, ok);
}

void RadioLink::readRadioInfo()
{
    commands_->readRadioInfo();
}

void RadioLink::closePort()
{
    engine_->closePort();
}

ProgressDialog *RadioLink::progressWindow() const
{
    return progress_.data();
}

bool RadioLink::busy() const
{
    return commands_->busy();
}

void RadioLink::showProgress(link::TransferKind kind)
{
    // Any earlier window is deleted first, so only one progress window exists at a time.
    if (progress_)
        delete progress_.data();
    progress_ = new ProgressDialog(main_.state(), int(kind), &main_);
    // The dialog asks this before closing and refuses while the engine runs.
    progress_->setBusy([this] { return engine_->running(); });
    // Modal, but the transfer runs on in the event loop: this must not block.
    progress_->show();
}

void RadioLink::closeProgress()
{
    if (!progress_)
        return;
    // finish() closes the window regardless of the busy callback. deleteLater defers the deletion
    // to the event loop, and the pointer is cleared at once so progressVisible() reads false.
    progress_->finish();
    progress_->deleteLater();
    progress_ = nullptr;
}

bool RadioLink::progressVisible() const
{
    return progress_ && progress_->isVisible();
}

void RadioLink::setProgress(int percent)
{
    if (progress_)
        progress_->setProgressValue(percent);
}

bool RadioLink::requestPassword(AppState &s)
{
    // While a transfer shows progress, the dialog is parented to the progress window, which places
    // it above that window.
    PasswordDialog dlg(s, progress_ ? static_cast<QWidget *>(progress_.data()) : &main_);
    return main_.ui().execDialog(dlg) == QDialog::Accepted;
}

void RadioLink::commitChannelTable()
{
    main_.commitChannelTableInput();
}

void RadioLink::commitEditors()
{
    main_.commitOpenEditors();
}

void RadioLink::closeChildWindows()
{
    main_.closeAllWindows();
}

void RadioLink::readDecoded()
{
    main_.showReadConfiguration();
}

void RadioLink::closeRadioInfoWindow()
{
    // The info widget lives inside an MDI subwindow; closing the subwindow removes the whole
    // frame, not just the widget.
    if (QWidget *w = main_.childByName(QLatin1String(win::RadioInfo)))
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            sub->close();
}

void RadioLink::showRadioInfo()
{
    main_.OpenChild(QLatin1String(win::RadioInfo));
}

void RadioLink::quitForOtherVersion()
{
    main_.quitNow();
}

} // namespace lx
