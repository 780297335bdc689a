// The embedded message window: lines stored on every change and shown again.

#include "editors/settingswriter.h"
#include "editors/ui/registersmalleditors.h"
#include "gui/guifixture.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

class TestEmbMsg : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;

    QWidget *open()
    {
        w->findChild<QAction *>(QStringLiteral("mnuEmbeddedMsg"))->trigger();
        return w->childByName(QLatin1String(win::EmbMsg));
    }
    // Boxes are named by arrayName("Text1", i) with i from 0, while their labels number lines from
    // 1.
    static QLineEdit *line(QWidget *win, int i) { return win->findChild<QLineEdit *>(arrayName("Text1", i)); }
    // Types each character as a key press carrying it, whatever its code.
    static void typeChars(QWidget *target, const QString &text)
    {
        for (QChar c : text) {
            // The key code is 0, so only the carried text decides what the box receives.
            // Characters with no key of their own can be tried this way.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(target, &press);
        }
    }
    void closeAll()
    {
        w->closeAllWindows();
        // Deferred deletions are flushed so that closed windows are destroyed before the next open
        // looks one up by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    void init()
    {
        fx.start();
        fx.makeMain();
        w->registerWindow(QLatin1String(win::ChannelTable), [](MainWindow &) { return new QWidget; });
        registerSmallEditors(*w);
        w->load();
    }

    void cleanup()
    {
        fx.stop();
    }

    // Each stored line is 16 bytes. A shorter line ends in a NUL padded with spaces; for example,
    // "HELLO" is 5 bytes, a NUL and 10 spaces. A full 16 characters carry no NUL. Trailing blanks
    // of a full line are not shown again, but "AB " keeps its blank.
    void typedLinesAreStoredAndShownAgain_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shownAgain");
        QTest::newRow("HELLO") << 0 << "HELLO" << QByteArray("HELLO\0          ", 16) << "HELLO";
        QTest::newRow("sixteen ending in blanks") << 1 << "HELLO WORLD     " << QByteArray("HELLO WORLD     ")
                                                  << "HELLO WORLD";
        QTest::newRow("trailing blank kept") << 2 << "AB " << QByteArray("AB \0            ", 16) << "AB ";
        QTest::newRow("punctuation") << 3 << "a-b, c!" << QByteArray("a-b, c!\0        ", 16) << "a-b, c!";
        QTest::newRow("above 127 refused") << 0 << QString::fromUtf8("A\u00e9B") << QByteArray("AB\0             ", 16)
                                           << "AB";
        QTest::newRow("16 at most") << 1 << "0123456789ABCDEFGH" << QByteArray("0123456789ABCDEF")
                                    << "0123456789ABCDEF";
    }
    void typedLinesAreStoredAndShownAgain()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        QFETCH(QString, shownAgain);
        QWidget *m = open();
        QVERIFY(m);
        QCOMPARE(m->windowTitle(), state.langText(20000));
        // Each box is labelled with the display line it holds.
        auto *label = m->findChild<QLabel *>(arrayName("Label1", box));
        QVERIFY(label && label->isVisibleTo(m));
        QCOMPARE(label->text(), state.langText(28403).arg(box + 1));
        QCOMPARE(label->buddy(), static_cast<QWidget *>(line(m, box)));
        // The box is cleared first, so the typed text becomes the whole line.
        line(m, box)->clear();
        typeChars(line(m, box), typed);
        QCOMPARE(state.WorkData.msg().MsgLine[std::size_t(box)].raw(), stored);
        // Closing and reopening proves the text comes back from the record, not from the old
        // widget.
        closeAll();
        m = open();
        QCOMPARE(line(m, box)->text(), shownAgain);
    }

    void pasteDoesNothingAndSetTextIsCut()
    {
        QWidget *m = open();
        QGuiApplication::clipboard()->setText(QStringLiteral("PASTED"));
        QTest::keyClick(line(m, 0), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line(m, 0)->text(), QString());
        // setText bypasses the key handling, but the result is still cut to 16 bytes with no NUL.
        line(m, 3)->setText(QStringLiteral("12345678901234567890"));
        QCOMPARE(state.WorkData.msg().MsgLine[3].raw(), QByteArray("1234567890123456"));
    }

    void enterMovesToTheNextLine()
    {
        QWidget *m = open();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        line(m, 1)->setFocus();
        QVERIFY(line(m, 1)->hasFocus());
        QTest::keyClick(line(m, 1), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), line(m, 2));
    }

    // Bytes above 127 from a file or a radio stay unless the user edits them;
    // no new one gets in.
    void bytesAbove127AreKeptUntilEdited()
    {
        // "Caf\xe9 OK" is 7 bytes plus the NUL. "!" is typed after the end, while both characters
        // above 127 are dropped. The stored line becomes 8 bytes, a NUL and 7 spaces.
        state.WorkData.msg().MsgLine[0].setWithNul(QByteArray("Caf\xe9 OK"));
        QWidget *m = open();
        QLineEdit *l = line(m, 0);
        l->end(false);
        typeChars(l, QString::fromUtf8("!\u00e9\u4e2d"));
        QCOMPARE(l->text(), QString::fromLatin1("Caf\xe9 OK!"));
        QCOMPARE(state.WorkData.msg().MsgLine[0].raw(), QByteArray("Caf\xe9 OK!") + '\0' + QByteArray(7, ' '));
    }

    void openingLeavesTheRecordAsItWas()
    {
        // set() and setWithNul() must both show as plain text. A Backspace then stores "A", a NUL
        // and 14 spaces.
        state.WorkData.msg().MsgLine[0].set("AB");
        state.WorkData.msg().MsgLine[1].setWithNul(QByteArray("CD"));
        const EmbeddedMessage before = state.WorkData.msg();
        QWidget *m = open();
        QCOMPARE(line(m, 0)->text(), QStringLiteral("AB"));
        QCOMPARE(line(m, 1)->text(), QStringLiteral("CD"));
        QVERIFY(m->findChild<QWidget *>(QStringLiteral("CommandHelp"))->isVisibleTo(m));  // the manual has its page
        QVERIFY(state.WorkData.msg() == before);
        QTest::keyClick(line(m, 0), Qt::Key_Backspace);
        QCOMPARE(state.WorkData.msg().MsgLine[0].raw(), QByteArray("A\0              ", 16));
    }

    // A change from elsewhere reaches the open window through the notifier;
    // the user's own typing writes once per key.
    void showsChangesFromElsewhere()
    {
        QWidget *win = open();
        QVERIFY(win);
        SettingsWriter writer(state);
        QVERIFY(writer.setMessageLine(3, QStringLiteral("FROM ELSEWHERE")));
        QCOMPARE(line(win, 2)->text(), QStringLiteral("FROM ELSEWHERE"));
        state.WorkData.msg().MsgLine[0].setWithNul(QByteArray("REPLACED"));
        emit state.notifier().documentReplaced();
        QCOMPARE(line(win, 0)->text(), QStringLiteral("REPLACED"));

        QSignalSpy spy(&state.notifier(), &RecordNotifier::settingsChanged);
        line(win, 1)->clear();
        spy.clear();
        // The spy was cleared after clear(), so only the two keys count, and each must write
        // exactly once.
        QTest::keyClicks(line(win, 1), QStringLiteral("ab"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(line(win, 1)->text(), QStringLiteral("ab"));
    }
};

QTEST_MAIN(TestEmbMsg)
#include "test_embmsg.moc"
