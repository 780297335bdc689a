#pragma once
// Rules of the embedded message lines that do not depend on a window.

#include "model/record.h"

#include <QString>

namespace lx {

constexpr int kMsgLineLen = 16;

// What a line box shows: the stored line read by the fixed-field rule.
QString msgLineText(const FixedText<16> &line);
// A text as a line may store it: one byte per character, so control characters
// and characters above 255 are dropped; cut to 16 characters. Bytes above 127 that the line already
// held stay; the box refuses new ones as they are typed or pasted.
QString filterMsgLine(const QString &text);
// Stores a line: a shorter text is followed by one NUL and blank-padded; a
// text of 16 characters is stored as it is.
void storeMsgLine(FixedText<16> &line, const QString &text);

} // namespace lx
