// A stored value that a list cannot show appears in every window as an entry
// of its own, "N (stored)", selected; opening and closing the window leaves
// the record as it was.

#include "guifixture.h"
#include "app/allwindows.h"
#include "editors/ui/modelinfodialog.h"
#include "model/functionsettingslists.h"
#include "state/appstate.h"
#include "state/datafile.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace lx;

namespace {

using Setter = std::function<void(Configuration &)>;

// One stored value outside its list: where it shows, and what it shows.
struct Case {
    // Row label of the data-driven test, which QtTest prints when that row fails.
    QString name;
    // The win:: name passed to OpenChild to open the window that holds the control.
    const char *window;
    // Object name of the combo box looked up with findChild once the window is open, such as
    // "Combo2(3)".
    QString control;
    // Writes the out-of-list value into the record. It runs before the window opens, so the window
    // meets the value when it first fills its lists.
    Setter set;
    QString shown;  // the number inside "N (stored)"
};

// Every case edits the first channel. windowShowsStoredValue checks that ChCount is above zero
// before any setter runs.
Channel &firstChannel(Configuration &d) { return d.Ch[0]; }

// Builds the whole table on each call. Both the _data function and the test call it, and a row
// carries only an index, so the order must come out the same every time.
QList<Case> cases()
{
    QList<Case> l;
    // Turns a combo index into a control name. For example, channel("edit power", 2,
    // &Channel::TXPower, 5) gives control "Combo2(2)", a setter storing 5 into the first channel's
    // TXPower, and the shown text "5".
    auto channel = [&l](const char *name, int combo, Int Channel::*field, int value) {
        l << Case{QString::fromLatin1(name), win::ChannelEdit, QStringLiteral("Combo2(%1)").arg(combo),
                  [field, value](Configuration &d) { firstChannel(d).*field = Int(value); }, QString::number(value)};
    };
    channel("edit decode", 0, &Channel::CTCSS_DCS_Decode, 2000);
    channel("edit encode", 1, &Channel::CTCSS_DCS_Encode, 3000);
    channel("edit power", 2, &Channel::TXPower, 5);
    channel("edit signalling", 3, &Channel::OptSignal, 4);
    channel("edit ptt id", 4, &Channel::PTTID, 9);
    channel("edit spacing", 5, &Channel::W_N, 7);
    channel("edit reverse", 7, &Channel::Reverse_TalkAround, 3);
    channel("edit auto-dial", 8, &Channel::Call, 10);  // code 10 holds no digits
    channel("edit relation", 9, &Channel::SignalRelation, 6);

    // Every fixed list of the function settings, and the channel lists.
    using namespace optfeat;
    // Walks every function-settings combo. A combo whose setting id has no field in
    // FunctionSettings yields no case.
    for (int i = 0; i < kComboCount; ++i) {
        const int id = settingIdOfCombo(i);
        Int FunctionSettings::*field = fieldOf(id);
        if (!field)
            continue;
        // Channel lists get 200 and fixed lists get 99. The same number is stored and is expected
        // inside the entry text.
        const int value = isChannelList(i) ? 200 : 99;
        l << Case{QStringLiteral("function Combo1(%1)").arg(i), win::OptFeatures, QStringLiteral("Combo1(%1)").arg(i),
                  [field, value](Configuration &d) { d.opt().*field = Int(value); }, QString::number(value)};
    }

    // Unlike the channel helper, this one takes the stored value and the shown number separately,
    // because the timing lists show a scaled number.
    auto dtmf = [&l](const char *control, Int DtmfSettings::*field, int value, int shown) {
        l << Case{QStringLiteral("dtmf %1").arg(QLatin1String(control)), win::Dtmf, QString::fromLatin1(control),
                  [field, value](Configuration &d) { d.dtmf().*field = Int(value); }, QString::number(shown)};
    };
    // The timing lists count milliseconds, 50 to a stored unit.
    dtmf("Combo1(0)", &DtmfSettings::DtmfRate, 99, 4950);
    // Same scaling as the rate: 99 stored units times 50 gives the 4950 in the entry.
    dtmf("Combo1(1)", &DtmfSettings::FirstDigitTime, 99, 4950);
    dtmf("Combo1(2)", &DtmfSettings::FirstDigitDelay, 99, 4950);
    dtmf("Combo1(3)", &DtmfSettings::StarHashTime, 99, 4950);
    // From here on each list shows the stored number unchanged, so value and shown agree.
    dtmf("Combo1(4)", &DtmfSettings::DKey, 40, 40);
    dtmf("Combo2(0)", &DtmfSettings::DtmfSignal, 5, 5);
    dtmf("Combo2(1)", &DtmfSettings::CallAlert, 5, 5);
    dtmf("Combo2(2)", &DtmfSettings::AutoAnswer, 5, 5);
    dtmf("Combo2(3)", &DtmfSettings::SepCode, 20, 20);
    dtmf("Combo2(4)", &DtmfSettings::GroupCode, 9, 9);
    dtmf("Combo2(5)", &DtmfSettings::AutoResetTime, 30, 30);
    return l;
}

} // namespace

// Each test builds its own main window through the fixture, and cleanup stops the fixture so the
// next row starts afresh.
class TestStoredValues : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture f;

    // Sets the DTMF feature flag before makeMain and load so that window can be opened. Registers
    // every window, then closes whatever load opened, so each test opens only the window it
    // checks.
    MainWindow &open()
    {
        f.start();
        f.state.featureFlags[3] = 1;  // the DTMF window too
        MainWindow &w = f.makeMain();
        w.setRadioLink(new RadioLink(w));
        registerAllWindows(w);
        w.load();
        // Lets the events posted during load run before the windows are closed.
        QApplication::processEvents();
        w.closeAllWindows();
        return w;
    }
    // Expected entry text: language string 28400 with n filled in for its %1. The check therefore
    // follows whatever text the current language gives.
    QString stored(const QString &n) const { return f.state.langText(28400).arg(n); }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }
    void cleanup() { f.stop(); }

    // The row holds an index rather than the Case, because a Case carries a std::function. The
    // test looks the case up again by that index.
    void windowShowsStoredValue_data()
    {
        QTest::addColumn<int>("at");
        const QList<Case> l = cases();
        for (int i = 0; i < l.size(); ++i)
            QTest::newRow(qPrintable(l[i].name)) << i;
    }
    void windowShowsStoredValue()
    {
        QFETCH(int, at);
        const Case c = cases().at(at);
        MainWindow &w = open();
        QVERIFY(f.state.WorkData.ChCount > 0);
        // Setting the value after open() but before OpenChild means the window reads it as it
        // opens.
        c.set(f.state.WorkData);
        // Byte snapshot of the whole record, compared after the activation and again after the
        // window closes.
        const QByteArray before = recordToBytes(f.state.WorkData);

        QWidget *win = w.OpenChild(QLatin1String(c.window));
        QVERIFY(win);
        auto *combo = win->findChild<QComboBox *>(c.control);
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), stored(c.shown));
        // The stored entry is appended as the last item and is the one selected.
        QCOMPARE(combo->currentIndex(), combo->count() - 1);
        // The loop stops before the last item, so no ordinary entry may carry the same text as the
        // stored one.
        for (int i = 0; i + 1 < combo->count(); ++i)
            QVERIFY(combo->itemText(i) != combo->currentText());
        // Choosing the stored entry stores nothing new.
        emit combo->activated(combo->currentIndex());
        // The emitted activated signal stands for the user picking the entry, and the record must
        // keep its bytes.
        QCOMPARE(recordToBytes(f.state.WorkData), before);

        w.closeAllWindows();
        QApplication::processEvents();
        QCOMPARE(recordToBytes(f.state.WorkData), before);
    }

    // The channel table shows the stored value in the cell and in the list
    // placed on it; passing through the cell stores nothing.
    void tableShowsStoredValue_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("value");
        // Column 4 is the decode column, so this row stores 2000 in CTCSS_DCS_Decode and expects
        // "2000" inside the stored-entry text.
        QTest::newRow("decode") << 4 << 2000;
        QTest::newRow("encode") << 5 << 1500;
        QTest::newRow("power") << 6 << 4;
        QTest::newRow("scan skip") << 7 << 3;
        QTest::newRow("signalling") << 8 << 2;
        QTest::newRow("spacing") << 9 << 5;
    }
    void tableShowsStoredValue()
    {
        QFETCH(int, col);
        QFETCH(int, value);
        MainWindow &w = open();
        Channel &e = firstChannel(f.state.WorkData);
        // Listed in the order of grid columns 4 to 9, indexed by col - 4. For example, "power" on
        // column 6 writes fields[2], TXPower.
        Int *fields[] = {&e.CTCSS_DCS_Decode, &e.CTCSS_DCS_Encode, &e.TXPower, &e.ScanSkip, &e.OptSignal, &e.W_N};
        *fields[col - 4] = Int(value);
        // Grid rows are zero-based while channel numbers start at 1, so channel ChNo sits on row
        // ChNo - 1.
        const int row = e.ChNo;
        const QByteArray before = recordToBytes(f.state.WorkData);

        QWidget *table = w.OpenChild(QLatin1String(win::ChannelTable));
        QVERIFY(table);
        w.activateWindow();
        auto *grid = table->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
        QVERIFY(grid);
        QCOMPARE(grid->item(row - 1, col)->text(), stored(QString::number(value)));
        QCOMPARE(grid->item(row - 1, col)->toolTip(), stored(QString::number(value)));
        // Making the cell current places the list editor on it. processEvents lets that placement
        // happen before the search below.
        grid->setCurrentCell(row - 1, col);
        QApplication::processEvents();
        QComboBox *editor = nullptr;
        // The placed editor is taken to be a combo visible to the table. If several are visible,
        // the last one found is used.
        for (QComboBox *cb : table->findChildren<QComboBox *>())
            if (cb->isVisibleTo(table))
                editor = cb;
        QVERIFY(editor);
        QCOMPARE(editor->currentText(), stored(QString::number(value)));
        emit editor->activated(editor->currentIndex());
        // Moving to column 1 leaves the cell, which is the point where an edit would be stored.
        grid->setCurrentCell(row - 1, 1);
        QApplication::processEvents();
        QCOMPARE(recordToBytes(f.state.WorkData), before);
        w.closeAllWindows();
        QCOMPARE(recordToBytes(f.state.WorkData), before);
    }

    void modelWindowShowsStoredBand()
    {
        MainWindow &w = open();
        // The band text is set on the state after open(), so the dialog built next reads it.
        f.state.band.BandText = QStringLiteral("500 - 510 MHz");
        const QByteArray before = recordToBytes(f.state.WorkData);
        ModelInfoDialog d(w);
        auto *band = d.findChild<QComboBox *>(QStringLiteral("Combo2"));
        QCOMPARE(band->currentText(), stored(QStringLiteral("500 - 510 MHz")));
        // OK with the stored entry is no change: nothing is asked, nothing replaced.
        d.accept();
        // accept must raise no prompt, and neither the record bytes nor the band text may differ
        // afterwards.
        QVERIFY(f.ui.prompts.asked.isEmpty());
        QCOMPARE(recordToBytes(f.state.WorkData), before);
        QCOMPARE(f.state.band.BandText, QStringLiteral("500 - 510 MHz"));
    }
};

QTEST_MAIN(TestStoredValues)
#include "test_storedvalues.moc"
