// lx904p-cli detect against simulated radios on pseudo-terminals: each radio
// named with its model, band and version, each other port with the reason it
// has none, and the exit status telling whether any radio answered.

#include "link/qtserialport.h"
#include "model/band.h"
#include "simprocess.h"
#include "support/testenv.h"

#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace lx;
using namespace lx::test;

namespace {

// A pseudo-terminal whose far end nobody reads from or answers on.
class QuietLine {
public:
    QuietLine()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            device_ = QString::fromLocal8Bit(::ptsname(master_));
    }
    ~QuietLine()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    QString device() const { return device_; }
    // What the probe sent down the line.
    QByteArray received() const
    {
        QByteArray all;
        char buf[256];
        for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;)
            all.append(buf, int(n));
        return all;
    }

private:
    int master_ = -1;
    QString device_;
};

QString lineFor(const QString &out, const QString &device)
{
    for (const QString &l : out.split(QLatin1Char('\n')))
        if (l.startsWith(device + QLatin1Char(':')) || l.startsWith(device + QChar(0xFF1A)))
            return l;
    return {};
}

} // namespace

class TestCliDetect : public QObject {
    Q_OBJECT
private slots:
    void threeRadiosAndTwoPortsWithout();
    void noRadioExitsOne_data();
    void noRadioExitsOne();
    void badUsage_data();
    void badUsage();
};

void TestCliDetect::threeRadiosAndTwoPortsWithout()
{
    TestAppDir app;
    Sim plain({QStringLiteral("--band"), QStringLiteral("0"), QStringLiteral("--version"), QStringLiteral("V101")});
    Sim echo({QStringLiteral("--echo")});
    Sim locked({QStringLiteral("--password"), QStringLiteral("1234"), QStringLiteral("--model"), QStringLiteral("LX904P")});
    QVERIFY(!plain.port().isEmpty() && !echo.port().isEmpty() && !locked.port().isEmpty());
    QuietLine quiet, held;
    QVERIFY(!quiet.device().isEmpty() && !held.device().isEmpty());
    // Another program has this one open.
    link::QtSerialPort holder;
    holder.setConfig(link::PortConfig{held.device()});
    QVERIFY(holder.open());

    const CliRun r = runCli(app.appDir(), {"detect", "--port", plain.port(), "--port", echo.port(), "--port",
                                           locked.port(), "--port", quiet.device(), "--port", held.device()});
    QCOMPARE(r.code, 0);
    QCOMPARE(lineFor(r.out, plain.port()),
             QStringLiteral("%1: LX-904P, band %2, version V101").arg(plain.port(), BandTextOf(0)));
    QCOMPARE(lineFor(r.out, echo.port()),
             QStringLiteral("%1: LX-904P, band %2, version V100").arg(echo.port(), BandTextOf(16)));
    QCOMPARE(lineFor(r.out, locked.port()),
             QStringLiteral("%1: LX-904P, band %2, version V100").arg(locked.port(), BandTextOf(16)));
    QCOMPARE(lineFor(r.out, quiet.device()), quiet.device() + QStringLiteral(": no answer"));
    QCOMPARE(lineFor(r.out, held.device()), held.device() + QStringLiteral(": busy"));
    // The quiet line heard the handshake tries and the end, and nothing else;
    // the held one heard nothing at all.
    QCOMPARE(quiet.received(), QByteArray("PROGRAM").repeated(4) + "END");
    QVERIFY(held.received().isEmpty());
    holder.close();

    // The radio was left ready for a transfer: a read still works.
    QTemporaryDir out;
    const CliRun read = runCli(app.appDir(), {"read", "--port", echo.port(), "-o", out.filePath("r.dat"), "--yes"});
    QVERIFY2(read.code == 0, qPrintable(read.err));
}

void TestCliDetect::noRadioExitsOne_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English") << "en" << ": no answer";
    QTest::newRow("Chinese") << "zh" << QStringLiteral("：无应答");
}

void TestCliDetect::noRadioExitsOne()
{
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    TestAppDir app;
    QuietLine quiet;
    const CliRun r = runCli(app.appDir(), {"--lang", lang, "detect", "--port", quiet.device()});
    QCOMPARE(r.code, 1);
    QCOMPARE(lineFor(r.out, quiet.device()), quiet.device() + expected);
}

void TestCliDetect::badUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("a file") << QStringList{"detect", "radio.dat"};
    QTest::newRow("an unknown option") << QStringList{"detect", "--yes"};
    QTest::newRow("--port without a device") << QStringList{"detect", "--port"};
    QTest::newRow("--port empty") << QStringList{"detect", "--port", ""};
}

void TestCliDetect::badUsage()
{
    QFETCH(QStringList, args);
    TestAppDir app;
    const CliRun r = runCli(app.appDir(), args);
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliDetect)
#include "test_cli_detect.moc"
