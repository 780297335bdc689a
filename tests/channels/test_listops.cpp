// The channel list commands: clipboard, paste and delete in both styles with
// the confirmation and the preferences it saves, insert, move with wrap-around,
// and which commands a row allows.

#include "channelfixture.h"

#include <QFile>
#include <QtTest>

using namespace lx;
using namespace lx::test;

namespace {

// The entries start out of order on purpose: nothing may depend on it.
const QString kChannels = QStringLiteral("9,1,129,5,3,128,2,127");

// Turns a command word from a data row into a ChannelCommand, so a row can be written as text such
// as "copy 5; paste 9".
ChannelCommand commandNamed(const QString &name)
{
    static const QMap<QString, ChannelCommand> names = {
        {"cut", ChannelCommand::Cut},       {"copy", ChannelCommand::Copy},
        {"paste", ChannelCommand::Paste},   {"insert", ChannelCommand::Insert},
        {"delete", ChannelCommand::Delete}, {"up", ChannelCommand::MoveUp},
        {"down", ChannelCommand::MoveDown}};
    // This check runs before value() because value() would quietly return a default ChannelCommand
    // for an unknown word. qFatal stops the whole run instead, so a misspelt command in a data row
    // cannot run some other command.
    if (!names.contains(name))
        qFatal("unknown command %s", qPrintable(name));
    return names.value(name);
}

// "01001" -> PasteNoAsk, PasteInserts, DeleteNoAsk, DeleteRemoves, UseOffset
Preferences prefsFrom(const QString &bits)
{
    // Each of the five positions is true only for the character '1'. For example, "01001" sets
    // PasteInserts and UseOffset and leaves the other three false.
    Preferences p;
    p.PasteNoAsk = bits[0] == QLatin1Char('1');
    p.PasteInserts = bits[1] == QLatin1Char('1');
    p.DeleteNoAsk = bits[2] == QLatin1Char('1');
    p.DeleteRemoves = bits[3] == QLatin1Char('1');
    p.UseOffset = bits[4] == QLatin1Char('1');
    return p;
}

// Writes one character per menu flag in a fixed order: cut, copy, paste, insert, remove, moveUp,
// moveDown. For example, "0110000" means only copy and paste are enabled, which is the order the
// menuState "enabled" column uses.
QString menuBits(const ChannelMenuState &m)
{
    QString r;
    for (bool b : {m.cut, m.copy, m.paste, m.insert, m.remove, m.moveUp, m.moveDown})
        r += b ? QLatin1Char('1') : QLatin1Char('0');
    return r;
}

} // namespace

// Qt Test runs init() before every test function and data row, so each row starts from the same
// channel list, preferences file and view log.
class TestListOps : public QObject {
    Q_OBJECT

    TestAppDir dir_;
    AppState s_;
    // Follows s_ and records which views each command refreshed. The "refreshed" column compares
    // this log joined by spaces, for example "all ch:9 ch:9".
    RecordingViews views_;

    // Returns the preferences file as hex, or "none" when it cannot be opened. Because init()
    // deletes the file, "none" means no command in the row wrote it.
    QString habitFile() const
    {
        QFile f(s_.paths.habitFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QStringLiteral("none");
    }

private slots:
    void init()
    {
        initState(dir_, s_);
        QFile::remove(s_.paths.habitFile());
        putChannels(s_.WorkData, parseNumbers(kChannels));
        // Channel 5 is marked ScanSkip so that tests can see whether a copied or pasted entry
        // keeps its settings, and whether the VFO slot refuses them.
        s_.WorkData.Ch[FindChannel(s_.WorkData, 5)].ScanSkip = 1;
        // Setting the current channel to 128 lets the rows check how it follows a renumbering. For
        // example, removing channel 3 must leave CurCh at 127.
        s_.WorkData.opt().CurCh = 128;
        s_.WorkData.opt().PriorityCh = 0;
        views_.follow(s_);
        views_.log.clear();
    }

    void commands_data()
    {
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("prefs");    // see prefsFrom
        QTest::addColumn<QString>("answers");  // see ScriptedConfirm
        QTest::addColumn<QString>("ops");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("row");           // current row after the last command
        QTest::addColumn<int>("curCh");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("habits");    // Habit.ini bytes in hex, or "none"
        QTest::addColumn<QString>("refreshed");

        const QString all = kChannels;
        // The prefs do not include PasteNoAsk, so the paste asks once ("P"). Answering No
        // overwrites channel 9 with the copy of 5 and writes the preferences file.
        QTest::newRow("paste answered No overwrites")
            << all << "01001" << "N" << "copy 5; paste 9"
            << "1:1 2:2 3:3 5:5 9:5 127:127 128:128 129:129" << 9 << 128 << "P" << "0000000000000000ffff"
            << "ch:9";
        // Without a channel 128 that an insert would push off the end.
        const QString room = QStringLiteral("9,1,129,5,3,2,127");
        // With Yes, the paste inserts: the old 9 moves down to 10 and 127 moves to 128, and the
        // copy of 5 lands on 9. The list has no channel 128, so nothing is pushed off the end.
        QTest::newRow("paste answered Yes inserts")
            << room << "00001" << "Y" << "copy 5; paste 9"
            << "1:1 2:2 3:3 5:5 9:5 10:9 128:127 129:129" << 9 << 128 << "P" << "0000ffff00000000ffff"
            << "all ch:9 ch:9";
        // "Y!" answers Yes and ticks do not ask again. The first paste asks and inserts; the
        // second paste, at 2, inserts without asking. It shifts 2→3, 3→4, 5→6, 9→10 and 10→11, so
        // "P" appears only once.
        QTest::newRow("do not ask again: next paste inserts silently")
            << "9,1,129,5,3,2" << "00000" << "Y!" << "copy 5; paste 9; paste 2"
            << "1:1 2:5 3:2 4:3 6:5 10:5 11:9 129:129" << 2 << 10 << "P" << "ffffffff000000000000"
            << "all ch:9 ch:9 all ch:2 ch:2";
        // A closed dialog still pastes using the saved PasteInserts preference, and the "none"
        // column shows that no preferences file was written.
        QTest::newRow("closed dialog keeps the preferences and pastes")
            << room << "01000" << "C" << "copy 5; paste 9"
            << "1:1 2:2 3:3 5:5 9:5 10:9 128:127 129:129" << 9 << 128 << "P" << "none"
            << "all ch:9 ch:9";
        QTest::newRow("paste without asking")
            << all << "10000" << "" << "copy 5; paste 9"
            << "1:1 2:2 3:3 5:5 9:5 127:127 128:128 129:129" << 9 << 128 << "" << "none" << "ch:9";
        QTest::newRow("paste into an empty row")
            << all << "10000" << "" << "copy 5; paste 4"
            << "1:1 2:2 3:3 4:5 5:5 9:9 127:127 128:128 129:129" << 4 << 128 << "" << "none" << "ch:4";
        // Row 129 takes the copy even though PasteInserts is set, and it neither asks nor shifts
        // anything.
        QTest::newRow("paste onto the VFO slot never asks or inserts")
            << all << "01000" << "" << "copy 5; paste 129"
            << "1:1 2:2 3:3 5:5 9:9 127:127 128:128 129:5" << 129 << 128 << "" << "none" << "ch:129";
        // The prefs set PasteNoAsk and DeleteNoAsk. The cut empties row 5 (refresh ch:5) and the
        // paste then fills row 4.
        QTest::newRow("cut and paste")
            << all << "10100" << "" << "cut 5; paste 4"
            << "1:1 2:2 3:3 4:5 9:9 127:127 128:128 129:129" << 4 << 128 << "" << "none" << "ch:5 ch:4";
        // DeleteRemoves closes the gap: 5→4, 9→8, 127→126 and 128→127. The VFO slot stays at 129,
        // and CurCh follows 128 to 127.
        QTest::newRow("delete removing renumbers")
            << all << "00110" << "" << "delete 3"
            << "1:1 2:2 4:5 8:9 126:127 127:128 129:129" << 3 << 127 << "" << "none" << "all";
        QTest::newRow("delete clearing")
            << all << "00100" << "" << "delete 3"
            << "1:1 2:2 5:5 9:9 127:127 128:128 129:129" << 3 << 128 << "" << "none" << "ch:3";
        // The first delete asks, removes 3 and renumbers. The second delete, of channel 1, removes
        // without asking: 2→1, 4→3, 8→7, 126→125 and 127→126. CurCh goes 128 → 127 → 126.
        QTest::newRow("delete answered Yes, do not ask again")
            << all << "00000" << "Y!" << "delete 3; delete 1"
            << "1:2 3:5 7:9 125:127 126:128 129:129" << 1 << 126 << "D" << "00000000ffffffff0000" << "all all";
        QTest::newRow("delete answered No")
            << all << "00010" << "N" << "delete 3"
            << "1:1 2:2 5:5 9:9 127:127 128:128 129:129" << 3 << 128 << "D" << "00000000000000000000" << "ch:3";
        // Only the VFO slot left: no current channel rather than a missing one.
        QTest::newRow("delete the last memory channel")
            << "129,1" << "00110" << "" << "delete 1" << "129:129" << 1 << 0 << "" << "none" << "all";
        // Moving row 1 up wraps around to row 128, and the two entries swap places.
        QTest::newRow("move up on row 1 wraps to 128")
            << all << "00000" << "" << "up 1"
            << "1:128 2:2 3:3 5:5 9:9 127:127 128:1 129:129" << 128 << 128 << "" << "none" << "ch:1 ch:128";
        QTest::newRow("move down on row 128 wraps to 1")
            << all << "00000" << "" << "down 128"
            << "1:128 2:2 3:3 5:5 9:9 127:127 128:1 129:129" << 1 << 128 << "" << "none" << "ch:128 ch:1";
        // Moving into an empty row carries channel 5 to row 4 and leaves row 5 empty.
        QTest::newRow("move up into an empty row")
            << all << "00000" << "" << "up 5"
            << "1:1 2:2 3:3 4:5 9:9 127:127 128:128 129:129" << 4 << 128 << "" << "none" << "ch:5 ch:4";
        QTest::newRow("move down swaps neighbours")
            << all << "00000" << "" << "down 2"
            << "1:1 2:3 3:2 5:5 9:9 127:127 128:128 129:129" << 3 << 128 << "" << "none" << "ch:2 ch:3";
        // Row 128 has nothing below it but the VFO slot, so the insert only leaves row 128 empty.
        QTest::newRow("insert at 128 only empties it")
            << "9,1,129,5,3,2,127" << "00000" << "" << "insert 128"
            << "1:1 2:2 3:3 5:5 9:9 127:127 129:129" << 128 << 127 << "" << "none" << "all ch:128";
        // Everything from row 3 down moves one row: 3→4, 5→6, 9→10 and 127→128.
        QTest::newRow("insert moves the channels below down")
            << room << "00000" << "" << "insert 3"
            << "1:1 2:2 4:3 6:5 10:9 128:127 129:129" << 3 << 128 << "" << "none" << "all ch:3";
    }
    // Runs the row's commands in order and fails at the first one that is not accepted. The row
    // checked at the end is the one the last command returned.
    void commands()
    {
        QFETCH(QString, channels);
        QFETCH(QString, prefs);
        QFETCH(QString, answers);
        QFETCH(QString, ops);
        // Replaces init()'s list with the row's own list, then sets ScanSkip again on channel 5
        // when this list has one.
        putChannels(s_.WorkData, parseNumbers(channels));
        if (FindChannel(s_.WorkData, 5) >= 0)
            s_.WorkData.Ch[FindChannel(s_.WorkData, 5)].ScanSkip = 1;
        s_.prefs = prefsFrom(prefs);
        ScriptedConfirm confirm(answers);
        ChannelContext cx{s_, nullptr};

        int row = 0;
        for (const QString &op : ops.split(QLatin1Char(';'))) {
            // simplified() removes the blanks left around each ';', so an op such as " paste 9"
            // splits into exactly a word and a number.
            const QStringList w = op.simplified().split(QLatin1Char(' '));
            const ChannelCommandResult r = RunChannelCommand(cx, &confirm, commandNamed(w[0]), w[1].toInt());
            QVERIFY2(r.status, qPrintable(op + QStringLiteral(": ") + r.status.error));
            row = r.row;
        }

        QTEST(layout(s_.WorkData), "layout");
        QTEST(row, "row");
        QTEST(int(s_.WorkData.opt().CurCh), "curCh");
        QTEST(confirm.asked, "asked");
        QTEST(habitFile(), "habits");
        QTEST(views_.log.join(QLatin1Char(' ')), "refreshed");
        // Whatever the row pasted into 129, the VFO slot must still exist with a blank name and
        // ScanSkip 0. So pasting channel 5, which has ScanSkip 1, must not carry over those
        // fields.
        const int vfo = FindChannel(s_.WorkData, kVfoChannel);
        QVERIFY(vfo >= 0);
        QCOMPARE(s_.WorkData.Ch[vfo].ChName.raw(), QByteArray(8, ' '));
        QCOMPARE(s_.WorkData.Ch[vfo].ScanSkip, Int(0));
    }

    // These rows run on init()'s list, which has channel 128 in use. Each last op would therefore
    // push 128 past the end.
    void insertNeverLosesAChannel_data()
    {
        QTest::addColumn<QString>("prefs");    // see prefsFrom
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("ops");      // the last one is refused
        QTest::addColumn<QString>("lost");     // the channels named
        QTest::newRow("insert with channel 128 in use") << "00000" << "" << "insert 3" << "128";
        QTest::newRow("insert at 128 in use") << "00000" << "" << "insert 128" << "128";
        QTest::newRow("paste answered Yes") << "00000" << "Y" << "copy 5; paste 9" << "128";
        QTest::newRow("paste inserting without asking") << "11000" << "" << "copy 5; paste 127" << "128";
    }
    void insertNeverLosesAChannel()
    {
        QFETCH(QString, prefs);
        QFETCH(QString, answers);
        QFETCH(QString, ops);
        s_.prefs = prefsFrom(prefs);
        ScriptedConfirm confirm(answers);
        ChannelContext cx{s_, nullptr};
        // The snapshot is taken before any op, so a copy in the ops must also leave WorkData
        // untouched.
        const Configuration before = s_.WorkData;
        ChannelCommandResult r;
        for (const QString &op : ops.split(QLatin1Char(';'))) {
            const QStringList w = op.simplified().split(QLatin1Char(' '));
            // The log is cleared before each op, so only the refused last op's refreshes are
            // checked, and there must be none.
            views_.log.clear();
            r = RunChannelCommand(cx, &confirm, commandNamed(w[0]), w[1].toInt());
        }
        QVERIFY(!r.status);
        QStringList named;
        for (const ChannelRefusal &x : r.refused)
            named << QString::number(x.channel);
        QTEST(named.join(QLatin1Char(',')), "lost");
        // The refusal must name channel 128 in its message, and the data must match the snapshot
        // exactly.
        QVERIFY2(r.status.error.contains(QLatin1String("Channel 128: An insert here would push it past channel 128")),
                 qPrintable(r.status.error));
        QVERIFY(s_.WorkData == before);
        QCOMPARE(views_.log, QStringList{});
    }

    void clipboardKeepsTheWholeEntry()
    {
        // PasteNoAsk is set because no confirmation object is passed to these commands.
        s_.prefs = prefsFrom(QStringLiteral("10000"));
        ChannelContext cx{s_, nullptr};
        const Channel original = s_.WorkData.Ch[FindChannel(s_.WorkData, 5)];

        QVERIFY(RunChannelCommand(cx, nullptr, ChannelCommand::Copy, 5).status);
        QVERIFY(s_.ClipboardFull);
        QVERIFY(s_.ChClipboard == original);
        QVERIFY(RunChannelCommand(cx, nullptr, ChannelCommand::Paste, 20).status);

        // The pasted entry must equal the original field for field except for its number. The
        // source row must keep its own copy.
        Channel expected = original;
        expected.ChNo = 20;
        QVERIFY(s_.WorkData.Ch[FindChannel(s_.WorkData, 20)] == expected);
        QVERIFY(s_.WorkData.Ch[FindChannel(s_.WorkData, 5)] == original);
    }

    void menuState_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("enabled");  // cut copy paste insert delete up down
        QTest::newRow("channel") << 5 << true << "" << "1111111";
        QTest::newRow("channel, clipboard empty") << 5 << false << "" << "1101111";
        QTest::newRow("empty row") << 4 << true << "" << "0011111";
        QTest::newRow("VFO slot") << 129 << true << "" << "0110000";
        QTest::newRow("VFO slot without entry") << 129 << false << "no vfo" << "0000000";
        // A receive frequency of all F's counts as no entry, so the row gets the same menu as an
        // empty row.
        QTest::newRow("entry without frequency") << 5 << true << "rx FFFFFFFF" << "0011111";
        QTest::newRow("entry marked empty") << 5 << true << "empty" << "0011111";
        QTest::newRow("row 0") << 0 << true << "" << "0000000";
        QTest::newRow("row 130") << 130 << true << "" << "0000000";
    }
    void menuState()
    {
        QFETCH(int, row);
        QFETCH(bool, clipboard);
        QFETCH(QString, change);
        s_.ClipboardFull = clipboard;
        // The change is made to channel 5 in init()'s list before the menu is worked out. "no vfo"
        // replaces the list with only channels 1 and 5.
        Channel &five = s_.WorkData.Ch[FindChannel(s_.WorkData, 5)];
        if (change == QLatin1String("no vfo"))
            putChannels(s_.WorkData, {1, 5});
        else if (change == QLatin1String("rx FFFFFFFF"))
            five.RxFre.set("FFFFFFFF");
        else if (change == QLatin1String("empty"))
            five.ChEmpty = 1;

        QTEST(menuBits(SetChannelMenuState(s_, row)), "enabled");
    }

    // A command that is disabled on a row is refused and changes nothing.
    void disabledCommandsChangeNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("clipboard");
        // One row for each command that the menu test shows as disabled on the VFO slot.
        for (const char *c : {"cut", "insert", "delete", "up", "down"})
            QTest::addRow("%s on the VFO slot", c) << QString::fromLatin1(c) << 129 << true;
        QTest::newRow("cut on an empty row") << "cut" << 4 << true;
        QTest::newRow("copy on an empty row") << "copy" << 4 << true;
        QTest::newRow("paste with an empty clipboard") << "paste" << 5 << false;
        QTest::newRow("paste on row 0") << "paste" << 0 << true;
        QTest::newRow("insert on row 130") << "insert" << 130 << true;
    }
    // Disabled commands must be refused without any side effect.
    void disabledCommandsChangeNothing()
    {
        QFETCH(QString, command);
        QFETCH(int, row);
        QFETCH(bool, clipboard);
        s_.prefs = prefsFrom(QStringLiteral("00000"));
        s_.ClipboardFull = clipboard;
        // The clipboard holds a distinct tagged entry, so a paste that wrongly ran would show up
        // in WorkData.
        s_.ChClipboard = taggedChannel(77, 77);
        const AppState before = s_;
        // The confirmation would answer Yes, so any question a disabled command asked would land
        // in confirm.asked. The test requires that to stay empty.
        ScriptedConfirm confirm(QStringLiteral("Y"));
        ChannelContext cx{s_, nullptr};

        const ChannelCommandResult r = RunChannelCommand(cx, &confirm, commandNamed(command), row);
        QVERIFY(!r.status);
        // A refused command must report the same row it was given.
        QCOMPARE(r.row, row);
        QVERIFY(s_.WorkData == before.WorkData);
        QVERIFY(s_.ChClipboard == before.ChClipboard);
        QCOMPARE(s_.ClipboardFull, before.ClipboardFull);
        QVERIFY(confirm.asked.isEmpty());
        QVERIFY(views_.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestListOps)
#include "test_listops.moc"
