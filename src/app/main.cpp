#include "state/appdir.h"
#include "state/appstate.h"
#include "state/fileio.h"
#include "shell/startup.h"
#include "app/allwindows.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/radiolink.h"
#include "shell/ui/uiservices.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("lx904p"));
    QApplication::setApplicationName(QStringLiteral("lx904p"));
    lx::useCheckedSettingsFormat();

    QCommandLineParser cmd;
    cmd.setApplicationDescription(QStringLiteral("Programming tool for the LX-904P radio."));
    cmd.addHelpOption();
    const QCommandLineOption appDirOpt(QStringLiteral("app-dir"),
                                       QStringLiteral("Use DIR as the application folder (language files, settings)."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption portOpt(QStringLiteral("port"),
                                     QStringLiteral("Talk to the radio on DEVICE for this run; the stored port "
                                                    "setting is left as it is."),
                                     QStringLiteral("DEVICE"));
    cmd.addOption(appDirOpt);
    cmd.addOption(portOpt);
    cmd.process(app);

    lx::AppState state;
    lx::StartupEnv env;
    env.appDir = lx::resolveAppDir(cmd.value(appDirOpt));
    const lx::StartupReport report = lx::Startup(state, env);
    if (!report.settingsSaved)
        QTextStream(stderr) << "lx904p: " << report.settingsSaved.error << '\n';
    if (cmd.isSet(portOpt))
        state.port.comDevice = cmd.value(portOpt);

    lx::QtUiServices ui(state);
    lx::FrmMain w(state, ui);
    ui.messageBoxes().setParent(&w);
    w.setRadioLink(new lx::RadioLink(w));
    lx::registerAllWindows(w);
    w.load();
    w.show();
    return app.exec();
}
