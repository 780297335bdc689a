#pragma once
// The serial port over QSerialPort. QSerialPort has no receive threshold: it is
// emulated by raising the receive event only while at least n bytes wait.

#include "link/serialport.h"

#include <QObject>
#include <QSerialPort>

namespace lx::link {

class QtSerialPort final : public QObject, public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(QObject *parent = nullptr);
    ~QtSerialPort() override;

    void setConfig(const PortConfig &c) override;
    PortConfig config() const override { return config_; }
    Status open() override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    void setReceiveThreshold(int n) override { threshold_ = n < 0 ? 0 : n; }
    int receiveThreshold() const override { return threshold_; }
    QByteArray takeAll() override;
    void discardInput() override;
    void discardOutput() override;
    bool write(const QByteArray &bytes) override;

private:
    void dataArrived();
    void portError(QSerialPort::SerialPortError e);

    QSerialPort port_;
    PortConfig config_;
    int threshold_ = 1;
    int lockSlot_ = -1;  // the lock file held open, for removeLocksWhenKilled()
};

// The lock file QSerialPort makes for a device (LCK..name in the first usable
// lock folder), where it is or would be; empty where ports have none.
QString serialLockFile(const QString &device);

// What stands in the lock file of a device: the process that made it, and
// whether that process is gone (the file is stale).
struct LockHolder {
    bool exists = false;
    qint64 pid = 0;
    bool ended = false;
    QString owner;  // the user the file belongs to
};
LockHolder lockHolder(const QString &lockFile);

// From now on a signal that ends the process (Ctrl-C, a kill, a crash)
// first removes the lock files of the ports this process holds open, so that
// a run that dies does not lock others out of the port: a stale lock in the
// shared lock folder can only be removed by its owner.
void removeLocksWhenKilled();

// The reason an open failed, for the user: the port, the system's words, and
// what to do about the usual causes.
QString openFailureText(const QString &port, QSerialPort::SerialPortError e, const QString &systemText);

} // namespace lx::link
