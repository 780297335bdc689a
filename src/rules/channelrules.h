#pragma once
// The rule book of channel values: what a value must be to enter a channel
// and what follows from it, whichever door it comes through (the channel
// windows, the many-channel commands, `set`, CSV rows, YAML channels; all of
// them reach it through the channel write-back). A door reads its text once
// into the types here; the rules take those types. A refusal names the value
// at fault.

#include "model/band.h"
#include "model/frequency.h"
#include "model/prompt.h"
#include "model/record.h"
#include "model/status.h"

#include <QList>
#include <QString>

#include <optional>

namespace lx {

// A frequency or shift as a door read it: nothing, a number (signed when it
// was typed with "+" or "-"), or a text that is no number.
struct FrequencyInput {
    enum Kind { Empty, Number, NotNumber };
    Kind kind = Empty;
    Frequency value;  // Number only; carries the typed sign
    int sign = 0;     // -1 typed "-", +1 typed "+", 0 no sign

    static FrequencyInput number(Frequency f, int sign = 0) { return {Number, f, sign}; }
    // The one reading of a typed text: blanks around it, an optional sign,
    // digits with an optional ".", an optional exponent (as the windows'
    // number test has always taken them).
    static FrequencyInput parse(const QString &text);
    bool operator==(const FrequencyInput &) const = default;
};

// What the rules of a channel value look at besides the channel.
struct ChannelRuleScope {
    const BandState &band;
    const DtmfSettings &dtmf;  // the codes an auto-dial memory may name
};

// A frequency the rules had to move into the band: which one, what was
// asked and what is stored instead.
struct BandCorrection {
    bool transmit = false;
    std::optional<Frequency> asked;  // nothing when the text was no number
    Frequency stored;
    bool operator==(const BandCorrection &) const = default;
};

// The band limits as frequencies.
Frequency bandLow(const BandState &band);
Frequency bandHigh(const BandState &band);

// The frequency inside the band nearest to `in` (the lower limit for a text
// that is no number); message 9021 and a correction in `corrections` when it
// had to move. `in` must not be Empty.
Frequency clampToBand(const FrequencyInput &in, const BandState &band, UserPrompt *up, bool transmit,
                      QList<BandCorrection> *corrections);

// The tone, list and flag fields (ids 4..21 but the ID code) with the values
// their lists offer; nothing for another id.
struct ChannelNumberRange {
    int fieldId;
    Int Channel::*member;
    int lo, hi;
    const char *what;  // the field in words, for messages
};
const ChannelNumberRange *channelNumberRange(int fieldId);

// Whether the number may be stored in that field of `e`: inside its list,
// a busy lock on a tone only with the tone it listens for, an auto-dial
// memory only naming a DTMF code that holds digits, no scan skip on the VFO.
Status checkChannelNumber(const ChannelRuleScope &scope, const Channel &e, int fieldId, int value);
// Stores a number checked above with the fields it drags along (a tone
// copied to the other side, the busy lock dropping to carrier).
void applyChannelNumber(Channel &e, int fieldId, int value);

// Names: digits, capital letters and blanks, at most 8; never on the VFO.
Status checkChannelName(const Channel &e, const QString &name);
// ID codes: 3 to 6 digits after the field's reading rule; more than 6 are cut
// to the field's width, as the window's box does.
Status checkIdCode(const QString &code);
// The ID code as the field stores it (left-aligned in 6 characters).
QByteArray idCodeBytes(const QString &code);

// The tone a busy lock on a tone listens for: the encode tone while the
// scrambler is on, else the decode tone.
Int busyLockTone(const Channel &e);
// How many busy-lock choices a channel offers: off and carrier, and the tone
// lock when it has that tone.
int busyLockChoiceCount(const Channel &e);
// A tone lock without its tone drops to carrier. Runs after every change to
// a channel, whichever door made it.
void settleBusyLock(Channel &e);

// The stored forms of a channel's frequencies, read as the windows show them.
// The receive frequency, nothing when the channel has none; a stored text that
// is no number tells "Not IsNumeric" and reads as the band's lower limit.
std::optional<Frequency> shownReceive(const Channel &e, const BandState &band, UserPrompt *up = nullptr);
// The size of the shift, 0 for a field that holds no number.
Frequency shiftSize(const Channel &e);
// The transmit frequency, nothing without a receive frequency.
std::optional<Frequency> shownTransmit(const Channel &e, const BandState &band, UserPrompt *up = nullptr);

// The receive frequency (inside a band) into its field.
void storeReceive(Channel &e, Frequency rx);
// The shift as direction and size; a size beyond the field's 7 digits is held
// at the largest it can take.
void storeShift(Channel &e, int dir, Frequency size);
// The shift that makes the channel transmit on `tx` (nothing: simplex, size
// kept), as the transmit column sets it.
void shiftToTransmit(Channel &e, const BandState &band, const std::optional<Frequency> &tx, UserPrompt *up = nullptr);
// The shift typed as a signed offset: "+" up, "-" down, no sign simplex.
void shiftToOffset(Channel &e, const BandState &band, const FrequencyInput &offset, UserPrompt *up = nullptr);
// Puts the receive frequency and the shift on the 5 kHz or 6.25 kHz raster
// counted from the band's lower edge (down to 5 kHz when on neither) and sets
// their raster flags; a channel without a receive frequency stays as it is.
void alignToRaster(Channel &e, const BandState &band, UserPrompt *up = nullptr);

} // namespace lx
