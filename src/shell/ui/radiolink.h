#pragma once
// The radio commands of the main window (read, write, radio information) and
// the windows that a transfer drives: the progress window and the
// programming-password dialog. The transfer itself is the core's.

#include "link/backup.h"
#include "link/commands.h"
#include "link/engine.h"
#include "link/timer.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace lx {

class MainWindow;
class ProgressDialog;

namespace link {
class SerialPort;
}

class RadioLink : public QObject, public link::TransferUi {
    Q_OBJECT
public:
    // Talks over `port` when given (tests), else over the system's serial port.
    explicit RadioLink(MainWindow &main, std::unique_ptr<link::SerialPort> port = {});
    ~RadioLink() override;

    void readFromRadio();
    void writeToRadio();
    void readRadioInfo();
    void closePort();
    bool busy() const;

    link::TransferEngine &engine() { return *engine_; }
    ProgressDialog *progressWindow() const;

    // link::TransferUi
    void showProgress(link::TransferKind kind) override;
    void closeProgress() override;
    bool progressVisible() const override;
    void setProgress(int percent) override;
    bool requestPassword(AppState &s) override;
    void commitChannelTable() override;
    void commitEditors() override;
    void closeChildWindows() override;
    void readDecoded() override;
    void closeRadioInfoWindow() override;
    void showRadioInfo() override;
    void quitForOtherVersion() override;

signals:
    // A command has ended: its transfer kind and whether it went well.
    void finished(link::TransferKind kind, bool ok);

private:
    MainWindow &main_;
    std::unique_ptr<link::SerialPort> port_;
    link::QtTimerSource timers_;
    std::unique_ptr<link::TransferEngine> engine_;
    std::unique_ptr<link::RadioCommands> commands_;
    QPointer<ProgressDialog> progress_;
    // The reads a write may bring with it: a backup before, a verify after.
    enum class Extra { None, BackupRead, VerifyRead };
    Extra extra_ = Extra::None;
    // Folders others can change are named once a run: on every read it would nag.
    bool folderWarningShown_ = false;
    void warnAboutBackupFolders(const link::Backup &b);
    void commandDone(link::TransferKind kind, bool ok);
};

} // namespace lx
