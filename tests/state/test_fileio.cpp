// The one file writer: whatever the target is and however much room the disk
// leaves, either the new bytes are in place and success is reported, or the old
// target is untouched and the reason is given. Reads never wait on a pipe.

#include "state/fileio.h"
#include "support/testenv.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lx;

namespace {

enum Kind { Regular, Absent, Longer, CharDevice, Fifo, Directory, Symlink };

// Fills n bytes with a cycle of 61 values starting at seed, so buffers with different seeds differ
// and any shifted, truncated or padded copy fails a byte comparison; with seed 'a', byte 61 wraps
// back to 'a'.
QByteArray pattern(int n, char seed)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(seed + i % 61);
    return b;
}

// Runs the writer in a child process under a file-size limit (0: none) with
// SIGXFSZ ignored, which cuts a write short as a full disk does.
Status writeInChild(const QString &path, const QByteArray &data, bool keepTail, WriteTarget target, rlim_t limit)
{
    // The pipe carries the child's Status back as one flag byte, '1' or '0', followed by the error
    // text in UTF-8.
    int fds[2];
    if (::pipe(fds) != 0)
        return Status::failure(QStringLiteral("test: no pipe"));
    // The writer runs in a child so that the file-size limit and the ignored signal never touch
    // the test process itself.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG ("File too large")
        // instead of killing the child; a limit of 0 sets no cap at all.
        if (limit) {
            const rlimit rl{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &rl);
        }
        // keepTail picks overwritePrefix, which the table expects to keep old bytes past the new
        // data; otherwise the whole file is replaced.
        const Status st = keepTail ? overwritePrefix(path, data, target) : writeFileAtomically(path, data, target);
        const QByteArray msg = (st.ok ? "1" : "0") + st.error.toUtf8();
        // _exit right after reporting skips destructors and exit handlers copied from the parent
        // by fork.
        [[maybe_unused]] const ssize_t w = ::write(fds[1], msg.constData(), size_t(msg.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray msg;
    char buf[4096];
    // Reads until end of file, which arrives once the child's write end closes at _exit; EINTR
    // retries, and any other error stops with what was read.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n > 0)
            msg.append(buf, int(n));
        else if (errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An empty message means the child ended before writing, for instance killed by a signal; the
    // wait status is put in the error to tell why.
    if (msg.isEmpty())
        return Status::failure(QStringLiteral("test: the child reported nothing (status %1)").arg(status));
    // mid(1) drops the flag byte, leaving only the error text.
    return msg.startsWith('1') ? Status::success() : Status::failure(QString::fromUtf8(msg.mid(1)));
}

// lstat looks at the name itself, so after a refused write this proves the name still holds the
// FIFO and not a file put in its place.
bool isFifo(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

// Each _data slot fills a table whose rows run the slot of the same name once each; the slots
// cover the writers, the readers, file-name encoding and sameFile.
class TestFileIo : public QObject {
    Q_OBJECT
private slots:
    void writeTable_data();
    void writeTable();
    void pipesAndDevicesStreamWhenAllowed();
    void staleTemporaryFileIsCleaned();
    void specialInputsAreRefusedAtOnce_data();
    void specialInputsAreRefusedAtOnce();
    void fileNameBytesRoundTrip_data();
    void fileNameBytesRoundTrip();
    void sameFileSeesThroughLinks();
    void newFileClaimsOnlyAFreeName_data();
    void newFileClaimsOnlyAFreeName();
    void linkOfAnotherUserIsNotFollowed();
    void readsWhatTheFileHolds_data();
    void readsWhatTheFileHolds();
    void fileLargerThanItsStatedSize();
    void settingsSaveCutShortKeepsOldFile();
};

void TestFileIo::writeTable_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("limited");
    QTest::addColumn<bool>("keepTail");
    const struct {
        Kind kind;
        const char *name;
    } kinds[] = {{Regular, "regular"},        {Absent, "absent"}, {Longer, "longer existing"},
                 {CharDevice, "char device"}, {Fifo, "FIFO"},     {Directory, "directory"},
                 {Symlink, "symlink"}};
    // Full cross product: 7 kinds × 2 sizes × 2 limits × 2 modes gives 56 rows.
    for (const auto &k : kinds)
        for (const int size : {100, 300 * 1024})
            for (const bool limited : {false, true})
                for (const bool keepTail : {false, true})
                    QTest::addRow("%s, %s, %s, %s", k.name, size < 1000 ? "small" : "large",
                                  limited ? "size limit below the data" : "enough space",
                                  keepTail ? "prefix" : "whole")
                        << int(k.kind) << size << limited << keepTail;
}

void TestFileIo::writeTable()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(bool, limited);
    QFETCH(bool, keepTail);
    QTemporaryDir dir;
    const QByteArray data = pattern(size, 'a');
    // Longer's old content is 2*size+7 bytes, so a prefix write leaves size+7 old bytes after the
    // new ones; for size 100 the old file is 207 bytes and the expected result is 100 new plus 107
    // old.
    const QByteArray old = kind == Longer ? pattern(2 * size + 7, 'A') : QByteArray("old target");
    QString target = dir.filePath(QStringLiteral("target.dat"));
    // holder differs from target only for Symlink, where the bytes live in real.dat behind the
    // link.
    QString holder = target;  // where the old bytes live
    switch (kind) {
    case Regular:
    case Longer: QVERIFY(test::writeBytes(target, old)); break;
    case Absent: break;
    case CharDevice: target = holder = QStringLiteral("/dev/null"); break;
    case Fifo: QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0); break;
    case Directory: QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("target.dat"))); break;
    case Symlink:
        holder = dir.filePath(QStringLiteral("real.dat"));
        QVERIFY(test::writeBytes(holder, old));
        // The link text is relative, so it resolves against the link's own folder to real.dat.
        QVERIFY(QFile::link(QStringLiteral("real.dat"), target));
        break;
    }
    // Snapshot of every entry, hidden ones included, so a leftover temporary file shows up in the
    // final comparison.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // Only a prefix write over a longer existing file keeps a tail; Regular's "old target" is 10
    // bytes, shorter than either size, so there the expected bytes are just the new data.
    const QByteArray expected = keepTail && old.size() > data.size() && kind != Absent
                                    ? data + old.mid(data.size())
                                    : data;
    // The cap is half the data size, e.g. 150 KiB for 300 KiB of data.
    const rlim_t limit = limited ? rlim_t(size / 2) : 0;
    const Status st = writeInChild(target, data, keepTail, WriteTarget::FileOnly, limit);

    // With FileOnly, only regular files, free names and links to regular files are writable; the
    // device, FIFO and directory must be refused.
    const bool writable = kind == Regular || kind == Absent || kind == Longer || kind == Symlink;
    // Since expected is never shorter than data and the cap is half of data, every limited row
    // ends up in the failure branch.
    const bool fits = !limited || expected.size() <= qsizetype(limit);
    if (writable && fits) {
        QVERIFY2(st.ok, qPrintable(st.error));
        QCOMPARE(test::readBytes(holder), expected);
        if (kind == Symlink)
            QVERIFY(QFileInfo(target).isSymLink());
    } else {
        QVERIFY(!st.ok);
        // A directory reports strerror's EISDIR text, a device or FIFO reports "not a regular
        // file", and a cut-short write reports the EFBIG text.
        const char *reason = !writable ? (kind == Directory ? "Is a directory" : "not a regular file")
                                       : "File too large";
        QVERIFY2(st.error.contains(QLatin1String(reason)), qPrintable(st.error));
        // Every failure message starts with the target path and ": ", so the user sees which file
        // failed.
        QVERIFY2(st.error.startsWith(target + QLatin1String(": ")), qPrintable(st.error));
        switch (kind) {
        case Regular:
        case Longer:
        // A failed write leaves the old bytes where they lived; for Symlink that is real.dat
        // behind the link.
        case Symlink: QCOMPARE(test::readBytes(holder), old); break;
        case Absent: QVERIFY(!QFileInfo::exists(target)); break;
        case Fifo: QVERIFY(isFifo(target)); break;
        case Directory: QVERIFY(QFileInfo(target).isDir()); break;
        case CharDevice: QVERIFY(!QFileInfo(target).isFile()); break;
        }
    }
    // No temporary file stays behind either way.
    QStringList after = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // A successful Absent write adds target.dat, which was not in the snapshot; after a failed one
    // the name is absent and removeAll does nothing.
    if (kind == Absent)
        after.removeAll(QStringLiteral("target.dat"));
    QCOMPARE(after, before);
}

// A command's output may be a pipe or a device: it is written as it stands,
// without reading it first (which would block or never end).
void TestFileIo::pipesAndDevicesStreamWhenAllowed()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("out.fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // 300 KiB is more than a pipe buffers, so the writer has to block until the parent reads,
    // which only works if it writes straight into the pipe.
    const QByteArray data = pattern(300 * 1024, '0');  // more than a pipe holds
    // A non-blocking open for reading succeeds with no writer yet, and having a reader open before
    // the fork lets the writer's open find one.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(writeFileAtomically(fifo, data, WriteTarget::MayStream).ok ? 0 : 1);
    QByteArray got;
    char buf[65536];
    int status = 0;
    bool done = false;
    // read gives -1 (EAGAIN) while the writer is idle and 0 while no writer holds the FIFO; both
    // just poll until waitpid reaps the child, after which the loop drains what is buffered and
    // stops at the first 0.
    for (;;) {
        const ssize_t n = ::read(reader, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, int(n));
        } else if (n == 0 && done) {
            break;
        } else if (!done && ::waitpid(pid, &status, WNOHANG) == pid) {
            done = true;  // drain what is left, then stop at the end of the data
        } else {
            ::usleep(1000);
        }
    }
    ::close(reader);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(got.size(), data.size());
    QVERIFY(got == data);
    // The FIFO is written in place and is not replaced by a regular file through a rename.
    QVERIFY(isFifo(fifo));

    // In MayStream mode /dev/null takes a prefix write of the whole buffer.
    QVERIFY(writeInChild(QStringLiteral("/dev/null"), data, true, WriteTarget::MayStream, 0).ok);
    // Nobody reads the pipe any more: refused at once instead of waiting.
    const Status unread = writeInChild(fifo, data, false, WriteTarget::MayStream, 0);
    QVERIFY(!unread.ok);
    QVERIFY2(unread.error.contains(QLatin1String("no program is reading")), qPrintable(unread.error));
    // MayStream still refuses a directory.
    const Status dirSt = writeInChild(dir.path(), data, false, WriteTarget::MayStream, 0);
    QVERIFY(!dirSt.ok);
    QVERIFY(dirSt.error.contains(QLatin1String("Is a directory")));
}

// A kill between the link of the finished temporary file and its rename leaves
// it complete; the next save of that name must not trip over it.
void TestFileIo::staleTemporaryFileIsCleaned()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Setting.ini"));
    // The stale name is a dot, the target's name and a fixed suffix, the temporary name the test
    // expects the writer to use for Setting.ini; the save must succeed and leave no file under
    // that name.
    const QString stale = dir.filePath(QStringLiteral(".Setting.ini.lx904p-tmp"));
    QVERIFY(test::writeBytes(target, "old"));
    QVERIFY(test::writeBytes(stale, "left by a kill"));
    const Status st = writeFileAtomically(target, "new");
    QVERIFY2(st.ok, qPrintable(st.error));
    QCOMPARE(test::readBytes(target), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(stale));
}

void TestFileIo::specialInputsAreRefusedAtOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // Each row gives a path and the reason text that must follow "path: " in the error.
    QTest::newRow("FIFO without a writer") << QStringLiteral("in.fifo") << QStringLiteral("not a regular file");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero") << QStringLiteral("not a regular file");
    QTest::newRow("directory") << QStringLiteral(".") << QStringLiteral("Is a directory");
    QTest::newRow("missing") << QStringLiteral("none.dat") << QStringLiteral("No such file or directory");
}

void TestFileIo::specialInputsAreRefusedAtOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Absolute names are used as they stand; others go into the temporary folder, so "." becomes
    // that folder itself.
    const QString path = name.startsWith(QLatin1Char('/')) ? name : dir.filePath(name);
    if (name.endsWith(QLatin1String(".fifo")))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QByteArray bytes("untouched");
    // A FIFO without a writer would block an ordinary open for reading and /dev/zero never ends,
    // so both must fail at once; readPrefix must put the reason right after "path: ", while
    // readFile only has to mention it.
    Status st = readPrefix(path, bytes, 16);
    QVERIFY(!st.ok);
    QVERIFY2(st.error.startsWith(path + QLatin1String(": ") + reason), qPrintable(st.error));
    st = readFile(path, bytes);
    QVERIFY(!st.ok);
    QVERIFY2(st.error.contains(reason), qPrintable(st.error));
}

void TestFileIo::fileNameBytesRoundTrip_data()
{
    // Names whose bytes may not be valid UTF-8; each must survive decodeFileName then
    // encodeFileName unchanged.
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.dat");
    QTest::newRow("GBK bytes") << QByteArray("\xd6\xd0\xce\xc4.dat");
    QTest::newRow("cut UTF-8 sequence") << QByteArray("a\xe4\xb8.dat");
    QTest::newRow("valid UTF-8") << QByteArray("\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x93\xbb.dat");
}

void TestFileIo::fileNameBytesRoundTrip()
{
    QFETCH(QByteArray, name);
    const QString decoded = decodeFileName(name);
    QCOMPARE(encodeFileName(decoded), name);
    // Where the bytes are valid UTF-8, decoding must agree with QString::fromUtf8; other names
    // only need the round trip.
    if (QString::fromUtf8(name).toUtf8() == name)
        QCOMPARE(decoded, QString::fromUtf8(name));

    QTemporaryDir dir;
    // The full path is assembled as bytes, so invalid sequences reach the file system exactly as
    // given.
    const QByteArray raw = QFile::encodeName(dir.path()) + '/' + name;
    // QTemporaryDir cannot name such a file to remove it.
    const struct Remove {
        QByteArray path;
        ~Remove() { ::unlink(path.constData()); }
    } remove{raw};
    // Writing through the decoded name must create the file under exactly raw, which the stat on
    // raw below confirms.
    const Status st = writeFileAtomically(decodeFileName(raw), "bytes");
    QVERIFY2(st.ok, qPrintable(st.error));
    struct stat sb {};
    QCOMPARE(::stat(raw.constData(), &sb), 0);  // under the very bytes given
    QByteArray back;
    QVERIFY(readPrefix(decodeFileName(raw), back, 10).ok);
    QCOMPARE(back, QByteArray("bytes"));
}

void TestFileIo::readsWhatTheFileHolds_data()
{
    QTest::addColumn<int>("size");
    // Sizes around 4096 hit the edges of where the read buffer is sized or grows; 0 checks the
    // empty file.
    for (int n : {0, 1, 4095, 4096, 4097, 100000})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

// Whole files, prefixes and the size limit, around the sizes where the read
// buffer is sized or grows.
void TestFileIo::readsWhatTheFileHolds()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    QByteArray data(size, Qt::Uninitialized);
    // The byte value shifts by one every 251 bytes, so a block read to the wrong offset compares
    // unequal.
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7 + i / 251);
    QVERIFY(writeFileAtomically(path, data).ok);
    QByteArray back;
    QVERIFY(readFile(path, back).ok);
    QCOMPARE(back, data);
    // The third argument caps the size: a cap equal to the size passes, one byte less fails and
    // leaves back as it was.
    QVERIFY(readFile(path, back, size).ok);
    QCOMPARE(back, data);
    if (size > 0) {
        back = "kept";
        QVERIFY(!readFile(path, back, size - 1).ok);
        QCOMPARE(back, QByteArray("kept"));
    }
    // A prefix longer than the file returns the whole file, matching data.left(n) for n past the
    // end; n of 0 gives an empty array.
    for (int n : {0, 1, size / 2, size, size + 10}) {
        QVERIFY(readPrefix(path, back, n).ok);
        QCOMPARE(back, data.left(n));
    }
}

// A file that grows after it is opened, or reports no size, as /proc files do.
void TestFileIo::fileLargerThanItsStatedSize()
{
    QByteArray maps;
    // Files under /proc report a size of 0, so a reader that trusted the stated size would get
    // nothing; more than 4096 bytes ending in a newline shows the read went on to the true end.
    const Status st = readFile(QStringLiteral("/proc/self/maps"), maps);
    QVERIFY2(st.ok, qPrintable(st.error));
    QVERIFY(maps.size() > 4096);  // beyond the first growth of the buffer
    QVERIFY(maps.endsWith('\n'));
    QVERIFY(maps.contains("[stack]"));
}

void TestFileIo::sameFileSeesThroughLinks()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("x.dat"));
    QVERIFY(test::writeBytes(a, "x"));
    QVERIFY(QFile::link(a, dir.filePath(QStringLiteral("link.dat"))));
    QVERIFY(sameFile(a, dir.filePath(QStringLiteral("link.dat"))));
    // A path spelled with "./" names the same file; other.dat does not exist, and the answer for
    // it must be false.
    QVERIFY(sameFile(a, dir.filePath(QStringLiteral("./x.dat"))));
    QVERIFY(!sameFile(a, dir.filePath(QStringLiteral("other.dat"))));
}

void TestFileIo::newFileClaimsOnlyAFreeName_data()
{
    // Each row plants one thing under b.bin before createNewFile runs; "dangling" points at the
    // missing t.bin, "link" at an existing one.
    QTest::addColumn<QString>("planted");  // what holds the name first
    QTest::newRow("nothing") << QString();
    QTest::newRow("a file") << QStringLiteral("file");
    QTest::newRow("a link to a missing file") << QStringLiteral("dangling");
    QTest::newRow("a link to a file") << QStringLiteral("link");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void TestFileIo::newFileClaimsOnlyAFreeName()
{
    QFETCH(QString, planted);
    // The link target lives in a second folder, so a followed link would create or change a file
    // there and not in dir.
    QTemporaryDir dir, elsewhere;
    const QString name = dir.filePath(QStringLiteral("b.bin"));
    const QString target = elsewhere.filePath(QStringLiteral("t.bin"));
    if (planted == QLatin1String("file"))
        QVERIFY(test::writeBytes(name, "old"));
    if (planted == QLatin1String("link"))
        QVERIFY(test::writeBytes(target, "old"));
    if (planted == QLatin1String("dangling") || planted == QLatin1String("link"))
        QVERIFY(QFile::link(target, name));
    if (planted == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("b.bin")));

    // taken starts true, so the free-name row proves createNewFile clears it on success.
    bool taken = true;
    const Status st = createNewFile(name, "new", &taken);
    // Only a free name succeeds; a dangling link counts as taken, so the write must not create the
    // file it points to.
    QCOMPARE(st.ok, planted.isEmpty());
    QCOMPARE(taken, !planted.isEmpty());
    if (planted.isEmpty())
        QCOMPARE(test::readBytes(name), QByteArray("new"));
    else
        QVERIFY(st.error.startsWith(name));
    // The link row's target keeps "old"; in every other row t.bin must still not exist.
    QCOMPARE(test::readBytes(target), planted == QLatin1String("link") ? QByteArray("old") : QByteArray());
    QCOMPARE(QFileInfo::exists(target), planted == QLatin1String("link"));
    if (planted == QLatin1String("file"))
        QCOMPARE(test::readBytes(name), QByteArray("old"));
    // Nothing else is left in the folder (no temporary file).
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System).size(), 1);
}

// A link planted by another user in a folder this user writes to: the write
// neither creates nor replaces the file it names.
void TestFileIo::linkOfAnotherUserIsNotFollowed()
{
    // Giving a link to another owner with lchown needs root.
    if (::geteuid() != 0)
        QSKIP("making a link owned by another user needs root");
    QTemporaryDir dir, elsewhere;
    const QString link = dir.filePath(QStringLiteral("WriteRom.log"));
    const QString target = elsewhere.filePath(QStringLiteral("passwd"));
    QVERIFY(test::writeBytes(target, "root:x:0:0"));
    QVERIFY(QFile::link(target, link));
    // The link now belongs to uid 65534 while the folder and this process are root's, so the
    // writer must refuse with "another user" and leave the target alone.
    QVERIFY(::lchown(QFile::encodeName(link).constData(), 65534, 65534) == 0);
    const Status st = writeFileAtomically(link, "log");
    QVERIFY(!st.ok);
    QVERIFY2(st.error.contains(QLatin1String("another user")), qPrintable(st.error));
    QCOMPARE(test::readBytes(target), QByteArray("root:x:0:0"));
    // overwritePrefix keeps the same rule for such a link.
    QVERIFY(!overwritePrefix(link, "log").ok);
    QCOMPARE(test::readBytes(target), QByteArray("root:x:0:0"));
    // This user's own link is followed as before.
    QVERIFY(::lchown(QFile::encodeName(link).constData(), ::geteuid(), ::getegid()) == 0);
    QVERIFY(writeFileAtomically(link, "log").ok);
    QCOMPARE(test::readBytes(target), QByteArray("log"));
    // So is a colleague's link in the colleague's own folder: nobody planted it there.
    QVERIFY(::lchown(QFile::encodeName(link).constData(), 65534, 65534) == 0);
    // Link and folder now share one owner, so the link was not planted by someone else and is
    // followed.
    QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534) == 0);
    QVERIFY(writeFileAtomically(link, "theirs").ok);
    QCOMPARE(test::readBytes(target), QByteArray("theirs"));
    QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), ::geteuid(), ::getegid()) == 0);
}

// Window placement goes through QSettings: a save the disk cuts short must
// leave the old file and say so.
void TestFileIo::settingsSaveCutShortKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lx904p.settings"));
    // The format id comes from useCheckedSettingsFormat; the test expects saves through it to
    // report AccessError when cut short.
    const auto format = QSettings::Format(useCheckedSettingsFormat());
    {
        QSettings s(path, format);
        s.setValue(QStringLiteral("MainLeft"), 1500);
        s.sync();
        QCOMPARE(s.status(), QSettings::NoError);
    }
    const QByteArray old = test::readBytes(path);
    QVERIFY(!old.isEmpty());
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The cap is 16 bytes above the old file, far below what the 4000-character value needs,
        // so the save is cut short as on a full disk.
        const rlimit rl{rlim_t(old.size() + 16), rlim_t(old.size() + 16)};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        QSettings s(path, format);
        s.setValue(QStringLiteral("Recent"), QString(4000, QLatin1Char('r')));
        s.sync();
        ::_exit(s.status() == QSettings::AccessError ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // The old bytes are untouched and the old value still reads back.
    QCOMPARE(test::readBytes(path), old);
    QSettings back(path, format);
    QCOMPARE(back.value(QStringLiteral("MainLeft")).toInt(), 1500);
}

QTEST_GUILESS_MAIN(TestFileIo)
#include "test_fileio.moc"
