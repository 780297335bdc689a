// Every answer and message a window gives fits its space, in English and
// Chinese, on a screen of 96 dpi and (a second run of this test, see
// CMakeLists.txt) of 192 dpi: a label that wraps onto more lines makes its
// dialog grow, and no window shows a text cut.

#include "guifixture.h"
#include "fitcheck.h"
#include "app/allwindows.h"
#include "shell/startup.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/portdialog.h"
#include "shell/ui/radiolink.h"
#include "model/textids.h"
#include "state/appstate.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace lx;

namespace {

// What of `label` does not show: the lines below its bottom, or its top above the dialog's.
QString labelCut(QLabel *label, QWidget *root)
{
    if (!label->isVisibleTo(root))
        return QStringLiteral("%1 hidden").arg(label->objectName());
    const QRect r(label->mapTo(root, QPoint(0, 0)), label->size());
    if (!root->rect().contains(r))
        return QStringLiteral("%1 outside the dialog").arg(label->objectName());
    if (label->height() < label->heightForWidth(label->width()))
        return QStringLiteral("%1 \"%2\": %3 px high, needs %4").arg(label->objectName(), label->text())
            .arg(label->height())
            .arg(label->heightForWidth(label->width()));
    return {};
}

} // namespace

class TestAnswersFit : public QObject {
    Q_OBJECT

    std::unique_ptr<lx::test::TestAppDir> dir;
    AppState state;
    lx::test::FakeUi ui;
    std::unique_ptr<MainWindow> w;

    void open(int language)
    {
        dir = std::make_unique<lx::test::TestAppDir>();
        dir->init(state);
        ChooseLanguage(state, language);
        state.language.applied = state.language.number;
        state.featureFlags[3] = 1;
        ui = lx::test::FakeUi();
        w = std::make_unique<MainWindow>(state, ui);
        w->setRadioLink(new RadioLink(*w));
        registerAllWindows(*w);
        w->load();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

private slots:
    void initTestCase()
    {
        lx::test::isolateUserSettings();
        qInfo("screen: %g dpi logical, device pixel ratio %g", QGuiApplication::primaryScreen()->logicalDotsPerInch(),
              QGuiApplication::primaryScreen()->devicePixelRatio());
    }
    void cleanup()
    {
        w.reset();
        dir.reset();
    }

    void portDialogAnswers_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("denied");
        for (int lang : {1, 2}) {
            QTest::addRow("%s no cable", lang == 1 ? "en" : "zh") << lang << false;
            QTest::addRow("%s no cable, port denied", lang == 1 ? "en" : "zh") << lang << true;
        }
    }
    // "Find radio" without a cable answers in two lines, shown whole; so is the
    // hint about the dialout group beside it.
    void portDialogAnswers()
    {
        QFETCH(int, language);
        QFETCH(bool, denied);
        open(language);
        link::PortScan scan;
        if (denied) {
            scan.devices << QStringLiteral("/dev/ttyUSB7");
            scan.denied << QStringLiteral("/dev/ttyUSB7");
            state.port.comDevice = QStringLiteral("/dev/ttyUSB7");
        }
        PortDialog dlg(state, w.get(), [scan] { return scan; });
        dlg.setFindTargets([](const QString &) { return QStringList{}; });
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *find = dlg.findChild<QAbstractButton *>(QStringLiteral("CommandFind"));
        QVERIFY(find);
        find->click();
        QApplication::processEvents();
        auto *found = dlg.findChild<QLabel *>(QStringLiteral("LabelFound"));
        QVERIFY(found);
        QCOMPARE(found->text(), state.langText(txt::kNoUSBSerialCable29613));
        QStringList faults;
        if (const QString cut = labelCut(found, &dlg); !cut.isEmpty())
            faults << cut;
        if (denied)
            if (const QString cut = labelCut(dlg.findChild<QLabel *>(QStringLiteral("LabelDialout")), &dlg); !cut.isEmpty())
                faults << cut;
        faults += lx::test::cutTexts(&dlg);
        QVERIFY(dlg.screen()->availableGeometry().contains(dlg.frameGeometry()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // A second search gives the same answer: the dialog does not grow again.
        const QSize grown = dlg.size();
        find->click();
        QApplication::processEvents();
        QCOMPARE(dlg.size(), grown);
    }

    // Every window and dialog shows its texts whole at this screen's resolution.
    void windowsWhole_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("window");
        for (int lang : {1, 2}) {
            const char *l = lang == 1 ? "en" : "zh";
            for (const char *name : {win::ChannelTable, win::ChannelEdit, win::OptFeatures, win::Radio, win::Dtmf,
                                     win::EmbMsg, win::RadioInfo})
                QTest::addRow("%s %s", l, name) << lang << QString::fromLatin1(name);
            for (const char *cmd : {"mnuModelInfo", "mnuFilePrint", "mnuComm", "mnuLanguage", "MnuProPassWord",
                                    "mnuHelpAbout", "MnuCHHabits"})
                QTest::addRow("%s %s", l, cmd) << lang << QString::fromLatin1(cmd);
        }
    }
    void windowsWhole()
    {
        QFETCH(int, language);
        QFETCH(QString, window);
        open(language);
        QStringList faults;
        if (window.startsWith(QLatin1String("Frm")) || window.startsWith(QLatin1String("frm"))) {
            QWidget *c = w->OpenChild(window);
            QVERIFY(c);
            QApplication::processEvents();
            faults = lx::test::cutTextsOnAllPages(c);
        } else {
            bool shown = false;
            ui.onDialog = [&](QDialog &dlg) {
                dlg.show();
                shown = QTest::qWaitForWindowExposed(&dlg);
                faults = lx::test::cutTextsOnAllPages(&dlg);
                dlg.reject();
                return int(QDialog::Rejected);
            };
            w->findChild<QAction *>(window)->trigger();
            QTRY_VERIFY(shown);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    // A screen of its own at the resolution asked for (96 unless LX_TEST_DPI
    // says 192): 1280 x 1024 at 96 dpi, the same room at 192.
    const int dpi = qEnvironmentVariableIsSet("LX_TEST_DPI") ? qEnvironmentVariableIntValue("LX_TEST_DPI") : 96;
    QTemporaryDir tmp;
    const QString config = tmp.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QStringLiteral(R"({"screens":[{"name":"fit","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":%3}]})")
                .arg(1280 * dpi / 96)
                .arg(1024 * dpi / 96)
                .arg(dpi)
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestAnswersFit t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_answers_fit.moc"
