#include "link/commands.h"
#include "link/workimage.h"
#include "state/fileio.h"
#include "state/appstate.h"

namespace lx::link {

RadioCommands::RadioCommands(AppState &s, TransferEngine &engine, TimerSource &timers, UserPrompt *prompt,
                             TransferUi *ui)
    : s_(s), engine_(engine), prompt_(prompt), ui_(ui), readOk_(timers.create()), waitSave_(timers.create())
{
    readOk_->onTimeout = [this] { completeRead(); };
    waitSave_->onTimeout = [this] { writeAfterCommit(); };
    engine_.readSucceeded = [this] { readOk_->start(kReadOkMs); };
    engine_.finished = [this](int type, bool ok) {
        if (type == kTransferWrite && ok)
            written_ = s_.RomImage;
        if (type == kTransferRead && !ok)
            readBack_ = false;
        // A good read is reported once its image has been decoded.
        if (!(type == kTransferRead && ok))
            report(type, ok);
    };
}

RadioCommands::~RadioCommands()
{
    engine_.readSucceeded = nullptr;
    engine_.finished = nullptr;
}

bool RadioCommands::busy() const
{
    return engine_.running() || readOk_->isActive() || waitSave_->isActive();
}

void RadioCommands::report(int type, bool ok)
{
    if (done)
        done(type, ok);
}

static Answer confirm(UserPrompt *up, int id)
{
    return up ? up->ask(Prompt{id, {}, Buttons::OkCancel, Icon::Question, {}, {}}) : Answer::Cancel;
}

bool RadioCommands::ReadFromRadio()
{
    if (busy())
        return false;
    if (ui_)
        ui_->commitChannelTable();
    s_.TransferType = kTransferRead;
    if (!engine_.OpenTransferPort()) {
        s_.TransferType = kTransferIdle;
        return false;
    }
    engine_.closePort();
    if (confirm(prompt_, kMsgConfirmRead) != Answer::Ok) {
        s_.TransferType = kTransferIdle;
        return false;
    }
    s_.RomImage.fill(0xFF);
    if (ui_)
        ui_->showProgress(kTransferRead);
    return engine_.startAfterProgressShown();
}

bool RadioCommands::WriteToRadio()
{
    if (busy())
        return false;
    if (ui_)
        ui_->commitEditors();
    // The editors' commits run from the event loop; the write reads WorkData after them.
    waitSave_->start(commitWaitMs_);
    return true;
}

bool RadioCommands::writeLog(const AppState &s)
{
    const QByteArray bytes(reinterpret_cast<const char *>(s.RomImage.data()), int(s.RomImage.size()));
    return overwritePrefix(s.paths.writeLog(), bytes).ok;
}

void RadioCommands::writeAfterCommit()
{
    waitSave_->stop();
    if (engine_.running()) {
        report(kTransferWrite, false);
        return;
    }
    s_.TransferType = kTransferWrite;
    if (!engine_.OpenTransferPort()) {
        s_.TransferType = kTransferIdle;
        report(kTransferWrite, false);
        return;
    }
    engine_.closePort();
    if (confirm(prompt_, kMsgConfirmWrite) != Answer::Ok) {
        s_.TransferType = kTransferIdle;
        report(kTransferWrite, false);
        return;
    }
    s_.RomImage = encodeWorkData(s_);
    // The log is a convenience: failing to write it does not stop the write.
    writeLog(s_);
    if (ui_)
        ui_->showProgress(kTransferWrite);
    engine_.startAfterProgressShown();
}

bool RadioCommands::ReadBack()
{
    if (busy())
        return false;
    s_.TransferType = kTransferRead;
    if (!engine_.OpenTransferPort()) {
        s_.TransferType = kTransferIdle;
        return false;
    }
    engine_.closePort();
    readBack_ = true;
    engine_.quietRead = true;
    s_.RomImage.fill(0xFF);
    if (ui_)
        ui_->showProgress(kTransferRead);
    if (!engine_.startAfterProgressShown()) {
        readBack_ = false;
        engine_.quietRead = false;
        return false;
    }
    return true;
}

bool RadioCommands::ReadRMGDataFromRadio()
{
    if (busy())
        return false;
    if (ui_)
        ui_->closeRadioInfoWindow();
    s_.TransferType = kTransferRadioInfo;
    if (!engine_.OpenTransferPort()) {
        s_.TransferType = kTransferIdle;
        return false;
    }
    engine_.StartTransfer();
    return engine_.running();
}

void RadioCommands::completeRead()
{
    readOk_->stop();
    if (readBack_) {
        readBack_ = false;
        report(kTransferRead, true);
        return;
    }
    applyDecoded(s_, codec::decode(s_.RomImage, s_.WorkData));
    backup_ = KeepBackup(s_, s_.RomImage);
    s_.doc.filePath = QStringLiteral("new.dat");
    s_.doc.untitled = true;
    if (ui_)
        ui_->readDecoded();
    report(kTransferRead, true);
}

} // namespace lx::link
