// The FM radio channels window: the grid, the edit box laid over a cell, the
// commit of an entry and the FM settings kept valid afterwards.

#include "editors/settingswriter.h"
#include "editors/ui/fmradiowindow.h"
#include "editors/ui/registersmalleditors.h"
#include "gui/guifixture.h"
#include "state/appstate.h"
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

// Each test runs on a fresh fixture that init starts and cleanup stops. The reference members
// below point into that fixture, so the tests can name dir, state, ui and w directly.
class TestFmRadio : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    // w refers to the fixture's unique_ptr itself and not to the window. The window that makeMain
    // creates in init is therefore reached through w, even though this member is bound before it
    // exists.
    std::unique_ptr<MainWindow> &w = fx.main;

    // Triggers the menu action and then looks the window up by its registered name. dynamic_cast
    // yields null if that child is not an FmRadioWindow, which is why opensAndShowsTheChannels
    // starts with QVERIFY(f).
    FmRadioWindow *open()
    {
        w->findChild<QAction *>(QStringLiteral("MnuRadioFre"))->trigger();
        return dynamic_cast<FmRadioWindow *>(w->childByName(QLatin1String(win::Radio)));
    }
    // Row 0 of the grid holds the two headings, so channel n sits on row n. Column 0 shows the
    // channel number and column 1 the frequency, which cell() reads.
    static QTableWidget *grid(QWidget *win) { return win->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1")); }
    static QLineEdit *box(QWidget *win) { return win->findChild<QLineEdit *>(QStringLiteral("Text1")); }
    static QString cell(QWidget *win, int row) { return grid(win)->item(row, 1)->text(); }
    // Writes the record directly, bypassing the window and the notifier, so an open grid does not
    // redraw on its own. Channels are 1-based, hence the index channel - 1. A null fre marks the
    // channel empty and fills its frequency with a fixed filler.
    void setFm(int channel, const char *fre)
    {
        FmChannel &fm = state.WorkData.RadioFre[std::size_t(channel - 1)];
        fm.FmEmpty = fre ? 0 : 1;
        fm.FmFre.set(fre ? fre : "FFFFFFFF");
    }
    // Opens the editor on row `row` and types `text` in place of its content.
    static void type(QWidget *win, int row, const QString &text)
    {
        // Making a cell current opens the edit box prefilled with that cell's text, so it is
        // cleared first. Otherwise the typed keys would be added to the old value.
        grid(win)->setCurrentCell(row, 1);
        box(win)->clear();
        QTest::keyClicks(box(win), text);
    }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    void init()
    {
        // setFm runs after load, so whatever load read is overwritten. Every test then starts with
        // exactly channels 1 and 4 in use, at "08750000" and "10800000".
        fx.start();
        fx.makeMain();
        // Both windows are registered as plain widgets, so that opening one, as
        // entryIsAnnouncedOnceWithItsSettledSettings does for OptFeatures, builds nothing more.
        w->registerWindow(QLatin1String(win::ChannelTable), [](MainWindow &) { return new QWidget; });
        w->registerWindow(QLatin1String(win::OptFeatures), [](MainWindow &) { return new QWidget; });
        registerSmallEditors(*w);
        w->load();
        for (int ch = 1; ch <= kFmChannels; ++ch)
            setFm(ch, nullptr);
        setFm(1, "08750000");
        setFm(4, "10800000");
    }

    void cleanup()
    {
        fx.stop();
    }

    void opensAndShowsTheChannels()
    {
        FmRadioWindow *f = open();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), state.langText(17000));
        QTableWidget *g = grid(f);
        QCOMPARE(g->rowCount(), 21);
        QCOMPARE(g->item(0, 0)->text(), state.langText(17001));
        QCOMPARE(g->item(0, 1)->text(), state.langText(17002));
        QCOMPARE(g->item(20, 0)->text(), QStringLiteral("20"));
        // Eight stored digits are shown with the point after the third digit and a leading zero
        // dropped. For example, "08750000" shows as "87.50000" and "10800000" as "108.00000". An
        // empty channel shows an empty cell.
        QCOMPARE(cell(f, 1), QStringLiteral("87.50000"));
        QCOMPARE(cell(f, 2), QString());
        QCOMPARE(cell(f, 4), QStringLiteral("108.00000"));
        QVERIFY(box(f)->isHidden());
        // editRow 0 means that no channel is being edited, which matches the hidden box.
        QCOMPARE(f->editRow(), 0);
        QCOMPARE(box(f)->contextMenuPolicy(), Qt::NoContextMenu);
    }

    void enterCommitsAndMovesOn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("empty");
        QTest::addColumn<QByteArray>("stored");
        // Each row lists typed text, cell text, FmEmpty and stored bytes. 87.52 is stored as
        // 08750000, so it lands on 87.50. 50 and 120 are pulled to the range ends, 76 and 108. A
        // lone point ends at 76. Letters are refused as keys, so "9a0.1" arrives as 90.1. An empty
        // entry marks the channel empty and stores eight spaces.
        QTest::newRow("87.52") << "87.52" << "87.50000" << 0 << QByteArray("08750000");
        QTest::newRow("below range") << "50" << "76.00000" << 0 << QByteArray("07600000");
        QTest::newRow("above range") << "120" << "108.00000" << 0 << QByteArray("10800000");
        QTest::newRow("lone point") << "." << "76.00000" << 0 << QByteArray("07600000");
        QTest::newRow("letters refused") << "9a0.1" << "90.10000" << 0 << QByteArray("09010000");
        QTest::newRow("cleared") << "" << "" << 1 << QByteArray(8, ' ');
    }
    void enterCommitsAndMovesOn()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, empty);
        QFETCH(QByteArray, stored);
        FmRadioWindow *f = open();
        type(f, 1, typed);
        QTest::keyClick(box(f), Qt::Key_Return);
        QCOMPARE(cell(f, 1), shown);
        QCOMPARE(int(state.WorkData.RadioFre[0].FmEmpty), empty);
        QCOMPARE(state.WorkData.RadioFre[0].FmFre.raw(), stored);
        // After Return the editor moves to the next row and stays open, ready for the next entry.
        QCOMPARE(f->editRow(), 2);
        QCOMPARE(grid(f)->currentRow(), 2);
        QVERIFY(!box(f)->isHidden());
    }

    void editorStartsWithTheCellCutToSixCharacters()
    {
        FmRadioWindow *f = open();
        grid(f)->setCurrentCell(4, 1);
        // The box holds at most six characters, so "108.00000" is cut to "108.00".
        QCOMPARE(box(f)->text(), QStringLiteral("108.00"));
        QCOMPARE(box(f)->maxLength(), 6);
        QTest::keyClick(box(f), Qt::Key_Return);
        // Return moves the editor to row 5. Channel 5 is empty, so the box becomes empty.
        QCOMPARE(box(f)->text(), QString());
        // Re-committing what the cell showed changes nothing.
        QCOMPARE(state.WorkData.RadioFre[3].FmFre.raw(), QByteArray("10800000"));
    }

    void enterOnTheLastRowGoesToTheFirst()
    {
        FmRadioWindow *f = open();
        // Key_Enter, the keypad key, commits like Return. From row 20 the editor wraps to row 1,
        // whose "87.50000" is cut to "87.500".
        type(f, 20, "99.9");
        QTest::keyClick(box(f), Qt::Key_Enter);
        QCOMPARE(state.WorkData.RadioFre[19].FmFre.raw(), QByteArray("09990000"));
        QCOMPARE(f->editRow(), 1);
        QCOMPARE(box(f)->text(), QStringLiteral("87.500"));
    }

    void channelNumberColumnOpensNoEditor()
    {
        FmRadioWindow *f = open();
        QTableWidget *g = grid(f);
        // A click on the channel-number column leaves editRow at 0 and the box hidden. Only the
        // frequency column opens the editor.
        const QRect r = g->visualRect(g->model()->index(3, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(f->editRow(), 0);
        QVERIFY(box(f)->isHidden());
        const QRect r1 = g->visualRect(g->model()->index(3, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r1.center());
        QCOMPARE(f->editRow(), 3);
        QVERIFY(!box(f)->isHidden());
    }

    void focusOutShowsWhatWasStored()
    {
        // The window is shown and made active first, because focus changes, and with them the
        // focus-out commit, only happen in an active window.
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        FmRadioWindow *f = open();
        type(f, 1, "120");
        QVERIFY(box(f)->hasFocus());
        f->findChild<QWidget *>(QStringLiteral("CommandClose"))->setFocus();  // the box loses the focus
        // "120" is pulled to 108 on focus-out, just as it is on Return. The box then reloads the
        // stored value cut to six characters.
        QCOMPARE(state.WorkData.RadioFre[0].FmFre.raw(), QByteArray("10800000"));
        QCOMPARE(cell(f, 1), QStringLiteral("108.00000"));
        QVERIFY(!box(f)->isHidden());
        QCOMPARE(box(f)->text(), QStringLiteral("108.00"));
    }

    void passingThroughCellsStoresNothing()
    {
        // Rows 1 and 2 are each entered and left without typing. If a visit committed, channel 1
        // would be rewritten onto the raster and the comparison of the whole array would fail.
        setFm(1, "08750001");  // off the raster, as a file may hold it
        FmRadioWindow *f = open();
        const auto before = state.WorkData.RadioFre;
        for (int row : {1, 2, 1, 3})
            grid(f)->setCurrentCell(row, 1);
        QTest::mouseClick(f->findChild<QWidget *>(QStringLiteral("CommandClose")), Qt::LeftButton);
        QVERIFY(state.WorkData.RadioFre == before);
    }

    void pendingEntryIsCommittedBeforeAWriteAndOnClose()
    {
        FmRadioWindow *f = open();
        type(f, 2, "100.02");
        // Typing alone writes nothing. The pending "100.02" reaches the record only through
        // commitOpenEditors, and it is stored as 10000000.
        QCOMPARE(int(state.WorkData.RadioFre[1].FmEmpty), 1);
        w->commitOpenEditors();
        QCOMPARE(int(state.WorkData.RadioFre[1].FmEmpty), 0);
        QCOMPARE(state.WorkData.RadioFre[1].FmFre.raw(), QByteArray("10000000"));

        type(f, 3, "88");
        // Closing also commits the pending "88" before the window goes.
        QTest::mouseClick(f->findChild<QWidget *>(QStringLiteral("CommandClose")), Qt::LeftButton);
        QVERIFY(!w->isWindowOpen(QLatin1String(win::Radio)));
        QCOMPARE(state.WorkData.RadioFre[2].FmFre.raw(), QByteArray("08800000"));
    }

    // Whatever else is open, an entry is one write: the FM channel and the
    // settings that named it change together and are announced once.
    void entryIsAnnouncedOnceWithItsSettledSettings()
    {
        QVERIFY(w->OpenChild(QLatin1String(win::OptFeatures)));
        // CurFmCh names channel 4, the one about to be cleared. The only other channel in use is
        // 1, so the settings move there within the same single settingsChanged.
        state.WorkData.opt().CurFmCh = 4;
        state.WorkData.opt().FmWorkMode = 1;
        FmRadioWindow *f = open();
        QSignalSpy spy(&state.notifier(), &RecordNotifier::settingsChanged);
        type(f, 4, QString());
        QTest::keyClick(box(f), Qt::Key_Return);
        QCOMPARE(int(state.WorkData.RadioFre[3].FmEmpty), 1);
        QCOMPARE(int(state.WorkData.opt().CurFmCh), 1);
        QCOMPARE(spy.count(), 1);
    }

    void clearingTheCurrentFmChannel_data()
    {
        QTest::addColumn<bool>("otherInUse");
        QTest::addColumn<int>("curFm");
        QTest::addColumn<int>("fmMode");
        // With channel 1 still in use, CurFmCh moves to 1 and FM mode stays 1. With channel 1
        // emptied too, no channel is left: CurFmCh keeps 4 and FmWorkMode drops to 0.
        QTest::newRow("moves to the first in use") << true << 1 << 1;
        QTest::newRow("none left: FM mode off") << false << 4 << 0;
    }
    void clearingTheCurrentFmChannel()
    {
        QFETCH(bool, otherInUse);
        QFETCH(int, curFm);
        QFETCH(int, fmMode);
        if (!otherInUse)
            setFm(1, nullptr);
        state.WorkData.opt().CurFmCh = 4;
        state.WorkData.opt().FmWorkMode = 1;
        FmRadioWindow *f = open();
        type(f, 4, QString());
        QTest::keyClick(box(f), Qt::Key_Return);
        QCOMPARE(int(state.WorkData.RadioFre[3].FmEmpty), 1);
        QCOMPARE(int(state.WorkData.opt().CurFmCh), curFm);
        QCOMPARE(int(state.WorkData.opt().FmWorkMode), fmMode);
    }

    // A change from elsewhere reaches the open grid through the notifier; an
    // idle edit box follows its cell, an entry being typed stays.
    void showsChangesFromElsewhere()
    {
        FmRadioWindow *f = open();
        grid(f)->setCurrentCell(6, 1);
        SettingsWriter writer(state);
        // The edit box is idle on row 6, so it follows the new value and shows "99.90000" cut to
        // "99.900".
        QVERIFY(writer.setFmChannel(6, QStringLiteral("99.9")));
        QCOMPARE(cell(f, 6), QStringLiteral("99.90000"));
        QCOMPARE(box(f)->text(), QStringLiteral("99.900"));

        type(f, 2, QStringLiteral("95"));
        QVERIFY(writer.setFmChannel(7, QStringLiteral("101")));
        QCOMPARE(cell(f, 7), QStringLiteral("101.00000"));
        QCOMPARE(box(f)->text(), QStringLiteral("95"));

        // setFm bypasses the notifier, so documentReplaced is emitted by hand to make the grid
        // redraw channel 7 as empty.
        setFm(7, nullptr);
        emit state.notifier().documentReplaced();
        QCOMPARE(cell(f, 7), QString());
    }
};

QTEST_MAIN(TestFmRadio)
#include "test_fmradio.moc"
