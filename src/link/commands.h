#pragma once
// The radio commands: read from radio, write to radio, read the radio
// information. They confirm, prepare the image, show the progress window and
// start the transfer engine; a read is completed by ReadOKTimer.
//
// The commands return at once; the transfer runs in the event loop and `done`
// reports its end (for a read, after the image has been decoded).

#include "link/backup.h"
#include "link/engine.h"
#include "link/timer.h"
#include "model/prompt.h"

#include <functional>
#include <memory>

namespace lx {
struct AppState;
}

namespace lx::link {

// ReadOKTimer. The completion message is already up when it fires, and
// waiting longer only leaves the main window empty behind that message, so
// the read completes on the event loop's next turn: after the engine has
// finished, never inside it.
constexpr int kReadOkMs = 0;
constexpr int kWaitSaveDataMs = 100;

class RadioCommands {
public:
    RadioCommands(AppState &s, TransferEngine &engine, TimerSource &timers, UserPrompt *prompt, TransferUi *ui);
    ~RadioCommands();
    RadioCommands(const RadioCommands &) = delete;
    RadioCommands &operator=(const RadioCommands &) = delete;

    // Each returns false when nothing was started: another transfer is running
    // (one at a time, whichever command started it), the port failed, or the
    // user cancelled the confirmation.
    bool readFromRadio();
    // Starts the editors' commit and returns; the write itself follows 100 ms
    // later, so false here only means another transfer is running.
    bool writeToRadio();
    bool readRadioInfo();
    // Reads the radio's image into image() without a confirmation and without
    // touching the configuration or the windows: the read of a verify after a
    // write, or of a backup before one. `done` reports it as a read.
    bool readBack();

    // The image of the last transfer: as read from the radio, or as sent.
    const codec::Image &image() const { return engine_.image(); }
    // The image of the last write that went well, as it was sent.
    const codec::Image &writtenImage() const { return written_; }
    // The backup kept by the last good read (a failed backup does not fail
    // the read; its status says why).
    const Backup &lastBackup() const { return backup_; }

    // A transfer is running or about to run or complete.
    bool busy() const;

    // WaitSaveDataTimer lets open editors commit from the event loop before a
    // write encodes the record; a front end without editors sets it to 0.
    void setEditorCommitWait(int ms) { commitWaitMs_ = ms; }

    // The end of a command that returned true: the transfer kind and whether
    // it went well (a write cancelled at its confirmation ends here too).
    std::function<void(TransferKind kind, bool ok)> done;

    // Writes `image` over the first 5120 bytes of "WriteRom.log".
    static bool writeLog(const AppState &s, const codec::Image &image);

private:
    void writeAfterCommit();
    void completeRead();
    void report(TransferKind kind, bool ok);

    AppState &s_;
    TransferEngine &engine_;
    UserPrompt *prompt_;
    TransferUi *ui_;
    std::unique_ptr<OneShotTimer> readOk_;    // ReadOKTimer
    std::unique_ptr<OneShotTimer> waitSave_;  // WaitSaveDataTimer
    int commitWaitMs_ = kWaitSaveDataMs;
    bool readBack_ = false;
    codec::Image written_{};
    Backup backup_;
};

} // namespace lx::link
