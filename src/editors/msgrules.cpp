/*
 * Shows a stored message line as the fixed field's text.
 */
#include "editors/msgrules.h"

namespace lx {

QString msgLineText(const FixedText<16> &line)
{
    return line.text();
}

} // namespace lx
