// The print selection dialog: its boxes and buttons, the nothing-selected
// warning, the printer dialog, and the report printed on a printer.

#include "gui/guifixture.h"
#include "print/ui/printwindow.h"
#include "shell/startup.h"
#include "state/appstate.h"
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace lx;
using namespace lx::print;
using lx::test::FakeUi;

class TestPrintWindow : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    // The fixture is declared before these references, so it is built first and each alias binds
    // to a member that already exists; moving it below them would bind references to an
    // unconstructed object.
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;
    // The test owns the printer and lends the dialog a raw pointer. Each dialog is a local in one
    // test, so the printer outlives it until cleanup.
    std::unique_ptr<QPrinter> printer;
    // The PDF path the printer writes to. Tests check whether it exists to tell a real print apart
    // from a refused or cancelled one.
    QString pdf;

    // Each call builds a new dialog on the current main window and printer, so a test can open a
    // second one to see what survives the first.
    std::unique_ptr<PrintWindow> dialog() { return std::make_unique<PrintWindow>(*w, printer.get()); }
    static void click(QWidget *d, const char *name)
    {
        // Buttons are found by object name. If one is missing, the check fails with that name as
        // its message and no click is made.
        auto *b = d->findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    void init()
    {
        // State, and through it the chosen language and feature flags, is reset before the fixture
        // starts, so a previous test's settings cannot reach this one.
        state = AppState();
        fx.start();
        fx.makeMain();
        // Print is wired into the main window here, so the File menu's print action exists for
        // openedByThePrintCommand.
        registerPrint(*w);
        // The selection outlives every dialog (see selectAllClearAllAndMemory), so it is cleared
        // here or ticks from an earlier test would leak in.
        printSelection() = PrintSelection();
        // A PDF printer writes to a file in the test folder instead of a device, which lets the
        // tests read back what was printed.
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        pdf = dir->file(QStringLiteral("printed.pdf"));
        printer->setOutputFileName(pdf);
    }
    void cleanup()
    {
        // The printer is released before the fixture stops, while the folder its output file names
        // still exists.
        printer.reset();
        fx.stop();
    }

    void captionsByLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("selAll");
        QTest::newRow("English") << 1 << "Print List" << "Channel Information" << "Select &All";
        QTest::newRow("Chinese") << 2 << "打印列表" << "信道信息" << "选择所有(&A)";
    }
    void captionsByLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, channels);
        QFETCH(QString, selAll);
        state.language.number = language;
        // The dialog is built after the language is set, because its captions are read when it is
        // constructed.
        auto d = dialog();
        QCOMPARE(d->objectName(), QStringLiteral("FrmPrintList"));
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->findChild<QCheckBox *>(QStringLiteral("Check1(0)"))->text(), channels);
        QCOMPARE(d->findChild<QPushButton *>(QStringLiteral("CommandSelAll"))->text(), selAll);
        // Every part from 0 to kPrintItems - 1 must have a box named Check1(i); the tests click
        // boxes by these names.
        for (int i = 0; i < kPrintItems; ++i)
            QVERIFY(d->findChild<QCheckBox *>(QStringLiteral("Check1(%1)").arg(i)));
        // Each part is named as its window and its node in the tree are.
        QVERIFY(ChooseLanguage(state, language));
        const std::pair<int, int> names[] = {{ItemChannels, 12001}, {ItemFunctions, 12002}, {ItemFm, 12003},
                                             {ItemDtmf, 12004},     {ItemEmbMsg, 12006},    {ItemLocalInfo, 12007}};
        for (const auto &[item, id] : names)
            QCOMPARE(d->check(item)->text(), state.langText(id));
    }

    // The first opening offers the configuration's parts ticked.
    void partsTickedAtFirst()
    {
        // Here the selection starts from initialPrintSelection() instead of the empty one init
        // leaves.
        printSelection() = initialPrintSelection();
        auto d = dialog();
        for (int i : {ItemChannels, ItemFunctions, ItemFm, ItemEmbMsg})
            QVERIFY(d->check(i)->isChecked());
        // The form-only box starts unticked but usable, because the channels part it depends on is
        // ticked.
        QVERIFY(!d->check(ItemChannelFormOnly)->isChecked());
        QVERIFY(d->check(ItemChannelFormOnly)->isEnabled());
        QVERIFY(printSelection().any());
    }

    void formOnlyFollowsChannels()
    {
        auto d = dialog();
        // After init nothing is ticked, so form-only starts disabled. Each click on the channels
        // box toggles it and writes through to printSelection() at once.
        QVERIFY(!d->check(ItemChannelFormOnly)->isEnabled());
        click(d.get(), "Check1(0)");
        QVERIFY(d->check(ItemChannelFormOnly)->isEnabled());
        QVERIFY(printSelection().item[ItemChannels]);
        click(d.get(), "Check1(0)");
        QVERIFY(!d->check(ItemChannelFormOnly)->isEnabled());
        QVERIFY(!printSelection().item[ItemChannels]);
    }

    void selectAllClearAllAndMemory()
    {
        state.featureFlags[3] = 1;   // a radio with DTMF: every part on offer
        {
            auto d = dialog();
            click(d.get(), "CommandSelAll");
            for (int i = 0; i < kPrintItems; ++i)
                QVERIFY(d->check(i)->isChecked() && printSelection().item[std::size_t(i)]);
            click(d.get(), "CommandClrAll");
            for (int i = 0; i < kPrintItems; ++i)
                QVERIFY(!d->check(i)->isChecked() && !printSelection().item[std::size_t(i)]);
            // Check1(3) is the DTMF part. The dialog is destroyed at the end of this block,
            // leaving only that tick in the shared selection.
            click(d.get(), "Check1(3)");
        }
        // The ticks outlive the dialog.
        auto again = dialog();
        QVERIFY(again->check(ItemDtmf)->isChecked());
        QVERIFY(!again->check(ItemChannels)->isChecked());
    }

    void dtmfOnlyWithTheFeature()
    {
        // Like the DTMF window and its tree node, the DTMF part follows the
        // radio's DTMF feature.
        state.featureFlags[3] = 0;
        auto d = dialog();
        // The dialog is shown so isVisible() tells a hidden box apart from an unshown one. Without
        // this the FM check would fail as well.
        d->show();
        QVERIFY(!d->check(ItemDtmf)->isVisible());
        QVERIFY(d->check(ItemFm)->isVisible());
        click(d.get(), "CommandSelAll");
        QVERIFY(!printSelection().item[ItemDtmf]);
        QVERIFY(printSelection().item[ItemFm]);
        // A tick left from a radio that had the feature prints nothing alone.
        click(d.get(), "CommandClrAll");
        // setChecked ticks the hidden box directly, since a hidden widget cannot be clicked.
        d->check(ItemDtmf)->setChecked(true);
        click(d.get(), "CommandOK");
        // The single prompt is the nothing-selected warning. No printer dialog opened, so the
        // hidden DTMF tick counted for nothing.
        QCOMPARE(ui.prompts.asked.size(), 1);
        QVERIFY(ui.dialogs.isEmpty());
    }

    void nothingSelectedWarns()
    {
        auto d = dialog();
        // The form choice alone is nothing to print.
        d->check(ItemChannelFormOnly)->setChecked(true);
        click(d.get(), "CommandOK");
        QCOMPARE(ui.prompts.asked.size(), 1);
        QCOMPARE(ui.prompts.asked.first().text, QStringLiteral("Please select printing items."));
        QCOMPARE(ui.prompts.asked.first().icon, Icon::Warning);
        QVERIFY(ui.dialogs.isEmpty());   // no printer dialog
        // The dialog stays unaccepted after the warning.
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(pdf));
    }

    void cancelledPrinterDialogKeepsTheDialog()
    {
        auto d = dialog();
        // Part 2 alone is ticked, so OK gets past the nothing-selected check and reaches the
        // printer dialog.
        click(d.get(), "Check1(2)");
        // The fake UI records each modal dialog's object name in ui.dialogs and returns whatever
        // onDialog answers. Rejecting here stands in for cancelling the printer dialog.
        ui.onDialog = [](QDialog &) { return int(QDialog::Rejected); };
        click(d.get(), "CommandOK");
        QCOMPARE(ui.dialogs, QStringList{QStringLiteral("PrintDialog")});
        QVERIFY(ui.prompts.asked.isEmpty());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }

    void printsTheSelection()
    {
        // Six channels, numbered from 1, each given the same receive frequency text, so the report
        // has a known row count.
        state.WorkData.ChCount = 6;
        for (int i = 0; i < 6; ++i) {
            state.WorkData.Ch[std::size_t(i)] = Channel();
            state.WorkData.Ch[std::size_t(i)].ChNo = Int(i + 1);
            state.WorkData.Ch[std::size_t(i)].RxFre.set("24550000");
        }
        // The tone list is copied into the test's bin folder. Without it the channel part reports
        // a critical prompt (see missingToneListIsShown).
        QFile::copy(QStringLiteral(LX_BIN_DIR "/CTCSS_DCS.ini"), dir->file(QStringLiteral("bin/CTCSS_DCS.ini")));
        auto d = dialog();
        // Parts 0 and 5 are ticked: the channel list and the part that yields the message page.
        click(d.get(), "Check1(0)");
        click(d.get(), "Check1(5)");
        ui.onDialog = [](QDialog &) { return int(QDialog::Accepted); };
        click(d.get(), "CommandOK");
        QCOMPARE(ui.dialogs, QStringList{QStringLiteral("PrintDialog")});
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // Each page object in the PDF carries one "/Type /Page" marker. ceil(6 / 5) = 2 channel
        // pages plus 1 message page gives 3.
        const QByteArray bytes = lx::test::readBytes(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        // Two channel pages (six channels, five a page) and the message page.
        QCOMPARE(int(bytes.count("/Type /Page\n")), 3);
    }

    // The preview shows the pages a PDF saved from it gets: as many, on the
    // paper of the printer set-up, in the language of the program.
    void previewPaintsThePagesThePdfGets_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QByteArray>("mediaBox");
        // PDF media boxes are in points: A4 is 595 x 842 and Letter is 612 x 792.
        QTest::newRow("English, A4") << 1 << int(QPageSize::A4) << QByteArray("/MediaBox [0 0 595.000000 842.000000]");
        QTest::newRow("Chinese, Letter") << 2 << int(QPageSize::Letter) << QByteArray("/MediaBox [0 0 612.000000 792.000000]");
    }
    void previewPaintsThePagesThePdfGets()
    {
        QFETCH(int, language);
        QFETCH(int, paper);
        QFETCH(QByteArray, mediaBox);
        QVERIFY(ChooseLanguage(state, language));
        state.WorkData.ChCount = 6;
        for (int i = 0; i < 6; ++i) {
            state.WorkData.Ch[std::size_t(i)] = Channel();
            state.WorkData.Ch[std::size_t(i)].ChNo = Int(i + 1);
            state.WorkData.Ch[std::size_t(i)].RxFre.set("24550000");
        }
        QFile::copy(QStringLiteral(LX_BIN_DIR "/CTCSS_DCS.ini"), dir->file(QStringLiteral("bin/CTCSS_DCS.ini")));
        // The paper and 15 mm margins are set on the printer before the dialog is built, so the
        // preview has to take its page from the printer set-up.
        printer->setPageLayout(QPageLayout(QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Portrait,
                                           QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        auto d = dialog();
        click(d.get(), "Check1(0)");
        click(d.get(), "Check1(5)");
        const QString saved = dir->file(QStringLiteral("preview.pdf"));
        // The fake save dialog answers with this path when the preview asks where to save.
        ui.savePaths << saved;
        // It starts at -1, so a hook that never ran or bailed out fails the page-count comparison.
        int shown = -1;
        ui.onDialog = [&](QDialog &preview) {
            auto *widget = preview.findChild<QPrintPreviewWidget *>();
            auto *save = preview.findChild<QAction *>(QStringLiteral("actSavePdf"));
            // If the preview lacks its widget or save action, the hook rejects and leaves shown at
            // -1 so the test fails clearly.
            if (!widget || !save)
                return int(QDialog::Rejected);
            // updatePreview forces the pages to be generated, so pageCount() is current before the
            // save.
            widget->updatePreview();
            shown = widget->pageCount();
            save->trigger();
            return int(QDialog::Accepted);
        };
        click(d.get(), "CommandPreview");
        QCOMPARE(ui.dialogs, QStringList{QStringLiteral("PrintPreviewDialog")});
        QVERIFY(ui.prompts.asked.isEmpty());
        // Two channel pages (six channels, five a page) and the message page.
        QCOMPARE(shown, 3);
        const QByteArray bytes = lx::test::readBytes(saved);
        QVERIFY(bytes.startsWith("%PDF"));
        // The saved PDF has as many pages as the preview showed.
        QCOMPARE(int(bytes.count("/Type /Page\n")), shown);
        // Every page carries the requested paper's media box, so the printer's page layout reached
        // the saved file.
        QCOMPARE(int(bytes.count(mediaBox)), shown);
        // The dialog keeps the report it last previewed, so its pages and texts can be checked
        // directly.
        const QList<Page> &pages = d->previewReport().pages;
        QCOMPARE(int(pages.size()), shown);
        // The report title in the chosen language must appear among the first page's texts.
        const QString title = printText(PrintText::ReportTitle, language);
        QVERIFY(std::any_of(pages.first().texts.begin(), pages.first().texts.end(),
                            [&](const TextItem &t) { return t.text.contains(title); }));
        // The print window itself stays open for printing.
        QCOMPARE(d->result(), int(QDialog::Rejected));
        // Saving from the preview does not write the printer's own output file.
        QVERIFY(!QFile::exists(pdf));
    }

    void previewSaveFailureKeepsWhatWasThere()
    {
        QFile::copy(QStringLiteral(LX_BIN_DIR "/CTCSS_DCS.ini"), dir->file(QStringLiteral("bin/CTCSS_DCS.ini")));
        auto d = dialog();
        click(d.get(), "Check1(5)");
        // A folder where the file would go: the save fails and says why.
        const QString folder = dir->file(QStringLiteral("taken.pdf"));
        // The directory now sits on the path, so the save cannot create a file there.
        QVERIFY(QDir().mkdir(folder));
        ui.savePaths << folder;
        ui.onDialog = [](QDialog &preview) {
            preview.findChild<QPrintPreviewWidget *>()->updatePreview();
            preview.findChild<QAction *>(QStringLiteral("actSavePdf"))->trigger();
            return int(QDialog::Accepted);
        };
        click(d.get(), "CommandPreview");
        QCOMPARE(ui.prompts.asked.size(), 1);
        QCOMPARE(ui.prompts.asked.first().icon, Icon::Critical);
        // The directory is still a directory, so the failed save did not remove or replace it.
        QVERIFY(QFileInfo(folder).isDir());

        // Nothing ticked: the warning, and no preview.
        ui.dialogs.clear();
        // Clearing all leaves nothing to print, so the same dialog now refuses Preview with the
        // warning.
        click(d.get(), "CommandClrAll");
        click(d.get(), "CommandPreview");
        // The count is 2 because the earlier critical prompt is still in the list.
        QCOMPARE(ui.prompts.asked.size(), 2);
        QCOMPARE(ui.prompts.asked.last().icon, Icon::Warning);
        QVERIFY(ui.dialogs.isEmpty());
    }

    void missingToneListIsShown()
    {
        // No tone list is copied here, so bin/CTCSS_DCS.ini is absent when the channel part is
        // printed.
        auto d = dialog();
        click(d.get(), "Check1(0)");
        ui.onDialog = [](QDialog &) { return int(QDialog::Accepted); };
        click(d.get(), "CommandOK");
        QCOMPARE(ui.prompts.asked.size(), 1);
        QCOMPARE(ui.prompts.asked.first().icon, Icon::Critical);
        QVERIFY(!ui.prompts.asked.first().text.isEmpty());
        // The missing list is reported but does not stop the print; the PDF is still written.
        QVERIFY(lx::test::readBytes(pdf).startsWith("%PDF"));   // printed all the same
    }

    void setOpensPageSetup()
    {
        auto d = dialog();
        // The Set button opens the page setup dialog, which the fake UI records by name.
        click(d.get(), "CommandSet");
        QCOMPARE(ui.dialogs, QStringList{QStringLiteral("PageSetupDialog")});
    }

    void openedByThePrintCommand()
    {
        // mnuFilePrint exists and is enabled because init registered print on this main window.
        QAction *print = w->findChild<QAction *>(QStringLiteral("mnuFilePrint"));
        QVERIFY(print && print->isEnabled());
        print->trigger();
        QCOMPARE(ui.dialogs, QStringList{QStringLiteral("FrmPrintList")});
    }
};

// QTEST_MAIN creates a full application object, which the dialogs and widgets in these tests need.
QTEST_MAIN(TestPrintWindow)
#include "test_printwindow.moc"
