// File > Import Channels, Export Channels and Backups, and the writing
// preferences, with scripted file dialogs.

#include "guifixture.h"
#include "exchange/channelcsv.h"
#include "exchange/configyaml.h"
#include "shell/startup.h"
#include "shell/ui/preferencesdialog.h"
#include "shell/ui/mainwindow.h"
#include "state/appdir.h"
#include "state/appstate.h"
#include "state/datafile.h"
#include "state/newconfig.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

namespace {

// A bare widget registered under the channel table's window name in init, so the main window can
// load and open that window without building the real table.
class Placeholder : public QWidget {
public:
    using QWidget::QWidget;
};

// With LX904P_SHOT_DIR set, a dialog is also saved as a picture there (for
// looking at it in both languages under a real display).
void keepPicture(QDialog &dialog, const QString &name)
{
    // Nothing is shown or saved unless LX904P_SHOT_DIR is set, so an ordinary run leaves the
    // dialog as the caller's script handles it.
    const QString dir = qEnvironmentVariable("LX904P_SHOT_DIR");
    if (dir.isEmpty())
        return;
    // The dialog is shown and given 200 ms before grab(), so the picture holds a laid-out, painted
    // dialog rather than an empty one.
    dialog.show();
    QTest::qWait(200);
    dialog.grab().save(QDir(dir).filePath(name));
}

// The Open dialog's title: the menu entry without its mark and dots.
QString titleOfImport(int language)
{
    // Compared with FakeUi's lastOpenTitle in importOffersTheNumbering; language 2 gives the
    // Chinese title, any other number the English one.
    return language == 2 ? QStringLiteral("导入信道") : QStringLiteral("Import Channels");
}

} // namespace

// Drives the File menu's import and export actions on a real main window, while FakeUi supplies
// the file paths, answers dialogs through onDialog and records each dialog and prompt it saw; init
// and cleanup give every test a fresh fixture.
class TestChannelExchange : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    // These references alias the fixture's members, so what fx.start and fx.makeMain create is
    // what the tests reach through these names.
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;

    // Looks the action up by object name; a name the window lacks gives null, and the trigger()
    // calls below would then crash rather than fail.
    QAction *action(const char *name) const { return w->findChild<QAction *>(QLatin1String(name)); }

private slots:
    // Runs once, before any test reads or clears QSettings.
    void initTestCase() { lx::test::isolateUserSettings(); }
    void init()
    {
        fx.start();
        fx.makeMain();
        // Registered before load(), so the channel table's window name already has a factory when
        // the window loads.
        w->registerWindow(QLatin1String(win::ChannelTable), [](MainWindow &) { return new Placeholder; });
        w->load();
        // Band index 48 is the band whose range the import report quotes as 400 - 470 MHz in
        // importShowsTheReportAndChangesNothingUntilOk, so a 480 MHz row lands outside it.
        SetBandFromIndex(state.band, 48);
        NewConfiguration(state);
        WorkToFile(state);
    }
    void cleanup() { fx.stop(); }

    void importShowsTheReportAndChangesNothingUntilOk_data()
    {
        // Row 1 is English and row 2 Chinese; importOffersTheNumbering and writingPreferences
        // reuse these rows.
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 1;
        QTest::newRow("Chinese") << 2;
    }
    void importShowsTheReportAndChangesNothingUntilOk()
    {
        QFETCH(int, language);
        ChooseLanguage(state, language);
        const QString csv = QStringLiteral(LX_TEST_DATA_DIR "/channels_with_mistakes.csv");
        // A copy taken before the import, so that after Cancel the working data can be compared
        // whole.
        const Configuration before = state.WorkData;
        QString report;
        ui.openPaths = {csv};
        ui.onDialog = [&](QDialog &d) {
            report = d.findChild<QPlainTextEdit *>(QStringLiteral("ReportText"))->toPlainText();
            keepPicture(d, QStringLiteral("import-report-%1.png").arg(language));
            // The report dialog's result is whatever clicking Cancel returns, so the import sees
            // Cancel, as a user's click would give.
            return lx::test::clickButton(d, "CommandCancel");
        };
        action("mnuFileImportChannels")->trigger();
        QCOMPARE(ui.dialogs, QStringList{"FrmImportReport"});
        const auto text = [this](int id) { return state.langText(id); };
        // Only the first line of the report is the summary; the four counts come from
        // channels_with_mistakes.csv and are rendered through the current language's texts.
        QCOMPARE(report.section(QLatin1Char('\n'), 0, 0),
                 exchange::render({exchange::kImpSummary, {"13", "1", "3", "9"}}, text));
        QVERIFY2(report.contains(exchange::render({exchange::kImpOutOfBand, {"480.00000", "400 - 470 MHz"}}, text)),
                 qPrintable(report));
        QVERIFY(state.WorkData == before);

        // The second import reads the same file again, this time accepted with OK, and must change
        // the working data.
        ui.openPaths = {csv};
        ui.onDialog = [&](QDialog &d) { return lx::test::clickButton(d, "CommandOK"); };
        action("mnuFileImportChannels")->trigger();
        // FindChannel gives an index into Ch, or a negative number when no channel has that
        // number.
        const int i = FindChannel(state.WorkData, 2);
        QVERIFY(i >= 0);
        QCOMPARE(state.WorkData.Ch[i].ChName.text(), QStringLiteral("RPTNORTH"));
        QVERIFY(IsModified(state));
    }

    // The numbering choices of the command line, in the report: another
    // choice plans the import again, and OK takes what the report shows.
    void importOffersTheNumbering_data() { importShowsTheReportAndChangesNothingUntilOk_data(); }
    void importOffersTheNumbering()
    {
        QFETCH(int, language);
        ChooseLanguage(state, language);
        const QString csv = dir->file(QStringLiteral("zero.csv"));
        // Three rows at Locations 1, 0 and 2; the row at 0 is what makes the two numberings give
        // different results.
        QVERIFY(lx::test::writeBytes(csv, "Location,Name,Frequency,Power\n1,A,435.1,5W\n0,Z,435.2,1W\n2,B,435.3,5W\n"));
        const auto text = [this](int id) { return state.langText(id); };
        QStringList reports;
        ui.openPaths = {csv};
        ui.onDialog = [&](QDialog &d) {
            auto *numbering = d.findChild<QComboBox *>(QStringLiteral("Numbering"));
            auto *report = d.findChild<QPlainTextEdit *>(QStringLiteral("ReportText"));
            // Returning Rejected when a widget is missing leaves reports short, so the size check
            // below fails instead of the test crashing.
            if (!numbering || !report)
                return int(QDialog::Rejected);
            reports << numbering->currentText() << report->toPlainText();
            // The combo's index is taken from the enum's value, so the combo's entries must follow
            // the enum's order; changing it must plan the import again, as the second snapshot
            // shows.
            numbering->setCurrentIndex(int(exchange::Numbering::AsNumbered));
            reports << numbering->currentText() << report->toPlainText();
            keepPicture(d, QStringLiteral("import-numbering-%1.png").arg(language));
            return lx::test::clickButton(d, "CommandOK");
        };
        action("mnuFileImportChannels")->trigger();
        QCOMPARE(ui.lastOpenTitle, titleOfImport(language));
        QCOMPARE(reports.size(), 4);
        QCOMPARE(reports[0], state.langText(28221));
        QVERIFY2(reports[1].contains(exchange::render({exchange::kImpTaken, {"2", "2"}}, text)), qPrintable(reports[1]));
        QVERIFY2(reports[1].contains(exchange::render({exchange::kImpShifted, {}}, text)), qPrintable(reports[1]));
        // Power levels in the reader's language.
        QVERIFY2(reports[1].contains(state.langText(14014)), qPrintable(reports[1]));
        // The report must not use the other language's word for a power level.
        QVERIFY(!reports[1].contains(language == 2 ? QStringLiteral("High") : QStringLiteral("高")));
        QCOMPARE(reports[2], state.langText(28223));
        QVERIFY2(reports[3].contains(exchange::render({exchange::kImpTaken, {"2", "1"}}, text)), qPrintable(reports[3]));
        QVERIFY2(reports[3].contains(exchange::render({exchange::kImpAsNumbered, {}}, text)), qPrintable(reports[3]));

        // Taken as numbered: Location 1 is channel 1, and the row at 0 was left out.
        const int one = FindChannel(state.WorkData, 1), two = FindChannel(state.WorkData, 2);
        QVERIFY(one >= 0 && two >= 0);
        QCOMPARE(state.WorkData.Ch[one].ChName.text(), QStringLiteral("A"));
        QCOMPARE(state.WorkData.Ch[two].ChName.text(), QStringLiteral("B"));
        // No channel 3, so the row at Location 0 was not taken under another number.
        QVERIFY(FindChannel(state.WorkData, 3) < 0);
    }

    void importOfAFileWithNothingToTakeOnlyCloses()
    {
        const QString bad = dir->file(QStringLiteral("bad.csv"));
        // Four bytes with no row in them to take.
        QVERIFY(lx::test::writeBytes(bad, QByteArray("\xFF\xFEL\0", 4)));
        const Configuration before = state.WorkData;
        ui.openPaths = {bad};
        ui.onDialog = [&](QDialog &d) {
            if (d.findChild<QAbstractButton *>(QStringLiteral("CommandOK")))
                return int(QDialog::Accepted);  // must not be offered
            return lx::test::clickButton(d, "CommandClose");
        };
        action("mnuFileImportChannels")->trigger();
        // Only the report dialog appears, closed without offering OK, and the working data stays
        // as it was.
        QCOMPARE(ui.dialogs, QStringList{"FrmImportReport"});
        QVERIFY(state.WorkData == before);
    }

    void exportAndBackups()
    {
        const QString out = dir->file(QStringLiteral("list.csv"));
        ui.savePaths = {out};
        action("mnuFileExportChannels")->trigger();
        // The exported CSV must begin with this header, Location column first.
        QVERIFY(lx::test::readBytes(out).startsWith("Location,Name,Frequency,"));

        // Backups: the menu runs the Backups window, and Open is not moved to the backups folder.
        action("mnuFileBackups")->trigger();
        QVERIFY(!ui.dialogs.isEmpty());
        QCOMPARE(ui.dialogs.last(), QStringLiteral("FrmBackups"));
        action("mnuFileOpen")->trigger();
        // Open may show nothing under FakeUi, so an empty list passes too.
        QVERIFY(ui.opened.isEmpty() || ui.opened.last() != backupsFolder(state));
    }

    // A .yaml name exchanges the whole configuration: an edited text comes
    // back as one undo step that every window hears of; a text with a mistake
    // changes nothing and says where.
    void wholeConfigurationAsYaml()
    {
        state.WorkData.opt().SqlLevel = 2;
        // noteChange records the edit before the copy, so before already holds level 2.
        w->noteChange();
        const Configuration before = state.WorkData;
        const QString out = dir->file(QStringLiteral("whole.yaml"));
        ui.savePaths = {out};
        action("mnuFileExportChannels")->trigger();
        const QByteArray text = lx::test::readBytes(out);
        // Two spaces of indent: the key sits one level inside the YAML mapping.
        QVERIFY2(text.contains("\n  Squelch Level: 2\n"), text.constData());

        // Counts documentReplaced signals: the faulty file must raise none, the good file exactly
        // one.
        QSignalSpy replaced(&state.notifier(), &RecordNotifier::documentReplaced);
        const QString bad = dir->file(QStringLiteral("bad.yml"));
        QVERIFY(lx::test::writeBytes(bad, QByteArray(text).replace("Squelch Level: 2", "Squelch Level: two")));
        // Only prompts raised after this point are compared, by taking mid(asked).
        const qsizetype asked = ui.prompts.asked.size();
        ui.openPaths = {bad};
        action("mnuFileImportChannels")->trigger();
        // The faulty text raises exactly one prompt, whose detail names the bad value and its key.
        QCOMPARE(ui.prompts.ids().mid(asked), QList<int>{exchange::kYamlNothingTaken});
        QVERIFY2(ui.prompts.asked.last().detail.contains(QLatin1String("\"two\" is not a value of Squelch Level")),
                 qPrintable(ui.prompts.asked.last().detail));
        QVERIFY(state.WorkData == before);
        QCOMPARE(replaced.count(), 0);

        const QString good = dir->file(QStringLiteral("good.yaml"));
        QVERIFY(lx::test::writeBytes(good, QByteArray(text).replace("Squelch Level: 2", "Squelch Level: 6")));
        ui.openPaths = {good};
        // The replace prompt is answered Yes, so the good file's configuration is taken.
        ui.prompts.answers = {Answer::Yes};
        action("mnuFileImportChannels")->trigger();
        QCOMPARE(ui.prompts.ids().last(), exchange::kYamlReplace);
        QCOMPARE(replaced.count(), 1);
        // The expected result is the earlier configuration with only the squelch level changed to
        // 6.
        Configuration want = before;
        want.opt().SqlLevel = 6;
        QVERIFY(state.WorkData == want);
        w->noteChange();
        // One undo brings back the whole earlier configuration, so the import counted as a single
        // step.
        QVERIFY(w->undoChange());
        QVERIFY(state.WorkData == before);
    }

    void writingPreferences_data() { importShowsTheReportAndChangesNothingUntilOk_data(); }
    void writingPreferences()
    {
        QFETCH(int, language);
        ChooseLanguage(state, language);
        // Cleared settings give the defaults checked next: verify on, backup off.
        QSettings().clear();
        QVERIFY(verifyAfterWriting());
        QVERIFY(!backupBeforeWriting());
        {
            // The dialog lives in its own block, so it is destroyed after accept() and before the
            // stored choices are read.
            PreferencesDialog dlg(state);
            auto *verify = dlg.findChild<QCheckBox *>(QStringLiteral("CheckVerify"));
            auto *backup = dlg.findChild<QCheckBox *>(QStringLiteral("CheckBackup"));
            QVERIFY(verify && backup);
            QCOMPARE(verify->text(), state.langText(25012));
            QVERIFY(verify->isChecked());
            QVERIFY(!backup->isChecked());
            verify->setChecked(false);
            backup->setChecked(true);
            keepPicture(dlg, QStringLiteral("preferences-%1.png").arg(state.language.number));
            dlg.accept();
        }
        QVERIFY(!verifyAfterWriting());
        QVERIFY(backupBeforeWriting());
        // Habit.ini keeps its 10 bytes.
        QCOMPARE(QFileInfo(state.paths.habitFile()).size(), 10);
    }
};

// QTEST_MAIN builds a QApplication, needed for the main window and dialogs.
QTEST_MAIN(TestChannelExchange)
#include "test_channelexchange.moc"
