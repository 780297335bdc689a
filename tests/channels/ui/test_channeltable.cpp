// The channel table: what its rows show, the in-place editors and their
// filters, the cursor rules, and the channel commands run on its current row.

#include "channels/listops.h"
#include "channels/ui/channelcursor.h"
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/registerchannels.h"
#include "model/conversions.h"
#include "gui/guifixture.h"
#include "state/appstate.h"
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QMimeData>
#include <QInputMethodEvent>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

namespace {

// Stands in for the channel edit window: records the rows the table entered.
class EditStub : public QWidget {
public:
    // Each time the cursor reports a move, the channel number it carries is appended to shown, so
    // a test can read which rows the table sent and in what order.
    explicit EditStub(ChannelCursor &cursor)
    {
        connect(&cursor, &ChannelCursor::moved, this, [this](int ch) { shown.append(ch); });
    }
    QList<int> shown;
};

// One channel for setChannels: its number and its receive frequency as eight digits, shown in the
// grid with a dot after the third digit ("43510000" reads "435.10000").
struct Ch {
    int no;
    const char *rx;
};

} // namespace

// Each private slot is one test; init and cleanup around it give every test a freshly started
// fixture with the channel table open.
class TestChannelTable : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    // These references alias the fixture's members. They bind safely because fx is declared first,
    // so C++ constructs it before any of them.
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;
    // Created in init with the main window as its Qt parent, so it is deleted together with that
    // window.
    ChannelCursor *cursor = nullptr;

    // Finds the open table by its registered name; the cast yields nullptr once the window is
    // closed, which opensFromMenuWithItsLayout and closingCommitsTypedText wait for.
    ChannelTableWindow *table() const
    {
        return qobject_cast<ChannelTableWindow *>(w->childByName(QLatin1String(win::ChannelTable)));
    }
    QTableWidget *grid() const { return table()->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1")); }
    QLineEdit *edit(const char *name) const { return table()->findChild<QLineEdit *>(QLatin1String(name)); }
    // The lists are numbered by column: columns 4 and 5 share Combo1, and columns 6 to 9 use
    // Combo2 to Combo5.
    QComboBox *combo(int n) const { return table()->findChild<QComboBox *>(QStringLiteral("Combo%1").arg(n)); }
    // Rows here are channel numbers counted from 1, while the grid counts from 0; columns are
    // passed through unchanged.
    QString cell(int row, int col) const { return grid()->item(row - 1, col)->text(); }
    QAction *action(const char *name) const { return w->findChild<QAction *>(QLatin1String(name)); }
    const Channel *channel(int no) const
    {
        // FindChannel gives a negative index for a channel that is not in the list, which is
        // turned into nullptr so tests can check for absence.
        const int i = FindChannel(state.WorkData, no);
        return i < 0 ? nullptr : &state.WorkData.Ch[i];
    }

    // A configuration with exactly these channels, in the 400-470 MHz band.
    void setChannels(std::initializer_list<Ch> chs, const char *band = "400 - 470 MHz")
    {
        // The counter is reset and the list refilled in the given order; relabel then redraws the
        // grid from the new data.
        SetBandText(state.band, QLatin1String(band));
        state.WorkData.ChCount = 0;
        for (const Ch &c : chs)
            state.WorkData.Ch[state.WorkData.ChCount++] = newChannelEntry(c.no, QByteArray(c.rx));
        table()->relabel();
    }
    // Moves the grid's current cell, which is what places the in-place editor; row is the channel
    // number, counted from 1.
    void go(int row, int col) { grid()->setCurrentCell(row - 1, col); }
    void enter(QWidget *target) { QTest::keyClick(target, Qt::Key_Return); }
    void type(QLineEdit *e, const QString &text)
    {
        // Selecting everything and pressing Backspace empties the editor first, so the typed text
        // replaces the old value instead of being appended to it.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    void init()
    {
        // The fixture starts and the main window is built before the cursor and the table are
        // registered on it. load and show then open the window, and QVERIFY stops the test at once
        // if the table is missing.
        fx.start();
        fx.makeMain();
        cursor = new ChannelCursor(w.get());
        registerChannelTable(*w, *cursor);
        w->load();
        w->show();
        QVERIFY(table());
    }

    void cleanup()
    {
        // Stopping the fixture after every test keeps state from one test out of the next.
        fx.stop();
    }

    // ---- helpers without a window ----

    void patterns_data()
    {
        // Each row gives the typed text and what pattern3 and pattern1 make of it. Both round to
        // five decimals: pattern3 pads the whole part to three digits ("45" becomes "045.00000"),
        // pattern1 does not ("45.00000"). Empty and non-numeric text come back unchanged.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("three");
        QTest::addColumn<QString>("one");
        QTest::newRow("freq") << "435.1" << "435.10000" << "435.10000";
        QTest::newRow("short") << "45" << "045.00000" << "45.00000";
        QTest::newRow("rounded") << "5.123456" << "005.12346" << "5.12346";
        QTest::newRow("negative") << "-5" << "-005.00000" << "-5.00000";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("not numeric") << "4a" << "4a" << "4a";
    }

    void patterns()
    {
        QFETCH(QString, text);
        QFETCH(QString, three);
        QFETCH(QString, one);
        QCOMPARE(chtable::pattern3(text), three);
        QCOMPARE(chtable::pattern1(text), one);
    }

    void characterFilters_data()
    {
        // sign is the second argument of freqChar. A null QChar in a column means the character is
        // refused.
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QChar>("freq");
        QTest::addColumn<QChar>("name");
        QTest::newRow("digit") << QChar('7') << false << QChar('7') << QChar('7');
        // A dot is refused in names but kept in frequencies.
        QTest::newRow("dot") << QChar('.') << false << QChar('.') << QChar();
        QTest::newRow("plus, no offset") << QChar('+') << false << QChar() << QChar();
        // With sign set, "+" and "-" pass the frequency filter; without it they are refused.
        QTest::newRow("plus, offset") << QChar('+') << true << QChar('+') << QChar();
        QTest::newRow("minus, offset") << QChar('-') << true << QChar('-') << QChar();
        // The name filter turns lower-case letters into upper case and refuses anything that is
        // not a letter or a digit.
        QTest::newRow("lower") << QChar('q') << false << QChar() << QChar('Q');
        QTest::newRow("upper") << QChar('Z') << false << QChar() << QChar('Z');
        QTest::newRow("blank") << QChar(' ') << true << QChar() << QChar();
        // A digit outside ASCII, here U+0663, passes neither filter.
        QTest::newRow("wide digit") << QChar(0x0663) << false << QChar() << QChar();
    }

    void characterFilters()
    {
        QFETCH(QChar, typed);
        QFETCH(bool, sign);
        QFETCH(QChar, freq);
        QFETCH(QChar, name);
        QCOMPARE(chtable::freqChar(typed, sign), freq);
        QCOMPARE(chtable::nameChar(typed), name);
    }

    void toneListIsBuiltOnceAndComplete()
    {
        // Both calls give the same address, so toneCodeTexts hands back one list that is built
        // once, not a fresh copy.
        QVERIFY(&chtable::toneCodeTexts() == &chtable::toneCodeTexts());
        const QStringList l = chtable::toneList(QStringLiteral("Off"));
        // 1075 entries = 1 "off" entry + 50 tones (indices 1 to 50, from 67.0 to 254.1) + 512
        // normal codes (51 to 562, D000N to D777N) + 512 inverted codes (563 to 1074).
        QCOMPARE(l.size(), 1075);
        QCOMPARE(l.at(0), QStringLiteral("Off"));
        QCOMPARE(l.at(1), QStringLiteral("67.0"));
        QCOMPARE(l.at(50), QStringLiteral("254.1"));
        QCOMPARE(l.at(51), QStringLiteral("D000N"));
        QCOMPARE(l.at(562), QStringLiteral("D777N"));
        QCOMPARE(l.at(600), QStringLiteral("D045I"));
        QCOMPARE(l.at(1074), QStringLiteral("D777I"));
    }

    // ---- the window ----

    void opensFromMenuWithItsLayout()
    {
        // The window is closed first so that the menu action must open it. QTRY_VERIFY waits until
        // the window is really gone.
        w->closeAllWindows();
        QTRY_VERIFY(!table());
        action("mnuChannelInfo")->trigger();
        QVERIFY(table());
        // 129 rows = channels 1 to 128 plus the VFO row. 11 columns = the channel number in column
        // 0, the fields in columns 1 to 9, and the ">>" column 10.
        QCOMPARE(grid()->rowCount(), 129);
        QCOMPARE(grid()->columnCount(), 11);
        QCOMPARE(cell(1, 0), QStringLiteral("1"));
        QCOMPARE(cell(128, 0), QStringLiteral("128"));
        QCOMPARE(cell(129, 0), QStringLiteral("VFO"));
        QCOMPARE(cell(7, 10), QStringLiteral(">>"));
        for (int c = 0; c < 11; ++c)
            QCOMPARE(grid()->horizontalHeaderItem(c)->text(), state.langText(14001 + c));
        QVERIFY(!table()->findChild<QPushButton *>(QStringLiteral("CommandHelp"))->isHidden());  // the manual has its page
        QCOMPARE(table()->findChild<QPushButton *>(QStringLiteral("CommandCHInfoEdit"))->text(), state.langText(14023));
        // A new configuration holds channel 1 and the VFO slot.
        QVERIFY(!cell(1, 1).isEmpty());
        QVERIFY(!cell(129, 1).isEmpty());
        QVERIFY(cell(2, 1).isEmpty());
        // The first activation places the editor on row 1, column 1, and shows the channel commands.
        QCOMPARE(table()->editRow(), 1);
        QCOMPARE(table()->editCol(), 1);
        QVERIFY(!edit("Text1")->isHidden());
        QVERIFY(w->findChild<QMenu *>(QStringLiteral("MnuCHEdit"))->menuAction()->isVisible());
        QVERIFY(action("CHCut")->isVisible());
    }

    void cellShowsStoredValue_data()
    {
        // Each row is the band, a column from 4 to 9, the value stored in that field, and the
        // expected text.
        QTest::addColumn<QString>("band");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");  // a text, "#id" for a language text, "$N" for N shown as stored
        QTest::newRow("no tone") << "400 - 470 MHz" << 4 << 0 << "#14013";
        QTest::newRow("ctcss") << "400 - 470 MHz" << 5 << 1 << "67.0";
        QTest::newRow("dcs normal first") << "400 - 470 MHz" << 4 << 51 << "D000N";
        QTest::newRow("dcs inverted") << "400 - 470 MHz" << 4 << 600 << "D045I";
        QTest::newRow("dcs inverted last") << "400 - 470 MHz" << 5 << 1074 << "D777I";
        QTest::newRow("tone out of range") << "400 - 470 MHz" << 4 << 2000 << "$2000";
        QTest::newRow("power high") << "400 - 470 MHz" << 6 << 1 << "#14014";
        QTest::newRow("power out of range") << "400 - 470 MHz" << 6 << -3 << "$-3";
        QTest::newRow("skip") << "400 - 470 MHz" << 7 << 1 << "#14018";
        QTest::newRow("dtmf signalling") << "400 - 470 MHz" << 8 << 1 << "#14019";
        QTest::newRow("25 kHz") << "400 - 470 MHz" << 9 << 2 << "#14022";
        QTest::newRow("one spacing only") << "245 - 246 MHz" << 9 << 2 << "$2";
    }

    void cellShowsStoredValue()
    {
        QFETCH(QString, band);
        QFETCH(int, col);
        QFETCH(int, value);
        QFETCH(QString, shown);
        // Channel 3 gets a frequency inside the band being tested, so that only the field under
        // test decides what the cell shows.
        setChannels({{3, band.startsWith(QLatin1String("245")) ? "24550000" : "43510000"}}, qPrintable(band));
        Channel &e = state.WorkData.Ch[FindChannel(state.WorkData, 3)];
        // The array follows the column order, so col - 4 picks the field: column 6 gives index 2,
        // TXPower, and column 9 gives W_N.
        Int *fields[] = {&e.CTCSS_DCS_Decode, &e.CTCSS_DCS_Encode, &e.TXPower, &e.ScanSkip, &e.OptSignal, &e.W_N};
        *fields[col - 4] = Int(value);
        table()->redrawChannel(3);
        // "#14013" becomes langText(14013). "$-3" becomes langText(28400) with "-3" inserted. Any
        // other text is compared as it stands.
        const QString expected = shown.startsWith('#')   ? state.langText(shown.mid(1).toInt())
                                 : shown.startsWith('$') ? state.langText(28400).arg(shown.mid(1))
                                                         : shown;
        QCOMPARE(cell(3, col), expected);
        // The 245-246 MHz band offers one spacing and the others offer three. That is why the
        // stored value 2 cannot be shown from the list there and falls back to the "$" form.
        QCOMPARE(combo(5)->count(), band.startsWith(QLatin1String("245")) ? 1 : 3);
    }

    void busyLockNeedsItsTone_data()
    {
        QTest::addColumn<int>("scrambler");
        QTest::addColumn<int>("decode");
        QTest::addColumn<int>("encode");
        QTest::addColumn<int>("lock");
        // Without the scrambler the decode tone decides: a decode tone keeps lock 2, none drops it
        // to 1. With the scrambler on, the encode tone decides instead.
        QTest::newRow("decode tone kept") << 0 << 5 << 0 << 2;
        QTest::newRow("no decode tone") << 0 << 0 << 5 << 1;
        QTest::newRow("scrambler, encode tone kept") << 1 << 0 << 5 << 2;
        QTest::newRow("scrambler, no encode tone") << 1 << 5 << 0 << 1;
    }

    void busyLockNeedsItsTone()
    {
        QFETCH(int, scrambler);
        QFETCH(int, decode);
        QFETCH(int, encode);
        QFETCH(int, lock);
        setChannels({{1, "43000000"}, {2, "43000000"}, {129, "44000000"}});
        Channel &e = state.WorkData.Ch[FindChannel(state.WorkData, 2)];
        e.Scrambler = Int(scrambler);
        e.CTCSS_DCS_Decode = Int(decode);
        e.CTCSS_DCS_Encode = Int(encode);
        e.BCLockout = 2;
        // A redraw only shows the channel; the next change to it, here the
        // power chosen in the table, settles the lock.
        table()->redrawChannel(2);
        QCOMPARE(int(e.BCLockout), 2);
        go(2, 6);
        QComboBox *power = combo(2);
        // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
        // choices, so the test emits it by hand to act like a pick in the list.
        power->setCurrentIndex(1);
        emit power->activated(1);
        QCOMPARE(int(e.TXPower), 1);
        QCOMPARE(int(e.BCLockout), lock);
    }

    void typingReceiveFrequencyCreatesChannel()
    {
        setChannels({{1, "43000000"}, {129, "43000000"}});
        go(5, 1);
        QLineEdit *t1 = edit("Text1");
        QVERIFY(!t1->isHidden());
        // Row 5 is not a channel yet. Confirming a receive frequency there creates it, and the
        // checks below show that the offset direction, name, decode tone and power start at zero
        // or empty.
        QTest::keyClicks(t1, QStringLiteral("435.1"));
        enter(t1);
        const Channel *c = channel(5);
        QVERIFY(c);
        QCOMPARE(c->RxFre.text(), QStringLiteral("43510000"));
        QCOMPARE(int(c->OffsetDir), 0);
        QCOMPARE(c->ChName.text(), QString());
        QCOMPARE(int(c->CTCSS_DCS_Decode), 0);
        QCOMPARE(int(c->TXPower), 0);
        QCOMPARE(cell(5, 1), QStringLiteral("435.10000"));
        // The cursor stays on row 5 (grid row 4) and moves to column 2. The same editor stays open
        // and now holds "435.10000".
        QCOMPARE(grid()->currentRow(), 4);
        QCOMPARE(grid()->currentColumn(), 2);
        QVERIFY(!t1->isHidden());
        QCOMPARE(t1->text(), QStringLiteral("435.10000"));
        QCOMPARE(table()->editRow(), 5);
        QCOMPARE(table()->editCol(), 2);
    }

    void outOfBandFrequencyIsClampedAndShown()
    {
        setChannels({{1, "43000000"}, {129, "43000000"}});
        go(1, 1);
        // 480 lies above the 400-470 MHz band. One out-of-band prompt is shown and the value is
        // clamped to the band's top, 470.
        type(edit("Text1"), QStringLiteral("480"));
        enter(edit("Text1"));
        QCOMPARE(ui.prompts.ids(), QList<int>{kMsgOutOfBand});
        QCOMPARE(channel(1)->RxFre.text(), QStringLiteral("47000000"));
        QCOMPARE(cell(1, 1), QStringLiteral("470.00000"));
    }

    void fieldOfEmptyRowSendsCursorToReceiveColumn_data()
    {
        QTest::addColumn<int>("col");
        // Columns 2 to 9 are every field except the receive frequency.
        for (int c = 2; c <= 9; ++c)
            QTest::addRow("column %d", c) << c;
    }

    void fieldOfEmptyRowSendsCursorToReceiveColumn()
    {
        QFETCH(int, col);
        setChannels({{1, "43000000"}, {129, "43000000"}});
        // Row 7 is empty, so whichever column is picked, the cursor and editor go to the receive
        // column and every list stays hidden.
        go(7, col);
        QCOMPARE(grid()->currentColumn(), 1);
        QCOMPARE(table()->editCol(), 1);
        QVERIFY(!edit("Text1")->isHidden());
        for (int n = 1; n <= 5; ++n)
            QVERIFY(combo(n)->isHidden());
    }

    void clearingReceiveFrequency_data()
    {
        QTest::addColumn<bool>("third");
        QTest::addColumn<bool>("removed");
        // The two data rows differ only in whether VFO slot 129 is also in the list. With it,
        // emptying channel 2 removes the channel; without it, channel 2 is kept.
        QTest::newRow("three entries") << true << true;
        QTest::newRow("two entries") << false << false;
    }

    void clearingReceiveFrequency()
    {
        QFETCH(bool, third);
        QFETCH(bool, removed);
        if (third)
            setChannels({{1, "43000000"}, {2, "43100000"}, {129, "43000000"}});
        else
            setChannels({{1, "43000000"}, {2, "43100000"}});
        go(2, 1);
        type(edit("Text1"), QString());
        enter(edit("Text1"));
        QCOMPARE(channel(2) == nullptr, removed);
        QCOMPARE(cell(2, 1).isEmpty(), removed);
        // An emptied row moves the cursor down; a kept one on to the transmit column.
        QCOMPARE(grid()->currentRow() + 1, removed ? 3 : 2);
        QCOMPARE(grid()->currentColumn(), removed ? 1 : 2);
    }

    void vfoRowKeepsNameAndScanSkip()
    {
        setChannels({{1, "43000000"}, {129, "44000000"}});
        // Row 129 is the VFO. Its title starts with langText(14012) and ends in " VFO]".
        go(129, 3);
        QVERIFY(table()->windowTitle().endsWith(QStringLiteral(" VFO]")));
        QVERIFY(table()->windowTitle().startsWith(state.langText(14012)));
        type(edit("Text2"), QStringLiteral("ABC"));
        enter(edit("Text2"));
        // The typed name is not stored for the VFO, and its cell stays empty.
        QCOMPARE(channel(129)->ChName.text(), QString());
        QCOMPARE(cell(129, 3), QString());

        go(129, 7);
        QVERIFY(!combo(3)->isHidden());
        // Stepping the list down does not change the VFO's scan skip: the field stays 0 and the
        // cell keeps showing langText(14017).
        QTest::keyClick(combo(3), Qt::Key_Down);  // the user picks "skip"
        QCOMPARE(int(channel(129)->ScanSkip), 0);
        QCOMPARE(cell(129, 7), state.langText(14017));
    }

    void listSelectionIsCommitted()
    {
        setChannels({{1, "43000000"}, {129, "44000000"}});
        go(1, 4);
        QVERIFY(!combo(1)->isHidden());
        QCOMPARE(combo(1)->currentIndex(), 0);
        // Key_Down moves the list from index 0 to 1 and commits at once, with no Enter needed.
        QTest::keyClick(combo(1), Qt::Key_Down);
        // Decode and encode were both off: the encode follows the decode.
        QCOMPARE(int(channel(1)->CTCSS_DCS_Decode), 1);
        QCOMPARE(int(channel(1)->CTCSS_DCS_Encode), 1);
        // Index 1 in the tone list is "67.0", which column 5 now shows because the encode followed
        // the decode.
        QCOMPARE(cell(1, 5), QStringLiteral("67.0"));
        go(1, 6);
        QTest::keyClick(combo(2), Qt::Key_Down);
        QCOMPARE(int(channel(1)->TXPower), 1);
        QCOMPARE(cell(1, 6), state.langText(14014));
    }

    void textFilters_data()
    {
        // col is the grid column and offset is the UseOffset preference. shown is what the editor
        // holds after typing.
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("offset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The receive column refuses signs even with offsets on: "+4-3.5x" keeps only "43.5".
        QTest::newRow("receive refuses signs") << 1 << true << "+4-3.5x" << "43.5";
        QTest::newRow("transmit refuses signs") << 2 << false << "+4-3" << "43";
        QTest::newRow("offset takes signs") << 2 << true << "-4x" << "-4";
        // Frequencies stop at nine characters: 13 digits typed leave "123456789".
        QTest::newRow("frequency length") << 1 << false << "1234567890123" << "123456789";
        // Name text is upper-cased, the "-" and the space are dropped, and the result is cut to
        // eight characters: "ABCD12345" becomes "ABCD1234".
        QTest::newRow("name") << 3 << false << "ab-c d12345" << "ABCD1234";
    }

    void textFilters()
    {
        QFETCH(int, col);
        QFETCH(bool, offset);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        setChannels({{1, "43000000"}, {129, "44000000"}});
        state.prefs.UseOffset = offset;
        go(1, col);
        QLineEdit *e = edit(col == 3 ? "Text2" : "Text1");
        QVERIFY(!e->isHidden());
        e->clear();
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), shown);
    }

    // A drop or an input method's text passes the same filter as typed keys.
    void otherPathsPassTheSameFilters_data() { textFilters_data(); }
    void otherPathsPassTheSameFilters()
    {
        QFETCH(int, col);
        QFETCH(bool, offset);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        setChannels({{1, "43000000"}, {129, "44000000"}});
        state.prefs.UseOffset = offset;
        go(1, col);
        QLineEdit *e = edit(col == 3 ? "Text2" : "Text1");
        QVERIFY(!e->isHidden());
        e->clear();
        // The same text arrives once by drag and drop and once as an input method commit. Both
        // must end as the typed-keys row says.
        lx::test::dropText(e, typed, QPointF(2, 2));
        QCOMPARE(e->text(), shown);
        e->clear();
        QInputMethodEvent im;
        im.setCommitString(typed);
        QApplication::sendEvent(e, &im);
        QCOMPARE(e->text(), shown);
    }

    void droppedNameIsStoredFiltered()
    {
        setChannels({{1, "43000000"}, {129, "44000000"}});
        go(1, 3);
        edit("Text2")->clear();
        lx::test::dropText(edit("Text2"), QStringLiteral("ab-c!xyz"), QPointF(2, 2));
        enter(edit("Text2"));
        // "ab-c!xyz" is filtered to "ABCXYZ" and stored padded with spaces to eight bytes.
        QCOMPARE(channel(1)->ChName.raw(), QByteArray("ABCXYZ  "));
    }

    void wheelOverAPlacedListScrollsAndKeepsTheValue()
    {
        setChannels({{1, "43000000"}, {129, "44000000"}});
        go(1, 6);
        QComboBox *power = combo(2);
        QVERIFY(!power->isHidden());
        // The whole channel and the cell text are saved to prove afterwards that the wheel changed
        // no value.
        const Channel before = *channel(1);
        const QString shown = cell(1, 6);
        const int top = table()->topRow();
        const QPointF at(power->width() / 2.0, power->height() / 2.0);
        // Three turns down and one up give a net scroll of 240 units downward. Over a placed list
        // this must scroll the grid, so the top row moves down, instead of stepping the list.
        for (int turn : {-120, -120, 120, -120}) {
            QWheelEvent we(at, power->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QApplication::sendEvent(power, &we);
        }
        QVERIFY(*channel(1) == before);
        QCOMPARE(cell(1, 6), shown);
        QVERIFY(table()->topRow() > top);
    }

    void offsetEntry_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("enter") << true;
        QTest::newRow("click elsewhere") << false;
    }

    void offsetEntry()
    {
        QFETCH(bool, byEnter);
        setChannels({{1, "43510000"}, {2, "43000000"}, {129, "44000000"}});
        state.prefs.UseOffset = true;
        // Emitting the signal makes the table switch column 2 to offsets: its header becomes
        // langText(14100), and channel 1 shows a zero offset, "0.00000".
        emit w->useOffsetChanged(true);
        QCOMPARE(grid()->horizontalHeaderItem(2)->text(), state.langText(14100));
        QCOMPARE(cell(1, 2), QStringLiteral("0.00000"));
        go(1, 2);
        type(edit("Text1"), QStringLiteral("+5"));
        // Both Enter and moving to another cell commit the offset.
        if (byEnter)
            enter(edit("Text1"));
        else
            go(2, 1);
        // "+5" is stored as direction 2 and the seven-digit "0500000", and the cell shows it as
        // "+5.00000".
        QCOMPARE(int(channel(1)->OffsetDir), 2);
        QCOMPARE(channel(1)->OffsetFre.text(), QStringLiteral("0500000"));
        QCOMPARE(cell(1, 2), QStringLiteral("+5.00000"));

        // Back to frequencies: the column shows the transmit frequency, nothing is committed.
        const Configuration before = state.WorkData;
        state.prefs.UseOffset = false;
        emit w->useOffsetChanged(false);
        QCOMPARE(grid()->horizontalHeaderItem(2)->text(), state.langText(14003));
        // The column now shows the transmit frequency: 435.10000 plus the +5 offset gives
        // "440.10000".
        QCOMPARE(cell(1, 2), QStringLiteral("440.10000"));
        QVERIFY(state.WorkData == before);
    }

    // A name typed on an unused channel is not dropped in silence: the cursor
    // waits in the receive column and both the cell and the status bar say so.
    void unusedChannelSaysWhatComesFirst_data()
    {
        QTest::addColumn<int>("col");
        QTest::newRow("name") << 3;
        QTest::newRow("transmit") << 2;
        QTest::newRow("power") << 6;
    }
    void unusedChannelSaysWhatComesFirst()
    {
        QFETCH(int, col);
        setChannels({{1, "43000000"}, {129, "43000000"}});
        // "Panels(1)" is the status bar label that carries the message. It must start empty.
        auto *note = w->findChild<QLabel *>(QStringLiteral("Panels(1)"));
        QVERIFY(note);
        QVERIFY(note->text().isEmpty());
        go(7, col);
        QCOMPARE(table()->editCol(), 1);
        // The message is langText(28401) with the channel number, here 7, inserted.
        const QString needed = state.langText(28401).arg(7);
        QCOMPARE(note->text(), needed);
        // The label is cleared so the check below proves that typing on the row sets the message
        // again.
        note->clear();
        QLineEdit *t1 = edit("Text1");
        // Letters pass no frequency filter, so "HOME" leaves the receive editor empty. Enter then
        // creates no channel 7.
        QTest::keyClicks(t1, QStringLiteral("HOME"));
        QCOMPARE(t1->text(), QString());
        QCOMPARE(note->text(), needed);
        enter(t1);
        QVERIFY(!channel(7));
    }

    // Tab and Shift+Tab go from cell to cell and keep what was typed; they
    // never leave the grid for the buttons below it.
    void tabMovesBetweenCells()
    {
        setChannels({{1, "43000000"}, {3, "43300000"}, {129, "43000000"}});
        // The window must be active for QApplication::focusWidget to follow the keys, so the test
        // waits until it is.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        go(5, 1);
        QLineEdit *t1 = edit("Text1");
        QTest::keyClicks(t1, QStringLiteral("435.1"));
        // Tab commits "435.1", which creates channel 5. Focus stays in Text1 because columns 1 and
        // 2 share that editor.
        QTest::keyClick(t1, Qt::Key_Tab);
        QVERIFY(channel(5));
        QCOMPARE(grid()->currentColumn(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t1));
        QTest::keyClick(t1, Qt::Key_Tab);
        QCOMPARE(grid()->currentColumn(), 3);
        QLineEdit *t2 = edit("Text2");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t2));
        QTest::keyClicks(t2, QStringLiteral("HOME"));
        // Tab commits the name; the stored name is padded, so it is trimmed before comparing.
        QTest::keyClick(t2, Qt::Key_Tab);
        QCOMPARE(channel(5)->ChName.text().trimmed(), QStringLiteral("HOME"));
        QCOMPARE(grid()->currentColumn(), 4);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(combo(1)));
        // Columns 4 and 5 share Combo1, so Tab and Shift+Tab move the column while focus stays in
        // the same list.
        QTest::keyClick(combo(1), Qt::Key_Tab);
        QCOMPARE(grid()->currentColumn(), 5);
        QTest::keyClick(combo(1), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(grid()->currentColumn(), 4);
        QCOMPARE(grid()->currentRow() + 1, 5);
    }

    void enterMovesCursor_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toCol");
        // Enter moves one column right. From column 9 it goes to column 1 of the next row. From
        // row 129 it wraps to row 1. On an empty receive cell, row 10 here, it moves down.
        QTest::newRow("next column") << 3 << 6 << 3 << 7;
        QTest::newRow("last column") << 3 << 9 << 4 << 1;
        QTest::newRow("last row wraps") << 129 << 9 << 1 << 1;
        QTest::newRow("empty receive moves down") << 10 << 1 << 11 << 1;
    }

    void enterMovesCursor()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, toRow);
        QFETCH(int, toCol);
        setChannels({{1, "43000000"}, {3, "43000000"}, {4, "43000000"}, {129, "44000000"}});
        go(row, col);
        QCOMPARE(table()->editCol(), col);
        // Columns 1 and 2 use Text1 and the lists follow the numbering in combo(): column 6 uses
        // Combo2 and column 9 uses Combo5. Column 3 is not in the data.
        QWidget *editor = col <= 2 ? static_cast<QWidget *>(edit("Text1")) : combo(col - 4 < 2 ? 1 : col - 4);
        enter(editor);
        QCOMPARE(grid()->currentRow() + 1, toRow);
        QCOMPARE(grid()->currentColumn(), toCol);
        QCOMPARE(table()->editRow(), toRow);
        QCOMPARE(table()->editCol(), toCol);
    }

    void typingOnTheGridKeepsTheRow_data()
    {
        QTest::addColumn<int>("col");
        QTest::newRow("channel numbers") << 0;
        QTest::newRow("receive column") << 1;
    }

    void typingOnTheGridKeepsTheRow()
    {
        QFETCH(int, col);
        // The grid holds the focus with no editor shown, as after another
        // window chose the row; the digits the user types there must not send
        // the cursor (and the typing after them) to another channel.
        setChannels({{1, "43000000"}, {3, "43300000"}, {4, "44000000"}, {129, "44000000"}});
        go(3, col);
        // Hides the editor so the keys go to the grid itself.
        table()->setEditingDisabled();
        grid()->setFocus();
        QTest::keyClicks(grid(), QStringLiteral("44"));
        QCOMPARE(table()->currentChannel(), 3);
        QCOMPARE(table()->editRow(), 3);
        QVERIFY(edit("Text1")->isHidden());
    }

    void menuStateFollowsRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("clipboard");
        // The seven flags are in the same order as items below.
        QTest::addColumn<QList<bool>>("enabled");  // cut copy paste insert delete up down
        QTest::newRow("channel") << 1 << false << QList<bool>{true, true, false, true, true, true, true};
        QTest::newRow("empty row") << 5 << true << QList<bool>{false, false, true, true, true, true, true};
        // On the VFO row only copy and paste are enabled. On the empty row everything except cut
        // and copy is enabled. On the channel row, paste follows the clipboard and is off here.
        QTest::newRow("vfo") << 129 << true << QList<bool>{false, true, true, false, false, false, false};
    }

    void menuStateFollowsRow()
    {
        QFETCH(int, row);
        QFETCH(bool, clipboard);
        QFETCH(QList<bool>, enabled);
        state.ClipboardFull = clipboard;
        setChannels({{1, "43000000"}, {129, "44000000"}});
        go(row, 1);
        const char *items[] = {"MnuCHCut", "MnuCHCopy", "MnuCHPaste", "MnuCHInsert",
                               "MnuCHDelete", "MnuCHMoveUp", "MnuCHMoveDown"};
        for (int i = 0; i < 7; ++i)
            QVERIFY2(action(items[i])->isEnabled() == enabled[i], items[i]);
    }

    void pasteAsks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("inserts");
        QTest::newRow("no: overwrite") << "CommandCancel" << false;
        QTest::newRow("yes: insert") << "CommandOK" << true;
    }

    void pasteAsks()
    {
        QFETCH(QString, button);
        QFETCH(bool, inserts);
        setChannels({{1, "43000000"}, {5, "43500000"}, {9, "43900000"}, {10, "44000000"}, {129, "44000000"}});
        QString question;
        // Stands in for the user: it saves the question shown in Label1 and presses the button
        // given by the data row.
        ui.onDialog = [&](QDialog &d) {
            question = d.findChild<QLabel *>(QStringLiteral("Label1"))->text();
            return lx::test::clickButton(d, qPrintable(button));
        };
        go(5, 1);
        table()->runChannelCommand(int(ChannelCommand::Copy));
        go(9, 1);
        // Channel 5 is copied onto row 9. Pasting asks one question in FrmMsgConfirm, and the
        // answer is remembered in PasteInserts.
        table()->runChannelCommand(int(ChannelCommand::Paste));
        QCOMPARE(ui.dialogs, QStringList{QStringLiteral("FrmMsgConfirm")});
        QCOMPARE(question, state.langText(25001));
        QCOMPARE(state.prefs.PasteInserts, inserts);
        QCOMPARE(channel(9)->RxFre.text(), QStringLiteral("43500000"));
        QCOMPARE(cell(9, 1), QStringLiteral("435.00000"));
        // Inserting moved the old channel 9 (and 10) down.
        QCOMPARE(channel(10)->RxFre.text(), inserts ? QStringLiteral("43900000") : QStringLiteral("44000000"));
        QCOMPARE(cell(10, 1), inserts ? QStringLiteral("439.00000") : QStringLiteral("440.00000"));
        QCOMPARE(channel(11) != nullptr, inserts);
        // The answer is also written to the habit file. It holds ten bytes, and byte 2 is nonzero
        // only when inserting.
        const QByteArray habits = lx::test::readBytes(state.paths.habitFile());
        QCOMPARE(habits.size(), 10);
        QCOMPARE(habits.at(2) != 0, inserts);
    }

    // Insert and an inserting paste on a list whose channel 128 is in use:
    // nothing moves and the warning names the channel that would go.
    void insertNeverDropsTheLastChannel_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("insert") << int(ChannelCommand::Insert);
        QTest::newRow("paste inserting") << int(ChannelCommand::Paste);
    }
    void insertNeverDropsTheLastChannel()
    {
        QFETCH(int, code);
        setChannels({{1, "43000000"}, {5, "43500000"}, {128, "43900000"}, {129, "44000000"}});
        // Both preferences are set so that the paste inserts without asking, and the two commands
        // take the same path.
        state.prefs.PasteNoAsk = state.prefs.PasteInserts = true;
        go(1, 1);
        table()->runChannelCommand(int(ChannelCommand::Copy));
        go(5, 1);
        const Configuration before = state.WorkData;
        ui.prompts.asked.clear();
        // Channel 128 is in use, so an insert at row 5 would push it out. One prompt names it, and
        // the configuration and cells stay as they were.
        table()->runChannelCommand(code);
        QCOMPARE(ui.prompts.asked.size(), qsizetype(1));
        QVERIFY2(ui.prompts.asked.first().text.contains(
                     QLatin1String("Channel 128: An insert here would push it past channel 128")),
                 qPrintable(ui.prompts.asked.first().text));
        QVERIFY(state.WorkData == before);
        QCOMPARE(cell(5, 1), QStringLiteral("435.00000"));
        QCOMPARE(cell(128, 1), QStringLiteral("439.00000"));
    }

    void dontAskAgainIsRemembered()
    {
        setChannels({{1, "43000000"}, {3, "43300000"}, {4, "43400000"}, {5, "43500000"}, {129, "44000000"}});
        // Ticks Check1 and confirms, so the answer is stored and later deletes ask nothing.
        ui.onDialog = [](QDialog &d) {
            d.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
            return lx::test::clickButton(d, "CommandOK");
        };
        go(3, 1);
        // Channels 3, 4 and 5: the first delete removes 3 and renumbers 4 and 5 to 3 and 4; the
        // second removes the new 3. Old channel 5 ends up as 3.
        table()->runChannelCommand(int(ChannelCommand::Delete));
        table()->runChannelCommand(int(ChannelCommand::Delete));
        QCOMPARE(ui.dialogs.size(), 1);
        // Both deletes removed and renumbered: 5 became 3.
        QCOMPARE(channel(3)->RxFre.text(), QStringLiteral("43500000"));
        QVERIFY(!channel(4));
        QVERIFY(!channel(5));
        // The stored habits must match this exact ten-byte content.
        QCOMPARE(lx::test::readBytes(state.paths.habitFile()),
                 QByteArray::fromHex("00000000ffffffff0000"));
    }

    void closingTheQuestionKeepsPreferences()
    {
        setChannels({{1, "43000000"}, {3, "43300000"}, {4, "43400000"}, {129, "44000000"}});
        state.prefs.DeleteRemoves = true;
        go(3, 1);
        // No handler is set, so the dialog gets closed without an answer. The delete still runs
        // the way DeleteRemoves says, removing channel 3 and renumbering 4 to 3, but no preference
        // is changed and no habit file is written.
        table()->runChannelCommand(int(ChannelCommand::Delete));  // the fake desktop closes the dialog
        QCOMPARE(ui.dialogs, QStringList{QStringLiteral("FrmMsgConfirm")});
        QVERIFY(state.prefs.DeleteRemoves);
        QVERIFY(!QFile::exists(state.paths.habitFile()));
        QCOMPARE(channel(3)->RxFre.text(), QStringLiteral("43400000"));
        QVERIFY(cell(4, 1).isEmpty());
    }

    void moveWrapsAndScrolls_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Moving up from 1 wraps to 128, and moving down from 128 wraps to 1. A move into an empty
        // row just relocates the channel.
        QTest::newRow("up from 1") << int(ChannelCommand::MoveUp) << 1 << 128;
        QTest::newRow("down from 128") << int(ChannelCommand::MoveDown) << 128 << 1;
        QTest::newRow("up into empty row") << int(ChannelCommand::MoveUp) << 40 << 39;
    }

    void moveWrapsAndScrolls()
    {
        QFETCH(int, code);
        QFETCH(int, from);
        QFETCH(int, to);
        setChannels({{from, "43000000"}, {129, "44000000"}});
        go(from, 1);
        table()->runChannelCommand(code);
        QVERIFY(channel(to));
        QVERIFY(!channel(from));
        QVERIFY(cell(from, 1).isEmpty());
        QCOMPARE(cell(to, 1), QStringLiteral("430.00000"));
        QCOMPARE(table()->currentChannel(), to);
        // The target row must be scrolled into the viewport.
        const QRect r = grid()->visualItemRect(grid()->item(to - 1, 1));
        QVERIFY(grid()->viewport()->rect().intersects(r));
        // After the command, the saved and the current top row agree and no code scroll is still
        // marked as pending.
        QCOMPARE(table()->oldTopRow(), table()->topRow());
        QVERIFY(!table()->codeMovesTopRow());
    }

    void menuCommandRunsOnCurrentRow()
    {
        setChannels({{1, "43000000"}, {2, "43200000"}, {129, "44000000"}});
        go(2, 1);
        // A value still being typed is committed before the command runs.
        type(edit("Text1"), QStringLiteral("433"));
        // MoveUp swaps channels 1 and 2 only after the typed "433" has been stored in channel 2.
        // QTRY_COMPARE waits for the command to take effect.
        action("MnuCHMoveUp")->trigger();
        QTRY_COMPARE(table()->currentChannel(), 1);
        QCOMPARE(channel(1)->RxFre.text(), QStringLiteral("43300000"));
        QCOMPARE(channel(2)->RxFre.text(), QStringLiteral("43000000"));
    }

    void userScrollKeepsCursorLine()
    {
        setChannels({{1, "43000000"}, {129, "44000000"}});
        go(3, 1);
        // The cursor is on the third visible line, since row 3 is current with top row 1.
        QCOMPARE(table()->oldTopRow(), 1);
        // Scroll value 10 puts row 11 at the top. The cursor keeps its place on the third visible
        // line, so channel 13 becomes current and the editor follows it.
        grid()->verticalScrollBar()->setValue(10);
        QCOMPARE(table()->topRow(), 11);
        QCOMPARE(table()->currentChannel(), 13);
        QCOMPARE(table()->editRow(), 13);
    }

    void editWindowOpensAndFollows()
    {
        auto *stub = new EditStub(*cursor);
        // The edit window's factory returns the stub, so opening that window shows which rows the
        // cursor reports.
        w->registerWindow(QLatin1String(win::ChannelEdit), [stub](MainWindow &) { return stub; });
        setChannels({{1, "43000000"}, {4, "43000000"}, {129, "44000000"}});
        go(4, 10);
        QVERIFY(!stub->parentWidget());
        // Grid row 3, column 10 is the ">>" cell of channel 4. Double-clicking it starts
        // TimerCHEdit and opens the stub as the edit window, which then follows later moves.
        emit grid()->cellDoubleClicked(3, 10);
        QVERIFY(table()->findChild<QTimer *>(QStringLiteral("TimerCHEdit"))->isActive());
        QCOMPARE(w->childByName(QLatin1String(win::ChannelEdit)), stub);
        QVERIFY(!stub->shown.isEmpty());
        QCOMPARE(stub->shown.last(), 4);
        go(1, 1);
        QCOMPARE(stub->shown.last(), 1);

        // The button commits the value being typed first, then brings the window up.
        type(edit("Text1"), QStringLiteral("432"));
        // CommandCHInfoEdit first stores "432" in channel 1 and then brings the window up on that
        // channel.
        QTest::mouseClick(table()->findChild<QPushButton *>(QStringLiteral("CommandCHInfoEdit")), Qt::LeftButton);
        QCOMPARE(channel(1)->RxFre.text(), QStringLiteral("43200000"));
        QCOMPARE(stub->shown.last(), 1);
    }

    void otherWindowChoosesChannel()
    {
        setChannels({{1, "43000000"}, {4, "43400000"}, {129, "44000000"}});
        go(1, 1);
        type(edit("Text1"), QStringLiteral("431"));
        // Another window picks channel 4. The value still being typed on row 1 is stored first, no
        // editor is left open on row 4, and the title ends in " 4]".
        table()->setCurrentChannel(4);
        // The value typed for channel 1 went to channel 1, and no editor waits on row 4.
        QCOMPARE(channel(1)->RxFre.text(), QStringLiteral("43100000"));
        QCOMPARE(channel(4)->RxFre.text(), QStringLiteral("43400000"));
        QCOMPARE(table()->currentChannel(), 4);
        QCOMPARE(table()->editRow(), 4);
        QVERIFY(edit("Text1")->isHidden());
        QVERIFY(table()->windowTitle().endsWith(QStringLiteral(" 4]")));
        // A far row is scrolled into view and stays the current one.
        table()->setCurrentChannel(100);
        QCOMPARE(table()->currentChannel(), 100);
        QVERIFY(grid()->viewport()->rect().intersects(grid()->visualItemRect(grid()->item(99, 1))));
        QCOMPARE(table()->oldTopRow(), table()->topRow());
    }

    void rightButtonPicksCellAndPopsChannelMenu()
    {
        setChannels({{1, "43000000"}, {129, "44000000"}});
        // The point is the centre of grid row 4, column 3, which is the name cell of channel 5.
        const QRect r = grid()->visualItemRect(grid()->item(4, 3));
        emit grid()->customContextMenuRequested(r.center());
        // Row 5 is empty, so the cursor lands on its receive column.
        QCOMPARE(table()->currentChannel(), 5);
        QCOMPARE(grid()->currentColumn(), 1);
        auto *menu = w->findChild<QMenu *>(QStringLiteral("MnuCHEdit"));
        QVERIFY(menu->isVisible());
        // The popup is closed so it stays open after this test.
        menu->hide();
    }

    void closingCommitsTypedText()
    {
        setChannels({{1, "43000000"}, {129, "44000000"}});
        go(1, 1);
        type(edit("Text1"), QStringLiteral("441.5"));
        // Closing the window first stores the value being typed, then the window goes. QTRY_VERIFY
        // waits until it is really gone.
        QTest::mouseClick(table()->findChild<QPushButton *>(QStringLiteral("CommandClose")), Qt::LeftButton);
        QCOMPARE(channel(1)->RxFre.text(), QStringLiteral("44150000"));
        QTRY_VERIFY(!table());
    }
};

// QTEST_MAIN gives the program its main, which runs every private slot as a test. The moc include
// is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestChannelTable)
#include "test_channeltable.moc"
