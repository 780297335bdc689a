// The factory test-data window: the box rule, OK and Cancel on the working
// block, loading and saving test-data files, and its texts per language.

#include "editors/ui/testdatadialog.h"
#include "editors/ui/registerinfowindows.h"
#include "gui/guifixture.h"
#include "state/appstate.h"
#include "state/lang.h"
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

namespace {

// Checks the test-data dialog directly against an AppState and a FakeUi, with a main window only
// in the last test. init builds a fresh application folder, turns factory mode on, sets the
// working block to bytes 100 to 115, clears the fake UI and makes a work folder for files. The
// dialog keeps its own copy of the block, which typing and Load change, and only OK writes it back
// into state.factory.working. FakeUi hands out queued open and save paths and records filters,
// proposed start paths, dialogs and prompts.
class Placeholder : public QWidget {
public:
    using QWidget::QWidget;
};

// Sixteen consecutive byte values starting at first; for example, pattern(100) holds 100 to 115
// and pattern(1) holds 1 to 16.
TestDataRec pattern(Byte first)
{
    TestDataRec r{};
    for (int i = 0; i < 16; ++i)
        r[std::size_t(i)] = Byte(first + i);
    return r;
}

// The record's raw bytes in order, for comparison with file contents.
QByteArray bytesOf(const TestDataRec &r)
{
    return QByteArray(reinterpret_cast<const char *>(r.data()), int(r.size()));
}

// Finds box i by its array name; the result is null when there is no such box.
QLineEdit *box(const QWidget &w, int i)
{
    return w.findChild<QLineEdit *>(QStringLiteral("Text1(%1)").arg(i));
}

} // namespace

class TestTestData : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    // These members live across tests; init replaces dir and resets ui, so nothing carries over
    // from one test to the next.
    AppState state;
    FakeUi ui;
    QString work;

    QString workFile(const QString &name) const { return QDir(work).filePath(name); }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    void init()
    {
        dir = std::make_unique<lx::test::TestAppDir>();
        dir->init(state);
        state.factory.on = true;
        state.factory.working = pattern(100);
        // Assigning a new FakeUi empties the queued paths and the recorded prompts, dialogs and
        // filters.
        ui = FakeUi();
        work = dir->file(QStringLiteral("work"));
        QDir().mkpath(work);
    }

    void cleanup() { dir.reset(); }

    void showsTheWorkingBlock()
    {
        TestDataDialog d(state, ui);
        for (int i = 0; i < TestDataDialog::kBoxes; ++i)
            QCOMPARE(box(d, i)->text(), QString::number(100 + i));
        // There is exactly kBoxes boxes; the record's bytes past the last box have no box.
        QVERIFY(!box(d, TestDataDialog::kBoxes));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("Label1(0)"))->text(), QStringLiteral("Freq"));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("Label1(10)"))->text(), QStringLiteral("254.1Hz频偏"));
    }

    void texts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("filter");
        // Language 2 gives the Chinese texts and 1 the English ones; the language file name is set
        // alongside the number.
        QTest::newRow("chinese") << 2 << "测试数据" << "加载(&L)" << "保存(&S)" << "测试数据文件 (*.ted)";
        QTest::newRow("english") << 1 << "Test Data" << "&Load" << "&Save" << "Test Data File (*.ted)";
    }
    void texts()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, load);
        QFETCH(QString, save);
        QFETCH(QString, filter);
        state.language.number = language;
        state.language.fileName = languageFileName(language);
        TestDataDialog d(state, ui);
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("Command1(0)"))->text(), load);
        QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("Command1(1)"))->text(), save);
        QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("CommandOK"))->text(), state.langText(9017));
        QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("CommandCancel"))->text(), state.langText(9018));
        // Clicking Load with no path queued still opens the file dialog, which records its filter.
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);
        QCOMPARE(ui.lastFilter, filter);
    }

    // Typed values above 255 become 255, leading zeros drop, an emptied box shows 0, non-digits
    // are refused, and at most three digits are kept.
    void boxRuleWhileTyping_data()
    {
        QTest::addColumn<QString>("keys");   // typed over the whole text
        QTest::addColumn<bool>("emptyIt");   // Backspace instead of typing
        QTest::addColumn<QString>("shown");
        QTest::newRow("300") << "300" << false << "255";
        QTest::newRow("007") << "007" << false << "7";
        QTest::newRow("emptied") << "" << true << "0";
        QTest::newRow("letters refused") << "4x2" << false << "42";
        QTest::newRow("at most three digits") << "1234" << false << "123";
    }
    void boxRuleWhileTyping()
    {
        QFETCH(QString, keys);
        QFETCH(bool, emptyIt);
        QFETCH(QString, shown);
        TestDataDialog d(state, ui);
        QLineEdit *b = box(d, 3);
        b->setFocus();
        // Selecting all first makes the typed keys replace the box's text, "103".
        b->selectAll();
        if (emptyIt)
            QTest::keyClick(b, Qt::Key_Backspace);
        else
            QTest::keyClicks(b, keys);
        QCOMPARE(b->text(), shown);
        QCOMPARE(state.factory.working, pattern(100));  // only OK stores
        lx::test::clickButton(d, "CommandOK");
        TestDataRec expected = pattern(100);
        // Only the typed byte changes, and it takes the shown value, for example 255 for "300".
        expected[3] = Byte(shown.toInt());
        QCOMPARE(state.factory.working, expected);
    }

    // Load fills both the boxes and the working copy from the file, but Cancel leaves the state's
    // block as it was.
    void cancelAfterLoadKeepsTheBlock()
    {
        const QString file = workFile(QStringLiteral("radio.ted"));
        QVERIFY(lx::test::writeBytes(file, bytesOf(pattern(1))));
        ui.openPaths << file;
        TestDataDialog d(state, ui);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);
        QCOMPARE(box(d, 0)->text(), QStringLiteral("1"));
        // Box 10 shows 11, byte 10 of pattern(1).
        QCOMPARE(box(d, 10)->text(), QStringLiteral("11"));
        QCOMPARE(d.workingCopy(), pattern(1));
        QCOMPARE(lx::test::clickButton(d, "CommandCancel"), int(QDialog::Rejected));
        QCOMPARE(state.factory.working, pattern(100));
    }

    void okAfterLoadTakesTheWholeFile()
    {
        const QString file = workFile(QStringLiteral("radio.ted"));
        QVERIFY(lx::test::writeBytes(file, bytesOf(pattern(1))));
        ui.openPaths << file;
        TestDataDialog d(state, ui);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);
        QCOMPARE(lx::test::clickButton(d, "CommandOK"), int(QDialog::Accepted));
        // OK stores the whole loaded record, including the bytes that have no box.
        QCOMPARE(state.factory.working, pattern(1));  // bytes 11..15 too
    }

    // Three cases: no path queued, a path with no file, and a 10-byte file shorter than the
    // 16-byte record.
    void loadThatFindsNothingChangesNothing_data()
    {
        QTest::addColumn<QString>("answer");        // the Open dialog's answer
        QTest::addColumn<QByteArray>("content");    // written there first, unless null
        QTest::newRow("dialog cancelled") << QString() << QByteArray();
        QTest::newRow("missing file") << "gone.ted" << QByteArray();
        QTest::newRow("short file") << "short.ted" << QByteArray(10, '\x07');
    }
    void loadThatFindsNothingChangesNothing()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, content);
        // A path is queued only when the row names one, and a file is written only when content is
        // non-null; QByteArray() is null, but QByteArray(10, ...) is not.
        if (!answer.isEmpty()) {
            ui.openPaths << workFile(answer);
            if (!content.isNull())
                QVERIFY(lx::test::writeBytes(workFile(answer), content));
        }
        TestDataDialog d(state, ui);
        box(d, 2)->setText(QStringLiteral("9"));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Command1(0)")), Qt::LeftButton);
        // In each row the file dialog is shown once, and the earlier box edit and the other boxes
        // stay as they were, with no prompt.
        QCOMPARE(ui.opened.size(), 1);
        QCOMPARE(box(d, 2)->text(), QStringLiteral("9"));
        QCOMPARE(box(d, 0)->text(), QStringLiteral("100"));
        QVERIFY(ui.prompts.asked.isEmpty());
    }

    void saveWritesTheBoxesAndTheHiddenBytes()
    {
        state.doc.filePath = workFile(QStringLiteral("site.dat"));
        const QString target = workFile(QStringLiteral("site.ted"));
        ui.savePaths << target;
        TestDataDialog d(state, ui);
        box(d, 0)->setText(QStringLiteral("7"));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Command1(1)")), Qt::LeftButton);
        // Proposed beside the data file, under the test-data extension.
        QCOMPARE(ui.saveStarts, QStringList{target});
        TestDataRec expected = pattern(100);
        expected[0] = 7;
        // The file holds the box value 7 plus the rest of the working block, so no byte is lost.
        QCOMPARE(lx::test::readBytes(target), bytesOf(expected));
        // Cancel afterwards: the file stays saved, the block stays as it was.
        lx::test::clickButton(d, "CommandCancel");
        QCOMPARE(lx::test::readBytes(target), bytesOf(expected));
        QCOMPARE(state.factory.working, pattern(100));
    }

    // Saving onto the data file's own path must leave its contents byte for byte.
    void saveNeverDamagesADataFile()
    {
        const QString dat = workFile(QStringLiteral("site.dat"));
        const QByteArray data(10731, '\x5A');
        QVERIFY(lx::test::writeBytes(dat, data));
        state.doc.filePath = dat;
        ui.savePaths << dat;  // the user accepts the data file's own path
        TestDataDialog d(state, ui);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Command1(1)")), Qt::LeftButton);
        QCOMPARE(lx::test::readBytes(dat), data);
        // The user is told it was not saved, and why.
        QCOMPARE(ui.prompts.asked.size(), 1);
        QVERIFY(ui.prompts.asked[0].text.contains(QStringLiteral(".ted")));
        // The prompt detail shows the refused path with native separators.
        QCOMPARE(ui.prompts.asked[0].detail, QDir::toNativeSeparators(dat));
    }

    void nameWithoutExtensionIsSavedAsTed()
    {
        state.doc.filePath = workFile(QStringLiteral("site.dat"));
        ui.savePaths << workFile(QStringLiteral("t3"));
        TestDataDialog d(state, ui);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Command1(1)")), Qt::LeftButton);
        // A name without an extension is saved as "t3.ted", and that is the only file in the
        // folder.
        QCOMPARE(QDir(work).entryList(QDir::Files), QStringList{"t3.ted"});
        QCOMPARE(lx::test::readBytes(workFile(QStringLiteral("t3.ted"))), bytesOf(pattern(100)));
        QVERIFY(ui.prompts.asked.isEmpty());
    }

    void cancelledSaveWritesNothing()
    {
        state.doc.filePath = workFile(QStringLiteral("site.dat"));
        TestDataDialog d(state, ui);
        // No save path is queued, so the save dialog returns nothing and no file is written,
        // though the proposed start is still recorded once.
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Command1(1)")), Qt::LeftButton);
        QCOMPARE(ui.saveStarts.size(), 1);
        QVERIFY(QDir(work).entryList(QDir::Files).isEmpty());
    }

    void enterMovesToTheNextBoxAndSelectsIt()
    {
        TestDataDialog d(state, ui);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        box(d, 0)->setFocus();
        QTest::keyClick(box(d, 0), Qt::Key_Return);
        // Enter moves focus to the next box without accepting the dialog.
        QVERIFY(d.isVisible());  // not taken as OK
        QCOMPARE(QApplication::focusWidget(), box(d, 1));
        // A box clicked into selects its whole text.
        QTest::mouseClick(box(d, 2), Qt::LeftButton);
        // Pending events are processed so any selection queued on focus-in takes effect before the
        // check.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), box(d, 2));
        QCOMPARE(box(d, 2)->selectedText(), QStringLiteral("102"));
        // Focus moves and selection never touch the state's block.
        QCOMPARE(state.factory.working, pattern(100));
    }

    void openedModallyFromTheMenu()
    {
        MainWindow w(state, ui);
        w.registerWindow(QLatin1String(win::ChannelTable), [](MainWindow &) { return new Placeholder; });
        registerInfoWindows(w);
        w.load();
        QAction *item = w.findChild<QAction *>(QStringLiteral("mnuTestData"));
        // With factory mode on, as init sets it, the menu item is expected to be visible and
        // enabled.
        QVERIFY(item->isVisible());
        QVERIFY(item->isEnabled());
        // The hook types into box 1 and presses OK, returning OK's result as the modal result.
        ui.onDialog = [](QDialog &dlg) {
            box(dlg, 1)->setText(QStringLiteral("42"));
            return lx::test::clickButton(dlg, "CommandOK");
        };
        item->trigger();
        QCOMPARE(ui.dialogs, QStringList{win::TestData});
        // The dialog runs modally and is not left open as a child window afterward.
        QVERIFY(!w.isWindowOpen(QLatin1String(win::TestData)));
        TestDataRec expected = pattern(100);
        expected[1] = 42;
        QCOMPARE(state.factory.working, expected);
    }
};

QTEST_MAIN(TestTestData)
#include "test_testdata.moc"
