#pragma once
// Backups of what a radio held: every good read keeps the raw image and the
// configuration decoded from it, under a new time-stamped name in the backups
// folder. A backup never replaces another one, and none is ever deleted here.

#include "codec/image_codec.h"
#include "model/record.h"
#include "model/status.h"
#include "state/appstate.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace lx::link {

struct Backup {
    Status status;
    QString datPath;  // the configuration, openable like any data file
    QString binPath;  // the 5120 bytes as they came from the radio
    // Folders other users of the computer could change (the backups could be
    // replaced or removed there), one sentence each, also when the backup was kept.
    QStringList warnings;
};

// "20261213-023512_LX904P" with "_" and the serial number when the radio gave
// one; only letters, digits and "-" of the model and serial are kept.
QString backupBaseName(const QString &model, const QString &serial, const QDateTime &when);

// Keeps `image` (read from the radio under the band and flags of `s`) and its
// decoded configuration. `serial` is the serial number the same transfer read,
// if any: what an earlier transfer left in `s` may belong to another radio.
// Each name is claimed atomically, so two processes in the same second keep two
// backups, and a link planted at a name is never followed. `s` is not changed.
Backup keepBackup(const AppState &s, const codec::Image &image,
                  const QDateTime &when = QDateTime::currentDateTime(), const QString &serial = {});

} // namespace lx::link
