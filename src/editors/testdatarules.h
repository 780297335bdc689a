#pragma once
// Rules of the factory test-data window that do not need a window: the value a
// calibration box holds and where the window may save a test-data file.

#include <QString>

namespace lx {

// The byte a calibration box stands for: a number is clamped to 0..255 (and
// cut to a whole number); any other text, the empty one included, is 0.
int testDataBoxValue(const QString &text);
// The text the box shows for what was typed: the value without leading zeros.
QString testDataBoxText(const QString &text);

// Whether a test-data file may be written at `path`. A test-data file only
// replaces the first 16 bytes of an existing file, so writing one over a data
// file (or any other larger file) would damage it: only a missing file, a
// ".ted" file or a file of at most 16 bytes is a safe target.
bool tedSaveTargetSafe(const QString &path);

// The path a test-data file is saved under for the name the user chose: a name
// without an extension gets ".ted".
QString tedSavePath(const QString &chosen);

// The file name the save dialog proposes for the configuration at `datPath`:
// the data file's own name with the test-data extension.
QString tedSaveProposal(const QString &datPath);

} // namespace lx
