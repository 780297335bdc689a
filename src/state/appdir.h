#pragma once

#include <QString>

namespace lx {

// The application folder: the option's value, else LX904P_APP_DIR, else the
// folder of the running program.
QString resolveAppDir(const QString &option = {});

struct AppState;
// The folder that keeps the radio backups. Every backup path goes through here.
QString backupsFolder(const AppState &s);

} // namespace lx
