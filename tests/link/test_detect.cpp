// Finding the radio: several ports probed at once with the identification
// exchange only, each port's answer or the reason it has none, and a port
// another program holds left untouched.

#include "link/detect.h"
#include "link/protocol.h"
#include "link/qtserialport.h"
#include "sim/simradio.h"
#include "support/linkfakes.h"
#include "support/testenv.h"
#include "state/lang.h"

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace lx;
using namespace lx::link;
using namespace lx::test;

// Registered so QTest data columns can hold simulator options.
Q_DECLARE_METATYPE(lx::sim::SimOptions)

namespace {

// Radios on fake lines, one per port, all on one manual clock.
struct Bench {
    // One simulator per option; the finished callback only counts its calls.
    explicit Bench(const QList<sim::SimOptions> &radios)
    {
        for (const sim::SimOptions &o : radios)
            this->radios.push_back(std::make_unique<sim::SimRadio>(o));
        detector.finished = [this] { ++finishedCalls; };
    }
    // Called by the detector for each device it opens; the nth port made is tied to the nth radio,
    // so it must not be called more times than there are radios.
    std::unique_ptr<SerialPort> makePort()
    {
        const std::size_t i = ports.size();
        auto p = std::make_unique<FakePort>(clock);
        sim::SimRadio *radio = radios[i].get();
        // Each frame the port writes goes to its radio, and the radio's reply comes back on the
        // line.
        p->peer = [radio](const QByteArray &frame) { return radio->feed(frame); };
        ports.push_back(p.get());
        return p;
    }
    // The names only need to be distinct, one per radio; the fake ports report them back in the
    // results.
    QStringList devices() const
    {
        QStringList d;
        for (std::size_t i = 0; i < radios.size(); ++i)
            d << QStringLiteral("/nonexistent/lx-probe%1").arg(i);
        return d;
    }

    ManualClock clock;
    std::vector<std::unique_ptr<sim::SimRadio>> radios;
    std::vector<FakePort *> ports;
    // Declared after the clock, radios and ports, so those exist before the detector is built and
    // before its factory runs.
    PortDetector detector{clock, [this] { return makePort(); }};
    int finishedCalls = 0;
};

// The defaults give a plain cable, no password, a radio that answers, band 16 and version V100.
sim::SimOptions radio(bool echo = false, const QByteArray &password = {}, bool silent = false, int band = 16,
                      const QString &version = QStringLiteral("V100"))
{
    sim::SimOptions o;
    o.echo = echo;
    o.password = password;
    o.silent = silent;
    o.band = band;
    o.version = version;
    return o;
}

// True for block read and block write frames, which identification must never send.
bool isBlockFrame(const QByteArray &frame)
{
    return !frame.isEmpty() && (frame[0] == kBlockReadTag || frame[0] == kBlockWriteTag);
}

} // namespace

class TestDetect : public QObject {
    Q_OBJECT
private slots:
    void eachPortAnswersAlone_data();
    void eachPortAnswersAlone();
    void allPortsAtOnce();
    void targets_data();
    void targets();
    void openFailureNamesTheReason();
    void heldPortIsBusyAndUntouched();
    void linesInBothLanguages();
};

void TestDetect::eachPortAnswersAlone_data()
{
    QTest::addColumn<sim::SimOptions>("options");
    QTest::addColumn<bool>("answers");
    QTest::newRow("plain cable") << radio() << true;
    QTest::newRow("echoing cable") << radio(true) << true;
    QTest::newRow("radio with a password") << radio(false, "1234") << true;
    QTest::newRow("echo and password, other band and version")
        << radio(true, "12", false, 0, QStringLiteral("V101")) << true;
    QTest::newRow("silent radio") << radio(false, {}, true) << false;
    QTest::newRow("silent radio behind an echoing cable") << radio(true, {}, true) << false;
}

void TestDetect::eachPortAnswersAlone()
{
    QFETCH(sim::SimOptions, options);
    QFETCH(bool, answers);
    Bench b({options});
    QVERIFY(b.detector.start(b.devices()));
    QVERIFY(b.clock.runUntilIdle());
    QCOMPARE(b.finishedCalls, 1);
    QVERIFY(!b.detector.running());
    // value(0) gives a default result when there is none, so the outcome check below fails instead
    // of crashing.
    const ProbeResult r = b.detector.results().value(0);
    QCOMPARE(r.outcome, answers ? ProbeOutcome::Radio : ProbeOutcome::NoAnswer);
    QCOMPARE(b.detector.found(), answers);
    if (answers) {
        // The identification must report back what the simulator was set up with.
        QCOMPARE(r.ident.model, options.model);
        QCOMPARE(r.ident.bandIndex, options.band);
        QCOMPARE(r.ident.version, options.version);
    }
    // Identification only: no block asked for or written, the password never
    // read, and the radio out of programming mode with the port closed.
    const FakePort &port = *b.ports[0];
    QVERIFY(std::none_of(port.written.begin(), port.written.end(), isBlockFrame));
    // The program frame was sent and the end frame was sent last, so the radio leaves programming
    // mode.
    QVERIFY(port.written.contains(kProgramFrame));
    QCOMPARE(port.written.last(), kEndFrame);
    QCOMPARE(b.radios[0]->blockFrames(), 0);
    QVERIFY(!b.radios[0]->inSession());
    QVERIFY(!port.isOpen());
}

void TestDetect::allPortsAtOnce()
{
    // Four radios: plain, echoing, with a password, and silent.
    Bench b({radio(), radio(true), radio(false, "1234"), radio(false, {}, true)});
    QVERIFY(b.detector.start(b.devices()));
    // Every port has its handshake before any reply can have come back.
    for (FakePort *p : b.ports) {
        QVERIFY(!p->writeTimes.isEmpty());
        QCOMPARE(p->writeTimes.first(), 0);
    }
    QVERIFY(b.clock.runUntilIdle());
    QCOMPARE(b.finishedCalls, 1);
    const QList<ProbeResult> &r = b.detector.results();
    QCOMPARE(r.size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(r[i].outcome, ProbeOutcome::Radio);
    QCOMPARE(r[3].outcome, ProbeOutcome::NoAnswer);
    // Results keep the order of the devices passed in.
    QCOMPARE(r[2].device, b.devices()[2]);

    // The whole search lasts as long as the silent port alone.
    Bench alone({radio(false, {}, true)});
    QVERIFY(alone.detector.start(alone.devices()));
    QVERIFY(alone.clock.runUntilIdle());
    QCOMPARE(b.ports[3]->writeTimes.last(), alone.ports[0]->writeTimes.last());
    for (FakePort *p : b.ports)
        QVERIFY(p->writeTimes.last() <= alone.ports[0]->writeTimes.last());
    // A second search may start once the first is over, with fresh results.
    QVERIFY(b.detector.start({}));
    QCOMPARE(b.finishedCalls, 2);
    QVERIFY(b.detector.results().isEmpty());
}

void TestDetect::targets_data()
{
    QTest::addColumn<QStringList>("usb");
    QTest::addColumn<QStringList>("other");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("expected");
    // Only ports flagged as USB are probed unasked, and in sorted order; /dev/ttyS ports are left
    // out.
    QTest::newRow("USB devices sorted, on-board ports left out")
        << QStringList{"/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyUSB0"} << QStringList{"/dev/ttyS0", "/dev/ttyS1"}
        << QStringList{} << QStringList{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1"};
    // Named ports follow the USB devices in the order given, even an on-board port that is
    // present.
    QTest::newRow("a named pseudo-terminal and on-board port are added")
        << QStringList{"/dev/ttyUSB0"} << QStringList{"/dev/ttyS0"} << QStringList{"/dev/pts/7", "/dev/ttyS0"}
        << QStringList{"/dev/ttyUSB0", "/dev/pts/7", "/dev/ttyS0"};
    // Each device appears once, whether it is named again or named twice.
    QTest::newRow("a USB device named again is probed once")
        << QStringList{"/dev/ttyUSB0"} << QStringList{} << QStringList{"/dev/ttyUSB0", "/dev/pts/3", "/dev/pts/3"}
        << QStringList{"/dev/ttyUSB0", "/dev/pts/3"};
    // An on-board port alone, with nothing named, gives no targets.
    QTest::newRow("nothing present, nothing named") << QStringList{} << QStringList{"/dev/ttyS0"} << QStringList{}
                                                    << QStringList{};
}

void TestDetect::targets()
{
    QFETCH(QStringList, usb);
    QFETCH(QStringList, other);
    QFETCH(QStringList, named);
    QFETCH(QStringList, expected);
    QList<PresentPort> present;
    for (const QString &d : usb)
        present << PresentPort{d, true};
    for (const QString &d : other)
        present << PresentPort{d, false};
    QCOMPARE(probeTargets(present, named), expected);
}

void TestDetect::openFailureNamesTheReason()
{
    ManualClock clock;
    FakePort *made = nullptr;
    PortDetector d(clock, [&] {
        auto p = std::make_unique<FakePort>(clock);
        // Every port this factory makes fails to open with this message.
        p->openResult = Status::failure(QStringLiteral("/nonexistent/lx-gone: no such port (No such file)"));
        made = p.get();
        return p;
    });
    QVERIFY(d.start({QStringLiteral("/nonexistent/lx-gone")}));
    QVERIFY(clock.runUntilIdle());
    QVERIFY(made);
    // A port that failed to open was sent nothing.
    QVERIFY(made->written.isEmpty());
    const ProbeResult r = d.results().value(0);
    QCOMPARE(r.outcome, ProbeOutcome::Failed);
    // The reason is the port's message without the device prefix: "/nonexistent/lx-gone: no such
    // port (No such file)" becomes "no such port (No such file)".
    QCOMPARE(r.reason, QStringLiteral("no such port (No such file)"));
    QVERIFY(!d.found());
}

// A port another program has open (its lock taken) is reported busy, and not
// one byte reaches its line.
void TestDetect::heldPortIsBusyAndUntouched()
{
    // A real pseudo-terminal gives a slave device that a real serial port can open and lock.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    // With no lock folder a port cannot be marked as held, so the test is skipped.
    if (serialLockFile(slave).isEmpty()) {
        ::close(master);
        QSKIP("no lock folder for serial ports here");
    }
    QtSerialPort holder;
    holder.setConfig(PortConfig{slave});
    // The holder opens the slave first and so takes its lock.
    QVERIFY2(holder.open(), qPrintable(slave));

    QtTimerSource timers;
    // Real timers here, so the test waits in the event loop for up to five seconds.
    PortDetector d(timers);
    bool done = false;
    d.finished = [&] { done = true; };
    QVERIFY(d.start({slave}));
    QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
    QCOMPARE(d.results().value(0).outcome, ProbeOutcome::Busy);

    ::fcntl(master, F_SETFL, O_NONBLOCK);
    QTest::qWait(50);
    char buf[64];
    QCOMPARE(::read(master, buf, sizeof buf), ssize_t(-1));
    holder.close();
    ::close(master);
}

void TestDetect::linesInBothLanguages()
{
    TestAppDir app;
    AppState s;
    app.init(s);
    // Device, outcome, then two empty members filled in below or left unused.
    ProbeResult radioAt{QStringLiteral("/dev/ttyUSB0"), ProbeOutcome::Radio, {}, {}};
    radioAt.ident.model = QStringLiteral("LX904P");
    radioAt.ident.bandIndex = 16;
    radioAt.ident.version = QStringLiteral("V100");
    // The model is shown as LX-904P and the band by its text from BandTextOf.
    QCOMPARE(probeText(s, radioAt),
             QStringLiteral("/dev/ttyUSB0: LX-904P, band %1, version V100").arg(BandTextOf(16)));
    QCOMPARE(probeText(s, {QStringLiteral("/dev/pts/4"), ProbeOutcome::NoAnswer, {}, {}}),
             QStringLiteral("/dev/pts/4: no answer"));
    QCOMPARE(probeText(s, {QStringLiteral("/dev/ttyUSB1"), ProbeOutcome::PermissionDenied, {}, {}}),
             QStringLiteral("/dev/ttyUSB1: permission denied: add yourself to the dialout group"));
    radioAt.ident.bandIndex = 250;  // no band of the table: its number
    QVERIFY(probeText(s, radioAt).contains(QLatin1String("band 250,")));

    // After switching to language number 2 the busy line keeps the device first and carries the
    // Chinese word for "in use".
    s.language.number = 2;
    s.language.fileName = languageFileName(2);
    const QString zh = probeText(s, {QStringLiteral("/dev/ttyUSB1"), ProbeOutcome::Busy, {}, {}});
    QVERIFY(zh.startsWith(QLatin1String("/dev/ttyUSB1")));
    QVERIFY2(zh.contains(QStringLiteral("占用")), qPrintable(zh));
}

QTEST_GUILESS_MAIN(TestDetect)
#include "test_detect.moc"
