#pragma once
// The function settings as lists: which entries each list offers, the label of
// each list and check box, and which list position stores which value. The
// function-settings window and the printed report both show settings through
// these tables, so a setting reads the same on screen and on paper.

#include "model/record.h"

#include <QList>
#include <QString>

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
constexpr int comboOfSettingId(int id) { return id <= 28 ? id : id - 17; }
constexpr int settingIdOfCheck(int check) { return IdFirstCheck + check; }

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
Int FunctionSettings::*fieldOf(int settingId);

// The list position whose entry stands for a stored value in a fixed list of
// `count` entries, or -1 when no entry does (the PF1 lists have none for 3).
int positionOfValue(int settingId, int value, int count);
// The channel numbers the channel lists offer, ascending. The priority list
// shows an "off" entry before them.
QList<int> priorityChoices(const Configuration &d);      // memory channels not skipped by scan
QList<int> currentChannelChoices(const Configuration &d); // memory channels
QList<int> fmChannelChoices(const Configuration &d);      // FM channels in use, 1..20

// The list position that shows a stored value: -1 (no selection) for an empty
// list, entry 0 for a value the list cannot show.
int positionForValue(int settingId, int value, int count);
// The value a list position stores.
int valueForPosition(int settingId, int position);

} // namespace lx::optfeat
