#pragma once
// Rules of the FM broadcast channels that do not depend on a window: the
// range and raster of a typed frequency and how a channel stores it.

#include "model/band.h"
#include "model/prompt.h"
#include "model/record.h"

#include <QString>

namespace lx {

constexpr double kFmLowMHz = 76.0;
constexpr double kFmHighMHz = 108.0;
constexpr int kFmEditMaxLen = 6;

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

// What the grid shows for a channel: nothing when it is empty, else the
// frequency in MHz ("87.50000").
QString fmCellText(const FmChannel &fm, const BandState &band, UserPrompt *up = nullptr);
// The text an edit box opened on a cell starts with.
QString fmEditText(const QString &cellText);

// Commits a typed entry to FM channel `index` (0..19) and returns what its cell
// shows now. An empty entry empties the channel. Out-of-range indexes change nothing.
QString commitFmEntry(Configuration &d, int index, const QString &typed);

} // namespace lx
