#pragma once
// File writes that never leave a damaged file behind.

#include "model/status.h"

#include <QByteArray>
#include <QString>

namespace lx {

// Writes `data` to a temporary file beside `path`, flushes it to disk and renames
// it over `path`.
Status writeFileAtomically(const QString &path, const QByteArray &data);

// Replaces the first data.size() bytes of `path` and keeps whatever the file
// holds beyond them; creates the file when missing. Done atomically as above.
Status overwritePrefix(const QString &path, const QByteArray &data);

// Reads at most the first `n` bytes of a file.
Status readPrefix(const QString &path, QByteArray &out, qint64 n);

// Reads a whole file, refusing one larger than `maxBytes`.
Status readFile(const QString &path, QByteArray &out, qint64 maxBytes = 64 * 1024 * 1024);

} // namespace lx
