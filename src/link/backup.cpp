#include "link/backup.h"
#include "codec/image_codec.h"
#include "codec/imagemap.h"
#include "state/appdir.h"
#include "state/datafile.h"
#include "state/fileio.h"

#include <QDir>
#include <QFileInfo>

namespace lx::link {

namespace {

QString plain(const QString &t)
{
    QString out;
    for (const QChar c : t.trimmed())
        if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-'))
            out += c;
    return out;
}

} // namespace

QString BackupBaseName(const QString &model, const QString &serial, const QDateTime &when)
{
    QString name = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (const QString m = plain(model); !m.isEmpty())
        name += QLatin1Char('_') + m;
    if (const QString n = plain(serial); !n.isEmpty())
        name += QLatin1Char('_') + n;
    return name;
}

Backup KeepBackup(const AppState &s, const std::array<Byte, kRomSize> &image, const QDateTime &when)
{
    Backup b;
    AppState decoded = s;
    decoded.RomImage = image;
    DecodeImage(decoded);
    decoded.WorkData.ModelInfo.ModelName.set(decoded.band.modelName);
    decoded.WorkData.ModelInfo.BandIdx = Int(decoded.band.index());

    const QString folder = backupsFolder(s);
    if (!QDir().mkpath(folder)) {
        b.status = Status::failure(QStringLiteral("cannot create the folder %1").arg(folder));
        return b;
    }
    const QString serial = QString::fromLatin1(s.radioInfo.SerialNo.trimmedBytes()).remove(QChar(0xFF));
    const QString base = BackupBaseName(decoded.band.modelName, serial, when);
    // Two reads within one second get their own names.
    QString stem = QDir(folder).filePath(base);
    for (int n = 2; QFileInfo::exists(stem + QStringLiteral(".dat")) || QFileInfo::exists(stem + QStringLiteral(".bin")); ++n)
        stem = QDir(folder).filePath(base + QStringLiteral("-%1").arg(n));
    b.binPath = stem + QStringLiteral(".bin");
    b.datPath = stem + QStringLiteral(".dat");

    const QByteArray raw(reinterpret_cast<const char *>(image.data()), int(image.size()));
    b.status = writeFileAtomically(b.binPath, raw);
    if (b.status)
        b.status = writeFileAtomically(b.datPath, recordToBytes(decoded.WorkData));
    return b;
}

} // namespace lx::link
