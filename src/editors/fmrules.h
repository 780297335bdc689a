#pragma once
// Rules of the FM window that do not depend on a window: what a cell shows
// and how a typed entry is committed. The range, raster and stored form of a
// frequency are the rule book's.

#include "model/band.h"
#include "model/prompt.h"
#include "model/record.h"
#include "rules/settingsrules.h"

#include <QString>

namespace lx {

constexpr int kFmEditMaxLen = 6;

// What the grid shows for a channel: nothing when it is empty, else the
// frequency in MHz ("87.50000").
QString fmCellText(const FmChannel &fm, const BandState &band, UserPrompt *up = nullptr);
// The text an edit box opened on a cell starts with.
QString fmEditText(const QString &cellText);

// Commits a typed entry to FM channel `index` (0..19) and returns what its cell
// shows now. An empty entry empties the channel. Out-of-range indexes change nothing.
QString commitFmEntry(Configuration &d, int index, const QString &typed);

} // namespace lx
