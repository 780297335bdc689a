// Saves a picture of the main window, for the documentation:
//   lx_gui_screenshot --lang 1|2 -o FILE.png
// Run it under a display (xvfb-run -a) so the desktop's fonts and style are used.
// Nothing is opened: the radio commands are attached but never run.

#include "guifixture.h"
#include "state/appstate.h"
#include "shell/startup.h"
#include "app/allwindows.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTimer>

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
    lx::test::FakeUi ui;
    lx::FrmMain w(state, ui);
    w.setRadioLink(new lx::RadioLink(w));
    lx::registerAllWindows(w);
    w.load();
    w.resize(1100, 720);
    w.show();
    int status = 1;
    QTimer::singleShot(500, &w, [&] {
        status = w.grab().save(p.value(out), "PNG") ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
