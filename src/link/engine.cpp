#include "link/engine.h"
#include "model/conversions.h"
#include "codec/imagemap.h"
#include "link/infoimage.h"
#include "link/ports.h"
#include "state/appstate.h"

#include <algorithm>

namespace lx::link {

QString normalisedPassword(const QString &typed)
{
    return TrimFixed(typed).left(kPasswordLen);
}

TransferEngine::TransferEngine(AppState &s, SerialPort &port, TimerSource &timers, UserPrompt *prompt,
                               TransferUi *ui)
    : s_(s), port_(port), prompt_(prompt), ui_(ui), wait_(timers.create()), pause_(timers.create())
{
    wait_->onTimeout = [this] { timeout(); };
    pause_->onTimeout = [this] { sendBlockWriteAfterPause(); };
    port_.onEvent = [this](PortEvent ev) { receive(ev); };
}

TransferEngine::~TransferEngine()
{
    port_.onEvent = nullptr;
}

bool TransferEngine::running() const
{
    return kind_ != TransferKind::Idle;
}

int TransferEngine::lastAddress() const
{
    return kind_ == TransferKind::RadioInfo ? kInfoLast : kRomLast;
}

int TransferEngine::retryIndex(int address) const
{
    return int(divRoundEven(address, kBlockLen));
}

int TransferEngine::blockRetries(int address) const
{
    const int i = retryIndex(address);
    return i >= 0 && i < retries_.size() ? retries_[i] : -1;
}

Answer TransferEngine::ask(const Prompt &p)
{
    if (!prompt_)
        return p.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    // Message boxes run a nested event loop; bytes and time-outs that come in
    // meanwhile must not drive the transfer.
    ++asking_;
    const Answer a = prompt_->ask(p);
    --asking_;
    return a;
}

// ---- Opening and starting ----------------------------------------------------

bool TransferEngine::openTransferPort()
{
    step_ = TransferStep::None;
    responseExpected_ = false;
    pause_->stop();
    pausing_ = false;
    if (kind_ == TransferKind::RadioInfo)
        address_ = kInfoFirst - kBlockLen;
    else
        address_ = kRomFirst - kBlockLen;
    lastPercent_ = 0;
    wait_->stop();
    handshakeCount_ = 0;
    stxTries_ = kTriesPerRequest;
    passwordTries_ = kTriesPerRequest;
    retries_.fill(kBlockRetries, retryIndex(lastAddress()) + 1);
    testDataInFlight_ = false;
    testDataRetries_ = kBlockRetries;
    resendsInRow_ = 0;
    quitForOther_ = false;
    echoKnown_ = false;  // the cable may have been changed since the last transfer
    rx_.clear();
    collected_ = 0;

    if (port_.isOpen())
        port_.close();
    port_.setConfig(PortConfig{portDeviceName(s_.port), s_.port.handshaking, kLineSettings});
    port_.discardOutput();
    port_.setReceiveThreshold(1);
    threshold_ = 1;
    const Status st = port_.open();
    expectedLen_ = 1;
    if (!st) {
        ask(Prompt{kMsgPortFailed, {}, Buttons::Ok, Icon::Critical, {}, st.error});
        return false;
    }
    return true;
}

void TransferEngine::closePort()
{
    if (port_.isOpen())
        port_.close();
}

bool TransferEngine::startAfterProgressShown()
{
    startTransfer();
    return running();
}

void TransferEngine::startTransfer()
{
    if (!port_.isOpen()) {
        // Closed since openTransferPort (the progress window's start, or a USB
        // adapter that went away before a restart): open it again or give up
        // with the reason.
        const Status st = port_.open();
        if (!st) {
            ask(Prompt{kMsgPortFailed, {}, Buttons::Ok, Icon::Critical, {}, st.error});
            finishTransfer(false);
            return;
        }
    }
    step_ = TransferStep::AwaitProgramReply;
    sendHandshake();
}

// ---- Sending -----------------------------------------------------------------

void TransferEngine::send(const QByteArray &frame, int replyLen, bool collected, bool expectResponse)
{
    sent_ = frame;
    replyLen_ = replyLen;
    collecting_ = collected;
    rx_.clear();
    collected_ = 0;
    // Until this transfer's bytes have shown the cable, the threshold is the
    // bare reply's: an echoed reply is longer and raises the event as well,
    // while a threshold counting an echo that never comes waits out the time-out.
    echoLen_ = echo_ && echoKnown_ ? int(frame.size()) : 0;
    expectedLen_ = echoLen_ + replyLen;
    threshold_ = collected ? 1 : expectedLen_;
    port_.setReceiveThreshold(threshold_);
    wait_->start(kWaitTimerMs);
    port_.discardInput();
    if (expectResponse)
        responseExpected_ = true;
    port_.write(frame);
}

void TransferEngine::sendHandshake()
{
    send(kProgramFrame, int(kHandshakeReply.size()), false, true);
}

void TransferEngine::sendIdentRequest()
{
    send(QByteArray(1, char(kStx)), kIdentReplyLen, true);
}

QByteArray TransferEngine::testDataFrame() const
{
    // The radio expects these two bytes set; the stored block keeps its own values.
    std::array<Byte, kTestDataSize> block = s_.factory.working;
    block[11] = 0xA5;
    block[15] = 0xA5;
    return blockFrame(kTestDataAddress, block.data());
}

void TransferEngine::sendCurrentBlock()
{
    if (testDataInFlight_) {
        if (kind_ == TransferKind::Write)
            send(testDataFrame(), 1);
        else
            send(readRequest(kTestDataAddress), kBlockFrameLen);
        return;
    }
    if (kind_ == TransferKind::Write)
        send(blockFrame(address_, image_.data() + address_), 1);
    else
        send(readRequest(address_), kBlockFrameLen);
}

void TransferEngine::sendEnd()
{
    send(kEndFrame, 1);
}

void TransferEngine::sendBlockWriteAfterPause()
{
    if (!pausing_)
        return;
    pausing_ = false;
    sendCurrentBlock();
}

// ---- Receiving -----------------------------------------------------------------

void TransferEngine::receive(PortEvent ev)
{
    if (ev != PortEvent::Received)
        return;
    const QByteArray taken = port_.takeAll();
    if (!responseExpected_ || asking_ > 0 || pausing_)
        return;
    rx_.append(taken);
    if (rx_.isEmpty())
        return;
    // A cable that echoes returns the frame just sent before the reply, maybe
    // in a read of its own. No reply starts with the first byte of the frame
    // it answers, so the bytes tell which cable this is.
    int echo = 0;
    if (rx_.startsWith(sent_)) {
        echo = int(sent_.size());
        learnEcho(true);
    } else if (sent_.startsWith(rx_)) {
        awaitMore(int(sent_.size()) + replyLen_);  // the echo is still arriving
        return;
    }
    const int need = echo + replyLen_;
    if (rx_.size() < need) {
        awaitMore(need);
        return;
    }
    // A reply that arrives in one piece is its first bytes, extra ones dropped;
    // a collected one (identification) is examined whole, so one byte too many
    // is not taken for a reply.
    const QByteArray reply = collecting_ ? rx_ : rx_.left(need);
    rx_.clear();
    echoLen_ = echo;
    classify(reply);
}

void TransferEngine::awaitMore(int total)
{
    collected_ = int(rx_.size());
    expectedLen_ = total;
    threshold_ = collecting_ ? 1 : std::max(1, total - int(rx_.size()));
    port_.setReceiveThreshold(threshold_);
}

void TransferEngine::learnEcho(bool echo)
{
    echo_ = echo;
    echoKnown_ = true;
}

bool TransferEngine::blockReplyValid(const QByteArray &r, int address) const
{
    const int e = echoLen_;
    const int n = int(r.size());
    if (n < e + kBlockFrameLen || r[e] != kBlockWriteTag)
        return false;
    if (frameAddress(r, e) != address)
        return false;
    const int len = Byte(r[e + 3]);
    if (len != kBlockLen || n != e + len + 6)
        return false;
    if (Byte(r[n - 1]) != kAck)
        return false;
    return checksum(r, e + 1, n - 2) == Byte(r[n - 2]);
}

bool TransferEngine::classify(const QByteArray &r)
{
    const int e = echoLen_;
    const int n = int(r.size());
    auto at = [&](int i) { return Byte(r[e + i]); };
    // A reply recognised without the echo in front shows a cable that does not echo.
    auto accepted = [&] {
        if (e == 0)
            learnEcho(false);
    };

    // Short replies only count in the step that awaits them: a stray byte after
    // an identification reply that was too long must not skip the
    // identification and its checks, nor stop the timer with nothing left to resend.
    const bool writeInFlight = step_ == TransferStep::MoveBlocks && kind_ == TransferKind::Write;
    if (n == e + 1 && at(0) == kAck && (writeInFlight || step_ == TransferStep::AwaitEndReply)) {
        accepted();
        wait_->stop();
        advance();
        return true;
    }
    if (n == e + 1 && at(0) == kResend && (writeInFlight || step_ == TransferStep::AwaitEndReply)) {
        accepted();
        wait_->stop();
        if (++resendsInRow_ > kMaxResendsInRow) {
            askRestart();
            return true;
        }
        if (step_ == TransferStep::AwaitEndReply)
            sendEnd();
        else
            sendCurrentBlock();
        return true;
    }
    if (n == e + 3 && at(0) == 'K' && at(1) == 'D' && at(2) == kAck && step_ == TransferStep::AwaitProgramReply) {
        accepted();
        wait_->stop();
        advance();
        return true;
    }
    if (n == e + kIdentReplyLen && at(0) == Byte(kIdentTag) && at(kIdentReplyLen - 1) == kAck) {
        accepted();
        if (kind_ == TransferKind::RadioInfo && !identified) {
            advance();
            return true;
        }
        parseIdent(r.mid(e));
        if (kind_ == TransferKind::RadioInfo) {
            wait_->stop();
            identified(ident_);
            finishTransfer(false);
            return true;
        }
        if (kind_ == TransferKind::Write && (ident_.feature & 0x0C)) {
            wait_->stop();
            ask(Prompt{(ident_.feature & 0x08) ? kMsgWriteLockedBit3 : kMsgWriteLockedBit2, {}, Buttons::Ok,
                       Icon::None, {}, {}});
            finishTransfer(false);
            return true;
        }
        advance();
        return true;
    }
    // The test-data block is only taken when it was asked for: a reply naming its
    // address at any other time would skip a block of the image.
    if (testDataInFlight_ && kind_ == TransferKind::Read && blockReplyValid(r, kTestDataAddress)) {
        accepted();
        for (int i = 0; i < kBlockLen; ++i)
            s_.factory.working[std::size_t(i)] = Byte(r[e + 4 + i]);
        advance();
        return true;
    }
    if (step_ == TransferStep::AwaitPasswordBlock && blockReplyValid(r, kPasswordBlockAddress)) {
        accepted();
        checkPassword(r);
        return true;
    }
    if (step_ == TransferStep::MoveBlocks && !testDataInFlight_ && blockReplyValid(r, address_)) {
        accepted();
        storeBlock(r);
        advance();
        return true;
    }
    // Anything else is ignored; the response timer decides.
    return false;
}

void TransferEngine::parseIdent(const QByteArray &reply)
{
    auto text = [&](int from, int len) {
        QByteArray b = reply.mid(from, len);
        const int z = b.indexOf('\0');
        if (z >= 0)
            b.truncate(z);
        return QString::fromLatin1(b);
    };
    ident_.model = text(kIdentModel, kIdentModelLen);
    ident_.bandIndex = Byte(reply[kIdentBand]);
    ident_.version = text(kIdentVersion, kIdentVersionLen);
    ident_.feature = Byte(reply[kIdentFeature]);
    ident_.feature2 = Byte(reply[kIdentFeature2]);

    for (int i = 0; i < kIdentModelLen; ++i)
        image_[std::size_t(img::kModelName + i)] = Byte(reply[kIdentModel + i]);
    for (int i = 0; i < kIdentVersionLen; ++i)
        image_[std::size_t(img::kVersionText + i)] = Byte(reply[kIdentVersion + i]);
    image_[img::kFeatureByte] = ident_.feature;
    image_[img::kIdentExtra] = ident_.feature2;

    // A remembered feature stays on once any radio has offered it.
    for (int k = 0; k < 4; ++k)
        if (!s_.featureFlags[std::size_t(k)] && (ident_.feature >> (3 - k)) & 1)
            s_.featureFlags[std::size_t(k)] = 1;
}

void TransferEngine::checkPassword(const QByteArray &r)
{
    const int data = echoLen_ + 4 + (kPasswordAddress - kPasswordBlockAddress);
    QByteArray bytes;
    for (int i = 0; i < kPasswordLen; ++i) {
        const Byte b = Byte(r[data + i]);
        if (b == 0x00 || b == 0xFF)
            break;
        bytes.append(char(b));
    }
    const QString radio = TrimFixed(QString::fromLatin1(bytes));
    auto accepted = [&] { return radio.isEmpty() || radio == s_.ProgramPassword; };
    if (accepted()) {
        advance();
        return;
    }
    wait_->stop();
    if (ui_) {
        ++asking_;
        ui_->requestPassword(s_);
        --asking_;
    }
    if (accepted()) {
        advance();
        return;
    }
    ask(Prompt{0, kPasswordFailureText, Buttons::Ok, Icon::None, {}, {}});
    finishTransfer(false);
}

void TransferEngine::storeBlock(const QByteArray &r)
{
    const int data = echoLen_ + 4;
    for (int i = 0; i < kBlockLen; ++i) {
        const int a = address_ + i;
        if (address_ < kInfoFirst)
            image_[std::size_t(a)] = Byte(r[data + i]);
        else if (address_ <= kInfoLast && a - kInfoFirst < kInfoSize)
            info_[std::size_t(a - kInfoFirst)] = Byte(r[data + i]);
    }
    if (kind_ == TransferKind::Read)
        updateProgress();
}

void TransferEngine::updateProgress()
{
    if (address_ < 0)
        return;
    const int percent = int(divRoundEven(std::int64_t(address_) * 100, lastAddress()));
    if (percent - lastPercent_ < 1)
        return;
    lastPercent_ = percent;
    if (ui_ && ui_->progressVisible())
        ui_->setProgress(percent);
}

// ---- The steps -------------------------------------------------------------------

void TransferEngine::advance()
{
    const TransferKind t = kind_;
    switch (step_) {
    case TransferStep::AwaitProgramReply:
        step_ = TransferStep::AwaitIdent;
        sendIdentRequest();
        return;
    case TransferStep::AwaitIdent:
        if (t == TransferKind::RadioInfo) {
            step_ = TransferStep::MoveBlocks;
            nextBlock();
        } else {
            step_ = TransferStep::AwaitPasswordBlock;
            send(readRequest(kPasswordBlockAddress), kBlockFrameLen);
        }
        return;
    case TransferStep::AwaitPasswordBlock:
        if (!checkRadioIdentity()) {
            finishTransfer(false);
            if (quitForOther_ && ui_)
                ui_->quitForOtherVersion();
            return;
        }
        step_ = TransferStep::MoveBlocks;
        if (s_.factory.on) {
            testDataInFlight_ = true;
            testDataRetries_ = kBlockRetries;
            if (t == TransferKind::Write) {
                pausing_ = true;
                pause_->start(kWritePauseMs);
            } else {
                send(readRequest(kTestDataAddress), kBlockFrameLen);
            }
        } else {
            nextBlock();
        }
        return;
    case TransferStep::MoveBlocks:
        nextBlock();
        return;
    case TransferStep::AwaitEndReply:
        finishTransfer(true);
        return;
    case TransferStep::None:
        return;
    }
}

void TransferEngine::nextBlock()
{
    testDataInFlight_ = false;
    resendsInRow_ = 0;
    address_ += kBlockLen;
    if (address_ >= lastAddress()) {
        step_ = TransferStep::AwaitEndReply;
        sendEnd();
        return;
    }
    if (kind_ == TransferKind::Write) {
        updateProgress();
        // The radio needs a moment between blocks; a timer keeps the event
        // loop (and the tests' manual clock) running instead of sleeping.
        pausing_ = true;
        pause_->start(kWritePauseMs);
        return;
    }
    send(readRequest(address_), kBlockFrameLen);
}

bool TransferEngine::checkRadioIdentity()
{
    wait_->stop();
    const bool modelOk = TrimFixed(s_.band.modelName) == ident_.model;
    const bool versionOk = s_.versions.isSupportedVersion(kProgramVersion, ident_.version);
    const int current = s_.band.index();
    const bool bandOk = kind_ == TransferKind::Read || current == ident_.bandIndex;
    if (modelOk && versionOk && bandOk)
        return true;
    if (!modelOk) {
        ask(Prompt{kMsgModelDiffers, {}, Buttons::Ok, Icon::None, {}, {}});
        return false;
    }
    if (!versionOk) {
        if (const QString problem = VersionTableProblem(s_); !problem.isEmpty()) {
            ask(Prompt{0, problem, Buttons::Ok, Icon::Critical, {}, {}});
            return false;
        }
        const Prompt p{0, VersionMismatchText(s_, kProgramVersion, ident_.version, 0), Buttons::YesNo,
                       Icon::Question, {}, {}};
        if (ask(p) == Answer::Yes) {
            ++asking_;
            quitForOther_ = StartOtherVersion(s_, ident_.version, prompt_, launcher);
            --asking_;
        }
        return false;
    }
    const int family = current / 16;
    if (family <= 3 && family == ident_.bandIndex / 16)
        return ask(Prompt{kMsgSameBandFamily, {}, Buttons::OkCancel, Icon::Warning, {}, {}}) == Answer::Ok;
    ask(Prompt{kMsgOtherBandFamily, {}, Buttons::Ok, Icon::Warning, {}, {}});
    return false;
}

void TransferEngine::timeout()
{
    if (asking_ > 0 || pausing_)
        return;
    const TransferKind t = kind_;
    switch (step_) {
    case TransferStep::AwaitProgramReply: {
        ++handshakeCount_;
        // Bytes that came back without making a reply (the echo of a handshake
        // the radio missed, or a reply below the threshold) still show the cable.
        const QByteArray back = rx_ + port_.takeAll();
        rx_.clear();
        if (!back.isEmpty())
            learnEcho(back.startsWith(sent_) || sent_.startsWith(back));
        const int limit = t == TransferKind::Read ? kReadHandshakeLimit : kOtherHandshakeLimit;
        if (handshakeCount_ > limit) {
            if (t == TransferKind::RadioInfo)
                askRetryInfo();
            else
                askRestart();
            return;
        }
        // Only a line that returned nothing at all leaves the guess to flip;
        // a guess never counts in the thresholds, so an answer without echo
        // is still seen at once.
        if (back.isEmpty()) {
            echo_ = !echo_;
            echoKnown_ = false;
        }
        sendHandshake();
        return;
    }
    case TransferStep::AwaitIdent:
        if (t == TransferKind::RadioInfo) {
            askRetryInfo();
        } else if (--stxTries_ >= 1) {
            sendIdentRequest();
        } else {
            askRestart();
        }
        return;
    case TransferStep::AwaitPasswordBlock:
        if (--passwordTries_ >= 1)
            send(readRequest(kPasswordBlockAddress), kBlockFrameLen);
        else
            askRestart();
        return;
    case TransferStep::MoveBlocks: {
        if (t == TransferKind::RadioInfo) {
            askRetryInfo();
            return;
        }
        int &left = testDataInFlight_ ? testDataRetries_ : retries_[retryIndex(address_)];
        if (left <= 0) {
            askRestart();
            return;
        }
        --left;
        sendCurrentBlock();
        return;
    }
    case TransferStep::AwaitEndReply:
        // Every block was acknowledged; a lost reply to "END" changes nothing.
        finishTransfer(true);
        return;
    case TransferStep::None:
        return;
    }
}

void TransferEngine::askRestart()
{
    stxTries_ = kTriesPerRequest;
    passwordTries_ = kTriesPerRequest;
    handshakeCount_ = 0;
    retries_.fill(kBlockRetries);
    testDataInFlight_ = false;
    testDataRetries_ = kBlockRetries;
    resendsInRow_ = 0;
    responseExpected_ = false;
    if (ask(Prompt{kMsgNoAnswer, {}, Buttons::OkCancel, Icon::Question, {}, {}}) != Answer::Ok) {
        finishTransfer(false);
        return;
    }
    address_ = kRomFirst - kBlockLen;
    lastPercent_ = 0;
    if (ui_ && ui_->progressVisible())
        ui_->setProgress(0);
    startTransfer();
}

void TransferEngine::askRetryInfo()
{
    responseExpected_ = false;
    if (ask(Prompt{kMsgNoAnswer, {}, Buttons::RetryCancel, Icon::None, {}, {}}) != Answer::Retry) {
        finishTransfer(false);
        return;
    }
    address_ = kInfoFirst - kBlockLen;
    startTransfer();
}

void TransferEngine::finishTransfer(bool ok)
{
    const TransferKind t = kind_;
    if (!ok && port_.isOpen())
        sendEnd();
    responseExpected_ = false;
    pause_->stop();
    pausing_ = false;
    testDataInFlight_ = false;
    if (port_.isOpen())
        port_.close();
    if ((t == TransferKind::Read || t == TransferKind::Write) && ui_)
        ui_->closeProgress();
    const bool quiet = quietRead && t == TransferKind::Read;
    quietRead = false;
    if (ok) {
        if (t == TransferKind::Read) {
            if (ui_ && !quiet)
                ui_->closeChildWindows();
            if (readSucceeded)
                readSucceeded();
        } else if (t == TransferKind::RadioInfo) {
            decodeInfoImage(info_, s_.radioInfo);
            if (ui_)
                ui_->showRadioInfo();
        }
        if ((t == TransferKind::Read && !quiet) || t == TransferKind::Write)
            ask(Prompt{kMsgNoAnswer + int(t), {}, Buttons::Ok, Icon::None, {}, {}});
    }
    wait_->stop();
    kind_ = TransferKind::Idle;
    step_ = TransferStep::None;
    if (finished)
        finished(t, ok);
}

} // namespace lx::link
