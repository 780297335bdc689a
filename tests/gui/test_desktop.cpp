// What the desktop program adds around the editors: undo and redo of every
// change, the unsaved marker, recent files, dropping a file, the shortcuts,
// Qt's own texts in Chinese and the port dialog's device list.

#include "guifixture.h"
#include "app/allwindows.h"
#include "channels/listops.h"
#include "state/appstate.h"
#include "state/datafile.h"
#include "channels/writeback.h"
#include "shell/ui/editorwindow.h"
#include "shell/ui/portdialog.h"
#include "shell/ui/mainwindow.h"
#include "shell/startup.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

namespace {

// Lets the event loop run dry once, as it does after every user action.
void idle()
{
    // The single-shot timer quits the local loop after 250 ms, so whatever the previous step
    // posted (deferred change notes, signal deliveries, repaints) is processed before the test
    // reads the record or the history.
    QEventLoop loop;
    QTimer::singleShot(250, &loop, &QEventLoop::quit);
    loop.exec();
}

// Builds channel `no` with frequency text `24500000 + no*125`, so channel 3 gets "24500375" and
// the name "CH3". Later checks expect exactly that name in the table.
Channel channel(int no)
{
    Channel c = newChannelEntry(no, QByteArray::number(24500000 + no * 125));
    c.ChName.set(QByteArray("CH") + QByteArray::number(no));
    return c;
}

// A child window that follows the record: it shows the first message line
// and redraws when the configuration is replaced.
class MessageLineView : public QLabel {
public:
    // The lambda captures `s` by reference, so the state must outlive the label. It draws once at
    // construction and again on every `documentReplaced`. The text is the first message line, read
    // as Latin-1 with blanks trimmed.
    explicit MessageLineView(AppState &s)
    {
        const auto show = [this, &s] { setText(QString::fromLatin1(s.WorkData.msg().MsgLine[0].raw()).trimmed()); };
        show();
        connect(&s.notifier(), &RecordNotifier::documentReplaced, this, show);
    }
};

} // namespace

// Each test gets a fresh fixture and main window: `init` starts them and `cleanup` stops them. The
// reference members alias parts of that one fixture.
class TestDesktop : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    // These references bind to members of `fx`. They are initialised after it because they are
    // declared after it, and they stay valid only while the fixture object lives.
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;
    // Filled by `init` with a "work" folder inside the test's application folder. Every file the
    // tests write goes there.
    QString workDir;

    // Looks the action up by object name among all of the main window's descendants. It returns
    // nullptr when no action has that name, so callers check it before use.
    QAction *action(const char *name) const { return w->findChild<QAction *>(QLatin1String(name)); }
    QString workFile(const QString &name) const { return QDir(workDir).filePath(name); }

    // A saved file with 40 channels, opened: the history starts there.
    QString openFortyChannels()
    {
        // The VFO stays: no file is written without it.
        const int vfoAt = FindChannel(state.WorkData, kVfoChannel);
        // The VFO entry is copied out before the count is reset, because the loop below overwrites
        // the slots it may occupy.
        const Channel vfo = state.WorkData.Ch[std::size_t(vfoAt)];
        // Rebuilds the list as channels 1 to 40 followed by the VFO, which gives 41 entries. The
        // paste case relies on that count.
        state.WorkData.ChCount = 0;
        for (int no = 1; no <= 40; ++no)
            state.WorkData.Ch[state.WorkData.ChCount++] = channel(no);
        state.WorkData.Ch[state.WorkData.ChCount++] = vfo;
        const QString path = workFile(QStringLiteral("forty.dat"));
        // Both a failed save and a failed open return an empty path, so a caller's single
        // `isEmpty` check covers either failure.
        if (!SaveDataFile(state, path, &ui.prompts).ok)
            return {};
        return w->openFile(path, false) ? path : QString();
    }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    // Settings are cleared before the window is built, so values an earlier test left behind, such
    // as the recent files list, are not read back. The windows are registered before `load`, and
    // the window must be exposed before focus and activation tests can work.
    void init()
    {
        fx.start();
        workDir = dir->file(QStringLiteral("work"));
        QDir().mkpath(workDir);
        QSettings().clear();
        fx.makeMain();
        registerAllWindows(*w);
        w->load();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    // Stops the fixture after each test, so no window, history or file carries over into the next
    // one.
    void cleanup() { fx.stop(); }

    // Each kind of change is one step; undo gives back the record's exact
    // bytes, redo the changed ones, and undoing back to the saved state
    // clears the unsaved marker.
    void undoEveryKindOfChange_data()
    {
        // The kind number chooses the switch branch below that makes the change.
        QTest::addColumn<int>("kind");
        QTest::newRow("channel field") << 0;
        QTest::newRow("paste that renumbers") << 1;
        QTest::newRow("function setting") << 2;
        QTest::newRow("message typed") << 3;
        QTest::newRow("whole record (import)") << 4;
    }
    void undoEveryKindOfChange()
    {
        QFETCH(int, kind);
        QVERIFY(!openFortyChannels().isEmpty());
        // Right after the open the history is empty, so the opened file is the baseline every undo
        // must return to.
        QVERIFY(!w->history().canUndo());
        QByteArray before = recordToBytes(state.WorkData);
        switch (kind) {
        case 0: {
            // Renames channel 3 through the channel-field commit path, with the main window's
            // prompt as the question service.
            ChannelContext cx{state, &w->ui().prompt()};
            QVERIFY(CommitChannelField(cx, 3, FieldChName, QStringLiteral("UNDO")).ok);
            break;
        }
        case 1: {
            // The clipboard holds a copy of channel 7. The two preferences make the paste insert
            // without asking, so the entries after the paste point move up by one.
            state.ChClipboard = channel(7);
            state.ClipboardFull = true;
            state.prefs.PasteNoAsk = true;
            state.prefs.PasteInserts = true;
            ChannelContext cx{state, &w->ui().prompt()};
            QVERIFY(RunChannelCommand(cx, nullptr, ChannelCommand::Paste, 1).status.ok);
            QCOMPARE(state.WorkData.ChCount, Int(42));  // 40 channels and the VFO, one inserted
            break;
        }
        case 2: {
            auto *opt = w->OpenChild(QLatin1String(win::OptFeatures));
            QVERIFY(opt);
            idle();
            // Only opening the settings window must not count as a change; the byte comparison
            // catches any value written on open.
            QCOMPARE(recordToBytes(state.WorkData), before);  // opening stores nothing
            auto *sql = opt->findChild<QComboBox *>(QStringLiteral("Combo1(1)"));
            QVERIFY(sql);
            // Steps the combo to the next choice and wraps with the modulo: with 4 entries, index
            // 3 goes to 0. This guarantees the value differs.
            sql->setCurrentIndex((sql->currentIndex() + 1) % sql->count());
            break;
        }
        case 3: {
            auto *msg = w->OpenChild(QLatin1String(win::EmbMsg));
            QVERIFY(msg);
            // The main window is activated first so that key clicks reach the focused line edit.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            auto *line = msg->findChild<QLineEdit *>(QStringLiteral("Text1(0)"));
            line->setFocus();
            QTest::keyClicks(line, QStringLiteral("HELLO"));
            idle();
            QCOMPARE(w->history().undoCount(), 0);  // still typing: not a step yet
            break;
        }
        case 4: {
            // Replaces the whole configuration at once. The low bit of every channel's `TXPower`
            // is flipped and the squelch level moves by 3 modulo 10, so 8 becomes 1.
            Configuration other = state.WorkData;
            for (int i = 0; i < other.ChCount; ++i)
                other.Ch[i].TXPower = Int(other.Ch[i].TXPower ^ 1);
            other.opt().SqlLevel = Int((other.opt().SqlLevel + 3) % 10);
            state.WorkData = other;
            break;
        }
        }
        // Read before the idle that lets a pending change become a step, so one undo should bring
        // the count back to this value. For typed text the expected count is zero, the value
        // checked while typing.
        const int stepsBefore = w->history().undoCount();
        idle();
        const QByteArray after = recordToBytes(state.WorkData);
        QVERIFY(after != before);
        QVERIFY(w->isWindowModified());
        QVERIFY(w->undoChange());
        QCOMPARE(w->history().undoCount(), kind == 3 ? 0 : stepsBefore);
        QCOMPARE(recordToBytes(state.WorkData), before);
        QVERIFY(w->redoChange());
        QCOMPARE(recordToBytes(state.WorkData), after);
        // Undoes every remaining step. The record must then equal the opened file byte for byte,
        // and the unsaved marker must go away.
        while (w->history().canUndo())
            QVERIFY(w->undoChange());
        QCOMPARE(recordToBytes(state.WorkData), before);
        QVERIFY(!w->isWindowModified());
    }

    // Ctrl+Z and Ctrl+Y reach the main window's undo and redo wherever the
    // focus went when a dialog closed: on the table, on a child window, or
    // on no widget at all.
    void undoKeysAfterADialog_data()
    {
        // Says where focus sits when the import dialog closes: on the channel grid, on whatever
        // the settings window took, or on no widget.
        QTest::addColumn<QString>("focus");
        QTest::newRow("table") << "table";
        QTest::newRow("function settings") << "settings";
        QTest::newRow("nothing") << "none";
    }
    void undoKeysAfterADialog()
    {
        QFETCH(QString, focus);
        QVERIFY(!openFortyChannels().isEmpty());
        // Opening the settings window can move focus into it, which is the point of this case.
        if (focus == QLatin1String("settings"))
            QVERIFY(w->OpenChild(QLatin1String(win::OptFeatures)));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *grid = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
        QVERIFY(grid);
        if (focus == QLatin1String("table"))
            grid->setFocus();
        idle();
        const QByteArray before = recordToBytes(state.WorkData);

        const QString csv = workFile(QStringLiteral("two.csv"));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A two-channel CSV at locations 60 and 61. The import adds both, so the record changes.
        f.write("Frequency,Location,Name\n245.012500,60,NEWONE\n245.025000,61,NEWTWO\n");
        f.close();
        // The fake file chooser returns this path. `onDialog` stands in for `exec()`: it shows the
        // dialog modally, waits for it to become active, and then clicks OK, or rejects if it
        // never becomes active.
        ui.openPaths = {csv};
        ui.onDialog = [&](QDialog &d) {
            d.setModal(true);  // as exec() shows it
            d.show();
            if (!QTest::qWaitForWindowActive(&d))
                return int(QDialog::Rejected);
            return lx::test::clickButton(d, "CommandOK");
        };
        action("mnuFileImportChannels")->trigger();
        // The import report must be the only dialog shown during the import.
        QCOMPARE(ui.dialogs, QStringList{"FrmImportReport"});
        // For the "none" case, focus is cleared after the dialog closes, so the keys below go to
        // the main window itself.
        if (focus == QLatin1String("none") && QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        idle();
        const QByteArray imported = recordToBytes(state.WorkData);
        QVERIFY(imported != before);
        QVERIFY(w->isActiveWindow());
        if (focus == QLatin1String("table")) {
            // Back in the table (the import may have built it anew).
            QWidget *table = w->childByName(QLatin1String(win::ChannelTable));
            QVERIFY(table && QApplication::focusWidget());
            QVERIFY(table->isAncestorOf(QApplication::focusWidget()));
        }

        // The key goes to the focused widget, or to the main window when nothing has focus. That
        // is where a real key press would land.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        idle();
        QCOMPARE(recordToBytes(state.WorkData), before);
        // Looked up again, because the undo may have moved focus or rebuilt the widget that had
        // it.
        target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
        idle();
        QCOMPARE(recordToBytes(state.WorkData), imported);
    }

    // After an undo every open window shows the record again; the channel
    // windows redraw in place, the same windows where they were.
    void undoRedrawsTheWindows()
    {
        QVERIFY(!openFortyChannels().isEmpty());
        auto *table = w->childByName(QLatin1String(win::ChannelTable));
        QVERIFY(table);
        auto *grid = table->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
        // Row 2 holds channel 3, so the channel edit window opened next shows that channel. Column
        // 3 of the grid is the name.
        grid->setCurrentCell(2, 1);
        auto *edit = w->OpenChild(QLatin1String(win::ChannelEdit));
        auto *msg = w->OpenChild(QLatin1String(win::EmbMsg));
        QVERIFY(edit && msg);
        // The edit window's sub-window frame is recorded, so the test can check after the undo
        // that it was not moved or rebuilt.
        const QRect editPlace = edit->parentWidget()->geometry();
        auto *editName = edit->findChild<QLineEdit *>(QStringLiteral("Text3(0)"));  // the name's first letter
        QVERIFY(editName);
        QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("CH3"));
        ChannelContext cx{state, &w->ui().prompt()};
        // The rename and the message-line change are made before a single idle, so they form one
        // step. One undo reverts both and leaves undo disabled.
        QVERIFY(CommitChannelField(cx, 3, FieldChName, QStringLiteral("NEW")).ok);
        state.WorkData.msg().MsgLine[1].set("LINE TWO");
        idle();
        QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("NEW"));
        QCOMPARE(editName->text(), QStringLiteral("N"));
        QVERIFY(w->undoChange());
        QCOMPARE(w->childByName(QLatin1String(win::ChannelTable)), table);
        QCOMPARE(w->childByName(QLatin1String(win::ChannelEdit)), edit);
        QCOMPARE(edit->parentWidget()->geometry(), editPlace);
        QCOMPARE(grid->item(2, 3)->text(), QStringLiteral("CH3"));
        QCOMPARE(editName->text(), QStringLiteral("C"));
        // The message window is fetched again by name; only the channel windows are required to be
        // the same objects.
        msg = w->childByName(QLatin1String(win::EmbMsg));
        QVERIFY(msg);
        QCOMPARE(msg->findChild<QLineEdit *>(QStringLiteral("Text1(1)"))->text().trimmed(), QString());
        QVERIFY(action("mnuEditRedo")->isEnabled());
        QVERIFY(!action("mnuEditUndo")->isEnabled());
    }

    // A window that follows the record stays open through undo and redo: the
    // same window, where it was, showing the restored value.
    void undoKeepsAFollowingWindow()
    {
        // Registers a window factory under a new name, so `OpenChild` can open a `MessageLineView`
        // tied to the main window's state.
        w->registerWindow(QStringLiteral("FrmFollower"), [](MainWindow &m) { return new MessageLineView(m.state()); });
        QVERIFY(!openFortyChannels().isEmpty());
        auto *view = qobject_cast<QLabel *>(w->OpenChild(QStringLiteral("FrmFollower")));
        QVERIFY(view);
        // The frame is moved to a fixed spot, so keeping the position through undo and redo is a
        // real check rather than the default placement.
        view->parentWidget()->move(30, 20);
        const QRect place = view->parentWidget()->geometry();
        const QString before = view->text();
        state.WorkData.msg().MsgLine[0].set("CHANGED");
        idle();
        QVERIFY(w->undoChange());
        QCOMPARE(w->childByName(QStringLiteral("FrmFollower")), view);
        QCOMPARE(view->parentWidget()->geometry(), place);
        QCOMPARE(view->text(), before);
        QVERIFY(w->redoChange());
        QCOMPARE(w->childByName(QStringLiteral("FrmFollower")), view);
        QCOMPARE(view->text(), QStringLiteral("CHANGED"));
    }

    // New and Open start a fresh history; the history is bounded.
    void freshHistoryAndBound()
    {
        const QString path = openFortyChannels();
        // Every pass changes both fields and calls `noteChange` directly, and each name differs
        // from the last. The loop therefore offers `kDefaultDepth + 5` steps, and the history must
        // cap the count at `kDefaultDepth`.
        for (int i = 0; i < UndoHistory::kDefaultDepth + 5; ++i) {
            state.WorkData.Ch[0].TXPower = Int(i & 1);
            state.WorkData.Ch[1].ChName.set(QByteArray::number(i));
            w->noteChange();
        }
        QCOMPARE(w->history().undoCount(), UndoHistory::kDefaultDepth);
        // The record is modified, so reopening asks whether to save; "No" discards the changes.
        ui.prompts.answers = {Answer::No};
        QVERIFY(w->openFile(path, true));
        // Reopening the file empties both the undo and the redo side.
        QVERIFY(!w->history().canUndo() && !w->history().canRedo());
        state.WorkData.Ch[0].TXPower = Int(state.WorkData.Ch[0].TXPower ^ 1);
        idle();
        QVERIFY(w->history().canUndo());
        // The answers are consumed in order by `fileNew`'s questions: "No" to saving, then "Ok".
        ui.prompts.answers = {Answer::No, Answer::Ok};
        QVERIFY(w->fileNew(true));
        // The new document is finished by a timer, so the history is checked only after that timer
        // has stopped.
        QTRY_VERIFY(!w->newDocTimer()->isActive());
        QVERIFY(!w->history().canUndo());
    }

    // The marker follows the same test as Exit: a change shows it, a save
    // clears it, and so does undoing back to the saved state.
    void unsavedMarker()
    {
        QVERIFY(!openFortyChannels().isEmpty());
        auto *panel = w->findChild<QLabel *>(QStringLiteral("ModifiedPanel"));
        QVERIFY(panel);
        QVERIFY(!w->isWindowModified());
        QVERIFY(panel->text().isEmpty());
        // The title carries Qt's "[*]" placeholder, which Qt shows as a marker only while
        // `windowModified` is set.
        QVERIFY(w->windowTitle().contains(QStringLiteral("[*]")));
        state.WorkData.Ch[0].TXPower = Int(state.WorkData.Ch[0].TXPower ^ 1);
        idle();
        QCOMPARE(w->isWindowModified(), IsModified(state));
        QVERIFY(w->isWindowModified());
        QCOMPARE(panel->text(), QStringLiteral("* ") + state.langText(12020));
        // "Ok" answers the question the save asks.
        ui.prompts.answers = {Answer::Ok};
        QVERIFY(w->fileSave());
        QVERIFY(!w->isWindowModified());
        QVERIFY(panel->text().isEmpty());
        // Undo to the state before the save: modified again; redo: clean.
        QVERIFY(w->undoChange());
        QVERIFY(w->isWindowModified());
        QVERIFY(w->redoChange());
        QVERIFY(!w->isWindowModified());
    }

    void recentFiles()
    {
        QStringList paths;
        // Each Save As adds its path to the top, so `paths` is kept newest-first. With
        // `kRecentFiles + 2` saves, the two oldest must have dropped off the list.
        for (int i = 0; i < MainWindow::kRecentFiles + 2; ++i) {
            const QString p = workFile(QStringLiteral("f%1.dat").arg(i));
            ui.savePaths << p;
            QVERIFY(w->fileSaveAs());
            paths.prepend(QFileInfo(p).absoluteFilePath());
        }
        QCOMPARE(w->recentFiles(), paths.mid(0, MainWindow::kRecentFiles));
        // Opening one again moves it to the top, once.
        QVERIFY(w->openFile(paths.at(3), true));
        QVERIFY(!w->recentFiles().isEmpty());
        QCOMPARE(w->recentFiles().constFirst(), paths.at(3));
        QCOMPARE(w->recentFiles().count(paths.at(3)), 1);
        auto *menu = action("mnuFileRecent")->menu();
        QCOMPARE(menu->actions().size(), MainWindow::kRecentFiles);
        // Menu texts show paths with the platform's native separators.
        QVERIFY(menu->actions().at(0)->text().contains(QDir::toNativeSeparators(paths.at(3))));

        // A file that has gone is dropped from the list, with a message.
        const QString gone = w->recentFiles().at(1);
        QVERIFY(QFile::remove(gone));
        ui.prompts.asked.clear();
        // Choosing the deleted file shows message 9080 and removes it from the list. The open
        // document stays the one opened before.
        menu->actions().at(1)->trigger();
        QCOMPARE(ui.prompts.ids(), QList<int>{9080});
        QVERIFY(!w->recentFiles().contains(gone));
        QCOMPARE(state.doc.filePath, paths.at(3));
    }

    // A dropped .dat opens after the save question; other files are refused.
    void dropOpensADataFile()
    {
        const QString path = openFortyChannels();
        const QString other = workFile(QStringLiteral("other.dat"));
        QVERIFY(QFile::copy(path, other));
        // The record is modified, so the drop must first ask the save question (9006).
        state.WorkData.Ch[0].TXPower = Int(state.WorkData.Ch[0].TXPower ^ 1);

        QMimeData text;
        text.setUrls({QUrl::fromLocalFile(workFile(QStringLiteral("notes.txt")))});
        // A `.txt` URL is refused as early as drag-enter.
        QDragEnterEvent refuse(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &refuse);
        QVERIFY(!refuse.isAccepted());

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(other)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        ui.prompts.answers = {Answer::No};
        QApplication::sendEvent(w.get(), &drop);
        // `QTRY_COMPARE` polls because the open may run after the drop event has returned.
        QTRY_COMPARE(state.doc.filePath, other);
        QCOMPARE(ui.prompts.ids(), QList<int>{9006});
    }

    void shortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeySequence>("key");
        // The desktop's keys where it has them, else the usual ones.
        auto standard = [](QKeySequence::StandardKey key, QKeySequence usual) {
            const QKeySequence k(key);
            return k.isEmpty() ? usual : k;
        };
        QTest::newRow("save as") << "mnuFileSaveAs"
                                 << standard(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QTest::newRow("print") << "mnuFilePrint" << standard(QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P));
        QTest::newRow("quit") << "mnuFileExit" << standard(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
        QTest::newRow("undo") << "mnuEditUndo" << QKeySequence(QKeySequence::Undo);
        // Redo is checked under three sequences; an action can hold several shortcuts and
        // `contains` accepts any of them.
        QTest::newRow("redo ctrl+shift+z") << "mnuEditRedo" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QTest::newRow("redo") << "mnuEditRedo" << QKeySequence(QKeySequence::Redo);
        QTest::newRow("redo ctrl+y") << "mnuEditRedo" << QKeySequence(Qt::CTRL | Qt::Key_Y);
        QTest::newRow("read") << "mnuReadFromRadio" << QKeySequence(Qt::Key_F5);
        QTest::newRow("write") << "mnuWriteToRadio" << QKeySequence(Qt::Key_F6);
        QTest::newRow("cut") << "MnuCHCut" << QKeySequence(QKeySequence::Cut);
        QTest::newRow("copy") << "MnuCHCopy" << QKeySequence(QKeySequence::Copy);
        QTest::newRow("paste") << "MnuCHPaste" << QKeySequence(QKeySequence::Paste);
    }
    void shortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QKeySequence, key);
        QVERIFY(!key.isEmpty());
        QAction *a = action(qPrintable(name));
        QVERIFY(a);
        // On failure, the message prints the action's primary shortcut.
        QVERIFY2(a->shortcuts().contains(key), qPrintable(a->shortcut().toString()));
    }

    // Qt's own buttons speak the program's language.
    void qtTextsFollowTheLanguage()
    {
        // The English button text is read from Qt's own box before the language switch, and serves
        // as the reference.
        QDialogButtonBox english(QDialogButtonBox::Cancel);
        const QString cancel = english.button(QDialogButtonBox::Cancel)->text();
        // Language 2 is Chinese. A fresh box is built after each switch, so the texts come from
        // the translation loaded at that moment.
        ChooseLanguage(state, 2);
        w->retranslate();
        QDialogButtonBox chinese(QDialogButtonBox::Cancel);
        QVERIFY2(chinese.button(QDialogButtonBox::Cancel)->text() != cancel,
                 qPrintable(chinese.button(QDialogButtonBox::Cancel)->text()));
        QVERIFY(chinese.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("取消")));
        // Switching back to language 1 must give exactly the English text again.
        ChooseLanguage(state, 1);
        w->retranslate();
        QDialogButtonBox back(QDialogButtonBox::Cancel);
        QCOMPARE(back.button(QDialogButtonBox::Cancel)->text(), cancel);
    }

    // Each device once, with its description; a typed path wins; the access
    // hint shows for a device that cannot be opened.
    void portDialogDevices()
    {
        state.port.comPort = 1;
        link::PortScan scan;
        // The scanner lambda returns a copy of `scan`, captured by reference, so every scan the
        // dialog runs sees the list as it is at that moment. Only the USB adapter has a
        // description and is marked as not openable.
        scan.devices << QStringLiteral("/dev/ttyS0") << QStringLiteral("/dev/ttyS1") << QStringLiteral("/dev/ttyUSB0");
        scan.descriptions.insert(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FTDI FT232R USB UART"));
        scan.denied.insert(QStringLiteral("/dev/ttyUSB0"));
        PortDialog dlg(state, nullptr, [&scan] { return scan; });
        auto *devices = dlg.findChild<QComboBox *>(QStringLiteral("ComboDevice"));
        QStringList texts;
        for (int i = 0; i < devices->count(); ++i)
            texts << devices->itemText(i);
        QCOMPARE(texts.filter(QStringLiteral("/dev/ttyS0")).size(), 1);
        QVERIFY(texts.constFirst().contains(QStringLiteral("/dev/ttyS0")));
        // A described device is shown as its path, two spaces, and the description in parentheses.
        QVERIFY(texts.contains(QStringLiteral("/dev/ttyUSB0  (FTDI FT232R USB UART)")));
        auto *hint = dlg.findChild<QLabel *>(QStringLiteral("LabelDialout"));
        QVERIFY(hint->isHidden());
        // Item data holds the bare path, so `findData` locates the device regardless of the shown
        // text.
        devices->setCurrentIndex(devices->findData(QStringLiteral("/dev/ttyUSB0")));
        // `setCurrentIndex` does not emit `activated`, which Qt sends only for user choices, so
        // the signal is emitted by hand to run the dialog's handler.
        emit devices->activated(devices->currentIndex());
        QVERIFY(!hint->isHidden());
        QCOMPARE(hint->text(), state.langText(22012));

        auto *typed = dlg.findChild<QLineEdit *>(QStringLiteral("TextDevice"));
        // Typing a path hides the access hint, and the typed path becomes the chosen device over
        // the combo's choice.
        typed->setText(QStringLiteral("/dev/serial/by-id/usb-cable"));
        QVERIFY(hint->isHidden());
        QCOMPARE(dlg.chosenDevice(), QStringLiteral("/dev/serial/by-id/usb-cable"));
        lx::test::clickButton(dlg, "CommandOK");
        QCOMPARE(state.port.comDevice, QStringLiteral("/dev/serial/by-id/usb-cable"));
    }

    void portDescriptions_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("shown");
        // A maker and a product are joined with a space. The maker is not repeated when the
        // product already starts with it, and a lone maker is shown on its own.
        QTest::newRow("both") << "Prolific" << "USB-Serial Controller" << "Prolific USB-Serial Controller";
        QTest::newRow("maker in product") << "FTDI" << "FTDI FT232R" << "FTDI FT232R";
        QTest::newRow("none") << "" << "" << "";
        QTest::newRow("maker only") << "WCH" << "" << "WCH";
    }
    void portDescriptions()
    {
        QFETCH(QString, maker);
        QFETCH(QString, product);
        QFETCH(QString, shown);
        QCOMPARE(link::portDescription(maker, product), shown);
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
