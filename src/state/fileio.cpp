#include "state/fileio.h"

#include <QDataStream>
#include <QFileDevice>
#include <QSettings>

#include <algorithm>
#include <cerrno>

#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// QSaveFile is not used for writing: it loses the error of its final flush, so a
// full disk or a file-size limit renamed a cut-short file over the old one and
// reported success. The steps below check every result instead.

namespace lx {

namespace {

Status fail(const QString &path, const QString &why)
{
    return Status::failure(QStringLiteral("%1: %2").arg(path, why));
}

Status failErrno(const QString &path, int err)
{
    return fail(path, qt_error_string(err));
}

QString notRegular()
{
    return QStringLiteral("not a regular file (a device, a pipe or a socket)");
}

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes and says whether the system accepted the data (some file systems
    // report a full disk only here).
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_ = -1;
};

// 0, or the errno that stopped the write.
int writeAll(int fd, const char *p, qint64 n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(std::min<qint64>(n, qint64(1) << 30)));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (w == 0)
            return EIO;
        p += w;
        n -= w;
    }
    return 0;
}

// Copies bytes [from, end) of `in` to the current position of `out` without
// holding them in memory: in the kernel where it can, else in small pieces.
int copyRange(int in, int out, qint64 from, qint64 end)
{
    loff_t pos = from;
    while (pos < end) {
        const ssize_t n = ::copy_file_range(in, &pos, out, nullptr, size_t(std::min<qint64>(end - pos, 1 << 30)), 0);
        if (n > 0)
            continue;
        if (n == 0)
            return 0;  // the old file got shorter meanwhile: nothing more to keep
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF)
            break;  // not offered here: copy by hand
        return errno;
    }
    QByteArray buf(256 * 1024, Qt::Uninitialized);
    while (pos < end) {
        const ssize_t n = ::pread(in, buf.data(), size_t(std::min<qint64>(end - pos, buf.size())), pos);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (const int e = writeAll(out, buf.constData(), n))
            return e;
        pos += n;
    }
    return 0;
}

// Set by resolveLinks for a link it would not follow.
constexpr int kForeignLink = -1;

// The name a write must replace: symbolic links are followed, also a last one
// that names a missing file, so the link stays and the file it names changes.
// A link made by another user (root aside) in a folder it does not own is not
// followed: planted in a folder others can write, it would let them choose which
// file this user's write creates or replaces. In their own folder they choose
// its files anyway, so a colleague's link there is followed (the kernel's rule
// for links in shared folders).
int resolveLinks(QByteArray &p)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(p.constData(), &st) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode))
            return 0;
        if (st.st_uid != ::geteuid() && st.st_uid != 0) {
            const int slash = p.lastIndexOf('/');
            const QByteArray folder = slash > 0 ? p.left(slash) : slash == 0 ? QByteArray("/") : QByteArray(".");
            struct stat fst {};
            if (::stat(folder.constData(), &fst) != 0 || fst.st_uid != st.st_uid)
                return kForeignLink;
        }
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(p.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return errno;
        target.truncate(int(n));
        if (!target.startsWith('/')) {
            const int slash = p.lastIndexOf('/');
            target.prepend(slash >= 0 ? p.left(slash + 1) : QByteArray());
        }
        p = target;
    }
    return ELOOP;
}

Status streamTo(const QString &path, int fd, const QByteArray &data)
{
    if (const int e = writeAll(fd, data.constData(), data.size()))
        return failErrno(path, e);
    return Status::success();
}

enum class Temp { Unnamed, Named };

// One try at writing the new content into a temporary file and renaming it over
// `target`. `retryNamed` is set when the unnamed kind is not available here.
Status replaceOnce(const QString &path, const QByteArray &target, const QByteArray &dir, const QByteArray &tmp,
                   const QByteArray &data, int old, qint64 oldSize, const struct stat *existing, Temp kind,
                   bool &retryNamed)
{
    retryNamed = false;
    const mode_t mode = existing ? (existing->st_mode & 07777) : 0666;
    Fd out;
    if (kind == Temp::Unnamed) {
        // A file without a name until it is complete: a kill leaves nothing behind.
        out.reset(::open(dir.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (!out.ok()) {
            if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
                retryNamed = true;
                return Status::failure({});
            }
            return failErrno(path, errno);
        }
    } else {
        // A complete temporary file of this name is left only by a kill between
        // its link and its rename; it is stale by now.
        ::unlink(tmp.constData());
        out.reset(::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!out.ok())
            return failErrno(path, errno);
    }
    auto failed = [&](int e) {
        out.reset();
        if (kind == Temp::Named)
            ::unlink(tmp.constData());
        return failErrno(path, e);
    };
    int e = writeAll(out.get(), data.constData(), data.size());
    if (!e && old >= 0 && oldSize > data.size())
        e = copyRange(old, out.get(), data.size(), oldSize);
    if (!e && existing)
        ::fchmod(out.get(), mode);  // keeps the old file's permissions; umask applied to the new one
    if (!e && ::fsync(out.get()) != 0 && errno != EINVAL)
        e = errno;
    if (e)
        return failed(e);
    if (kind == Temp::Unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(out.get());
        bool linked = false;
        for (int attempt = 0; attempt < 3 && !linked; ++attempt) {
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, tmp.constData(), AT_SYMLINK_FOLLOW) == 0) {
                linked = true;
            } else if (errno == EEXIST) {
                ::unlink(tmp.constData());  // stale, see above
            } else {
                retryNamed = true;  // no /proc here: write under a name from the start
                return Status::failure({});
            }
        }
        if (!linked)
            return failErrno(path, EEXIST);
    }
    if (const int ce = out.close()) {
        ::unlink(tmp.constData());
        return failErrno(path, ce);
    }
    if (::rename(tmp.constData(), target.constData()) != 0) {
        const int re = errno;
        ::unlink(tmp.constData());
        return failErrno(path, re);
    }
    // Makes the rename itself durable; a file system that cannot is no failure.
    if (Fd d(::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); d.ok())
        ::fsync(d.get());
    return Status::success();
}

Status writeImpl(const QString &path, const QByteArray &data, bool keepTail, WriteTarget mode)
{
    if (path.isEmpty())
        return Status::failure(QStringLiteral("no file name given"));
    if (isStdoutName(path))
        return streamTo(path, STDOUT_FILENO, data);

    QByteArray target = encodeFileName(path);
    if (const int e = resolveLinks(target); e == kForeignLink)
        return fail(path, QStringLiteral("a symbolic link made by another user; it is not followed"));
    else if (e)
        return failErrno(path, e);
    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return failErrno(path, errno);
    if (exists && S_ISDIR(st.st_mode))
        return failErrno(path, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        const bool stream = S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode);
        if (mode != WriteTarget::MayStream || !stream)
            return fail(path, notRegular());
        // Written as it stands, never read: a pipe would block, a device never ends.
        // A pipe nobody reads yet is refused instead of waited for.
        Fd out(::open(target.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
        if (!out.ok())
            return errno == ENXIO && S_ISFIFO(st.st_mode) ? fail(path, QStringLiteral("no program is reading from this pipe"))
                                                         : failErrno(path, errno);
        if (const int flags = ::fcntl(out.get(), F_GETFL); flags >= 0)
            ::fcntl(out.get(), F_SETFL, flags & ~O_NONBLOCK);
        if (const Status s = streamTo(path, out.get(), data); !s)
            return s;
        if (const int e = out.close())
            return failErrno(path, e);
        return Status::success();
    }
    // A read-only file stays protected even in a writable folder.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return failErrno(path, errno);

    const int slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray base = target.mid(slash + 1);
    if (base.isEmpty() || base == "." || base == "..")
        return failErrno(path, EISDIR);
    const QByteArray tmp = (slash < 0 ? QByteArray() : target.left(slash + 1)) + '.' + base.left(200) + ".lx904p-tmp";

    Fd old;
    qint64 oldSize = 0;
    if (keepTail && exists && st.st_size > data.size()) {
        old.reset(::open(target.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat ost {};
        if (!old.ok())
            return failErrno(path, errno);
        if (::fstat(old.get(), &ost) != 0 || !S_ISREG(ost.st_mode))
            return fail(path, notRegular());
        oldSize = ost.st_size;
    }
    bool retryNamed = false;
    Status s = replaceOnce(path, target, dir, tmp, data, old.get(), oldSize, exists ? &st : nullptr, Temp::Unnamed,
                           retryNamed);
    if (retryNamed)
        s = replaceOnce(path, target, dir, tmp, data, old.get(), oldSize, exists ? &st : nullptr, Temp::Named,
                        retryNamed);
    return s;
}

// Opens a regular file for reading; a pipe or a device is refused before it is
// opened (opening a pipe waits for a writer) and again after, in case the name
// changed in between.
Status openRegular(const QString &path, Fd &f, struct stat &st)
{
    const QByteArray name = encodeFileName(path);
    if (name.isEmpty())
        return Status::failure(QStringLiteral("no file name given"));
    if (::stat(name.constData(), &st) != 0)
        return failErrno(path, errno);
    if (S_ISDIR(st.st_mode))
        return failErrno(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        return fail(path, notRegular());
    f.reset(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!f.ok())
        return failErrno(path, errno);
    if (::fstat(f.get(), &st) != 0)
        return failErrno(path, errno);
    if (!S_ISREG(st.st_mode))
        return fail(path, notRegular());
    return Status::success();
}

// Reads at most `n` bytes. `expected` is the size the file had when opened:
// the buffer starts there (one byte more, to see the end at once) and grows
// only for a file that grew since, so a small file never costs a large buffer.
Status readUpTo(const QString &path, int fd, QByteArray &out, qint64 n, qint64 expected)
{
    out.clear();
    QByteArray buf;
    qint64 have = 0;
    qint64 room = std::clamp<qint64>(expected + 1, 1, n);
    while (have < n) {
        if (have == room)
            room = std::min<qint64>(n, room + std::max<qint64>(room, 4096));
        buf.resize(room);
        const ssize_t r = ::read(fd, buf.data() + have, size_t(std::min<qint64>(room - have, 1 << 20)));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(path, errno);
        }
        if (r == 0)
            break;
        have += r;
    }
    buf.truncate(have);
    buf.squeeze();
    out = buf;
    return Status::success();
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A group that only this user belongs to (the usual private group of each user)
// gives no one else a hand in the folder.
bool ownPrivateGroup(gid_t gid, uid_t me)
{
    passwd pw {};
    passwd *pwp = nullptr;
    QByteArray pwBuf(16384, Qt::Uninitialized);
    if (::getpwuid_r(me, &pw, pwBuf.data(), size_t(pwBuf.size()), &pwp) != 0 || !pwp || pw.pw_gid != gid)
        return false;
    group gr {};
    group *grp = nullptr;
    QByteArray grBuf(65536, Qt::Uninitialized);
    if (::getgrgid_r(gid, &gr, grBuf.data(), size_t(grBuf.size()), &grp) != 0 || !grp)
        return false;
    for (char **m = gr.gr_mem; m && *m; ++m)
        if (std::strcmp(*m, pw.pw_name) != 0)
            return false;
    return true;
}

} // namespace

Status createNewFile(const QString &path, const QByteArray &data, bool *taken)
{
    if (taken)
        *taken = false;
    const QByteArray target = encodeFileName(path);
    const int slash = target.lastIndexOf('/');
    if (target.isEmpty() || slash == target.size() - 1)
        return failErrno(path, EISDIR);
    const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const auto inUse = [&] {
        if (taken)
            *taken = true;
        return failErrno(path, EEXIST);
    };
    const auto fill = [&](int fd) {
        int e = writeAll(fd, data.constData(), data.size());
        if (!e && ::fsync(fd) != 0 && errno != EINVAL)
            e = errno;
        return e;
    };
    const auto syncDir = [&] {
        if (Fd d(::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); d.ok())
            ::fsync(d.get());
        return Status::success();
    };
    // First choice: the bytes go into a file without a name, linked in once
    // complete; a link never replaces or follows whatever holds the name.
    if (Fd out(::open(dir.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)); out.ok()) {
        if (const int e = fill(out.get()))
            return failErrno(path, e);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(out.get());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
            return syncDir();
        if (errno == EEXIST)
            return inUse();
        if (errno != ENOENT)
            return failErrno(path, errno);
        // No /proc here: claim the name itself below.
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return failErrno(path, errno);
    }
    Fd out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (!out.ok())
        return errno == EEXIST || errno == ELOOP ? inUse() : failErrno(path, errno);
    int e = fill(out.get());
    if (!e)
        e = out.close();
    if (e) {
        out.reset();
        ::unlink(target.constData());  // claimed by this call a moment ago: no one else's file
        return failErrno(path, e);
    }
    return syncDir();
}

bool writableByOthers(const QString &dir)
{
    struct stat st {};
    if (::stat(encodeFileName(dir).constData(), &st) != 0)
        return false;
    const uid_t me = ::geteuid();
    if (st.st_uid != me && st.st_uid != 0)
        return true;
    if (st.st_mode & S_ISVTX)
        return false;
    if (st.st_mode & S_IWOTH)
        return true;
    return (st.st_mode & S_IWGRP) && !ownPrivateGroup(st.st_gid, me);
}

Status writeFileAtomically(const QString &path, const QByteArray &data, WriteTarget target)
{
    return writeImpl(path, data, false, target);
}

Status overwritePrefix(const QString &path, const QByteArray &data, WriteTarget target)
{
    return writeImpl(path, data, true, target);
}

Status readPrefix(const QString &path, QByteArray &out, qint64 n)
{
    Fd f;
    struct stat st {};
    if (const Status s = openRegular(path, f, st); !s)
        return s;
    return readUpTo(path, f.get(), out, n, st.st_size);
}

Status readFile(const QString &path, QByteArray &out, qint64 maxBytes)
{
    Fd f;
    struct stat st {};
    if (const Status s = openRegular(path, f, st); !s)
        return s;
    if (st.st_size > maxBytes)
        return fail(path, QStringLiteral("file too large"));
    QByteArray bytes;
    if (const Status s = readUpTo(path, f.get(), bytes, maxBytes + 1, st.st_size); !s)
        return s;
    if (bytes.size() > maxBytes)
        return fail(path, QStringLiteral("file too large"));
    out = bytes;
    return Status::success();
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    return ::stat(encodeFileName(a).constData(), &sa) == 0 && ::stat(encodeFileName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool isStdoutName(const QString &path)
{
    return path == QLatin1String("-") || path == QLatin1String("/dev/stdout") || path == QLatin1String("/dev/fd/1") ||
           path == QLatin1String("/proc/self/fd/1");
}

namespace {

bool readSettings(QIODevice &device, QSettings::SettingsMap &map)
{
    QDataStream in(&device);
    in.setVersion(QDataStream::Qt_6_0);
    QSettings::SettingsMap read;
    in >> read;
    if (in.status() != QDataStream::Ok)
        return false;
    map = read;
    return true;
}

bool writeSettings(QIODevice &device, const QSettings::SettingsMap &map)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << map;
    }
    if (device.write(bytes) != bytes.size())
        return false;
    // A failed flush here still stops QSettings from committing the file.
    auto *file = qobject_cast<QFileDevice *>(&device);
    return !file || file->flush();
}

} // namespace

int useCheckedSettingsFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("settings"), readSettings, writeSettings);
    QSettings::setDefaultFormat(format);
    return int(format);
}

QString decodeFileName(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        int len = 0;
        char32_t c = 0, min = 0;
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            len = 2, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, c = b & 0x07, min = 0x10000;
        }
        bool valid = len > 0 && i + len <= n;
        for (int k = 1; valid && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (p[i + k] & 0x3F);
        }
        valid = valid && c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!valid) {
            out += QChar(char16_t(0xDC00 + b));  // a stray byte, kept for the way back
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
        i += len;
    }
    return out;
}

QByteArray encodeFileName(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < name.size() && QChar::isLowSurrogate(name.at(i + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, name.at(i + 1).unicode()));
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out += char(u - 0xDC00);
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

} // namespace lx
