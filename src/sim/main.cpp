// lx904p-sim: a simulated LX_904P on a pseudo-terminal (or a given serial
// device). It prints "PORT <device>" first, then serves transfers until it is
// stopped (SIGTERM, SIGINT).

#include "codec/image_codec.h"
#include "codec/imagemap.h"
#include "link/infoimage.h"
#include "link/protocol.h"
#include "model/band.h"
#include "state/fileio.h"
#include "state/newconfig.h"
#include "state/appstate.h"
#include "state/datafile.h"
#include "sim/simradio.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

using namespace lx;
using namespace lx::sim;
using Clock = std::chrono::steady_clock;

namespace {

// Set only by onSignal and read in the main loop's condition; volatile sig_atomic_t is the type a
// signal handler may write.
volatile std::sig_atomic_t g_stop = 0;
// Only raises the flag. The loop notices it within one poll timeout of 50 ms.
void onSignal(int)
{
    g_stop = 1;
}

// Prints the reason on stderr and returns the exit code for main to hand back: 2 for bad options
// or input files, 1 when the line cannot be opened.
int fail(const QString &msg, int code = 1)
{
    std::fprintf(stderr, "lx904p-sim: %s\n", qPrintable(msg));
    return code;
}

// Base 0 accepts C-style prefixes, so "0x1F" gives 31 and "200" gives 200. Text that does not
// parse, or a value above 255, is refused, and out is then left untouched.
bool parseByte(const QString &text, Byte &out)
{
    bool ok = false;
    const uint v = text.trimmed().toUInt(&ok, 0);
    if (!ok || v > 255)
        return false;
    out = Byte(v);
    return true;
}

// Merges every use of the option: "--drop-reply 3,5 --drop-reply 9" gives {3, 5, 9}. Empty parts
// are skipped, so "3,,5" passes. Zero, a negative number or a non-number refuses the whole list,
// though out may already hold the numbers before it.
bool parseList(const QStringList &values, QSet<int> &out)
{
    for (const QString &v : values)
        for (const QString &part : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = part.trimmed().toInt(&ok);
            if (!ok || n < 1)
                return false;
            out.insert(n);
        }
    return true;
}

// Sets raw bytes at 9600 baud both ways, with modem lines ignored and the receiver on. If the
// attributes cannot be read, the device is left as it is.
void setRaw(int fd)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return;
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    t.c_cflag |= CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &t);
}

// A 9600-baud line carries a byte (start, 8 data, stop bits) in 10/9600 s.
constexpr auto kByteTime = std::chrono::microseconds(10'000'000 / 9600);

// One end of the simulated wire. When paced, inFree and outFree are the times the incoming and
// outgoing sides next become free, so new bytes queue behind those still on the wire.
struct Line {
    int fd = -1;
    bool paced = false;
    Clock::time_point inFree{}, outFree{};

    // Bytes read now took their time on the wire before the radio has them.
    void arrived(qsizetype n)
    {
        // Unpaced, bytes that were read reach the radio at once.
        if (!paced)
            return;
        // kByteTime is 10,000,000 / 9600 = 1041 us after integer division. A 10-byte read on an
        // idle line therefore sleeps about 10.4 ms, and a second read right after waits behind the
        // first.
        inFree = std::max(Clock::now(), inFree) + kByteTime * n;
        std::this_thread::sleep_until(inFree);
    }
    void send(const QByteArray &bytes)
    {
        // A line clocks the bytes of a reply back to back: each one's time is
        // counted from the start of the reply, so a late wake-up for one byte
        // does not delay the ones after it.
        if (paced)
            outFree = std::max(Clock::now(), outFree);
        // Counts bytes already given their wire time. A write retried after EINTR then sleeps to
        // the same instant instead of adding another byte time.
        qsizetype timed = 0;  // bytes whose wire time has passed
        for (qsizetype i = 0; i < bytes.size();) {
            // Unpaced, the whole rest goes in one write, and a partial write carries on from where
            // it stopped; paced, each write carries one byte.
            qsizetype chunk = bytes.size() - i;
            if (paced) {
                chunk = 1;
                if (timed == i) {
                    // For example, a three-byte reply on an idle line goes out about 1041, 2082
                    // and 3123 us after the reply starts.
                    outFree += kByteTime;
                    ++timed;
                }
                std::this_thread::sleep_until(outFree);
            }
            const ssize_t w = ::write(fd, bytes.constData() + i, size_t(chunk));
            // An interrupted write is retried for the same byte.
            if (w < 0 && errno == EINTR)
                continue;
            // The line is non-blocking, so a full buffer fails with EAGAIN and also ends up here,
            // dropping the rest of the reply.
            if (w <= 0)
                return;  // nobody reads: the bytes are lost, as on a real line
            i += w;
        }
    }
};

// Writes exactly kImageSize bytes of the radio's image. A failure is reported on stderr, and the
// caller goes on.
bool saveImage(const QString &path, const SimRadio &radio)
{
    const QByteArray bytes(reinterpret_cast<const char *>(radio.image.data()), kImageSize);
    const Status st = writeFileAtomically(path, bytes);
    if (!st)
        std::fprintf(stderr, "lx904p-sim: cannot save %s: %s\n", qPrintable(path), qPrintable(st.error));
    return st.ok;
}

// A radio that holds a fresh configuration of its band, like one from the factory.
void defaultImage(SimRadio &radio, const SimOptions &o)
{
    // Builds and encodes a new configuration for the chosen model and band. The model name and
    // version text are then overwritten with the bytes identReply holds at its model and version
    // offsets, so the image agrees with the identify reply. The band index and both feature bytes
    // come from the options.
    AppState s;
    s.paths = resolveAppPaths();
    s.band.modelName = o.model;
    SetBandFromIndex(s.band, o.band);
    NewConfiguration(s);
    const codec::Image image = codec::encode(s.WorkData, s.band);
    std::copy(image.begin(), image.end(), radio.image.begin());
    const QByteArray ident = radio.identReply();
    for (int i = 0; i < img::kModelNameLen; ++i)
        radio.image[std::size_t(img::kModelName + i)] = Byte(ident[link::kIdentModel + i]);
    radio.image[img::kBandIndex] = Byte(o.band);
    for (int i = 0; i < img::kVersionTextLen; ++i)
        radio.image[std::size_t(img::kVersionText + i)] = Byte(ident[link::kIdentVersion + i]);
    radio.image[img::kFeatureByte] = o.features;
    radio.image[img::kIdentExtra] = o.features2;
}

void defaultInfo(SimRadio &radio, const QByteArray &serial)
{
    // Copies a text up to its end and writes a zero byte after it: a four-character text fills
    // offset to offset+3, with the zero at offset+4. The area's other bytes stay as they were.
    auto put = [&](int offset, const char *text) {
        for (int i = 0; text[i]; ++i)
            radio.info[std::size_t(offset + i)] = Byte(text[i]);
        radio.info[std::size_t(offset + int(std::strlen(text)))] = 0;
    };
    put(link::kInfoSalesArea, "0595");
    put(link::kInfoBatchNo, "01-1-E-1");
    put(link::kInfoCustomerCode, "001A");
    put(link::kInfoSerialNo, serial.constData());
    put(link::kInfoFactoryDate, "2024-01-15");
    put(link::kInfoDealerCode, "SIMULATOR");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "A simulated LX_904P radio on a pseudo-terminal. Prints \"PORT <device>\" first.\n"
        "Fault options take block-frame numbers ('R' and 'W' frames counted from 1 over the\n"
        "radio's life; the password-block read of a transfer is one of them), comma-separated."));
    p.addHelpOption();
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("Serve on this serial device instead of a new pseudo-terminal."), QStringLiteral("DEV"));
    const QCommandLineOption image(QStringLiteral("image"), QStringLiteral("The 5120-byte memory image to start with."), QStringLiteral("F"));
    const QCommandLineOption info(QStringLiteral("info"), QStringLiteral("The 512-byte radio-information area to start with."), QStringLiteral("F"));
    const QCommandLineOption save(QStringLiteral("save"), QStringLiteral("Write the image here after each completed write and on exit."), QStringLiteral("F"));
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Model name (LX904P)."), QStringLiteral("M"), QStringLiteral("LX904P"));
    // Unless told otherwise the radio is of the band a new configuration has,
    // so a fresh configuration can be written to it as it is.
    const QString newBand = QString::number(BandState().index());
    const QCommandLineOption band(QStringLiteral("band"), QStringLiteral("Band index (%1).").arg(newBand), QStringLiteral("N"), newBand);
    const QCommandLineOption bandOf(QStringLiteral("band-of"), QStringLiteral("Take the band of this configuration file (.dat) instead of --band."), QStringLiteral("F"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Radio version (V100)."), QStringLiteral("V"), QStringLiteral("V100"));
    const QCommandLineOption features(QStringLiteral("features"), QStringLiteral("Feature byte (0)."), QStringLiteral("B"), QStringLiteral("0"));
    const QCommandLineOption features2(QStringLiteral("features2"), QStringLiteral("Second feature byte (0)."), QStringLiteral("B"), QStringLiteral("0"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Programming password, up to 4 characters (a test tool: prefer --password-file)."), QStringLiteral("P"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"), QStringLiteral("Read the programming password from the first line of F."), QStringLiteral("F"));
    const QCommandLineOption echo(QStringLiteral("echo"), QStringLiteral("The cable returns every byte sent."));
    const QCommandLineOption baudDelay(QStringLiteral("baud-delay"), QStringLiteral("Pace the bytes as a 9600-baud line would."));
    const QCommandLineOption dropReply(QStringLiteral("drop-reply"), QStringLiteral("Do not answer block frame N."), QStringLiteral("N,..."));
    const QCommandLineOption badChecksum(QStringLiteral("bad-checksum"), QStringLiteral("Answer block read N with a wrong checksum."), QStringLiteral("N,..."));
    const QCommandLineOption wrongAddress(QStringLiteral("wrong-address"), QStringLiteral("Answer block read N for another address."), QStringLiteral("N,..."));
    const QCommandLineOption nakWrite(QStringLiteral("nak-write"), QStringLiteral("Answer block write N with 0x0A (resend)."), QStringLiteral("N,..."));
    const QCommandLineOption corruptWrite(QStringLiteral("corrupt-write"), QStringLiteral("Acknowledge block write N but store it with its first byte inverted."), QStringLiteral("N,..."));
    const QCommandLineOption ignoreHandshakes(QStringLiteral("ignore-handshakes"), QStringLiteral("Ignore the first N handshakes."), QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption replyDelay(QStringLiteral("reply-delay"), QStringLiteral("The radio answers MS after the cable's echo, in a read of its own (0)."), QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption serial(QStringLiteral("serial"), QStringLiteral("The serial number in the radio-information area (SIM0000001), up to 16 characters."), QStringLiteral("S"), QStringLiteral("SIM0000001"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Report each session on stderr."));
    p.addOptions({device, image, info, save, model, band, bandOf, version, features, features2, password, passwordFile,
                  echo, baudDelay, dropReply, badChecksum, wrongAddress, nakWrite, corruptWrite, ignoreHandshakes, silent,
                  replyDelay, serial, verbose});
    // Unknown options and missing values end here with exit code 2.
    if (!p.parse(app.arguments()))
        return fail(p.errorText(), 2);
    // --help-all is Qt's (it adds the options every Qt program takes); none of
    // those apply here, so both print the same help and start nothing.
    if (p.isSet(QStringLiteral("help")) || p.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(p.helpText()), stdout);
        return 0;
    }
    // The simulator takes no positional arguments; any one is an error.
    if (!p.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument %1").arg(p.positionalArguments().first()), 2);

    SimOptions o;
    o.model = p.value(model);
    bool ok = false;
    // The band travels as a single byte of the image, so only 0..255 is accepted.
    o.band = p.value(band).toInt(&ok);
    if (!ok || o.band < 0 || o.band > 255)
        return fail(QStringLiteral("--band needs a number from 0 to 255"), 2);
    // --band has a default, and isSet is true only when the option was given on the command line.
    // So only an explicit --band clashes with --band-of.
    if (p.isSet(bandOf)) {
        if (p.isSet(band))
            return fail(QStringLiteral("--band and --band-of both name the band; give one"), 2);
        QByteArray b;
        Configuration d;
        QString why;
        if (const Status st = readFile(p.value(bandOf), b, kDataFileSize + 1); !st)
            return fail(st.error, 2);
        if (!recordFromBytes(b, d, &why))
            return fail(QStringLiteral("%1: %2").arg(p.value(bandOf), why), 2);
        // The record's band index is range-checked again because it becomes the byte the radio
        // reports.
        o.band = d.ModelInfo.BandIdx;
        if (o.band < 0 || o.band > 255)
            return fail(QStringLiteral("%1 holds band index %2, not one a radio reports").arg(p.value(bandOf)).arg(o.band), 2);
    }
    o.version = p.value(version);
    if (!parseByte(p.value(features), o.features) || !parseByte(p.value(features2), o.features2))
        return fail(QStringLiteral("--features needs a byte value (0..255 or 0x..)"), 2);
    if (p.isSet(passwordFile)) {
        // A password is a few characters: a pipe, a device or a huge file is refused.
        QByteArray bytes;
        // Only the first line counts, trimmed: a file holding "ab12" and a newline gives the
        // password ab12.
        if (const Status st = readFile(p.value(passwordFile), bytes, 4096); !st)
            return fail(QStringLiteral("cannot read %1").arg(st.error), 2);
        o.password = bytes.left(bytes.indexOf('\n')).trimmed();
    } else if (p.isSet(password)) {
        o.password = p.value(password).toLatin1();
    }
    // The same bound applies whether the password came from a file or from --password; an empty
    // password passes.
    if (o.password.size() > link::kInfoPasswordLen)
        return fail(QStringLiteral("the password has at most 4 characters"), 2);
    // The cable's echo is sent here, apart from the radio's reply, so that the
    // reply can come a little later as it does from a real radio.
    const bool cableEcho = p.isSet(echo);
    o.echo = false;
    o.silent = p.isSet(silent);
    // At most ten seconds of extra delay per reply.
    const int replyDelayMs = p.value(replyDelay).toInt(&ok);
    if (!ok || replyDelayMs < 0 || replyDelayMs > 10000)
        return fail(QStringLiteral("--reply-delay needs milliseconds from 0 to 10000"), 2);
    // Any count of 0 or more is accepted.
    o.ignoreHandshakes = p.value(ignoreHandshakes).toInt(&ok);
    if (!ok || o.ignoreHandshakes < 0)
        return fail(QStringLiteral("--ignore-handshakes needs a count"), 2);
    if (!parseList(p.values(dropReply), o.dropReply) || !parseList(p.values(badChecksum), o.badChecksum)
        || !parseList(p.values(wrongAddress), o.wrongAddress) || !parseList(p.values(nakWrite), o.nakWrite)
        || !parseList(p.values(corruptWrite), o.corruptWrite))
        return fail(QStringLiteral("fault options take block-frame numbers from 1, comma-separated"), 2);

    // Taken as Latin-1 bytes. An embedded NUL is refused because defaultInfo copies only up to the
    // first zero byte.
    const QByteArray serialNo = p.value(serial).toLatin1();
    if (serialNo.size() > link::kInfoDateLen || serialNo.contains('\0'))
        return fail(QStringLiteral("--serial takes up to 16 characters"), 2);

    SimRadio radio(o);
    // A longer file is refused either by the read limit or by the size check below; a shorter one
    // is refused by the size check.
    if (p.isSet(image)) {
        QByteArray b;
        const Status st = readFile(p.value(image), b, kImageSize + 1);
        if (!st)
            return fail(st.error, 2);
        if (b.size() != kImageSize)
            return fail(QStringLiteral("%1 is not a %2-byte image").arg(p.value(image)).arg(kImageSize), 2);
        // Copied byte for byte over the whole image held by the radio.
        for (int i = 0; i < kImageSize; ++i)
            radio.image[std::size_t(i)] = Byte(b[i]);
    } else {
        defaultImage(radio, o);
    }
    if (p.isSet(info)) {
        QByteArray b;
        const Status st = readFile(p.value(info), b, kInfoAreaSize + 1);
        if (!st)
            return fail(st.error, 2);
        if (b.size() != kInfoAreaSize)
            return fail(QStringLiteral("%1 is not a %2-byte area").arg(p.value(info)).arg(kInfoAreaSize), 2);
        // Saved before the file overwrites the area. When a password was given these bytes are put
        // back, so the option wins over the file's password bytes.
        const QByteArray keepPassword(reinterpret_cast<const char *>(radio.info.data() + link::kInfoPassword),
                                      link::kInfoPasswordLen);
        for (int i = 0; i < kInfoAreaSize; ++i)
            radio.info[std::size_t(i)] = Byte(b[i]);
        if (!o.password.isEmpty())
            for (int i = 0; i < link::kInfoPasswordLen; ++i)
                radio.info[std::size_t(link::kInfoPassword + i)] = Byte(keepPassword[i]);
        // An explicit --serial also wins over the file: the field gets its characters, then zero
        // bytes to the end.
        if (p.isSet(serial))
            for (int i = 0; i < link::kInfoDateLen; ++i)
                radio.info[std::size_t(link::kInfoSerialNo + i)] = i < serialNo.size() ? Byte(serialNo[i]) : Byte(0);
    } else {
        // Without an info file, the area gets fixed texts and the serial number, default or given.
        defaultInfo(radio, serialNo);
    }

    Line line;
    line.paced = p.isSet(baudDelay);
    // A paced line sleeps once for each byte: the kernel's default slack of
    // 50 us on every sleep would make the simulated wire itself slow.
    if (line.paced)
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // The pseudo-terminal's other end, held open by the simulator; it stays -1 when a device is
    // served.
    int keepSlave = -1;
    QString portName;
    if (p.isSet(device)) {
        portName = p.value(device);
        // Opened non-blocking so a read after poll never waits, and with O_NOCTTY so the device
        // does not become this process's controlling terminal.
        line.fd = ::open(qPrintable(portName), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (line.fd < 0)
            return fail(QStringLiteral("%1: %2").arg(portName, QString::fromLocal8Bit(std::strerror(errno))));
        setRaw(line.fd);
    } else {
        line.fd = posix_openpt(O_RDWR | O_NOCTTY);
        // grantpt and unlockpt must succeed before the other end can be opened by its name.
        if (line.fd < 0 || grantpt(line.fd) != 0 || unlockpt(line.fd) != 0)
            return fail(QStringLiteral("cannot create a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        const char *slave = ptsname(line.fd);
        if (!slave)
            return fail(QStringLiteral("cannot name the pseudo-terminal"));
        portName = QString::fromLocal8Bit(slave);
        // Holding the other end open keeps the line up between the tool's
        // transfers, and makes it raw before the tool first opens it.
        keepSlave = ::open(slave, O_RDWR | O_NOCTTY);
        if (keepSlave >= 0)
            setRaw(keepSlave);
        // As with a device, reads and writes on this end never block, so a full buffer makes send
        // drop the rest.
        fcntl(line.fd, F_SETFL, fcntl(line.fd, F_GETFL) | O_NONBLOCK);
    }

    // The handlers only raise g_stop; SIGHUP stops the simulator just as SIGTERM and SIGINT do.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    // Ignored so that a write after the reader has gone fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    // Flushed at once: stdout to a pipe is fully buffered, and the caller waits for this line to
    // learn the port.
    std::printf("PORT %s\n", qPrintable(portName));
    std::fflush(stdout);

    const bool talk = p.isSet(verbose);
    Clock::time_point lastByte = Clock::now();
    bool wasInSession = false;
    char buf[4096];
    // Each pass waits at most 50 ms, so a stop signal, or a quiet line that cut a frame short, is
    // noticed soon.
    while (!g_stop) {
        pollfd pfd{line.fd, POLLIN, 0};
        const int r = ::poll(&pfd, 1, 50);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // For example, a frame that stops arriving halfway is dropped at the first timeout more
        // than 100 ms after its last byte.
        if (r == 0 || !(pfd.revents & POLLIN)) {
            // A frame cut short by a quiet line is abandoned, as the radio would.
            if (radio.hasPartialFrame() && Clock::now() - lastByte > std::chrono::milliseconds(100))
                radio.resetInput();
            // poll can report a hangup straight away each time; the short sleep keeps the loop
            // from spinning.
            if (pfd.revents & (POLLHUP | POLLERR))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        const ssize_t n = ::read(line.fd, buf, sizeof buf);
        // EINTR and EAGAIN retry at once. A read of 0 or any other error is waited out for 20 ms
        // and retried rather than ending the simulator.
        if (n <= 0) {
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // Taken before pacing, so the quiet-line timer counts from when the bytes were read.
        lastByte = Clock::now();
        line.arrived(n);
        const QByteArray in(buf, int(n));
        // The echo goes out before the radio's reply, so the returned bytes come first, as from a
        // cable.
        if (cableEcho)
            line.send(in);
        const QByteArray reply = radio.feed(in);
        // The delay applies only when there is a reply, so bytes that complete no frame cost no
        // time.
        if (!reply.isEmpty() && replyDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(replyDelayMs));
        line.send(reply);
        // Only changes are reported: one line when a session starts and one when it ends.
        if (talk && radio.inSession() != wasInSession)
            std::fprintf(stderr, "lx904p-sim: %s\n", radio.inSession() ? "session started" : "session ended");
        wasInSession = radio.inSession();
        // takeWriteCompleted is called on every pass, before --save is checked.
        if (radio.takeWriteCompleted() && p.isSet(save)) {
            saveImage(p.value(save), radio);
            if (talk)
                std::fprintf(stderr, "lx904p-sim: image saved\n");
        }
    }
    // One last save on the way out, whatever state the last write was in.
    if (p.isSet(save))
        saveImage(p.value(save), radio);
    // The held end is closed before the master.
    if (keepSlave >= 0)
        ::close(keepSlave);
    ::close(line.fd);
    return 0;
}
