#pragma once
// The bench's log is also its memory: one CSV line per event (time, port,
// serial number, unit, result). A unit is given to a radio by appending an
// "assigned" line, flushed to disk before that radio's write starts, so a
// crash or a new run with the same log never gives the unit again, and a
// radio seen again (by its serial number) keeps the unit it had, also after
// a failed write. One process holds the log at a time.

#include "model/status.h"
#include "shell/units.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace lx {

struct BenchLogEntry {
    QDateTime time;
    QString port;
    QString serial;
    QString unit;
    QString result;
};

// The result an "assigned" line carries.
inline const QString kBenchAssigned = QStringLiteral("assigned");

class BenchLog {
public:
    BenchLog() = default;
    ~BenchLog();
    BenchLog(const BenchLog &) = delete;
    BenchLog &operator=(const BenchLog &) = delete;

    // Opens the log for appending, creating it with its header when missing,
    // and reads what earlier runs recorded. Refused when another process holds
    // it, or when the file is not a bench log.
    Status open(const QString &path);
    bool isOpen() const { return fd_ >= 0; }
    QString path() const { return path_; }

    // Appends one line and flushes it to disk.
    Status append(const BenchLogEntry &e);

    // The unit the log gives this radio, if any.
    QString unitOf(const QString &serial) const { return unitOf_.value(serial); }
    bool unitUsed(const QString &unit) const { return used_.contains(unit); }
    const QList<BenchLogEntry> &entries() const { return entries_; }

    static QStringList header();

private:
    void remember(const BenchLogEntry &e);

    QString path_;
    int fd_ = -1;
    QList<BenchLogEntry> entries_;
    QHash<QString, QString> unitOf_;
    QSet<QString> used_;
};

// Gives units to radios: a radio the log knows keeps its unit; any other gets
// the first unit of the list that the log has never given. The assignment is
// in the log before this returns. Without a units list every radio gets none.
class UnitAssigner {
public:
    UnitAssigner(const UnitsList *units, BenchLog *log) : units_(units), log_(log) {}
    bool hasUnits() const { return units_ && !units_->units.isEmpty(); }
    // The unit for the radio with `serial` on `port`; nullptr with `why` when
    // it has none (no serial number, every unit given, the log not written).
    const Unit *assign(const QString &serial, const QString &port, QString &why);

private:
    const UnitsList *units_;
    BenchLog *log_;
};

} // namespace lx
