#pragma once
// Rules of the DTMF settings that do not depend on a window: the list entries
// of the timing settings, how a code is shown and stored, which characters a
// code may hold, and which auto-dial codes channels can name.

#include "model/dtmflists.h"
#include "model/record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lx {

// The DTMF settings chosen from a list, in the order the window shows them.
enum class DtmfList {
    Rate,
    FirstDigitTime,
    FirstDigitDelay,
    StarHashTime,
    DKey,
    Signal,
    CallAlert,
    AutoAnswer,
    Separator,
    GroupCode,
    AutoResetTime,
};
constexpr int kDtmfListCount = 11;

// The codes that are not auto-dial memories.
enum class DtmfNamedCode { PttIdBot, PttIdEot, Stun, Kill };
constexpr int kDtmfNamedCodeCount = 4;

DtmfCode &namedCode(DtmfSettings &d, DtmfNamedCode which);
const DtmfCode &namedCode(const DtmfSettings &d, DtmfNamedCode which);

// The position a stored list index selects in a list of `count` entries:
// a value the list cannot show selects entry 0; an empty list selects nothing (-1).
int listIndexOrFirst(int value, int count);

// A typed character as a code takes it: digits, * and # as they are, a-d in
// upper case; a null QChar for any other character.
QChar dtmfCodeChar(QChar typed);
// A text with every character passed through dtmfCodeChar (refused ones
// dropped) and cut to the code length.
QString filterDtmfCode(const QString &text);

// Stores a code box's text: trailing blanks and anything from a NUL cut off,
// CodeLen its length, the digits blank-padded to 16.
void storeDtmfCode(DtmfCode &code, const QString &boxText);

// The auto-dial codes a channel can name: the numbers 1..16 whose code is not empty.
QList<int> usedAutoDialNumbers(const DtmfSettings &d);

} // namespace lx
