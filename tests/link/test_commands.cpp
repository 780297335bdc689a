// The radio commands (read, write, radio information) over the engine, the
// simulated radio and the image codec, and the radio-information decoding.

#include "linkrig.h"

#include "link/workimage.h"
#include "link/commands.h"
#include "link/infoimage.h"
#include "state/datafile.h"

#include <QFile>
#include <QTest>

using namespace lx;
using namespace lx::link;
using namespace lx::test;

namespace {

// A radio image that decodes to a configuration unlike a new one.
codec::Image radioImageWithNamedChannel(const TestAppDir &dir, const QByteArray &name)
{
    // Starts from the state a new configuration gets, renames channel 0 and encodes it with that
    // state's band, so decoding the image yields a configuration that differs from a new one at
    // least in that name.
    AppState other;
    dir.init(other);
    Channel ch = other.WorkData.Ch[0];
    ch.ChName.set(name);
    other.WorkData.Ch[0] = ch;
    return codec::encode(other.WorkData, other.band);
}

QByteArray logBytes(const AppState &s)
{
    // A missing or unreadable log gives an empty array, so a comparison against an expected image
    // fails rather than throwing.
    QFile f(s.paths.writeLog());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray imageBytes(const codec::Image &image)
{
    // Takes exactly kRomSize bytes, the span of the write log that holds the image.
    return QByteArray(reinterpret_cast<const char *>(image.data()), kRomSize);
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void readDecodesRightAfterTheTransfer();
    void cancelledConfirmationChangesNothing_data();
    void cancelledConfirmationChangesNothing();
    void failedReadLeavesTheConfigurationAlone();
    void writeCommitsEncodesLogsAndSends();
    void writeLogKeepsBytesBeyondTheImage();
    void writeRefusesARecordThatCannotLeave_data();
    void writeRefusesARecordThatCannotLeave();
    void oneTransferAtATime();
    void portFailureComesBeforeTheConfirmation();
    void portLostBeforeTheProgressWindowEndsTheTransfer();
    void radioInformation();
    void infoDecoding_data();
    void infoDecoding();
};

void TestCommands::readDecodesRightAfterTheTransfer()
{
    // The document is given a saved path so the test can see the read replace it with an untitled
    // new.dat.
    CommandRig rig;
    const auto image = radioImageWithNamedChannel(rig.dir, "RADIO1");
    std::copy(image.begin(), image.end(), rig.radio.image.begin());
    rig.s.doc = {QStringLiteral("/somewhere/old.dat"), false};
    const Configuration before = rig.s.WorkData;
    rig.prompt.answers = {Answer::Ok};
    // When the transfer ends the record is not touched yet: the decode runs
    // from the event loop once the engine has finished, without waiting.
    bool untouchedAtEnd = false;
    std::int64_t endedAt = -1;
    // This hook runs when the transfer ends; it records whether the configuration is still the old
    // one, no end is reported yet and the commands are still busy, and on which tick that
    // happened.
    rig.ui.onCloseChildWindows = [&] {
        untouchedAtEnd = rig.s.WorkData == before && rig.ended.isEmpty() && rig.commands.busy();
        endedAt = rig.clock.now();
    };

    QVERIFY(rig.commands.readFromRadio());
    QCOMPARE(rig.prompt.asked[0].id, kMsgConfirmRead);
    QCOMPARE(rig.prompt.asked[0].icon, Icon::Question);
    QCOMPARE(rig.ui.tableCommits, 1);
    QCOMPARE(rig.ui.shows, 1);
    // Stepping one millisecond at a time stops the clock on the first tick where the end is
    // reported; comparing with endedAt then shows the decode ran on the same tick as the transfer
    // end, with no added delay.
    while (rig.ended.isEmpty() && rig.clock.pending())
        rig.clock.advance(1);
    QVERIFY(untouchedAtEnd);
    QCOMPARE(rig.clock.now(), endedAt);
    // The completion message id is kMsgNoAnswer plus the transfer kind's number; here that is the
    // read's.
    QCOMPARE(rig.prompt.ids(), (QList<int>{kMsgConfirmRead, kMsgNoAnswer + int(TransferKind::Read)}));
    QCOMPARE(rig.ui.childrenClosed, 1);

    QCOMPARE(rig.ended, (QList<QPair<TransferKind, bool>>{{TransferKind::Read, true}}));
    AppState expected;
    rig.dir.init(expected);
    // The expected configuration decodes the same image over a fresh default one and applies it,
    // so the read must produce exactly what the decode gives.
    applyDecoded(expected, codec::decode(image, expected.WorkData));
    QVERIFY(rig.s.WorkData == expected.WorkData);
    QCOMPARE(rig.s.WorkData.Ch[0].ChName.text(), QStringLiteral("RADIO1"));
    // After a read the configuration is no longer tied to /somewhere/old.dat: it becomes the
    // untitled new.dat.
    QCOMPARE(rig.s.doc.filePath, QStringLiteral("new.dat"));
    QVERIFY(rig.s.doc.untitled);
    QCOMPARE(rig.ui.readsShown, 1);
    QVERIFY(!rig.commands.busy());
}

void TestCommands::cancelledConfirmationChangesNothing_data()
{
    QTest::addColumn<TransferKind>("type");
    QTest::newRow("read") << TransferKind::Read;
    QTest::newRow("write") << TransferKind::Write;
}

void TestCommands::cancelledConfirmationChangesNothing()
{
    QFETCH(TransferKind, type);
    CommandRig rig;
    // Filling the engine image with 0x33 makes any change by a cancelled transfer visible.
    rig.engine.image().fill(0x33);
    const auto rom = rig.engine.image();
    const Configuration before = rig.s.WorkData;
    rig.prompt.answers = {Answer::Cancel};

    if (type == TransferKind::Read)
        QVERIFY(!rig.commands.readFromRadio());
    else
        QVERIFY(rig.commands.writeToRadio());
    rig.clock.runUntilIdle();

    // Only the confirmation was asked; no progress window opened, nothing reached the port, and no
    // write log was made.
    QCOMPARE(rig.prompt.ids(), QList<int>{type == TransferKind::Read ? kMsgConfirmRead : kMsgConfirmWrite});
    QCOMPARE(rig.port.opens, 1);  // the port was tried, then closed again
    QVERIFY(!rig.port.isOpen());
    QVERIFY(rig.port.written.isEmpty());
    QCOMPARE(rig.ui.shows, 0);
    QCOMPARE(rig.engine.kind(), TransferKind::Idle);
    QVERIFY(rig.engine.image() == rom);
    QVERIFY(rig.s.WorkData == before);
    QVERIFY(!QFile::exists(rig.s.paths.writeLog()));
    // A write reports its end (it returned before asking); a read just returns false.
    const QList<QPair<TransferKind, bool>> ends = type == TransferKind::Write ? QList<QPair<TransferKind, bool>>{{TransferKind::Write, false}}
                                                                : QList<QPair<TransferKind, bool>>{};
    QCOMPARE(rig.ended, ends);
}

void TestCommands::failedReadLeavesTheConfigurationAlone()
{
    sim::SimOptions o;
    o.silent = true;
    // The silent simulator never answers, so the read fails at the no-answer prompt.
    CommandRig rig(o);
    rig.s.doc = {QStringLiteral("/somewhere/mine.dat"), false};
    rig.s.WorkData.Ch[0].ChName.set("MINE");
    const Configuration before = rig.s.WorkData;
    rig.prompt.answers = {Answer::Ok, Answer::Cancel};  // confirm, then give up at the no-answer prompt

    QVERIFY(rig.commands.readFromRadio());
    rig.clock.runUntilIdle();

    // A failed read reports its end as failed and keeps both the configuration and the document's
    // path and saved state; the progress window closes once, but child windows are not closed and
    // no read result is shown.
    QCOMPARE(rig.ended, (QList<QPair<TransferKind, bool>>{{TransferKind::Read, false}}));
    QVERIFY(rig.s.WorkData == before);
    QCOMPARE(rig.s.doc.filePath, QStringLiteral("/somewhere/mine.dat"));
    QVERIFY(!rig.s.doc.untitled);
    QCOMPARE(rig.ui.childrenClosed, 0);
    QCOMPARE(rig.ui.readsShown, 0);
    QCOMPARE(rig.ui.closes, 1);
    // With nothing received, the first 5104 bytes of the engine image keep the 0xFF fill.
    QVERIFY(std::all_of(rig.engine.image().begin(), rig.engine.image().begin() + 5104, [](Byte b) { return b == 0xFF; }));
}

void TestCommands::writeCommitsEncodesLogsAndSends()
{
    CommandRig rig;
    rig.prompt.answers = {Answer::Ok};
    // An editor's pending input reaches the record only when it commits.
    rig.ui.onCommitEditors = [&] { rig.clock.post(1, [&] { rig.s.WorkData.Ch[0].ChName.set("TYPED"); }); };

    // The write returns true at once after committing editors, and stays busy while it waits to
    // send.
    QVERIFY(rig.commands.writeToRadio());
    QCOMPARE(rig.ui.editorCommits, 1);
    QVERIFY(rig.commands.busy());
    // One millisecond short of kWaitSaveDataMs the port is still unopened and not even the
    // confirmation has been asked, so the edit posted at 1 ms reaches the record before the write
    // encodes it.
    rig.clock.advance(kWaitSaveDataMs - 1);
    QCOMPARE(rig.port.opens, 0);
    QVERIFY(rig.prompt.asked.isEmpty());
    rig.clock.runUntilIdle();

    QCOMPARE(rig.prompt.ids(), (QList<int>{kMsgConfirmWrite, kMsgNoAnswer + int(TransferKind::Write)}));
    QCOMPARE(rig.ended, (QList<QPair<TransferKind, bool>>{{TransferKind::Write, true}}));
    AppState expected;
    rig.dir.init(expected);
    // The expected state takes the final configuration, so the encode below uses the typed name
    // and the fresh state's band.
    expected.WorkData = rig.s.WorkData;
    QCOMPARE(expected.WorkData.Ch[0].ChName.text(), QStringLiteral("TYPED"));
    const codec::Image encoded = codec::encode(expected.WorkData, expected.band);
    // The log holds the image as encoded from the configuration...
    QCOMPARE(logBytes(rig.s), imageBytes(encoded));
    // ...and the radio holds it with its own identification bytes.
    const auto inRadio = rig.expectedAfterWrite(encoded);
    QVERIFY(sameBytes(rig.radio.image.data(), inRadio.data(), kRomSize));
}

void TestCommands::writeRefusesARecordThatCannotLeave_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no VFO") << QStringLiteral("VFO");
    QTest::newRow("receive frequency no number") << QStringLiteral("Channel");
}

void TestCommands::writeRefusesARecordThatCannotLeave()
{
    QFETCH(QString, fault);
    CommandRig rig;
    rig.prompt.answers = {Answer::Ok};
    // The fault appears as an editor commits, just before the write encodes.
    rig.ui.onCommitEditors = [&] {
        rig.clock.post(1, [&] {
            if (fault == QLatin1String("VFO")) {
                // Giving the VFO's entry number 77 leaves the record, as the row name says, with
                // no VFO.
                const int at = FindChannel(rig.s.WorkData, kVfoChannel);
                rig.s.WorkData.Ch[std::size_t(at)].ChNo = 77;
            } else {
                // A receive frequency with letters in it, which the row name says is not a number.
                rig.s.WorkData.Ch[0].RxFre.set("4350AB00");
            }
        });
    };
    const auto radioBefore = rig.radio.image;

    QVERIFY(rig.commands.writeToRadio());
    rig.clock.runUntilIdle();

    // The refusal comes before the confirmation: it is the only prompt, even though an Ok answer
    // is queued, and its detail starts with the fault's kind.
    QCOMPARE(rig.prompt.ids(), QList<int>{kMsgRecordNotWritten});
    QVERIFY2(rig.prompt.asked.first().detail.startsWith(fault), qPrintable(rig.prompt.asked.first().detail));
    QCOMPARE(rig.port.opens, 0);  // nothing was sent, not even the handshake
    QVERIFY(rig.port.written.isEmpty());
    QVERIFY(rig.radio.image == radioBefore);
    QVERIFY(!QFile::exists(rig.s.paths.writeLog()));
    QCOMPARE(rig.ended, (QList<QPair<TransferKind, bool>>{{TransferKind::Write, false}}));
    QVERIFY(!rig.commands.busy());
}

void TestCommands::writeLogKeepsBytesBeyondTheImage()
{
    CommandRig rig;
    // The log is pre-filled with 6000 'x' bytes, more than kRomSize.
    QFile f(rig.s.paths.writeLog());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(6000, 'x'));
    f.close();
    rig.engine.image().fill(0x5C);
    // writeLog replaces only the first kRomSize bytes: afterwards those are 0x5C, the remaining
    // 6000 - kRomSize bytes are still 'x', and the size stays 6000.
    QVERIFY(RadioCommands::writeLog(rig.s, rig.engine.image()));
    const QByteArray log = logBytes(rig.s);
    QCOMPARE(log.size(), 6000);
    QCOMPARE(log.left(kRomSize), QByteArray(kRomSize, 0x5C));
    QCOMPARE(log.mid(kRomSize), QByteArray(6000 - kRomSize, 'x'));
}

void TestCommands::oneTransferAtATime()
{
    CommandRig rig;
    rig.prompt.answers = {Answer::Ok};
    // After 10 ms the radio-information transfer is running and holds the only open port.
    QVERIFY(rig.commands.readRadioInfo());
    rig.clock.advance(10);
    QVERIFY(rig.engine.running());
    // Neither command may take over the running transfer's state and port.
    QVERIFY(!rig.commands.readFromRadio());
    QVERIFY(!rig.commands.writeToRadio());
    QVERIFY(!rig.commands.readRadioInfo());
    // Refused commands ask nothing and open nothing: the port was opened once, by the running
    // transfer.
    QVERIFY(rig.prompt.asked.isEmpty());
    QCOMPARE(rig.port.opens, 1);
    rig.clock.runUntilIdle();
    QCOMPARE(rig.ended, (QList<QPair<TransferKind, bool>>{{TransferKind::RadioInfo, true}}));
    // After it ends, the engine's information image matches the simulated radio's.
    QVERIFY(sameBytes(rig.engine.infoImage().data(), rig.radio.info.data(), kInfoSize));

    // A read waiting for its completion timer counts as running too.
    QVERIFY(rig.commands.readFromRadio());
    while (rig.engine.kind() != TransferKind::Idle && rig.clock.step()) {
    }
    QCOMPARE(rig.ended.size(), 1);  // the read is not complete yet
    // While the read's completion is pending, write and radio information are refused; once the
    // clock is idle, radio information is accepted again.
    QVERIFY(!rig.commands.writeToRadio());
    QVERIFY(!rig.commands.readRadioInfo());
    rig.clock.runUntilIdle();
    QVERIFY(rig.commands.readRadioInfo());
}

void TestCommands::portFailureComesBeforeTheConfirmation()
{
    CommandRig rig;
    // The open fails before anything is asked, so the only prompt is the port failure, carrying
    // the port's message word for word.
    rig.port.openResult = Status::failure(QStringLiteral("/dev/ttyS0: no such port"));
    QVERIFY(!rig.commands.readFromRadio());
    QCOMPARE(rig.prompt.ids(), QList<int>{kMsgPortFailed});
    QCOMPARE(rig.prompt.asked[0].detail, QStringLiteral("/dev/ttyS0: no such port"));
    QCOMPARE(rig.engine.kind(), TransferKind::Idle);
    QVERIFY(!rig.commands.busy());
}

void TestCommands::portLostBeforeTheProgressWindowEndsTheTransfer()
{
    CommandRig rig;
    rig.prompt.answers = {Answer::Ok};
    // The port breaks only when the progress window shows, which is after the confirmation and
    // before any byte is sent.
    rig.ui.onShowProgress = [&] { rig.port.openResult = Status::failure(QStringLiteral("gone")); };
    QVERIFY(!rig.commands.readFromRadio());
    QCOMPARE(rig.prompt.ids(), (QList<int>{kMsgConfirmRead, kMsgPortFailed}));
    QCOMPARE(rig.ui.closes, 1);  // the progress window does not stay open
    QVERIFY(rig.port.written.isEmpty());
    QCOMPARE(rig.engine.kind(), TransferKind::Idle);
    QCOMPARE(rig.ended, (QList<QPair<TransferKind, bool>>{{TransferKind::Read, false}}));
}

void TestCommands::radioInformation()
{
    CommandRig rig;
    // The snapshot shows that reading radio information leaves the main image alone.
    const auto rom = rig.engine.image();
    QVERIFY(rig.commands.readRadioInfo());
    // The information window is closed as soon as the command starts, before any reply.
    QCOMPARE(rig.ui.infoClosed, 1);
    rig.clock.runUntilIdle();
    QVERIFY(rig.prompt.asked.isEmpty());  // no confirmation, no completion message
    QCOMPARE(rig.ui.shows, 0);
    QCOMPARE(rig.ui.infoShown, 1);
    QVERIFY(rig.engine.image() == rom);
    QCOMPARE(rig.ended, (QList<QPair<TransferKind, bool>>{{TransferKind::RadioInfo, true}}));
}

void TestCommands::infoDecoding_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("field");  // raw bytes of the decoded field
    // The expected field is the stored form: text, a NUL, then spaces to the field's width; "ABC"
    // becomes "ABC\0" plus 12 spaces, 16 bytes in all.
    QTest::newRow("serial ABC") << kInfoSerialNo << QByteArray("ABC\0", 4) << QByteArray("ABC\0            ", 16);
    // 0xFF ends the text just as a NUL does, so "CD" after it is dropped.
    QTest::newRow("serial ends at 0xFF") << kInfoSerialNo << QByteArray("AB\xFF" "CD", 5) << QByteArray("AB\0             ", 16);
    // Text longer than the field is cut to its 16 bytes.
    QTest::newRow("serial fills its width") << kInfoSerialNo << QByteArray("0123456789ABCDEFG") << QByteArray("0123456789ABCDEF");
    // Blanks before the terminating NUL are dropped.
    QTest::newRow("trailing blanks trimmed") << kInfoDealerCode << QByteArray("DL  \0", 5) << QByteArray("DL\0             ", 16);
    QTest::newRow("batch of 8") << kInfoBatchNo << QByteArray("12-1-E-1X") << QByteArray("12-1-E-1");
    // A field of all 0xFF decodes as empty: a NUL and three spaces.
    QTest::newRow("empty customer") << kInfoCustomerCode << QByteArray("\xFF\xFF\xFF\xFF") << QByteArray("\0   ", 4);
}

void TestCommands::infoDecoding()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, field);
    InfoImage area;
    // Every byte except those stored is 0xFF, so all other fields decode as empty.
    area.fill(0xFF);
    for (int i = 0; i < stored.size(); ++i)
        area[std::size_t(offset + i)] = Byte(stored[i]);
    RadioInfoData r;
    r.InfoModel = QStringLiteral("LX904P");
    r.VersionText = QStringLiteral("V1.00");
    decodeInfoImage(area, r);
    // The field is picked by its offset; any offset not listed before is read as the customer
    // code.
    const QByteArray got = offset == kInfoSerialNo     ? r.SerialNo.raw()
                           : offset == kInfoDealerCode ? r.DealerCode.raw()
                           : offset == kInfoBatchNo    ? r.BatchNo.raw()
                                                       : r.CustomerCode.raw();
    QCOMPARE(got, field);
    QCOMPARE(r.SalesArea, QString());  // 0xFF bytes give an empty sales area
    // Decoding fills only the fields the area holds; the model and version set beforehand are
    // kept.
    QCOMPARE(r.InfoModel, QStringLiteral("LX904P"));
    QCOMPARE(r.VersionText, QStringLiteral("V1.00"));
}

QTEST_GUILESS_MAIN(TestCommands)
#include "test_commands.moc"
