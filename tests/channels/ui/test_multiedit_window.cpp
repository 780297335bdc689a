// The channel table's commands on several rows against lx904p-cli set: each
// command run through the window and through the command line on the same
// data file gives the same file byte for byte, and one undo (two for a cut
// and its paste) gives back the file's bytes. Also how rows are selected.

#include "channels/multiedit.h"
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/fillfrequenciesdialog.h"
#include "channels/ui/multieditui.h"
#include "channels/ui/registerchannels.h"
#include "channels/ui/setforselecteddialog.h"
#include "gui/guifixture.h"
#include "model/conversions.h"
#include "state/datafile.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace lx;

namespace {

// Turns a channel list such as "1-4" or "2,5,VFO" into channel numbers with the same parser the
// program uses. The parser's explanation is thrown away, so every list in the test data must be
// one it accepts.
QList<int> rowsOf(const QString &list)
{
    QList<int> v;
    QString why;
    ParseChannelList(list, v, why);
    return v;
}

} // namespace

class TestMultiEditWindow : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;
    // Holds base.dat, made once in initTestCase, and every file a test saves. Because it is a
    // member, base.dat stays in place for all tests and data rows.
    QTemporaryDir tmp_;
    QString base_;

    ChannelTableWindow *table() const
    {
        return qobject_cast<ChannelTableWindow *>(w->childByName(QLatin1String(win::ChannelTable)));
    }
    QTableWidget *grid() const { return table()->gridWidget(); }
    QAction *action(const char *name) const { return w->findChild<QAction *>(QLatin1String(name)); }
    QString path(const QString &name) const { return tmp_.filePath(name); }

    // Writes the current state through the program's own save path and returns the bytes on disk.
    // A failed save only logs a warning, so the byte comparison that follows is the check that
    // fails.
    QByteArray saved(const QString &name)
    {
        const QString p = path(name);
        const Status st = SaveDataFile(state, p, &ui.prompts);
        if (!st)
            qWarning("%s", qPrintable(st.error));
        return lx::test::readBytes(p);
    }

    // Runs a channel-menu command and waits until the main window has run it.
    void menuCommand(const char *name)
    {
        // The record and the clipboard block are snapshotted so that the wait below can tell when
        // the command has taken effect.
        const Configuration before = state.WorkData;
        const qsizetype block = state.ChBlock.size();
        action(name)->trigger();
        // QTRY_VERIFY keeps processing events until the record or the block size changes. A
        // command that changes neither would time out and fail, so this suits only commands that
        // are expected to do something.
        QTRY_VERIFY(state.WorkData != before || state.ChBlock.size() != block);
    }

    void clickRow(int row, Qt::KeyboardModifiers mods)
    {
        // Row numbers here are channel numbers counted from 1, so channel N is grid row N-1. The
        // click lands on the centre of its first cell, in viewport coordinates, as a real click
        // would.
        const QRect r = grid()->visualItemRect(grid()->item(row - 1, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, mods, r.center());
    }

private slots:
    void initTestCase()
    {
        lx::test::isolateUserSettings();
        // The data file both sides start from: channels 1-6, 9 and the VFO
        // with falling frequencies, so sorting has work, and one with a tone.
        lx::test::TestAppDir app;
        // The CLI and the window both read this one file, so any byte difference between them
        // comes from the command under test.
        base_ = path(QStringLiteral("base.dat"));
        const QString blank = path(QStringLiteral("blank.dat"));
        // First a blank band-48 file, then channels 1-6, 9 and the VFO filled from 445 with step
        // -0.3 (445, 444.7, 444.4, …). The falling frequencies leave work for the sort row.
        QCOMPARE(lx::test::runCli(app.appDir(), {"new", "--band", "48", "-o", blank}).code, 0);
        const auto r = lx::test::runCli(app.appDir(), {"set", blank, "-o", base_, "--channels", "1-6,9,VFO",
                                                       "--fill", "445", "--step", "-0.3", "cToneFreq=88.5"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    void init()
    {
        fx.start();
        fx.makeMain();
        registerChannelWindows(*w);
        w->load();
        w->show();
        QVERIFY(w->openFile(base_, false));
        // If opening the file did not bring up the channel table, the menu action opens it.
        if (!table())
            action("mnuChannelInfo")->trigger();
        QVERIFY(table());
        // An empty history at the start means every undo counted in bothWays undoes only the
        // command under test.
        QVERIFY(!w->history().canUndo());
    }

    void cleanup() { fx.stop(); }

    void bothWays_data()
    {
        // The forms used are "set LIST FIELD VALUE", "sort", "fill LIST START STEP", "delete LIST
        // BITS" and "move" or "copy" followed by "LIST TARGET BITS".
        QTest::addColumn<QString>("gui");          // the window's command, see bothWays
        QTest::addColumn<QStringList>("cli");      // lx904p-cli set's arguments after IN -o OUT
        QTest::addColumn<int>("steps");            // undo steps back to the file
        QTest::addColumn<int>("refused");          // channels named in the warning

        QTest::newRow("power") << "set 1-4 6 1" << QStringList{"--channels", "1-4", "Power=High"} << 1 << 0;
        QTest::newRow("decode tone") << "set 2,5,VFO 4 3" << QStringList{"--channels", "2,5,VFO", "cToneFreq=71.9"} << 1 << 0;
        QTest::newRow("encode tone dcs") << "set 1-3 5 70" << QStringList{"--channels", "1-3", "DtcsCode=023"} << 1 << 0;
        // The VFO cannot take the value, so the window warns about one channel. --partial lets the
        // CLI write the channels that accept it, just as the window does.
        QTest::newRow("scan skip, refused by the vfo")
            << "set 3,4,VFO 7 1" << QStringList{"--channels", "3,4,VFO", "Skip=S", "--partial"} << 1 << 1;
        QTest::newRow("signalling") << "set 1-9 8 1" << QStringList{"--channels", "1-9", "Signal=DTMF"} << 1 << 0;
        QTest::newRow("spacing") << "set 4-6 9 2" << QStringList{"--channels", "4-6", "Bandwidth=25"} << 1 << 0;
        QTest::newRow("busy lock") << "set 1,2 11 2" << QStringList{"--channels", "1,2", "BusyLock=Tone"} << 1 << 0;
        QTest::newRow("name, refused by the vfo")
            << "set 1,VFO 3 AB1" << QStringList{"--channels", "1,VFO", "Name=ab1", "--partial"} << 1 << 1;
        QTest::newRow("transmit frequency") << "set 2-3 2 441.5" << QStringList{"--channels", "2-3", "TxFreq=441.5"} << 1 << 0;
        QTest::newRow("sort") << "sort" << QStringList{"--sort-by-frequency"} << 1 << 0;
        // Filling upward from 469.9 in steps of 0.05 runs past the band's top for some channels.
        // Six channels are refused, and --partial makes the CLI keep the rest.
        QTest::newRow("fill, past the band")
            << "fill 1-9 469.9 0.05" << QStringList{"--channels", "1-9", "--fill", "469.9", "--step", "0.05", "--partial"} << 1 << 6;
        QTest::newRow("fill") << "fill 2,4,7 430 0.0125" << QStringList{"--channels", "2,4,7", "--fill", "430", "--step", "0.0125"} << 1 << 0;
        QTest::newRow("delete, closing the gaps")
            << "delete 2-4 11" << QStringList{"--channels", "2-4", "--delete", "--close-gaps"} << 1 << 0;
        QTest::newRow("delete, clearing") << "delete 1,3,5 10" << QStringList{"--channels", "1,3,5", "--delete"} << 1 << 0;
        // Cut and paste are two separate history entries, so two undo steps are needed to get the
        // original file back.
        QTest::newRow("cut and paste") << "move 1-3 20 10" << QStringList{"--channels", "1-3", "--move-to", "20"} << 2 << 0;
        QTest::newRow("copy and paste, inserting")
            << "copy 2-5 4 01" << QStringList{"--channels", "2-5", "--copy-to", "4", "--insert"} << 1 << 0;
    }
    void bothWays()
    {
        QFETCH(QString, gui);
        QFETCH(QStringList, cli);
        QFETCH(int, steps);
        ui.prompts.asked.clear();
        const QByteArray original = saved(QStringLiteral("original.dat"));
        QCOMPARE(original, lx::test::readBytes(base_));

        const QStringList op = gui.split(QLatin1Char(' '));
        const QString what = op[0];
        if (what == QLatin1String("set")) {
            selectChannels(*table(), rowsOf(op[1]));
            // Answers the modal dialog in place of a user. Any dialog that is not the
            // set-for-selected dialog is rejected.
            ui.onDialog = [&](QDialog &d) {
                auto *dlg = qobject_cast<SetForSelectedDialog *>(&d);
                if (!dlg)
                    return int(QDialog::Rejected);
                dlg->choose(op[2].toInt(), op[3]);
                return lx::test::clickButton(d, "CommandOK");
            };
            action("MnuCHSetSelected")->trigger();
            // Confirms that the action really opened this dialog, not that some other dialog was
            // answered.
            QCOMPARE(ui.dialogs.last(), QStringLiteral("FrmSetForSelected"));
        } else if (what == QLatin1String("sort")) {
            action("MnuCHSortFrequency")->trigger();
        } else if (what == QLatin1String("fill")) {
            selectChannels(*table(), rowsOf(op[1]));
            ui.onDialog = [&](QDialog &d) {
                d.findChild<QLineEdit *>(QStringLiteral("txtStart"))->setText(op[2]);
                d.findChild<QLineEdit *>(QStringLiteral("txtStep"))->setText(op[3]);
                return lx::test::clickButton(d, "CommandOK");
            };
            action("MnuCHFillFrequencies")->trigger();
            QCOMPARE(ui.dialogs.last(), QStringLiteral("FrmFillFrequencies"));
        } else {
            // The two preference bits of the command: ask-not and remove / insert.
            const QString bits = op.last();
            // Both no-ask preferences are switched on, so delete and paste run without a
            // confirmation question. Only bits[1] is read; it picks removing or inserting.
            state.prefs.DeleteNoAsk = state.prefs.PasteNoAsk = true;
            state.prefs.DeleteRemoves = what == QLatin1String("delete") && bits[1] == QLatin1Char('1');
            state.prefs.PasteInserts = what != QLatin1String("delete") && bits[1] == QLatin1Char('1');
            selectChannels(*table(), rowsOf(op[1]));
            if (what == QLatin1String("delete")) {
                menuCommand("MnuCHDelete");
            } else {
                menuCommand(what == QLatin1String("move") ? "MnuCHCut" : "MnuCHCopy");
                // The clipboard block holds one entry for each selected channel, e.g. three for
                // "1-3".
                QCOMPARE(state.ChBlock.size(), rowsOf(op[1]).size());
                // The paste goes to the channel named in the command, e.g. 20 for the move row.
                table()->setCurrentChannel(op[2].toInt());
                menuCommand("MnuCHPaste");
            }
        }
        // One warning that names every channel refused, or none.
        QFETCH(int, refused);
        // prompts.asked was cleared at the start of this row, so only warnings raised by this
        // command are counted.
        QCOMPARE(int(ui.prompts.asked.size()), refused ? 1 : 0);
        if (refused)
            QCOMPARE(int(ui.prompts.asked.first().text.count(QLatin1Char('\n'))), refused);
        const QByteArray byWindow = saved(QStringLiteral("window.dat"));
        // A command that changed nothing would compare equal to a CLI run that also changed
        // nothing, so a change is required first.
        QVERIFY(byWindow != original);

        const QString byCliPath = path(QStringLiteral("cli.dat"));
        // Removing the file stops one left by an earlier row from passing when the CLI writes
        // nothing.
        QFile::remove(byCliPath);
        const auto r = lx::test::runCli(fx.dir->appDir(), QStringList{"set", base_, "-o", byCliPath} + cli);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(lx::test::readBytes(byCliPath), byWindow);

        // Every undo step must succeed, not just the last one.
        for (int i = 0; i < steps; ++i)
            QVERIFY(w->undoChange());
        QCOMPARE(saved(QStringLiteral("undone.dat")), original);
        // After the undo the grid must show the restored record too. Row 0, column 1 must hold
        // channel 1's receive frequency, formatted for the band.
        QVERIFY(table()->gridWidget()->item(0, 1)->text() == FreqToText(state.WorkData.Ch[FindChannel(state.WorkData, 1)].RxFre.text(), state.band));
    }

    void selectingRows()
    {
        // A plain click, then Shift up to channel 5, selects the range 2-5. Control then adds
        // channel 9 without dropping the range.
        clickRow(2, Qt::NoModifier);
        clickRow(5, Qt::ShiftModifier);
        QCOMPARE(selectedChannels(*table()), (QList<int>{2, 3, 4, 5}));
        clickRow(9, Qt::ControlModifier);
        QCOMPARE(selectedChannels(*table()), (QList<int>{2, 3, 4, 5, 9}));
        // The context menu opened on a selected row keeps the selection for its commands.
        const QPoint inside = grid()->visualItemRect(grid()->item(3, 1)).center();
        // The signal is emitted at the centre of channel 4's row, which is already selected, so
        // the selection must survive.
        emit grid()->customContextMenuRequested(inside);
        QCOMPARE(selectedChannels(*table()), (QList<int>{2, 3, 4, 5, 9}));
        // Closing the popup stops it from taking the clicks that follow.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        clickRow(3, Qt::NoModifier);
        QCOMPARE(selectedChannels(*table()), QList<int>{3});
        // Opened outside it, on one row only.
        emit grid()->customContextMenuRequested(grid()->visualItemRect(grid()->item(6, 1)).center());
        QCOMPARE(selectedChannels(*table()), QList<int>{7});
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
        // The grid has one row for each number from 1 to kVfoChannel, with the VFO last. Control+A
        // selects all of them, empty rows included.
        QCOMPARE(selectedChannels(*table()).size(), qsizetype(kVfoChannel));
    }

    void cancelledDialogChangesNothing()
    {
        selectChannels(*table(), {1, 2, 3});
        ui.dialogs.clear();
        // No onDialog answer is set, so both dialogs are cancelled.
        action("MnuCHSetSelected")->trigger();  // the fake desktop cancels
        action("MnuCHFillFrequencies")->trigger();
        QCOMPARE(ui.dialogs, (QStringList{"FrmSetForSelected", "FrmFillFrequencies"}));
        // A cancelled dialog leaves no history entry, and the saved bytes still match base.dat.
        QVERIFY(!w->history().canUndo());
        QCOMPARE(saved(QStringLiteral("same.dat")), lx::test::readBytes(base_));
    }
};

QTEST_MAIN(TestMultiEditWindow)
#include "test_multiedit_window.moc"
