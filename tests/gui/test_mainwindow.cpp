// The main window: its menus, toolbar and tree, the document commands with
// their questions, the exit sequence and the language refresh.

#include "guifixture.h"
#include "state/datafile.h"
#include "state/appstate.h"
#include "state/ini.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"
#include "support/linkfakes.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace lx;
using lx::test::FakeUi;

namespace {

// A child window that stands in for the editors.
class Placeholder : public QWidget {
public:
    using QWidget::QWidget;
};

// Collects the object name of every action in the menu in order, separators included, so the
// expected lists also name the bars, such as mnuFileBar0, as entries of their own.
QStringList itemNames(const QMenu *menu)
{
    QStringList names;
    for (const QAction *a : menu->actions())
        names << a->objectName();
    return names;
}

// Returns the UserRole key of the first top-level item, then those of its direct children in
// order; grandchildren are not visited. With no top-level item the list stays empty, so the
// comparison fails rather than the helper dereferencing null.
QStringList treeKeys(const QTreeWidget *tree)
{
    QStringList keys;
    const QTreeWidgetItem *root = tree->topLevelItem(0);
    if (!root)
        return keys;
    keys << root->data(0, Qt::UserRole).toString();
    for (int i = 0; i < root->childCount(); ++i)
        keys << root->child(i)->data(0, Qt::UserRole).toString();
    return keys;
}

// Flipping the lowest bit always changes the value, whatever it was (0 becomes 1, 1 becomes 0), so
// one call is enough to make the state differ from what was saved or loaded.
void touch(AppState &s)
{
    // Any compared field makes the configuration count as modified.
    s.WorkData.Ch[0].TXPower = Int(s.WorkData.Ch[0].TXPower ^ 1);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    lx::test::ManualClock clock;  // outlives the window and its fake ports
    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    // These references bind to members of fx, which is declared earlier and so already
    // constructed. w refers to the fixture's owning pointer, so w.reset() in a test destroys the
    // fixture's own window.
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;
    // Folder for the files a test saves or opens; init creates it inside the test application
    // folder.
    QString workDir;

    // The channel table factory must be registered before load, because load opens the channel
    // table. Tests that rebuild the window after w.reset() call this again, so the new window gets
    // the same setup.
    void makeWindow()
    {
        fx.makeMain();
        w->registerWindow(QLatin1String(win::ChannelTable), [](MainWindow &) { return new Placeholder; });
        w->load();
    }
    QAction *action(const char *name) const { return w->findChild<QAction *>(QLatin1String(name)); }
    // Only builds the path inside workDir; the file itself is not created.
    QString workFile(const QString &name) const { return QDir(workDir).filePath(name); }

private slots:
    // Runs once before any test of the class, so no test reads or writes the real user settings.
    void initTestCase() { lx::test::isolateUserSettings(); }

    // Each test gets a fresh fixture, work folder and window. QSettings is cleared before the
    // window is built, so a placement written on exit by one test cannot size the window of the
    // next.
    void init()
    {
        fx.start();
        workDir = dir->file(QStringLiteral("work"));
        QDir().mkpath(workDir);
        QSettings().clear();
        makeWindow();
    }

    void cleanup()
    {
        fx.stop();
    }

    // Each row names a menu by object name and the exact order of its entries, separators
    // included.
    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("file") << "mnuFile"
                              << QStringList{"mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFileSaveAs", "mnuFileBar0",
                                             "mnuFileImportChannels", "mnuFileExportChannels", "mnuFileBackups",
                                             "mnuFileBarExchange", "mnuFilePrint", "mnuFileRecent", "mnuFileBar1", "mnuFileExit"};
        QTest::newRow("model") << "mnuModel" << QStringList{"mnuModelInfo"};
        QTest::newRow("channel") << "MnuCHEdit"
                                 << QStringList{"MnuCHCut", "MnuCHCopy", "MnuCHPaste", "MnuCHInsert", "MnuCHDelete",
                                                "MnuCHMoveUp", "MnuCHMoveDown"};
        QTest::newRow("edit") << "mnuEdit"
                              << QStringList{"mnuEditUndo", "mnuEditRedo", "mnuEditBar0", "mnuChannelInfo", "mnuOptFeature", "MnuRadioFre", "MnuDTMF", "MnuTestFre",
                                             "mnuTestData", "mnuEmbeddedMsg", "MnuLocalInfo"};
        QTest::newRow("program") << "mnuProgram"
                                 << QStringList{"mnuReadFromRadio", "mnuWriteToRadio", "mnuWriteSeveral", "MnuProPassWord"};
        QTest::newRow("set") << "mnuSet" << QStringList{"mnuComm", "mnuLanguage", "MnuInit", "MnuCHHabits"};
        QTest::newRow("view") << "mnuView" << QStringList{"mnuTreeView", "mnuViewToolbar", "mnuViewStatusBar"};
        QTest::newRow("window") << "mnuWindow"
                                << QStringList{"mnuWindowCascade", "mnuWindowTileHorizontal", "mnuWindowTileVertical",
                                               "mnuWindowArrangeIcons", "mnuCloseAll"};
        QTest::newRow("help") << "mnuHelp" << QStringList{"mnuHelpTopic", "mnuHelpAbout"};
    }

    // QVERIFY before the comparison makes a missing menu fail the row instead of passing null to
    // itemNames.
    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        auto *m = w->findChild<QMenu *>(menu);
        QVERIFY(m);
        QCOMPARE(itemNames(m), items);
    }

    void menuBarOrderAndHiddenItems()
    {
        QStringList top;
        for (const QAction *a : w->menuBar()->actions())
            top << a->objectName();
        QCOMPARE(top, (QStringList{"mnuFile", "mnuModel", "MnuCHEdit", "mnuEdit", "mnuProgram", "mnuSet", "mnuView",
                                   "mnuWindow", "mnuHelp"}));
        // Help Topics opens the user manual.
        QVERIFY(action("mnuHelpTopic")->isVisible());
        // These entries exist in the menus but are hidden; QVERIFY2 reports the name of the one
        // that is visible.
        for (const char *hidden : {"MnuCHEdit", "MnuTestFre", "mnuTestData",
                                   "mnuWindowTileHorizontal", "mnuWindowTileVertical", "mnuWindowArrangeIcons"})
            QVERIFY2(!action(hidden)->isVisible(), hidden);
        // A hidden entry still carries its full text with its mnemonic.
        QCOMPARE(action("mnuWindowTileVertical")->text(), QStringLiteral("Tile Windows &Vertically"));
        // Nothing prints yet: the entry and its button wait for the print window.
        QVERIFY(!action("mnuFilePrint")->isEnabled());
        QVERIFY(!w->findChild<QAction *>(QStringLiteral("Print"))->isEnabled());
    }

    void toolbar()
    {
        auto *tb = w->findChild<QToolBar *>(QStringLiteral("tbToolBar"));
        QVERIFY(tb);
        const QList<QAction *> items = tb->actions();
        // Twenty entries: fifteen buttons and five separators.
        QCOMPARE(items.size(), 20);
        // Separator positions, counted from 1 like pos in the loop below.
        const QList<int> separators{4, 6, 10, 14, 19};
        const QStringList keys{"NewFile", "OpenFile", "SaveFile", "Print", "ReadRadio", "CommSet", "WriteRadio",
                               "CHCut", "CHCopy", "CHPaste", "CHInsert", "CHDelete", "CHMoveUp", "CHMoveDown",
                               "About"};
        const QList<int> tips{11000, 11001, 11002, 11003, 11004, 11005, 11006, 11010,
                              11011, 11012, 11013, 11014, 11015, 11016, 11007};
        // k indexes keys and tips and advances only on buttons. For example position 11 is the
        // eighth button, so k is 7 and it must be CHCut with tooltip text 11010; position 20 gives
        // k 14, About with 11007.
        int k = 0;
        for (int pos = 1; pos <= 20; ++pos) {
            QAction *a = items[pos - 1];
            QCOMPARE(a->isSeparator(), separators.contains(pos));
            if (a->isSeparator())
                continue;
            QCOMPARE(a->property("key").toString(), keys[k]);
            QCOMPARE(a->toolTip(), state.langText(tips[k]));
            QVERIFY(!a->toolTip().isEmpty());
            ++k;
        }
        // The channel buttons follow the channel table, which is not active.
        for (int pos = 11; pos <= 19; ++pos)
            QVERIFY(!items[pos - 1]->isVisible());
        // Positions 11 to 19 hold the seven channel buttons and the separators at 14 and 19; all
        // hide together while the channel table is inactive, and showChannelCommands(true) shows
        // them and the channel menu as well.
        w->showChannelCommands(true);
        for (int pos = 11; pos <= 19; ++pos)
            QVERIFY(items[pos - 1]->isVisible());
        QVERIFY(w->findChild<QMenu *>(QStringLiteral("MnuCHEdit"))->menuAction()->isVisible());
    }

    void treeFollowsFeatureFlagAndFactoryMode_data()
    {
        QTest::addColumn<bool>("dtmf");
        QTest::addColumn<bool>("factory");
        QTest::addColumn<QStringList>("keys");
        // N4 appears only when feature flag 3 is set, N11 only in factory mode and always between
        // N4 and N6; N5 is listed in no row.
        QTest::newRow("plain") << false << false << QStringList{"N0", "N1", "N2", "N3", "N6", "N7"};
        QTest::newRow("dtmf") << true << false << QStringList{"N0", "N1", "N2", "N3", "N4", "N6", "N7"};
        QTest::newRow("factory") << false << true << QStringList{"N0", "N1", "N2", "N3", "N11", "N6", "N7"};
        QTest::newRow("both") << true << true << QStringList{"N0", "N1", "N2", "N3", "N4", "N11", "N6", "N7"};
    }

    void treeFollowsFeatureFlagAndFactoryMode()
    {
        QFETCH(bool, dtmf);
        QFETCH(bool, factory);
        QFETCH(QStringList, keys);
        // The tree is built with the window, so the old window is destroyed first and makeWindow
        // builds a new one from the changed flags.
        w.reset();
        state.featureFlags[3] = dtmf ? 1 : 0;
        state.factory.on = factory;
        makeWindow();
        auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        QCOMPARE(treeKeys(tree), keys);
        QCOMPARE(action("MnuDTMF")->isVisible(), dtmf);
        QCOMPARE(action("mnuTestData")->isVisible(), factory);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("LX-904P"));
    }

    void treeOpensRegisteredWindows()
    {
        w->show();
        auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        // The third child of the root; with N1, N2 and N3 as the first children this is N3, as
        // checked next.
        QTreeWidgetItem *fm = tree->topLevelItem(0)->child(2);
        QCOMPARE(fm->data(0, Qt::UserRole).toString(), QStringLiteral("N3"));
        QVERIFY(fm->isDisabled());  // no FM window yet
        QVERIFY(!action("MnuRadioFre")->isEnabled());
        // Registering the Radio factory on a live window enables its tree node and MnuRadioFre at
        // once, without building the window again.
        w->registerWindow(QLatin1String(win::Radio), [](MainWindow &) { return new Placeholder; });
        fm = tree->topLevelItem(0)->child(2);
        QVERIFY(!fm->isDisabled());
        QVERIFY(action("MnuRadioFre")->isEnabled());
        const QRect r = tree->visualItemRect(fm);
        // A real mouse click at the centre of the item's rectangle, which is only meaningful once
        // the window is shown.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(w->isWindowOpen(QLatin1String(win::Radio)));
    }

    void treeClickRunsItsNodeOnce_data()
    {
        QTest::addColumn<bool>("activateOnSingleClick");
        QTest::newRow("click") << false;
        QTest::newRow("click activates") << true;
    }

    void treeClickRunsItsNodeOnce()
    {
        // Where the style activates an item on a single click, one click
        // reports both a click and an activation.
        class SingleClickStyle : public QProxyStyle {
        public:
            // Forces the single-click activation hint on and leaves every other hint to the base
            // style.
            int styleHint(StyleHint h, const QStyleOption *o, const QWidget *w, QStyleHintReturn *r) const override
            {
                return h == SH_ItemView_ActivateItemOnSingleClick ? 1 : QProxyStyle::styleHint(h, o, w, r);
            }
        };
        QFETCH(bool, activateOnSingleClick);
        auto port = std::make_unique<lx::test::FakePort>(clock);
        // The port fails to open, so one run of N7 ends in exactly one prompt; a second run would
        // add a second id.
        port->openResult = Status::failure(QStringLiteral("no such port"));
        w->registerWindow(QLatin1String(win::RadioInfo), [](MainWindow &) { return new Placeholder; });
        w->setRadioLink(new RadioLink(*w, std::move(port)));
        auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        SingleClickStyle style;
        if (activateOnSingleClick)
            tree->setStyle(&style);
        // restore is declared after style and is therefore destroyed first, detaching the style
        // before the local style object goes away.
        const auto restore = qScopeGuard([tree] { tree->setStyle(nullptr); });
        w->show();
        const QTreeWidgetItem *root = tree->topLevelItem(0);
        // N7 is the last child of the root.
        QTreeWidgetItem *info = root->child(root->childCount() - 1);
        QCOMPARE(info->data(0, Qt::UserRole).toString(), QStringLiteral("N7"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(info).center());
        QCOMPARE(ui.prompts.ids(), QList<int>{9003});  // one attempt, one message
    }

    void openOrActivateAndClose()
    {
        w->registerWindow(QStringLiteral("FrmA"), [](MainWindow &) { return new Placeholder; });
        w->registerWindow(QStringLiteral("FrmB"), [](MainWindow &) { return new Placeholder; });
        QVERIFY(w->isWindowOpen(QLatin1String(win::ChannelTable)));  // opened by the window's load
        QWidget *a = w->OpenChild(QStringLiteral("FrmA"));
        QWidget *b = w->OpenChild(QStringLiteral("FrmB"));
        QVERIFY(a && b);
        QCOMPARE(w->OpenChild(QStringLiteral("FrmA")), a);  // no second copy
        QCOMPARE(w->openWindowNames(), (QStringList{win::ChannelTable, "FrmA", "FrmB"}));
        // FrmA is the active child again after FrmB was opened: asking for it a second time
        // activated the existing window.
        QCOMPARE(w->mdiArea()->activeSubWindow()->widget(), a);
        // Closes every child except b, the channel table included.
        w->closeOtherWindows(b);
        QCOMPARE(w->openWindowNames(), QStringList{"FrmB"});
        w->closeAllWindows();
        QVERIFY(w->openWindowNames().isEmpty());
        QVERIFY(!w->isWindowOpen(QStringLiteral("FrmB")));
        QWidget *again = w->OpenChild(QStringLiteral("FrmB"));  // a new one, before the old is gone
        QVERIFY(again && again != b);
        QCOMPARE(w->openWindowNames(), QStringList{"FrmB"});
        // A name with no registered factory gives null.
        QVERIFY(!w->OpenChild(QStringLiteral("FrmUnknown")));
    }

    void saveAfterNewOpensSaveAs()
    {
        const QString target = workFile(QStringLiteral("first.dat"));
        // The fake Save As dialog hands out queued paths, one per dialog.
        ui.savePaths << target;
        // The document starts untitled, so Save goes through the Save As dialog, counted in
        // saveStarts.
        QVERIFY(w->fileSave());
        QCOMPARE(ui.saveStarts.size(), 1);
        QVERIFY(ui.prompts.asked.isEmpty());  // no overwrite question for a new file
        // A written data file has exactly kDataFileSize bytes.
        QCOMPARE(QFileInfo(target).size(), qint64(kDataFileSize));
        QCOMPARE(state.doc.filePath, target);
        QVERIFY(!state.doc.untitled);
        QVERIFY(w->windowTitle().endsWith(QStringLiteral(":first.dat[*]]")));  // "[*]": the unsaved-changes star
        // The dialog filter is language text 9001 followed by " (*.dat)".
        QCOMPARE(ui.lastFilter, state.langText(9001) + QStringLiteral(" (*.dat)"));
    }

    void saveOfATitledFileAsksFirst_data()
    {
        // Each row pairs the answer to the overwrite question with whether the file must be
        // written.
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("ok") << Answer::Ok << true;
        QTest::newRow("cancel") << Answer::Cancel << false;
    }

    void saveOfATitledFileAsksFirst()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, written);
        const QString path = workFile(QStringLiteral("kept.dat"));
        // Saving first gives the document a file name, so fileSave then asks before writing
        // instead of opening the Save As dialog.
        QVERIFY(SaveDataFile(state, path, &ui.prompts).ok);
        touch(state);
        ui.prompts.answers = {answer};
        QCOMPARE(w->fileSave(), written);
        QVERIFY(ui.saveStarts.isEmpty());
        QCOMPARE(ui.prompts.asked.size(), 1);
        // The question is the quoted file name followed directly by text 9007, with no space
        // between them.
        QCOMPARE(ui.prompts.asked[0].text, QStringLiteral("\"kept.dat\"") + state.langText(9007));
        // After Ok the file is written and the state counts as unmodified; after Cancel the change
        // is kept.
        QCOMPARE(IsModified(state), !written);
    }

    void saveAsOverAnExistingFileAsks()
    {
        const QString path = workFile(QStringLiteral("other.dat"));
        // A foreign 8-byte file; its size after the cancelled Save As shows it was not
        // overwritten.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not ours");
        f.close();
        ui.savePaths << path;
        ui.prompts.answers = {Answer::Cancel};
        QVERIFY(!w->fileSaveAs());
        QCOMPARE(QFileInfo(path).size(), qint64(8));
        QCOMPARE(ui.prompts.asked.size(), 1);
        QVERIFY(ui.prompts.asked[0].text.startsWith(QStringLiteral("\"other.dat\"")));
    }

    void cancelledNewChangesNothing()
    {
        touch(state);
        // Copy of the changed configuration, compared after the cancelled New.
        const Configuration before = state.WorkData;
        // Two answers because the menu New asks two questions, 9006 and then 9026, as checked
        // below.
        ui.prompts.answers = {Answer::Cancel, Answer::Cancel};
        QVERIFY(!w->fileNew(true));
        QCOMPARE(ui.prompts.ids(), (QList<int>{9006, 9026}));
        QVERIFY(state.WorkData == before);
        QVERIFY(IsModified(state));
        // An idle newDocTimer means no replacement configuration is scheduled.
        QVERIFY(!w->newDocTimer()->isActive());
        QVERIFY(ui.saveStarts.isEmpty());
        QVERIFY(w->isWindowOpen(QLatin1String(win::ChannelTable)));
    }

    void newAnsweredNoReplacesTheConfiguration()
    {
        touch(state);
        w->registerWindow(QStringLiteral("FrmA"), [](MainWindow &) { return new Placeholder; });
        w->OpenChild(QStringLiteral("FrmA"));
        // No to the first question, so nothing is saved, and Ok to the second.
        ui.prompts.answers = {Answer::No, Answer::Ok};
        QSignalSpy loaded(w.get(), &MainWindow::newDocumentLoaded);
        QVERIFY(w->fileNew(true));
        // The children close inside fileNew; the replacement configuration comes later from
        // newDocTimer, announced by newDocumentLoaded, and afterwards the channel table alone is
        // open again.
        QVERIFY(w->openWindowNames().isEmpty());  // closed before the timer fires
        QVERIFY(loaded.wait(2000));
        QVERIFY(!IsModified(state));
        QVERIFY(state.doc.untitled);
        QCOMPARE(w->openWindowNames(), QStringList{win::ChannelTable});
    }

    void newAnsweredYesWhileUntitledGoesThroughSaveAs()
    {
        touch(state);
        const QString target = workFile(QStringLiteral("saved.dat"));
        ui.savePaths << target;
        // Yes while untitled opens Save As on target; Ok answers the second question.
        ui.prompts.answers = {Answer::Yes, Answer::Ok};
        QSignalSpy loaded(w.get(), &MainWindow::newDocumentLoaded);
        QVERIFY(w->fileNew(true));
        QCOMPARE(ui.saveStarts.size(), 1);
        QVERIFY(QFileInfo::exists(target));
        // The save goes only to the picked path; the new untitled document takes the name
        // "new.dat" once loaded, without a file of that name being written.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("new.dat"))));
        QVERIFY(loaded.wait(2000));
        QCOMPARE(state.doc.filePath, QStringLiteral("new.dat"));
    }

    void toolbarNewAsksOnlyAboutChanges()
    {
        QSignalSpy loaded(w.get(), &MainWindow::newDocumentLoaded);
        // Passing false skips question 9026, and an unmodified state skips 9006, so no question at
        // all.
        QVERIFY(w->fileNew(false));  // unmodified: no question at all
        QVERIFY(ui.prompts.asked.isEmpty());
        // The first New is let finish before the state changes, so its delayed load cannot undo
        // the touch below.
        QVERIFY(loaded.wait(2000));
        touch(state);
        ui.prompts.answers = {Answer::Cancel};
        // With changes the toolbar New asks only 9006, and Cancel stops it with the change kept.
        QVERIFY(!w->fileNew(false));
        QCOMPARE(ui.prompts.ids(), QList<int>{9006});
        QVERIFY(IsModified(state));
    }

    // New on an unchanged configuration replaces it without a question.
    void menuNewWithoutChangesAsksNothing()
    {
        QVERIFY(!IsModified(state));
        QSignalSpy loaded(w.get(), &MainWindow::newDocumentLoaded);
        QVERIFY(w->fileNew(true));
        QVERIFY(ui.prompts.asked.isEmpty());
        QVERIFY(loaded.wait(2000));
    }

    void initialiseCommandIsForOneNew()
    {
        ui.prompts.answers = {Answer::Cancel};
        // initCommand asks 9026 on its own; cancelled, it schedules no new document.
        w->initCommand();
        QCOMPARE(ui.prompts.ids(), QList<int>{9026});
        QVERIFY(!w->newDocTimer()->isActive());
    }

    void titleAfterOpenNamesTheFile()
    {
        const QString path = workFile(QStringLiteral("radio one.dat"));
        // A non-default value that only the opened file can bring back: the window is rebuilt and
        // the state initialised again from the application folder before the open.
        state.WorkData.Ch[0].TXPower = 1;
        QVERIFY(SaveDataFile(state, path, &ui.prompts).ok);
        w.reset();
        dir->init(state);
        makeWindow();
        ui.openPaths << path;
        QVERIFY(w->fileOpen());
        // Text 12000, model and band in brackets, then text 12009 and the file name with its space
        // kept, followed by the unsaved-changes marker.
        QCOMPARE(w->windowTitle(), state.langText(12000) + QStringLiteral("[LX-904P:245 - 246 MHz][")
                                       + state.langText(12009) + QStringLiteral(":radio one.dat[*]]"));
        QCOMPARE(state.WorkData.Ch[0].TXPower, Int(1));
        QVERIFY(!state.doc.untitled);
        QVERIFY(w->isWindowOpen(QLatin1String(win::ChannelTable)));
    }

    void openOfABadFileKeepsTheConfiguration()
    {
        const QString path = workFile(QStringLiteral("bad.dat"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file of the right size but wrong content, so it is rejected by its content and not by
        // its size.
        f.write(QByteArray(kDataFileSize, 'x'));
        f.close();
        touch(state);
        const Configuration before = state.WorkData;
        // One answer, No to 9006, so nothing is saved; prompt 9065 follows for the unreadable
        // file.
        ui.prompts.answers = {Answer::No};
        ui.openPaths << path;
        QVERIFY(!w->fileOpen());
        QCOMPARE(ui.prompts.ids(), (QList<int>{9006, 9065}));
        QVERIFY(state.WorkData == before);
        // The document keeps its default untitled name.
        QCOMPARE(state.doc.filePath, QStringLiteral("new.dat"));
        QVERIFY(w->isWindowOpen(QLatin1String(win::ChannelTable)));
    }

    void openAnsweredYesWithoutASaveOpensNothing()
    {
        touch(state);
        ui.prompts.answers = {Answer::Yes};
        // No path is queued, so the fake Save As dialog returns nothing.
        QVERIFY(!w->fileOpen());  // the Save As dialog is cancelled
        QCOMPARE(ui.saveStarts.size(), 1);
        // Nothing was opened: the open command stops after the failed save.
        QVERIFY(ui.opened.isEmpty());
        QVERIFY(IsModified(state));
    }

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("saveAs");  // the Save As dialog picks a file
        QTest::addColumn<bool>("closes");
        // Only a modified state asks; the window closes when unmodified, on No, or on Yes with a
        // file picked in Save As.
        QTest::newRow("unmodified") << false << QList<Answer>{} << false << true;
        QTest::newRow("cancel") << true << QList<Answer>{Answer::Cancel} << false << false;
        QTest::newRow("no") << true << QList<Answer>{Answer::No} << false << true;
        QTest::newRow("yes, saved") << true << QList<Answer>{Answer::Yes} << true << true;
        QTest::newRow("yes, dialog cancelled") << true << QList<Answer>{Answer::Yes} << false << false;
    }

    void exitQuestion()
    {
        QFETCH(bool, modified);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, saveAs);
        QFETCH(bool, closes);
        // On close these four flags are written to the setting file as the bytes 1, 0, 1, 0,
        // checked below.
        state.featureFlags = {1, 0, 1, 0};
        if (modified)
            touch(state);
        const QString target = workFile(QStringLiteral("exit.dat"));
        if (saveAs)
            ui.savePaths << target;
        ui.prompts.answers = answers;
        w->show();
        // close() returns whether the window accepted closing, and the window stays visible when
        // it did not.
        QCOMPARE(w->close(), closes);
        QCOMPARE(w->isVisible(), !closes);
        QCOMPARE(ui.prompts.ids(), modified ? QList<int>{9006} : QList<int>{});
        QCOMPARE(QFileInfo::exists(target), saveAs);
        // "Setting.ini" and the placement are written only when the tool closes.
        QByteArray flags;
        QFile f(state.paths.settingFile());
        if (f.open(QIODevice::ReadOnly))
            flags = f.readAll();
        // Without a close the file cannot be opened or is empty, and flags stays an empty array.
        QCOMPARE(flags, closes ? QByteArray("\x01\x00\x01\x00", 4) : QByteArray());
        QSettings s;
        QCOMPARE(s.contains(QStringLiteral("Settings/MainWidth")), closes);
        if (closes)
            QCOMPARE(s.value(QStringLiteral("Settings/MainWidth")).toInt(), w->width() * 15);
    }

    void placementIsRestored()
    {
        QSettings s;
        // 9000 and 6000 twips at 15 per pixel restore a 600 by 400 window.
        s.setValue(QStringLiteral("Settings/MainWidth"), 9000);
        s.setValue(QStringLiteral("Settings/MainHeight"), 6000);
        w.reset();
        makeWindow();
        QCOMPARE(w->size(), QSize(600, 400));
    }

    void splitterRule()
    {
        w->show();
        // panelWidth is in pixels; dragPanelEdge returns false and leaves the width unchanged when
        // the result is out of range.
        const int start = w->panelWidth();
        QVERIFY(w->dragPanelEdge(30));
        QCOMPARE(w->panelWidth(), start + 30);
        // The lower limit is 300 twips, which is 20 pixels: with a start of 150 the width is 180
        // after the first drag, a delta of -161 would leave 19 and is refused, -160 leaves 20 and
        // is accepted.
        QVERIFY(!w->dragPanelEdge(-(start + 30) + 19));  // narrower than 300 twips
        QCOMPARE(w->panelWidth(), start + 30);
        QVERIFY(w->dragPanelEdge(-(start + 30) + 20));
        QCOMPARE(w->panelWidth(), 20);
        // A width as large as the central widget is refused.
        QVERIFY(!w->dragPanelEdge(w->centralWidget()->width()));  // wider than the window
        QCOMPARE(w->panelWidth(), 20);
    }

    void panelToggles()
    {
        w->show();
        auto *panel = w->findChild<QWidget *>(QStringLiteral("Picture1"));
        auto *small = w->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
        // The first action of the small toolbar hides Picture1 and unchecks mnuTreeView, which
        // shows the panel again when triggered.
        small->actions().constFirst()->trigger();
        QVERIFY(!panel->isVisible());
        QVERIFY(!action("mnuTreeView")->isChecked());
        action("mnuTreeView")->trigger();
        QVERIFY(panel->isVisible());
        action("mnuViewStatusBar")->trigger();
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("sbStatusBar"))->isVisible());
    }

    void statusPanels()
    {
        // Port 3 names /dev/ttyS2; retranslate refreshes the status panels from the state.
        state.port.comPort = 3;
        w->retranslate();
        // Port 3 is the on-board /dev/ttyS2 here, which a machine may not have.
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Panels(3)"))->text(),
                 QFileInfo::exists(QStringLiteral("/dev/ttyS2")) ? QStringLiteral("Port: /dev/ttyS2")
                                                                 : QStringLiteral("Port: none chosen"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Panels(2)"))->text(), QStringLiteral("LX-904P[245 - 246 MHz]"));
        // A device path, once set, is shown instead of the numbered port.
        state.port.comDevice = QStringLiteral("/dev/ttyUSB0");
        w->retranslate();
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Panels(3)"))->text(), QStringLiteral("Port: /dev/ttyUSB0"));
    }

    void languageChangeRelabelsTheMenus()
    {
        w->registerWindow(QStringLiteral("FrmA"), [](MainWindow &) { return new Placeholder; });
        w->OpenChild(QStringLiteral("FrmA"));
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const QString zhFile = state.paths.inApp(QStringLiteral("language/chinese.ini"));
        const QString english = action("mnuFile")->text();
        // The fake dialog picks the second entry of Combo1 and presses OK, which sets language
        // number 2.
        ui.onDialog = [](QDialog &d) {
            d.findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(1);
            return lx::test::clickButton(d, "CommandOK");
        };
        action("mnuLanguage")->trigger();
        QCOMPARE(ui.dialogs, QStringList{"FrmSetLanguage"});
        // Both the chosen and the applied number are 2: the language takes effect without a
        // restart.
        QCOMPARE(state.language.number, 2);
        QCOMPARE(state.language.applied, 2);
        // Expected texts are read straight from the Chinese file: 10000 for the File menu, 10003
        // for Save and 12000 for the start of the title.
        QCOMPARE(action("mnuFile")->text(), langTextFromFile(zhFile, 10000));
        QVERIFY(action("mnuFile")->text() != english);
        QCOMPARE(action("mnuFileSave")->text(), langTextFromFile(zhFile, 10003));
        QVERIFY(w->windowTitle().startsWith(langTextFromFile(zhFile, 12000)));
        // The children are closed and the channel table comes back.
        QVERIFY(!w->isWindowOpen(QStringLiteral("FrmA")));
        QVERIFY(w->isWindowOpen(QLatin1String(win::ChannelTable)));
        // The choice is kept as CurrentLanguage 2 in the mysetup ini.
        QCOMPARE(iniRead(state.paths.mysetupIni(), QStringLiteral("language"), QStringLiteral("CurrentLanguage")),
                 QStringLiteral("2"));
    }

    void habitsCommandTellsAboutTheOffsetDisplay()
    {
        QSignalSpy changed(w.get(), &MainWindow::useOffsetChanged);
        // Clicking Check1(4) and then OK must set UseOffset and emit useOffsetChanged exactly
        // once.
        ui.onDialog = [](QDialog &d) {
            d.findChild<QAbstractButton *>(QStringLiteral("Check1(4)"))->click();
            return lx::test::clickButton(d, "CommandOK");
        };
        action("MnuCHHabits")->trigger();
        // QTRY_COMPARE retries until the dialog is recorded or its timeout passes.
        QTRY_COMPARE(ui.dialogs, QStringList{"FrmHabits"});
        QCOMPARE(changed.size(), 1);
        QVERIFY(state.prefs.UseOffset);
    }

    // A background picture that is a pipe nobody writes, or no picture at all,
    // leaves the plain background instead of stalling the start.
    void backgroundPictureThatIsNoImage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe nobody writes") << "fifo";
        QTest::newRow("text named .jpg") << "text";
    }
    void backgroundPictureThatIsNoImage()
    {
        QFETCH(QString, kind);
        // A fresh fixture without a window, so the picture is in place before the window is built.
        fx.stop();
        fx.start();
        // The picture name carries the current language number.
        const QString pic = state.paths.picture(QStringLiteral("BK_%1.jpg").arg(state.language.number));
        QDir().mkpath(QFileInfo(pic).path());
        // Clears any earlier file so mkfifo can create the pipe.
        QFile::remove(pic);
        if (kind == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(pic).constData(), 0600) == 0);
        else
            QVERIFY(lx::test::writeBytes(pic, "not a picture"));
        // Opening a pipe with no writer for reading blocks, so the window build must not read it
        // that way for the test to get past this line.
        makeWindow();
        auto *mdi = w->findChild<QMdiArea *>();
        QVERIFY(mdi);
        // The area keeps the style of the palette's Dark brush and gets no texture.
        QCOMPARE(mdi->background().style(), w->palette().brush(QPalette::Dark).style());
        QVERIFY(mdi->background().texture().isNull());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
