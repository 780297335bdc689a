#pragma once
// The rules of the function-settings window without the window: the channel
// lists, the settings that follow other settings, and the power-on text boxes
// (the fixed lists and their values are in model/functionsettingslists.h). The window
// only shows the record and passes the user's choices through here.

#include "model/functionsettingslists.h"
#include "model/record.h"
#include "rules/settingsrules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lx::optfeat {

// The power-on display entry that lets the character boxes be edited.
constexpr int kPowerOnTextEntry = 2;

// What a channel list shows, and therefore stores, for a wanted number: the
// number when offered, else the first entry; nothing for an empty list.
std::optional<int> shownChannel(const QList<int> &offered, int wanted);
// The same for the priority list, whose first entry is "off" (0).
int shownPriority(const QList<int> &offered, int wanted);

// While the window is open and the channels or FM channels change: the
// channel settings move onto the offered channels, and the work modes that
// need a channel list drop. Opening the window changes nothing.
void settleChannels(Configuration &d);

// Which of the controls that depend on the channel lists can be used.
struct ChannelControls {
    bool curCh = true;      // Combo1(17)
    bool workMode = true;   // Combo1(13)
    bool fmCh = true;       // Combo1(18)
    bool fmWorkMode = true; // Combo1(14)
};
ChannelControls channelControlsOnOpen(const Configuration &d);
// After the channel lists were rebuilt; `before` is the state they had, which
// a single-entry FM list keeps.
ChannelControls channelControlsAfterChange(const Configuration &d, const ChannelControls &before);
// The work mode list after a display-mode choice.
bool workModeUsable(const Configuration &d);

// The power-on text as twelve boxes: one character each, empty for a blank.
QStringList powerOnBoxes(const FunctionSettings &o);
// The stored text built from the boxes: each box's first character, a blank
// for an empty box, twelve characters in all.
QByteArray powerOnTextFromBoxes(const QStringList &boxes);
inline bool powerOnBoxesEnabled(const FunctionSettings &o) { return o.PowerOnDisp == kPowerOnTextEntry; }

} // namespace lx::optfeat
