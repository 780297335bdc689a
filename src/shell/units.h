#pragma once
// Per-radio values for a fleet: a units list (CSV) gives each radio its own
// ID code, channel fields or message lines on top of one configuration. The
// values go through the doors a user's own change takes (the many-channel
// edit for channel fields, the settings writer for message lines), so a unit
// holds nothing a window or `set` would refuse. A whole file is tried on the
// configuration before any radio is touched: one bad cell refuses the file.

#include "state/appstate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lx {

struct UnitChannelValue {
    int column = 0;  // of the file, from 1
    QString header;
    int fieldId = 0;
    QString value;
};

struct UnitMessageLine {
    int column = 0;
    int line = 1;  // 1..4
    QString text;
};

struct Unit {
    QString name;       // the cell of the `Unit` column, unique in the file
    int line = 0;       // of the file, from 1
    QList<int> channels;  // empty: every channel in use
    QList<UnitChannelValue> fields;
    QList<UnitMessageLine> messageLines;
};

struct UnitsList {
    QList<Unit> units;  // in file order: the order they are given out
    int indexOf(const QString &name) const;
};

// Reads a units list and tries every unit on `base` (left unchanged). On
// failure `why` names the file, the line and the column.
bool loadUnits(const QString &path, const AppState &base, UnitsList &out, QString &why);
bool parseUnits(const QByteArray &csv, const AppState &base, UnitsList &out, QString &why);

// Applies one unit to the working configuration of `s` through the channel
// and settings doors; false with the line, column and reason of the first
// value refused (the configuration may then hold part of the unit: apply to
// a copy). The result also passes the record invariants.
bool applyUnit(AppState &s, const Unit &u, QString &why);

} // namespace lx
