/*
 * Names serial ports and finds the ones that are present. discoverPorts asks QSerialPortInfo for
 * every port and hands the names and system locations to scanFromNames, which flags COM1..COM16
 * and lists the other ports by path. It then adds a maker line for each path and marks the paths
 * this user may not open.
 */
#include "link/ports.h"
#include "state/appstate.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace lx::link {

int comPortNumber(const QString &name)
{
    if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return 0;
    // Reads at most three characters after "COM" and stops at the first non-digit, so "COM1234"
    // gives 123, "COM 5" gives 5 and "COMX" gives 0.
    const QString rest = name.mid(3, 3).trimmed();
    int n = 0, i = 0;
    for (; i < rest.size() && rest[i].isDigit(); ++i)
        n = n * 10 + rest[i].digitValue();
    return i > 0 ? n : 0;
}

QString portDeviceName(const PortSettings &p)
{
    if (!p.comDevice.trimmed().isEmpty())
        return p.comDevice.trimmed();
    // A stored number below 1 falls back to port 1; off Windows, port 3 becomes /dev/ttyS2.
    const int n = p.comPort >= 1 ? p.comPort : 1;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

PortScan scanFromNames(const QStringList &names, const QStringList &locations)
{
    PortScan scan;
    for (int i = 0; i < names.size(); ++i) {
        const int n = comPortNumber(names[i]);
        // A COMn name sets only its flag; any other name is listed by its system location at the
        // same index, or by the name itself when no location is given.
        if (n >= 1 && n <= kDialogPorts)
            scan.present[n - 1] = true;
        else if (n == 0)  // COMn beyond 16 has no choice and is left out
            scan.devices << (i < locations.size() ? locations[i] : names[i]);
    }
    scan.devices.sort();
    return scan;
}

QString portDescription(const QString &manufacturer, const QString &description)
{
    const QString m = manufacturer.trimmed(), d = description.trimmed();
    // The maker is dropped when it is empty or already in the description, e.g. "FTDI" with "FTDI
    // USB Serial" gives the description alone.
    if (m.isEmpty() || d.contains(m, Qt::CaseInsensitive))
        return d;
    if (d.isEmpty())
        return m;
    return m + QLatin1Char(' ') + d;
}

bool deviceAccessDenied(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && !(fi.isReadable() && fi.isWritable());
}

int repeatedPort(const QStringList &ports, int *earlier)
{
#ifdef Q_OS_UNIX
    struct Id {
        bool known = false;
        struct stat st {};
    };
    std::vector<Id> ids(ports.size());
    for (int i = 0; i < ports.size(); ++i)
        ids[i].known = ::stat(QFile::encodeName(ports[i]).constData(), &ids[i].st) == 0;
    // Names that stat cannot resolve are compared as text; otherwise two names match when they are
    // one file, or two character devices with the same device number.
    const auto same = [&](int a, int b) {
        if (!ids[a].known || !ids[b].known)
            return ports[a] == ports[b];
        const struct stat &x = ids[a].st, &y = ids[b].st;
        if (x.st_dev == y.st_dev && x.st_ino == y.st_ino)
            return true;
        return S_ISCHR(x.st_mode) && S_ISCHR(y.st_mode) && x.st_rdev == y.st_rdev;
    };
#else
    const auto same = [&](int a, int b) { return ports[a].compare(ports[b], Qt::CaseInsensitive) == 0; };
#endif
    for (int i = 1; i < ports.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (same(j, i)) {
                if (earlier)
                    *earlier = j;
                return i;
            }
    return -1;
}

PortScan discoverPorts()
{
    QStringList names, locations;
    QHash<QString, QString> descriptions;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        names << info.portName();
        locations << info.systemLocation();
        const QString d = portDescription(info.manufacturer(), info.description());
        if (!d.isEmpty())
            descriptions.insert(info.systemLocation(), d);
    }
    PortScan scan = scanFromNames(names, locations);
    scan.descriptions = descriptions;
    for (const QString &dev : scan.devices)
        if (deviceAccessDenied(dev))
            scan.denied.insert(dev);
    return scan;
}

} // namespace lx::link
