#pragma once
// Rules of the embedded message lines that do not depend on a window; how a
// line is filtered and stored is the rule book's.

#include "model/record.h"
#include "rules/settingsrules.h"

#include <QString>

namespace lx {

// What a line box shows: the stored line read by the fixed-field rule.
QString msgLineText(const FixedText<16> &line);

} // namespace lx
