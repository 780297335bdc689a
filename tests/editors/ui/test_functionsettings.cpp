// The function-settings window inside the main window: opening from the menu
// and the tree, opening storing nothing, each control writing its field and
// showing the record, the display-mode and channel-list dependencies, and the
// power-on character boxes.

#include "gui/guifixture.h"
#include "channels/writeback.h"
#include "editors/settingswriter.h"
#include "editors/ui/functionsettingswindow.h"
#include "state/datafile.h"
#include "editors/ui/registerfunctionsettings.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::optfeat;
using lx::test::FakeUi;

namespace {

// An empty widget type that the channel-table entry creates in init, so opening that window builds
// nothing more.
class Placeholder : public QWidget {
public:
    using QWidget::QWidget;
};

// Channels (negative: skipped by scan) and FM channels in use.
void setChannels(Configuration &d, const QList<int> &channels, const QList<int> &fm)
{
    // ChCount restarts at 0 and the channels are appended in the order given, all on one
    // frequency. For example, {3, -5} gives channel 3 and channel 5, with 5 skipped by scan. FM
    // channels not listed are marked empty, and their frequencies are left as they were.
    d.ChCount = 0;
    for (const int c : channels) {
        Channel e = newChannelEntry(qAbs(c), QByteArray("43510000"));
        e.ScanSkip = c < 0 ? 1 : 0;
        d.Ch[d.ChCount++] = e;
    }
    for (int i = 0; i < kFmChannels; ++i)
        d.RadioFre[i].FmEmpty = fm.contains(i + 1) ? 0 : 1;
}

// For example, 12 gives "12 (stored)", the entry a list shows for a record value it has no entry
// for.
QString stored(int value) { return QStringLiteral("%1 (stored)").arg(value); }

QStringList itemTexts(const QComboBox *c)
{
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemText(i);
    return t;
}

} // namespace

class TestOptFeatures : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &main = fx.main;

    FunctionSettings &opt() { return state.WorkData.opt(); }

    FunctionSettingsWindow *open()
    {
        main->findChild<QAction *>(QStringLiteral("mnuOptFeature"))->trigger();
        return dynamic_cast<FunctionSettingsWindow *>(main->childByName(QStringLiteral("FrmOptFeatures")));
    }
    template <class T>
    T *control(QWidget *w, const char *name, int index)
    {
        // A missing control logs a warning that names it, and null is returned to the caller.
        auto *c = w->findChild<T *>(arrayName(name, index));
        if (!c)
            qWarning("no control %s(%d)", name, index);
        return c;
    }
    QComboBox *combo(QWidget *w, int i) { return control<QComboBox>(w, "Combo1", i); }
    QCheckBox *check(QWidget *w, int j) { return control<QCheckBox>(w, "Check1", j); }
    QLineEdit *box(QWidget *w, int i) { return control<QLineEdit>(w, "Text1", i); }

    // Types into whichever control has the focus, one key at a time.
    void type(QWidget *w, const QString &keys)
    {
        // The focus widget is looked up again for every key. A power-on box that hands the focus
        // on after a character therefore sends the next key to the next box.
        for (const QChar c : keys)
            QTest::keyClick(w->focusWidget(), c.toLatin1());
    }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    void init()
    {
        fx.start();
        fx.makeMain();
        main->registerWindow(QLatin1String(win::ChannelTable), [](MainWindow &) { return new Placeholder; });
        registerFunctionSettings(*main);
        main->load();
        // CurCh 5 and CurFmCh 4 both name channels in use (channels 3, 5, 9 and FM channels 1, 4),
        // so the lists can show them as ordinary entries.
        setChannels(state.WorkData, {3, 5, 9}, {1, 4});
        opt().CurCh = 5;
        opt().CurFmCh = 4;
    }

    void cleanup()
    {
        fx.stop();
    }

    void opensOnceFromMenuAndTree()
    {
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), state.langText(16000));
        auto *tree = main->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        QTreeWidgetItem *node = nullptr;
        // Searches the children of the first top-level node for the one whose UserRole data is
        // "N2". Clicking it must bring back the window already open, not a second one.
        for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
            if (tree->topLevelItem(0)->child(i)->data(0, Qt::UserRole).toString() == QLatin1String("N2"))
                node = tree->topLevelItem(0)->child(i);
        QVERIFY(node && !node->isDisabled());
        emit tree->itemClicked(node, 0);
        QCOMPARE(main->openWindowNames().count(QStringLiteral("FrmOptFeatures")), 1);
        QCOMPARE(main->childByName(QStringLiteral("FrmOptFeatures")), w);

        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("CommandClose")), Qt::LeftButton);
        QVERIFY(!main->isWindowOpen(QStringLiteral("FrmOptFeatures")));
    }

    // Values the lists cannot show appear as entries of their own and stay in
    // the record until the user chooses; opening and closing store nothing.
    void openingStoresNothing()
    {
        // Each value here has no list entry: step 12, channel 7 (absent), FM channel 2 (empty),
        // priority 8 and VoxTone 2, which is neither 0 nor 1. recordToBytes compares the whole
        // record, so any write made while opening or closing would show.
        opt().FreStep = 12;
        opt().Tot = 9;
        opt().Pf1Long = 0;
        opt().Pf1Short = 3;
        opt().CurCh = 7;
        opt().CurFmCh = 2;
        opt().PriorityCh = 8;
        opt().VoxTone = 2;
        opt().SpareFlag = 1;
        const QByteArray before = recordToBytes(state.WorkData);
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        QCOMPARE(combo(w, 0)->currentText(), stored(12));
        QCOMPARE(combo(w, 17)->currentText(), stored(7));
        QCOMPARE(combo(w, 18)->currentText(), stored(2));
        QCOMPARE(combo(w, 2)->currentText(), stored(8));
        QVERIFY(!check(w, 0)->isChecked());
        QCOMPARE(recordToBytes(state.WorkData), before);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("CommandClose")), Qt::LeftButton);
        QCOMPARE(recordToBytes(state.WorkData), before);

        // A choice stores what the entry stands for.
        w = open();
        // Setting the index that is already current emits no change, so the list is moved away
        // first. The final choice stores channel 3.
        combo(w, 17)->setCurrentIndex(1);
        combo(w, 17)->setCurrentIndex(0);
        QCOMPARE(opt().CurCh, Int(3));
        QTest::mouseClick(check(w, 0), Qt::LeftButton);
        // VoxTone 2 showed unchecked, so the click stores 1. FreStep keeps its stored 12, because
        // each control writes only its own field.
        QCOMPARE(opt().VoxTone, Int(1));
        QCOMPARE(opt().FreStep, Int(12));
        // Once another entry is stored, the stored entry has nothing to stand for.
        const int entries = combo(w, 0)->count();
        combo(w, 0)->setCurrentIndex(1);
        QCOMPARE(int(opt().FreStep), 1);
        QCOMPARE(combo(w, 0)->count(), entries - 1);
    }

    void showsTheRecord_data()
    {
        QTest::addColumn<int>("combo");
        QTest::addColumn<QString>("shown");
        // Rows pair a combo with the text it shows for the record set below. FreStep 3 shows
        // "12.5K", BeepVolume 2 shows "3", Tot 8 shows "240" and VoxDelay 3 shows "2.0". CurFmCh
        // keeps 4 from init.
        QTest::newRow("squelch") << 1 << "6";
        QTest::newRow("step") << 0 << "12.5K";
        QTest::newRow("beep volume stored one below") << 11 << "3";
        QTest::newRow("tot in seconds") << 19 << "240";
        QTest::newRow("re-key") << 22 << "45";
        QTest::newRow("vox delay") << 25 << "2.0";
        QTest::newRow("current channel") << 17 << "9";
        QTest::newRow("current fm channel") << 18 << "4";
    }

    void showsTheRecord()
    {
        QFETCH(int, combo);
        QFETCH(QString, shown);
        opt().SqlLevel = 6;
        opt().FreStep = 3;
        opt().BeepVolume = 2;
        opt().Tot = 8;
        opt().TotRekey = 45;
        opt().VoxDelay = 3;
        opt().CurCh = 9;
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        QCOMPARE(this->combo(w, combo)->currentText(), shown);
    }

    void showsTextsOfTheLanguage()
    {
        opt().ScreenColor = 1;
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        QCOMPARE(combo(w, 4)->currentText(), state.langText(16044));
        QCOMPARE(control<QLabel>(w, "Label1", 12)->text(), state.langText(16013));
        QCOMPARE(control<QLabel>(w, "Label1", 29)->text(), state.langText(16035));
        QCOMPARE(check(w, 7)->text(), state.langText(16037));
        QCOMPARE(itemTexts(combo(w, 2)).first(), state.langText(14013));

        // The language number and file change and retranslate redraws the texts. ScreenColor still
        // being 1 shows that retranslating writes nothing to the record.
        state.language.number = 2;
        state.language.fileName = languageFileName(2);
        w->retranslate();
        QVERIFY(state.langText(16044) != QStringLiteral("Orange"));
        QCOMPARE(combo(w, 4)->currentText(), state.langText(16044));
        QCOMPARE(control<QLabel>(w, "Label1", 12)->text(), state.langText(16013));
        QCOMPARE(w->windowTitle(), state.langText(16000));
        QCOMPARE(opt().ScreenColor, Int(1));
    }

    void choicesStoreTheirField_data()
    {
        QTest::addColumn<int>("combo");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("id");      // setting whose field changes
        QTest::addColumn<int>("stored");
        // id names the setting whose field changes, and stored is the value written. Usually
        // stored equals position. For pf1, position 3 stores 4. The FM radio list, combo 29,
        // writes setting 46. The priority list begins with an off entry and then channels 3, 5, 9,
        // so position 2 stores 5.
        QTest::newRow("step") << 0 << 8 << 0 << 8;
        QTest::newRow("tail elimination") << 8 << 2 << 8 << 2;
        QTest::newRow("scan mode (held out of view)") << 15 << 2 << 15 << 2;
        QTest::newRow("tot reset") << 23 << 30 << 23 << 30;
        QTest::newRow("pf1 last entry") << 26 << 3 << 26 << 4;
        QTest::newRow("pf2") << 28 << 1 << 28 << 1;
        QTest::newRow("fm radio list") << 29 << 1 << 46 << 1;
        QTest::newRow("priority channel") << 2 << 2 << 2 << 5;
        QTest::newRow("priority off") << 2 << 0 << 2 << 0;
        QTest::newRow("current channel") << 17 << 2 << 17 << 9;
        QTest::newRow("current fm channel") << 18 << 0 << 18 << 1;
    }

    void choicesStoreTheirField()
    {
        QFETCH(int, combo);
        QFETCH(int, position);
        QFETCH(int, id);
        QFETCH(int, stored);
        // PriorityCh starts at 9, so choosing position 0, off, is a real change. Comparing the
        // whole struct against expected, with only that one field changed, proves no other field
        // moves.
        opt().PriorityCh = 9;
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        FunctionSettings expected = opt();
        expected.*optfeat::fieldOf(id) = Int(stored);
        this->combo(w, combo)->setCurrentIndex(position);
        QCOMPARE(opt(), expected);
    }

    void hiddenChoicesStoreNothing()
    {
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        const FunctionSettings before = opt();
        // Combo 7 and check 5 are among the hidden controls. Changing them from code must leave
        // the record as it was.
        combo(w, 7)->setCurrentIndex(1);
        check(w, 5)->click();
        QCOMPARE(opt(), before);
    }

    void checkBoxesStoreTheirField_data()
    {
        QTest::addColumn<int>("check");
        // Check 5 is left out, since hiddenChoicesStoreNothing shows that it stores nothing.
        for (int j : {0, 1, 2, 3, 4, 6, 7})
            QTest::addRow("Check1(%d)", j) << j;
    }

    void checkBoxesStoreTheirField()
    {
        QFETCH(int, check);
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        Int FunctionSettings::*f = optfeat::fieldOf(optfeat::settingIdOfCheck(check));
        QVERIFY(f);
        FunctionSettings expected = opt();
        // A stored 1 flips to 0 and any other value to 1. VoxTone 2, for example, becomes 1.
        expected.*f = Int(expected.*f == 1 ? 0 : 1);
        this->check(w, check)->click();
        QCOMPARE(opt(), expected);
    }

    void outOfViewSettings()
    {
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        for (int i : {2, 7, 15, 26, 27, 28})
            QVERIFY2(combo(w, i)->isHidden(), qPrintable(arrayName("Combo1", i)));
        for (int j : {1, 2, 3, 5, 6})
            QVERIFY2(check(w, j)->isHidden(), qPrintable(arrayName("Check1", j)));
        QVERIFY(!combo(w, 26)->isEnabled() && !combo(w, 27)->isEnabled());
        QVERIFY(check(w, 7)->isEnabled());
        QVERIFY(!combo(w, 0)->isHidden() && !combo(w, 29)->isHidden() && !check(w, 7)->isHidden());
    }

    void displayModeDrivesWorkMode()
    {
        opt().RadioWorkMode = 0;
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        QVERIFY(combo(w, 30)->isHidden());
        QVERIFY(combo(w, 13)->isEnabled());

        // Display mode 1 forces RadioWorkMode to 1, locks combo 13 on that entry and shows combo
        // 30 for ChDispSub.
        combo(w, 3)->setCurrentIndex(1);
        QCOMPARE(opt().ChDispMode, Int(1));
        QCOMPARE(opt().RadioWorkMode, Int(1));
        QCOMPARE(combo(w, 13)->currentIndex(), 1);
        QVERIFY(!combo(w, 13)->isEnabled());
        QVERIFY(!combo(w, 30)->isHidden());
        combo(w, 30)->setCurrentIndex(1);
        QCOMPARE(opt().ChDispSub, Int(1));

        // Back at mode 0, combo 13 unlocks but RadioWorkMode keeps the 1 it was given. Combo 30
        // hides and ChDispSub returns to 0.
        combo(w, 3)->setCurrentIndex(0);
        QVERIFY(combo(w, 13)->isEnabled());
        QCOMPARE(opt().RadioWorkMode, Int(1));
        QVERIFY(combo(w, 30)->isHidden());
        QCOMPARE(opt().ChDispSub, Int(0));
    }

    void skippingThePriorityChannelClearsIt()
    {
        opt().PriorityCh = 5;
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        QCOMPARE(combo(w, 2)->currentText(), QStringLiteral("5"));
        ChannelContext cx{state, &main->ui().prompt()};
        // Marking channel 5 scan-skipped through the channel write-back clears PriorityCh. The
        // open window drops 5 from its list and falls back to the off entry without being
        // reopened.
        QVERIFY(CommitChannelField(cx, 5, FieldScanSkip, 1).ok);
        QCOMPARE(opt().PriorityCh, Int(0));
        QCOMPARE(itemTexts(combo(w, 2)).mid(1), (QStringList{"3", "9"}));
        QCOMPARE(combo(w, 2)->currentIndex(), 0);
    }

    void channelChangesWhileOpen()
    {
        opt().RadioWorkMode = 1;
        opt().FmWorkMode = 1;
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        // The channels change and the write-back moves the settings that named
        // a channel now gone (the current one goes to the highest left): the
        // window shows what the record holds.
        auto change = [this](const QList<int> &channels, const QList<int> &fm) {
            // RecheckChannelDependents runs before channelsRenumbered is emitted, so the window
            // redraws from settings that have already been moved.
            setChannels(state.WorkData, channels, fm);
            RecheckChannelDependents(state.WorkData);
            emit state.notifier().channelsRenumbered();
        };
        change({9, 3}, {4});
        QCOMPARE(opt().CurCh, Int(9));
        // Channel 5 is gone and CurCh becomes 9. The list is in ascending order even though the
        // channels were given as 9, 3.
        QCOMPARE(itemTexts(combo(w, 17)), (QStringList{"3", "9"}));
        QCOMPARE(combo(w, 17)->currentText(), QStringLiteral("9"));
        QVERIFY(combo(w, 17)->isEnabled() && combo(w, 13)->isEnabled());

        // Nothing left: the lists hold only what the record still names, and the
        // work modes drop to their first entry.
        change({}, {});
        QCOMPARE(itemTexts(combo(w, 17)), QStringList{stored(opt().CurCh)});
        QCOMPARE(itemTexts(combo(w, 18)), QStringList{stored(opt().CurFmCh)});
        QVERIFY(!combo(w, 17)->isEnabled() && !combo(w, 13)->isEnabled());
        QVERIFY(!combo(w, 18)->isEnabled() && !combo(w, 14)->isEnabled());
        QCOMPARE(opt().RadioWorkMode, Int(0));
        QCOMPARE(opt().FmWorkMode, Int(0));
        QCOMPARE(combo(w, 13)->currentIndex(), 0);
        QCOMPARE(combo(w, 14)->currentIndex(), 0);

        // Channels come back: the lists open up again.
        change({2}, {6, 7});
        // With channels 2 and FM channels 6, 7 back, CurCh becomes 2 and CurFmCh becomes 6, and
        // the four lists are enabled again.
        QCOMPARE(opt().CurCh, Int(2));
        QCOMPARE(opt().CurFmCh, Int(6));
        QVERIFY(combo(w, 17)->isEnabled() && combo(w, 13)->isEnabled());
        QVERIFY(combo(w, 18)->isEnabled() && combo(w, 14)->isEnabled());
    }

    // A change from elsewhere (another window, undo) reaches the window through
    // the notifier and shows at once; the control the user is using keeps its state.
    void showsChangesFromElsewhere()
    {
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        SettingsWriter writer(state);
        QVERIFY(writer.chooseFunctionEntry(IdFreStep, 4));
        QCOMPARE(combo(w, 0)->currentIndex(), 4);
        QVERIFY(writer.chooseFunctionEntry(settingIdOfCheck(7), 1));
        QVERIFY(check(w, 7)->isChecked());
        QVERIFY(writer.setPowerOnChar(0, QLatin1Char('Q')));
        QCOMPARE(box(w, 0)->text(), QStringLiteral("Q"));
        QVERIFY(combo(w, 30)->isHidden());
        QVERIFY(writer.chooseFunctionEntry(IdChDispMode, 1));
        QCOMPARE(combo(w, 3)->currentIndex(), 1);
        QVERIFY(!combo(w, 30)->isHidden());
        QVERIFY(!combo(w, 13)->isEnabled());

        // An FM channel filled elsewhere joins the FM list.
        QVERIFY(writer.setFmChannel(7, QStringLiteral("90")));
        // FM channel 7 joins the list after 1 and 4.
        QCOMPARE(itemTexts(combo(w, 18)), (QStringList{"1", "4", "7"}));

        // The whole record replaced.
        Configuration other = state.WorkData;
        other.opt().FreStep = 1;
        other.opt().ChDispMode = 0;
        other.opt().CurCh = 9;
        // The record is replaced directly, so documentReplaced is emitted by hand. FreStep 1 shows
        // as index 1, and ChDispMode 0 hides combo 30 again.
        state.WorkData = other;
        emit state.notifier().documentReplaced();
        QCOMPARE(combo(w, 0)->currentIndex(), 1);
        QCOMPARE(combo(w, 17)->currentText(), QStringLiteral("9"));
        QVERIFY(combo(w, 30)->isHidden());
    }

    // The user's own choice writes once and the notifier's redraw leaves the
    // list on that choice.
    void ownChoiceWritesOnce()
    {
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        QSignalSpy spy(&state.notifier(), &RecordNotifier::settingsChanged);
        combo(w, 17)->setCurrentIndex(combo(w, 17)->findText(QStringLiteral("9")));
        QCOMPARE(opt().CurCh, Int(9));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(combo(w, 17)->currentText(), QStringLiteral("9"));
        // Typing a refused character into a power-on box writes nothing.
        opt().PowerOnDisp = kPowerOnTextEntry;
        // PowerOnDisp is written directly, so settingsChanged is emitted by hand to let the window
        // enable the power-on boxes before the spy is reset.
        emit state.notifier().settingsChanged();
        spy.clear();
        box(w, 1)->setFocus();
        QTest::keyClick(box(w, 1), '-');
        QCOMPARE(spy.count(), 0);
        QTest::keyClick(box(w, 1), 'k');
        QCOMPARE(spy.count(), 1);
        // The accepted 'k' is the second box's character, stored at position 1 of the power-on
        // text.
        QCOMPARE(opt().PowerOnText.raw().at(1), 'k');
    }

    void openingWithoutChannels()
    {
        setChannels(state.WorkData, {}, {3});
        opt().RadioWorkMode = 1;
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        // With no channels, combo 17 holds only the stored entry and is disabled, as is combo 13.
        // FM channel 3 is still in use, so the FM list stays enabled.
        QCOMPARE(itemTexts(combo(w, 17)), QStringList{stored(opt().CurCh)});
        QVERIFY(!combo(w, 17)->isEnabled());
        QVERIFY(!combo(w, 13)->isEnabled());
        // Shown as stored; the work mode drops only when channels go while open.
        QCOMPARE(combo(w, 13)->currentIndex(), 1);
        QCOMPARE(opt().RadioWorkMode, Int(1));
        QVERIFY(combo(w, 18)->isEnabled());
    }

    void typingThePowerOnText()
    {
        opt().PowerOnDisp = optfeat::kPowerOnTextEntry;
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        QVERIFY(box(w, 0)->isEnabled());
        box(w, 0)->setFocus();
        type(w, QStringLiteral("AB c"));
        // Each box takes one character and passes the focus on. The space leaves no character, 'c'
        // lands in the third box, and the stored text is padded with spaces to twelve characters.
        QCOMPARE(box(w, 0)->text(), QStringLiteral("A"));
        QCOMPARE(box(w, 1)->text(), QStringLiteral("B"));
        QCOMPARE(box(w, 2)->text(), QStringLiteral("c"));
        QCOMPARE(w->focusWidget(), box(w, 3));
        QCOMPARE(opt().PowerOnText.raw(), QByteArray("ABc         "));

        // Refused keys: punctuation, the clipboard keys.
        type(w, QStringLiteral("-."));
        // Ctrl+V is refused like the punctuation keys: box 3 stays empty and keeps the focus.
        QTest::keyClick(box(w, 3), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box(w, 3)->text(), QString());
        QCOMPARE(w->focusWidget(), box(w, 3));

        // Clearing a box stores a blank in its place.
        box(w, 1)->setFocus();
        box(w, 1)->end(false);
        QTest::keyClick(box(w, 1), Qt::Key_Backspace);
        QCOMPARE(opt().PowerOnText.raw(), QByteArray("A c         "));
    }

    void twelfthCharacterMovesToTheAlarmKey()
    {
        opt().PowerOnDisp = optfeat::kPowerOnTextEntry;
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        box(w, 0)->setFocus();
        type(w, QStringLiteral("HELLO1234567"));
        QCOMPARE(opt().PowerOnText.raw(), QByteArray("HELLO1234567"));
        // After the twelfth box is filled, the focus moves on to check 7.
        QCOMPARE(w->focusWidget(), check(w, 7));
    }

    void singleBoxText()
    {
        opt().PowerOnDisp = optfeat::kPowerOnTextEntry;
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        box(w, 2)->setFocus();
        type(w, QStringLiteral("c"));
        // A character typed only into the third box stores blanks in the positions before it.
        QCOMPARE(opt().PowerOnText.raw(), QByteArray("  c         "));
    }

    void powerOnDisplayLocksTheBoxes()
    {
        opt().PowerOnDisp = optfeat::kPowerOnTextEntry;
        opt().PowerOnText.setWithNul(QByteArray("HI"));
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        QCOMPARE(box(w, 0)->text(), QStringLiteral("H"));
        QCOMPARE(box(w, 1)->text(), QStringLiteral("I"));
        QCOMPARE(box(w, 2)->text(), QString());
        // Opening alone leaves the stored text as it was.
        QCOMPARE(opt().PowerOnText.raw(), QByteArray("HI\0         ", 12));
        combo(w, 12)->setCurrentIndex(0);
        // Choosing PowerOnDisp 0 disables every box and leaves the stored text, NUL included, as
        // it was.
        QCOMPARE(opt().PowerOnDisp, Int(0));
        for (int i = 0; i < optfeat::kPowerOnBoxes; ++i)
            QVERIFY(!box(w, i)->isEnabled());
        QCOMPARE(opt().PowerOnText.raw(), QByteArray("HI\0         ", 12));
    }

    void enterMovesToTheNextControl()
    {
        FunctionSettingsWindow *w = open();
        QVERIFY(w);
        combo(w, 0)->setFocus();
        QTest::keyClick(combo(w, 0), Qt::Key_Return);
        QVERIFY(w->focusWidget() != combo(w, 0));
        // Return only moves the focus, so FreStep keeps the 0 it had.
        QCOMPARE(opt().FreStep, Int(0));
    }
};

QTEST_MAIN(TestOptFeatures)
#include "test_functionsettings.moc"
