// Port naming, discovery, line settings, and the Qt adapter's receive threshold
// and open failures on a real pseudo-terminal.

#include "link/ports.h"
#include "link/qtserialport.h"
#include "state/appstate.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lx;
using namespace lx::link;

// Qt Test object run by QTEST_GUILESS_MAIN, which calls each private slot in turn; each slot
// ending in _data fills a table, and the slot of the same name without it runs once per row,
// reading the values with QFETCH.
class TestPorts : public QObject {
    Q_OBJECT
private slots:
    void comNumbers_data();
    void comNumbers();
    void deviceNames_data();
    void deviceNames();
    void discovery();
    void lineSettings_data();
    void lineSettings();
    void receiveThresholdOnAPseudoTerminal();
    void openFailureNamesPortAndReason();
    void oneDeviceUnderTwoNames_data();
    void oneDeviceUnderTwoNames();
    void staleLockIsTakenOver();
    void staleLockOfAnotherUserIsNamed();
};

void TestPorts::comNumbers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    // Per these rows, only up to three digits after COM are read, so COM1234 gives 123; a blank
    // after COM is skipped; a name without the COM prefix, or with no digits, gives 0.
    QTest::newRow("COM3") << "COM3" << 3;
    QTest::newRow("COM10") << "COM10" << 10;
    QTest::newRow("blank after COM") << "COM 7" << 7;
    QTest::newRow("three digits only") << "COM1234" << 123;
    QTest::newRow("not a COM name") << "ttyUSB0" << 0;
    QTest::newRow("COM without digits") << "COMX" << 0;
}

void TestPorts::comNumbers()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(comPortNumber(name), number);
}

void TestPorts::deviceNames_data()
{
    QTest::addColumn<int>("comPort");
    QTest::addColumn<QString>("comDevice");
    QTest::addColumn<QString>("device");
#ifdef Q_OS_WIN
    QTest::newRow("port 3") << 3 << "" << "COM3";
#else
    // Outside Windows, port n maps to /dev/ttyS(n-1), so port 4 is /dev/ttyS3, and port 0 is
    // handled as port 1.
    QTest::newRow("port 1 is the first on-board port") << 1 << "" << "/dev/ttyS0";
    QTest::newRow("port 4") << 4 << "" << "/dev/ttyS3";
    QTest::newRow("out of range falls back to 1") << 0 << "" << "/dev/ttyS0";
#endif
    // On every platform, a non-empty comDevice is trimmed of blanks and overrides comPort.
    QTest::newRow("a chosen device wins") << 3 << " /dev/ttyUSB0 " << "/dev/ttyUSB0";
}

void TestPorts::deviceNames()
{
    QFETCH(int, comPort);
    QFETCH(QString, comDevice);
    QFETCH(QString, device);
    PortSettings p;
    p.comPort = comPort;
    p.comDevice = comDevice;
    QCOMPARE(portDeviceName(p), device);
}

void TestPorts::discovery()
{
    // COM1 and COM10 set present[number-1], so indexes 0 and 9; COM17 sets nothing. Names without
    // COM go to devices, and the expected list puts ttyS0 before ttyUSB0, the reverse of the input
    // order.
    const PortScan scan = scanFromNames({"COM1", "COM10", "COM17", "ttyUSB0", "ttyS0"},
                                        {"COM1", "COM10", "COM17", "/dev/ttyUSB0", "/dev/ttyS0"});
    std::array<bool, kDialogPorts> present{};
    present[0] = present[9] = true;
    QCOMPARE(scan.present, present);
    QCOMPARE(scan.devices, (QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}));
}

void TestPorts::lineSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("baud");
    // stop10 holds the stop bits times ten, so 1 is 10, 1.5 is 15 and 2 is 20.
    QTest::addColumn<int>("stop10");
    QTest::newRow("the radio's") << "9600,n,8,1" << true << 9600 << 10;
    // The parity letter is accepted in upper case, and blanks around a field are allowed.
    QTest::newRow("upper case, blanks") << "19200, E ,7,2" << true << 19200 << 20;
    QTest::newRow("one and a half") << "9600,n,8,1.5" << true << 9600 << 15;
    QTest::newRow("missing field") << "9600,n,8" << false << 0 << 0;
    QTest::newRow("bad parity") << "9600,x,8,1" << false << 0 << 0;
    QTest::newRow("nine data bits") << "9600,n,9,1" << false << 0 << 0;
    QTest::newRow("baud not a number") << "fast,n,8,1" << false << 0 << 0;
}

void TestPorts::lineSettings()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, baud);
    QFETCH(int, stop10);
    LineSettings ls;
    QCOMPARE(parseLineSettings(text, ls), ok);
    // After a failed parse, ls is not checked, so a rejected line may leave any values in it.
    if (ok) {
        QCOMPARE(ls.baud, baud);
        QCOMPARE(ls.stopBits10, stop10);
    }
}

void TestPorts::receiveThresholdOnAPseudoTerminal()
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    // grantpt and unlockpt must succeed before the slave side named by ptsname can be opened.
    QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
    const QString slave = QString::fromLocal8Bit(ptsname(master));

    QtSerialPort port;
    port.setConfig(PortConfig{slave, FlowNone, kLineSettings});
    QVERIFY(port.open());
    // With a threshold of 5, Received is held back until at least five bytes are waiting.
    port.setReceiveThreshold(5);
    QByteArray got;
    int events = 0;
    port.onEvent = [&](PortEvent ev) {
        if (ev != PortEvent::Received)
            return;
        ++events;
        got += port.takeAll();
    };
    QCOMPARE(::write(master, "abc", 3), ssize_t(3));
    // qWait runs the event loop, so an event fired too early by the first three bytes would be
    // counted here.
    QTest::qWait(100);
    QCOMPARE(events, 0);  // three bytes wait, fewer than five
    QCOMPARE(::write(master, "de", 2), ssize_t(2));
    QVERIFY(QTest::qWaitFor([&] { return events > 0; }, 5000));
    QCOMPARE(got, QByteArray("abcde"));

    // Bytes the tool sends reach the line.
    QVERIFY(port.write(QByteArray("PROGRAM")));
    QByteArray line;
    // Bytes are collected across polls because the seven bytes may come back in more than one
    // read.
    QVERIFY(QTest::qWaitFor([&] {
        char b[16];
        const ssize_t n = ::read(master, b, sizeof b);
        if (n > 0)
            line.append(b, int(n));
        return line.size() >= 7;
    }, 5000));
    QCOMPARE(line, QByteArray("PROGRAM"));
    port.close();
    QVERIFY(!port.isOpen());
    ::close(master);
}

void TestPorts::openFailureNamesPortAndReason()
{
    QtSerialPort port;
    // A path that does not exist must give an error naming both the path and the reason.
    port.setConfig(PortConfig{QStringLiteral("/dev/lx904p-no-such-port"), FlowNone, kLineSettings});
    const Status st = port.open();
    QVERIFY(!st.ok);
    QVERIFY(st.error.contains(QLatin1String("/dev/lx904p-no-such-port")));
    QVERIFY(st.error.contains(QLatin1String("no such port")));

    // /dev/null exists, so this open fails only because parity q is invalid, and the error must
    // quote the settings text.
    port.setConfig(PortConfig{QStringLiteral("/dev/null"), FlowNone, QStringLiteral("9600,q,8,1")});
    const Status bad = port.open();
    QVERIFY(!bad.ok);
    QVERIFY(bad.error.contains(QLatin1String("9600,q,8,1")));

    // The permission hint names the group to join.
    const QString text = openFailureText(QStringLiteral("/proc/version"), QSerialPort::PermissionError,
                                         QStringLiteral("Permission denied"));
    // The group hint is expected only when this process cannot write the file; a process that can
    // write it, such as one run as root, is not checked for the hint.
    if (access("/proc/version", W_OK) != 0)
        QVERIFY(text.contains(QLatin1String("dialout")));
    QVERIFY(text.contains(QLatin1String("Permission denied")));
}

namespace {
// A pseudo-terminal held open for a test; its device name in `name`.
struct Pty {
    // Members are initialised in declaration order, and name reads master, so master must stay
    // first. An empty name means the pseudo-terminal could not be set up.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    QString name = master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0
                       ? QString::fromLocal8Bit(ptsname(master))
                       : QString();
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
    }
};
} // namespace

void TestPorts::oneDeviceUnderTwoNames_data()
{
    // A and B are two pseudo-terminals, LINK a symbolic link "link" to A, DIR
    // the folder holding LINK and DIRNAME its name; MISSING names nothing.
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<int>("repeated");
    QTest::addColumn<int>("earlier");
    // repeated is the index of the later entry that names the same device as an earlier one, and
    // earlier is that earlier index; both are -1 when no device repeats. In row three, LINK
    // resolves to A at index 1, so the result is 2 and 1.
    QTest::newRow("two devices") << QStringList{"A", "B"} << -1 << -1;
    QTest::newRow("a link and its target") << QStringList{"LINK", "A"} << 1 << 0;
    QTest::newRow("the target after another device") << QStringList{"B", "A", "LINK"} << 2 << 1;
    QTest::newRow("a path through ..") << QStringList{"A", "DIR/../DIRNAME/link"} << 1 << 0;
    // A name that does not exist still repeats when the same name appears twice. Once, next to a
    // real device, it matches nothing.
    QTest::newRow("a missing name twice") << QStringList{"MISSING", "B", "MISSING"} << 2 << 0;
    QTest::newRow("a missing name and a device") << QStringList{"MISSING", "A"} << -1 << -1;
}

void TestPorts::oneDeviceUnderTwoNames()
{
    QFETCH(QStringList, ports);
    QFETCH(int, repeated);
    QFETCH(int, earlier);
    const Pty a, b;
    QVERIFY(!a.name.isEmpty() && !b.name.isEmpty());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::link(a.name, dir.filePath(QStringLiteral("link"))));
    for (QString &p : ports) {
        // DIRNAME is replaced before DIR, because DIR is its prefix and would otherwise break it
        // apart.
        p.replace(QLatin1String("DIRNAME"), QFileInfo(dir.path()).fileName());
        p.replace(QLatin1String("DIR"), dir.path());
        p.replace(QLatin1String("LINK"), dir.filePath(QStringLiteral("link")));
        p.replace(QLatin1String("MISSING"), dir.filePath(QStringLiteral("missing")));
        // A and B are swapped only when they are the whole entry, so letters inside real paths are
        // left alone.
        if (p == QLatin1String("A"))
            p = a.name;
        else if (p == QLatin1String("B"))
            p = b.name;
    }
    int first = -1;
    QCOMPARE(repeatedPort(ports, &first), repeated);
    QCOMPARE(first, earlier);
}

namespace {
// The number of a process that has ended.
qint64 endedPid()
{
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    p.waitForFinished(10000);
    // /bin/true is waited for, so that any id it reports belongs to a process that has ended. The
    // code falls back to 999999 when no positive id is reported.
    return p.processId() > 0 ? p.processId() : 999999;
}
QByteArray lockFor(qint64 pid)
{
    // Lock lines are the pid, a program name and this host's name, each ending in a newline;
    // lockHolder reads the pid back, as the checks below show.
    return QByteArray::number(pid) + "\nlx904p-cli\n" + QSysInfo::machineHostName().toLocal8Bit() + "\n";
}
} // namespace

void TestPorts::staleLockIsTakenOver()
{
    const Pty pty;
    QVERIFY(!pty.name.isEmpty());
    const QString lock = serialLockFile(pty.name);
    QVERIFY(!lock.isEmpty());
    const qint64 ended = endedPid();
    {
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lockFor(ended));
    }
    const LockHolder stale = lockHolder(lock);
    QVERIFY(stale.exists && stale.ended);
    QCOMPARE(stale.pid, ended);

    QtSerialPort port;
    port.setConfig(PortConfig{pty.name, FlowNone, kLineSettings});
    // Opening the port takes over the stale lock, rewrites it with this process's pid, and close
    // must delete it.
    const Status st = port.open();
    QVERIFY2(st.ok, qPrintable(st.error));
    // The lock is this process's now, at the place it is looked for.
    const LockHolder held = lockHolder(lock);
    QVERIFY(held.exists && !held.ended);
    QCOMPARE(held.pid, qint64(QCoreApplication::applicationPid()));
    port.close();
    QVERIFY(!QFile::exists(lock));
}

void TestPorts::staleLockOfAnotherUserIsNamed()
{
    // Only root can switch the effective user back and forth with seteuid.
    if (::geteuid() != 0)
        QSKIP("needs root to leave a lock as one user and open the port as another");
    const Pty pty;
    QVERIFY(!pty.name.isEmpty());
    // Mode 0666 lets the unprivileged user still open the slave, so the lock is the only thing
    // that can make open fail.
    QVERIFY(::chmod(QFile::encodeName(pty.name).constData(), 0666) == 0);
    const QString lock = serialLockFile(pty.name);
    {
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lockFor(endedPid()));
    }
    QtSerialPort port;
    port.setConfig(PortConfig{pty.name, FlowNone, kLineSettings});
    QVERIFY(::seteuid(65534) == 0);  // nobody: may not remove root's file in the shared lock folder
    const Status st = port.open();
    // Root is restored, and the lock removed, before any check that could end the test early while
    // it runs as nobody.
    QVERIFY(::seteuid(0) == 0);
    QFile::remove(lock);
    QVERIFY(!st.ok);
    // The error must name the lock file, say its holder has ended, and name root as its owner.
    QVERIFY2(st.error.contains(lock) && st.error.contains(QLatin1String("which has ended"))
                 && st.error.contains(QLatin1String("root")),
             qPrintable(st.error));
}

// Builds main on QCoreApplication without a GUI, which gives the event loop that qWait and the
// port's events rely on. The moc include supplies the meta-object for a Q_OBJECT class defined in
// this .cpp.
QTEST_GUILESS_MAIN(TestPorts)
#include "test_ports.moc"
