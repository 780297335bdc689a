#include "link/backup.h"
#include "link/workimage.h"
#include "codec/imagemap.h"
#include "model/textids.h"
#include "state/appdir.h"
#include "state/datafile.h"
#include "state/fileio.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace lx::link {

namespace {

constexpr int kMsgFolderOthersCanChange = txt::kOtherUsersOfThis;
// Far more than any one second sees, yet a bound on a folder filled on purpose.
constexpr int kMaxBackupsPerSecond = 1000000;

QString plain(const QString &t)
{
    QString out;
    for (const QChar c : t.trimmed())
        if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-'))
            out += c;
    return out;
}

} // namespace

QString backupBaseName(const QString &model, const QString &serial, const QDateTime &when)
{
    QString name = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (const QString m = plain(model); !m.isEmpty())
        name += QLatin1Char('_') + m;
    if (const QString n = plain(serial); !n.isEmpty())
        name += QLatin1Char('_') + n;
    return name;
}

Backup keepBackup(const AppState &s, const codec::Image &image, const QDateTime &when,
                  const QString &serial)
{
    Backup b;
    AppState decoded = s;
    applyDecoded(decoded, codec::decode(image, s.WorkData));
    decoded.WorkData.ModelInfo.ModelName.set(decoded.band.modelName);
    decoded.WorkData.ModelInfo.BandIdx = Int(decoded.band.index());

    const QString folder = backupsFolder(s);
    if (!QDir().mkpath(folder)) {
        b.status = Status::failure(QStringLiteral("cannot create the folder %1").arg(folder));
        return b;
    }
    // A link put in place of the folder by someone else would send the backups
    // wherever they chose.
    if (const QFileInfo f(folder); f.isSymLink() && f.ownerId() != ::geteuid() && f.ownerId() != 0) {
        b.status = Status::failure(
            QStringLiteral("%1 is a link made by another user; the backups are not kept through it").arg(folder));
        return b;
    }
    QStringList shared;
    for (const QString &dir : {s.paths.appDir, folder})
        if (!dir.isEmpty() && !shared.contains(QDir(dir).canonicalPath()) && writableByOthers(dir))
            shared << QDir(dir).canonicalPath();
    for (const QString &dir : shared) {
        QString text = s.langText(kMsgFolderOthersCanChange);
        if (text.isEmpty())
            text = QStringLiteral("Other users of this computer can change the folder %1: they could replace or "
                                  "remove the backups kept there.");
        b.warnings << text.arg(dir);
    }

    const QString base = backupBaseName(decoded.band.modelName, serial, when);
    const QByteArray raw(reinterpret_cast<const char *>(image.data()), int(image.size()));
    const QByteArray dat = recordToBytes(decoded.WorkData);
    const QDir dir(folder);
    const auto used = [](const QString &p) {
        struct stat st {};
        return ::lstat(encodeFileName(p).constData(), &st) == 0;
    };
    // The names are looked at first so that many backups of one second cost no
    // writes; the claim itself decides, so a name taken meanwhile only moves on.
    for (int n = 1; n <= kMaxBackupsPerSecond; ++n) {
        const QString stem = dir.filePath(n == 1 ? base : base + QStringLiteral("-%1").arg(n));
        const QString binPath = stem + QStringLiteral(".bin"), datPath = stem + QStringLiteral(".dat");
        if (used(binPath) || used(datPath))
            continue;
        bool taken = false;
        if (const Status st = createNewFile(binPath, raw, &taken); !st) {
            if (taken)
                continue;
            b.status = st;
            return b;
        }
        if (const Status st = createNewFile(datPath, dat, &taken); !st) {
            // One half of a backup is none: the name pair goes back.
            ::unlink(encodeFileName(binPath).constData());
            if (taken)
                continue;
            b.status = st;
            return b;
        }
        b.binPath = binPath;
        b.datPath = datPath;
        b.status = Status::success();
        return b;
    }
    b.status = Status::failure(QStringLiteral("%1: no free backup name for %2").arg(folder, base));
    return b;
}

} // namespace lx::link
