/*
 * Runs the radio commands on top of a TransferEngine, using two one-shot timers to step out of the
 * engine's callbacks and the editors' commits. A read confirms, fills the image with 0xFF and
 * starts the engine. After a good read the ReadOK timer runs completeRead, which decodes the
 * image, keeps a backup and only then reports done. A write starts the WaitSave timer so the
 * editors can commit; writeAfterCommit then checks the record, confirms, encodes, logs and starts
 * the engine. busy() also counts both timers, so no command can start between the engine's end and
 * the completion.
 */
#include "link/commands.h"
#include "link/workimage.h"
#include "state/fileio.h"
#include "state/appstate.h"
#include "state/datafile.h"

namespace lx::link {

RadioCommands::RadioCommands(AppState &s, TransferEngine &engine, TimerSource &timers, UserPrompt *prompt,
                             TransferUi *ui)
    : s_(s), engine_(engine), prompt_(prompt), ui_(ui), readOk_(timers.create()), waitSave_(timers.create())
{
    // Both timers call back into this object, and the engine callbacks capture this too; the
    // destructor clears the engine callbacks.
    readOk_->onTimeout = [this] { completeRead(); };
    waitSave_->onTimeout = [this] { writeAfterCommit(); };
    // Only arms the timer, so decoding never runs inside the engine's own callback.
    engine_.readSucceeded = [this] { readOk_->start(kReadOkMs); };
    engine_.finished = [this](TransferKind kind, bool ok) {
        // The sent image is copied only when the write went well, so writtenImage keeps the last
        // good write.
        if (kind == TransferKind::Write && ok)
            written_ = engine_.image();
        // A failed read clears the read-back flag, so the next ordinary read is decoded normally.
        if (kind == TransferKind::Read && !ok)
            readBack_ = false;
        // A good read is reported once its image has been decoded.
        if (!(kind == TransferKind::Read && ok))
            report(kind, ok);
    };
}

RadioCommands::~RadioCommands()
{
    engine_.readSucceeded = nullptr;
    engine_.finished = nullptr;
}

bool RadioCommands::busy() const
{
    // The pending timers count as busy, so a second command cannot start while a read or write is
    // still waiting to complete.
    return engine_.running() || readOk_->isActive() || waitSave_->isActive();
}

void RadioCommands::report(TransferKind kind, bool ok)
{
    if (done)
        done(kind, ok);
}

static Answer confirm(UserPrompt *up, int id)
{
    // Without a prompt object the answer is Cancel, so a command that needs confirmation never
    // starts.
    return up ? up->ask(Prompt{id, {}, Buttons::OkCancel, Icon::Question, {}, {}}) : Answer::Cancel;
}

bool RadioCommands::readFromRadio()
{
    if (busy())
        return false;
    if (ui_)
        ui_->commitChannelTable();
    engine_.setKind(TransferKind::Read);
    // The port is opened only to check that it works and is closed again before the user is asked;
    // each path that gives up resets the kind to Idle.
    if (!engine_.openTransferPort()) {
        engine_.setKind(TransferKind::Idle);
        return false;
    }
    engine_.closePort();
    if (confirm(prompt_, kMsgConfirmRead) != Answer::Ok) {
        engine_.setKind(TransferKind::Idle);
        return false;
    }
    // Filling with 0xFF keeps bytes from a previous transfer out of the image this read fills.
    engine_.image().fill(0xFF);
    if (ui_)
        ui_->showProgress(TransferKind::Read);
    return engine_.startAfterProgressShown();
}

bool RadioCommands::writeToRadio()
{
    if (busy())
        return false;
    if (ui_)
        ui_->commitEditors();
    // The editors' commits run from the event loop; the write reads WorkData after them.
    waitSave_->start(commitWaitMs_);
    // True only means the wait has started; every later failure reaches the caller through done.
    return true;
}

bool RadioCommands::writeLog(const AppState &s, const codec::Image &image)
{
    const QByteArray bytes(reinterpret_cast<const char *>(image.data()), int(image.size()));
    return overwritePrefix(s.paths.writeLog(), bytes).ok;
}

void RadioCommands::writeAfterCommit()
{
    waitSave_->stop();
    // Another transfer started during the wait, so this write is reported as failed.
    if (engine_.running()) {
        report(TransferKind::Write, false);
        return;
    }
    // A radio never gets a record the program itself could not use: checked
    // after the editors' commits, before the port or the user is asked.
    if (const QString fault = CheckWorkDataLeaving(s_); !fault.isEmpty()) {
        if (prompt_)
            prompt_->ask(Prompt{kMsgRecordNotWritten, {}, Buttons::Ok, Icon::Critical, {}, fault});
        report(TransferKind::Write, false);
        return;
    }
    engine_.setKind(TransferKind::Write);
    if (!engine_.openTransferPort()) {
        engine_.setKind(TransferKind::Idle);
        report(TransferKind::Write, false);
        return;
    }
    engine_.closePort();
    if (confirm(prompt_, kMsgConfirmWrite) != Answer::Ok) {
        engine_.setKind(TransferKind::Idle);
        report(TransferKind::Write, false);
        return;
    }
    // Encodes the record into the engine's image. That image is what gets sent, and the finished
    // callback copies it into written_ when the write succeeds.
    engine_.image() = encodeWorkData(s_);
    // The log is a convenience: failing to write it does not stop the write.
    writeLog(s_, engine_.image());
    if (ui_)
        ui_->showProgress(TransferKind::Write);
    engine_.startAfterProgressShown();
}

bool RadioCommands::readBack()
{
    if (busy())
        return false;
    engine_.setKind(TransferKind::Read);
    if (!engine_.openTransferPort()) {
        engine_.setKind(TransferKind::Idle);
        return false;
    }
    engine_.closePort();
    // Both flags are set before the start and are cleared again if it fails, so a later read does
    // not inherit them.
    readBack_ = true;
    engine_.quietRead = true;
    engine_.image().fill(0xFF);
    if (ui_)
        ui_->showProgress(TransferKind::Read);
    if (!engine_.startAfterProgressShown()) {
        readBack_ = false;
        engine_.quietRead = false;
        return false;
    }
    return true;
}

bool RadioCommands::readRadioInfo()
{
    if (busy())
        return false;
    if (ui_)
        ui_->closeRadioInfoWindow();
    engine_.setKind(TransferKind::RadioInfo);
    if (!engine_.openTransferPort()) {
        engine_.setKind(TransferKind::Idle);
        return false;
    }
    // Radio information needs no confirmation, so the opened port stays open and the transfer
    // starts at once.
    engine_.startTransfer();
    return engine_.running();
}

void RadioCommands::completeRead()
{
    readOk_->stop();
    // A read-back leaves the configuration, the document and the windows as they are.
    if (readBack_) {
        readBack_ = false;
        report(TransferKind::Read, true);
        return;
    }
    applyDecoded(s_, codec::decode(engine_.image(), s_.WorkData));
    // The backup's failure is kept in backup_ and does not fail the read.
    backup_ = keepBackup(s_, engine_.image());
    // The decoded configuration becomes an untitled document named "new.dat".
    s_.doc.filePath = QStringLiteral("new.dat");
    s_.doc.untitled = true;
    if (ui_)
        ui_->readDecoded();
    report(TransferKind::Read, true);
}

} // namespace lx::link
