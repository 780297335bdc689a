#include "link/qtserialport.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <atomic>
#include <csignal>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace lx::link {

bool parseLineSettings(const QString &text, LineSettings &out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    LineSettings ls;
    ls.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || ls.baud <= 0)
        return false;
    const QString p = parts[1].trimmed().toLower();
    if (p.size() != 1 || !QStringLiteral("neoms").contains(p))
        return false;
    ls.parity = p[0].toLatin1();
    ls.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || ls.dataBits < 5 || ls.dataBits > 8)
        return false;
    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        ls.stopBits10 = 10;
    else if (stop == QLatin1String("1.5"))
        ls.stopBits10 = 15;
    else if (stop == QLatin1String("2"))
        ls.stopBits10 = 20;
    else
        return false;
    out = ls;
    return true;
}

QString serialLockFile(const QString &device)
{
#ifdef Q_OS_UNIX
    // The folders and the choice QSerialPort makes, in its order.
    static const char *const folders[] = {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                                          "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"};
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const char *f : folders) {
        const QFileInfo dir(QString::fromLatin1(f));
        const QString path = dir.filePath() + QStringLiteral("/LCK..") + name;
        if (dir.isReadable() && (QFileInfo::exists(path) || dir.isWritable()))
            return path;
    }
#else
    Q_UNUSED(device);
#endif
    return {};
}

LockHolder lockHolder(const QString &lockFile)
{
    LockHolder h;
#ifdef Q_OS_UNIX
    QFile f(lockFile);
    struct stat st {};
    if (lockFile.isEmpty() || ::lstat(QFile::encodeName(lockFile).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return h;
    h.exists = true;
    if (const passwd *pw = ::getpwuid(st.st_uid))
        h.owner = QString::fromLocal8Bit(pw->pw_name);
    else
        h.owner = QString::number(st.st_uid);
    if (!f.open(QIODevice::ReadOnly))
        return h;
    // Qt writes the number on a line of its own, other programs pad it to ten
    // characters; a binary pid is too old a form to meet.
    const QByteArray first = f.read(64).split('\n').value(0).trimmed();
    bool ok = false;
    h.pid = first.toLongLong(&ok);
    if (ok && h.pid > 0)
        h.ended = ::kill(pid_t(h.pid), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(lockFile);
#endif
    return h;
}

namespace {

#ifdef Q_OS_UNIX
// The lock files this process holds, for the signal handler: fixed storage,
// read there without allocation.
constexpr int kHeldLocks = 32;
char heldLocks[kHeldLocks][256];
std::atomic<bool> heldUsed[kHeldLocks];
struct sigaction previousActions[NSIG];

int holdLock(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty() || bytes.size() >= int(sizeof heldLocks[0]))
        return -1;
    // Only a file that names this process is ever removed.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.read(64).split('\n').value(0).trimmed().toLongLong() != ::getpid())
        return -1;
    for (int i = 0; i < kHeldLocks; ++i)
        if (!heldUsed[i].load()) {
            std::memcpy(heldLocks[i], bytes.constData(), size_t(bytes.size()) + 1);
            heldUsed[i].store(true);
            return i;
        }
    return -1;
}

void releaseLock(int slot)
{
    if (slot >= 0)
        heldUsed[slot].store(false);
}

void removeHeldLocks(int sig)
{
    for (int i = 0; i < kHeldLocks; ++i)
        if (heldUsed[i].load())
            ::unlink(heldLocks[i]);
    // Then the signal does what it did before: ends the process, or leaves a core.
    ::sigaction(sig, &previousActions[sig], nullptr);
    ::raise(sig);
}
#endif

} // namespace

void removeLocksWhenKilled()
{
#ifdef Q_OS_UNIX
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    struct sigaction sa {};
    sa.sa_handler = &removeHeldLocks;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) {
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN)  // e.g. nohup: stays ignored
            continue;
        previousActions[sig] = old;
        ::sigaction(sig, &sa, nullptr);
    }
#endif
}

QString openFailureText(const QString &port, QSerialPort::SerialPortError e, const QString &systemText)
{
    switch (e) {
    case QSerialPort::PermissionError:
        // Qt reports a busy or locked port the same way as a refused one.
        if (QFileInfo(port).exists() && !QFileInfo(port).isWritable())
            return QStringLiteral("%1: permission denied (%2). Add your user to the group that owns the port "
                                  "(usually \"dialout\": sudo usermod -aG dialout $USER), then log in again.")
                .arg(port, systemText);
        return QStringLiteral("%1: the port is in use or locked by another program (%2).").arg(port, systemText);
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("%1: no such port (%2). Check that the cable is plugged in and choose the port again.")
            .arg(port, systemText);
    case QSerialPort::OpenError:
        return QStringLiteral("%1: the port is already open (%2).").arg(port, systemText);
    default:
        return QStringLiteral("%1: %2").arg(port, systemText);
    }
}

QtSerialPort::QtSerialPort(QObject *parent) : QObject(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, &QtSerialPort::dataArrived);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::portError);
}

QtSerialPort::~QtSerialPort()
{
#ifdef Q_OS_UNIX
    releaseLock(lockSlot_);
#endif
    // Nothing hears this port any more: closing it may still report errors.
    onEvent = nullptr;
    disconnect(&port_, nullptr, this, nullptr);
    close();
}

void QtSerialPort::setConfig(const PortConfig &c)
{
    config_ = c;
}

Status QtSerialPort::open()
{
    if (port_.isOpen())
        return Status::success();
    if (config_.name.trimmed().isEmpty())
        return Status::failure(QStringLiteral("no serial port is chosen"));
    LineSettings ls;
    if (!parseLineSettings(config_.line, ls))
        return Status::failure(QStringLiteral("%1: unusable line settings \"%2\"").arg(config_.name, config_.line));

    port_.setPortName(config_.name);
    port_.setBaudRate(ls.baud);
    port_.setDataBits(QSerialPort::DataBits(ls.dataBits));
    switch (ls.parity) {
    case 'e': port_.setParity(QSerialPort::EvenParity); break;
    case 'o': port_.setParity(QSerialPort::OddParity); break;
    case 'm': port_.setParity(QSerialPort::MarkParity); break;
    case 's': port_.setParity(QSerialPort::SpaceParity); break;
    default: port_.setParity(QSerialPort::NoParity); break;
    }
    port_.setStopBits(ls.stopBits10 == 20 ? QSerialPort::TwoStop
                      : ls.stopBits10 == 15 ? QSerialPort::OneAndHalfStop
                                            : QSerialPort::OneStop);
    // QSerialPort offers one flow control at a time; RTS/CTS wins over XON/XOFF
    // because the binary frames may contain the XON and XOFF bytes.
    switch (config_.flowControl) {
    case FlowXonXoff: port_.setFlowControl(QSerialPort::SoftwareControl); break;
    case FlowRtsCts:
    case FlowRtsCtsXonXoff: port_.setFlowControl(QSerialPort::HardwareControl); break;
    default: port_.setFlowControl(QSerialPort::NoFlowControl); break;
    }
    if (!port_.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError e = port_.error();
        QString text = openFailureText(config_.name, e, port_.errorString());
        port_.clearError();
#ifdef Q_OS_UNIX
        // QSerialPort takes over a stale lock it may remove; one of another
        // user in the shared lock folder it may not, and says only "locked".
        const QString lock = serialLockFile(config_.name);
        if (const LockHolder h = lockHolder(lock); e == QSerialPort::PermissionError && h.exists && h.ended)
            text = QStringLiteral("%1: the lock file %2 was left by process %3, which has ended; it belongs to %4 and "
                                  "only %4 or an administrator may remove it (rm %2).")
                       .arg(config_.name, lock, QString::number(h.pid), h.owner);
#endif
        return Status::failure(text);
    }
#ifdef Q_OS_UNIX
    lockSlot_ = holdLock(serialLockFile(config_.name));
#endif
    return Status::success();
}

void QtSerialPort::close()
{
    if (!port_.isOpen()) {
#ifdef Q_OS_UNIX
        releaseLock(lockSlot_);
        lockSlot_ = -1;
#endif
        return;
    }
    // Frames are small; let the last one ("END") leave before the port goes,
    // but never wait on a line that takes nothing: QSerialPort's own blocking
    // wait can keep polling a hung-up line long past its timeout.
    const QDeadlineTimer deadline(200);
    while (port_.bytesToWrite() > 0 && !deadline.hasExpired())
        if (!port_.flush())
            QThread::msleep(2);
    port_.close();
#ifdef Q_OS_UNIX
    releaseLock(lockSlot_);
    lockSlot_ = -1;
#endif
}

// Reads what is buffered by its size: readAll() on a serial port first makes
// room for a whole chunk, a large allocation and release for every few bytes.
QByteArray QtSerialPort::takeAll()
{
    return port_.isOpen() ? port_.read(port_.bytesAvailable()) : QByteArray();
}

void QtSerialPort::discardInput()
{
    if (port_.isOpen()) {
#ifdef Q_OS_UNIX
        // The driver's queue is flushed directly: QSerialPort::clear() also
        // frees its read buffer, which the next byte then allocates again,
        // once per frame for the whole transfer.
        ::tcflush(int(port_.handle()), TCIFLUSH);
#else
        port_.clear(QSerialPort::Input);
#endif
        if (port_.bytesAvailable() > 0)
            port_.skip(port_.bytesAvailable());
    }
}

void QtSerialPort::discardOutput()
{
    if (port_.isOpen())
        port_.clear(QSerialPort::Output);
}

bool QtSerialPort::write(const QByteArray &bytes)
{
    if (!port_.isOpen())
        return false;
    if (port_.write(bytes) != bytes.size())
        return false;
    // Hand the frame to the system at once, so that the response timer runs
    // from the moment it leaves.
    port_.flush();
    return true;
}

void QtSerialPort::dataArrived()
{
    if (threshold_ > 0 && port_.bytesAvailable() >= threshold_ && onEvent)
        onEvent(PortEvent::Received);
}

void QtSerialPort::portError(QSerialPort::SerialPortError e)
{
    if (e == QSerialPort::NoError)
        return;
    if (e == QSerialPort::ResourceError && port_.isOpen()) {
        // The device went away (a USB cable pulled): the next transfer opens it anew.
        close();
    }
    if (onEvent)
        onEvent(PortEvent::Other);
}

} // namespace lx::link
