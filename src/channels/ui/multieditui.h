#pragma once
#include "model/textids.h"
// The channel table's commands on a selection of several rows: "Set for
// selected...", "Sort by frequency", "Fill frequencies..." and cut, copy,
// paste and delete of a block. Each runs the core's command once, so it is one
// undo step, and names the channels that refused.

#include <QList>

namespace lx {

class ChannelTableWindow;
class MainWindow;

// Text ids of the window's entries and dialogs.
constexpr int kTextOk = txt::kOK;
constexpr int kTextCancel = txt::kCancel;
constexpr int kTextSetForSelected = 29810;  // "Set for selected..."
constexpr int kTextSortByFrequency = 29811;
constexpr int kTextFill = 29812;           // "Fill frequencies..."
constexpr int kTextColumn = 29813;
constexpr int kTextValue = 29814;
constexpr int kTextStart = 29815;
constexpr int kTextStep = 29816;
constexpr int kTextSetTitle = 29817;       // "Set for %1 selected channels"
constexpr int kTextFillTitle = 29818;      // "Fill frequencies of %1 selected channels"

// The selected rows of the table (1..129), ascending; the current row when
// nothing is selected.
QList<int> selectedChannels(const ChannelTableWindow &table);
// Selects the rows (1..129) of the table, the first made current.
void selectChannels(ChannelTableWindow &table, const QList<int> &channels);

// Adds the selection entries to the main window's channel menu (which the
// table also shows as its context menu), once.
void addSelectionMenuEntries(MainWindow &main);
// Ctrl+A selects every row of the table.
void installSelectionCommands(ChannelTableWindow &table);

// Cut (1), copy (2), paste (3) and delete (5) of the channel menu when they
// concern several rows: a selection of more than one row, or a paste of a
// block. False when it is a one-row command, which the table runs itself.
bool runBlockCommand(ChannelTableWindow &table, MainWindow &main, int code);

// The three commands. Each commits a value being typed first, and records one
// undo step when it changed the record.
void setForSelected(ChannelTableWindow &table, MainWindow &main);
void sortByFrequency(ChannelTableWindow &table, MainWindow &main);
void fillFrequencies(ChannelTableWindow &table, MainWindow &main);

} // namespace lx
