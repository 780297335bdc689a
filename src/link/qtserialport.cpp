#include "link/qtserialport.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <termios.h>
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
        const QString text = openFailureText(config_.name, e, port_.errorString());
        port_.clearError();
        return Status::failure(text);
    }
    return Status::success();
}

void QtSerialPort::close()
{
    if (!port_.isOpen())
        return;
    // Frames are small; let the last one ("END") leave before the port goes,
    // but never wait on a line that takes nothing: QSerialPort's own blocking
    // wait can keep polling a hung-up line long past its timeout.
    const QDeadlineTimer deadline(200);
    while (port_.bytesToWrite() > 0 && !deadline.hasExpired())
        if (!port_.flush())
            QThread::msleep(2);
    port_.close();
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
        port_.close();
    }
    if (onEvent)
        onEvent(PortEvent::Other);
}

} // namespace lx::link
