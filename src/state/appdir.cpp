#include "state/appdir.h"
#include "state/appstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace lx {

namespace {

const QString kAppName = QStringLiteral("lx904p");

QString join(const QString &dir, const QString &rel)
{
    return QDir(dir).filePath(rel);
}

// The user's base folders, named without the application's organisation, so
// the desktop program and the command-line tool share them.
QString userFolder(QStandardPaths::StandardLocation base)
{
    const QString root = QStandardPaths::writableLocation(base);
    return root.isEmpty() ? QString() : join(root, kAppName);
}

} // namespace

QString AppPaths::installDir() const { return QDir::cleanPath(appDir + QStringLiteral("/..")); }
QString AppPaths::inApp(const QString &rel) const { return join(appDir, rel); }
QString AppPaths::inInstall(const QString &rel) const { return join(installDir(), rel); }

QString AppPaths::shipped(const QString &rel, bool installLevel) const
{
    if (!installed())
        return installLevel ? inInstall(rel) : inApp(rel);
    const QString own = join(dataDir, rel);
    return !dataDir.isEmpty() && QFileInfo::exists(own) ? own : join(shippedDir, rel);
}

QString AppPaths::versionIni() const { return shipped(QStringLiteral("Version.ini"), true); }
QString AppPaths::languageFile(const QString &fileName) const
{
    return shipped(QStringLiteral("language/") + fileName, false);
}
QString AppPaths::toneList() const { return shipped(QStringLiteral("CTCSS_DCS.ini"), false); }
QString AppPaths::picture(const QString &fileName) const { return shipped(QStringLiteral("PIC/") + fileName, false); }
QString AppPaths::initFile(const QString &model, int bandIndex) const
{
    return shipped(QStringLiteral("Init/%1_%2.dat").arg(model).arg(bandIndex), false);
}

QString AppPaths::mysetupIni() const
{
    return installed() ? join(configDir, QStringLiteral("mysetup.ini")) : inInstall(QStringLiteral("language/mysetup.ini"));
}
QString AppPaths::settingFile() const
{
    return installed() ? join(configDir, QStringLiteral("Setting.ini")) : inApp(QStringLiteral("Setting.ini"));
}
QString AppPaths::habitFile() const
{
    return installed() ? join(configDir, QStringLiteral("Habit.ini")) : inApp(QStringLiteral("Habit.ini"));
}
QString AppPaths::testDataMarker() const
{
    return installed() ? join(configDir, QStringLiteral("TestData.ini")) : inApp(QStringLiteral("TestData.ini"));
}
QString AppPaths::writeLog() const
{
    return installed() ? join(dataDir, QStringLiteral("WriteRom.log")) : inApp(QStringLiteral("WriteRom.log"));
}
QString AppPaths::backupsDir() const
{
    return installed() ? join(dataDir, QStringLiteral("backups")) : inApp(QStringLiteral("backups"));
}
QString AppPaths::shippedMysetupIni() const
{
    return installed() ? join(shippedDir, QStringLiteral("language/mysetup.ini")) : QString();
}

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

AppPaths resolveAppPaths(const QString &option)
{
    if (!option.isEmpty() || !qEnvironmentVariableIsEmpty("LX904P_APP_DIR"))
        return AppPaths(resolveAppDir(option));
    return appPathsForProgramDir(resolveAppDir());
}

AppPaths appPathsForProgramDir(const QString &programDir)
{
    AppPaths p(QDir(programDir).absolutePath());
    const QDir bin(p.appDir);
    const QString shared = QDir::cleanPath(p.appDir + QStringLiteral("/../share/") + kAppName);
    if (bin.dirName() != QLatin1String("bin") || !QFileInfo(shared).isDir())
        return p;
    p.configDir = userFolder(QStandardPaths::GenericConfigLocation);
    p.dataDir = userFolder(QStandardPaths::GenericDataLocation);
    // Without a home for the user's files there is no installed layout to keep;
    // the copy then behaves as a portable one.
    if (p.configDir.isEmpty() || p.dataDir.isEmpty())
        return AppPaths(p.appDir);
    p.shippedDir = shared;
    return p;
}

Status prepareUserFolders(const AppPaths &paths)
{
    if (!paths.installed())
        return {};
    for (const QString &dir : {paths.configDir, paths.dataDir})
        if (!QDir().mkpath(dir))
            return Status::failure(QStringLiteral("%1: the folder cannot be created").arg(dir));
    const QString own = paths.mysetupIni();
    const QString shipped = paths.shippedMysetupIni();
    if (QFileInfo::exists(own) || !QFileInfo::exists(shipped))
        return {};
    // A plain copy keeps the shipped file's bytes; the copy is the user's to change.
    if (!QFile::copy(shipped, own))
        return Status::failure(QStringLiteral("%1: cannot copy %2 there").arg(own, shipped));
    QFile::setPermissions(own, QFile::permissions(own) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    return {};
}

QString backupsFolder(const AppState &s)
{
    return s.paths.backupsDir();
}

} // namespace lx
