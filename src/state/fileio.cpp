#include "state/fileio.h"

#include <QFile>
#include <QSaveFile>

namespace lx {

Status writeFileAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("%1: %2").arg(path, f.errorString()));
    if (f.write(data) != data.size()) {
        const QString why = f.errorString();
        f.cancelWriting();
        return Status::failure(QStringLiteral("%1: %2").arg(path, why));
    }
    if (!f.commit())  // flushes to disk and renames over the target
        return Status::failure(QStringLiteral("%1: %2").arg(path, f.errorString()));
    return Status::success();
}

Status overwritePrefix(const QString &path, const QByteArray &data)
{
    QByteArray whole;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return Status::failure(QStringLiteral("%1: %2").arg(path, old.errorString()));
        whole = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return Status::failure(QStringLiteral("%1: %2").arg(path, old.errorString()));
        old.close();
    }
    if (whole.size() > data.size())
        whole = data + whole.mid(data.size());
    else
        whole = data;
    return writeFileAtomically(path, whole);
}

Status readPrefix(const QString &path, QByteArray &out, qint64 n)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("%1: %2").arg(path, f.errorString()));
    out = f.read(n);
    if (f.error() != QFileDevice::NoError)
        return Status::failure(QStringLiteral("%1: %2").arg(path, f.errorString()));
    return Status::success();
}

Status readFile(const QString &path, QByteArray &out, qint64 maxBytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("%1: %2").arg(path, f.errorString()));
    if (f.size() > maxBytes)
        return Status::failure(QStringLiteral("%1: file too large").arg(path));
    out = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Status::failure(QStringLiteral("%1: %2").arg(path, f.errorString()));
    return Status::success();
}

} // namespace lx
