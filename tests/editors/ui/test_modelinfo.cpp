// The model dialog: what it shows, and how a confirmed change of band starts a
// new configuration while an unconfirmed one changes nothing.

#include "editors/ui/modelinfodialog.h"
#include "editors/ui/registerinfowindows.h"
#include "gui/guifixture.h"
#include "model/band.h"
#include "state/datafile.h"
#include "state/appstate.h"
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

namespace {

// Checks the model dialog, both built directly and run from the main window's menu, with the
// fixture's fake UI standing in for the user. Its onDialog hook acts on each modal dialog, and its
// prompts record every question asked and hand back queued answers. Each test starts from a
// freshly loaded main window, with a bare Placeholder widget as the channel table and the info
// windows registered, and stops the fixture afterward. The checks cover what the two lists hold
// and select, the question a band change raises, the band and radio-info state, and whether the
// new-document timer runs and reloads the configuration.
class Placeholder : public QWidget {
public:
    using QWidget::QWidget;
};

// Collects every entry's text in list order, so one comparison checks both content and order; an
// empty combo gives an empty list.
QStringList items(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

} // namespace

class TestModelInfo : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    // These references alias the fixture's members so tests can use them directly; they are valid
    // because fx is declared first and is built before them.
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;

    // Runs the dialog from the menu; `choose` acts on it in place of the user.
    void runFromMenu(const std::function<void(ModelInfoDialog &)> &choose)
    {
        // Set only when the hook really saw a ModelInfoDialog, so QVERIFY(ran) fails if the menu
        // opened nothing or opened another dialog.
        bool ran = false;
        ui.onDialog = [&](QDialog &d) {
            auto *dlg = qobject_cast<ModelInfoDialog *>(&d);
            // Any other dialog is rejected at once so it cannot block the test, and its rejection
            // becomes the modal result.
            if (!dlg) {
                d.reject();
                return d.result();
            }
            ran = true;
            choose(*dlg);
            // The dialog's own result is returned after choose, so an OK or Cancel click inside
            // choose decides what the modal run reports.
            return d.result();
        };
        // The menu action is found by object name; triggering it runs the dialog synchronously
        // through the hook above.
        w->findChild<QAction *>(QStringLiteral("mnuModelInfo"))->trigger();
        QVERIFY(ran);
        // Exactly one dialog may have been run, and it must be the model info one.
        QCOMPARE(ui.dialogs, QStringList{win::ModelInfo});
    }
    // Selects by text; findText gives -1 for a name not in the list, which clears the selection,
    // so the comparison after it catches a band the list lacks.
    static void chooseBand(ModelInfoDialog &d, const QString &band)
    {
        auto *c = d.findChild<QComboBox *>(QStringLiteral("Combo2"));
        c->setCurrentIndex(c->findText(band));
        QCOMPARE(c->currentText(), band);
    }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    // The channel table is registered before load, and later checks expect it to be open after
    // load and after a new configuration.
    void init()
    {
        fx.start();
        fx.makeMain();
        w->registerWindow(QLatin1String(win::ChannelTable), [](MainWindow &) { return new Placeholder; });
        registerInfoWindows(*w);
        w->load();
    }

    void cleanup()
    {
        fx.stop();
    }

    // Each row gives the stored model name, the stored band text and the text the band list must
    // show. An empty band shows "136 - 174 MHz", and a band not in the list gets " (stored)"
    // appended.
    void showsModelAndBand_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("selectedBand");
        QTest::newRow("current band") << "LX904P" << "400 - 470 MHz" << "400 - 470 MHz";
        QTest::newRow("last band") << "LX904P" << "430 - 470 MHz" << "430 - 470 MHz";
        QTest::newRow("other model name") << "ABC" << "136 - 150 MHz" << "136 - 150 MHz";
        QTest::newRow("no band") << "LX904P" << "" << "136 - 174 MHz";
        QTest::newRow("unknown band") << "LX904P" << "500 - 510 MHz" << "500 - 510 MHz (stored)";
    }
    void showsModelAndBand()
    {
        QFETCH(QString, model);
        QFETCH(QString, band);
        QFETCH(QString, selectedBand);
        // State is set before the dialog is constructed because the lists are filled from it at
        // construction.
        state.band.modelName = model;
        state.band.BandText = band;
        ModelInfoDialog d(*w);
        const auto *c1 = d.findChild<QComboBox *>(QStringLiteral("Combo1"));
        const auto *c2 = d.findChild<QComboBox *>(QStringLiteral("Combo2"));
        // A model or band the lists do not hold shows as stored.
        const bool otherModel = model != QLatin1String("LX904P");
        // "LX904P" shows as the single entry "LX-904P". Any other name adds a second entry, for
        // example "ABC (stored)", which is then selected at index 1.
        const QStringList models = otherModel ? QStringList{"LX-904P", model + " (stored)"} : QStringList{"LX-904P"};
        QCOMPARE(items(c1), models);
        QCOMPARE(c1->currentIndex(), otherModel ? 1 : 0);
        // The stored band entry is appended after BandListTexts only when it is not one of them.
        // For example, "500 - 510 MHz" yields the full list plus "500 - 510 MHz (stored)".
        const bool storedBand = selectedBand.endsWith(QLatin1String("(stored)"));
        QCOMPARE(items(c2), storedBand ? BandListTexts() + QStringList{selectedBand} : BandListTexts());
        QCOMPARE(c2->currentText(), selectedBand);
        // Captions come from language texts by id, so the checks follow whichever language file
        // the state has loaded.
        QCOMPARE(d.windowTitle(), state.langText(13000));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("Label1(0)"))->text(), state.langText(13001));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("Label1(1)"))->text(), state.langText(13002));
    }

    // Pressing OK with nothing changed must ask no question, leave the new-document timer idle and
    // leave both the band and WorkData equal to their earlier values.
    void okWithoutChangeChangesNothing()
    {
        const Configuration before = state.WorkData;
        const QString band = state.band.BandText;
        runFromMenu([](ModelInfoDialog &d) { QCOMPARE(lx::test::clickButton(d, "CommandOK"), int(QDialog::Accepted)); });
        QVERIFY(ui.prompts.asked.isEmpty());
        QVERIFY(!w->newDocTimer()->isActive());
        QCOMPARE(state.band.BandText, band);
        QVERIFY(state.WorkData == before);
    }

    void confirmedBandStartsNewConfiguration()
    {
        // Unsaved edits are dropped without the save question.
        state.WorkData.Ch[0].TXPower = Int(state.WorkData.Ch[0].TXPower ^ 1);
        // A second child window is opened so the test can show that a confirmed change closes it.
        w->registerWindow(QStringLiteral("FrmOther"), [](MainWindow &) { return new Placeholder; });
        w->OpenChild(QStringLiteral("FrmOther"));
        // The spy is attached before the menu runs so the later newDocumentLoaded emission cannot
        // be missed.
        QSignalSpy loaded(w.get(), &MainWindow::newDocumentLoaded);
        // The single queued answer confirms the band-change question.
        ui.prompts.answers = {Answer::Ok};
        runFromMenu([](ModelInfoDialog &d) {
            chooseBand(d, QStringLiteral("430 - 470 MHz"));
            lx::test::clickButton(d, "CommandOK");
        });
        // Only the band question is asked, despite the unsaved edit above.
        QCOMPARE(ui.prompts.ids(), QList<int>{9016});
        const Prompt &p = ui.prompts.asked.first();
        QCOMPARE(p.buttons, Buttons::OkCancel);
        QCOMPARE(p.icon, Icon::Warning);
        QCOMPARE(p.title, state.langText(9019));
        // Immediately after the dialog, before the timer fires, the other window is closed and the
        // band is set. BandLow and BandHigh follow the text, here 430 and 470.
        QVERIFY(!w->isWindowOpen(QStringLiteral("FrmOther")));
        QCOMPARE(state.band.BandText, QStringLiteral("430 - 470 MHz"));
        QCOMPARE(state.band.BandLow, 430.0);
        QCOMPARE(state.band.BandHigh, 470.0);
        QCOMPARE(state.radioInfo.InfoBandIdx, Int(55));

        // wait() runs the event loop until the timer-driven reload emits newDocumentLoaded. After
        // that, the new configuration carries the chosen band index and model name.
        QVERIFY(loaded.wait());
        QCOMPARE(state.WorkData.ModelInfo.BandIdx, Int(55));
        QCOMPARE(state.WorkData.ModelInfo.ModelName.text(), QStringLiteral("LX904P"));
        QCOMPARE(state.radioInfo.InfoBandIdx, Int(55));
        QCOMPARE(state.WorkData.ChCount, Int(2));
        const int ch1 = FindChannel(state.WorkData, 1);
        QVERIFY(ch1 >= 0);
        QCOMPARE(state.WorkData.Ch[ch1].RxFre.text(), QStringLiteral("45000000"));
        // The fresh configuration counts as unmodified, and no save question was added during the
        // reload.
        QVERIFY(!IsModified(state));
        QCOMPARE(ui.prompts.ids(), QList<int>{9016});
        QVERIFY(w->windowTitle().contains(QStringLiteral("430 - 470 MHz")));
        QVERIFY(w->isWindowOpen(QLatin1String(win::ChannelTable)));
    }

    // The question counts the channels the new band cannot hold.
    void bandChangeCountsChannelsOutside_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<int>("outside");  // -1: no count in the question
        QTest::newRow("two of four outside") << "430 - 470 MHz" << 2;
        QTest::newRow("all outside") << "136 - 174 MHz" << 4;
        QTest::newRow("all inside") << "400 - 470 MHz" << -1;
    }
    void bandChangeCountsChannelsOutside()
    {
        QFETCH(QString, band);
        QFETCH(int, outside);
        // The band starts as "400 - 470 MHz", and five channels replace whatever WorkData held.
        SetBandText(state.band, QStringLiteral("400 - 470 MHz"));
        state.WorkData.ChCount = 0;
        // Five entries are added, yet every expected total is 4, so the count covers only four of
        // them; channel 129 is left out.
        const std::pair<int, const char *> channels[] = {{1, "40010000"}, {2, "42500000"}, {3, "43510000"},
                                                         {4, "46000000"}, {129, "40000000"}};
        for (const auto &[no, rx] : channels)
            state.WorkData.Ch[state.WorkData.ChCount++] = newChannelEntry(no, rx);
        // Cancel stops the change, which is why all five channels remain at the end.
        ui.prompts.answers = {Answer::Cancel};
        runFromMenu([&](ModelInfoDialog &d) {
            // For the "all inside" row the chosen band equals the current one, so the model name
            // is changed instead. The question is still asked, but its detail is empty.
            if (band != state.band.BandText)
                chooseBand(d, band);
            else  // the same band under another model name: no band change
                state.band.modelName = QStringLiteral("OTHER");
            lx::test::clickButton(d, "CommandOK");
        });
        QCOMPARE(ui.prompts.ids(), QList<int>{9016});
        const QString detail = ui.prompts.asked.first().detail;
        if (outside < 0)
            QVERIFY2(detail.isEmpty(), qPrintable(detail));
        else
            QCOMPARE(detail, state.langText(28402).arg(outside).arg(4).arg(band));
        QCOMPARE(state.WorkData.ChCount, Int(5));  // Cancel keeps them all
    }

    // Both ways of declining must leave every piece of state untouched.
    void declinedChangeKeepsConfiguration_data()
    {
        QTest::addColumn<bool>("cancelQuestion");  // else the dialog's own Cancel
        QTest::newRow("cancel to the question") << true;
        QTest::newRow("cancel button") << false;
    }
    void declinedChangeKeepsConfiguration()
    {
        QFETCH(bool, cancelQuestion);
        // An edit is made first so that "unchanged" means the edited configuration survives, not
        // just a fresh one.
        state.WorkData.Ch[0].TXPower = Int(state.WorkData.Ch[0].TXPower ^ 1);
        const Configuration before = state.WorkData;
        const BandState band = state.band;
        const Int infoBand = state.radioInfo.InfoBandIdx;
        ui.prompts.answers = {Answer::Cancel};
        runFromMenu([&](ModelInfoDialog &d) {
            chooseBand(d, QStringLiteral("150 - 174 MHz"));
            lx::test::clickButton(d, cancelQuestion ? "CommandOK" : "CommandCancel");
            // The dialog is closed in both paths before control returns.
            QVERIFY(!d.isVisible());
        });
        // The question appears only when OK is pressed; the dialog's own Cancel asks nothing.
        QCOMPARE(ui.prompts.ids(), cancelQuestion ? QList<int>{9016} : QList<int>{});
        QVERIFY(!w->newDocTimer()->isActive());
        QCOMPARE(state.band.BandText, band.BandText);
        QCOMPARE(state.band.BandLow, band.BandLow);
        QCOMPARE(state.radioInfo.InfoBandIdx, infoBand);
        QVERIFY(state.WorkData == before);
        QVERIFY(w->isWindowOpen(QLatin1String(win::ChannelTable)));
    }

    // Enter in the model list must move focus to the band list rather than accept the dialog.
    void enterMovesToTheNextList()
    {
        ModelInfoDialog d(*w);
        d.show();
        // Waiting for activation makes sure focus and key events reach the dialog.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto *c1 = d.findChild<QComboBox *>(QStringLiteral("Combo1"));
        auto *c2 = d.findChild<QComboBox *>(QStringLiteral("Combo2"));
        c1->setFocus();
        QTest::keyClick(c1, Qt::Key_Return);
        QVERIFY(d.isVisible());  // not taken as OK
        QCOMPARE(QApplication::focusWidget(), c2);
    }
};

QTEST_MAIN(TestModelInfo)
#include "test_modelinfo.moc"
