// The DTMF settings window: what it shows, what it stores on each change, the
// code-box key rule and the channel edit window's auto-dial list.

#include "editors/settingswriter.h"
#include "editors/ui/registersmalleditors.h"
#include "gui/guifixture.h"
#include "state/appstate.h"
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

namespace {

// Stands in for the channel edit window: only its auto-dial list matters here.
class FakeChannelEdit : public QWidget {
public:
    // The list mirrors the channel window's auto-dial list: object name "Combo2(8)", then "Off"
    // and codes 1 to 16, so entry k shows code k.
    FakeChannelEdit()
    {
        calls = new QComboBox(this);
        calls->setObjectName(QStringLiteral("Combo2(8)"));
        calls->addItem(QStringLiteral("Off"));
        for (int k = 1; k <= 16; ++k)
            calls->addItem(QString::number(k));
    }
    QComboBox *calls;
};

// The length is set from the same C string as the digits, so the two always agree; for example,
// "123" gives CodeLen 3.
void setCode(DtmfCode &c, const char *digits)
{
    c.CodeLen = Int(qstrlen(digits));
    c.Digits.set(digits);
}

} // namespace

// init starts a fresh fixture and cleanup stops it, so no record change carries over from one test
// to the next.
class TestDtmf : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    // These references alias fx's members. They bind safely because fx is declared first and so is
    // built before them.
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;

    // The window is opened the way a user would open it, through its menu action, and is then
    // looked up under its registered name.
    QWidget *open()
    {
        w->findChild<QAction *>(QStringLiteral("MnuDTMF"))->trigger();
        return w->childByName(QLatin1String(win::Dtmf));
    }
    template <class T>
    T *control(QWidget *win, const QString &name)
    {
        auto *c = win->findChild<T *>(name);
        // A wrong name only warns with that name; the null pointer is still returned to the
        // caller.
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    // "#id" in a data table stands for that language text.
    // "#id" is a language text, "$N" the entry that shows a stored N.
    QString text(const QString &t) const
    {
        // "$" is checked first: "$150" fills 150 into language text 28400. "#" followed by a
        // number gives that language text. Anything else is returned as written.
        if (t.startsWith(QLatin1Char('$')))
            return state.langText(28400).arg(t.mid(1));
        return t.startsWith(QLatin1Char('#')) ? state.langText(t.mid(1).toInt()) : t;
    }
    // A record whose every DTMF value is one the window can show.
    void showable()
    {
        // The whole record is reset before any field is set, so no value from loading survives
        // into a test.
        DtmfSettings &d = state.WorkData.dtmf();
        d = DtmfSettings{};
        d.DtmfRate = 3;
        d.FirstDigitTime = 4;
        d.FirstDigitDelay = 10;
        d.StarHashTime = 20;
        d.DKey = 16;
        d.Sidetone = 1;
        d.DtmfSignal = 1;
        d.CallAlert = 2;
        d.AutoAnswer = 1;
        d.SepCode = 15;
        d.GroupCode = 6;
        d.AutoResetTime = 15;
        setCode(d.PttIdBot, "123");
        setCode(d.PttIdEot, "ABCD*#0123456789");
        setCode(d.StunCode, "9");
        // Every code is emptied first and only codes 0, 4 and 15 get digits. The auto-dial tests
        // rely on codes 1 and 16 being the only ones in use apart from code 5.
        for (int i = 0; i < kDtmfCodes; ++i)
            d.Code[std::size_t(i)].Digits.set("");
        setCode(d.Code[0], "111");
        setCode(d.Code[4], "555");
        setCode(d.Code[15], "#*");
    }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    void init()
    {
        fx.start();
        // The flag is set before makeMain, so the main window is built with it already in place.
        state.featureFlags[3] = 1;
        fx.makeMain();
        w->registerWindow(QLatin1String(win::ChannelTable), [](MainWindow &) { return new QWidget; });
        w->registerWindow(QLatin1String(win::ChannelEdit), [](MainWindow &) { return new FakeChannelEdit; });
        registerSmallEditors(*w);
        w->load();
        // showable() runs last, so every test starts from the record it builds.
        showable();
    }

    void cleanup()
    {
        fx.stop();
    }

    void opensFromMenuAndTree()
    {
        QWidget *d = open();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), state.langText(18000));
        auto *tabs = control<QTabWidget>(d, "SSTab1");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(2), state.langText(18004));
        // The manual has a page for the window: its Help button is shown.
        QVERIFY(control<QWidget>(d, "CommandHelp")->isVisibleTo(d));
        QVERIFY(!control<QWidget>(d, "Combo2(2)")->isVisibleTo(d));
        // Label4(15) reads "16", one above its index.
        QCOMPARE(control<QLabel>(d, "Label4(15)")->text(), QStringLiteral("16"));

        // After Close, the window must be gone before it is reopened from the tree below.
        QTest::mouseClick(control<QWidget>(d, "CommandClose"), Qt::LeftButton);
        QVERIFY(!w->isWindowOpen(QLatin1String(win::Dtmf)));
        auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        QTreeWidgetItem *n4 = nullptr;
        // The loop searches the first top-level branch for the child whose user data is "N4". That
        // item must be enabled, and a click on it must reopen the window.
        for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
            if (tree->topLevelItem(0)->child(i)->data(0, Qt::UserRole).toString() == QLatin1String("N4"))
                n4 = tree->topLevelItem(0)->child(i);
        QVERIFY(n4);
        QVERIFY(!n4->isDisabled());
        emit tree->itemClicked(n4, 0);
        QVERIFY(w->isWindowOpen(QLatin1String(win::Dtmf)));
    }

    void showsTheRecordAndLeavesItAsItWas()
    {
        // The four timing lists show 50 ms per stored unit: rate 3 is 150, first digit 4 is 200,
        // delay 10 is 500 and star 20 is 1000. The separator shows 15 as "#", and the group list
        // shows 6 as "#".
        const DtmfSettings before = state.WorkData.dtmf();
        QWidget *d = open();
        QCOMPARE(control<QComboBox>(d, "Combo1(0)")->currentText(), QStringLiteral("150"));
        QCOMPARE(control<QComboBox>(d, "Combo1(1)")->currentText(), QStringLiteral("200"));
        QCOMPARE(control<QComboBox>(d, "Combo1(2)")->currentText(), QStringLiteral("500"));
        QCOMPARE(control<QComboBox>(d, "Combo1(3)")->currentText(), QStringLiteral("1000"));
        QCOMPARE(control<QComboBox>(d, "Combo1(4)")->currentText(), QStringLiteral("16s"));
        QCOMPARE(control<QComboBox>(d, "Combo2(3)")->currentText(), QStringLiteral("#"));
        QCOMPARE(control<QComboBox>(d, "Combo2(4)")->currentText(), QStringLiteral("#"));
        QCOMPARE(control<QComboBox>(d, "Combo2(5)")->currentText(), QStringLiteral("15s"));
        QVERIFY(control<QCheckBox>(d, "Check1")->isChecked());
        QVERIFY(control<QComboBox>(d, "Combo2(2)")->isEnabled());
        QCOMPARE(control<QLineEdit>(d, "Text1(1)")->text(), QStringLiteral("ABCD*#0123456789"));
        QCOMPARE(control<QLineEdit>(d, "Text1(3)")->text(), QString());
        QCOMPARE(control<QLineEdit>(d, "Text2(15)")->text(), QStringLiteral("#*"));
        // The record is compared whole, so opening must write nothing, not even a value the window
        // reformats.
        QVERIFY(state.WorkData.dtmf() == before);
    }

    // A value a list cannot show shows as an entry of its own; opening stores
    // nothing, and choosing entry 0 stores what it stands for.
    void openingStoresWhatTheListsShow_data()
    {
        QTest::addColumn<int>("field");   // position in kDtmfInts
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("firstEntry");
        // In the rate row, a stored 0 is not on the rate list. It is shown as an appended "$0"
        // entry, and entry 0 of that list stands for 1. In the delay row, entry 0 stands for 6.
        QTest::newRow("rate 0") << 0 << 0 << "Combo1(0)" << "$0" << 1;
        QTest::newRow("first digit time 3") << 1 << 3 << "Combo1(1)" << "$150" << 0;
        QTest::newRow("first digit delay 0") << 2 << 0 << "Combo1(2)" << "$0" << 6;
        QTest::newRow("star and hash 4") << 3 << 4 << "Combo1(3)" << "$200" << 0;
        QTest::newRow("D key 17") << 4 << 17 << "Combo1(4)" << "$17" << 0;
        QTest::newRow("signalling 2") << 6 << 2 << "Combo2(0)" << "$2" << 0;
        QTest::newRow("call alert -1") << 7 << -1 << "Combo2(1)" << "$-1" << 0;
        QTest::newRow("auto answer 3") << 8 << 3 << "Combo2(2)" << "$3" << 0;
        QTest::newRow("separator 16") << 9 << 16 << "Combo2(3)" << "$16" << 0;
        QTest::newRow("group 7") << 10 << 7 << "Combo2(4)" << "$7" << 0;
        QTest::newRow("reset 16") << 11 << 16 << "Combo2(5)" << "$16" << 0;
    }
    void openingStoresWhatTheListsShow()
    {
        QFETCH(int, field);
        QFETCH(int, stored);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        QFETCH(int, firstEntry);
        DtmfSettings &d = state.WorkData.dtmf();
        d.*kDtmfInts[std::size_t(field)] = Int(stored);
        const DtmfSettings before = d;
        QWidget *win = open();
        auto *c = this->control<QComboBox>(win, control);
        QCOMPARE(c->currentText(), text(shown));
        // The extra entry is always appended last, so it is current at index count - 1.
        QCOMPARE(c->currentIndex(), c->count() - 1);
        QVERIFY(state.WorkData.dtmf() == before);
        const int entries = c->count();
        c->setCurrentIndex(0);
        // d refers into the work data, so this reads what the window stored on the change.
        QCOMPARE(int(d.*kDtmfInts[std::size_t(field)]), firstEntry);
        // The record no longer holds the value the stored entry stood for.
        QCOMPARE(c->count(), entries - 1);
        win->close();
    }

    // The box and the text field hold codes that typing could not produce, "1X3" and "ab*#9". Both
    // must show as stored. Typing "4y" then adds only the 4 and keeps the X, giving length 4.
    void openingKeepsStoredCodesAsTheyAre()
    {
        DtmfSettings &d = state.WorkData.dtmf();
        setCode(d.Code[3], "1X3");
        setCode(d.PttIdBot, "ab*#9");
        const DtmfSettings before = d;
        QWidget *win = open();
        QCOMPARE(control<QLineEdit>(win, "Text2(3)")->text(), QStringLiteral("1X3"));
        QCOMPARE(control<QLineEdit>(win, "Text1(0)")->text(), QStringLiteral("ab*#9"));
        QVERIFY(state.WorkData.dtmf() == before);
        // Typing adds only what a code takes, and keeps what was there.
        auto *e = control<QLineEdit>(win, "Text2(3)");
        e->end(false);
        QTest::keyClicks(e, "4y");
        QCOMPARE(e->text(), QStringLiteral("1X34"));
        // Only four bytes are compared; the rest of the 16-byte field is padding.
        QCOMPARE(d.Code[3].Digits.raw().left(4), QByteArray("1X34"));
        QCOMPARE(int(d.Code[3].CodeLen), 4);
    }

    // A box left as it started is no change: the record keeps its value until clicked.
    void sidetoneOtherThanOneShowsCleared()
    {
        // A 2 is neither on nor off, so the box opens cleared while the record keeps 2. The first
        // click stores 1 and the second stores 0.
        state.WorkData.dtmf().Sidetone = 2;
        QWidget *d = open();
        auto *box = control<QCheckBox>(d, "Check1");
        QVERIFY(!box->isChecked());
        QCOMPARE(int(state.WorkData.dtmf().Sidetone), 2);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(int(state.WorkData.dtmf().Sidetone), 1);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(int(state.WorkData.dtmf().Sidetone), 0);
    }

    // Each row picks an entry and expects a value at that kDtmfInts position. Rate entry 9 stores
    // 10 (500 ms) and delay entry 4 stores 14 (700 ms). Separator entry 12 ("C") stores 12, and
    // group entry 1 ("A") stores 1.
    void choosingStores_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("stored");
        QTest::newRow("rate 500 ms") << "Combo1(0)" << 9 << 0 << 10;
        QTest::newRow("first digit 1000 ms") << "Combo1(1)" << 10 << 1 << 20;
        QTest::newRow("delay 700 ms") << "Combo1(2)" << 4 << 2 << 14;
        QTest::newRow("star 500 ms") << "Combo1(3)" << 2 << 3 << 10;
        QTest::newRow("D key 3s") << "Combo1(4)" << 3 << 4 << 3;
        QTest::newRow("signalling") << "Combo2(0)" << 0 << 6 << 0;
        QTest::newRow("separator C") << "Combo2(3)" << 12 << 9 << 12;
        QTest::newRow("group A") << "Combo2(4)" << 1 << 10 << 1;
        QTest::newRow("reset 4s") << "Combo2(5)" << 4 << 11 << 4;
    }
    void choosingStores()
    {
        QFETCH(QString, control);
        QFETCH(int, index);
        QFETCH(int, field);
        QFETCH(int, stored);
        QWidget *d = open();
        this->control<QComboBox>(d, control)->setCurrentIndex(index);
        QCOMPARE(int(state.WorkData.dtmf().*kDtmfInts[std::size_t(field)]), stored);
    }

    // The auto-answer list is enabled only while call alert is on entry 2. Leaving entry 2
    // disables the list but keeps AutoAnswer at 2.
    void callAlertEntryTwoEnablesAutoAnswer()
    {
        state.WorkData.dtmf().CallAlert = 0;
        state.WorkData.dtmf().AutoAnswer = 2;
        QWidget *d = open();
        auto *alert = control<QComboBox>(d, "Combo2(1)");
        auto *answer = control<QComboBox>(d, "Combo2(2)");
        QVERIFY(!answer->isEnabled());
        alert->setCurrentIndex(2);
        QVERIFY(answer->isEnabled());
        QCOMPARE(int(state.WorkData.dtmf().CallAlert), 2);
        alert->setCurrentIndex(1);
        QVERIFY(!answer->isEnabled());
        QCOMPARE(int(state.WorkData.dtmf().AutoAnswer), 2);
    }

    // The rows show the key rule: letters are upper-cased, and only 0-9, A-D, * and # are kept.
    // For example, "abcd*#e9" becomes "ABCD*#9". At most 16 characters are kept, so the trailing
    // "77" is dropped.
    void typingIntoCodeBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("auto-dial") << "Text2(3)" << "abcd*#e9" << "ABCD*#9";
        QTest::newRow("stun") << "Text1(2)" << "1x2 3" << "123";
        QTest::newRow("kill, 16 at most") << "Text1(3)" << "0123456789ABCD*#77" << "0123456789ABCD*#";
    }
    void typingIntoCodeBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QWidget *d = open();
        auto *e = control<QLineEdit>(d, box);
        e->clear();
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), kept);
        const DtmfSettings &dt = state.WorkData.dtmf();
        // Text2(3) is auto-dial code 4 (Code[3]), Text1(2) is the stun code, and Text1(3) is the
        // kill code.
        const DtmfCode &c = box == QLatin1String("Text2(3)") ? dt.Code[3]
                            : box == QLatin1String("Text1(2)") ? dt.StunCode
                                                              : dt.KillCode;
        QCOMPARE(int(c.CodeLen), int(kept.size()));
        // Stored digits are padded with spaces to 16 bytes, so "123" is held as "123" plus 13
        // spaces, with CodeLen 3.
        QCOMPARE(c.Digits.raw(), kept.toLatin1().leftJustified(16, ' '));
    }

    // Ctrl+X on a full selection must cut nothing: both the text and CodeLen stay as showable set
    // them.
    void clipboardKeysDoNothing()
    {
        QWidget *d = open();
        auto *e = control<QLineEdit>(d, "Text2(0)");
        e->selectAll();
        QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("111"));
        QCOMPARE(int(state.WorkData.dtmf().Code[0].CodeLen), 3);
    }

    // CodeLen 20 is more than the 16 a box holds, so the box shows empty and the record keeps 20.
    // The first key then stores "7" with length 1, padded to 16.
    void tooLongCodeShowsEmptyUntilEdited()
    {
        state.WorkData.dtmf().Code[2].CodeLen = 20;
        state.WorkData.dtmf().Code[2].Digits.set("123");
        QWidget *d = open();
        auto *e = control<QLineEdit>(d, "Text2(2)");
        QCOMPARE(e->text(), QString());
        QCOMPARE(int(state.WorkData.dtmf().Code[2].CodeLen), 20);
        QTest::keyClicks(e, "7");
        QCOMPARE(int(state.WorkData.dtmf().Code[2].CodeLen), 1);
        QCOMPARE(state.WorkData.dtmf().Code[2].Digits.raw(), QByteArray("7               "));
    }

    // The rows expect Return to move focus to the next control, even from the check box to the
    // first code box.
    void enterMovesToTheNextControl_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("list") << "Combo1(0)" << "Combo1(1)";
        QTest::newRow("check box") << "Check1" << "Text1(0)";
        QTest::newRow("code box") << "Text2(0)" << "Text2(1)";
    }
    void enterMovesToTheNextControl()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QWidget *d = open();
        auto *tabs = control<QTabWidget>(d, "SSTab1");
        QWidget *src = control<QWidget>(d, from);
        // The source's tab is made current and the main window is shown and activated, because
        // focus is set only on a visible control in an active window. hasFocus is checked before
        // the key is sent.
        tabs->setCurrentWidget(src->parentWidget());
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        src->setFocus();
        QVERIFY(src->hasFocus());
        const DtmfSettings before = state.WorkData.dtmf();
        QTest::keyClick(src, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(d, to));
        QVERIFY(state.WorkData.dtmf() == before);
    }

    // Text2(4) holds Code[4], which is auto-dial code 5. Clearing it must drop "5" from the
    // channel edit list.
    void autoDialListOfChannelEditFollows_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("after");
        QTest::newRow("showing the removed code") << "5" << "$5";
        QTest::newRow("showing another code") << "16" << "16";
    }
    void autoDialListOfChannelEditFollows()
    {
        QFETCH(QString, shown);
        QFETCH(QString, after);
        auto *edit = dynamic_cast<FakeChannelEdit *>(w->OpenChild(QLatin1String(win::ChannelEdit)));
        QVERIFY(edit);
        edit->calls->setCurrentText(shown);
        QWidget *d = open();
        control<QLineEdit>(d, "Text2(4)")->clear();
        QCOMPARE(int(state.WorkData.dtmf().Code[4].CodeLen), 0);
        QStringList items;
        for (int i = 0; i < edit->calls->count(); ++i)
            items << edit->calls->itemText(i);
        // The channel keeps its code: one that lost its digits shows as stored.
        const QStringList codes{state.langText(14013), "1", "16"};
        // The expected list starts with language text 14013, followed by 1 and 16, the only codes
        // with digits. If 5 was showing, "$5" is appended and stays current.
        QCOMPARE(items, after.startsWith('$') ? codes + QStringList{text(after)} : codes);
        QCOMPARE(edit->calls->currentText(), text(after));
    }

    // A change from elsewhere reaches the open window through the notifier;
    // the user's own typing writes once per key and keeps its cursor.
    void showsChangesFromElsewhere()
    {
        QWidget *win = open();
        QVERIFY(win);
        SettingsWriter writer(state);
        QVERIFY(writer.chooseDtmfEntry(DtmfList::GroupCode, 3));
        QCOMPARE(control<QComboBox>(win, QStringLiteral("Combo2(4)"))->currentIndex(), 3);
        // The writer numbers auto-dial codes from 1, so code 2 appears in Text2(1).
        QVERIFY(writer.setAutoDialCode(2, QStringLiteral("55")));
        QCOMPARE(control<QLineEdit>(win, QStringLiteral("Text2(1)"))->text(), QStringLiteral("55"));
        QVERIFY(writer.setDtmfCode(DtmfNamedCode::Kill, QStringLiteral("999")));
        QCOMPARE(control<QLineEdit>(win, QStringLiteral("Text1(3)"))->text(), QStringLiteral("999"));
        QVERIFY(writer.setDtmfSidetone(true));
        QVERIFY(control<QCheckBox>(win, QStringLiteral("Check1"))->isChecked());

        // Writing the record directly bypasses the writer, so documentReplaced is emitted to make
        // the window reread it. Call alert 2 must also re-enable the auto-answer list.
        state.WorkData.dtmf().CallAlert = 2;
        emit state.notifier().documentReplaced();
        QCOMPARE(control<QComboBox>(win, QStringLiteral("Combo2(1)"))->currentIndex(), 2);
        QVERIFY(control<QComboBox>(win, QStringLiteral("Combo2(2)"))->isEnabled());

        QSignalSpy spy(&state.notifier(), &RecordNotifier::settingsChanged);
        auto *bot = control<QLineEdit>(win, QStringLiteral("Text1(0)"));
        bot->clear();
        // The spy is cleared after clear(), so it counts only the two typed keys, one
        // settingsChanged for each. The cursor stays after the last digit.
        spy.clear();
        QTest::keyClicks(bot, QStringLiteral("12"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(bot->text(), QStringLiteral("12"));
        QCOMPARE(bot->cursorPosition(), 2);
        QCOMPARE(dtmfCodeText(state.WorkData.dtmf().PttIdBot), QStringLiteral("12"));
    }
};

QTEST_MAIN(TestDtmf)
#include "test_dtmf.moc"
