// The transfer engine against the simulated radio, over a fake port and a
// manual clock.

#include "linkrig.h"

#include "codec/imagemap.h"
#include "link/infoimage.h"

#include <QFile>
#include <QTest>

using namespace lx;
using namespace lx::link;
using namespace lx::test;

namespace {

// Turns a list of ints into bytes, each cut to a char, so table rows can list values such as 0xFF
// and 0x00 directly.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// Write times of the frames equal to `frame`.
QList<std::int64_t> timesOf(const FakePort &p, const QByteArray &frame)
{
    // Walks written and writeTimes by the same index, so the two lists must be filled together by
    // the fake port. The result keeps the order of writing, so t[1] - t[0] is the gap between the
    // first and second send of that frame.
    QList<std::int64_t> t;
    for (int i = 0; i < p.written.size(); ++i)
        if (p.written[i] == frame)
            t << p.writeTimes[i];
    return t;
}

// The frame number the simulated radio gives the first try of the block at
// `address` in a first transfer (the password-block read is frame 1).
int frameOfBlock(int address)
{
    // Worked example, with the 16-byte blocks that the other tests step through: address 304 gives
    // 2 + 19 = 21, and address 160 gives 2 + 10 = 12. This holds only for a block's first try in a
    // clean first transfer; any retry, resend or extra handshake moves every later frame number.
    return 2 + address / kBlockLen;
}

} // namespace

// Qt Test class: each private slot is one test, and each slot ending in _data supplies the rows
// that the slot of the same name reads with QFETCH.
class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void readAndWriteMoveTheWholeImage_data();
    void readAndWriteMoveTheWholeImage();
    void echoIsFoundFromTheBytesAndKept();
    void echoAndLateRadioInSeparateReads_data();
    void echoAndLateRadioInSeparateReads();
    void flippedGuessCostsNoExtraHandshake();
    void badRepliesAreAskedForAgainAfterTheTimeout_data();
    void badRepliesAreAskedForAgainAfterTheTimeout();
    void resendRequestIsAnsweredAtOnce();
    void endlessResendRequestsEndInThePrompt();
    void blockWritesPauseBeforeEachNewBlock();
    void threeSilentTimeoutsAreAbsorbedTheFourthAsks_data();
    void threeSilentTimeoutsAreAbsorbedTheFourthAsks();
    void restartResetsEveryCounter();
    void cancelAtThePromptEndsTheTransfer();
    void handshakeTriesPerTransfer_data();
    void handshakeTriesPerTransfer();
    void radioInfoRetryKeepsTheHandshakeCount();
    void password_data();
    void password();
    void identity_data();
    void identity();
    void versionYesStartsTheOtherTool();
    void missingVersionTableIsNamed_data();
    void missingVersionTableIsNamed();
    void writeRefusedByFeatureBits_data();
    void writeRefusedByFeatureBits();
    void identificationGoesIntoImageAndFlags();
    void lostEndReplyStillSucceeds();
    void overlongIdentificationIsIgnored();
    void strayBytesAfterAnOverlongIdentification_data();
    void strayBytesAfterAnOverlongIdentification();
    void percentages_data();
    void percentages();
    void radioInfoTransfer();
    void factoryTestDataBlock();
    void strayTestDataReplyIsNotTaken();
    void bytesWhileAskingAreDropped();
    void portFailureNamesTheReason();
    void noisyLineNeverGivesAWrongImage_data();
    void noisyLineNeverGivesAWrongImage();
};

// Four rows: read and write, each over a plain cable and over a cable that echoes every frame
// sent.
void TestEngine::readAndWriteMoveTheWholeImage_data()
{
    QTest::addColumn<TransferKind>("type");
    QTest::addColumn<bool>("cableEcho");
    QTest::newRow("read") << TransferKind::Read << false;
    QTest::newRow("read, echoing cable") << TransferKind::Read << true;
    QTest::newRow("write") << TransferKind::Write << false;
    QTest::newRow("write, echoing cable") << TransferKind::Write << true;
}

// One whole transfer per row, then checks that the image reached the other side, the engine is
// back to Idle, the port is closed, the window closed once and exactly one end frame went out.
void TestEngine::readAndWriteMoveTheWholeImage()
{
    QFETCH(TransferKind, type);
    QFETCH(bool, cableEcho);
    sim::SimOptions o;
    o.echo = cableEcho;
    LinkRig rig(o);
    // Snapshot of the configuration record, compared at the end to show a transfer leaves WorkData
    // as it was.
    const Configuration before = rig.s.WorkData;
    // A write sends a recognisable pattern. A read starts from 0xFF, so any block the read fails
    // to copy shows up as a mismatch.
    if (type == TransferKind::Write)
        fillPattern(rig.engine.image().data(), kRomSize, 99);
    else
        rig.engine.image().fill(0xFF);
    // Copy of the image before the run; expectedAfterWrite derives from it what the radio should
    // hold after a write.
    const auto sent = rig.engine.image();

    QCOMPARE(rig.run(type), std::optional<bool>(true));

    if (type == TransferKind::Read) {
        QVERIFY(sameBytes(rig.engine.image().data(), rig.radio.image.data(), kRomSize));
        QCOMPARE(rig.ui.childrenClosed, 1);
    } else {
        const auto expected = rig.expectedAfterWrite(sent);
        QVERIFY(sameBytes(rig.radio.image.data(), expected.data(), kRomSize));
        // 320 stored writes is one per block, 0 to 5104 in steps of 16 ((5104 / 16) + 1 = 320), so
        // no block was written twice.
        QCOMPARE(rig.radio.writesStored(), 320);
    }
    // In a clean run the only prompt raised is the one whose id is kMsgNoAnswer offset by the
    // transfer kind's value.
    QCOMPARE(rig.prompt.ids(), QList<int>{kMsgNoAnswer + int(type)});
    QCOMPARE(rig.engine.kind(), TransferKind::Idle);
    QVERIFY(!rig.port.isOpen());
    QCOMPARE(rig.ui.closes, 1);
    QVERIFY(rig.s.WorkData == before);  // the engine moves images, never the record
    QCOMPARE(rig.count(kEndFrame), 1);
}

void TestEngine::echoIsFoundFromTheBytesAndKept()
{
    // A wrong guess costs no time-out: the echoed frame in front of the reply
    // shows the cable, and the identification request follows the handshake
    // reply at once.
    sim::SimOptions o;
    o.echo = true;
    LinkRig rig(o);
    // The engine starts out guessing a plain cable while the simulated cable echoes.
    rig.engine.setEchoExpected(false);
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(true));
    // One handshake only: the echo in front of the reply corrected the guess without a lost try.
    QCOMPARE(rig.count(kProgramFrame), 1);
    QVERIFY(rig.engine.echoExpected());
    const auto program = timesOf(rig.port, kProgramFrame);
    const auto stx = timesOf(rig.port, QByteArray(1, char(kStx)));
    // The identification request (a single STX byte) leaves exactly one reply delay after the
    // handshake, so no time-out was waited out.
    QCOMPARE(stx.first() - program.first(), rig.port.replyDelayMs);

    // Clears the port's logs so that the counts below see only the second transfer.
    rig.port.written.clear();
    rig.port.writeTimes.clear();
    // A second transfer on the same engine starts with the learned guess and again needs one
    // handshake.
    QCOMPARE(rig.run(TransferKind::RadioInfo), std::optional<bool>(true));
    QCOMPARE(rig.count(kProgramFrame), 1);
    QVERIFY(rig.engine.echoExpected());
}

// A full matrix of 2 × 4 × 2 × 2 = 32 rows. The row name is built with addRow's printf-style
// format from the four values.
void TestEngine::echoAndLateRadioInSeparateReads_data()
{
    QTest::addColumn<bool>("cableEcho");
    QTest::addColumn<int>("missed");    // handshakes the radio misses (switched on late)
    QTest::addColumn<bool>("separate"); // the reply comes in a read of its own, after the echo
    QTest::addColumn<bool>("wrongGuess");
    for (bool echo : {true, false})
        for (int missed = 0; missed <= 3; ++missed)
            for (bool separate : {false, true})
                for (bool wrong : {false, true})
                    QTest::addRow("%s, %d missed, %s%s", echo ? "echo" : "no echo", missed,
                                  separate ? (echo ? "reply after the echo" : "reply in two reads") : "together",
                                  wrong ? ", wrong guess" : "")
                        << echo << missed << separate << wrong;
}

// Each row is run for read, write and radio-info transfers, each with a fresh rig, so no state
// carries over between kinds.
void TestEngine::echoAndLateRadioInSeparateReads()
{
    QFETCH(bool, cableEcho);
    QFETCH(int, missed);
    QFETCH(bool, separate);
    QFETCH(bool, wrongGuess);
    for (TransferKind type : {TransferKind::Read, TransferKind::Write, TransferKind::RadioInfo}) {
        sim::SimOptions o;
        o.echo = cableEcho;
        o.ignoreHandshakes = missed;
        LinkRig rig(o);
        // Sets the starting guess to match the cable, or to the opposite of it when wrongGuess is
        // set. For example, cableEcho true with wrongGuess true starts the engine at false.
        rig.engine.setEchoExpected(wrongGuess != cableEcho);
        // The echo (or, without one, the reply's first byte) arrives first; the
        // rest follows 3 ms later in a receive event of its own.
        rig.mangle = [&](const QByteArray &frame, const QByteArray &out) {
            // With an echoing cable the reply starts with a copy of the frame, so the cut falls
            // right after the echo. Without one, only the first reply byte comes alone.
            const int cut = cableEcho ? int(frame.size()) : 1;
            // The reply is left whole when splitting is off, or when nothing would follow the cut.
            if (!separate || out.size() <= cut)
                return out;
            // The remainder comes 3 ms after the normal reply delay, as a separate receive event.
            rig.port.deliverLater(out.mid(cut), rig.port.replyDelayMs + 3);
            return out.left(cut);
        };
        if (type == TransferKind::Write)
            fillPattern(rig.engine.image().data(), kRomSize, 77);
        else
            rig.engine.image().fill(0xFF);
        const auto sent = rig.engine.image();

        QVERIFY2(rig.run(type) == std::optional<bool>(true), qPrintable(QStringLiteral("type %1").arg(int(type))));
        // No handshake beyond the missed ones, no repeated identification.
        QCOMPARE(rig.count(kProgramFrame), missed + 1);
        QCOMPARE(rig.count(QByteArray(1, char(kStx))), 1);
        // Whatever the starting guess, the engine ends up believing what the cable actually does.
        QCOMPARE(rig.engine.echoExpected(), cableEcho);
        if (type == TransferKind::Read) {
            QVERIFY(sameBytes(rig.engine.image().data(), rig.radio.image.data(), kRomSize));
            QCOMPARE(rig.prompt.ids(), QList<int>{kMsgNoAnswer + int(type)});
        } else if (type == TransferKind::Write) {
            const auto expected = rig.expectedAfterWrite(sent);
            QVERIFY(sameBytes(rig.radio.image.data(), expected.data(), kRomSize));
            QCOMPARE(rig.radio.writesStored(), 320);
            QCOMPARE(rig.prompt.ids(), QList<int>{kMsgNoAnswer + int(type)});
        } else {
            QVERIFY(sameBytes(rig.engine.infoImage().data(), rig.radio.info.data(), kInfoSize));
            // A successful radio-info transfer raises no prompt at all.
            QVERIFY(rig.prompt.asked.isEmpty());
        }
    }
}

void TestEngine::flippedGuessCostsNoExtraHandshake()
{
    // The cable has shown it does not echo; after a restart the radio misses
    // one handshake, so nothing comes back and the guess flips. The flipped
    // guess must not make the engine wait for an echo that never comes: the
    // next handshake is understood at once.
    LinkRig rig;
    // blockTries counts requests for block 48. programsAfterRestart counts handshakes sent after
    // the first prompt.
    int blockTries = 0, programsAfterRestart = 0;
    rig.mangle = [&](const QByteArray &frame, const QByteArray &out) {
        // The first four requests for block 48 get nothing back, which brings up the no-answer
        // prompt. As the silent-time-out test shows, only the fourth silent try asks.
        if (frame == readRequest(48) && ++blockTries <= 4)
            return QByteArray();
        // Once the prompt has been answered, the first handshake of the restarted transfer goes
        // unanswered.
        if (frame == kProgramFrame && !rig.prompt.asked.isEmpty() && ++programsAfterRestart == 1)
            return QByteArray();
        return out;
    };
    // The single queued answer Ok restarts the transfer.
    rig.prompt.answers = {Answer::Ok};
    rig.engine.image().fill(0xFF);
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(true));
    QCOMPARE(rig.askedCount(kMsgNoAnswer), 1);
    // Two handshakes after the restart: the lost one, and the next one, understood as soon as its
    // reply arrived.
    QCOMPARE(programsAfterRestart, 2);
    QVERIFY(!rig.engine.echoExpected());
    QVERIFY(sameBytes(rig.engine.image().data(), rig.radio.image.data(), kRomSize));
}

// Four ways a block reply can be wrong. Each must be ignored and the block asked for again after
// the time-out.
void TestEngine::badRepliesAreAskedForAgainAfterTheTimeout_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("checksum off by one") << "checksum";
    QTest::newRow("another block's address") << "address";
    QTest::newRow("missing final 0x06") << "tail";
    QTest::newRow("length byte not 16") << "length";
}

// Address 304 is block 19; its first try is frame 21, counted as in frameOfBlock.
void TestEngine::badRepliesAreAskedForAgainAfterTheTimeout()
{
    QFETCH(QString, fault);
    const int address = 304;
    sim::SimOptions o;
    // The simulator damages checksum and address itself, by frame number. The tail and length
    // faults are put in by the mangle hook below.
    if (fault == "checksum")
        o.badChecksum.insert(frameOfBlock(address));
    if (fault == "address")
        o.wrongAddress.insert(frameOfBlock(address));
    LinkRig rig(o);
    rig.engine.setEchoExpected(false);
    // Set after the first damaged reply, so the retry of the same block gets a clean answer.
    bool mangled = false;
    rig.mangle = [&](const QByteArray &frame, const QByteArray &out) {
        if (frame != readRequest(address) || mangled)
            return out;
        mangled = true;
        QByteArray bad = out;
        if (fault == "tail")
            bad[bad.size() - 1] = 0x07;
        // Byte 3 is the length field, per the row name; 0x0F makes it 15 instead of 16.
        if (fault == "length")
            bad[3] = 0x0F;
        return bad;
    };
    rig.engine.image().fill(0xFF);
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(true));

    // Exactly two requests for the block, kWaitTimerMs apart: the bad reply did not trigger an
    // early retry. The engine waited for the response timer.
    const auto t = timesOf(rig.port, readRequest(address));
    QCOMPARE(t.size(), 2);
    QCOMPARE(t[1] - t[0], std::int64_t(kWaitTimerMs));
    // The retry used one of kBlockRetries for this block only. The block before it still has all
    // its retries, so the counters are per block.
    QCOMPARE(rig.engine.blockRetries(address), kBlockRetries - 1);
    QCOMPARE(rig.engine.blockRetries(address - kBlockLen), kBlockRetries);
    // The next block is asked for once: after the good retry the read moved on normally.
    QCOMPARE(rig.count(readRequest(address + kBlockLen)), 1);
    QVERIFY(sameBytes(rig.engine.image().data(), rig.radio.image.data(), kRomSize));
    QCOMPARE(rig.prompt.ids(), QList<int>{kMsgNoAnswer + int(TransferKind::Read)});
}

// Address 160 is block 10; the simulator refuses that block's first write frame with a resend
// request.
void TestEngine::resendRequestIsAnsweredAtOnce()
{
    const int address = 160;
    sim::SimOptions o;
    o.nakWrite.insert(frameOfBlock(address));
    LinkRig rig(o);
    rig.engine.setEchoExpected(false);
    fillPattern(rig.engine.image().data(), kRomSize, 3);
    const auto sent = rig.engine.image();
    // The exact frame the engine is expected to send for the block, built from the image before
    // the run.
    const QByteArray frame = blockFrame(address, rig.engine.image().data() + address);

    QCOMPARE(rig.run(TransferKind::Write), std::optional<bool>(true));
    const auto t = timesOf(rig.port, frame);
    QCOMPARE(t.size(), 2);
    // The second send follows the refusal after one reply delay only: a resend request is answered
    // at once, without the write pause.
    QCOMPARE(t[1] - t[0], rig.port.replyDelayMs);  // no pause, no time-out
    // A resend request does not use up one of the block's retries.
    QCOMPARE(rig.engine.blockRetries(address), kBlockRetries);
    const auto expected = rig.expectedAfterWrite(sent);
    QVERIFY(sameBytes(rig.radio.image.data(), expected.data(), kRomSize));
}

void TestEngine::endlessResendRequestsEndInThePrompt()
{
    const int address = 160;
    sim::SimOptions o;
    // Refuses 1000 frame numbers in a row from the block's first write, so every resend of it is
    // refused too.
    for (int n = 0; n < 1000; ++n)
        o.nakWrite.insert(frameOfBlock(address) + n);  // every later write frame is refused too
    LinkRig rig(o);
    rig.engine.setEchoExpected(false);
    fillPattern(rig.engine.image().data(), kRomSize, 3);
    const QByteArray frame = blockFrame(address, rig.engine.image().data() + address);
    // Any prompt without a queued answer gets Cancel.
    rig.prompt.fallback = Answer::Cancel;

    QCOMPARE(rig.run(TransferKind::Write), std::optional<bool>(false));
    // The frame goes out once plus kMaxResendsInRow resends. Then the engine stops resending, asks
    // once, and after the Cancel sends the end frame and goes Idle.
    QCOMPARE(rig.count(frame), 1 + kMaxResendsInRow);
    QCOMPARE(rig.askedCount(kMsgNoAnswer), 1);
    QCOMPARE(rig.count(kEndFrame), 1);
    QCOMPARE(rig.engine.kind(), TransferKind::Idle);
}

void TestEngine::blockWritesPauseBeforeEachNewBlock()
{
    LinkRig rig;
    rig.engine.setEchoExpected(false);
    fillPattern(rig.engine.image().data(), kRomSize, 4);
    QCOMPARE(rig.run(TransferKind::Write), std::optional<bool>(true));
    // Password-block read, its reply, the pause, then block 0; then each block
    // follows its acknowledgement after the pause.
    const auto pw = timesOf(rig.port, readRequest(kPasswordBlockAddress));
    // Frames for blocks 0 and 16, looked up by their exact bytes.
    const auto b0 = timesOf(rig.port, blockFrame(0, rig.engine.image().data()));
    const auto b1 = timesOf(rig.port, blockFrame(16, rig.engine.image().data() + 16));
    // Each gap is one reply delay (the time until the previous frame is answered) plus
    // kWritePauseMs before the next block, for the first block as for later ones.
    QCOMPARE(b0.first() - pw.first(), rig.port.replyDelayMs + kWritePauseMs);
    QCOMPARE(b1.first() - b0.first(), rig.port.replyDelayMs + kWritePauseMs);
}

// Three lost replies in a row are absorbed with no prompt; a fourth brings one prompt and one
// restart.
void TestEngine::threeSilentTimeoutsAreAbsorbedTheFourthAsks_data()
{
    QTest::addColumn<TransferKind>("type");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("prompts");
    QTest::newRow("read, 3 lost") << TransferKind::Read << 3 << 0;
    QTest::newRow("read, 4 lost") << TransferKind::Read << 4 << 1;
    QTest::newRow("write, 3 lost") << TransferKind::Write << 3 << 0;
    QTest::newRow("write, 4 lost") << TransferKind::Write << 4 << 1;
}

void TestEngine::threeSilentTimeoutsAreAbsorbedTheFourthAsks()
{
    QFETCH(TransferKind, type);
    QFETCH(int, dropped);
    QFETCH(int, prompts);
    const int address = 160;
    sim::SimOptions o;
    // Drops the replies to consecutive frame numbers from block 160's first try, that is to its
    // first try and then its retries.
    for (int i = 0; i < dropped; ++i)
        o.dropReply.insert(frameOfBlock(address) + i);
    LinkRig rig(o);
    rig.engine.setEchoExpected(false);
    fillPattern(rig.engine.image().data(), kRomSize, 5);
    const auto sent = rig.engine.image();
    // The single Ok answers the no-answer prompt, which restarts the transfer from the handshake.
    rig.prompt.answers = {Answer::Ok};  // the no-answer prompt: start again

    QCOMPARE(rig.run(type), std::optional<bool>(true));
    QCOMPARE(rig.askedCount(kMsgNoAnswer), prompts);
    // One handshake, plus one more per restart.
    QCOMPARE(rig.count(kProgramFrame), 1 + prompts);
    if (type == TransferKind::Read) {
        QVERIFY(sameBytes(rig.engine.image().data(), rig.radio.image.data(), kRomSize));
        // After a restart the image is read again from address 0.
        QCOMPARE(rig.count(readRequest(0)), 1 + prompts);
    } else {
        const auto expected = rig.expectedAfterWrite(sent);
        QVERIFY(sameBytes(rig.radio.image.data(), expected.data(), kRomSize));
        // After a restart the write also begins again at block 0.
        QCOMPARE(rig.count(blockFrame(0, sent.data())), 1 + prompts);
    }
}

void TestEngine::restartResetsEveryCounter()
{
    // Before and after the restart the radio loses five handshake replies, two
    // identification replies and two password-block replies; block 160 loses
    // four replies before the restart (the prompt) and three after it. Only
    // counters reset by the restart absorb the second round without a prompt.
    LinkRig rig;
    const int address = 160;
    // Per-phase counters: index 0 before any prompt, index 1 after the first prompt was raised.
    int programs[2] = {}, idents[2] = {}, passwords[2] = {}, blocks[2] = {};
    rig.mangle = [&](const QByteArray &frame, const QByteArray &out) {
        // Switches phase when the first prompt is recorded, so the second round counts from one
        // again.
        const int phase = rig.prompt.asked.isEmpty() ? 0 : 1;
        bool lose = false;
        if (frame == kProgramFrame)
            lose = ++programs[phase] <= 5;
        else if (frame == QByteArray(1, char(kStx)))
            lose = ++idents[phase] <= 2;
        else if (frame == readRequest(kPasswordBlockAddress))
            lose = ++passwords[phase] <= 2;
        else if (frame == readRequest(address))
            lose = ++blocks[phase] <= (phase == 0 ? 4 : 3);
        // For example, handshakes 1 to 5 of each round are lost and the sixth is answered; block
        // 160's first four tries are lost in round 0 but only three in round 1.
        if (lose)
            return QByteArray();
        // A cable that echoes exactly when the engine expects it, so that the
        // echo guess does not decide how many handshakes pass.
        return rig.engine.echoExpected() ? frame + out : out;
    };
    rig.prompt.answers = {Answer::Ok};
    rig.engine.image().fill(0xFF);

    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(true));
    // One no-answer prompt from the block in round 0, then the closing prompt of the read offset
    // by its kind; round 1 raised nothing.
    QCOMPARE(rig.prompt.ids(), (QList<int>{kMsgNoAnswer, kMsgNoAnswer + int(TransferKind::Read)}));
    // Six handshakes in round 1 are the full allowance for a read (six, as
    // handshakeTriesPerTransfer shows), which fits only if the restart set the handshake count
    // back.
    QCOMPARE(programs[1], 6);
    // Three lost tries plus the answered one. The block's retries must have been refilled, as a
    // counter left from round 0 would have asked again.
    QCOMPARE(blocks[1], 4);
    // After three absorbed time-outs the block's counter stands at 0, having counted down from
    // kBlockRetries.
    QCOMPARE(rig.engine.blockRetries(address), 0);
    // The restart put the bar back to 0 and the address before block 0.
    QVERIFY(rig.ui.progress.contains(QPair<int, int>{-kBlockLen, 0}));
    // Block 0 is requested once per round, so the restarted read began again from the start.
    QCOMPARE(rig.count(readRequest(0)), 2);
    QVERIFY(sameBytes(rig.engine.image().data(), rig.radio.image.data(), kRomSize));
}

void TestEngine::cancelAtThePromptEndsTheTransfer()
{
    LinkRig rig;
    rig.engine.setEchoExpected(false);
    rig.mangle = [&](const QByteArray &frame, const QByteArray &out) {
        // Block 48 never answers, so the read stops after blocks 0, 16 and 32 and the prompt
        // appears.
        return frame == readRequest(48) ? QByteArray() : out;  // block 48 never answers
    };
    rig.prompt.answers = {Answer::Cancel};
    rig.engine.image().fill(0xFF);
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(false));
    QCOMPARE(rig.prompt.ids(), QList<int>{kMsgNoAnswer});
    // Even a cancelled transfer ends by sending the end frame, then closes the port and window.
    QCOMPARE(rig.port.written.last(), kEndFrame);
    QVERIFY(!rig.port.isOpen());
    QCOMPARE(rig.ui.closes, 1);
    // childrenClosed is 1 after a successful read and stays 0 here.
    QCOMPARE(rig.ui.childrenClosed, 0);
    QCOMPARE(rig.engine.kind(), TransferKind::Idle);
    // Blocks that arrived stay; the rest (up to the identification bytes) is still 0xFF.
    QVERIFY(sameBytes(rig.engine.image().data(), rig.radio.image.data(), 48));
    // The bytes from kIdentStart on are left out of the check because the identification step
    // writes there, as identificationGoesIntoImageAndFlags shows.
    QVERIFY(std::all_of(rig.engine.image().begin() + 48, rig.engine.image().begin() + img::kIdentStart,
                        [](Byte b) { return b == 0xFF; }));
}

// A read gives six handshakes before the prompt, a write and a radio-info transfer four. Radio
// info offers Retry/Cancel instead of OK/Cancel.
void TestEngine::handshakeTriesPerTransfer_data()
{
    QTest::addColumn<TransferKind>("type");
    QTest::addColumn<int>("tries");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("cableEcho");
    for (bool echo : {false, true}) {
        const char *cable = echo ? ", echoing cable" : "";
        QTest::addRow("read%s", cable) << TransferKind::Read << 6 << int(Buttons::OkCancel) << echo;
        QTest::addRow("write%s", cable) << TransferKind::Write << 4 << int(Buttons::OkCancel) << echo;
        QTest::addRow("radio info%s", cable) << TransferKind::RadioInfo << 4 << int(Buttons::RetryCancel) << echo;
    }
}

void TestEngine::handshakeTriesPerTransfer()
{
    QFETCH(TransferKind, type);
    QFETCH(int, tries);
    QFETCH(int, buttons);
    QFETCH(bool, cableEcho);
    sim::SimOptions o;
    // silent: the radio answers nothing, so every handshake times out.
    o.silent = true;
    o.echo = cableEcho;
    LinkRig rig(o);
    rig.engine.setEchoExpected(false);
    rig.prompt.answers = {Answer::Cancel};
    QCOMPARE(rig.run(type), std::optional<bool>(false));
    QCOMPARE(rig.count(kProgramFrame), tries);
    QCOMPARE(rig.prompt.asked.size(), 1);
    QCOMPARE(rig.prompt.asked[0].id, kMsgNoAnswer);
    QCOMPARE(int(rig.prompt.asked[0].buttons), buttons);
    // A line that returns nothing flips the echo guess at each time-out; a
    // cable that echoes the unanswered handshakes has shown itself.
    QCOMPARE(rig.engine.echoExpected(), cableEcho ? true : (tries - 1) % 2 == 1);
    // The end frame is the last thing sent, even when no handshake was answered.
    QCOMPARE(rig.port.written.last(), kEndFrame);
}

void TestEngine::radioInfoRetryKeepsTheHandshakeCount()
{
    sim::SimOptions o;
    o.silent = true;
    LinkRig rig(o);
    rig.prompt.answers = {Answer::Retry, Answer::Cancel};
    QCOMPARE(rig.run(TransferKind::RadioInfo), std::optional<bool>(false));
    // Four handshakes, the prompt, one more handshake and the prompt again.
    QCOMPARE(rig.count(kProgramFrame), 5);
    QCOMPARE(rig.prompt.ids(), (QList<int>{kMsgNoAnswer, kMsgNoAnswer}));
    // The info window is never shown for a failed radio-info transfer.
    QCOMPARE(rig.ui.infoShown, 0);
}

// Each row gives the four password bytes in the radio, the password already remembered, what the
// user types, and the expected outcome.
void TestEngine::password_data()
{
    QTest::addColumn<QByteArray>("radioPassword");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("typed");  // "-": the dialog is cancelled
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("afterwards");
    // All 0xFF and a leading 0x00 both mean the radio has no password, so no dialog is shown.
    QTest::newRow("no password (0xFF)") << bytes({0xFF, 0xFF, 0xFF, 0xFF}) << "" << "-" << 0 << true << "";
    QTest::newRow("leading 0x00") << bytes({0x00, '1', '2', '3'}) << "" << "-" << 0 << true << "";
    // The password ends at the first 0xFF, so 31 32 FF 34 is "12"; a remembered "12" matches
    // without asking.
    QTest::newRow("31 32 FF 34 is 12") << bytes({'1', '2', 0xFF, '4'}) << "12" << "-" << 0 << true << "12";
    QTest::newRow("already entered") << QByteArray("1234") << "1234" << "-" << 0 << true << "1234";
    QTest::newRow("asked and right") << QByteArray("1234") << "" << "1234" << 1 << true << "1234";
    // A wrong remembered password brings the dialog. Trailing blanks are dropped from what is
    // typed, and "12" is remembered.
    QTest::newRow("12 asked, trailing blanks") << bytes({'1', '2', 0xFF, '4'}) << "99" << "12  " << 1 << true << "12";
    // The comparison is case-sensitive. The typed text is remembered even though it failed.
    QTest::newRow("case counts") << QByteArray("abcd") << "" << "ABCD" << 1 << false << "ABCD";
    // Cancelling the dialog fails the transfer and keeps the earlier remembered password.
    QTest::newRow("dialog cancelled") << QByteArray("1234") << "77" << "-" << 1 << false << "77";
}

void TestEngine::password()
{
    QFETCH(QByteArray, radioPassword);
    QFETCH(QString, remembered);
    QFETCH(QString, typed);
    QFETCH(int, dialogs);
    QFETCH(bool, ok);
    QFETCH(QString, afterwards);
    LinkRig rig;
    // Writes the row's four bytes into the simulated info image at the password offset.
    for (int i = 0; i < 4; ++i)
        rig.radio.info[std::size_t(kInfoPassword + i)] = Byte(radioPassword[i]);
    rig.s.ProgramPassword = remembered;
    // passwordEntry is set only when the row types something. "-" leaves it unset, which stands
    // for a cancelled dialog.
    if (typed != "-")
        rig.ui.passwordEntry = typed;
    rig.engine.image().fill(0xFF);

    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(ok));
    QCOMPARE(rig.ui.passwordRequests, dialogs);
    QCOMPARE(rig.s.ProgramPassword, afterwards);
    if (ok) {
        QCOMPARE(rig.prompt.ids(), QList<int>{kMsgNoAnswer + int(TransferKind::Read)});
    } else {
        QCOMPARE(rig.prompt.asked.size(), 1);
        QCOMPARE(rig.prompt.asked[0].text, kPasswordFailureText);
        // A failed password stops the read before any image block is requested, and the end frame
        // is still sent.
        QCOMPARE(rig.count(readRequest(0)), 0);
        QCOMPARE(rig.port.written.last(), kEndFrame);
    }
}

// message: 0 for no check prompt, -1 for the version Yes/No question, otherwise the expected
// message id.
void TestEngine::identity_data()
{
    QTest::addColumn<TransferKind>("type");
    QTest::addColumn<QString>("configBand");
    QTest::addColumn<QString>("radioModel");
    QTest::addColumn<int>("radioBand");
    QTest::addColumn<QString>("radioVersion");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("message");   // 0: none; -1: the version question
    QTest::addColumn<bool>("ok");
    const int ok = int(Answer::Ok), cancel = int(Answer::Cancel), no = int(Answer::No);
    // A different model is refused after the OK on both read and write.
    QTest::newRow("read, other model") << TransferKind::Read << "245 - 246 MHz" << "LX905" << 16 << "V100" << ok << kMsgModelDiffers << false;
    QTest::newRow("write, other model") << TransferKind::Write << "245 - 246 MHz" << "LX904" << 16 << "V100" << ok << kMsgModelDiffers << false;
    // An unknown version raises the Yes/No question; No refuses the read.
    QTest::newRow("read, unknown version") << TransferKind::Read << "245 - 246 MHz" << "LX904P" << 16 << "V200" << no << -1 << false;
    // A band mismatch does not stop a read.
    QTest::newRow("read, other band") << TransferKind::Read << "136 - 174 MHz" << "LX904P" << 48 << "V100" << ok << 0 << true;
    // The same band family gives a warning on write: OK goes on, Cancel stops. Another family is
    // refused.
    QTest::newRow("write, same family, OK") << TransferKind::Write << "430 - 440 MHz" << "LX904P" << 48 << "V100" << ok << kMsgSameBandFamily << true;
    QTest::newRow("write, same family, Cancel") << TransferKind::Write << "430 - 440 MHz" << "LX904P" << 48 << "V100" << cancel << kMsgSameBandFamily << false;
    QTest::newRow("write, VHF family") << TransferKind::Write << "136 - 150 MHz" << "LX904P" << 6 << "V100" << ok << kMsgSameBandFamily << true;
    QTest::newRow("write, other family") << TransferKind::Write << "136 - 174 MHz" << "LX904P" << 48 << "V100" << ok << kMsgOtherBandFamily << false;
    QTest::newRow("write, same band") << TransferKind::Write << "400 - 470 MHz" << "LX904P" << 48 << "V100" << ok << 0 << true;
}

// Runs one transfer against a radio with the row's model, band index and version, with the
// configuration set to the row's band text.
void TestEngine::identity()
{
    QFETCH(TransferKind, type);
    QFETCH(QString, configBand);
    QFETCH(QString, radioModel);
    QFETCH(int, radioBand);
    QFETCH(QString, radioVersion);
    QFETCH(int, answer);
    QFETCH(int, message);
    QFETCH(bool, ok);
    sim::SimOptions o;
    o.model = radioModel;
    o.band = radioBand;
    o.version = radioVersion;
    LinkRig rig(o);
    // Sets the configuration's band from its text, which the write checks compare with the radio's
    // band index.
    SetBandText(rig.s.band, configBand);
    rig.prompt.answers = {Answer(answer)};
    fillPattern(rig.engine.image().data(), kRomSize, 11);

    QCOMPARE(rig.run(type), std::optional<bool>(ok));
    const QList<Prompt> &asked = rig.prompt.asked;
    if (message == 0) {
        QCOMPARE(rig.prompt.ids(), QList<int>{kMsgNoAnswer + int(type)});
    } else {
        QVERIFY(!asked.isEmpty());
        if (message == -1) {
            // The version question has Yes/No buttons, and the radio's V200 appears in it as
            // V2.00.
            QCOMPARE(asked[0].buttons, Buttons::YesNo);
            QVERIFY(asked[0].text.contains(QLatin1String("V2.00")));
        } else {
            QCOMPARE(asked[0].id, message);
        }
        // Both band-family messages carry the warning icon.
        if (message == kMsgSameBandFamily || message == kMsgOtherBandFamily)
            QCOMPARE(asked[0].icon, Icon::Warning);
    }
    // A refused transfer sends no block of the image.
    const int blocksSent = type == TransferKind::Write ? rig.radio.writesStored() : rig.count(readRequest(0));
    // Blocks were moved exactly when the transfer was accepted.
    QCOMPARE(blocksSent > 0, ok);
    // Only answering Yes to the version question quits the program, as
    // versionYesStartsTheOtherTool shows.
    QCOMPARE(rig.ui.quits, 0);
}

void TestEngine::versionYesStartsTheOtherTool()
{
    sim::SimOptions o;
    o.version = QStringLiteral("V200");
    LinkRig rig(o);
    QFile ini(rig.dir.file(QStringLiteral("Version.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A two-entry table. The second entry's text holds the radio's V200; the program started below
    // is expected under /V101/, the other half of that entry.
    ini.write("[Version]\r\nFirmVersionCount=2\r\n[Firm]\r\nFirm0=V100V100\r\nFirm1=V101V200\r\n");
    ini.close();
    // The rig's settings keep the table loaded before, so it is reloaded from the file just
    // written.
    rig.s.versions = VersionTable::load(rig.s.paths.versionIni());
    QStringList started;
    // Replaces starting a real program: records the path asked for and reports success.
    rig.engine.launcher = [&](const QString &program) {
        started << program;
        return true;
    };
    rig.prompt.answers = {Answer::Yes};
    // Answering Yes ends the transfer as a failure, starts the other program once and quits.
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(false));
    QCOMPARE(started.size(), 1);
    QVERIFY(started[0].contains(QLatin1String("/V101/")));
    QCOMPARE(rig.ui.quits, 1);
    QVERIFY(!rig.port.isOpen());
}

void TestEngine::missingVersionTableIsNamed_data()
{
    // An empty row means the file is removed and not written again.
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::addColumn<QString>("says");
    QTest::newRow("no Version.ini") << QByteArray() << QStringLiteral("was not found in the folder");
    QTest::newRow("Version.ini lists nothing") << QByteArray("[Version]\r\n") << QStringLiteral("lists no program versions");
}

// Without the table every radio fails the version check; the user is told which
// file is missing where, not two version numbers that look the same.
void TestEngine::missingVersionTableIsNamed()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    LinkRig rig;
    const QString ini = rig.dir.file(QStringLiteral("Version.ini"));
    // The rig created Version.ini; removing it must succeed before the row's content, if any, is
    // written.
    QVERIFY(QFile::remove(ini));
    if (!content.isEmpty())
        QVERIFY(writeBytes(ini, content));
    rig.s.versions = VersionTable::load(rig.s.paths.versionIni());
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(false));
    QCOMPARE(rig.prompt.asked.size(), 1);
    const Prompt &p = rig.prompt.asked[0];
    QCOMPARE(p.buttons, Buttons::Ok);
    // The message must name the file, the row's reason and the install folder. QVERIFY2 prints the
    // actual text when it does not.
    QVERIFY2(p.text.contains(QLatin1String("Version.ini")) && p.text.contains(says)
                 && p.text.contains(rig.dir.installDir()),
             qPrintable(p.text));
    // The port is closed again after the refusal.
    QVERIFY(!rig.port.isOpen());
}

void TestEngine::writeRefusedByFeatureBits_data()
{
    QTest::addColumn<TransferKind>("type");
    QTest::addColumn<int>("features");
    QTest::addColumn<int>("message");
    // Bit 3 (0x08) and bit 2 (0x04) each refuse a write with their own message; with both set, bit
    // 3's message comes. Reads and other bits are not refused.
    QTest::newRow("bit 3") << TransferKind::Write << 0x08 << kMsgWriteLockedBit3;
    QTest::newRow("bit 2") << TransferKind::Write << 0x04 << kMsgWriteLockedBit2;
    QTest::newRow("both: bit 3 first") << TransferKind::Write << 0x0C << kMsgWriteLockedBit3;
    QTest::newRow("read is not refused") << TransferKind::Read << 0x0C << 0;
    QTest::newRow("other bits do not refuse") << TransferKind::Write << 0x03 << 0;
}

void TestEngine::writeRefusedByFeatureBits()
{
    QFETCH(TransferKind, type);
    QFETCH(int, features);
    QFETCH(int, message);
    sim::SimOptions o;
    o.features = Byte(features);
    LinkRig rig(o);
    fillPattern(rig.engine.image().data(), kRomSize, 12);
    // Success is expected exactly when the row names no refusal message.
    QCOMPARE(rig.run(type), std::optional<bool>(message == 0));
    if (message) {
        QCOMPARE(rig.prompt.ids(), QList<int>{message});
        // The refusal comes before the password block is read, and the end frame is still sent.
        QCOMPARE(rig.count(readRequest(kPasswordBlockAddress)), 0);
        QCOMPARE(rig.port.written.last(), kEndFrame);
    } else {
        QCOMPARE(rig.prompt.ids(), QList<int>{kMsgNoAnswer + int(type)});
    }
}

void TestEngine::identificationGoesIntoImageAndFlags()
{
    sim::SimOptions o;
    // features sets bit 0; features2 is a value to look for in the image.
    o.features = 0x01;
    o.features2 = 0x5A;
    LinkRig rig(o);
    // Radio blocks hold 0xEE, so a byte in the image equal to the identification's value can only
    // have come from the identification.
    rig.radio.image.fill(0xEE);  // the blocks must not hide what the identification wrote
    rig.mangle = [](const QByteArray &frame, const QByteArray &out) {
        // The last block never arrives and the prompt is cancelled, so any byte of that block the
        // identification does not write, such as 5118, stays 0xFF.
        return frame == readRequest(5104) ? QByteArray() : out;  // the block at 5104 never arrives
    };
    rig.prompt.answers = {Answer::Cancel};
    rig.engine.image().fill(0xFF);
    rig.s.featureFlags = {0, 1, 0, 0};
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(false));
    const QByteArray id = rig.radio.identReply();
    // Seven model-name bytes are copied from the identification reply, starting at its byte 1.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(rig.engine.image()[std::size_t(img::kModelName + i)], Byte(id[1 + i]));
    QCOMPARE(rig.engine.image()[img::kBandIndex], Byte(0xFF));  // the band byte is left alone
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&rig.engine.image()[img::kVersionText]), 4), QByteArray("V100"));
    QCOMPARE(rig.engine.image()[img::kFeatureByte], Byte(0x01));
    QCOMPARE(rig.engine.image()[img::kIdentExtra], Byte(0x5A));
    QCOMPARE(rig.engine.image()[5118], Byte(0xFF));
    // Bit 0 sets flag 3; a flag once set stays set.
    QCOMPARE(rig.s.featureFlags, (std::array<Byte, 4>{0, 1, 0, 1}));
    QCOMPARE(rig.engine.radioIdent().model, QStringLiteral("LX904P"));
    QCOMPARE(rig.engine.radioIdent().bandIndex, 16);
}

void TestEngine::lostEndReplyStillSucceeds()
{
    LinkRig rig;
    // The radio never answers the end frame, yet the read succeeds and the end frame is not sent
    // again.
    rig.mangle = [](const QByteArray &frame, const QByteArray &out) { return frame == kEndFrame ? QByteArray() : out; };
    rig.engine.image().fill(0xFF);
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(true));
    QCOMPARE(rig.count(kEndFrame), 1);
    QCOMPARE(rig.prompt.ids(), QList<int>{kMsgNoAnswer + int(TransferKind::Read)});
}

void TestEngine::overlongIdentificationIsIgnored()
{
    LinkRig rig;
    rig.engine.setEchoExpected(false);
    int idents = 0;
    rig.mangle = [&](const QByteArray &frame, const QByteArray &out) {
        if (frame.size() == 1 && Byte(frame[0]) == kStx && ++idents == 1)
            return out + QByteArray(1, '\0');  // 17 bytes in one event
        return out;
    };
    rig.engine.image().fill(0xFF);
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(true));
    const auto t = timesOf(rig.port, QByteArray(1, char(kStx)));
    // The overlong reply is not taken: the identification is asked for again only after the full
    // time-out.
    QCOMPARE(t.size(), 2);
    QCOMPARE(t[1] - t[0], std::int64_t(kWaitTimerMs));
}

void TestEngine::strayBytesAfterAnOverlongIdentification_data()
{
    QTest::addColumn<TransferKind>("type");
    QTest::addColumn<int>("features");
    QTest::addColumn<QByteArray>("stray");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("prompts");
    // Stray bytes that look like a resend request, an acknowledgement or a handshake reply; the
    // last row uses a write-locked radio to show the lock check still runs.
    QTest::newRow("resend request") << TransferKind::Read << 0 << bytes({0x0A}) << true
                                    << QList<int>{kMsgNoAnswer + int(TransferKind::Read)};
    QTest::newRow("acknowledge") << TransferKind::Read << 0 << bytes({0x06}) << true
                                 << QList<int>{kMsgNoAnswer + int(TransferKind::Read)};
    QTest::newRow("handshake reply") << TransferKind::Read << 0 << QByteArray("KD\x06") << true
                                     << QList<int>{kMsgNoAnswer + int(TransferKind::Read)};
    QTest::newRow("acknowledge, write-locked radio") << TransferKind::Write << 0x08 << bytes({0x06}) << false
                                                     << QList<int>{kMsgWriteLockedBit3};
}

void TestEngine::strayBytesAfterAnOverlongIdentification()
{
    // After an identification reply that was one byte too long, a stray byte
    // that looks like another step's reply must neither skip the identification
    // (and with it the identity and write-lock checks) nor stall the transfer:
    // the request is repeated after the time-out.
    QFETCH(TransferKind, type);
    QFETCH(int, features);
    QFETCH(QByteArray, stray);
    QFETCH(bool, ok);
    QFETCH(QList<int>, prompts);
    sim::SimOptions o;
    o.features = Byte(features);
    LinkRig rig(o);
    rig.engine.setEchoExpected(false);
    int idents = 0;
    // On the first identification only: sends the overlong reply, and 3 ms later the row's stray
    // bytes in a separate event.
    rig.mangle = [&](const QByteArray &frame, const QByteArray &out) {
        if (frame.size() != 1 || Byte(frame[0]) != kStx || ++idents != 1)
            return out;
        rig.port.deliverLater(stray, rig.port.replyDelayMs + 3);
        return out + QByteArray(1, '\0');
    };
    fillPattern(rig.engine.image().data(), kRomSize, 16);

    QCOMPARE(rig.run(type), std::optional<bool>(ok));
    QCOMPARE(rig.prompt.ids(), prompts);
    const auto t = timesOf(rig.port, QByteArray(1, char(kStx)));
    QCOMPARE(t.size(), 2);
    QCOMPARE(t[1] - t[0], std::int64_t(kWaitTimerMs));
    // A refused write never reaches the password-block read, and no block is stored.
    if (!ok) {
        QCOMPARE(rig.count(readRequest(kPasswordBlockAddress)), 0);
        QCOMPARE(rig.radio.writesStored(), 0);
    }
}

void TestEngine::percentages_data()
{
    QTest::addColumn<TransferKind>("type");
    QTest::newRow("read") << TransferKind::Read;
    QTest::newRow("write") << TransferKind::Write;
}

void TestEngine::percentages()
{
    QFETCH(TransferKind, type);
    LinkRig rig;
    fillPattern(rig.engine.image().data(), kRomSize, 13);
    QCOMPARE(rig.run(type), std::optional<bool>(true));
    const auto &p = rig.ui.progress;
    QVERIFY(!p.isEmpty());
    // Nothing for the blocks at 0 and 16 (0.31 % rounds to 0), 1 % at 32, 100 % at 5104.
    QCOMPARE(p.first(), (QPair<int, int>{32, 1}));
    QCOMPARE(p.last(), (QPair<int, int>{5104, 100}));
    // Percentages only ever go up, with no entry repeated.
    for (int i = 1; i < p.size(); ++i)
        QVERIFY(p[i].second > p[i - 1].second);
    // 100 strictly rising values ending at 100 must be 1 to 100 exactly, so one entry is reported
    // per whole percent.
    QCOMPARE(p.size(), 100);
}

void TestEngine::radioInfoTransfer()
{
    LinkRig rig;
    rig.engine.setEchoExpected(false);
    // "ABC" plus a terminating zero at the serial number offset of the info image.
    const char serial[] = {'A', 'B', 'C', 0};
    std::copy(serial, serial + 4, rig.radio.info.begin() + kInfoSerialNo);
    const auto romBefore = rig.engine.image();
    QCOMPARE(rig.run(TransferKind::RadioInfo), std::optional<bool>(true));

    // The exact frame sequence: handshake, identification, one read per info block from kInfoFirst
    // to kInfoLast, end. No password block and no image block are read.
    QList<QByteArray> expected{kProgramFrame, QByteArray(1, char(kStx))};
    for (int a = kInfoFirst; a <= kInfoLast; a += kBlockLen)
        expected << readRequest(a);
    expected << kEndFrame;
    QCOMPARE(rig.port.written, expected);
    QVERIFY(sameBytes(rig.engine.infoImage().data(), rig.radio.info.data(), kInfoSize));
    // The main image is untouched by a radio-info transfer.
    QVERIFY(rig.engine.image() == romBefore);
    // The serial number is read up to the zero byte.
    QCOMPARE(rig.s.radioInfo.SerialNo.text(), QStringLiteral("ABC"));
    QCOMPARE(rig.ui.infoShown, 1);
    // Only the info window is shown, not the progress window.
    QCOMPARE(rig.ui.shows, 0);
    QVERIFY(rig.prompt.asked.isEmpty());
}

void TestEngine::factoryTestDataBlock()
{
    LinkRig rig({}, true);
    rig.engine.setEchoExpected(false);
    rig.engine.image().fill(0xFF);
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(true));
    // The read fills the working test-data block from the radio.
    QVERIFY(sameBytes(rig.s.factory.working.data(), rig.radio.testData.data(), kTestDataSize));
    // The test-data block comes right after the password block, before block 0.
    const int pw = int(rig.port.written.indexOf(readRequest(kPasswordBlockAddress)));
    // The order after the password block: test-data block, then block 0.
    QCOMPARE(rig.port.written[pw + 1], readRequest(kTestDataAddress));
    QCOMPARE(rig.port.written[pw + 2], readRequest(0));

    // A write sends the working block with bytes 11 and 15 set to 0xA5, and keeps the block as it was.
    for (int i = 0; i < kTestDataSize; ++i)
        rig.s.factory.working[std::size_t(i)] = Byte(0x30 + i);
    const auto block = rig.s.factory.working;
    fillPattern(rig.engine.image().data(), kRomSize, 14);
    rig.prompt.asked.clear();
    QCOMPARE(rig.run(TransferKind::Write), std::optional<bool>(true));
    auto sent = block;
    // Expected on the radio: the working block with bytes 11 and 15 replaced by 0xA5.
    sent[11] = sent[15] = 0xA5;
    QVERIFY(sameBytes(rig.radio.testData.data(), sent.data(), kTestDataSize));
    // The working copy itself is not changed by the write.
    QVERIFY(rig.s.factory.working == block);
    QCOMPARE(rig.count(blockFrame(kTestDataAddress, sent.data())), 1);
}

void TestEngine::strayTestDataReplyIsNotTaken()
{
    // Outside factory mode, a reply that names the test-data address instead of
    // the block asked for is ignored like any other wrong address.
    LinkRig rig;
    rig.engine.setEchoExpected(false);
    const auto blockBefore = rig.s.factory.working;
    bool once = false;
    // Replaces the first reply to block 64 with a well-formed block carrying the test-data address
    // and sixteen 0x42 bytes.
    rig.mangle = [&](const QByteArray &frame, const QByteArray &out) {
        if (frame != readRequest(64) || once)
            return out;
        once = true;
        Byte data[16];
        std::fill(data, data + 16, Byte(0x42));
        return blockFrame(kTestDataAddress, data);
    };
    rig.engine.image().fill(0xFF);
    QCOMPARE(rig.run(TransferKind::Read), std::optional<bool>(true));
    // The misaddressed reply was dropped and block 64 asked for a second time.
    QCOMPARE(rig.count(readRequest(64)), 2);
    QVERIFY(rig.s.factory.working == blockBefore);
    QVERIFY(sameBytes(rig.engine.image().data(), rig.radio.image.data(), kRomSize));
}

namespace {
// A prompt whose message box runs while bytes keep arriving.
struct BusyPrompt final : UserPrompt {
    // Records the prompt id, runs the during hook as if events arrived while the box is open, then
    // returns the fixed answer.
    Answer ask(const Prompt &p) override
    {
        asked << p.id;
        if (during)
            during();
        return answer;
    }
    // Optional hook, called inside every ask.
    std::function<void()> during;
    Answer answer = Answer::Ok;
    QList<int> asked;
};
} // namespace

// Builds a second engine over the rig's port and clock with BusyPrompt, and drives it by hand in
// the order a transfer needs: kind, open port, progress window, start, then the clock.
void TestEngine::bytesWhileAskingAreDropped()
{
    sim::SimOptions o;
    // Band 48 against "430 - 440 MHz" on a write is the same-band-family case of the identity
    // table, so a question opens mid-transfer.
    o.band = 48;
    LinkRig rig(o);
    BusyPrompt busy;
    TransferEngine engine(rig.s, rig.port, rig.clock, &busy, &rig.ui);
    std::optional<bool> result;
    // finished reports the result; result stays empty until it is called.
    engine.finished = [&](TransferKind, bool ok) { result = ok; };
    engine.setEchoExpected(false);
    SetBandText(rig.s.band, QStringLiteral("430 - 440 MHz"));
    // While the band question is open the password block arrives again and the
    // response timer would have run out: neither may move the transfer.
    busy.during = [&] {
        // Only during the first prompt, the band question.
        if (busy.asked.size() == 1) {
            // Delivers a password-block reply again, taken from the simulated info image.
            rig.port.deliver(blockFrame(kPasswordBlockAddress, rig.radio.info.data() + 32));
            // Moves the clock past the response timer twice over while the question is open.
            rig.clock.advance(2 * kWaitTimerMs);
        }
    };
    fillPattern(engine.image().data(), kRomSize, 15);
    const auto sent = engine.image();
    engine.setKind(TransferKind::Write);
    QVERIFY(engine.openTransferPort());
    rig.ui.showProgress(TransferKind::Write);
    engine.startTransfer();
    rig.clock.runUntilIdle();
    QCOMPARE(result, std::optional<bool>(true));
    // Only the band question and the closing message: the bytes and timer events during the
    // question caused no retry or prompt.
    QCOMPARE(busy.asked, (QList<int>{kMsgSameBandFamily, kMsgNoAnswer + int(TransferKind::Write)}));
    const auto expected = rig.expectedAfterWrite(sent);
    QVERIFY(sameBytes(rig.radio.image.data(), expected.data(), kRomSize));
    QCOMPARE(rig.radio.writesStored(), 320);
}

void TestEngine::portFailureNamesTheReason()
{
    LinkRig rig;
    rig.s.port.comDevice = QStringLiteral("/dev/ttyUSB7");
    // Opening the port fails with a reason text.
    rig.port.openResult = Status::failure(QStringLiteral("/dev/ttyUSB7: permission denied"));
    rig.engine.setKind(TransferKind::Read);
    QVERIFY(!rig.engine.openTransferPort());
    QCOMPARE(rig.port.config().name, QStringLiteral("/dev/ttyUSB7"));
    // The port was set up with the named device and 9600 baud, no parity, 8 data bits, 1 stop bit.
    QCOMPARE(rig.port.config().line, QStringLiteral("9600,n,8,1"));
    QCOMPARE(rig.prompt.asked.size(), 1);
    QCOMPARE(rig.prompt.asked[0].id, kMsgPortFailed);
    QCOMPARE(rig.prompt.asked[0].icon, Icon::Critical);
    // The failure message carries the critical icon and puts the reason in its detail.
    QVERIFY(rig.prompt.asked[0].detail.contains(QLatin1String("permission denied")));
    // Nothing is written to a port that failed to open.
    QVERIFY(rig.port.written.isEmpty());
}

void TestEngine::noisyLineNeverGivesAWrongImage_data()
{
    QTest::addColumn<TransferKind>("type");
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make each noisy run repeat exactly.
    for (quint32 seed : {1u, 2u, 3u}) {
        QTest::addRow("read, seed %u", seed) << TransferKind::Read << seed;
        QTest::addRow("write, seed %u", seed) << TransferKind::Write << seed;
    }
}

void TestEngine::noisyLineNeverGivesAWrongImage()
{
    QFETCH(TransferKind, type);
    QFETCH(quint32, seed);
    LinkRig rig;
    QRandomGenerator noise(seed);
    int damaged = 0;
    // Replies to block frames are damaged now and then: a byte changed, cut
    // short, lost, or a stray byte in front. The identification is left intact
    // so that every run can end well.
    rig.mangle = [&](const QByteArray &frame, const QByteArray &out) {
        // Only replies to block reads and writes are damaged; handshakes and the identification
        // always get through.
        const bool block = frame.startsWith(kBlockReadTag) || frame.startsWith(kBlockWriteTag);
        // About 15 % of non-empty block replies are damaged (bounded(100) < 15).
        if (!block || out.isEmpty() || noise.bounded(100) >= 15)
            return out;
        ++damaged;
        QByteArray bad = out;
        switch (noise.bounded(4)) {
        case 0: {
            const int at = int(noise.bounded(bad.size()));
            // XOR with a value from 1 to 255 always changes the byte.
            bad[at] = char(Byte(bad[at]) ^ Byte(1 + noise.bounded(255)));
            break;
        }
        // Chops 1 to size bytes, so the whole reply may be gone.
        case 1: bad.chop(1 + int(noise.bounded(bad.size()))); break;
        case 2: bad.clear(); break;
        // Prepends one stray byte from 0 to 255.
        default: bad.prepend(char(noise.bounded(256))); break;
        }
        return bad;
    };
    // Every prompt is answered with Ok, so the transfer restarts as often as needed.
    rig.prompt.fallback = Answer::Ok;  // restart as often as it takes
    fillPattern(rig.engine.image().data(), kRomSize, seed + 100);
    const auto sent = rig.engine.image();
    const Configuration before = rig.s.WorkData;

    QCOMPARE(rig.run(type), std::optional<bool>(true));
    // More than 20 damaged replies means the noise really hit the transfer in each seed.
    QVERIFY(damaged > 20);
    if (type == TransferKind::Read) {
        QVERIFY(sameBytes(rig.engine.image().data(), rig.radio.image.data(), kRomSize));
    } else {
        const auto expected = rig.expectedAfterWrite(sent);
        QVERIFY(sameBytes(rig.radio.image.data(), expected.data(), kRomSize));
    }
    // Noise and restarts still leave the configuration record unchanged.
    QVERIFY(rig.s.WorkData == before);
}

// Builds main without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
