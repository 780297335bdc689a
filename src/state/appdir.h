#pragma once

#include <QString>

namespace lx {

// The application folder: the option's value, else LX904P_APP_DIR, else the
// folder of the running program.
QString resolveAppDir(const QString &option = {});

} // namespace lx
