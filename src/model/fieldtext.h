#pragma once
// Every field of a configuration as the windows show it: the window's label and
// the text of the entry, box or check the window shows for the stored value.
// The command line's dump and diff print through these, so a value reads the
// same on the terminal as on screen and the two commands agree.

#include "model/band.h"
#include "model/record.h"
#include "model/textids.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lx::fieldtext {

using Lookup = std::function<QString(int id)>;

struct Shown {
    QString label;
    QString value;
    // Text held by the file (names, codes, messages): a terminal gets it escaped.
    bool fromFile = false;
    // No entry of the window's list stands for the stored value.
    bool unlisted = false;
};

// "%1 (stored)": a value no entry of the window's list stands for.
constexpr int kStoredValue = txt::kStored;

// The lists of the channel edit window, one per list field, entry by entry.
enum class ChannelList { Power, Signal, PttId, Spacing, BusyLock, Reverse, Relation };
QStringList channelListEntries(ChannelList which, const Lookup &text, const BandState &band, const Channel &c);

// One channel, in the channel edit window's order, with the fields no window
// shows (steps, spare values) at the end.
QList<Shown> channelFields(const Configuration &d, const Channel &c, const BandState &band, const Lookup &text);
// Model and band.
QList<Shown> modelFields(const Configuration &d, const Lookup &text);
QList<Shown> fmFields(const Configuration &d, const BandState &band, const Lookup &text);
// In the function settings window's order: its left column, its right column,
// then the settings it keeps out of view. The channel lists offer the record's channels.
QList<Shown> functionFields(const Configuration &d, const Lookup &text);
// In the DTMF window's order: its three tabs, then the list it keeps out of view.
QList<Shown> dtmfFields(const DtmfSettings &d, const Lookup &text);
QList<Shown> messageFields(const EmbeddedMessage &m, const Lookup &text);
QList<Shown> testFrequencyFields(const Configuration &d, const Lookup &text);

} // namespace lx::fieldtext
