#pragma once
// The transfer engine: one state machine that talks to the radio over a serial
// port, driven by the port's receive event and a 150 ms one-shot response timer.
// It moves the memory image (Read, Write) or the radio-information area
// (RadioInfo) block by block, with the handshake, the identification, the
// password and identity checks, checksums, time-outs and restarts.
//
// Everything runs on the thread of the event loop. What the engine must ask
// goes through UserPrompt; the progress window, the password dialog and the
// main window's reactions go through TransferUi.

#include "link/protocol.h"
#include "link/serialport.h"
#include "link/timer.h"
#include "state/datafile.h"
#include "model/prompt.h"
#include "model/record.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace lx {
struct AppState;
}

namespace lx::link {

// AppState::TransferType values.
constexpr int kTransferIdle = 0;
constexpr int kTransferRead = 1;
constexpr int kTransferWrite = 2;
constexpr int kTransferRadioInfo = 3;

enum class TransferStep { None, AwaitProgramReply, AwaitIdent, AwaitPasswordBlock, MoveBlocks, AwaitEndReply };

constexpr int kWaitTimerMs = 150;
constexpr int kWritePauseMs = 10;
constexpr int kTriesPerRequest = 3;   // identification and password-block requests
constexpr int kBlockRetries = 3;      // resends per block after the first try
constexpr int kReadHandshakeLimit = 5;
// A radio that asks for the same block again and again would otherwise be
// answered forever behind a progress window that cannot be closed.
constexpr int kMaxResendsInRow = 16;
constexpr int kOtherHandshakeLimit = 3;

// Language ids of the engine's and the commands' messages.
constexpr int kMsgPortFailed = 9003;
constexpr int kMsgConfirmRead = 9004;
constexpr int kMsgConfirmWrite = 9005;
constexpr int kMsgNoAnswer = 9008;     // also the base of the completion messages: 9008 + type
constexpr int kMsgModelDiffers = 9012;
constexpr int kMsgSameBandFamily = 9014;
constexpr int kMsgOtherBandFamily = 9030;
constexpr int kMsgWriteLockedBit3 = 9031;
constexpr int kMsgWriteLockedBit2 = 9032;
inline const QString kPasswordFailureText = QStringLiteral("PassWord Failure!");

// What the last identification reply said about the radio.
struct RadioIdent {
    QString model;       // up to 7 characters
    int bandIndex = 0;
    QString version;     // up to 4 characters
    Byte feature = 0;
    Byte feature2 = 0;
};

// The windows the engine and the radio commands drive. Only the progress and
// password members must be provided; the others default to doing nothing.
class TransferUi {
public:
    virtual ~TransferUi() = default;

    // The progress window of a Read or Write. showProgress must not block: the
    // transfer starts once it returns, and FinishTransfer closes the window.
    // While a transfer runs the window must refuse to close (TransferEngine::running()).
    virtual void showProgress(int transferType) = 0;
    virtual void closeProgress() = 0;
    virtual bool progressVisible() const = 0;
    virtual void setProgress(int percent) = 0;  // the bar and the "N%" label

    // The programming-password dialog, modal. Returns true when the user
    // confirmed an entry; ProgramPassword then holds it (see normalisedPassword).
    virtual bool requestPassword(AppState &s) = 0;

    virtual void commitChannelTable() {}     // before a read: pending input reaches WorkData
    virtual void commitEditors() {}          // before a write: every open editor commits
    virtual void closeChildWindows() {}      // a read succeeded
    virtual void readDecoded() {}            // title and texts refreshed, channel table opened
    virtual void closeRadioInfoWindow() {}
    virtual void showRadioInfo() {}          // open or bring to front, after a RadioInfo transfer
    virtual void quitForOtherVersion() {}    // the tool version that fits the radio was started
};

// What the password dialog stores: trimmed, at most 4 characters.
QString normalisedPassword(const QString &typed);

class TransferEngine {
public:
    TransferEngine(AppState &s, SerialPort &port, TimerSource &timers, UserPrompt *prompt, TransferUi *ui);
    ~TransferEngine();
    TransferEngine(const TransferEngine &) = delete;
    TransferEngine &operator=(const TransferEngine &) = delete;

    // Prepares the transfer named by AppState::TransferType and opens the port.
    // False after message 9003 (which carries the port and the system's reason).
    bool OpenTransferPort();
    // Sends the handshake and waits for its reply.
    void StartTransfer();
    // The progress window has been shown: opens the port again and starts. A
    // port that cannot be opened now ends the transfer with message 9003.
    bool startAfterProgressShown();
    // Ends the transfer ("END" first when !ok) and runs the completion.
    void FinishTransfer(bool ok);

    void closePort();
    bool running() const;

    // FinishTransfer(true) of a Read: the command starts its ReadOKTimer here.
    std::function<void()> readSucceeded;
    // After every FinishTransfer, with the type that ended.
    std::function<void(int type, bool ok)> finished;
    // Starts another tool version (the version question's Yes).
    Launcher launcher = defaultLauncher;
    // Set for one read that only looks at the radio (a verify or a backup
    // before a write): the windows stay open and the caller tells the result,
    // so the completion message is left out. Cleared when the transfer ends.
    bool quietRead = false;
    // Set for a RadioInfo transfer that only asks who the radio is (a port
    // probe): the identification reply is handed here and the transfer ends
    // with "END", so no block moves and the radio leaves programming mode.
    std::function<void(const RadioIdent &)> identified;

    // Whether the cable returns what the engine sends. It is read from the
    // bytes themselves (a reply is recognised with or without the sent frame in
    // front of it), so a wrong value never outlives the next reply; only a
    // handshake that gets no byte back at all flips it. It carries over to
    // later transfers, but a transfer counts the echo in its receive
    // thresholds only once its own bytes have shown it, so a wrong value costs
    // no time-out.
    bool echoExpected() const { return echo_; }
    void setEchoExpected(bool e) { echo_ = e; }
    // True once bytes of this transfer have shown the echo or its absence.
    bool echoKnown() const { return echoKnown_; }

    TransferStep step() const { return step_; }
    int currentAddress() const { return address_; }
    int blockRetries(int address) const;  // -1 outside the table
    int lastPercent() const { return lastPercent_; }
    bool responseExpected() const { return responseExpected_; }
    const RadioIdent &radioIdent() const { return ident_; }

private:
    void receive(PortEvent ev);
    void timeout();
    bool classify(const QByteArray &reply);  // true when the reply was taken
    void learnEcho(bool echo);
    void awaitMore(int total);  // the reply (after any echo) needs `total` bytes in all
    void Advance();
    void NextBlock();
    bool CheckRadioIdentity();
    void AskRestart();
    void AskRetryInfo();
    void parseIdent(const QByteArray &reply);
    void checkPassword(const QByteArray &reply);
    void storeBlock(const QByteArray &reply);
    void updateProgress();

    // Sends a frame whose reply is `replyLen` bytes after any echo. `collected`:
    // the reply may come in several receive events (identification).
    void send(const QByteArray &frame, int replyLen, bool collected = false, bool expectResponse = false);
    void sendHandshake();
    void sendIdentRequest();
    void sendCurrentBlock();    // a resend: no pause, the address stays
    void sendEnd();
    void sendBlockWriteAfterPause();
    QByteArray testDataFrame() const;
    bool blockReplyValid(const QByteArray &reply, int address) const;
    Answer ask(const Prompt &p);

    int type() const;
    int lastAddress() const;
    int retryIndex(int address) const;

    AppState &s_;
    SerialPort &port_;
    UserPrompt *prompt_;
    TransferUi *ui_;
    std::unique_ptr<OneShotTimer> wait_;   // WaitTimer
    std::unique_ptr<OneShotTimer> pause_;  // the pause before a new block write

    TransferStep step_ = TransferStep::None;
    bool responseExpected_ = false;
    bool echo_ = true;
    bool echoKnown_ = false;
    QByteArray sent_;          // the frame whose reply is awaited
    int replyLen_ = 0;         // that reply's length without any echo
    bool collecting_ = false;  // the reply may come in several receive events (identification)
    int address_ = -kBlockLen;
    int echoLen_ = 0;
    int threshold_ = 1;
    int expectedLen_ = 1;
    int collected_ = 0;
    QByteArray rx_;
    int handshakeCount_ = 0;
    int stxTries_ = kTriesPerRequest;
    int passwordTries_ = kTriesPerRequest;
    QVector<int> retries_;
    int lastPercent_ = 0;
    bool testDataInFlight_ = false;
    int testDataRetries_ = kBlockRetries;
    int resendsInRow_ = 0;
    bool pausing_ = false;
    int asking_ = 0;
    bool quitForOther_ = false;
    RadioIdent ident_;

};

} // namespace lx::link
