#pragma once
// The serial port as the transfer engine sees it. The program uses the Qt
// adapter (qtserialport.h); tests use a fake driven by a manual clock.

#include "model/status.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace lx::link {

enum class PortEvent {
    Received,  // at least the receive threshold of bytes is waiting
    Other,     // a line error or another port event; the engine ignores it
};

// Flow control as stored in "mysetup.ini".
enum FlowControl { FlowNone = 0, FlowXonXoff = 1, FlowRtsCts = 2, FlowRtsCtsXonXoff = 3 };

inline const QString kLineSettings = QStringLiteral("9600,n,8,1");

struct PortConfig {
    QString name;         // "COM3" or a device path such as /dev/ttyUSB0
    int flowControl = FlowNone;
    QString line = kLineSettings;
};

// "9600,n,8,1": baud, parity (n e o m s), data bits (5..8), stop bits (1, 1.5, 2).
struct LineSettings {
    int baud = 9600;
    char parity = 'n';
    int dataBits = 8;
    int stopBits10 = 10;  // stop bits times ten
};
bool parseLineSettings(const QString &text, LineSettings &out);

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Kept by the port: a later open uses them again.
    virtual void setConfig(const PortConfig &c) = 0;
    virtual PortConfig config() const = 0;

    // Fails with the port's name and the system's reason.
    virtual Status open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The receive event fires whenever at least n bytes wait; 0 switches it off.
    virtual void setReceiveThreshold(int n) = 0;
    virtual int receiveThreshold() const = 0;

    virtual QByteArray takeAll() = 0;     // every waiting byte; empties the buffer
    virtual void discardInput() = 0;
    virtual void discardOutput() = 0;
    virtual bool write(const QByteArray &bytes) = 0;

    // Raised on the thread of the event loop.
    std::function<void(PortEvent)> onEvent;
};

} // namespace lx::link
