#pragma once
// The rules of the function-settings window without the window: what each
// list offers, which list position stores which value, the channel lists, the
// settings that follow other settings, and the power-on text boxes. The window
// only shows the record and passes the user's choices through here.

#include "model/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lx::optfeat {

constexpr int kComboCount = 31;    // Combo1(0) .. Combo1(30)
constexpr int kCheckCount = 8;     // Check1(0) .. Check1(7)
constexpr int kPowerOnBoxes = 12;  // Text1(0) .. Text1(11)

// Setting ids, as the window's change handlers pass them. A list's id is its
// index for Combo1(0) .. Combo1(28); Combo1(29) and Combo1(30) add 17.
enum SettingId : int {
    IdFreStep = 0,
    IdPriorityCh = 2,
    IdChDispMode = 3,
    IdSignalRelation = 7,  // offered, never stored
    IdPowerOnDisp = 12,
    IdRadioWorkMode = 13,
    IdFmWorkMode = 14,
    IdCurCh = 17,
    IdCurFmCh = 18,
    IdPf1Long = 26,
    IdPf1Short = 27,
    IdPf2Key = 28,
    IdFirstCheck = 29,     // Check1(j) is 29 + j
    IdFmCheck = 34,        // shows FmEnable, never stored
    IdPowerOnText = 40,
    IdFmEnable = 46,
    IdChDispSub = 47,
};

constexpr int settingIdOfCombo(int combo) { return combo <= 28 ? combo : combo + 17; }
constexpr int settingIdOfCheck(int check) { return IdFirstCheck + check; }

// The power-on display entry that lets the character boxes be edited.
constexpr int kPowerOnTextEntry = 2;

// One entry of a list: a language text id, or a fixed text when the id is 0.
struct EntryText {
    int langId = 0;
    QString literal;
};

// The channel lists are built from the record; every other list is fixed.
bool isChannelList(int combo);
// The entries of a fixed list, in order; empty for a channel list.
QList<EntryText> fixedEntries(int combo);
// The label's text id of Combo1(i) (none for Combo1(30)) and the caption of Check1(j).
int labelTextId(int combo);
int checkCaptionId(int check);

// The record field that a setting id edits; null for the settings that store
// nothing (7, 34) and for the power-on text.
Int OptFeatData::*fieldOf(int settingId);

// The list position that shows a stored value in a fixed list of `count`
// entries: -1 (no selection) for an empty list, entry 0 for a value the list
// cannot show. The PF1 lists skip the value 3.
int positionForValue(int settingId, int value, int count);
// The value a list position stores.
int valueForPosition(int settingId, int position);

// The channel numbers the channel lists offer, ascending. The priority list
// shows an "off" entry before them.
QList<int> priorityChoices(const FreFileData &d);      // memory channels not skipped by scan
QList<int> currentChannelChoices(const FreFileData &d); // memory channels
QList<int> fmChannelChoices(const FreFileData &d);      // FM channels in use, 1..20

// What a channel list shows, and therefore stores, for a wanted number: the
// number when offered, else the first entry; nothing for an empty list.
std::optional<int> shownChannel(const QList<int> &offered, int wanted);
// The same for the priority list, whose first entry is "off" (0).
int shownPriority(const QList<int> &offered, int wanted);

// The record as the window leaves it right after opening, without any user
// action: PF1 keys set to their fixed functions, every value a list cannot
// show replaced by the list's first entry, the channel settings brought onto
// the offered channels and the work modes that need a channel list dropped.
void settleOnOpen(FreFileData &d);
// The same for the channel settings alone, while the window is open and the
// channels or FM channels change.
void settleChannels(FreFileData &d);
// The user chose an entry of the channel display mode list: entry 1 forces
// the channel work mode and keeps the sub-choice, any other clears the sub-choice.
void chooseDisplayMode(OptFeatData &o, int position);

// Which of the controls that depend on the channel lists can be used.
struct ChannelControls {
    bool curCh = true;      // Combo1(17)
    bool workMode = true;   // Combo1(13)
    bool fmCh = true;       // Combo1(18)
    bool fmWorkMode = true; // Combo1(14)
};
ChannelControls channelControlsOnOpen(const FreFileData &d);
// After the channel lists were rebuilt; `before` is the state they had, which
// a single-entry FM list keeps.
ChannelControls channelControlsAfterChange(const FreFileData &d, const ChannelControls &before);
// The work mode list after a display-mode choice.
bool workModeUsable(const FreFileData &d);

// The power-on text as twelve boxes: one character each, empty for a blank.
QStringList powerOnBoxes(const OptFeatData &o);
// The stored text built from the boxes: each box's first character, a blank
// for an empty box, twelve characters in all.
QByteArray powerOnTextFromBoxes(const QStringList &boxes);
// The characters a box accepts: digits and ASCII letters, in either case.
bool acceptsPowerOnChar(QChar c);
inline bool powerOnBoxesEnabled(const OptFeatData &o) { return o.PowerOnDisp == kPowerOnTextEntry; }

} // namespace lx::optfeat
