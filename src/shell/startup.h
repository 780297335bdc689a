#pragma once
// Start-up: everything the tool sets up before its main window opens, and the
// small settings file "mysetup.ini" (section "language") that the start-up,
// the language dialog and the port dialog share.

#include "model/status.h"
#include "state/appdir.h"

#include <QString>

namespace lx {

struct AppState;

struct StartupEnv {
    AppPaths paths;             // the program's folders (a bare folder: a portable copy)
    QString localeName;         // the system locale ("zh_CN", "en_US.UTF-8"); empty: ask the system
    bool writeSettings = true;  // false: read the settings files but write none (command-line use)
};

struct StartupReport {
    // Start-up always completes. This tells whether "mysetup.ini" could be
    // written back (a read-only folder cannot, and that is no reason to stop).
    Status settingsSaved;
};

// Prepares the user's folders of an installed copy, loads the version table, chooses the language (system locale, then
// "mysetup.ini"), reads the port settings, prepares a new configuration, checks
// for the factory mode and loads "Setting.ini" and "Habit.ini". The window title
// and the main window are the caller's.
StartupReport Startup(AppState &s, const StartupEnv &env);

// The language a system locale starts with: 2 (Chinese) for Chinese as used in
// mainland China, 1 (English) for every other locale.
int defaultLanguageFor(const QString &localeName);

// Sets the language number and its file; false, and nothing changed, for a
// number other than 1 (English) or 2 (Chinese).
bool ChooseLanguage(AppState &s, int number);

// OK in the language dialog: a different choice becomes the language (the
// applied number keeps the old one, so the main window notices the change), and
// "CurrentLanguage" is written in every case.
Status AcceptLanguageChoice(AppState &s, int number);

// OK in the port dialog: writes "comPort", "Handshaking" and "comDevice".
Status SavePortSettings(const AppState &s);

} // namespace lx
