#pragma once
// Conversions between the record's stored forms and the forms the windows show.
// Numbers are always written and parsed with "." whatever the locale.

#include "model/band.h"
#include "model/frequency.h"
#include "model/prompt.h"
#include "model/record.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace lx {

// Messages shown by the conversions.
constexpr int kMsgOutOfBand = 9021;
inline const QString kNotNumericText = QStringLiteral("Not IsNumeric");

// Number parsing in the C locale; `isNumeric` accepts an optional sign, digits with
// an optional ".", and an optional exponent, with blanks around.
bool isNumeric(const QString &s);
double numberOf(const QString &s);   // 0 when not numeric
QString plainNumber(double v);       // shortest form: 435, 435.1
QString fixed5(double v);            // "#0.00000"
// A number as `isNumeric` accepts it (sign and exponent included), as a frequency.
std::optional<Frequency> numericFrequency(const QString &s);

// Rounds n / d to the nearest integer, halves to even (d > 0).
std::int64_t divRoundEven(std::int64_t n, std::int64_t d);

QString HexPad(std::int64_t value, int width);
QString OctPad(std::int64_t value, int width);

QString FreqToText(const QString &stored, const BandState &band, UserPrompt *up = nullptr);
QString TextToFreq(const QString &text, const BandState &band);
QString OffsetToText(const QString &offset, int dir);
QString TxColumnText(const QString &rx, const QString &offset, int dir, bool offsetMode,
                     const BandState &band, UserPrompt *up = nullptr);
// Returns the new stored offset and sets ch.OffsetDir.
QString ShiftFromText(const QString &rx, const QString &typed, bool offsetMode, const QString &offset,
                      Channel &ch, const BandState &band, UserPrompt *up = nullptr);
QString ClampToBand(const QString &value, const BandState &band, UserPrompt *up = nullptr);
void AlignToRaster(Channel &ch, const BandState &band, UserPrompt *up = nullptr);

// The 50 CTCSS tones in tone-code order (code 1 first).
const QStringList &ctcssTones();
constexpr int kToneCodeCount = 1075;  // 0 .. 1074
// `noTone` is the language text for code 0.
QString ToneText(int code, const QString &noTone);

QString DtmfText(const QString &stored);
QString DtmfDigits(const QString &shown);

} // namespace lx
