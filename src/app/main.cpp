#include "model/newconfig.h"
#include "model/testdata.h"
#include "shell/appdir.h"
#include "shell/appstate.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    lx::AppState state;
    QString appDirOpt;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--app-dir"))
            appDirOpt = args[i + 1];
    state.paths.appDir = lx::resolveAppDir(appDirOpt);
    state.versions = lx::VersionTable::load(state.paths.versionIni());
    lx::NewConfiguration(state);
    lx::CheckFactoryMode(state);
    lx::FrmMain w(state);
    w.show();
    return app.exec();
}
