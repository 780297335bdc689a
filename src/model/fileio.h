#pragma once
// File writes that never leave a damaged file behind, and the result type that
// carries the reason of a failure instead of throwing.

#include <QByteArray>
#include <QString>

namespace lx {

struct Status {
    bool ok = true;
    QString error;  // the reason, for the user, when !ok

    static Status success() { return {}; }
    static Status failure(const QString &why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};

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
