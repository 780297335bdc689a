#pragma once
// Texts of the radio-information area. The radio keeps them in the Windows
// code page of the PC that programmed it: GB18030 on a Chinese PC, else
// Windows-1252.

#include <QByteArray>
#include <QString>

namespace lx {

// GB18030 when the language is Chinese and the bytes are valid GB18030,
// otherwise Windows-1252.
QString DecodeRadioText(const QByteArray &bytes, bool chinese);
// GB18030 when the language is Chinese, otherwise Windows-1252 with "?" for a
// character it cannot hold.
QByteArray EncodeRadioText(const QString &text, bool chinese);

} // namespace lx
