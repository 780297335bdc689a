/*
 * Keeps the bench log as an append-only CSV file held by one process under an exclusive lock, and
 * rebuilds from it which serial number holds which unit and which units are taken. open must
 * succeed before append. Each append writes a whole line and flushes it with fsync before the
 * in-memory maps learn of it, so they never run ahead of the disk. UnitAssigner reads those maps
 * and records each assignment through append before it hands the unit out.
 */
#include "shell/benchlog.h"
#include "exchange/csv.h"
#include "state/fileio.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lx {

namespace {

// The largest log open will read, and the same cap bounds the CSV parser below.
constexpr qint64 kMaxLog = 64 * 1024 * 1024;
// append writes times in this format and open parses them back with it, so times keep whole
// seconds only.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Must run right after the failing system call, before anything else can change errno.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QStringList BenchLog::header()
{
    return {QStringLiteral("Time"), QStringLiteral("Port"), QStringLiteral("SerialNo"), QStringLiteral("Unit"),
            QStringLiteral("Result")};
}

BenchLog::~BenchLog()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Later lines win: a serial seen again with another unit maps to the newest one, while used_ keeps
// every unit ever named. Lines without a unit stay in entries_ but leave both maps alone.
void BenchLog::remember(const BenchLogEntry &e)
{
    entries_ << e;
    if (!e.unit.isEmpty()) {
        used_.insert(e.unit);
        if (!e.serial.isEmpty())
            unitOf_.insert(e.serial, e.unit);
    }
}

Status BenchLog::open(const QString &path)
{
    path_ = path;
    // Set when the file is already there; then the failed create is not an error and that file is
    // checked below.
    bool taken = false;
    // A new log is claimed whole with its header; an existing one is kept.
    if (const Status st = createNewFile(path, exchange::csvLine(header()), &taken); !st && !taken)
        return st;
    const QByteArray name = encodeFileName(path);
    // O_APPEND keeps every write at the end, O_NOFOLLOW refuses a symbolic link at the path,
    // O_NONBLOCK keeps the open from waiting on a FIFO, and O_CLOEXEC keeps the descriptor out of
    // child processes.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Status::failure(QStringLiteral("%1: %2").arg(path, systemError()));
    // LOCK_NB turns a second holder into an immediate refusal instead of a wait; the lock lasts as
    // long as fd_.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const QString why = errno == EWOULDBLOCK ? QStringLiteral("another bench is using it") : systemError();
        ::close(fd);
        return Status::failure(QStringLiteral("%1: %2").arg(path, why));
    }
    QByteArray bytes;
    if (const Status st = readFile(path, bytes, kMaxLog); !st) {
        ::close(fd);
        return st;
    }
    exchange::CsvTable t;
    exchange::Message bad;
    exchange::CsvLimits limits;
    limits.maxBytes = kMaxLog;
    limits.maxRecords = 1000000;
    // An empty file or a first record other than the header is refused, and the descriptor is
    // closed, which drops the lock.
    if (!exchange::parseCsv(bytes, t, bad, limits) || t.records.isEmpty() || t.records.first() != header()) {
        ::close(fd);
        return Status::failure(QStringLiteral("%1: not a bench log (its first line is not %2)")
                                .arg(path, header().join(QLatin1Char(','))));
    }
    entries_.clear();
    unitOf_.clear();
    used_.clear();
    // Row 0 is the header. value() gives an empty text for a missing column, so a short row gives
    // empty fields, and an unreadable time gives an invalid QDateTime.
    for (int i = 1; i < t.records.size(); ++i) {
        const QStringList &r = t.records[i];
        remember(BenchLogEntry{QDateTime::fromString(r.value(0), kTimeFormat), r.value(1), r.value(2), r.value(3),
                               r.value(4)});
    }
    // Set only after every check has passed, so isOpen stays false on any failure.
    fd_ = fd;
    return Status::success();
}

Status BenchLog::append(const BenchLogEntry &e)
{
    if (fd_ < 0)
        return Status::failure(QStringLiteral("the bench log is not open"));
    const QByteArray line =
        exchange::csvLine({e.time.toString(kTimeFormat), e.port, e.serial, e.unit, e.result});
    qint64 done = 0;
    // Loops over partial writes and retries on EINTR; a write of 0 bytes is a failure, so the loop
    // cannot spin.
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Status::failure(QStringLiteral("%1: %2").arg(path_, systemError()));
        done += n;
    }
    // The line is on disk before remember and before the caller acts on it, which is what lets an
    // assignment outlive a crash.
    if (::fsync(fd_) != 0)
        return Status::failure(QStringLiteral("%1: %2").arg(path_, systemError()));
    remember(e);
    return Status::success();
}

// Example: list A, B, C and a log that has given A; a new serial gets B, while a serial the log
// maps to A gets A again. Every successful call appends an "assigned" line, also for a radio the
// log already knows.
const Unit *UnitAssigner::assign(const QString &serial, const QString &port, QString &why)
{
    if (!hasUnits())
        return nullptr;
    if (serial.isEmpty()) {
        why = QStringLiteral("the radio gives no serial number, so its unit could not be kept for it");
        return nullptr;
    }
    QString name = log_->unitOf(serial);
    if (name.isEmpty()) {
        for (const Unit &u : units_->units)
            if (!log_->unitUsed(u.name)) {
                name = u.name;
                break;
            }
        if (name.isEmpty()) {
            why = QStringLiteral("every unit of the list has been given");
            return nullptr;
        }
    }
    // A unit named in the log but no longer in the list is refused rather than replaced by
    // another.
    const int i = units_->indexOf(name);
    if (i < 0) {
        why = QStringLiteral("the log gives this radio unit %1, which the units list does not hold").arg(name);
        return nullptr;
    }
    // If this line cannot be written the radio gets no unit at all.
    if (const Status st = log_->append({QDateTime::currentDateTime(), port, serial, name, kBenchAssigned}); !st) {
        why = QStringLiteral("the unit could not be recorded in the log: ") + st.error;
        return nullptr;
    }
    return &units_->units[i];
}

} // namespace lx
