// The channel edit window: what it shows of a channel, what each control
// commits, its lists, key filters and focus moves, and how it follows the
// channel table.

#include "channels/channelfixture.h"
#include "channels/ui/channeleditwindow.h"
#include "channels/ui/channelcursor.h"
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/registerchannels.h"
#include "model/conversions.h"
#include "gui/guifixture.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/storedchoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

namespace {

// Stands in for the channel table: the channels the edit window moved it to
// and the channels the record notifier announced.
class FakeTable : public QWidget {
public:
    // Each channel the cursor reports as picked is appended to moves, and each channel the
    // notifier reports as changed is appended to redraws, in arrival order with duplicates kept.
    // Both lambdas use this widget as the context object, so Qt drops the connections when the
    // table is destroyed.
    FakeTable(AppState &s, ChannelCursor &cursor)
    {
        connect(&cursor, &ChannelCursor::picked, this, [this](int ch) { moves << ch; });
        connect(&s.notifier(), &RecordNotifier::channelChanged, this, [this](int ch) { redraws << ch; });
    }
    QList<int> moves;
    QList<int> redraws;
};

// Channel 5: 435.1 MHz with a plus 5 MHz shift and every option set.
Channel sampleChannel()
{
    // The frequency string has eight digits read as three whole MHz and five decimals: "43510000"
    // shows as 435.10000. With OffsetDir 2 and OffsetFre "0500000", the transmit box shows
    // "+5.00000" in offset form or 440.10000 as a frequency (435.1 + 5).
    Channel c = newChannelEntry(5, "43510000");
    c.OffsetDir = 2;
    c.OffsetFre.set("0500000");
    c.ChName.set("AB1");
    // Decode 600 is the list entry "D045I", as toneListHoldsEveryCode checks.
    c.CTCSS_DCS_Decode = 600;
    c.CTCSS_DCS_Encode = 12;
    c.TXPower = 1;
    c.OptSignal = 1;
    c.PTTID = 3;
    c.W_N = 2;
    c.BCLockout = 2;
    c.Reverse_TalkAround = 1;
    c.SignalRelation = 1;
    c.ScanSkip = 1;
    c.VoiceEncrypt = 1;
    c.Whisper = 1;
    c.IdCode.set("12345");
    // A zero limit lets the ID code box take six characters, as showsEveryField and idCodeLimit
    // check.
    c.IdCodeMaxLen = 0;
    return c;
}

} // namespace

// Every test slot builds its own main window through makeMain, after init has started the fixture
// and seeded state, and before cleanup stops it. Tests then reach the controls of the edit window
// by their object names.
class TestChannelEdit : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    // These are references into fx, so they stay valid for the whole life of the test object and
    // always see what the fixture currently holds.
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &main = fx.main;
    // Set only when makeMain(true) registers the table and the main window runs that factory;
    // otherwise it stays null.
    FakeTable *table = nullptr;
    // Parented to the main window and made again by each makeMain, so it never outlives the window
    // it belongs to.
    ChannelCursor *cursor = nullptr;

    // The table factory is registered before registerChannelEdit and load. The state assignments
    // come after load, so the window works on these values whatever load left behind: band 400–470
    // MHz, default preferences, all feature flags cleared, and channels 1, 2, 3 and 5. Channel 4
    // and channel 9 do not exist.
    void makeMain(bool withTable)
    {
        fx.makeMain();
        table = nullptr;
        cursor = new ChannelCursor(main.get());
        if (withTable)
            main->registerWindow(QLatin1String(win::ChannelTable), [this](MainWindow &m) {
                table = new FakeTable(m.state(), *cursor);
                return table;
            });
        registerChannelEdit(*main, *cursor);
        main->load();
        SetBandText(state.band, QStringLiteral("400 - 470 MHz"));
        state.prefs = Preferences{};
        state.featureFlags = {};
        lx::test::putChannels(state.WorkData, {1, 2, 3});
        // Appends channel 5 at slot ChCount and then raises the count, so FindChannel can find it.
        state.WorkData.Ch[state.WorkData.ChCount++] = sampleChannel();
    }

    // Returns null when the child is not a ChannelEditWindow. Showing the window's own channel
    // again makes the controls reflect state the test changed after the window was built.
    ChannelEditWindow *open()
    {
        auto *e = qobject_cast<ChannelEditWindow *>(main->OpenChild(QLatin1String(win::ChannelEdit)));
        if (e)
            e->showChannel(e->channel());
        return e;
    }

    // Shown and active, so that focus moves raise their events.
    void activate()
    {
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }

    // findChild searches every descendant by object name. A missing name is logged before null is
    // returned, so the log says which control the test asked for.
    template <class T>
    T *control(ChannelEditWindow *e, const QString &name)
    {
        auto *c = e->findChild<T *>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    // arrayName builds names such as "Combo2(6)". For example, k = 6 gives the busy lock list.
    QComboBox *combo2(ChannelEditWindow *e, int k) { return control<QComboBox>(e, arrayName("Combo2", k)); }

    // Picks a list entry with the arrow keys, as the user does.
    static void pick(QComboBox *c, int index)
    {
        while (c->currentIndex() < index)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > index)
            QTest::keyClick(c, Qt::Key_Up);
    }

    // The channel must exist. FindChannel gives a negative index for a missing channel, as
    // clearingTheReceiveFrequencyRemovesTheChannel shows.
    const Channel &ch(int no) { return state.WorkData.Ch[FindChannel(state.WorkData, no)]; }

private slots:
    // Runs once, before any test slot.
    void initTestCase() { lx::test::isolateUserSettings(); }

    // Runs before every test slot, so each test starts from a freshly seeded application folder
    // and state.
    void init()
    {
        fx.start();
        lx::test::initState(*dir, state);
    }

    void cleanup()
    {
        fx.stop();
    }

    // Entry 0 is the caller's own text, entries 1 to 50 are tones from 67.0 to 254.1, and entry 51
    // starts the digital codes at D000N. The checked entries run up to D777I at index 1074.
    void toneListHoldsEveryCode()
    {
        const QStringList l = chtable::toneList(QStringLiteral("none"));
        QCOMPARE(l.size(), kToneCodeCount);
        QCOMPARE(l[0], QStringLiteral("none"));
        QCOMPARE(l[1], QStringLiteral("67.0"));
        QCOMPARE(l[50], QStringLiteral("254.1"));
        QCOMPARE(l[51], QStringLiteral("D000N"));
        QCOMPARE(l[600], QStringLiteral("D045I"));
        QCOMPARE(l[1074], QStringLiteral("D777I"));
        QCOMPARE(chtable::toneList(QStringLiteral("x"))[0], QStringLiteral("x"));
    }

    // The pattern pads to three whole digits and five decimals and rounds at the fifth: "43.5"
    // gives 043.50000, and "435.123456" gives 435.12346. Empty text and text that is not a number
    // come back unchanged.
    void typedFrequencyPattern_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "435.1" << "435.10000";
        QTest::newRow("small") << "43.5" << "043.50000";
        QTest::newRow("rounds") << "435.123456" << "435.12346";
        QTest::newRow("whole") << "5" << "005.00000";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("not a number") << "4.3.5" << "4.3.5";
    }

    void typedFrequencyPattern()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(frequencyPattern(typed), shown);
    }

    // The transmit box and the caption of its label depend on UseOffset: 440.10000 as a frequency,
    // or "+5.00000" as a shift from 435.1.
    void showsEveryField_data()
    {
        QTest::addColumn<bool>("useOffset");
        QTest::addColumn<QString>("tx");
        QTest::addColumn<int>("txLabel");
        QTest::newRow("frequency") << false << "440.10000" << 15003;
        QTest::newRow("offset") << true << "+5.00000" << 15100;
    }

    // Feature flag 2 is set so that the voice encryption box is enabled here;
    // featureFlagTwoLocksVoiceEncryption covers the locked case.
    void showsEveryField()
    {
        QFETCH(bool, useOffset);
        QFETCH(QString, tx);
        QFETCH(int, txLabel);
        makeMain(false);
        state.prefs.UseOffset = useOffset;
        state.featureFlags[2] = 1;
        auto *e = open();
        QVERIFY(e);
        e->showChannel(5);
        QCOMPARE(control<QComboBox>(e, "Combo1")->currentText(), QStringLiteral("5"));
        QCOMPARE(control<QLineEdit>(e, "Text1")->text(), QStringLiteral("435.10000"));
        QCOMPARE(control<QLineEdit>(e, "Text2")->text(), tx);
        QCOMPARE(control<QLabel>(e, "Label2(1)")->text(), state.langText(txLabel));
        QString name;
        for (int i = 0; i < 8; ++i)
            name += control<QLineEdit>(e, arrayName("Text3", i))->text() + QLatin1Char('|');
        // The name "AB1" spreads one character per box, and the five unused boxes are left empty.
        QCOMPARE(name, QStringLiteral("A|B|1||||||"));
        // These are the expected indices for Combo2(0) to Combo2(9): decode, encode, power,
        // signalling, PTT ID, spacing, busy lock, reverse, auto dial and relation. For each of
        // them the index equals the value stored in sampleChannel.
        const QList<int> shown{600, 12, 1, 1, 3, 2, 2, 1, 0, 1};
        for (int k = 0; k < 10; ++k)
            QVERIFY2(combo2(e, k)->currentIndex() == shown[k] && combo2(e, k)->isEnabled(), qPrintable(QString::number(k)));
        QCOMPARE(combo2(e, 0)->currentText(), QStringLiteral("D045I"));
        QCOMPARE(combo2(e, 0)->itemText(0), state.langText(15030));
        // The busy lock list has three entries because channel 5 has a decode tone; without one it
        // has two.
        QCOMPARE(combo2(e, 6)->count(), 3);
        // Check1(0) to Check1(6) in order; scan skip, voice encryption and whisper are checked for
        // channel 5.
        const QList<bool> checked{true, true, false, false, false, true, false};
        for (int j = 0; j < 7; ++j)
            QCOMPARE(control<QCheckBox>(e, arrayName("Check1", j))->isChecked(), checked[j]);
        // Reverse/talkaround set: talkaround is offered, the scrambler is not.
        QVERIFY(control<QCheckBox>(e, "Check1(3)")->isEnabled());
        QVERIFY(!control<QCheckBox>(e, "Check1(4)")->isEnabled());
        QVERIFY(control<QCheckBox>(e, "Check1(1)")->isEnabled());
        QCOMPARE(control<QLineEdit>(e, "Text4")->text(), QStringLiteral("12345"));
        // Six characters are allowed because sampleChannel sets IdCodeMaxLen to 0.
        QCOMPARE(control<QLineEdit>(e, "Text4")->maxLength(), 6);
        QCOMPARE(e->windowTitle(), state.langText(15000));
        QVERIFY(control<QPushButton>(e, "CommandHelp")->isVisibleTo(e));  // the manual has its page
    }

    // Emitting useOffsetChanged only redraws the transmit box between its shift and frequency
    // forms. The preference is set before each emit so that both agree, and the record must come
    // out equal to its copy taken before the switches.
    void switchingTheHabitConvertsTheTransmitBox()
    {
        makeMain(false);
        state.prefs.UseOffset = true;
        auto *e = open();
        e->showChannel(5);
        const Channel before = ch(5);
        auto *text2 = control<QLineEdit>(e, "Text2");
        QCOMPARE(text2->text(), QStringLiteral("+5.00000"));
        state.prefs.UseOffset = false;
        emit main->useOffsetChanged(false);
        QCOMPARE(text2->text(), QStringLiteral("440.10000"));
        QCOMPARE(control<QLabel>(e, "Label2(1)")->text(), state.langText(15003));
        state.prefs.UseOffset = true;
        emit main->useOffsetChanged(true);
        QCOMPARE(text2->text(), QStringLiteral("+5.00000"));
        QVERIFY(ch(5) == before);
    }

    // These rows trace channel 5 as loaded. Picking entry 0 stores 0, and PTT ID entry 1 stores 1.
    // A click flips a check box: scan skip goes from 1 to 0, transmit inhibit from 0 to 1, and
    // whisper from 1 to 0.
    void listAndCheckCommits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");  // list entry, or -1 to click the check box
        QTest::addColumn<int>("member");  // index in kChInts
        QTest::addColumn<int>("stored");
        // Channel 5 as loaded: power 1, signalling 1, PTT ID 3, spacing 2, ...
        QTest::newRow("power") << "Combo2(2)" << 0 << 16 << 0;
        QTest::newRow("signalling") << "Combo2(3)" << 0 << 13 << 0;
        QTest::newRow("ptt id") << "Combo2(4)" << 1 << 10 << 1;
        QTest::newRow("spacing") << "Combo2(5)" << 0 << 12 << 0;
        QTest::newRow("busy lock") << "Combo2(6)" << 0 << 5 << 0;
        QTest::newRow("reverse") << "Combo2(7)" << 0 << 6 << 0;
        QTest::newRow("relation") << "Combo2(9)" << 0 << 20 << 0;
        QTest::newRow("scan skip") << "Check1(0)" << -1 << 18 << 0;
        QTest::newRow("tx inhibit") << "Check1(2)" << -1 << 7 << 1;
        QTest::newRow("talkaround") << "Check1(3)" << -1 << 8 << 1;
        QTest::newRow("whisper") << "Check1(5)" << -1 << 11 << 0;
        QTest::newRow("compander") << "Check1(6)" << -1 << 14 << 1;
    }

    // The record is read right after the pick or click, with no Enter and no focus change, so
    // these controls commit on their own. kChInts[member].field is a pointer to a member, applied
    // to channel 5 with .*.
    void listAndCheckCommits()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(int, member);
        QFETCH(int, stored);
        makeMain(false);
        auto *e = open();
        e->showChannel(5);
        if (index < 0)
            control<QCheckBox>(e, name)->click();
        else
            pick(control<QComboBox>(e, name), index);
        QCOMPARE(int(ch(5).*kChInts[member].field), stored);
    }

    // Channel 2 starts with two busy lock entries. Decode entry 1 stores decode 1, copies it to
    // encode, and adds the third lock entry. Lock entry 2 stores 2, and turning the tone back off
    // drops the stored lock to 1.
    void decodeToneAlsoSetsEncodeAndOffersToneLock()
    {
        makeMain(false);
        auto *e = open();
        e->showChannel(2);  // tones off, busy lock off
        QCOMPARE(combo2(e, 6)->count(), 2);
        pick(combo2(e, 0), 1);
        QCOMPARE(int(ch(2).CTCSS_DCS_Decode), 1);
        QCOMPARE(int(ch(2).CTCSS_DCS_Encode), 1);
        QCOMPARE(combo2(e, 1)->currentText(), QStringLiteral("67.0"));
        QCOMPARE(combo2(e, 6)->count(), 3);
        pick(combo2(e, 6), 2);
        QCOMPARE(int(ch(2).BCLockout), 2);
        // Switching the decode tone off takes the tone lock away again.
        pick(combo2(e, 0), 0);
        QCOMPARE(int(ch(2).BCLockout), 1);
        QCOMPARE(combo2(e, 6)->count(), 2);
        QCOMPARE(combo2(e, 6)->currentIndex(), 1);
    }

    // Showing a channel never changes it: a lock the list does not offer is
    // shown as the stored value and kept until the user picks an entry.
    void busyLockTheListLacksIsShownAsStored_data()
    {
        // Decode 5 with lock 3 is a value the list does not offer. Lock 2 with decode 0 is tone
        // lock without any tone.
        QTest::addColumn<int>("decode");
        QTest::addColumn<int>("lock");
        QTest::newRow("reserved value") << 5 << 3;
        QTest::newRow("tone lock without a tone") << 0 << 2;
    }
    void busyLockTheListLacksIsShownAsStored()
    {
        QFETCH(int, decode);
        QFETCH(int, lock);
        makeMain(false);
        Channel &three = state.WorkData.Ch[FindChannel(state.WorkData, 3)];
        three.CTCSS_DCS_Decode = Int(decode);
        three.BCLockout = Int(lock);
        // The whole configuration is copied, so any write made merely by showing the channel makes
        // the equality check fail.
        const Configuration before = state.WorkData;
        auto *e = open();
        e->showChannel(3);
        QCOMPARE(combo2(e, 6)->currentText(), storedEntryText(state, lock));
        QVERIFY(state.WorkData == before);
        pick(combo2(e, 6), 1);
        QCOMPARE(int(ch(3).BCLockout), 1);
    }

    // Code is zero-based: Code[1] is code 2 and Code[4] is code 5. Only codes with a nonzero
    // length are listed after entry 0, so the list holds entry 0, "2", "5" and the stored code 3,
    // four entries in all.
    void autoDialListsTheDefinedCodes()
    {
        makeMain(false);
        state.WorkData.dtmf().Code[1].CodeLen = 3;  // code 2
        state.WorkData.dtmf().Code[4].CodeLen = 1;  // code 5
        state.WorkData.Ch[FindChannel(state.WorkData, 3)].Call = 3;
        auto *e = open();
        e->showChannel(3);
        QComboBox *c = combo2(e, 8);
        QCOMPARE(c->count(), 4);
        QCOMPARE(c->itemText(0), state.langText(14013));
        QCOMPARE(c->itemText(1), QStringLiteral("2"));
        QCOMPARE(c->itemText(2), QStringLiteral("5"));
        // Code 3 holds no digits: the channel's value shows as stored.
        QCOMPARE(c->itemText(3), state.langText(28400).arg(3));
        QCOMPARE(c->currentIndex(), 3);
        // Entry 2 stores its code number 5, not the list index; entry 0 stores 0.
        pick(c, 2);
        QCOMPARE(int(ch(3).Call), 5);
        pick(c, 0);
        QCOMPARE(int(ch(3).Call), 0);
    }

    // Setting ChCount to 0 empties the channel list, so channel 1 becomes the only record, placed
    // inside the 245–246 MHz band.
    void narrowBandOffersOneSpacing()
    {
        makeMain(false);
        SetBandText(state.band, QStringLiteral("245 - 246 MHz"));
        state.WorkData.ChCount = 0;
        Channel c = newChannelEntry(1, "24510000");
        c.W_N = 2;
        state.WorkData.Ch[state.WorkData.ChCount++] = c;
        auto *e = open();
        e->showChannel(1);
        QCOMPARE(combo2(e, 5)->itemText(0), state.langText(15040));
        QCOMPARE(combo2(e, 5)->count(), 2);  // and the stored 2
        QCOMPARE(combo2(e, 5)->currentText(), state.langText(28400).arg(2));
    }

    // The stored value still shows as checked; only the box is locked.
    void featureFlagTwoLocksVoiceEncryption()
    {
        makeMain(false);
        state.featureFlags[2] = 0;
        auto *e = open();
        e->showChannel(5);
        auto *box = control<QCheckBox>(e, "Check1(1)");
        QVERIFY(box->isChecked());
        QVERIFY(!box->isEnabled());
    }

    // Combo1 lists 128 channel entries and then "VFO". Picking that last entry makes the window
    // report channel 129, which has no name boxes and no scan skip but keeps its power list.
    void vfoHasNoNameNorScanSkip()
    {
        makeMain(false);
        Channel vfo = newChannelEntry(kVfoChannel, "44000000");
        state.WorkData.Ch[state.WorkData.ChCount++] = vfo;
        auto *e = open();
        auto *c1 = control<QComboBox>(e, "Combo1");
        QCOMPARE(c1->count(), 129);
        QCOMPARE(c1->itemText(128), QStringLiteral("VFO"));
        pick(c1, 128);
        QCOMPARE(e->channel(), 129);
        QCOMPARE(control<QLineEdit>(e, "Text1")->text(), QStringLiteral("440.00000"));
        for (int i = 0; i < 8; ++i)
            QVERIFY(!control<QLineEdit>(e, arrayName("Text3", i))->isEnabled());
        QVERIFY(!control<QCheckBox>(e, "Check1(0)")->isEnabled());
        QVERIFY(combo2(e, 2)->isEnabled());
    }

    // A missing channel enables only the receive box, and its lists show a blank entry. Enter on a
    // valid frequency creates the record, mirrors it in the transmit box (no shift), and resets
    // the lists and the ID code (limit 3) to their first values.
    void missingChannelIsCreatedByItsReceiveFrequency()
    {
        makeMain(false);
        auto *e = open();
        e->showChannel(9);
        QVERIFY(control<QLineEdit>(e, "Text1")->isEnabled());
        QVERIFY(!control<QLineEdit>(e, "Text2")->isEnabled());
        QVERIFY(!control<QLineEdit>(e, "Text4")->isEnabled());
        QVERIFY(!combo2(e, 2)->isEnabled());
        QCOMPARE(combo2(e, 2)->currentText(), QStringLiteral(" "));
        QVERIFY(!control<QCheckBox>(e, "Check1(5)")->isEnabled());
        // Nothing a disabled list shows is ever committed.
        QTest::keyClicks(control<QLineEdit>(e, "Text1"), QStringLiteral("435.2"));
        QTest::keyClick(control<QLineEdit>(e, "Text1"), Qt::Key_Return);
        QVERIFY(FindChannel(state.WorkData, 9) >= 0);
        QCOMPARE(ch(9).RxFre.text(), QStringLiteral("43520000"));
        QCOMPARE(control<QLineEdit>(e, "Text2")->text(), QStringLiteral("435.20000"));
        QVERIFY(control<QLineEdit>(e, "Text2")->isEnabled());
        // The lists got their own first entries back.
        QCOMPARE(combo2(e, 2)->currentText(), state.langText(15046));
        QCOMPARE(combo2(e, 0)->currentText(), state.langText(15030));
        QCOMPARE(control<QLineEdit>(e, "Text4")->text(), QStringLiteral("000"));
        QCOMPARE(control<QLineEdit>(e, "Text4")->maxLength(), 3);
    }

    // The prompts column lists the prompt ids raised, separated by spaces, and is empty when none
    // are raised. Refused keys never reach the box. For example, "43a5+" becomes 435. Values
    // outside 400–470 are clamped to the band edge with prompt 9021: 480 gives 470.00000, and "-1"
    // loses its sign and gives 400.00000.
    void textCommits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("useOffset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");   // the box after the commit
        QTest::addColumn<QString>("prompts");
        QTest::newRow("rx") << "Text1" << false << "436" << "436.00000" << "";
        QTest::newRow("rx above band") << "Text1" << false << "480" << "470.00000" << "9021";
        QTest::newRow("rx letters refused") << "Text1" << false << "43a5+" << "435.00000" << "";
        QTest::newRow("tx") << "Text2" << false << "436.5" << "436.50000" << "";
        QTest::newRow("tx sign refused, below band") << "Text2" << false << "-1" << "400.00000" << "9021";
        QTest::newRow("offset plus") << "Text2" << true << "+2" << "+2.00000" << "";
        QTest::newRow("id code") << "Text4" << false << "12a3" << "123" << "";
        // A code shorter than the channel's limit is stored as zeros.
        QTest::newRow("id code too short") << "Text4" << false << "12" << "000" << "";
    }

    // The box is cleared first so that the typed text replaces, rather than extends, what channel
    // 3 showed.
    void textCommits()
    {
        QFETCH(QString, box);
        QFETCH(bool, useOffset);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, prompts);
        makeMain(false);
        state.prefs.UseOffset = useOffset;
        auto *e = open();
        e->showChannel(3);
        auto *edit = control<QLineEdit>(e, box);
        edit->clear();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), shown);
        QStringList asked;
        for (int id : ui.prompts.ids())
            asked << QString::number(id);
        QCOMPARE(asked.join(QLatin1Char(' ')), prompts);
        // The box shows what the record holds.
        e->showChannel(3);
        QCOMPARE(edit->text(), shown);
    }

    // The box limit is the stored limit, 6 when that limit is 0, or the length of a longer stored
    // code: five digits under a limit of 3 allow 5, so the stored code is never cut.
    void idCodeLimit_data()
    {
        QTest::addColumn<int>("maxLen");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("limit");
        QTest::newRow("table channel") << 3 << "123" << 3;
        QTest::newRow("no limit") << 0 << "123" << 6;
        QTest::newRow("longer code than the limit") << 3 << "12345" << 5;
    }

    void idCodeLimit()
    {
        QFETCH(int, maxLen);
        QFETCH(QString, stored);
        QFETCH(int, limit);
        makeMain(false);
        Channel &c = state.WorkData.Ch[FindChannel(state.WorkData, 5)];
        c.IdCodeMaxLen = Int(maxLen);
        c.IdCode.set(stored.toLatin1());
        auto *e = open();
        e->showChannel(5);
        auto *t4 = control<QLineEdit>(e, "Text4");
        QCOMPARE(t4->text(), stored);
        QCOMPARE(t4->maxLength(), limit);
        // Enter walks on through the form and stores what the box holds.
        QTest::keyClick(t4, Qt::Key_Return);
        QCOMPARE(ch(5).IdCode.text(), stored);
    }

    // Each accepted letter moves focus to the next box, and refused keys leave it where it is. The
    // trace runs: A fills box 0, Z fills box 1, and Backspace empties box 2, which held "1". The
    // stored name is padded with spaces to eight bytes, and Enter moves on to box 3.
    void nameIsTypedAcrossTheBoxes()
    {
        makeMain(false);
        activate();
        auto *e = open();
        e->showChannel(5);
        auto *first = control<QLineEdit>(e, "Text3(0)");
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        QTest::keyClick(first, Qt::Key_A);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period);  // refused, focus stays
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);   // refused too
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(e, "Text3(1)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);  // box 2 emptied
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QByteArray(ch(5).ChName.raw()), QByteArray("AZ      "));
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(e, "Text3(3)"));
    }

    // Lowercase keys are stored as uppercase. The ninth key replaces the character in the last box
    // instead of moving on, so "h" gives way to "7" and the decode tone after the name is
    // untouched.
    void ninthNameCharacterStaysInTheName()
    {
        makeMain(false);
        activate();
        auto *e = open();
        e->showChannel(5);
        const Int decode = ch(5).CTCSS_DCS_Decode;
        auto *first = control<QLineEdit>(e, "Text3(0)");
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        for (char c : QByteArray("abcdefgh7"))
            QTest::keyClick(QApplication::focusWidget(), c);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(e, "Text3(7)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QByteArray(ch(5).ChName.raw()), QByteArray("ABCDEFG7"));
        QCOMPARE(ch(5).CTCSS_DCS_Decode, decode);
    }

    // An angle delta of -120 is one downward notch of a standard wheel. Moving focus to Text1
    // afterwards triggers the commit that leaving a list does, so any change made by the wheel
    // would reach the record.
    void wheelOverAListChangesNothing()
    {
        makeMain(false);
        activate();
        auto *e = open();
        e->showChannel(5);
        const Channel before = ch(5);
        for (int k = 0; k < 10; ++k) {
            QComboBox *c = combo2(e, k);
            c->setFocus();
            const QPointF at(c->width() / 2.0, c->height() / 2.0);
            QWheelEvent we(at, c->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
            QApplication::sendEvent(c, &we);
        }
        control<QLineEdit>(e, "Text1")->setFocus();  // leaving a list commits what it shows
        QVERIFY(ch(5) == before);
    }

    // The expected text comes from TxColumnText on the record itself, so the check holds whatever
    // an unsigned "5" was stored as.
    void offsetWithoutSignShowsTheRecordAfterTheHabitChanges()
    {
        makeMain(false);
        state.prefs.UseOffset = true;
        auto *e = open();
        e->showChannel(5);
        auto *text2 = control<QLineEdit>(e, "Text2");
        text2->clear();
        QTest::keyClicks(text2, QStringLiteral("5"));
        QTest::keyClick(text2, Qt::Key_Return);
        state.prefs.UseOffset = false;
        emit main->useOffsetChanged(false);
        auto txOf = [this] {
            const Channel &c = ch(5);
            return TxColumnText(c.RxFre.text(), c.OffsetFre.text(), c.OffsetDir, false, state.band);
        };
        const QString stored = txOf();
        QCOMPARE(text2->text(), stored);
        // Enter in the box stores what it shows: the transmit frequency stays.
        QTest::keyClick(text2, Qt::Key_Return);
        QCOMPARE(txOf(), stored);
    }

    // No Enter and no move away from box 2 happen, yet the record already holds "X Y     ". The
    // empty box 1 is stored as a space.
    void nameWithAGap()
    {
        makeMain(false);
        activate();
        auto *e = open();
        e->showChannel(2);
        auto *b0 = control<QLineEdit>(e, "Text3(0)");
        auto *b2 = control<QLineEdit>(e, "Text3(2)");
        for (int i = 0; i < 8; ++i)
            control<QLineEdit>(e, arrayName("Text3", i))->clear();
        b0->setFocus();
        QTRY_VERIFY(b0->hasFocus());
        QTest::keyClick(b0, Qt::Key_X);
        b2->setFocus();
        QTRY_VERIFY(b2->hasFocus());
        QTest::keyClick(b2, Qt::Key_Y);
        QCOMPARE(QByteArray(ch(2).ChName.raw()), QByteArray("X Y     "));
    }

    // "42" is shorter than the limit, so "000" is stored. In the chain of check boxes, Enter skips
    // Check1(1), which is locked because makeMain clears feature flag 2.
    void enterInIdCodeMovesToScanSkip()
    {
        makeMain(false);
        activate();
        auto *e = open();
        e->showChannel(5);
        auto *t4 = control<QLineEdit>(e, "Text4");
        t4->setFocus();
        QTRY_VERIFY(t4->hasFocus());
        t4->clear();
        QTest::keyClicks(t4, QStringLiteral("42"));
        QTest::keyClick(t4, Qt::Key_Return);
        QCOMPARE(ch(5).IdCode.text(), QStringLiteral("000"));
        QCOMPARE(QApplication::focusWidget(), control<QCheckBox>(e, "Check1(0)"));
        // Enter moves on from a check box too, over the ones that are locked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), control<QCheckBox>(e, "Check1(2)"));
        QCOMPARE(int(ch(5).ScanSkip), 1);  // Enter is no click
    }

    // Typing replaces the selection, and moving focus commits it. The transmit frequency is read
    // back through TxColumnText in frequency form so that it can be compared as a plain number.
    void leavingOrClosingCommitsTypedValue()
    {
        makeMain(false);
        activate();
        auto *e = open();
        e->showChannel(5);
        auto *t1 = control<QLineEdit>(e, "Text1");
        t1->setFocus();
        QTRY_VERIFY(t1->hasFocus());
        t1->selectAll();
        QTest::keyClicks(t1, QStringLiteral("436"));
        control<QLineEdit>(e, "Text2")->setFocus();
        QCOMPARE(ch(5).RxFre.text(), QStringLiteral("43600000"));
        // A value still being typed when a save starts is committed first.
        auto *t2 = control<QLineEdit>(e, "Text2");
        QTRY_VERIFY(t2->hasFocus());
        t2->selectAll();
        QTest::keyClicks(t2, QStringLiteral("437"));
        main->commitOpenEditors();
        QCOMPARE(TxColumnText(ch(5).RxFre.text(), ch(5).OffsetFre.text(), ch(5).OffsetDir, false, state.band),
                 QStringLiteral("437.00000"));
        // And closing commits too.
        t2->selectAll();
        QTest::keyClicks(t2, QStringLiteral("438"));
        control<QPushButton>(e, "CommandClose")->click();
        // Closing may finish later, so QTRY waits until the child is gone before checking the
        // committed value.
        QTRY_VERIFY(!main->childByName(QLatin1String(win::ChannelEdit)));
        QCOMPARE(TxColumnText(ch(5).RxFre.text(), ch(5).OffsetFre.text(), ch(5).OffsetDir, false, state.band),
                 QStringLiteral("438.00000"));
    }

    // setModified(false) makes the empty box look untouched. On focus it fills with the receive
    // frequency, and leaving stores that frequency with OffsetDir 0.
    void emptyTransmitBoxTakesTheReceiveFrequency()
    {
        makeMain(false);
        activate();
        auto *e = open();
        e->showChannel(5);
        auto *t2 = control<QLineEdit>(e, "Text2");
        t2->clear();
        t2->setModified(false);
        t2->setFocus();
        QTRY_VERIFY(t2->hasFocus());
        QCOMPARE(t2->text(), QStringLiteral("435.10000"));
        // Leaving it stores that frequency: no shift any more.
        control<QLineEdit>(e, "Text4")->setFocus();
        QTRY_COMPARE(int(ch(5).OffsetDir), 0);
        QCOMPARE(t2->text(), QStringLiteral("435.10000"));
    }

    // The English title is captured before the language switch. retranslate must re-read every
    // caption, including list entries such as power entry 1.
    void captionsFollowTheLanguage()
    {
        makeMain(false);
        auto *e = open();
        const QString english = e->windowTitle();
        state.language.number = 2;
        state.language.fileName = languageFileName(2);
        e->retranslate();
        QCOMPARE(e->windowTitle(), state.langText(15000));
        QVERIFY(e->windowTitle() != english);
        QCOMPARE(control<QLabel>(e, "Label3(9)")->text(), state.langText(15022));
        QCOMPARE(control<QCheckBox>(e, "Check1(6)")->text(), state.langText(15020));
        QCOMPARE(combo2(e, 2)->itemText(1), state.langText(15044));
        QCOMPARE(control<QPushButton>(e, "CommandClose")->text(), state.langText(9023));
    }

    // An empty receive frequency deletes the record, and the window then returns to its
    // missing-channel form.
    void clearingTheReceiveFrequencyRemovesTheChannel()
    {
        makeMain(false);
        auto *e = open();
        e->showChannel(2);
        auto *t1 = control<QLineEdit>(e, "Text1");
        t1->clear();
        QTest::keyClick(t1, Qt::Key_Return);
        QVERIFY(FindChannel(state.WorkData, 2) < 0);
        QVERIFY(!control<QLineEdit>(e, "Text2")->isEnabled());
        QCOMPARE(t1->text(), QString());
    }

    // Combo1 entry 1 is channel 2, so picking it reports exactly one move, to 2. One power commit
    // raises exactly one redraw for channel 2, and the window stays on that channel.
    void followsTheTable()
    {
        makeMain(true);
        QVERIFY(table);
        cursor->tableAt(5);
        auto *e = open();
        QCOMPARE(e->channel(), 5);
        // The table moves: the window follows.
        cursor->tableAt(3);
        QCOMPARE(e->channel(), 3);
        QCOMPARE(control<QComboBox>(e, "Combo1")->currentText(), QStringLiteral("3"));
        // A channel picked here moves the table with it.
        pick(control<QComboBox>(e, "Combo1"), 1);
        QCOMPARE(table->moves, QList<int>{2});
        QCOMPARE(e->channel(), 2);
        // A commit here redraws the table row and keeps the window on it.
        table->redraws.clear();
        pick(combo2(e, 2), 1);
        QCOMPARE(int(ch(2).TXPower), 1);
        QCOMPARE(table->redraws, QList<int>{2});
        QCOMPARE(e->channel(), 2);
    }

    // With no table open, the window starts at channel 1 (400.10000). A second OpenChild returns
    // the same window instead of opening another.
    void withoutTableStartsAtChannelOne()
    {
        makeMain(false);
        QVERIFY(!main->childByName(QLatin1String(win::ChannelTable)));
        auto *e = open();
        QVERIFY(e);
        QCOMPARE(e->objectName(), QStringLiteral("FrmCHInfoEdit"));
        QCOMPARE(e->channel(), 1);
        QCOMPARE(control<QLineEdit>(e, "Text1")->text(), QStringLiteral("400.10000"));
        QVERIFY(main->OpenChild(QLatin1String(win::ChannelEdit)) == e);  // at most one
    }
};

// QTEST_MAIN supplies main() with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestChannelEdit)
#include "test_channeledit.moc"
