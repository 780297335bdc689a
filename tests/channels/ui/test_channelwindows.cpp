// The channel table and the channel edit window together: each follows the
// channel the other one chose.

#include "channels/ui/channeleditwindow.h"
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/registerchannels.h"
#include "gui/guifixture.h"
#include "state/appstate.h"
#include "shell/ui/mainwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace lx;

class TestChannelWindows : public QObject {
    Q_OBJECT

    lx::test::MainWindowFixture fx;  // application folder, state, prompts, main window
    std::unique_ptr<lx::test::TestAppDir> &dir = fx.dir;
    AppState &state = fx.state;
    lx::test::FakeUi &ui = fx.ui;
    std::unique_ptr<MainWindow> &w = fx.main;

    ChannelTableWindow *table() const
    {
        return qobject_cast<ChannelTableWindow *>(w->childByName(QLatin1String(win::ChannelTable)));
    }
    QTableWidget *grid() const { return table()->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1")); }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }

    void init()
    {
        fx.start();
        fx.makeMain();
        registerChannelWindows(*w);
        w->load();
        w->show();
        SetBandText(state.band, QStringLiteral("400 - 470 MHz"));
        state.WorkData.ChCount = 0;
        for (int no : {1, 4, 129})
            state.WorkData.Ch[state.WorkData.ChCount++] = newChannelEntry(no, "43400000");
        table()->relabel();
    }

    void cleanup()
    {
        fx.stop();
    }

    void eachFollowsTheOther()
    {
        grid()->setCurrentCell(3, 2);
        QTest::mouseClick(table()->findChild<QPushButton *>(QStringLiteral("CommandCHInfoEdit")), Qt::LeftButton);
        QWidget *ed = w->childByName(QLatin1String(win::ChannelEdit));
        QVERIFY(ed);
        auto *pick = ed->findChild<QComboBox *>(QStringLiteral("Combo1"));
        QVERIFY(pick);
        QCOMPARE(pick->currentIndex(), 3);
        grid()->setCurrentCell(0, 1);
        QCOMPARE(pick->currentIndex(), 0);

        pick->setFocus();
        QTest::keyClick(pick, Qt::Key_Down);
        QCOMPARE(table()->currentChannel(), 2);

        // A name typed in the table shows in the edit window, which follows the table's row.
        grid()->setCurrentCell(3, 3);
        auto *name = table()->findChild<QLineEdit *>(QStringLiteral("Text2"));
        QTest::keyClicks(name, QStringLiteral("ab1"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(state.WorkData.Ch[FindChannel(state.WorkData, 4)].ChName.text(), QStringLiteral("AB1"));
        QCOMPARE(pick->currentIndex(), 3);
    }

    // Windows are views: opening, moving through, redrawing, relabelling and
    // closing them leaves the record as it was, also where it holds values
    // the lists do not offer (as a radio or a file may give them).
    void showingNeverChangesTheRecord()
    {
        Configuration &d = state.WorkData;
        d.Ch[FindChannel(d, 1)].BCLockout = 2;  // a tone lock without a tone
        Channel &four = d.Ch[FindChannel(d, 4)];
        four.CTCSS_DCS_Decode = 5;
        four.BCLockout = 3;                     // beyond the list
        four.Call = 5;                          // an empty DTMF code
        four.IdCode.set(QByteArray("12"));      // shorter than the box allows
        Channel &vfo = d.Ch[FindChannel(d, kVfoChannel)];
        vfo.CTCSS_DCS_Decode = 7;
        vfo.Scrambler = 1;                      // the lock listens for the encode tone, which is off
        vfo.BCLockout = 2;
        vfo.W_N = 9;
        const Configuration before = d;
        const auto unchanged = [&](const char *after) {
            QVERIFY2(state.WorkData == before, after);
        };

        table()->redrawAll();
        for (int ch : {1, 4, int(kVfoChannel)})
            table()->redrawChannel(ch);
        unchanged("redrawing the table");
        for (int row : {0, 3, 128})
            for (int col = 1; col <= 10; ++col)
                grid()->setCurrentCell(row, col);
        unchanged("moving through the table");
        table()->relabel();
        table()->redrawTransmitColumn(true);
        table()->redrawTransmitColumn(false);
        unchanged("relabelling the table");

        grid()->setCurrentCell(3, 10);  // no editor there, so the button commits nothing
        QTest::mouseClick(table()->findChild<QPushButton *>(QStringLiteral("CommandCHInfoEdit")), Qt::LeftButton);
        auto *ed = qobject_cast<ChannelEditWindow *>(w->childByName(QLatin1String(win::ChannelEdit)));
        QVERIFY(ed);
        unchanged("opening the edit window");
        auto *pick = ed->findChild<QComboBox *>(QStringLiteral("Combo1"));
        for (int index : {0, 128, 3, 1, 0}) {
            pick->setCurrentIndex(index);
            emit pick->activated(index);
        }
        for (int ch : {1, 4, int(kVfoChannel)})
            grid()->setCurrentCell(ch - 1, 10);
        unchanged("showing channels in the edit window");
        ed->retranslate();
        ed->showTransmitAs(true);
        ed->showTransmitAs(false);
        unchanged("relabelling the edit window");

        ed->findChild<QPushButton *>(QStringLiteral("CommandClose"))->click();
        QTest::mouseClick(table()->findChild<QPushButton *>(QStringLiteral("CommandClose")), Qt::LeftButton);
        QCoreApplication::processEvents();
        unchanged("closing the windows");
    }
};

QTEST_MAIN(TestChannelWindows)
#include "test_channelwindows.moc"
