#include "state/appdir.h"
#include "state/appstate.h"

#include <QCoreApplication>
#include <QDir>

namespace lx {

QString resolveAppDir(const QString &option)
{
    QString dir = option;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("LX904P_APP_DIR");
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return QDir(dir).absolutePath();
}

QString backupsFolder(const AppState &s)
{
    return s.paths.inApp(QStringLiteral("backups"));
}

} // namespace lx
