#pragma once
// Backups of what a radio held: every good read keeps the raw image and the
// configuration decoded from it, under a new time-stamped name in the backups
// folder. A backup never replaces another one, and none is ever deleted here.

#include "model/record.h"
#include "model/status.h"
#include "state/appstate.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace lx::link {

struct Backup {
    Status status;
    QString datPath;  // the configuration, openable like any data file
    QString binPath;  // the 5120 bytes as they came from the radio
};

// "20261213-023512_LX904P" with "_" and the serial number when the radio gave
// one; only letters, digits and "-" of the model and serial are kept.
QString BackupBaseName(const QString &model, const QString &serial, const QDateTime &when);

// Keeps `image` (read from the radio under the band and flags of `s`) and its
// decoded configuration. `s` is not changed.
Backup KeepBackup(const AppState &s, const std::array<Byte, kRomSize> &image,
                  const QDateTime &when = QDateTime::currentDateTime());

} // namespace lx::link
