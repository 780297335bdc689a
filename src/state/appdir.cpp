/*
 * Works out the folders a run uses and builds every file path from them. resolveAppPaths chooses
 * the application folder. It either returns a portable AppPaths holding only appDir, or lets
 * appPathsForProgramDir add the user's XDG config and data folders, plus the shipped data folder
 * when the program sits in a bin folder beside share/lx904p. The AppPaths getters then choose
 * among the user's folders, the shipped folder and the application or installation folders by
 * checking portable() and installed(). On a resolved AppPaths, placeSettingsStore points QSettings
 * at the right folder, and prepareUserFolders creates the user's folders and seeds their
 * mysetup.ini.
 */
#include "state/appdir.h"
#include "state/appstate.h"
#include "state/fileio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <pwd.h>
#include <unistd.h>

namespace lx {

namespace {

const QString kAppName = QStringLiteral("lx904p");

QString join(const QString &dir, const QString &rel)
{
    return QDir(dir).filePath(rel);
}

// The program's folder in one of the user's base folders, named without the
// application's organisation, so the desktop program and the command-line tool share it.
QString userFolder(const QString &base)
{
    // An empty base gives an empty folder, and appPathsForProgramDir then treats the copy as
    // portable.
    return base.isEmpty() ? QString() : join(base, kAppName);
}

QString xdgBase(const char *variable, const QString &underHome)
{
    const QByteArray value = qgetenv(variable);
    // Only an absolute value is taken. With the variable unset or relative and HOME=/home/u,
    // XDG_CONFIG_HOME resolves to /home/u/.config.
    if (value.startsWith('/'))
        return QDir::cleanPath(decodeFileName(value));
    const QString home = userHomeFolder();
    return home.isEmpty() ? QString() : join(home, underHome);
}

} // namespace

// cleanPath folds the "/..", so an appDir of /opt/x/bin gives /opt/x.
QString AppPaths::installDir() const { return QDir::cleanPath(appDir + QStringLiteral("/..")); }
QString AppPaths::inApp(const QString &rel) const { return join(appDir, rel); }
QString AppPaths::inInstall(const QString &rel) const { return join(installDir(), rel); }

QString AppPaths::shipped(const QString &rel, bool installLevel) const
{
    // The lookup order is: the user's own copy in dataDir (only when not portable), then
    // shippedDir when installed, then the installation or application folder. For example,
    // Version.ini in a non-portable, uninstalled copy at /p/bin with no override of its own
    // resolves to /p/Version.ini.
    if (!portable())
        if (const QString own = join(dataDir, rel); QFileInfo::exists(own))
            return own;
    if (installed())
        return join(shippedDir, rel);
    return installLevel ? inInstall(rel) : inApp(rel);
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

QString AppPaths::manualDir() const
{
    // The manual is never looked up in the user's data folder.
    return installed() ? join(shippedDir, QStringLiteral("manual")) : inApp(QStringLiteral("manual"));
}

QString AppPaths::mysetupIni() const
{
    // A portable copy edits the installation folder's language/mysetup.ini in place; that is the
    // same file shippedMysetupIni names for an uninstalled, non-portable copy.
    return !portable() ? join(configDir, QStringLiteral("mysetup.ini")) : inInstall(QStringLiteral("language/mysetup.ini"));
}
QString AppPaths::settingFile() const
{
    return !portable() ? join(configDir, QStringLiteral("Setting.ini")) : inApp(QStringLiteral("Setting.ini"));
}
QString AppPaths::habitFile() const
{
    return !portable() ? join(configDir, QStringLiteral("Habit.ini")) : inApp(QStringLiteral("Habit.ini"));
}
QString AppPaths::testDataMarker() const
{
    return !portable() ? join(configDir, QStringLiteral("TestData.ini")) : inApp(QStringLiteral("TestData.ini"));
}
QString AppPaths::writeLog() const
{
    return !portable() ? join(dataDir, QStringLiteral("WriteRom.log")) : inApp(QStringLiteral("WriteRom.log"));
}
QString AppPaths::backupsDir() const
{
    return !portable() ? join(dataDir, QStringLiteral("backups")) : inApp(QStringLiteral("backups"));
}
QString AppPaths::shippedMysetupIni() const
{
    if (portable())
        return {};
    return installed() ? join(shippedDir, QStringLiteral("language/mysetup.ini")) : inInstall(QStringLiteral("language/mysetup.ini"));
}

QString resolveAppDir(const QString &option)
{
    // Precedence runs from the option, to LX904P_APP_DIR, to the running program's folder, and
    // finally to the current folder when no application object exists.
    QString dir = option;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("LX904P_APP_DIR");
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    // absolutePath makes a relative folder absolute against the current folder without resolving
    // symbolic links.
    return QDir(dir).absolutePath();
}

AppPaths resolveAppPaths(const QString &option)
{
    // A folder named by the option or the variable uses the one-argument constructor, which leaves
    // configDir and dataDir empty, so the copy is portable.
    if (!option.isEmpty() || !qEnvironmentVariableIsEmpty("LX904P_APP_DIR"))
        return AppPaths(resolveAppDir(option));
    return appPathsForProgramDir(resolveAppDir());
}

AppPaths appPathsForProgramDir(const QString &programDir)
{
    AppPaths p(QDir(programDir).absolutePath());
    // The marker is checked first, so a marked copy never looks up the user's folders.
    if (QFileInfo::exists(p.inApp(QLatin1String(kPortableMarker))))
        return p;
    // Without a home for the user's files the copy can only be a portable one.
    const QString config = userFolder(userConfigHome()), data = userFolder(userDataHome());
    if (config.isEmpty() || data.isEmpty())
        return p;
    p.configDir = config;
    p.dataDir = data;
    // For example, an appDir of /usr/bin gives /usr/share/lx904p; it is used only when the folder
    // is named bin and that share folder exists.
    const QString shared = QDir::cleanPath(p.appDir + QStringLiteral("/../share/") + kAppName);
    if (QDir(p.appDir).dirName() == QLatin1String("bin") && QFileInfo(shared).isDir())
        p.shippedDir = shared;
    return p;
}

QString userHomeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return QDir::cleanPath(decodeFileName(home));
    // Falls back to the password database entry for the effective user, read into a 16 KiB buffer.
    // An error, a missing entry, or a null or relative pw_dir all give an empty string.
    passwd pw {};
    passwd *found = nullptr;
    QByteArray buf(16384, Qt::Uninitialized);
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), size_t(buf.size()), &found) != 0 || !found || !pw.pw_dir
        || pw.pw_dir[0] != '/')
        return {};
    return QDir::cleanPath(decodeFileName(QByteArray(pw.pw_dir)));
}

QString userConfigHome()
{
    return xdgBase("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString userDataHome()
{
    return xdgBase("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

void placeSettingsStore(const AppPaths &paths)
{
    // The store's file is <folder>/lx904p/lx904p.settings (organisation and
    // application name): beside the user's other settings files, or in the
    // installation folder of a portable copy (the application folder already
    // holds the program named lx904p).
    const QString folder = paths.portable() ? paths.installDir() : QFileInfo(paths.configDir).path();
    // QSettings::setPath applies only to the format returned by useCheckedSettingsFormat and only
    // to the user scope.
    QSettings::setPath(QSettings::Format(useCheckedSettingsFormat()), QSettings::UserScope, folder);
}

Status prepareUserFolders(const AppPaths &paths)
{
    if (paths.portable())
        return {};
    // mkpath also succeeds when the folder already exists.
    for (const QString &dir : {paths.configDir, paths.dataDir})
        if (!QDir().mkpath(dir))
            return Status::failure(QStringLiteral("%1: the folder cannot be created").arg(dir));
    const QString own = paths.mysetupIni();
    const QString shipped = paths.shippedMysetupIni();
    // An existing copy of the user's own is never overwritten, and when nothing is shipped there
    // is nothing to copy.
    if (QFileInfo::exists(own) || !QFileInfo::exists(shipped))
        return {};
    // A plain copy keeps the shipped file's bytes; the copy is the user's to
    // change. A copy made meanwhile by another start is as good.
    QByteArray bytes;
    if (const Status st = readFile(shipped, bytes, 1024 * 1024); !st)
        return Status::failure(QStringLiteral("%1: cannot copy %2 there (%3)").arg(own, shipped, st.error));
    bool taken = false;
    // If the file appears between the check and the create, taken is set and the failure counts as
    // success.
    if (const Status st = createNewFile(own, bytes, &taken); !st && !taken)
        return st;
    return {};
}

QString backupsFolder(const AppState &s)
{
    // Backups go to the user's data folder, or to the application folder of a portable copy.
    return s.paths.backupsDir();
}

} // namespace lx
