#pragma once
// Where the program's files live. A portable copy (the build tree, an unpacked
// folder, a folder named with --app-dir) keeps every file in its application
// folder and the parent of it. An installed copy (<prefix>/share/lx904p beside
// the program's <prefix>/bin) reads the data it ships from share/lx904p and
// keeps what it writes in the user's own folders, so one installation serves
// every user of the machine. Every file name the program uses is built here.

#include "model/status.h"

#include <QString>

namespace lx {

struct AppState;

struct AppPaths {
    QString appDir;      // the application folder (the program's folder in a portable copy)
    // An installed copy only; all empty in a portable one.
    QString shippedDir;  // <prefix>/share/lx904p: the data the package ships, read-only
    QString configDir;   // the user's settings files
    QString dataDir;     // the user's write log, backups and own copies of shipped files

    AppPaths() = default;
    // A bare folder is a portable copy.
    AppPaths(const QString &portableAppDir) : appDir(portableAppDir) {}

    bool installed() const { return !shippedDir.isEmpty(); }

    // A portable copy's folders: the application folder and its parent, the
    // installation folder.
    QString installDir() const;
    QString inApp(const QString &rel) const;
    QString inInstall(const QString &rel) const;

    // Shipped data. In an installed copy a file of the same name in the user's
    // data folder wins, so a user can override a language file.
    QString versionIni() const;
    QString languageFile(const QString &fileName) const;
    QString toneList() const;
    QString picture(const QString &fileName) const;
    QString initFile(const QString &model, int bandIndex) const;

    // Files the program writes.
    QString mysetupIni() const;
    QString settingFile() const;
    QString habitFile() const;
    QString writeLog() const;
    QString backupsDir() const;

    // The factory marker a technician puts in place (never shipped).
    QString testDataMarker() const;

    // The "mysetup.ini" an installed copy ships, copied for each user on first start.
    QString shippedMysetupIni() const;

private:
    QString shipped(const QString &rel, bool installLevel) const;
};

// The application folder: the option's value, else LX904P_APP_DIR, else the
// folder of the running program.
QString resolveAppDir(const QString &option = {});

// The folders of this run. A folder named by the option or LX904P_APP_DIR is
// always a portable copy; the program's own folder is an installed copy when it
// is laid out as one.
AppPaths resolveAppPaths(const QString &option = {});

// The folders for a program folder, told apart by its layout alone (never by
// whether it can be written: root can write anywhere). The user's folders come
// from QStandardPaths (XDG_CONFIG_HOME, XDG_DATA_HOME).
AppPaths appPathsForProgramDir(const QString &programDir);

// First start of an installed copy: creates the user's folders and the user's
// own "mysetup.ini" from the shipped one. Nothing to do for a portable copy or
// when the user's files are already there.
Status prepareUserFolders(const AppPaths &paths);

// Where backups of radios and files are kept.
QString backupsFolder(const AppState &s);

} // namespace lx
