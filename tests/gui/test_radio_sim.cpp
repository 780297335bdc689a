// A read and a write from the main window's menus against lx904p-sim on a
// pseudo-terminal: the real serial adapter, engine and windows, with the
// confirmations answered by the test.

#include "guifixture.h"
#include "state/datafile.h"
#include "state/appstate.h"
#include "shell/ui/progressdialog.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::FakeUi;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestRadioSim : public QObject {
    Q_OBJECT

    QProcess sim;
    QString device;
    QString simImage;
    std::unique_ptr<lx::test::TestAppDir> dir;
    AppState state;
    FakeUi ui;
    std::unique_ptr<MainWindow> w;
    RadioLink *radio = nullptr;

    QAction *action(const char *name) const { return w->findChild<QAction *>(QLatin1String(name)); }

    // Runs one command from its menu item and waits for its end.
    bool runCommand(const char *menuItem, link::TransferKind kind)
    {
        QSignalSpy done(radio, &RadioLink::finished);
        bool progressSeen = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            if (auto *p = radio->progressWindow(); p && p->isVisible() && p->isModal())
                progressSeen = true;
        });
        probe.start(5);
        action(menuItem)->trigger();
        const bool ended = done.wait(60000) || !done.isEmpty();
        if (!ended || done.size() != 1)
            return false;
        const QList<QVariant> args = done.takeFirst();
        return args.at(0).value<link::TransferKind>() == kind && args.at(1).toBool() && progressSeen && !radio->progressWindow();
    }

private slots:
    void initTestCase()
    {
        lx::test::isolateUserSettings();
        dir = std::make_unique<lx::test::TestAppDir>();
        simImage = dir->file(QStringLiteral("radio.bin"));
        // Feature bit 0 set: the radio offers DTMF.
        sim.start(QStringLiteral(LX_BIN_DIR "/lx904p-sim"), {QStringLiteral("--features"), QStringLiteral("1"),
                                                              QStringLiteral("--save"), simImage});
        QVERIFY2(sim.waitForStarted(5000), qPrintable(sim.errorString()));
        QVERIFY(sim.waitForReadyRead(5000));
        const QByteArray line = sim.readLine().trimmed();
        QVERIFY2(line.startsWith("PORT "), line.constData());
        device = QString::fromLocal8Bit(line.mid(5));
    }

    void cleanupTestCase()
    {
        w.reset();
        sim.terminate();
        sim.waitForFinished(5000);
    }

    void init()
    {
        dir->init(state);
        state.port.comDevice = device;
        ui = FakeUi();
        w = std::make_unique<MainWindow>(state, ui);
        w->registerWindow(QLatin1String(win::ChannelTable), [](MainWindow &) { return new QWidget; });
        radio = new RadioLink(*w);
        w->setRadioLink(radio);
        w->load();
        w->show();
    }

    void cleanup()
    {
        w.reset();
        radio = nullptr;
    }

    void readThenWrite()
    {
        QVERIFY(!action("MnuDTMF")->isVisible());
        // The read: confirmation 9004, completion 9009.
        touch();
        QVERIFY(runCommand("mnuReadFromRadio", link::TransferKind::Read));
        QCOMPARE(ui.prompts.ids(), (QList<int>{9004, 9009}));
        QCOMPARE(state.doc.filePath, QStringLiteral("new.dat"));
        QVERIFY(state.doc.untitled);
        QVERIFY(w->windowTitle().endsWith(QStringLiteral(":new.dat[*]]")));
        QVERIFY(w->isWindowOpen(QLatin1String(win::ChannelTable)));
        // A read starts a fresh history: the change before it cannot be undone.
        QVERIFY(!w->history().canUndo());
        // The radio's feature bit now offers DTMF, in the menu and the tree.
        QCOMPARE(state.featureFlags[3], Byte(1));
        QVERIFY(action("MnuDTMF")->isVisible());
        const QTreeWidgetItem *root = w->findChild<QTreeWidget *>(QStringLiteral("TreeView1"))->topLevelItem(0);
        bool dtmfNode = false;
        for (int i = 0; i < root->childCount(); ++i)
            dtmfNode = dtmfNode || root->child(i)->data(0, Qt::UserRole).toString() == QLatin1String("N4");
        QVERIFY(dtmfNode);
        const Configuration fromRadio = state.WorkData;
        QCOMPARE(fromRadio.ChCount, Int(2));

        // The write: confirmation 9005, completion 9010, then the result of the
        // verify that reads the radio back (on unless the user turned it off);
        // the radio then holds what the write log holds.
        ui.prompts.asked.clear();
        state.WorkData.Ch[0].TXPower = Int(state.WorkData.Ch[0].TXPower ? 0 : 1);
        state.WorkData.opt().SqlLevel = 7;
        QVERIFY(runCommand("mnuWriteToRadio", link::TransferKind::Write));
        QCOMPARE(ui.prompts.ids(), (QList<int>{9005, 9010, 0}));
        QCOMPARE(ui.prompts.asked.last().text, state.langText(9066));
        const QByteArray log = fileBytes(state.paths.writeLog());
        QCOMPARE(log.size(), kRomSize);
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(simImage).left(5104), log.left(5104), 5000);

        // Reading it back gives the edited configuration.
        ui.prompts.asked.clear();
        QVERIFY(runCommand("mnuReadFromRadio", link::TransferKind::Read));
        QCOMPARE(state.WorkData.opt().SqlLevel, Int(7));
        QCOMPARE(state.WorkData.Ch[0].TXPower, Int(fromRadio.Ch[0].TXPower ? 0 : 1));
    }

    void cancelledReadChangesNothing()
    {
        touch();
        const Configuration before = state.WorkData;
        ui.prompts.answers = {Answer::Cancel};
        action("mnuReadFromRadio")->trigger();
        QCOMPARE(ui.prompts.ids(), QList<int>{9004});
        QVERIFY(state.WorkData == before);
        QVERIFY(!radio->busy());
        QVERIFY(!radio->progressWindow());
        QCOMPARE(radio->engine().kind(), link::TransferKind::Idle);
    }

private:
    void touch() { state.WorkData.Ch[0].ScanSkip = Int(state.WorkData.Ch[0].ScanSkip ^ 1); }
};

QTEST_MAIN(TestRadioSim)
#include "test_radio_sim.moc"
