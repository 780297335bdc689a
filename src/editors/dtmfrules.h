#pragma once
// Rules of the DTMF settings that do not depend on a window: the list entries
// of the timing settings, how a code is shown and stored, which characters a
// code may hold, and which auto-dial codes channels can name.

#include "model/record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lx {

constexpr int kDtmfCodeMaxLen = 16;
constexpr int kDtmfTimeUnitMs = 50;

// The four timing lists (DTMF rate, first digit time, first digit delay,
// * and # tone), each entry in milliseconds.
enum class DtmfTiming { Rate = 0, FirstDigitTime, FirstDigitDelay, StarHashTime };
QList<int> dtmfTimingEntries(DtmfTiming which);
// The entry showing stored × 50 ms, or entry 0 when no entry does.
int dtmfTimingIndex(DtmfTiming which, int stored);
// What the entry at that position stores (its milliseconds ÷ 50); 0 for a bad position.
Int dtmfTimingValue(DtmfTiming which, int index);

// The position a stored list index selects in a list of `count` entries:
// a value the list cannot show selects entry 0; an empty list selects nothing (-1).
int listIndexOrFirst(int value, int count);

// The single-digit entries of the separator code list: 0-9, A-D, * and #.
QStringList dtmfSeparatorEntries();

// A typed character as a code takes it: digits, * and # as they are, a-d in
// upper case; a null QChar for any other character.
QChar dtmfCodeChar(QChar typed);
// A text with every character passed through dtmfCodeChar (refused ones
// dropped) and cut to the code length.
QString filterDtmfCode(const QString &text);

// What a code box shows: the first CodeLen characters of the digits; a length
// outside 0..16 shows nothing.
QString dtmfCodeText(const DtmfCode &code);
// Stores a code box's text: trailing blanks and anything from a NUL cut off,
// CodeLen its length, the digits blank-padded to 16.
void storeDtmfCode(DtmfCode &code, const QString &boxText);

// The auto-dial codes a channel can name: the numbers 1..16 whose code is not empty.
QList<int> usedAutoDialNumbers(const DtmfData &d);

} // namespace lx
