// The channel write-back path: band clamping, the transmit frequency or offset
// kept across receive changes, tone and busy-lock rules, creation and removal of
// entries, and the settings that follow the channel list.

#include "channelfixture.h"
#include "model/conversions.h"

#include <QtTest>

using namespace lx;
using namespace lx::test;

class TestWriteback : public QObject {
    Q_OBJECT

    TestAppDir dir_;
    // The state under test; WorkData is the configuration every commit edits.
    AppState s_;
    // Records the prompts a commit raises. It is replaced in init, so ids and asked only hold the
    // current test's messages.
    ScriptedPrompt prompt_;
    // Counts redraws and settings announcements. It must follow s_ again after initState, or it
    // would watch the state that was replaced.
    RecordingViews views_;

    // Each commit gets the state and the prompt to report to.
    ChannelContext context() { return ChannelContext{s_, &prompt_}; }
    // Aborts the whole run on an absent channel, rather than returning a reference to nothing.
    Channel &channel(int no)
    {
        const int i = FindChannel(s_.WorkData, no);
        if (i < 0)
            qFatal("channel %d missing", no);
        return s_.WorkData.Ch[i];
    }
    // Channel 5 at 435.1 MHz with the given shift; channels 1 and 129 beside it.
    void setUpShift(int dir, const char *offset)
    {
        // Channel 5 comes first, so tests also cover a list that is not in number order. Channel
        // 129 is the VFO slot.
        putChannels(s_.WorkData, {5, 1, 129});
        Channel &c = channel(5);
        // Frequencies are 8 digits in 10 Hz units, so "43510000" is 435.10000 MHz. Offsets use 7
        // digits, so "0500000" is 5 MHz. Direction 2 adds the offset and 1 subtracts it.
        c.RxFre.set("43510000");
        c.OffsetDir = Byte(dir);
        c.OffsetFre.set(offset);
    }

private slots:
    void init()
    {
        initState(dir_, s_);
        prompt_ = ScriptedPrompt{};
        views_.follow(s_);
        views_.log.clear();
        views_.settings = 0;
    }

    // Channel 5 receives on 435.1 MHz. With UseOffset off, the transmit frequency is kept and the
    // offset is recomputed. With it on, the signed offset is kept.
    void receiveFrequency_data()
    {
        QTest::addColumn<bool>("useOffset");
        QTest::addColumn<int>("dir");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<int>("newDir");
        QTest::addColumn<QString>("newOffset");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("messages");
        // 435.1 with +5 transmits on 440.1
        QTest::newRow("offset off keeps the transmit frequency")
            << false << 2 << "0500000" << "440.00000" << "44000000" << 2 << "0010000" << 0 << QList<int>{};
        // Transmit stays at 440.1 MHz while receive moves to 441, so the shift becomes minus 0.9
        // MHz ("0090000", direction 1).
        QTest::newRow("offset off, transmit now below receive")
            << false << 2 << "0500000" << "441.00000" << "44100000" << 1 << "0090000" << 0 << QList<int>{};
        QTest::newRow("offset on keeps the signed offset")
            << true << 2 << "0500000" << "440.00000" << "44000000" << 2 << "0500000" << 0 << QList<int>{};
        // 480 MHz is clamped to 470. Transmit stays at 435.1 MHz, which is now 34.9 MHz below
        // receive.
        QTest::newRow("above the band stores its upper limit")
            << false << 0 << "0000000" << "480" << "47000000" << 1 << "3490000" << 0 << QList<int>{9021};
        // 399.99 MHz is raised to 400. Transmit at 435.1 MHz is now 35.1 MHz above.
        QTest::newRow("below the band stores its lower limit")
            << false << 0 << "0000000" << "399.99" << "40000000" << 2 << "3510000" << 0 << QList<int>{9021};
        QTest::newRow("not a number stores the lower limit")
            << false << 0 << "0000000" << "abc" << "40000000" << 2 << "3510000" << 0 << QList<int>{9021};
        // 468 + 5 = 473 MHz would leave the band, so transmit is clamped to 470 and the stored
        // offset shrinks to 2 MHz.
        QTest::newRow("kept offset would leave the band: transmit clamped")
            << true << 2 << "0500000" << "468" << "46800000" << 2 << "0200000" << 0 << QList<int>{9021};
        // 435.10625 MHz is only on the 6.25 kHz raster, so RxStep625 is set.
        QTest::newRow("6.25 kHz raster")
            << true << 0 << "0000000" << "435.10625" << "43510625" << 0 << "0000000" << 1 << QList<int>{};
        // 435.103 MHz is on neither raster and is stored as 435.100 MHz.
        QTest::newRow("off both rasters moves down to 5 kHz")
            << true << 0 << "0000000" << "435.10300" << "43510000" << 0 << "0000000" << 0 << QList<int>{};
    }
    void receiveFrequency()
    {
        QFETCH(bool, useOffset);
        QFETCH(int, dir);
        QFETCH(QString, offset);
        QFETCH(QString, value);
        // Chooses which of the two rules the row exercises.
        s_.prefs.UseOffset = useOffset;
        setUpShift(dir, offset.toLatin1().constData());
        ChannelContext cx = context();

        QVERIFY(CommitChannelField(cx, 5, FieldRxFre, value));

        const Channel &c = channel(5);
        QTEST(c.RxFre.text(), "rx");
        QTEST(int(c.OffsetDir), "newDir");
        QTEST(c.OffsetFre.text(), "newOffset");
        QTEST(int(c.RxStep625), "step");
        QTEST(prompt_.ids(), "messages");
        // Exactly one redraw, of the edited row, even when the offset changes as well.
        QCOMPARE(views_.log, QStringList{"ch:5"});
    }

    // Channel 5 receives on 435.1 MHz and transmits 0.6 MHz below. With UseOffset off the value is
    // a transmit frequency; with it on, it is an offset whose sign gives the direction.
    void transmitField_data()
    {
        QTest::addColumn<bool>("useOffset");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("newDir");
        QTest::addColumn<QString>("newOffset");
        QTest::addColumn<QList<int>>("messages");
        // channel 5 receives on 435.1 with a -0.6 MHz shift
        QTest::newRow("frequency above receive") << false << "436.10000" << 2 << "0100000" << QList<int>{};
        // With transmit equal to receive, the direction goes to 0 and the old 0.6 MHz magnitude
        // stays stored.
        QTest::newRow("frequency equal keeps the magnitude") << false << "435.10000" << 0 << "0060000" << QList<int>{};
        QTest::newRow("frequency above the band") << false << "480" << 2 << "3490000" << QList<int>{9021};
        QTest::newRow("plus offset") << true << "+5" << 2 << "0500000" << QList<int>{};
        QTest::newRow("minus offset") << true << "-1.5" << 1 << "0150000" << QList<int>{};
        // 435.1 + 40 = 475.1 MHz is clamped to 470, leaving +34.9 MHz. The minus case clamps 395.1
        // MHz to 400, leaving -35.1 MHz.
        QTest::newRow("plus offset beyond the band") << true << "+40" << 2 << "3490000" << QList<int>{9021};
        QTest::newRow("minus offset beyond the band") << true << "-40" << 1 << "3510000" << QList<int>{9021};
        QTest::newRow("unsigned offset has no direction") << true << "5" << 0 << "0500000" << QList<int>{};
        // 3 kHz is on neither raster, so the stored offset becomes zero, while the + sign still
        // sets direction 2.
        QTest::newRow("offset off both rasters") << true << "+0.003" << 2 << "0000000" << QList<int>{};
    }
    void transmitField()
    {
        QFETCH(bool, useOffset);
        QFETCH(QString, value);
        s_.prefs.UseOffset = useOffset;
        setUpShift(1, "0060000");
        ChannelContext cx = context();

        QVERIFY(CommitChannelField(cx, 5, FieldTxFre, value));

        const Channel &c = channel(5);
        // A transmit edit never moves the receive frequency.
        QCOMPARE(c.RxFre.text(), QStringLiteral("43510000"));
        QTEST(int(c.OffsetDir), "newDir");
        QTEST(c.OffsetFre.text(), "newOffset");
        QTEST(prompt_.ids(), "messages");
    }

    // Each list holds the decode code, the encode code and the busy lock value. A busy lock of 2
    // needs a decode tone: once decode is off, the lock falls back to 1.
    void toneRules_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QList<int>>("before");  // decode, encode, busy lock
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("decode on both off copies to encode") << int(FieldDecode) << QList<int>{0, 0, 0} << 12 << QList<int>{12, 12, 0};
        QTest::newRow("decode leaves a set encode") << int(FieldDecode) << QList<int>{0, 7, 0} << 12 << QList<int>{12, 7, 0};
        QTest::newRow("decode change does not copy") << int(FieldDecode) << QList<int>{5, 0, 0} << 12 << QList<int>{12, 0, 0};
        QTest::newRow("decode off drops busy lock 2") << int(FieldDecode) << QList<int>{12, 12, 2} << 0 << QList<int>{0, 12, 1};
        QTest::newRow("decode off keeps busy lock 1") << int(FieldDecode) << QList<int>{12, 12, 1} << 0 << QList<int>{0, 12, 1};
        QTest::newRow("encode on both off copies to decode") << int(FieldEncode) << QList<int>{0, 0, 0} << 600 << QList<int>{600, 600, 0};
        QTest::newRow("encode leaves a set decode") << int(FieldEncode) << QList<int>{9, 0, 2} << 600 << QList<int>{9, 600, 2};
        QTest::newRow("encode off keeps busy lock") << int(FieldEncode) << QList<int>{9, 9, 2} << 0 << QList<int>{9, 0, 2};
        QTest::newRow("signalling without decode drops busy lock") << int(FieldOptSignal) << QList<int>{0, 5, 2} << 1 << QList<int>{0, 5, 1};
        QTest::newRow("signalling with decode keeps busy lock") << int(FieldOptSignal) << QList<int>{3, 5, 2} << 1 << QList<int>{3, 5, 2};
        // A tone lock stored without its tone (read from a radio) settles at
        // the channel's next change, whichever field it is.
        QTest::newRow("any change settles a tone lock without tone") << int(FieldTxPower) << QList<int>{0, 5, 2} << 1 << QList<int>{0, 5, 1};
    }
    // Sets the starting values directly, bypassing the rules, so rows can start from states a
    // commit would not produce.
    void toneRules()
    {
        QFETCH(int, field);
        QFETCH(QList<int>, before);
        QFETCH(int, value);
        putChannels(s_.WorkData, {1, 5, 129});
        Channel &c = channel(5);
        c.CTCSS_DCS_Decode = Int(before[0]);
        c.CTCSS_DCS_Encode = Int(before[1]);
        c.BCLockout = Int(before[2]);
        ChannelContext cx = context();

        QVERIFY(CommitChannelField(cx, 5, field, value));
        QTEST((QList<int>{c.CTCSS_DCS_Decode, c.CTCSS_DCS_Encode, c.BCLockout}), "after");
    }

    // Every field but the receive frequency is ignored on a channel without an entry.
    void missingChannelIgnoresFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty receive frequency") << int(FieldRxFre) << "";
        QTest::newRow("transmit frequency") << int(FieldTxFre) << "436.00000";
        QTest::newRow("name") << int(FieldChName) << "ABC";
        // Covers every field from FieldDecode to FieldSignalRelation. The ID code gets its own row
        // with three digits, since a one-digit code would be refused on its own grounds, as
        // refusedValues shows.
        for (int f = FieldDecode; f <= FieldSignalRelation; ++f)
            if (f != FieldIdCode)
                QTest::addRow("field %d", f) << f << "1";
        QTest::newRow("id code") << int(FieldIdCode) << "123";
    }
    void missingChannelIgnoresFields()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        putChannels(s_.WorkData, {1, 5, 129});
        const Configuration before = s_.WorkData;
        ChannelContext cx = context();

        // Channel 7 has no entry, so the commit reports no change.
        QVERIFY(!CommitChannelField(cx, 7, field, value));
        QVERIFY(s_.WorkData == before);
        QCOMPARE(views_.log, QStringList{"ch:7"});  // the row is redrawn all the same
    }

    void createsChannel_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rx");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("messages");
        QTest::newRow("on the 5 kHz raster") << "435.1" << "43510000" << 0 << QList<int>{};
        QTest::newRow("on the 6.25 kHz raster") << "435.10625" << "43510625" << 1 << QList<int>{};
        QTest::newRow("above the band") << "480" << "47000000" << 0 << QList<int>{9021};
    }
    void createsChannel()
    {
        QFETCH(QString, value);
        putChannels(s_.WorkData, {5, 1, 129});
        ChannelContext cx = context();

        // A receive frequency on an absent channel creates its entry.
        QVERIFY(CommitChannelField(cx, 7, FieldRxFre, value));

        // Three entries before, four after.
        QCOMPARE(s_.WorkData.ChCount, Int(4));
        // Index 3 means the new entry is added after 5, 1 and 129 rather than in number order.
        QCOMPARE(FindChannel(s_.WorkData, 7), 3);  // appended
        const Channel &c = channel(7);
        QTEST(c.RxFre.text(), "rx");
        QTEST(int(c.RxStep625), "step");
        QTEST(prompt_.ids(), "messages");
        // the rest of a new entry
        Channel expected = newChannelEntry(7, c.RxFre.raw());
        expected.IdCode.setWithNul(QByteArray("000"));
        expected.RxStep625 = c.RxStep625;
        QVERIFY(c == expected);
        // The 6-byte ID code holds three digits, a NUL and space padding.
        QCOMPARE(c.IdCode.raw(), QByteArray("000\0  ", 6));
        QCOMPARE(c.ChName.raw(), QByteArray(8, ' '));
    }

    // An entry is removed only when at least three entries exist, and never the VFO slot.
    // Otherwise clearing the frequency leaves the list unchanged and returns false.
    void removal_data()
    {
        QTest::addColumn<QString>("channels");
        QTest::addColumn<int>("cleared");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("removed");
        QTest::newRow("three entries") << "5,1,129" << 5 << "" << "1:1 129:129" << true;
        QTest::newRow("first of three, any order") << "5,1,129" << 1 << "" << "5:5 129:129" << true;
        QTest::newRow("only two entries") << "1,129" << 1 << "" << "1:1 129:129" << false;
        QTest::newRow("two memory channels") << "3,1" << 3 << "" << "1:1 3:3" << false;
        QTest::newRow("never the VFO slot") << "5,1,129" << 129 << "" << "1:1 5:5 129:129" << false;
        // A value of only spaces clears the channel just as an empty one does.
        QTest::newRow("blanks count as cleared") << "2,4,6,8" << 4 << "   " << "2:2 6:6 8:8" << true;
    }
    void removal()
    {
        QFETCH(QString, channels);
        QFETCH(int, cleared);
        QFETCH(QString, value);
        QFETCH(bool, removed);
        putChannels(s_.WorkData, parseNumbers(channels));
        ChannelContext cx = context();

        QCOMPARE(bool(CommitChannelField(cx, cleared, FieldRxFre, value)), removed);
        QTEST(layout(s_.WorkData), "after");
        // Removal asks the user nothing.
        QVERIFY(prompt_.asked.isEmpty());
        QCOMPARE(views_.log, QStringList{QStringLiteral("ch:%1").arg(cleared)});
    }

    // The VFO slot takes frequencies, tones and options but no name or scan skip.
    void vfoSlot_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("changes");
        QTest::newRow("name on channel 5") << 5 << int(FieldChName) << "ABC" << true;
        QTest::newRow("scan skip on channel 5") << 5 << int(FieldScanSkip) << "1" << true;
        QTest::newRow("name on the VFO slot") << 129 << int(FieldChName) << "ABC" << false;
        QTest::newRow("scan skip on the VFO slot") << 129 << int(FieldScanSkip) << "1" << false;
        QTest::newRow("tone on the VFO slot") << 129 << int(FieldDecode) << "3" << true;
        QTest::newRow("power on the VFO slot") << 129 << int(FieldTxPower) << "1" << true;
    }
    void vfoSlot()
    {
        QFETCH(int, channel);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(bool, changes);
        putChannels(s_.WorkData, {1, 5, 129});
        const Configuration before = s_.WorkData;
        ChannelContext cx = context();

        QCOMPARE(bool(CommitChannelField(cx, channel, field, value)), changes);
        // Whether the configuration changed must match what the commit reported.
        QCOMPARE(s_.WorkData != before, changes);
    }

    void nameAndIdCode_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("stored");
        // Names are stored as 8 bytes, padded with spaces or cut. ID codes are stored as 6 bytes,
        // and a NUL from the decoder is turned into a space.
        QTest::newRow("short name padded") << int(FieldChName) << "AB" << QByteArray("AB      ");
        QTest::newRow("long name cut") << int(FieldChName) << "ABCDEFGHIJ" << QByteArray("ABCDEFGH");
        QTest::newRow("name with a gap") << int(FieldChName) << "A C" << QByteArray("A C     ");
        QTest::newRow("id code") << int(FieldIdCode) << "1234" << QByteArray("1234  ");
        QTest::newRow("id code with decoder NUL") << int(FieldIdCode) << QString::fromLatin1("123\0 ", 5) << QByteArray("123   ");
        QTest::newRow("id code cut") << int(FieldIdCode) << "12345678" << QByteArray("123456");
    }
    void nameAndIdCode()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QByteArray, stored);
        putChannels(s_.WorkData, {1, 5, 129});
        ChannelContext cx = context();

        QVERIFY(CommitChannelField(cx, 5, field, value));
        QCOMPARE(field == FieldChName ? channel(5).ChName.raw() : channel(5).IdCode.raw(), stored);
    }

    // Values no editor can produce are refused and change nothing.
    void refusedValues_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        // Channel numbers outside 1..129 are refused.
        QTest::newRow("channel 0") << 0 << int(FieldRxFre) << "435.1";
        QTest::newRow("channel 130") << 130 << int(FieldRxFre) << "435.1";
        QTest::newRow("field 0") << 5 << 0 << "1";
        QTest::newRow("field 22") << 5 << 22 << "1";
        QTest::newRow("tone code 1075") << 5 << int(FieldDecode) << "1075";
        QTest::newRow("negative tone code") << 5 << int(FieldEncode) << "-1";
        QTest::newRow("spacing 3") << 5 << int(FieldWN) << "3";
        QTest::newRow("auto-dial 17") << 5 << int(FieldCall) << "17";
        QTest::newRow("power not a number") << 5 << int(FieldTxPower) << "abc";
        QTest::newRow("flag beyond 16 bits") << 5 << int(FieldWhisper) << "65537";
        QTest::newRow("name with a control character") << 5 << int(FieldChName) << "A\tB";
        QTest::newRow("name beyond ASCII") << 5 << int(FieldChName) << QString::fromUtf8("ÄB");
        QTest::newRow("id code with a letter") << 5 << int(FieldIdCode) << "12A";
        // What the edit window never stores: the radio would send "12" as "120".
        QTest::newRow("id code of two digits") << 5 << int(FieldIdCode) << "12";
        QTest::newRow("id code of two digits and the decoder's NUL") << 5 << int(FieldIdCode) << QString::fromLatin1("12\0  ", 5);
        QTest::newRow("empty id code") << 5 << int(FieldIdCode) << "";
        // Lists the edit window does not offer on this channel.
        QTest::newRow("busy lock on a tone the channel lacks") << 5 << int(FieldBcLockout) << "2";
        // Auto-dial memory 5 points at DTMF code 5, which is empty in this state.
        QTest::newRow("auto-dial on an empty DTMF code") << 5 << int(FieldCall) << "5";
    }
    void refusedValues()
    {
        QFETCH(int, channel);
        QFETCH(int, field);
        QFETCH(QString, value);
        putChannels(s_.WorkData, {1, 5, 129});
        const Configuration before = s_.WorkData;
        ChannelContext cx = context();

        const Status st = CommitChannelField(cx, channel, field, value);
        QVERIFY(!st);
        QVERIFY(!st.error.isEmpty());
        QVERIFY(s_.WorkData == before);
    }

    // The lists give PriorityCh, CurCh, RadioWorkMode, CurFmCh and FmWorkMode, before and after
    // the recheck.
    void dependents_data()
    {
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("fmInUse");
        QTest::addColumn<QList<int>>("before");  // PriorityCh, CurCh, RadioWorkMode, CurFmCh, FmWorkMode
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("all valid") << "1,5,129" << "2" << QList<int>{5, 5, 1, 2, 1} << QList<int>{5, 5, 1, 2, 1};
        QTest::newRow("missing priority channel") << "1,5,129" << "2" << QList<int>{7, 5, 1, 2, 1} << QList<int>{0, 5, 1, 2, 1};
        // Current channel 7 has no entry, so it moves to 9, the highest memory channel, whatever
        // the list order.
        QTest::newRow("missing current channel takes the highest") << "5,9,1,129" << "2" << QList<int>{0, 7, 1, 2, 1} << QList<int>{0, 9, 1, 2, 1};
        QTest::newRow("same in any order") << "9,1,129,5" << "2" << QList<int>{0, 7, 1, 2, 1} << QList<int>{0, 9, 1, 2, 1};
        // Never left on a channel that is gone: without memory channels, none.
        QTest::newRow("only the VFO slot") << "129" << "2" << QList<int>{0, 7, 1, 2, 1} << QList<int>{0, 0, 0, 2, 1};
        QTest::newRow("no channels") << "" << "2" << QList<int>{0, 7, 1, 2, 1} << QList<int>{0, 0, 0, 2, 1};
        // FM channel 2 is empty, so the current FM channel moves to 4, the first one in use.
        QTest::newRow("unused FM channel") << "1" << "4,9" << QList<int>{0, 1, 1, 2, 1} << QList<int>{0, 1, 1, 4, 1};
        QTest::newRow("FM channel out of range") << "1" << "20" << QList<int>{0, 1, 1, 21, 1} << QList<int>{0, 1, 1, 20, 1};
        // With no FM channel in use, FmWorkMode becomes 0 and CurFmCh is left at 2.
        QTest::newRow("no FM channel") << "1" << "" << QList<int>{0, 1, 1, 2, 1} << QList<int>{0, 1, 1, 2, 0};
    }
    void dependents()
    {
        QFETCH(QString, channels);
        QFETCH(QString, fmInUse);
        QFETCH(QList<int>, before);
        Configuration &d = s_.WorkData;
        putChannels(d, parseNumbers(channels));
        // Marks all FM channels empty, then marks the listed ones, numbered from 1, as in use.
        for (FmChannel &f : d.RadioFre)
            f.FmEmpty = 1;
        for (int no : parseNumbers(fmInUse))
            d.RadioFre[no - 1].FmEmpty = 0;
        FunctionSettings &o = d.opt();
        o.PriorityCh = Int(before[0]);
        o.CurCh = Int(before[1]);
        o.RadioWorkMode = Int(before[2]);
        o.CurFmCh = Int(before[3]);
        o.FmWorkMode = Int(before[4]);

        RecheckChannelDependents(d);
        QTEST((QList<int>{o.PriorityCh, o.CurCh, o.RadioWorkMode, o.CurFmCh, o.FmWorkMode}), "after");
    }

    // Channel 5 is the priority channel. Setting scan skip on it, or removing it, clears the
    // priority and announces the settings once; other edits announce nothing.
    void priorityFollowsTheChannel_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("announced");  // settingsChanged
        QTest::newRow("scan skip set") << int(FieldScanSkip) << "1" << 0 << 1;
        QTest::newRow("scan skip cleared") << int(FieldScanSkip) << "0" << 5 << 0;
        QTest::newRow("channel removed") << int(FieldRxFre) << "" << 0 << 1;
        QTest::newRow("other field") << int(FieldTxPower) << "1" << 5 << 0;
    }
    void priorityFollowsTheChannel()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        putChannels(s_.WorkData, {1, 5, 9, 129});
        s_.WorkData.opt().PriorityCh = 5;
        ChannelContext cx = context();

        // The return value is not checked; only the priority and the announcement count are.
        CommitChannelField(cx, 5, field, value);
        QTEST(int(s_.WorkData.opt().PriorityCh), "priority");
        QTEST(views_.settings, "announced");
    }

    // The settings that name the removed channel move on in the record itself,
    // announced once, whoever shows them.
    void removedChannelMovesItsSettingsOnce()
    {
        putChannels(s_.WorkData, {1, 5, 9, 129});
        s_.WorkData.opt().PriorityCh = 5;
        s_.WorkData.opt().CurCh = 5;
        ChannelContext cx = context();

        QVERIFY(CommitChannelField(cx, 5, FieldRxFre, QString()));
        QCOMPARE(s_.WorkData.opt().PriorityCh, Int(0));
        // Removing channel 5 clears the priority and moves the current channel to 9, the highest
        // remaining. The two settings changes produce a single announcement.
        QCOMPARE(s_.WorkData.opt().CurCh, Int(9));
        QCOMPARE(views_.settings, 1);
        QCOMPARE(views_.log, QStringList{"ch:5"});
    }
};

QTEST_GUILESS_MAIN(TestWriteback)
#include "test_writeback.moc"
