#pragma once
// Port naming and the discovery of the serial ports present.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

namespace lx {
struct PortSettings;
}

namespace lx::link {

constexpr int kDialogPorts = 16;  // COM1..COM16 have a choice in the port dialog

// The number of a "COMn" port name (the digits after "COM", at most three,
// blanks trimmed); 0 for any other name.
int comPortNumber(const QString &name);

// The device a transfer opens: the chosen device path when one is stored;
// otherwise "COMn" on Windows and, where ports are not named COMn, the n-th
// on-board serial port /dev/ttyS(n-1) (the usual name of COMn on Linux).
QString portDeviceName(const PortSettings &p);

struct PortScan {
    std::array<bool, kDialogPorts> present{};  // index n-1: port COMn is present
    QStringList devices;                        // device paths, where ports are not named COMn
    QHash<QString, QString> descriptions;       // by device path: maker and product of a USB cable
    QSet<QString> denied;                       // device paths present that this user may not open
};

// The maker and product the system reports for a port, as one line.
QString portDescription(const QString &manufacturer, const QString &description);
// True when the device exists but this user may not read and write it (on
// Linux, usually for want of the dialout group).
bool deviceAccessDenied(const QString &path);

// The index in `ports` of the first name that opens the same device as an
// earlier one (through links, or another device node of the same device), and
// in `earlier` the index of that earlier name; -1 when all differ. Names that
// do not exist are compared as written.
int repeatedPort(const QStringList &ports, int *earlier = nullptr);

// Marks the COMn names among `names` (n from 1 to 16; others are ignored) and
// lists the other entries as devices.
PortScan scanFromNames(const QStringList &names, const QStringList &locations);
// The ports the system reports now.
PortScan discoverPorts();

} // namespace lx::link
