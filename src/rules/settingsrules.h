#pragma once
// The rule book for the settings: what a function setting, a DTMF setting or
// code, an FM channel, a message line, the data version and the band may be
// when they enter the record. The windows, the settings writer and the YAML
// text call these; a window's own ways (which control is usable, what a box
// shows) stay with the window's rules in editors/.

#include "model/dtmflists.h"
#include "model/frequency.h"
#include "model/functionsettingslists.h"
#include "model/record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lx {

// ---- function settings ----

namespace optfeat {

// The user chose an entry of the channel display mode list: entry 1 forces
// the channel work mode and keeps the sub-choice, any other clears the sub-choice.
void chooseDisplayMode(FunctionSettings &o, int position);
// Stores entry `position` of a fixed list, or 0/1 of a check box, with the
// rules that follow the choice; false (nothing changed) for a setting or a
// position no list or box offers. The channel lists are not fixed lists.
bool chooseFixedEntry(FunctionSettings &o, int settingId, int position);
// Whether a channel list (priority, current, FM channel) offers `channel` in
// `d`; 0 is the priority list's "off".
bool channelEntryOffered(const Configuration &d, int settingId, int channel);
// The characters a power-on text box accepts: digits and ASCII letters, in either case.
bool acceptsPowerOnChar(QChar c);

} // namespace optfeat

// ---- DTMF ----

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

// How many entries a DTMF list offers.
int dtmfListSize(DtmfList which);
// Stores entry `position` of a DTMF list; false (nothing changed) for a
// position the list does not offer.
bool chooseDtmfEntry(DtmfSettings &d, DtmfList which, int position);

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

// ---- FM radio channels ----

constexpr double kFmLowMHz = 76.0;
constexpr double kFmHighMHz = 108.0;
constexpr qint64 kFmLowUnits = 7600000;
constexpr qint64 kFmHighUnits = 10800000;
constexpr qint64 kFmRasterUnits = 5000;  // 50 kHz

// A frequency in MHz snapped to the 50 kHz raster (hundredths rounded half to
// even first, then to the nearer multiple of 0.05; 0.03 rounds up).
double snapToFmRaster(double value);
// The normalised text of a typed entry ("000.00000"): empty stays empty, a
// text that is not a number gives 76, and the value is clamped to 76..108
// and snapped to the raster.
QString normalizeFmEntry(const QString &text);
// A normalised text as stored: the text without its decimal point
// ("087.50000" gives "08750000"); empty stays empty; not a number gives "76".
QString fmStoredText(const QString &text);
// Whether the FM window would store `f` as it is: 76..108 MHz on the 50 kHz
// raster. A file door refuses any other value (the window would change it).
bool fmFrequencyKept(Frequency f);

// ---- embedded message ----

constexpr int kMsgLineLen = 16;

// A text as a line may store it: one byte per character, so control characters
// and characters above 255 are dropped; cut to 16 characters. Bytes above 127 that the line already
// held stay; the box refuses new ones as they are typed or pasted.
QString filterMsgLine(const QString &text);
// Stores a line: a shorter text is followed by one NUL and blank-padded; a
// text of 16 characters is stored as it is.
void storeMsgLine(FixedText<16> &line, const QString &text);

// ---- the configuration as a whole ----

// The data version a record may carry out of the program: the one it writes.
bool isWrittenDataVersion(const QByteArray &version);
// A band the model window offers (the band table's entries).
bool isOfferedBand(int bandIndex);

} // namespace lx
