// Usable by everyone: in both languages every operable control of every
// window and dialog has a name a screen reader speaks (read through Qt's
// accessibility interface, as the desktop's bus reads it); Tab walks each
// window in reading order; closing a window or dialog gives the keys back
// where the user was; every menu command has its letter or key; and F1 or a
// window's Help button opens the page of the manual that explains it, a
// manual whose every link and picture resolves.

#include "guifixture.h"
#include "app/allwindows.h"
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/multieditui.h"
#include "model/textids.h"
#include "shell/helppages.h"
#include "shell/startup.h"
#include "shell/ui/helpviewer.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"
#include "state/appstate.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

using namespace lx;

namespace {

// The windows each per-window test opens through OpenChild; the tests tell them from the dialog
// commands below by a leading "Frm" or "frm", so a name here without that prefix would be looked
// up as a menu action instead and fail.
const char *const kChildWindows[] = {win::ChannelTable, win::ChannelEdit, win::OptFeatures, win::Radio,
                                     win::Dtmf,         win::EmbMsg,      win::RadioInfo};
// The dialogs by the menu command that opens them.
const char *const kDialogCommands[] = {"mnuModelInfo",   "mnuFilePrint",     "mnuComm",     "mnuLanguage",
                                       "MnuProPassWord", "mnuHelpAbout",     "MnuCHHabits", "MnuCHSetSelected",
                                       "MnuCHFillFrequencies", "mnuTestData"};

// The manual as built beside the binaries; open() copies it into each test's application folder
// for the viewer, while everyWindowHasPage and manualLinksResolve read it here in place.
QString manualRoot() { return QStringLiteral(LX_BIN_DIR "/manual"); }

// The roles a user works with the keyboard or mouse; every other role (labels, panes, groups,
// static text) falls to false and needs no spoken name.
bool operable(QAccessible::Role r)
{
    switch (r) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
    case QAccessible::PageTab:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::List:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// Names a fault by object name and class, or by role number when no QObject stands behind the
// interface.
QString describe(QAccessibleInterface *i)
{
    QObject *o = i->object();
    return o ? QStringLiteral("%1 (%2)").arg(o->objectName(), QLatin1String(o->metaObject()->className()))
             : QStringLiteral("role %1").arg(int(i->role()));
}

// The operable controls under `root` that a screen reader could only call by
// their kind; `named` counts those it can call by name.
QStringList unnamedControls(QWidget *root, int *named = nullptr)
{
    // Each unnamed control is added as a describe() string; walk recurses through the
    // accessibility tree, not the widget tree, so it sees what a screen reader sees.
    QStringList faults;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *i) {
        // An invisible interface is skipped with everything under it, so controls on hidden tab
        // pages are only reached by the tab turning below.
        if (!i || !i->isValid() || i->state().invisible)
            return;
        const QAccessible::Role role = i->role();
        if (operable(role)) {
            QString name = i->text(QAccessible::Name);
            // Mnemonic markers are dropped first, so a name that is only "&" counts as empty.
            name.remove(QLatin1Char('&'));
            // On this desktop a list's name is its current entry: what it is
            // for comes from its label (or a name of its own).
            if (role == QAccessible::ComboBox) {
                // A combo box's own name is thrown away: it passes as "labelled" if a label
                // relation points at it, else by the widget's accessibleName, else it is empty and
                // reported.
                auto *w = qobject_cast<QWidget *>(i->object());
                name = !i->relations(QAccessible::Label).isEmpty() ? QStringLiteral("labelled")
                       : w ? w->accessibleName() : QString();
            }
            if (name.trimmed().isEmpty())
                faults << describe(i);
            else if (named)
                ++*named;
        }
        // A list's entries and a table's cells are its content, not controls;
        // a table's cells say their column with their text (checked below).
        if (role == QAccessible::ComboBox || role == QAccessible::Table || role == QAccessible::List
            || role == QAccessible::Tree)
            return;
        // Only roles that hold controls are descended; lists, tables and trees returned just
        // above.
        for (int c = 0; c < i->childCount(); ++c)
            walk(i->child(c));
    };
    // The walk starts at the root's own interface, so the root itself is checked if it is
    // operable.
    walk(QAccessible::queryAccessibleInterface(root));
    // The pages of its tabs too, each in turn.
    static bool turning = false;
    // The flag is static so the nested calls made for each tab page do not turn tabs again;
    // without it each page's call would loop over the same tab widgets and recurse without end.
    if (!turning) {
        turning = true;
        // Every tab widget under the root, nested ones included, has each page made current in
        // turn so its controls become visible to the walk.
        for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
            const int was = tabs->currentIndex();
            for (int k = 0; k < tabs->count(); ++k) {
                // The whole root is walked again for each page, so the same fault can appear many
                // times; the nested calls pass no counter, so named counts only the controls seen
                // in the first walk.
                tabs->setCurrentIndex(k);
                faults += unnamedControls(root);
            }
            // The page that was current is restored so later checks see the window as it was.
            tabs->setCurrentIndex(was);
        }
        turning = false;
        // Duplicates from the repeated walks are removed once, at the outermost call only.
        faults.removeDuplicates();
    }
    return faults;
}

// The widgets Tab reaches in `root`, in the order it reaches them.
QList<QWidget *> tabChain(QWidget *root)
{
    // The focus chain is application-wide, so each candidate is filtered to descendants of root
    // that are visible within it, enabled and take Tab focus.
    QList<QWidget *> chain;
    QWidget *start = nullptr;
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (!root->isAncestorOf(w) || !w->isVisibleTo(root) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // The walk ends when it comes back to the first accepted widget or to root, or meets a
        // widget already listed, so a chain that loops inside the window without passing root
        // still ends.
        if (w == start)
            break;
        if (!start)
            start = w;
        if (chain.contains(w))
            break;
        chain << w;
    }
    return chain;
}

// Where Tab goes against the reading: left on the same row, or up, unless up
// to the top of a column further right (a form of two columns is read one
// column after the other).
QStringList readingOrderFaults(QWidget *root)
{
    // Each neighbouring pair of Tab stops is compared in root coordinates.
    QStringList faults;
    const QList<QWidget *> chain = tabChain(root);
    for (int k = 1; k < chain.size(); ++k) {
        QWidget *a = chain.at(k - 1);
        QWidget *b = chain.at(k);
        const QRect ra(a->mapTo(root, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(root, QPoint(0, 0)), b->size());
        // Same row: the next widget's vertical centre lies within the previous one's height.
        const bool sameRow = rb.center().y() >= ra.top() && rb.center().y() <= ra.bottom();
        // Above: not the same row and the next widget ends above the previous one's centre.
        const bool above = !sameRow && rb.bottom() < ra.center().y();
        // Example: a at (200,100) 100x20 and b at (10,100) 50x20 share a row and b's centre x 34
        // is left of 200, a fault; b at (400,10) 80x20 is above but starts right of a's centre x
        // 249, the top of a further column, so it passes.
        if ((above && rb.left() <= ra.center().x()) || (sameRow && rb.center().x() < ra.left()))
            faults << QStringLiteral("%1 after %2").arg(b->objectName(), a->objectName());
    }
    return faults;
}

} // namespace

// Each test builds its own window with open(); cleanup() deletes the help viewer, the window and
// the folder, so no test sees another's state.
class TestAccess : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    AppState state;
    lx::test::FakeUi ui;
    std::unique_ptr<MainWindow> w;

    // Builds a freshly started main window in the given language, with a private folder holding
    // its own copy of the manual.
    void open(int language)
    {
        dir = std::make_unique<lx::test::TestAppDir>();
        dir->init(state);
        // The copy lives under the test's application folder, which missingManualIsSaid can remove
        // without touching the built manual.
        QVERIFY(lx::test::copyTree(manualRoot(), dir->appDir() + QStringLiteral("/manual")));
        ChooseLanguage(state, language);
        state.language.applied = state.language.number;
        state.featureFlags[3] = 1;  // the DTMF window too
        state.factory.on = true;    // and the test-data window
        // A new FakeUi drops any onDialog callback and queued answers left by an earlier open().
        ui = lx::test::FakeUi();
        w = std::make_unique<MainWindow>(state, ui);
        // The radio link is attached and the windows registered before load() and show().
        w->setRadioLink(new RadioLink(*w));
        registerAllWindows(*w);
        w->load();
        w->show();
        w->activateWindow();
        // The focus tests need an active main window to start from.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    ChannelTableWindow *table() const
    {
        // Null when no channel table is open or the child is of another type.
        return qobject_cast<ChannelTableWindow *>(w->childByName(QLatin1String(win::ChannelTable)));
    }
    // Runs the dialog of `command` and hands it to `check` while it is shown.
    bool runDialog(const QString &command, const std::function<void(QDialog &)> &check)
    {
        // These two commands act on selected channels, so rows 1 to 3 are selected and the grid
        // takes focus first; with no table the dialog cannot be run and false is returned.
        if (command == QLatin1String("MnuCHSetSelected") || command == QLatin1String("MnuCHFillFrequencies")) {
            if (!table())
                return false;
            selectChannels(*table(), {1, 2, 3});
            table()->gridWidget()->setFocus();
        }
        bool shown = false;
        // Stands in for the modal loop: the dialog is shown and activated, check runs only once it
        // is active, and it is always rejected afterwards.
        ui.onDialog = [&](QDialog &dlg) {
            // Application modality gives the dialog the keyboard as a real modal run would.
            dlg.setWindowModality(Qt::ApplicationModal);
            dlg.show();
            dlg.activateWindow();
            if (QTest::qWaitForWindowActive(&dlg)) {
                shown = true;
                check(dlg);
            }
            dlg.reject();
            return int(QDialog::Rejected);
        };
        // Without an action of that object name nothing is run and the test fails on false.
        QAction *a = w->findChild<QAction *>(command);
        if (!a)
            return false;
        a->trigger();
        // True only once the callback saw the dialog active, within qWaitFor's default timeout.
        return QTest::qWaitFor([&] { return shown; });
    }

private slots:
    // Settings are isolated once for the whole program, before any window stores its placement.
    void initTestCase() { lx::test::isolateUserSettings(); }
    void cleanup()
    {
        // The viewer is deleted so a later test does not find this test's viewer through
        // HelpViewer::current().
        if (HelpViewer *v = HelpViewer::current())
            delete v;
        w.reset();
        dir.reset();
    }

    // ---- names ----------------------------------------------------------

    void everyControlNamed_data()
    {
        // One row per language for the main window, each child window, each dialog command and the
        // help viewer.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("window");
        for (int lang : {1, 2}) {
            const char *l = lang == 1 ? "en" : "zh";
            QTest::addRow("%s main window", l) << lang << QStringLiteral("frmMain");
            for (const char *name : kChildWindows)
                QTest::addRow("%s %s", l, name) << lang << QString::fromLatin1(name);
            for (const char *cmd : kDialogCommands)
                QTest::addRow("%s %s", l, cmd) << lang << QString::fromLatin1(cmd);
            QTest::addRow("%s help viewer", l) << lang << QStringLiteral("frmHelp");
        }
    }
    void everyControlNamed()
    {
        QFETCH(int, language);
        QFETCH(QString, window);
        open(language);
        QStringList faults;
        int named = 0;
        // "frmMain" and "frmHelp" are matched before the prefix test; "frmHelp" also starts with
        // "frm" and would otherwise be opened as a child window.
        if (window == QLatin1String("frmMain")) {
            faults = unnamedControls(w.get(), &named);
        } else if (window == QLatin1String("frmHelp")) {
            HelpViewer *v = HelpViewer::showPage(state, QLatin1String(kHelpContents));
            QVERIFY(QTest::qWaitForWindowExposed(v));
            faults = unnamedControls(v, &named);
        } else if (window.startsWith(QLatin1String("Frm")) || window.startsWith(QLatin1String("frm"))) {
            QWidget *c = w->OpenChild(window);
            QVERIFY(c);
            QApplication::processEvents();
            faults = unnamedControls(c, &named);
            // Each cell's editor says its column and channel, as a cell does.
            if (auto *grid = c->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"))) {
                // Making cell (3,1) current opens its editor, which then holds the focus checked
                // next.
                grid->setCurrentCell(3, 1);
                QApplication::processEvents();
                QWidget *editor = QApplication::focusWidget();
                QVERIFY(editor && c->isAncestorOf(editor));
                // The channel table's headings are in its header; other grids carry theirs in row
                // 0.
                const QString heading = window == QLatin1String(win::ChannelTable)
                                            ? grid->horizontalHeaderItem(1)->text()
                                            : grid->item(0, 1)->text();
                QVERIFY2(editor->accessibleName().contains(heading), qPrintable(editor->accessibleName()));
                // The cell itself must describe its column with the same heading text.
                QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(3, 1);
                QVERIFY(cell);
                QCOMPARE(cell->text(QAccessible::Description), heading);
                // Walked again with the editor open, so the editor is also checked for a name.
                faults += unnamedControls(c, &named);
            }
        } else {
            QVERIFY(runDialog(window, [&](QDialog &dlg) { faults = unnamedControls(&dlg, &named); }));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + faults.join(QStringLiteral(", "))));
        // A walk that reached nothing would pass with no faults; at least one named control is
        // required.
        QVERIFY(named > 0);
        qInfo("%s: %d named controls", qPrintable(window), named);
    }

    // The name boxes are read as "Channel Name, character 3 of 8".
    void characterBoxesSayWhichCharacter()
    {
        open(1);
        QWidget *edit = w->OpenChild(QLatin1String(win::ChannelEdit));
        QVERIFY(edit);
        // The index in parentheses counts from zero: "Text3(2)" is the third box, "Text1(11)" the
        // twelfth of twelve.
        auto *third = edit->findChild<QWidget *>(QStringLiteral("Text3(2)"));
        QVERIFY(third);
        QCOMPARE(QAccessible::queryAccessibleInterface(third)->text(QAccessible::Name),
                 QStringLiteral("Channel Name, character 3 of 8"));
        QWidget *settings = w->OpenChild(QLatin1String(win::OptFeatures));
        auto *last = settings->findChild<QWidget *>(QStringLiteral("Text1(11)"));
        QVERIFY(last);
        QCOMPARE(QAccessible::queryAccessibleInterface(last)->text(QAccessible::Name),
                 QStringLiteral("Power-On Text, character 12 of 12"));
    }

    // ---- the keyboard alone ---------------------------------------------

    // Every command of the menus has its underlined letter, none twice in one
    // menu, or a key of its own.
    void menuCommandsHaveKeys_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << 1;
        QTest::newRow("zh") << 2;
    }
    void menuCommandsHaveKeys()
    {
        QFETCH(int, language);
        open(language);
        QStringList faults;
        // The character after the first '&', lowercased; null when there is no '&' or it ends the
        // text.
        auto letter = [](const QString &text) {
            const int amp = text.indexOf(QLatin1Char('&'));
            return amp >= 0 && amp + 1 < text.size() ? text.at(amp + 1).toLower() : QChar();
        };
        std::function<void(const QList<QAction *> &, const QString &)> check = [&](const QList<QAction *> &actions,
                                                                                  const QString &where) {
            // Letters are compared only among one menu's own entries; each submenu gets a fresh
            // table.
            QHash<QChar, QString> taken;
            for (QAction *a : actions) {
                // Separators and hidden commands are neither checked nor reserve a letter.
                if (a->isSeparator() || !a->isVisible())
                    continue;
                const QChar c = letter(a->text());
                if (c.isNull() && a->shortcut().isEmpty())
                    faults << QStringLiteral("%1 > %2 \"%3\" has no key").arg(where, a->objectName(), a->text());
                if (!c.isNull()) {
                    // The table keeps the latest holder of each letter, so three commands sharing
                    // "a" give two faults: second with first, third with second.
                    if (taken.contains(c))
                        faults << QStringLiteral("%1: %2 and %3 share &%4").arg(where, taken.value(c), a->objectName(), c);
                    taken.insert(c, a->objectName());
                }
                // A submenu is checked at its own level, reported under its parent action's object
                // name.
                if (a->menu())
                    check(a->menu()->actions(), a->objectName());
            }
        };
        // The top-level menu titles are checked as one level, named "menu bar".
        check(w->menuBar()->actions(), QStringLiteral("menu bar"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Tab walks each window as it reads: left to right, top to bottom.
    void tabFollowsReadingOrder_data()
    {
        // The same windows and dialogs as the naming test, without the main window and help
        // viewer.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("window");
        for (int lang : {1, 2}) {
            for (const char *name : kChildWindows)
                QTest::addRow("%s %s", lang == 1 ? "en" : "zh", name) << lang << QString::fromLatin1(name);
            for (const char *cmd : kDialogCommands)
                QTest::addRow("%s %s", lang == 1 ? "en" : "zh", cmd) << lang << QString::fromLatin1(cmd);
        }
    }
    void tabFollowsReadingOrder()
    {
        QFETCH(int, language);
        QFETCH(QString, window);
        open(language);
        QStringList faults;
        int reached = 0;
        if (window.startsWith(QLatin1String("Frm")) || window.startsWith(QLatin1String("frm"))) {
            QWidget *c = w->OpenChild(window);
            QVERIFY(c);
            QApplication::processEvents();
            faults = readingOrderFaults(c);
            reached = int(tabChain(c).size());
        } else {
            QVERIFY(runDialog(window, [&](QDialog &dlg) {
                faults = readingOrderFaults(&dlg);
                reached = int(tabChain(&dlg).size());
            }));
        }
        // A window with no Tab stop would pass the order check trivially, so at least one is
        // required.
        QVERIFY(reached > 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Opening a window and closing it again, or a dialog, gives the keys back
    // to the control that had them.
    void focusComesBack_data()
    {
        // The channel table is left out because it holds the focus the test starts from.
        QTest::addColumn<QString>("window");
        for (const char *name : kChildWindows)
            if (qstrcmp(name, win::ChannelTable) != 0)
                QTest::newRow(name) << QString::fromLatin1(name);
        for (const char *cmd : {"mnuModelInfo", "mnuFilePrint", "mnuComm", "mnuLanguage", "MnuProPassWord",
                                "mnuHelpAbout", "MnuCHHabits"})
            QTest::newRow(cmd) << QString::fromLatin1(cmd);
    }
    void focusComesBack()
    {
        QFETCH(QString, window);
        open(1);
        ChannelTableWindow *t = table();
        QVERIFY(t);
        // A current cell puts the focus in the table, the control the focus must come back to.
        t->gridWidget()->setCurrentCell(4, 3);
        QApplication::processEvents();
        QWidget *before = QApplication::focusWidget();
        QVERIFY(before && t->isAncestorOf(before));
        if (window.startsWith(QLatin1String("Frm"))) {
            QWidget *c = w->OpenChild(window);
            QVERIFY(c);
            // The new window must really take the focus before it is closed, or the return would
            // prove nothing.
            QTRY_VERIFY(QApplication::focusWidget() && c->isAncestorOf(QApplication::focusWidget()));
            // Child windows are closed by their CommandClose button, which each must have.
            auto *close = c->findChild<QPushButton *>(QStringLiteral("CommandClose"));
            QVERIFY(close);
            close->click();
        } else {
            QVERIFY(runDialog(window, [](QDialog &dlg) {
                // Focus is moved into the dialog so that getting it back after the reject is a
                // real return.
                if (QWidget *first = dlg.nextInFocusChain())
                    first->setFocus();
            }));
        }
        // The focus must come back to the very same widget, waited for up to QTRY's default time.
        QTRY_COMPARE(QApplication::focusWidget(), before);
    }

    // ---- help -----------------------------------------------------------

    // Every window and dialog has a page, in both languages, and its anchor is there.
    void everyWindowHasPage_data()
    {
        // Dialogs that no menu command opens here are still listed by name, since only their page
        // is checked.
        QTest::addColumn<QString>("window");
        QTest::newRow("frmMain") << QStringLiteral("frmMain");
        for (const char *name : kChildWindows)
            QTest::newRow(name) << QString::fromLatin1(name);
        for (const char *name : {"FrmModelInfo", "FrmPrintList", "FrmSetComm", "FrmSetLanguage", "FrmPassWord",
                                 "frmAbout", "FrmHabits", "FrmSetForSelected", "FrmFillFrequencies", "FrmMsgConfirm",
                                 "FrmImportReport", "FrmProgress"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyWindowHasPage()
    {
        QFETCH(QString, window);
        const QString page = helpPageOfWindow(window);
        QVERIFY2(!page.isEmpty(), qPrintable(window));
        for (const char *lang : {"en", "zh"}) {
            // A page is "file#anchor": section 0 is the file, section 1 the anchor, empty without
            // '#'.
            const QString file = page.section(QLatin1Char('#'), 0, 0);
            const QString anchor = page.section(QLatin1Char('#'), 1);
            const QByteArray html = lx::test::readBytes(manualRoot() + QLatin1Char('/') + QLatin1String(lang)
                                                        + QLatin1Char('/') + file);
            QVERIFY2(!html.isEmpty(), qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(lang), file)));
            if (!anchor.isEmpty())
                QVERIFY2(html.contains("id=\"" + anchor.toUtf8() + '"'), qPrintable(page));
        }
    }

    // The help topic numbers of the windows lead to their pages.
    void topicsLeadToPages()
    {
        // Topics 3200, 3207 and 3215 lead to the feature window's page, while 3216 and 0 lead to
        // none, pinning where that range ends.
        QCOMPARE(helpPageOfTopic(3200), helpPageOfWindow(QString::fromLatin1(win::OptFeatures)));
        QCOMPARE(helpPageOfTopic(3207), helpPageOfWindow(QString::fromLatin1(win::OptFeatures)));
        QCOMPARE(helpPageOfTopic(3215), helpPageOfWindow(QString::fromLatin1(win::OptFeatures)));
        QCOMPARE(helpPageOfTopic(3600), helpPageOfWindow(QString::fromLatin1(win::RadioInfo)));
        QVERIFY(helpPageOfTopic(3216).isEmpty());
        QVERIFY(helpPageOfTopic(0).isEmpty());
    }

    // Every link and picture of the manual leads somewhere, and each page is
    // there in both languages.
    void manualLinksResolve()
    {
        // Only double-quoted href and src values are captured; single-quoted ones are not checked.
        const QRegularExpression ref(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
        QStringList faults;
        int checked = 0;
        QStringList pages[2];
        for (int l = 0; l < 2; ++l) {
            const QDir folder(manualRoot() + (l == 0 ? QStringLiteral("/en") : QStringLiteral("/zh")));
            pages[l] = folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
            for (const QString &name : pages[l]) {
                const QString html = QString::fromUtf8(lx::test::readBytes(folder.filePath(name)));
                for (auto it = ref.globalMatch(html); it.hasNext();) {
                    const QString target = it.next().captured(1);
                    // External links and mail addresses are neither followed nor counted.
                    if (target.startsWith(QLatin1String("http")) || target.startsWith(QLatin1String("mailto:")))
                        continue;
                    ++checked;
                    const QString file = target.section(QLatin1Char('#'), 0, 0);
                    const QString anchor = target.section(QLatin1Char('#'), 1);
                    // An empty file part, as in "#anchor", points into the same page; other
                    // targets resolve against the language folder.
                    const QString path = file.isEmpty() ? folder.filePath(name) : folder.filePath(file);
                    if (!QFileInfo(path).isFile()) {
                        faults << QStringLiteral("%1: %2 not found").arg(folder.filePath(name), target);
                        continue;
                    }
                    // The target's own file is read to find the anchor.
                    if (!anchor.isEmpty() && !lx::test::readBytes(path).contains("id=\"" + anchor.toUtf8() + '"'))
                        faults << QStringLiteral("%1: no anchor %2").arg(folder.filePath(name), target);
                }
            }
        }
        // The contents page must be there, and both languages must list the same files in name
        // order.
        QVERIFY(pages[0].contains(QLatin1String(kHelpContents)));
        QCOMPARE(pages[1], pages[0]);
        // Over fifty links checked guards against the pattern matching nothing and passing empty.
        QVERIFY(checked > 50);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // F1 in a window opens its page, in the program's language.
    void f1OpensWindowPage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("window");
        for (int lang : {1, 2}) {
            const char *l = lang == 1 ? "en" : "zh";
            for (const char *name : kChildWindows)
                QTest::addRow("%s %s", l, name) << lang << QString::fromLatin1(name);
            for (const char *cmd : kDialogCommands)
                QTest::addRow("%s %s", l, cmd) << lang << QString::fromLatin1(cmd);
        }
    }
    void f1OpensWindowPage()
    {
        QFETCH(int, language);
        QFETCH(QString, window);
        open(language);
        QString expected;
        QString opened;
        // The expected page comes from the root's object name, so each window's object name must
        // be one helpPageOfWindow knows.
        auto pressF1 = [&](QWidget *root) {
            expected = helpPageOfWindow(root->objectName());
            QWidget *target = QApplication::focusWidget();
            // F1 goes to the focused control if it is inside the window, else to its first Tab
            // stop, else to the window itself.
            if (!target || !root->isAncestorOf(target)) {
                const QList<QWidget *> chain = tabChain(root);
                target = chain.isEmpty() ? root : chain.first();
                target->setFocus();
            }
            QTest::keyClick(target, Qt::Key_F1);
            // With no viewer opened stays empty and the comparison below fails.
            if (HelpViewer *v = HelpViewer::current()) {
                opened = v->currentPage();
                // The page shown must come from the manual folder of the program's language.
                QVERIFY(v->browser()->source().toLocalFile().contains(language == 2 ? QLatin1String("/zh/")
                                                                                    : QLatin1String("/en/")));
                QVERIFY(!v->browser()->toPlainText().isEmpty());
                v->close();
            }
        };
        if (window.startsWith(QLatin1String("Frm")) || window.startsWith(QLatin1String("frm"))) {
            QWidget *c = w->OpenChild(window);
            QVERIFY(c);
            QApplication::processEvents();
            pressF1(c);
        } else {
            QVERIFY(runDialog(window, [&](QDialog &dlg) { pressF1(&dlg); }));
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(opened, expected);
    }

    // Help > Help Topics is there and opens the page of the window in front.
    void helpTopicsOpensFrontWindowPage()
    {
        open(1);
        QAction *topics = w->findChild<QAction *>(QStringLiteral("mnuHelpTopic"));
        QVERIFY(topics && topics->isVisible() && topics->isEnabled());
        // The menu command also carries F1, the same key the window test presses.
        QCOMPARE(topics->shortcut(), QKeySequence(Qt::Key_F1));
        QWidget *dtmf = w->OpenChild(QLatin1String(win::Dtmf));
        // The DTMF window must hold the focus, making it the window in front.
        QTRY_VERIFY(QApplication::focusWidget() && dtmf->isAncestorOf(QApplication::focusWidget()));
        topics->trigger();
        QVERIFY(HelpViewer::current());
        QCOMPARE(HelpViewer::current()->currentPage(), QStringLiteral("dtmf.html"));
    }

    // Each window's Help button is shown and opens the window's page.
    void helpButtonsOpenPage_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {win::ChannelTable, win::ChannelEdit, win::OptFeatures, win::Radio, win::Dtmf,
                                 win::EmbMsg, win::RadioInfo})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void helpButtonsOpenPage()
    {
        QFETCH(QString, window);
        // Chinese is used so the button text is compared with a translated string.
        open(2);
        QWidget *c = w->OpenChild(window);
        QVERIFY(c);
        auto *help = c->findChild<QPushButton *>(QStringLiteral("CommandHelp"));
        // The button must be visible within its window, not just present.
        QVERIFY(help && help->isVisibleTo(c));
        QCOMPARE(help->text(), state.langText(txt::kHelp));
        help->click();
        QVERIFY(HelpViewer::current());
        QCOMPARE(HelpViewer::current()->currentPage(), helpPageOfWindow(window));
    }

    // Without the manual the viewer says where it looked; nothing breaks.
    void missingManualIsSaid()
    {
        open(1);
        // Only the test folder's copy is removed; the built manual stays for other tests.
        QVERIFY(QDir(dir->appDir() + QStringLiteral("/manual")).removeRecursively());
        HelpViewer *v = HelpViewer::showPage(state, QStringLiteral("dtmf.html"));
        QVERIFY(v);
        // The viewer must name, in native separators, the folder it looked in.
        QVERIFY(v->browser()->toPlainText().contains(QDir::toNativeSeparators(dir->appDir() + QStringLiteral("/manual"))));
    }
};

// Builds the application object and runs every private slot, with cleanup after each test
// function.
QTEST_MAIN(TestAccess)
#include "test_access.moc"
