#pragma once
// The differences between two configurations: every channel and setting whose
// value differs, under the label the windows give it, with both values.

#include "exchange/message.h"
#include "model/record.h"
#include "model/textids.h"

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

constexpr int kDiffCount = txt::kDifferences;
constexpr int kDiffOne = txt::kText1Difference;  // "1 difference."
constexpr int kDiffSame = txt::kConfigurationsAreTheSame;
constexpr int kDiffNoChannel = txt::kNoChannel;
constexpr int kDiffUnused = txt::kUnused;

} // namespace lx::exchange
