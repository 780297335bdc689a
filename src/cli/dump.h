#pragma once

#include "state/appstate.h"

#include <QTextStream>

namespace lx::cli {

// Every field of the working record in readable form.
void dumpRecord(const AppState &s, QTextStream &out);

} // namespace lx::cli
