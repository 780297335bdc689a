// The channel table and the channel edit window together: each follows the
// channel the other one chose.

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
};

QTEST_MAIN(TestChannelWindows)
#include "test_channelwindows.moc"
