#pragma once
// Where the program's files live. What the program writes (settings, the write
// log, backups) goes to the user's own folders, so that deleting or rebuilding a
// program folder never takes the user's radio backups with it, and one
// installation serves every user of the machine. Only a copy made portable on
// purpose (--app-dir, LX904P_APP_DIR, or a file "lx904p.portable" beside the
// program) keeps every file in its application folder and the parent of it.
// The shipped data comes from <prefix>/share/lx904p in an installed copy (the
// program in <prefix>/bin beside it), else from the program's folder and its
// parent, as the build lays them out. Every file name the program uses is built here.

#include "model/status.h"

#include <QString>

namespace lx {

struct AppState;

struct AppPaths {
    QString appDir;      // the application folder (the program's folder unless named)
    QString shippedDir;  // an installed copy's <prefix>/share/lx904p: the data the package ships, read-only
    // The user's folders; both empty in a portable copy.
    QString configDir;   // the user's settings files
    QString dataDir;     // the user's write log, backups and own copies of shipped files

    AppPaths() = default;
    // A bare folder is a portable copy.
    AppPaths(const QString &portableAppDir) : appDir(portableAppDir) {}

    bool installed() const { return !shippedDir.isEmpty(); }
    bool portable() const { return configDir.isEmpty() || dataDir.isEmpty(); }

    // A portable copy's folders: the application folder and its parent, the
    // installation folder.
    QString installDir() const;
    QString inApp(const QString &rel) const;
    QString inInstall(const QString &rel) const;

    // Shipped data. Unless the copy is portable, a file of the same name in the
    // user's data folder wins, so a user can override a language file.
    QString versionIni() const;
    QString languageFile(const QString &fileName) const;
    QString toneList() const;
    QString picture(const QString &fileName) const;
    QString initFile(const QString &model, int bandIndex) const;
    // The user manual (HTML, a folder per language); always the shipped one.
    QString manualDir() const;

    // Files the program writes.
    QString mysetupIni() const;
    QString settingFile() const;
    QString habitFile() const;
    QString writeLog() const;
    QString backupsDir() const;

    // The factory marker a technician puts in place (never shipped).
    QString testDataMarker() const;

    // The "mysetup.ini" the copy ships, copied for each user on first start
    // (empty in a portable copy, which uses it in place).
    QString shippedMysetupIni() const;

private:
    QString shipped(const QString &rel, bool installLevel) const;
};

// The application folder: the option's value, else LX904P_APP_DIR, else the
// folder of the running program.
QString resolveAppDir(const QString &option = {});

// The name of the file that makes the program's own folder a portable copy.
inline constexpr char kPortableMarker[] = "lx904p.portable";

// The folders of this run. A folder named by the option or LX904P_APP_DIR is
// always a portable copy; the program's own folder is one when it holds the
// portable marker.
AppPaths resolveAppPaths(const QString &option = {});

// The folders for a program folder: portable with the marker (or when the user
// has no home folder at all), else the user's folders, with the shipped data
// from share/lx904p when the folder is laid out as an installation (told by
// the layout alone, never by whether it can be written: root can write anywhere).
AppPaths appPathsForProgramDir(const QString &programDir);

// The user's base folders as the XDG rules give them: XDG_CONFIG_HOME or
// XDG_DATA_HOME when set to an absolute path (a relative one is ignored), else
// ".config" and ".local/share" in the home folder. The home folder is HOME, or
// the user's entry in the password database when HOME is unset, empty or
// relative (a system service often runs without it). Empty without any home.
QString userHomeFolder();
QString userConfigHome();
QString userDataHome();

// Makes QSettings() (window placement and the like) keep its file among the
// user's settings, or in the application folder of a portable copy.
void placeSettingsStore(const AppPaths &paths);

// First start of a copy that keeps the user's files in the user's folders:
// creates those folders and the user's own "mysetup.ini" from the shipped one.
// Nothing to do for a portable copy or when the user's files are already there.
Status prepareUserFolders(const AppPaths &paths);

// Where backups of radios and files are kept.
QString backupsFolder(const AppState &s);

} // namespace lx
