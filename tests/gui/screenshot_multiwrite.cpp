// A picture of "Write to several radios" writing three simulated radios at
// once, for the documentation and for a look at its fit in each language:
//   lx_gui_screenshot_multiwrite --lang 1|2 -o FILE.png
// Run it under a display (xvfb-run -a) so the desktop's fonts and style are
// used. It starts three lx904p-sim radios paced as real lines and takes the
// picture while they are being written.

#include "../link/simprocess.h"
#include "guifixture.h"
#include "shell/startup.h"
#include "shell/ui/multiwritedialog.h"
#include "state/appstate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    lx::test::isolateUserSettings();
    QCommandLineParser p;
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("1 English, 2 Chinese."), QStringLiteral("N"),
                                  QStringLiteral("1"));
    const QCommandLineOption out(QStringLiteral("o"), QStringLiteral("The PNG file to write."), QStringLiteral("FILE"));
    p.addOptions({lang, out});
    p.addHelpOption();
    p.process(app);
    if (!p.isSet(out))
        p.showHelp(2);

    lx::test::TestAppDir dir;
    lx::AppState state;
    dir.init(state);
    lx::ChooseLanguage(state, p.value(lang).toInt());
    state.language.applied = state.language.number;

    std::vector<std::unique_ptr<lx::test::Sim>> sims;
    QStringList ports;
    for (int i = 0; i < 3; ++i) {
        sims.push_back(std::make_unique<lx::test::Sim>(
            QStringList{"--baud-delay", "--serial", QStringLiteral("LX%1").arg(24060 + i)}));
        if (sims.back()->port().isEmpty())
            return 1;
        ports << sims.back()->port();
    }
    lx::MultiWriteDialog dlg(state, nullptr, ports);
    dlg.show();
    if (!QTest::qWaitFor([&] { return !dlg.detecting() && dlg.findChild<QPushButton *>(QStringLiteral("CommandWrite"))->isEnabled(); }, 10000))
        return 1;
    const QStringList listed = dlg.ports();
    for (int i = 0; i < listed.size(); ++i)
        dlg.findChild<QCheckBox *>(QStringLiteral("CheckPort(%1)").arg(i))->setChecked(ports.contains(listed[i]));
    dlg.findChild<QPushButton *>(QStringLiteral("CommandWrite"))->click();
    auto *bar = dlg.findChild<QProgressBar *>(QStringLiteral("ProgressPort(%1)").arg(listed.indexOf(ports.first())));
    if (!QTest::qWaitFor([&] { return bar->value() >= 40; }, 30000))
        return 1;
    const bool saved = dlg.grab().save(p.value(out), "PNG");
    dlg.stopWriting();
    QTest::qWaitFor([&] { return !dlg.writing(); }, 10000);
    return saved ? 0 : 1;
}
