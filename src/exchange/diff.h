#pragma once
// The differences between two configurations: every channel and setting whose
// value differs, under the label the windows give it, with both values.

#include "exchange/message.h"
#include "model/record.h"

#include <QList>
#include <QString>

namespace lx::exchange {

struct DiffLine {
    QString label;
    QString a, b;
};

// In the order the windows show things: model and band, channels by number,
// FM channels, function settings, DTMF, message, test frequencies.
QList<DiffLine> DiffConfigurations(const Configuration &a, const Configuration &b, const TextLookup &text);

constexpr int kDiffCount = 26050;
constexpr int kDiffOne = 28000;  // "1 difference."
constexpr int kDiffSame = 26051;
constexpr int kDiffNoChannel = 26052;
constexpr int kDiffUnused = 26053;

} // namespace lx::exchange
