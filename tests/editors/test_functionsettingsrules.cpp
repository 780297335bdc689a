// The function-settings rules without a window: list positions and values,
// the channel lists, what opening the window and a channel change leave in
// the record, and the power-on text boxes.

#include "editors/functionsettingsrules.h"

#include <QtTest>

using namespace lx;
using namespace lx::optfeat;

namespace {

// A record with these channels (negative: skipped by scan) and FM channels in use.
Configuration record(const QList<int> &channels, const QList<int> &fm = {})
{
    // Channels are appended at ChCount in the order given, so tests can see whether the rules sort
    // them. A negative number builds the same channel with ScanSkip set.
    Configuration d = zeroRecord();
    for (const int c : channels) {
        Channel e = newChannelEntry(qAbs(c), QByteArray("43510000"));
        e.ScanSkip = c < 0 ? 1 : 0;
        d.Ch[d.ChCount++] = e;
    }
    // FM numbers in fm are 1-based: slot i is in use (FmEmpty 0) when i + 1 is listed, and every
    // other slot is marked empty.
    for (int i = 0; i < kFmChannels; ++i)
        d.RadioFre[i].FmEmpty = fm.contains(i + 1) ? 0 : 1;
    return d;
}

} // namespace

// Each slot ending in _data feeds the slot of the same name; QTEST compares against a named column
// of the current row.
class TestOptFeatRules : public QObject {
    Q_OBJECT
private slots:
    void listPositions_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("stored");  // what that position stores again
        // For setting 0, values 0 to 8 are their own positions and store back unchanged. 9 is past
        // the list and selects position 0, which stores 0.
        QTest::newRow("step in range") << 0 << 8 << 8 << 8;
        QTest::newRow("step beyond the list") << 0 << 9 << 0 << 0;
        QTest::newRow("negative") << 11 << -1 << 0 << 0;
        QTest::newRow("tot 240 s") << 19 << 8 << 8 << 8;
        QTest::newRow("tot beyond") << 19 << 9 << 0 << 0;
        QTest::newRow("re-key 60") << 22 << 60 << 60 << 60;
        // The PF1 lists have no entry for value 3. Value 4 sits at position 3, the last entry, so
        // position and value differ there.
        QTest::newRow("pf1 value 3 not offered") << int(IdPf1Long) << 3 << 0 << 0;
        QTest::newRow("pf1 value 4 is the last entry") << int(IdPf1Short) << 4 << 3 << 4;
        QTest::newRow("pf1 value 2") << int(IdPf1Short) << 2 << 2 << 2;
        QTest::newRow("pf1 value 5 beyond") << int(IdPf1Long) << 5 << 0 << 0;
        QTest::newRow("fm enable (Combo1(29))") << int(IdFmEnable) << 1 << 1 << 1;
        QTest::newRow("display sub-choice beyond") << int(IdChDispSub) << 2 << 0 << 0;
    }

    void listPositions()
    {
        QFETCH(int, id);
        QFETCH(int, value);
        QFETCH(int, position);
        QFETCH(int, stored);
        // Setting ids up to 28 use the list with the same number, and higher ids use the list 17
        // below. For example, id 30 uses list 13.
        const int combo = id <= 28 ? id : id - 17;
        // The count comes from the real list, so positionForValue is checked against the length
        // the window would show.
        const int count = int(fixedEntries(combo).size());
        QCOMPARE(positionForValue(id, value, count), position);
        QCOMPARE(valueForPosition(id, position), stored);
    }

    // With no entries there is nothing to select, whatever the value.
    void emptyListSelectsNothing() { QCOMPARE(positionForValue(0, 3, 0), -1); }

    void fixedListTexts_data()
    {
        QTest::addColumn<int>("combo");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstId");
        QTest::addColumn<QString>("lastText");  // empty: the last entry is a language text
        // Each row checks the list's length, its first entry's language id and its last literal.
        // firstId 0 means the first entry is a literal rather than a language text.
        QTest::newRow("tot") << 19 << 9 << 16046 << "240";
        QTest::newRow("pre-alert") << 21 << 16 << 16046 << "15";
        QTest::newRow("re-key") << 22 << 61 << 16046 << "60";
        QTest::newRow("reset") << 23 << 31 << 16046 << "30";
        QTest::newRow("vox level") << 24 << 4 << 16046 << "3";
        QTest::newRow("vox delay") << 25 << 10 << 0 << "5.0";
        QTest::newRow("pf1 skips alarm") << 26 << 4 << 16076 << "";
        QTest::newRow("pf2 in its order") << 28 << 2 << 16085 << "";
        QTest::newRow("tail elimination") << 8 << 4 << 16300 << "";
    }

    void fixedListTexts()
    {
        QFETCH(int, combo);
        QFETCH(int, count);
        QFETCH(int, firstId);
        QFETCH(QString, lastText);
        const QList<EntryText> e = fixedEntries(combo);
        QCOMPARE(int(e.size()), count);
        QCOMPARE(e.first().langId, firstId);
        if (lastText.isEmpty())
            QVERIFY(e.last().langId != 0);
        else
            QCOMPARE(e.last().literal, lastText);
        // None of these fixed lists is built from channels.
        QVERIFY(!isChannelList(combo));
    }

    void pf1ListOmitsAlarm()
    {
        // The PF1 list ends at language id 16080 and never contains 16079; that gap is why value 3
        // has no position in listPositions.
        const QList<EntryText> e = fixedEntries(IdPf1Long);
        QCOMPARE(e.last().langId, 16080);
        for (const EntryText &t : e)
            QVERIFY(t.langId != 16079);
    }

    void channelLists()
    {
        // Out of order, with the VFO slot and a channel skipped by scan.
        const Configuration d = record({9, 1, 129, -4, 5}, {7, 2});
        // Priority choices leave out the scan-skipped channel 4 and the VFO slot 129, and come
        // back sorted. Current-channel choices keep 4 but still leave out 129. FM choices are the
        // 1-based numbers in use, sorted.
        QCOMPARE(priorityChoices(d), (QList<int>{1, 5, 9}));
        QCOMPARE(currentChannelChoices(d), (QList<int>{1, 4, 5, 9}));
        QCOMPARE(fmChannelChoices(d), (QList<int>{2, 7}));
    }

    void shownChannels_data()
    {
        QTest::addColumn<QList<int>>("offered");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("channel");   // -1: nothing shown
        QTest::addColumn<int>("priority");
        // shownChannel gives the wanted channel if it is offered, otherwise the first offered one,
        // and nothing for an empty list. shownPriority falls back to 0 rather than to the first
        // entry.
        QTest::newRow("offered") << QList<int>{3, 5, 9} << 5 << 5 << 5;
        QTest::newRow("missing") << QList<int>{3, 5, 9} << 7 << 3 << 0;
        QTest::newRow("zero") << QList<int>{3, 5, 9} << 0 << 3 << 0;
        QTest::newRow("empty") << QList<int>{} << 4 << -1 << 0;
    }

    void shownChannels()
    {
        QFETCH(QList<int>, offered);
        QFETCH(int, wanted);
        QFETCH(int, channel);
        QFETCH(int, priority);
        QCOMPARE(shownChannel(offered, wanted).value_or(-1), channel);
        QCOMPARE(shownPriority(offered, wanted), priority);
    }

    // What the window enables when it opens; opening itself stores nothing.
    void controlsOnOpen_data()
    {
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<QList<int>>("fm");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("curCh");
        QTest::addColumn<bool>("workMode");
        QTest::addColumn<bool>("fmCh");
        // curCh is enabled only when a channel exists, and fmCh and fmWorkMode only when an FM
        // channel is in use. workMode also needs channels and is turned off by display mode 1. A
        // mode past the list, such as 5, behaves like mode 0.
        QTest::newRow("nothing to choose") << QList<int>{} << QList<int>{} << 0 << false << false << false;
        QTest::newRow("frequency display") << QList<int>{1, 2} << QList<int>{1} << 0 << true << true << true;
        QTest::newRow("channel display fixes the work mode") << QList<int>{1, 2} << QList<int>{} << 1 << true << false
                                                             << false;
        QTest::newRow("mode beyond the list") << QList<int>{1} << QList<int>{3} << 5 << true << true << true;
    }

    void controlsOnOpen()
    {
        QFETCH(QList<int>, channels);
        QFETCH(QList<int>, fm);
        QFETCH(int, mode);
        QFETCH(bool, curCh);
        QFETCH(bool, workMode);
        QFETCH(bool, fmCh);
        Configuration d = record(channels, fm);
        d.opt().ChDispMode = Int(mode);
        const ChannelControls c = channelControlsOnOpen(d);
        QCOMPARE(c.curCh, curCh);
        QCOMPARE(c.workMode, workMode);
        QCOMPARE(c.fmCh, fmCh);
        QCOMPARE(c.fmWorkMode, fmCh);
        // workModeUsable must agree with what the window enables for the work mode.
        QCOMPARE(workModeUsable(d), workMode);
    }

    void choosingDisplayMode()
    {
        // ChDispSub starts at 1 to show that mode 1 keeps it and mode 0 clears it.
        FunctionSettings o;
        o.ChDispSub = 1;
        chooseDisplayMode(o, 1);
        QCOMPARE(o.ChDispMode, Int(1));
        QCOMPARE(o.RadioWorkMode, Int(1));
        QCOMPARE(o.ChDispSub, Int(1));
        chooseDisplayMode(o, 0);
        QCOMPARE(o.ChDispMode, Int(0));
        QCOMPARE(o.RadioWorkMode, Int(1));  // stays, only the list opens up
        QCOMPARE(o.ChDispSub, Int(0));
    }

    void channelChanges_data()
    {
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<QList<int>>("fm");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("curCh");
        QTest::addColumn<int>("curFm");
        QTest::addColumn<int>("workMode");
        QTest::addColumn<int>("fmWorkMode");
        // Stored before: priority 5, current 5, FM 3, both work modes 1.
        QTest::newRow("all present") << QList<int>{2, 5} << QList<int>{3} << 5 << 5 << 3 << 1 << 1;
        // A priority channel that is skipped by scan is reset to 0. The current channel stays 5
        // because skipped channels remain valid current choices.
        QTest::newRow("priority skipped") << QList<int>{2, -5} << QList<int>{3} << 0 << 5 << 3 << 1 << 1;
        // When the current channel is gone, the lowest remaining one is chosen: channel 2 and FM
        // channel 4, regardless of the order they were added.
        QTest::newRow("current removed: lowest") << QList<int>{8, 2} << QList<int>{6, 4} << 0 << 2 << 4 << 1 << 1;
        // With nothing left, the channel numbers are kept, but both work modes drop to 0.
        QTest::newRow("nothing left") << QList<int>{} << QList<int>{} << 0 << 5 << 3 << 0 << 0;
    }

    void channelChanges()
    {
        QFETCH(QList<int>, channels);
        QFETCH(QList<int>, fm);
        Configuration d = record(channels, fm);
        FunctionSettings &o = d.opt();
        o.PriorityCh = 5;
        o.CurCh = 5;
        o.CurFmCh = 3;
        o.RadioWorkMode = 1;
        o.FmWorkMode = 1;
        // settleChannels edits the record in place; o is a reference into d, so the checks below
        // see the result.
        settleChannels(d);
        QTEST(int(o.PriorityCh), "priority");
        QTEST(int(o.CurCh), "curCh");
        QTEST(int(o.CurFmCh), "curFm");
        QTEST(int(o.RadioWorkMode), "workMode");
        QTEST(int(o.FmWorkMode), "fmWorkMode");
    }

    void controlsAfterChannelChange_data()
    {
        QTest::addColumn<QList<int>>("channels");
        QTest::addColumn<QList<int>>("fm");
        QTest::addColumn<bool>("fmBefore");
        QTest::addColumn<bool>("curCh");
        QTest::addColumn<bool>("workMode");
        QTest::addColumn<bool>("fmCh");
        QTest::addColumn<bool>("fmWorkMode");
        // curCh and workMode follow whether channels exist, and fmWorkMode whether any FM channel
        // is in use. fmCh is on with two or more FM channels, off with none, and with exactly one
        // it keeps its previous state (fmBefore).
        QTest::newRow("channels, two fm") << QList<int>{1} << QList<int>{1, 2} << false << true << true << true << true;
        QTest::newRow("one fm keeps off") << QList<int>{1} << QList<int>{1} << false << true << true << false << true;
        QTest::newRow("one fm keeps on") << QList<int>{1} << QList<int>{1} << true << true << true << true << true;
        QTest::newRow("no channels") << QList<int>{} << QList<int>{1, 2} << true << false << false << true << true;
        QTest::newRow("no fm") << QList<int>{1} << QList<int>{} << true << true << true << false << false;
    }

    void controlsAfterChannelChange()
    {
        QFETCH(QList<int>, channels);
        QFETCH(QList<int>, fm);
        QFETCH(bool, fmBefore);
        Configuration d = record(channels, fm);
        d.opt().ChDispMode = 1;  // the channel list opens the work mode whatever the display mode
        ChannelControls before;
        before.fmCh = fmBefore;
        const ChannelControls c = channelControlsAfterChange(d, before);
        QTEST(c.curCh, "curCh");
        QTEST(c.workMode, "workMode");
        QTEST(c.fmCh, "fmCh");
        QTEST(c.fmWorkMode, "fmWorkMode");
    }

    void powerOnBoxesFromText()
    {
        FunctionSettings o;
        // setWithNul stores "A B" followed by a nul. Each box shows one byte, a blank shows as an
        // empty box, and the boxes after the nul are empty.
        o.PowerOnText.setWithNul(QByteArray("A B"));
        const QStringList boxes = powerOnBoxes(o);
        // The box count is kPowerOnBoxes no matter how short the text is.
        QCOMPARE(boxes.size(), kPowerOnBoxes);
        QCOMPARE(boxes.mid(0, 4), (QStringList{"A", "", "B", ""}));
        QVERIFY(boxes.mid(3).join(QString()).isEmpty());
    }

    void powerOnTextFromTheBoxes_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QByteArray>("text");
        // Only each box's first character is used. An empty or missing box becomes a blank, and
        // the result is always twelve bytes. Case is kept as typed, so "c" stays lower case.
        QTest::newRow("third only") << QStringList{"", "", "c", "", "", "", "", "", "", "", "", ""}
                                    << QByteArray("  c         ");
        QTest::newRow("full") << QStringList{"H", "E", "L", "L", "O", "1", "2", "3", "4", "5", "6", "7"}
                              << QByteArray("HELLO1234567");
        QTest::newRow("first character counts") << QStringList{"AB"} << QByteArray("A           ");
        QTest::newRow("all empty") << QStringList{} << QByteArray(12, ' ');
    }

    void powerOnTextFromTheBoxes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QByteArray, text);
        QCOMPARE(powerOnTextFromBoxes(boxes), text);
    }

    void powerOnCharacters_data()
    {
        QTest::addColumn<QChar>("c");
        QTest::addColumn<bool>("accepted");
        // Only ASCII letters of either case and digits are accepted; blanks, punctuation, control
        // characters and anything above 127 are refused.
        QTest::newRow("digit") << QChar('7') << true;
        QTest::newRow("upper") << QChar('Z') << true;
        QTest::newRow("lower") << QChar('a') << true;
        QTest::newRow("blank") << QChar(' ') << false;
        QTest::newRow("punctuation") << QChar('-') << false;
        QTest::newRow("above 127") << QChar(0xE9) << false;
        QTest::newRow("control") << QChar('\r') << false;
    }

    void powerOnCharacters()
    {
        QFETCH(QChar, c);
        QTEST(acceptsPowerOnChar(c), "accepted");
    }
};

// QTEST_GUILESS_MAIN creates a core application object but no GUI one.
QTEST_GUILESS_MAIN(TestOptFeatRules)
#include "test_functionsettingsrules.moc"
