/*
 * Converts radio-information texts between bytes and QString in one of two code pages. Decoding
 * tries GB18030 for Chinese and falls back to Windows-1252 when the bytes are rejected. Encoding
 * falls back from whole-string to per-character conversion when the whole string fails.
 */
#include "model/radiotext.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace lx {

namespace {
// Debian's Qt converts these through ICU.
constexpr char kChineseCodePage[] = "GB18030";
constexpr char kWesternCodePage[] = "windows-1252";
} // namespace

QString DecodeRadioText(const QByteArray &bytes, bool chinese)
{
    if (chinese) {
        // Stateless: each call converts its bytes alone, and no state is kept for a later call.
        QStringDecoder gb(kChineseCodePage, QStringDecoder::Flag::Stateless);
        if (gb.isValid()) {
            const QString text = gb(bytes);
            // If GB18030 rejects any byte sequence, the whole text goes to Windows-1252 instead of
            // keeping a partly garbled result.
            if (!gb.hasError())
                return text;
        }
    }
    QStringDecoder western(kWesternCodePage, QStringDecoder::Flag::Stateless);
    // Latin-1 is used when the converter is unavailable, and Latin-1 decoding cannot fail.
    if (!western.isValid())
        return QString::fromLatin1(bytes);
    return western(bytes);
}

QByteArray EncodeRadioText(const QString &text, bool chinese)
{
    QStringEncoder enc(chinese ? kChineseCodePage : kWesternCodePage, QStringEncoder::Flag::Stateless);
    if (!enc.isValid())
        return text.toLatin1();
    QByteArray out = enc(text);
    if (!enc.hasError())
        return out;
    // A character the code page lacks becomes "?", one per character.
    out.clear();
    // Each character is converted on its own, so one bad character costs only itself; for example
    // "A中B" becomes "A?B".
    for (const QChar c : text) {
        QStringEncoder one(kWesternCodePage, QStringEncoder::Flag::Stateless);
        const QByteArray b = one(QString(c));
        out += one.hasError() || b.isEmpty() ? QByteArray("?") : b;
    }
    return out;
}

} // namespace lx
