// Every window opens whole: in English and Chinese, at the main window's
// default size on a 1280 x 1024 screen, no label, button or list entry is cut
// and every window lies inside the area that holds it.

#include "guifixture.h"
#include "fitcheck.h"
#include "app/allwindows.h"
#include "state/appstate.h"
#include "state/datafile.h"
#include "shell/startup.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace lx;
using lx::test::cutTexts;
using lx::test::cutTextsOnAllPages;

namespace {

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

} // namespace

class TestFit : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    AppState state;
    lx::test::FakeUi ui;
    std::unique_ptr<MainWindow> w;

    // `keep` leaves the per-user settings (the window's place) as they are.
    void open(int language, bool keep = false)
    {
        dir = std::make_unique<lx::test::TestAppDir>();
        dir->init(state);
        if (!keep)
            QSettings().clear();
        ChooseLanguage(state, language);
        state.language.applied = state.language.number;
        state.featureFlags[3] = 1;  // the DTMF window too
        ui = lx::test::FakeUi();
        w = std::make_unique<MainWindow>(state, ui);
        w->setRadioLink(new RadioLink(*w));
        registerAllWindows(*w);
        w->load();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

private slots:
    void initTestCase() { lx::test::isolateUserSettings(); }
    void cleanup()
    {
        w.reset();
        dir.reset();
    }

    void childWindows_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("window");
        for (int lang : {1, 2})
            for (const char *name : {win::ChannelTable, win::ChannelEdit, win::OptFeatures, win::Radio, win::Dtmf,
                                     win::EmbMsg, win::RadioInfo})
                QTest::addRow("%s %s", lang == 1 ? "en" : "zh", name) << lang << QString::fromLatin1(name);
    }
    void childWindows()
    {
        QFETCH(int, language);
        QFETCH(QString, window);
        open(language);
        const QRect work = w->screen()->availableGeometry();
        QVERIFY(work.contains(w->frameGeometry()));
        QCOMPARE(w->size(), QSize(1024, 768));

        QWidget *c = w->OpenChild(window);
        QVERIFY(c);
        auto *sub = qobject_cast<QMdiSubWindow *>(c->parentWidget());
        QVERIFY(sub);
        QApplication::processEvents();
        const QRect area = w->mdiArea()->viewport()->rect();
        QVERIFY2(area.contains(sub->geometry()),
                 qPrintable(QStringLiteral("%1 in %2").arg(QVariant(sub->geometry()).toString(),
                                                           QVariant(area).toString())));
        // The caption is not cut either.
        QVERIFY(sub->width() >= QFontMetrics(sub->font()).horizontalAdvance(sub->windowTitle()));
        const QStringList faults = cutTextsOnAllPages(c);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Every window has its page in the manual: its Help button is shown (and whole).
        for (auto *help : c->findChildren<QPushButton *>(QStringLiteral("CommandHelp")))
            QVERIFY(help->isVisibleTo(c));

        if (window == QLatin1String(win::ChannelTable)) {
            auto *grid = c->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
            QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);  // every column in view
            QVERIFY(grid->columnWidth(3) >= QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("WWWWWWWW")));
        }
    }

    // The function settings with the display mode that shows the extra list.
    void functionSettingsWithExtraList_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("en") << 1;
        QTest::newRow("zh") << 2;
    }
    void functionSettingsWithExtraList()
    {
        QFETCH(int, language);
        open(language);
        state.WorkData.opt().ChDispMode = 1;
        QWidget *c = w->OpenChild(QLatin1String(win::OptFeatures));
        QVERIFY(c);
        QApplication::processEvents();
        const QStringList faults = cutTexts(c);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // After an Open the channel table comes back inside the area.
    void tableAfterOpen()
    {
        open(1);
        const QString path = dir->file(QStringLiteral("a.dat"));
        QVERIFY(SaveDataFile(state, path, &ui.prompts).ok);
        QVERIFY(w->openFile(path, false));
        QApplication::processEvents();
        QWidget *c = w->childByName(QLatin1String(win::ChannelTable));
        QVERIFY(c);
        QVERIFY(w->mdiArea()->viewport()->rect().contains(c->parentWidget()->geometry()));
    }

    // On a 1366 x 768 screen the window, its status bar included, lies on the
    // screen; maximised, it comes back maximised, on that screen.
    void smallScreenAndRememberedPlace()
    {
        QScreen *laptop = screenNamed(QStringLiteral("laptop"));
        QVERIFY(laptop);
        const QRect work = laptop->availableGeometry();
        QSettings().clear();
        {
            QSettings s;
            s.beginGroup(QStringLiteral("Settings"));
            const int place[4] = {work.x() + 40, 40, 1024, 768};
            const char *keys[4] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
            for (int i = 0; i < 4; ++i)
                s.setValue(QLatin1String(keys[i]), place[i] * 15);
        }
        open(1, true);
        QCOMPARE(w->screen(), laptop);
        QTRY_VERIFY(work.contains(w->frameGeometry()));
        QStatusBar *bar = w->statusBar();
        QVERIFY(bar->isVisible());
        QVERIFY(work.contains(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));

        w->showMaximized();
        QTRY_VERIFY(w->isMaximized());
        QVERIFY(w->close());
        w.reset();
        open(1, true);
        QTRY_VERIFY(w->isMaximized());
        QCOMPARE(w->screen(), laptop);
    }

    // A child placed in the maximised window's far corner stays inside the
    // area once the window is restored.
    void childStaysInsideAfterRestore()
    {
        open(1);
        const QSize normal = w->mdiArea()->viewport()->size();
        w->showMaximized();
        QTRY_VERIFY(w->isMaximized());
        QTRY_VERIFY(w->mdiArea()->viewport()->height() > normal.height());
        QWidget *c = w->OpenChild(QLatin1String(win::RadioInfo));
        QVERIFY(c);
        auto *sub = qobject_cast<QMdiSubWindow *>(c->parentWidget());
        QVERIFY(sub);
        QApplication::processEvents();
        const QSize big = w->mdiArea()->viewport()->size();
        sub->move(big.width() - sub->width(), big.height() - sub->height());
        w->showNormal();
        QTRY_VERIFY(!w->isMaximized());
        QTRY_VERIFY(w->mdiArea()->viewport()->height() < big.height());
        QTRY_VERIFY2(w->mdiArea()->viewport()->rect().contains(sub->geometry()),
                     qPrintable(QStringLiteral("%1 in %2").arg(QVariant(sub->geometry()).toString(),
                                                               QVariant(w->mdiArea()->viewport()->rect()).toString())));
    }

    // The dialogs, each in both languages, whole and on the screen.
    void dialogs_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("command");
        for (int lang : {1, 2})
            for (const char *cmd : {"mnuModelInfo", "mnuFilePrint", "mnuComm", "mnuLanguage", "MnuProPassWord",
                                    "mnuHelpAbout", "MnuCHHabits"})
                QTest::addRow("%s %s", lang == 1 ? "en" : "zh", cmd) << lang << QString::fromLatin1(cmd);
    }
    void dialogs()
    {
        QFETCH(int, language);
        QFETCH(QString, command);
        open(language);
        QStringList faults;
        bool shown = false;
        ui.onDialog = [&](QDialog &dlg) {
            dlg.show();
            shown = QTest::qWaitForWindowExposed(&dlg);
            if (!dlg.screen()->availableGeometry().contains(dlg.frameGeometry()))
                faults << QStringLiteral("%1 off the screen").arg(dlg.objectName());
            faults += cutTextsOnAllPages(&dlg);
            dlg.reject();
            return int(QDialog::Rejected);
        };
        w->findChild<QAction *>(command)->trigger();
        QTRY_VERIFY(shown);  // the preferences open after the menu has closed
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    // A screen of its own, larger than the main window's default size.
    QTemporaryDir tmp;
    const QString config = tmp.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    // A laptop's screen beside it.
    f.write(R"({"screens":[{"name":"fit","x":0,"y":0,"width":1280,"height":1024,"logicalDpi":96},)"
            R"({"name":"laptop","x":1280,"y":0,"width":1366,"height":768,"logicalDpi":96}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestFit t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_fit.moc"
