#include "shell/ui/radiolink.h"
#include "link/qtserialport.h"
#include "state/appstate.h"
#include "link/backup.h"
#include "link/verify.h"
#include "shell/ui/preferencesdialog.h"
#include "shell/ui/passworddialog.h"
#include "shell/ui/progressdialog.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"

#include <QMdiSubWindow>

#include <utility>

namespace lx {

RadioLink::RadioLink(MainWindow &main, std::unique_ptr<link::SerialPort> port)
    : QObject(&main), main_(main), port_(std::move(port))
{
    if (!port_)
        port_ = std::make_unique<link::QtSerialPort>();
    UserPrompt *prompt = &main_.ui().prompt();
    engine_ = std::make_unique<link::TransferEngine>(main_.state(), *port_, timers_, prompt, this);
    commands_ = std::make_unique<link::RadioCommands>(main_.state(), *engine_, timers_, prompt, this);
    commands_->done = [this](int type, bool ok) { commandDone(type, ok); };
}

RadioLink::~RadioLink()
{
    commands_.reset();
    engine_.reset();
    if (progress_)
        delete progress_.data();
}

void RadioLink::readFromRadio()
{
    commands_->ReadFromRadio();
}

void RadioLink::writeToRadio()
{
    if (commands_->busy())
        return;
    if (backupBeforeWriting()) {
        extra_ = Extra::BackupRead;
        if (!commands_->ReadBack()) {
            extra_ = Extra::None;
            main_.ui().prompt().ask(Prompt{9069, {}, Buttons::Ok, Icon::Warning, {}, {}});
        }
        return;
    }
    commands_->WriteToRadio();
}

void RadioLink::warnAboutBackupFolders(const link::Backup &b)
{
    if (b.warnings.isEmpty() || std::exchange(folderWarningShown_, true))
        return;
    main_.ui().prompt().ask(Prompt{0, b.warnings.join(QLatin1Char('\n')), Buttons::Ok, Icon::Warning, {}, {}});
}

void RadioLink::commandDone(int type, bool ok)
{
    UserPrompt &prompt = main_.ui().prompt();
    AppState &s = main_.state();
    const Extra extra = std::exchange(extra_, Extra::None);
    if (extra == Extra::BackupRead) {
        if (!ok) {
            prompt.ask(Prompt{9069, {}, Buttons::Ok, Icon::Warning, {}, {}});
            emit finished(link::kTransferWrite, false);
            return;
        }
        const link::Backup b = link::KeepBackup(s, s.RomImage);
        if (!b.status) {
            prompt.ask(Prompt{9072, {}, Buttons::Ok, Icon::Warning, {}, b.status.error});
            emit finished(link::kTransferWrite, false);
            return;
        }
        warnAboutBackupFolders(b);
        commands_->WriteToRadio();
        return;
    }
    if (extra == Extra::VerifyRead) {
        const QList<int> blocks =
            ok ? link::DifferingBlocks(commands_->writtenImage(), s.RomImage) : QList<int>{};
        const QString text = ok ? link::VerifyText(blocks, [&s](int id) { return s.LangText(id); })
                                : s.LangText(link::kMsgVerifyNoReadBack);
        const bool good = ok && blocks.isEmpty();
        prompt.ask(Prompt{0, text, Buttons::Ok, good ? Icon::Information : Icon::Critical, {}, {}});
        emit finished(link::kTransferWrite, good);
        return;
    }
    if (type == link::kTransferWrite && ok && verifyAfterWriting()) {
        extra_ = Extra::VerifyRead;
        if (commands_->ReadBack())
            return;
        extra_ = Extra::None;
        emit finished(type, false);
        return;
    }
    if (type == link::kTransferRead && ok && !commands_->lastBackup().status)
        prompt.ask(Prompt{9072, {}, Buttons::Ok, Icon::Warning, {}, commands_->lastBackup().status.error});
    else if (type == link::kTransferRead && ok)
        warnAboutBackupFolders(commands_->lastBackup());
    emit finished(type, ok);
}

void RadioLink::readRadioInfo()
{
    commands_->ReadRMGDataFromRadio();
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

void RadioLink::showProgress(int transferType)
{
    if (progress_)
        delete progress_.data();
    progress_ = new ProgressDialog(main_.state(), transferType, &main_);
    progress_->setBusy([this] { return engine_->running(); });
    // Modal, but the transfer runs on in the event loop: this must not block.
    progress_->show();
}

void RadioLink::closeProgress()
{
    if (!progress_)
        return;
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
        progress_->SetProgressValue(percent);
}

bool RadioLink::requestPassword(AppState &s)
{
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
    main_.CloseCurAllWindows();
}

void RadioLink::readDecoded()
{
    main_.showReadConfiguration();
}

void RadioLink::closeRadioInfoWindow()
{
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
