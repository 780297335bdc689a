#pragma once
// Text from files and radios shown on a terminal. A name or cell may hold ESC,
// BEL or other control characters that a terminal would act on; they are shown
// as escapes instead, so what is printed is what the file holds.

#include <QString>

namespace lx {

// `text` with each C0/C1 control character and DEL written as "\xHH"
// (tab, CR and LF as "\t", "\r", "\n") and each backslash doubled, so the
// escapes cannot be mistaken for text. Other characters pass unchanged.
QString terminalSafe(const QString &text);

} // namespace lx
