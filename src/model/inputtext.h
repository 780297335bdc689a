#pragma once
// What each kind of text box lets in. Every way text reaches a box (typed
// keys, a paste, the X11 selection, a drop, an input method) passes through
// the same rule, so no path can put a character into the record that typing
// could not.

#include <QChar>
#include <QString>

namespace lx {

enum class InputKind {
    Ascii,            // printable characters up to code 126 (message lines and plain boxes)
    Name,             // channel names: 0-9 and A-Z (blank is the padding); a-z raised
    Frequency,        // digits and "."
    SignedFrequency,  // digits, "." and a leading "+" or "-" (a transmit offset)
    Digits,           // 0-9 (ID codes, test data)
    Dtmf,             // 0-9, A-D, "*" and "#"; a-d raised
    PowerOn,          // 0-9, A-Z, a-z
};

// The character a box of that kind takes for `c`, or a null QChar when it refuses it.
QChar inputChar(InputKind kind, QChar c);
// `text` with every character passed through inputChar, refused ones dropped.
QString filterInput(InputKind kind, const QString &text);
// True when every character of `text` is one the kind takes as it is.
bool isInputText(InputKind kind, const QString &text);

} // namespace lx
