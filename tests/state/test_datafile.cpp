/*
 * Tests for saving, loading and creating the fixed-size configuration data file, and for the state
 * rules around it. Most tests build an AppState with TestAppDir::init, change WorkData or the
 * files on disk, then call SaveDataFile, LoadDataFile, NewConfiguration or StartOtherVersion with
 * a ScriptedPrompt. That prompt records each message shown and supplies scripted answers. Results
 * are checked as raw bytes at fixed offsets, as whole Configuration values, through IsModified,
 * and through the document path and untitled flag. Program launches go to a lambda that only
 * records paths, and factory mode depends on a key file, a hash in mysetup.ini and a side file
 * written beside the data file.
 */
#include "model/conversions.h"
#include "state/datafile.h"
#include "state/newconfig.h"
#include "state/testdata.h"
#include "state/ini.h"
#include "support/testenv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace lx;
using lx::test::ScriptedPrompt;
using lx::test::TestAppDir;

namespace {

// Reads a little-endian unsigned 16-bit value at offset at; the caller must leave at least two
// bytes from that offset.
quint16 le16(const QByteArray &b, int at)
{
    // Each char is cast to quint8 before widening so a byte above 0x7F is not sign-extended; bytes
    // 0x81 0x00 give 129.
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1]) << 8);
}

// A record that uses every field with values a file can hold.
Configuration variedRecord(quint32 seed)
{
    // The generator is seeded, so each seed gives the same record every run and a failure can be
    // repeated.
    QRandomGenerator rng(seed);
    Configuration d;
    d.Version.set("V100");
    // bounded's upper limit is exclusive, so ChCount falls in 1..129.
    d.ChCount = Int(rng.bounded(1, 130));
    for (int i = 0; i < kMaxChannels; ++i) {
        Channel &c = d.Ch[i];
        c.ChNo = Int(i == 0 ? 129 : i);  // the VFO is in every record that may be saved
        c.ChEmpty = Int(rng.bounded(2));
        // Receive frequencies fall in 40000000..46999999, always eight digits.
        c.RxFre.set(QByteArray::number(40000000 + rng.bounded(7000000)));
        c.OffsetDir = Byte(rng.bounded(3));
        // Offsets are zero-padded to seven digits; 4321 becomes "0004321".
        c.OffsetFre.set(QStringLiteral("%1").arg(rng.bounded(1000000), 7, 10, QLatin1Char('0')));
        // Each integer field listed in kChInts gets a value in -5..1074, so small negative values
        // are round-tripped too.
        for (const auto &f : kChInts)
            c.*(f.field) = Int(rng.bounded(-5, 1075));
        c.ChName.setWithNul(QByteArray("CH") + QByteArray::number(i));
        c.IdCode.set(QByteArray::number(rng.bounded(100, 999999)));
    }
    for (auto &f : d.RadioFre) {
        f.FmEmpty = Int(rng.bounded(2));
        // FM frequencies fall in 8800000..9799999 and are padded to eight characters; 9150000
        // becomes "09150000".
        f.FmFre.set(QByteArray::number(8800000 + rng.bounded(2000000)).rightJustified(8, '0'));
    }
    for (auto &t : d.TestFre) {
        t.TestRxFre.set(QByteArray::number(rng.bounded(99999999)));
        t.TestTxFre.setWithNul(QByteArray::number(rng.bounded(99999)));
    }
    d.ModelInfo.ModelName.set("LX904P");
    d.ModelInfo.BandIdx = 48;
    // The leading option integers cover the full signed 16-bit range, -32768..32767.
    for (auto f : kOptFeatLeadingInts)
        d.opt().*f = Int(rng.bounded(-32768, 32768));
    d.opt().PowerOnText.setWithNul(QByteArray("HELLO"));
    d.opt().ChDispSub = 1;
    // A negative AlarmKey checks that the sign survives the save and load.
    d.opt().AlarmKey = -1;
    for (auto f : kDtmfInts)
        d.dtmf().*f = Int(rng.bounded(0, 16));
    for (DtmfCode *c : allDtmfCodes(d.dtmf())) {
        // Code lengths fall in 0..16.
        c->CodeLen = Int(rng.bounded(0, 17));
        c->Digits.set(QByteArray::number(rng.bounded(1000000)));
    }
    for (auto &l : d.msg().MsgLine)
        l.setWithNul(QByteArray("LINE ") + QByteArray::number(rng.bounded(100)));
    return d;
}

} // namespace

// Qt Test fixture; each private slot runs as one test, and slots ending in _data supply rows for
// the slot of the same name.
class TestDataFile : public QObject {
    Q_OBJECT
private slots:
    void newBand48Layout();
    void saveLoadRoundTrip();
    void modifiedRules_data();
    void modifiedRules();
    void loadRefusesBadFiles_data();
    void loadRefusesBadFiles();
    void versionQuestion();
    void versionTableAndOtherProgram();
    void saveKeepsTailAndNeverDamages();
    void failedSaveStaysModified();
    void newConfiguration();
    void initialFile();
    void factoryMode();
    void fileNameOf();
};

// Saves a new band-48 configuration and checks the byte layout at fixed offsets. Channel entries
// start at 6 and are 76 bytes each, so Ch(1) starts at 6 + 76. The FM entries start at 9810, which
// is 6 + 129 × 76.
void TestDataFile::newBand48Layout()
{
    TestAppDir dir;
    AppState s;
    dir.init(s);
    SetBandFromIndex(s.band, 48);
    NewConfiguration(s);
    const QString path = dir.file(QStringLiteral("a.dat"));
    ScriptedPrompt p;
    QVERIFY(SaveDataFile(s, path, &p).ok);
    const QByteArray b = test::readBytes(path);
    // The last block begins at 10667 and holds four 16-byte message lines, so the record ends at
    // 10667 + 64 = 10731.
    QCOMPARE(b.size(), 10731);
    QCOMPARE(b.left(4), QByteArray("V100"));
    QCOMPARE(le16(b, 4), quint16(2));                          // ChCount
    QCOMPARE(le16(b, 6), quint16(1));                          // Ch(0).ChNo
    // Band 48 is 400 - 470 MHz, so channel 1 starts at its middle, (400 + 470) / 2 = 435 MHz.
    QCOMPARE(b.mid(6 + 4, 8), QByteArray("43500000"));         // mid-band
    QCOMPARE(b.mid(6 + 13, 7), QByteArray("0000000"));         // OffsetFre
    // The ID code has three digits and is padded with blanks to its six-byte field.
    QCOMPARE(b.mid(6 + 66, 6), QByteArray("000   "));          // IdCode
    QCOMPARE(le16(b, 6 + 72), quint16(3));                     // IdCodeMaxLen
    QCOMPARE(le16(b, 6 + 76), quint16(129));                   // Ch(1) is the VFO
    QCOMPARE(le16(b, 9810), quint16(1));                       // FM 1 unused
    QCOMPARE(b.mid(10010, 8), QByteArray("43510000"));         // TestFre(0)
    // The model name is seven bytes, so BandIdx follows at 10186 + 7 = 10193 and the option
    // integers begin two bytes later.
    QCOMPARE(b.mid(10186, 7), QByteArray("LX904P "));          // ModelName
    QCOMPARE(le16(b, 10193), quint16(48));                     // BandIdx
    QCOMPARE(le16(b, 10195 + 7 * 2), quint16(3));              // TailElimMode
    QCOMPARE(le16(b, 10195 + 23 * 2), quint16(1));             // CurCh
    QCOMPARE(b.at(10195 + 72), '\0');                          // PowerOnText: NUL, blanks
    // The DTMF block starts 88 bytes into the options, at 10195 + 88 = 10283.
    QCOMPARE(le16(b, 10283), quint16(1));                      // DtmfRate
    QCOMPARE(le16(b, 10283 + 2 * 2), quint16(6));              // FirstDigitDelay
    QCOMPARE(le16(b, 10283 + 11 * 2), quint16(5));             // AutoResetTime
    QCOMPARE(b.mid(10667 + 48, 16), QByteArray("\0               ", 16));  // MsgLine(3)
    // Saving a new file must not show any message.
    QVERIFY(p.asked.isEmpty());
}

void TestDataFile::saveLoadRoundTrip()
{
    TestAppDir dir;
    // Four seeds give four different records, and all of them must survive a save and load
    // unchanged.
    for (quint32 seed : {1u, 2u, 3u, 99u}) {
        AppState s;
        dir.init(s);
        s.WorkData = variedRecord(seed);
        s.band.modelName = QStringLiteral("LX904P");
        SetBandFromIndex(s.band, 48);
        const QString path = dir.file(QStringLiteral("r.dat"));
        ScriptedPrompt p;
        QVERIFY(SaveDataFile(s, path, &p).ok);
        // The copy is taken after the save, so the comparison uses whatever state the save left in
        // WorkData.
        const Configuration saved = s.WorkData;

        // A fresh AppState makes sure the loaded values come from the file and not from the
        // earlier state.
        AppState t;
        dir.init(t);
        QCOMPARE(LoadDataFile(t, path, &p), LoadOutcome::Loaded);
        QVERIFY2(t.WorkData == saved, qPrintable(QStringLiteral("seed %1").arg(seed)));
        QVERIFY(!IsModified(t));
        QCOMPARE(t.doc.filePath, path);
        QVERIFY(!t.doc.untitled);
        // The band text is rebuilt from the BandIdx stored in the file.
        QCOMPARE(t.band.BandText, QStringLiteral("400 - 470 MHz"));
        QCOMPARE(t.radioInfo.InfoBandIdx, Int(48));
        QVERIFY(p.asked.isEmpty());
    }
}

// Each row is a change to WorkData and whether IsModified must then report a difference from
// FileData.
void TestDataFile::modifiedRules_data()
{
    using Change = std::function<void(Configuration &)>;
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("modified");
    QTest::newRow("nothing") << Change([](Configuration &) {}) << false;
    QTest::newRow("TXPower of one channel") << Change([](Configuration &d) { d.Ch[1].TXPower = 1; }) << true;
    // Swapping two entries is not a change, so the position of an entry in Ch does not count.
    QTest::newRow("entries in another order") << Change([](Configuration &d) { std::swap(d.Ch[0], d.Ch[1]); }) << false;
    QTest::newRow("channel renumbered") << Change([](Configuration &d) { d.Ch[0].ChNo = 7; }) << true;
    // An empty name stored with a NUL must compare equal to the blank-padded default.
    QTest::newRow("name NUL vs blanks") << Change([](Configuration &d) { d.Ch[0].ChName.setWithNul(QByteArray()); }) << false;
    QTest::newRow("name changed") << Change([](Configuration &d) { d.Ch[0].ChName.set("A"); }) << true;
    // The frequency is compared as stored bytes, so a seven-digit value with a NUL differs even if
    // it could read as the same number.
    QTest::newRow("rx compared as stored") << Change([](Configuration &d) { d.Ch[0].RxFre.setWithNul(QByteArray("4350000")); }) << true;
    QTest::newRow("spare and id length ignored") << Change([](Configuration &d) {
        d.Ch[0].ChSpareA = 5;
        d.Ch[0].IdCodeMaxLen = 6;
        d.Ch[0].ChEmpty = 1;
        d.Version.set("V999");
    }) << false;
    // A fresh configuration has ChCount 2, so entry 50 lies beyond it and is not compared.
    QTest::newRow("entry beyond ChCount ignored") << Change([](Configuration &d) { d.Ch[50].TXPower = 1; }) << false;
    QTest::newRow("ChCount") << Change([](Configuration &d) { d.ChCount = 1; }) << true;
    // Default message lines are already blank, so clearing one changes nothing.
    QTest::newRow("message trimmed") << Change([](Configuration &d) { d.msg().MsgLine[2].set(QByteArray()); }) << false;
    QTest::newRow("message") << Change([](Configuration &d) { d.msg().MsgLine[2].set("HI"); }) << true;
    // Entry 19 is the last of the 20 ten-byte FM entries between 9810 and 10010.
    QTest::newRow("fm") << Change([](Configuration &d) { d.RadioFre[19].FmEmpty = 0; }) << true;
    QTest::newRow("AlarmKey") << Change([](Configuration &d) { d.opt().AlarmKey = 1; }) << true;
    QTest::newRow("power-on text") << Change([](Configuration &d) { d.opt().PowerOnText.set("X"); }) << true;
    QTest::newRow("test frequency") << Change([](Configuration &d) { d.TestFre[10].TestTxFre.set("1"); }) << true;
    QTest::newRow("dtmf setting") << Change([](Configuration &d) { d.dtmf().AutoAnswer = 1; }) << true;
    QTest::newRow("kill code digits") << Change([](Configuration &d) { d.dtmf().KillCode.Digits.set("9"); }) << true;
    QTest::newRow("code length") << Change([](Configuration &d) { d.dtmf().Code[15].CodeLen = 2; }) << true;
    QTest::newRow("band") << Change([](Configuration &d) { d.ModelInfo.BandIdx = 49; }) << true;
}

void TestDataFile::modifiedRules()
{
    QFETCH(std::function<void(Configuration &)>, change);
    QFETCH(bool, modified);
    TestAppDir dir;
    AppState s;
    dir.init(s);
    // A freshly initialised state must start out unmodified, or the expected value in each row
    // would mean nothing.
    QVERIFY(!IsModified(s));
    change(s.WorkData);
    QCOMPARE(IsModified(s), modified);
}

void TestDataFile::loadRefusesBadFiles_data()
{
    // A valid record of the full size, which the rows below cut or corrupt.
    QByteArray good;
    {
        TestAppDir dir;
        AppState s;
        dir.init(s);
        good = recordToBytes(s.WorkData);
    }
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("message");
    QTest::newRow("empty") << QByteArray() << kMsgBadVersionMark;
    // A non-digit in the version mark is rejected before the size is checked.
    QTest::newRow("V10A") << QByteArray("V10A") + good.mid(4) << kMsgBadVersionMark;
    QTest::newRow("text file") << QByteArray("hello world\n") << kMsgBadVersionMark;
    // One byte short of the 10731-byte record.
    QTest::newRow("one byte short") << good.left(10730) << kMsgFileFailed;
    QTest::newRow("header only") << good.left(6) << kMsgFileFailed;
    QByteArray count = good;
    // Byte 5 of a fresh record is 0, so the little-endian count becomes 200, above the 129 entries
    // a record holds.
    count[4] = char(200);
    QTest::newRow("ChCount 200") << count << kMsgFileFailed;
    // 0xFFFF read as a signed count is -1.
    count[4] = char(0xFF);
    count[5] = char(0xFF);
    QTest::newRow("ChCount -1") << count << kMsgFileFailed;
}

void TestDataFile::loadRefusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, message);
    TestAppDir dir;
    AppState s;
    dir.init(s);
    s.WorkData.Ch[0].TXPower = 1;  // an unsaved change that a failed load must keep
    // Snapshots taken before the load, so a failed load can be shown to change neither copy.
    const Configuration work = s.WorkData, file = s.FileData;
    const QString path = dir.file(QStringLiteral("bad.dat"));
    test::writeBytes(path, bytes);
    ScriptedPrompt p;
    QCOMPARE(LoadDataFile(s, path, &p), LoadOutcome::Failed);
    // Exactly one message is shown, and it has the id the row expects.
    QCOMPARE(p.ids(), QList<int>{message});
    QVERIFY(s.WorkData == work);
    QVERIFY(s.FileData == file);
    // The document stays untitled under its default name, because the failed file was never
    // adopted.
    QCOMPARE(s.doc.filePath, QStringLiteral("new.dat"));
    QVERIFY(s.doc.untitled);

    ScriptedPrompt missing;
    QCOMPARE(LoadDataFile(s, dir.file(QStringLiteral("none.dat")), &missing), LoadOutcome::Failed);
    QCOMPARE(missing.ids(), QList<int>{kMsgFileFailed});
    // A file that does not exist fails with the generic file message.
    QVERIFY(!missing.asked[0].detail.isEmpty());  // the system's reason goes with the message
}

void TestDataFile::versionQuestion()
{
    TestAppDir dir;
    AppState s;
    dir.init(s);
    QByteArray b = recordToBytes(s.WorkData);
    // Only the version mark changes; the rest is a valid record.
    b.replace(0, 4, "V200");
    const QString path = dir.file(QStringLiteral("v200.dat"));
    test::writeBytes(path, b);
    s.WorkData.Ch[0].TXPower = 1;
    const Configuration work = s.WorkData;

    ScriptedPrompt no;
    no.answers = {Answer::No};
    QStringList launched;
    // Collects each path it is asked to start and reports success, so the test can check whether
    // any launch was requested.
    const auto launcher = [&](const QString &p) { launched << p; return true; };
    QCOMPARE(LoadDataFile(s, path, &no, launcher), LoadOutcome::Declined);
    QCOMPARE(no.asked.size(), 1);
    QCOMPARE(no.asked[0].buttons, Buttons::YesNo);
    // The question shows the mark V200 written as V2.00.
    QVERIFY(no.asked[0].text.contains(QStringLiteral("V2.00")));
    QVERIFY(s.WorkData == work);
    QVERIFY(launched.isEmpty());

    // Yes with no program for V200 in the table: message 9063, nothing started.
    ScriptedPrompt yes;
    yes.answers = {Answer::Yes};
    QCOMPARE(LoadDataFile(s, path, &yes, launcher), LoadOutcome::Declined);
    // The question is recorded with id 0, followed by the no-other-version message.
    QCOMPARE(yes.ids(), (QList<int>{0, kMsgNoOtherVersion}));
    QVERIFY(launched.isEmpty());

    // Once the table pairs V100 with V200 the file loads.
    s.versions.entries.append({QStringLiteral("V100"), QStringLiteral("V200")});
    ScriptedPrompt quiet;
    QCOMPARE(LoadDataFile(s, path, &quiet, launcher), LoadOutcome::Loaded);
    QVERIFY(quiet.asked.isEmpty());
    // Once loaded, the record carries this program's version mark, not the file's.
    QCOMPARE(s.FileData.Version.text(), QStringLiteral("V100"));
}

void TestDataFile::versionTableAndOtherProgram()
{
    TestAppDir dir;
    // The table has three entries. Firm0 pairs folder V101 with V102, which the launch check below
    // confirms. Firm1 has blanks around its value. Firm2 names a folder that climbs out of the
    // installation.
    test::writeBytes(dir.file(QStringLiteral("Version.ini")),
             "[Version]\r\nFirmVersionCount=3\r\n[Firm]\r\nFirm0=V101V102\r\nFirm1= V100V100 \r\nFirm2=../xV103\r\n");
    AppState s;
    dir.init(s);
    // The blanks around Firm1 do not stop it from matching.
    QVERIFY(s.versions.isSupportedVersion(QStringLiteral("V100"), QStringLiteral("V100")));
    // V102 appears only with folder V101, not with V100.
    QVERIFY(!s.versions.isSupportedVersion(QStringLiteral("V100"), QStringLiteral("V102")));

    QStringList launched;
    const auto launcher = [&](const QString &p) { launched << p; return true; };
    ScriptedPrompt p;
    // StartOtherVersion starts one program, from the V101 folder inside the installation
    // directory.
    QVERIFY(StartOtherVersion(s, QStringLiteral("V102"), &p, launcher));
    QCOMPARE(launched.size(), 1);
    QCOMPARE(QFileInfo(launched[0]).dir().dirName(), QStringLiteral("V101"));
    QCOMPARE(QFileInfo(launched[0]).dir().absolutePath(), QDir(dir.installDir()).filePath(QStringLiteral("V101")));
    QVERIFY(p.asked.isEmpty());

    // A folder name that climbs out of the installation is refused.
    QVERIFY(!StartOtherVersion(s, QStringLiteral("V103"), &p, launcher));
    QCOMPARE(p.ids(), QList<int>{kMsgNoOtherVersion});
    // The refused entry started nothing, so the count stays at the one earlier launch.
    QCOMPARE(launched.size(), 1);

    // With the final argument 1, the text has three CRLF-separated lines, and versions are written
    // with a dot: V101 becomes V1.01.
    const QString text = VersionMismatchText(s, QStringLiteral("V100"), QStringLiteral("V101"), 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], s.langText(9062));
    QCOMPARE(lines[1], s.langText(9064) + QStringLiteral(" V1.01"));
    QCOMPARE(lines[2], s.langText(9061) + QStringLiteral(" V1.00"));
    // With 0, the text uses message 9060.
    QVERIFY(VersionMismatchText(s, QStringLiteral("V100"), QStringLiteral("V101"), 0).contains(s.langText(9060)));

    // No table at all: every version falls into the question.
    QFile::remove(dir.file(QStringLiteral("Version.ini")));
    QVERIFY(VersionTable::load(s.paths.versionIni()).entries.isEmpty());
}

void TestDataFile::saveKeepsTailAndNeverDamages()
{
    TestAppDir dir;
    AppState s;
    dir.init(s);
    const QString path = dir.file(QStringLiteral("long.dat"));
    // A longer existing file, 12000 bytes of 'x', at the save path.
    test::writeBytes(path, QByteArray(12000, 'x'));
    ScriptedPrompt p;
    QVERIFY(SaveDataFile(s, path, &p).ok);
    const QByteArray b = test::readBytes(path);
    QCOMPARE(b.size(), 12000);
    // Only the first 10731 bytes are rewritten; the other 12000 - 10731 = 1269 bytes stay as they
    // were.
    QCOMPARE(b.left(10731), recordToBytes(s.FileData));
    QCOMPARE(b.mid(10731), QByteArray(12000 - 10731, 'x'));
    // no temporary file is left beside it
    QCOMPARE(QDir(dir.installDir()).entryList({QStringLiteral("long*")}, QDir::Files), QStringList{QStringLiteral("long.dat")});
}

void TestDataFile::failedSaveStaysModified()
{
    TestAppDir dir;
    AppState s;
    dir.init(s);
    // A folder that is really a file cannot hold the data file, even for root.
    test::writeBytes(dir.file(QStringLiteral("notafolder")), QByteArray("x"));
    // The path puts the data file inside a regular file, so creating it must fail.
    const QString path = dir.file(QStringLiteral("notafolder/a.dat"));
    s.WorkData.Ch[0].TXPower = 1;
    ScriptedPrompt p;
    QVERIFY(!SaveDataFile(s, path, &p).ok);
    QCOMPARE(p.ids(), QList<int>{kMsgFileFailed});
    // The message carries the system's reason for the failure.
    QVERIFY(!p.asked[0].detail.isEmpty());
    QVERIFY(IsModified(s));  // the change is still unsaved, so Exit will still ask
    QVERIFY(s.doc.untitled);
    QCOMPARE(s.doc.filePath, QStringLiteral("new.dat"));
}

void TestDataFile::newConfiguration()
{
    TestAppDir dir;
    AppState s;
    // A fresh configuration has two entries: channel 1 at index 0 and the VFO, number 129, at
    // index 1.
    dir.init(s);  // the start-up band 245 - 246 MHz
    QCOMPARE(s.WorkData.ChCount, Int(2));
    QCOMPARE(FindChannel(s.WorkData, 1), 0);
    QCOMPARE(FindChannel(s.WorkData, 129), 1);
    QCOMPARE(FindChannel(s.WorkData, 2), -1);
    // Channel 1 starts in the middle of 245 - 246 MHz, at 245.5 MHz.
    QCOMPARE(s.WorkData.Ch[0].RxFre.text(), QStringLiteral("24550000"));
    QVERIFY(!IsModified(s));
    QVERIFY(s.doc.untitled);
    QCOMPARE(s.doc.filePath, QStringLiteral("new.dat"));
    QCOMPARE(s.WorkData.TestFre[0].TestRxFre.text(), QStringLiteral("43510000"));
    QCOMPARE(s.radioInfo.VersionText, QStringLiteral("V1.00"));
    // The batch number begins with the current month as two digits; in March it is "03-1-E-1".
    QCOMPARE(s.radioInfo.BatchNo.text(), QStringLiteral("%1-1-E-1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0')));
    QCOMPARE(s.radioInfo.InfoBandIdx, Int(16));

    SetBandText(s.band, QStringLiteral("136 - 174 MHz"));
    s.WorkData.dtmf().PttIdBot.Digits.set("123");
    NewConfiguration(s);
    // For 136 - 174 MHz, the middle is 155 MHz, and the test frequency is 0.1 MHz above it.
    QCOMPARE(s.WorkData.TestFre[0].TestTxFre.text(), QStringLiteral("15510000"));
    QCOMPARE(s.WorkData.Ch[1].RxFre.text(), QStringLiteral("15500000"));
    QCOMPARE(s.WorkData.dtmf().PttIdBot.Digits.text(), QStringLiteral("123"));  // kept
    // BandIdx 0 is the index of the 136 - 174 MHz band.
    QCOMPARE(s.WorkData.ModelInfo.BandIdx, Int(0));

    // A default-constructed Configuration has no entries, so any lookup returns -1.
    Configuration zero;
    QCOMPARE(zero.ChCount, Int(0));
    QCOMPARE(FindChannel(zero, 1), -1);
}

void TestDataFile::initialFile()
{
    TestAppDir dir;
    AppState s;
    dir.init(s);
    SetBandFromIndex(s.band, 48);
    NewConfiguration(s);
    // An initial file with channels 20..1 and the VFO, in reverse order.
    Configuration init = s.WorkData;
    init.ChCount = 0;
    for (int no = 20; no >= 1; --no)
        init.Ch[init.ChCount++] = newChannelEntry(no, QByteArray::number(44000000 + no * 1250));
    init.Ch[init.ChCount++] = newChannelEntry(129, "44500000");
    init.opt().SqlLevel = 5;
    QDir(dir.appDir()).mkpath(QStringLiteral("Init"));
    // The initial file for model LX904P and band 48 is the file NewConfiguration looks for.
    test::writeBytes(s.paths.initFile(QStringLiteral("LX904P"), 48), recordToBytes(init));

    // Without the second argument, only channel 1 and the VFO are taken from the initial file, and
    // its options are kept.
    NewConfiguration(s);
    QCOMPARE(s.WorkData.ChCount, Int(2));
    QCOMPARE(s.WorkData.Ch[0].ChNo, Int(1));
    // Channel 1's frequency is 44000000 + 1 × 1250, from the initial file and not from the band
    // middle.
    QCOMPARE(s.WorkData.Ch[0].RxFre.text(), QStringLiteral("44001250"));
    QCOMPARE(s.WorkData.Ch[1].ChNo, Int(129));
    QCOMPARE(s.WorkData.opt().SqlLevel, Int(5));
    QCOMPARE(s.WorkData.opt().Pf1Long, Int(1));
    QCOMPARE(s.WorkData.opt().Pf1Short, Int(4));
    QVERIFY(!IsModified(s));

    // With true, all 21 entries of the initial file are taken.
    NewConfiguration(s, true);
    QCOMPARE(s.WorkData.ChCount, Int(21));
    QVERIFY(!IsModified(s));

    // A model name from a file or radio never leads outside Init/.
    QDir(dir.appDir()).mkpath(QStringLiteral("Init/x"));
    // This path resolves to the same file as the real initial file, so a lookup that followed the
    // name would find 21 entries.
    test::writeBytes(dir.file(QStringLiteral("bin/Init/x/../LX904P_48.dat")), recordToBytes(init));
    s.band.modelName = QStringLiteral("x/../LX904P");
    NewConfiguration(s, true);
    // ChCount 2 rather than 21 shows that no initial file was read for a model name containing a
    // path.
    QCOMPARE(s.WorkData.ChCount, Int(2));
    s.band.modelName = QStringLiteral("LX904P");

    // A damaged initial file changes nothing and leaves the configuration unmodified.
    test::writeBytes(s.paths.initFile(QStringLiteral("LX904P"), 48), QByteArray("V100"));
    NewConfiguration(s);
    QCOMPARE(s.WorkData.ChCount, Int(2));
    // The band-middle default, so nothing from the damaged file was used.
    QCOMPARE(s.WorkData.Ch[0].RxFre.text(), QStringLiteral("43500000"));
    QVERIFY(!IsModified(s));
}

void TestDataFile::factoryMode()
{
    TestAppDir dir;
    const QByteArray key = "factory-key-of-this-bench";
    // The key file is written first; it turns factory mode on only when mysetup.ini holds the
    // matching hash.
    test::writeBytes(dir.file(QStringLiteral("bin/TestData.ini")), key + "\r\n");
    AppState off;
    dir.init(off);
    QVERIFY(!off.factory.on);  // no setting: never on

    iniWrite(dir.file(QStringLiteral("language/mysetup.ini")), QStringLiteral("factory"), QStringLiteral("FactoryKeySha256"),
             QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex()));
    AppState s;
    dir.init(s);
    QVERIFY(s.factory.on);

    // Saving writes the side file; opening reads it back.
    s.factory.working = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // A working block that differs from the saved one counts as a modification.
    QVERIFY(IsModified(s));
    ScriptedPrompt p;
    const QString a = dir.file(QStringLiteral("a.dat"));
    QVERIFY(SaveDataFile(s, a, &p).ok);
    // The side file takes the data file's name with .ted and holds exactly the 16 bytes of the
    // block.
    QCOMPARE(test::readBytes(dir.file(QStringLiteral("a.ted"))), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10"));
    QVERIFY(!IsModified(s));
    // Both blocks are cleared, so the value checked below can only come from the side file.
    s.factory.working.fill(0);
    s.factory.saved.fill(0);
    QCOMPARE(LoadDataFile(s, a, &p), LoadOutcome::Loaded);
    QCOMPARE(int(s.factory.working[15]), 16);

    // Without a side file the saved block is kept and copied to the working one.
    QFile::copy(a, dir.file(QStringLiteral("b.dat")));
    s.factory.working.fill(9);
    QCOMPARE(LoadDataFile(s, dir.file(QStringLiteral("b.dat")), &p), LoadOutcome::Loaded);
    // The saved block loaded from a.ted is still 1..16, and it is copied over the working fill of
    // 9.
    QCOMPARE(int(s.factory.working[0]), 1);

    // A wrong key leaves the mode off, and then no side file is written.
    test::writeBytes(dir.file(QStringLiteral("bin/TestData.ini")), "something else");
    AppState t;
    dir.init(t);
    QVERIFY(!t.factory.on);
    QVERIFY(SaveDataFile(t, dir.file(QStringLiteral("c.dat")), &p).ok);
    QVERIFY(!QFile::exists(dir.file(QStringLiteral("c.ted"))));
    QVERIFY(p.asked.isEmpty());
}

void TestDataFile::fileNameOf()
{
    // Both '/' and '\\' separate folders, and a bare name comes back unchanged.
    QCOMPARE(FileNameOf(QStringLiteral("/a/b/c.dat")), QStringLiteral("c.dat"));
    QCOMPARE(FileNameOf(QStringLiteral("C:\\x\\y.dat")), QStringLiteral("y.dat"));
    QCOMPARE(FileNameOf(QStringLiteral("new.dat")), QStringLiteral("new.dat"));
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "test_datafile.moc"
