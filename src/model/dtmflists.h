#pragma once
// What the DTMF settings' lists offer and how a code reads: the DTMF window and
// the command line's field texts both show DTMF values through these.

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

// The single-digit entries of the separator code list: 0-9, A-D, * and #.
QStringList dtmfSeparatorEntries();

// What a code box shows: the first CodeLen characters of the digits; a length
// outside 0..16 shows nothing.
QString dtmfCodeText(const DtmfCode &code);

} // namespace lx
