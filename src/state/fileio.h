#pragma once
// Every file the program reads or writes goes through here, so that a write
// either leaves the new bytes in place or the old file untouched with the reason,
// and a special file (a pipe, a device, a folder) never makes a read hang or a
// write replace it.

#include "model/status.h"

#include <QByteArray>
#include <QString>

namespace lx {

// What a target that is not a regular file may be.
enum class WriteTarget {
    FileOnly,  // settings, logs, documents: a regular file or a new one; anything else is refused
    MayStream, // a command's output: a pipe, a terminal or a character device is written to directly
};

// Writes `data` to a temporary file beside `path`, flushes it to disk and renames
// it over `path` (a symbolic link keeps pointing at the file it names). "-" and
// "/dev/stdout" are the process's standard output, written directly.
Status writeFileAtomically(const QString &path, const QByteArray &data, WriteTarget target = WriteTarget::FileOnly);

// Creates `path` holding `data` only when nothing of that name exists yet: an
// existing file, folder or symbolic link (also one naming a missing file) is
// left alone and sets `taken`, so two processes can never claim one name and a
// planted link is never followed. The file appears complete or not at all.
Status createNewFile(const QString &path, const QByteArray &data, bool *taken = nullptr);

// True when a user other than this one (root aside) could add, remove or
// replace entries of `dir`: its owner, its group (unless that is this user's
// own private group) or everyone may write it, without the sticky bit that
// keeps their hands off entries they do not own.
bool writableByOthers(const QString &dir);

// Replaces the first data.size() bytes of `path` and keeps whatever the file
// holds beyond them, without reading those into memory; creates the file when
// missing. Done atomically as above.
Status overwritePrefix(const QString &path, const QByteArray &data, WriteTarget target = WriteTarget::FileOnly);

// Reads at most the first `n` bytes of a regular file.
Status readPrefix(const QString &path, QByteArray &out, qint64 n);

// Reads a whole regular file, refusing one larger than `maxBytes`.
Status readFile(const QString &path, QByteArray &out, qint64 maxBytes = 64 * 1024 * 1024);

// True when both names exist and are the same file (also through links).
bool sameFile(const QString &a, const QString &b);

// True for the names that mean the process's standard output.
bool isStdoutName(const QString &path);

// Makes QSettings() (window placement and the like) save in a format whose
// writer checks its flush: with Qt's own formats a file cut short by a full disk
// replaces the old one and counts as saved. Returns the format.
int useCheckedSettingsFormat();

// File names are bytes: a name that is not valid UTF-8 keeps each stray byte
// as a lone surrogate (U+DC80..U+DCFF), so that decoding the command line and
// encoding back for the system gives the very bytes the user typed.
QString decodeFileName(const QByteArray &bytes);
QByteArray encodeFileName(const QString &name);

} // namespace lx
