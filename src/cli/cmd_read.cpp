/*
 * Registers the "read" command, which reads each named radio's memory, one port job per port, and
 * then saves a data file, keeps a raw image, or prints a dump. Every output target is worked out
 * and checked before any transfer starts. A target is one file, or one file per port in a folder,
 * plus the --raw file. Each job has a single Read step, and its callback writes that port's
 * outputs from the job's own state and image. On failure the callback sets j.why, and on a save it
 * sets j.result. Without -o, the first job's state is dumped once all jobs have succeeded.
 */
#include "cli/cli.h"
#include "cli/dump.h"
#include "cli/linkrun.h"
#include "state/fileio.h"
#include "state/datafile.h"
#include "state/fileio.h"

#include <QDir>
#include <QFileInfo>

namespace lx::cli {

namespace {

// Why a file could not be written at `path`, found before a transfer of ten
// seconds is spent on it; empty when nothing stands in the way.
QString targetProblem(const QString &path)
{
    // An existing path must be a regular, writable file. The containing folder is checked in every
    // case.
    const QFileInfo fi(path);
    if (fi.exists()) {
        if (fi.isDir())
            return QStringLiteral("%1 is a folder").arg(path);
        if (!fi.isFile())
            return QStringLiteral("%1 is not a regular file").arg(path);
        if (!fi.isWritable())
            return QStringLiteral("%1: permission denied").arg(path);
    }
    // absolutePath gives the containing folder, so "missing/out.dat" is reported as "missing: no
    // such folder".
    const QFileInfo dir(fi.absolutePath());
    if (!dir.exists())
        return QStringLiteral("%1: no such folder").arg(dir.filePath());
    if (!dir.isDir())
        return QStringLiteral("%1 is not a folder").arg(dir.filePath());
    if (!dir.isWritable())
        return QStringLiteral("%1: permission denied").arg(dir.filePath());
    // An empty result means none of these checks found a problem.
    return {};
}

// The data file of a port inside a folder: named after its device
// ("/dev/ttyUSB0" gives "ttyUSB0.dat", "/dev/pts/3" gives "pts-3.dat").
QString portFileName(const QString &port)
{
    QString n = port;
    if (n.startsWith(QLatin1String("/dev/")))
        n = n.mid(5);
    // Every character that is not an ASCII letter or digit, '.', '-' or '_' becomes '-'. Non-ASCII
    // letters are replaced too, so "ttyé" gives "tty-".
    for (QChar &ch : n)
        if (!(ch.isLetterOrNumber() && ch.unicode() < 128) && ch != QLatin1Char('.') && ch != QLatin1Char('-')
            && ch != QLatin1Char('_'))
            ch = QLatin1Char('-');
    return n + QStringLiteral(".dat");
}

} // namespace

// Reads the radio's memory: a data file with -o, the dump on stdout without;
// --raw also keeps the 5120 bytes exactly as they came from the radio. With
// several ports, every radio is read at once into a file of its own in DIR.
static int runRead(Context &c)
{
    LinkOptions o;
    if (!readLinkOptions(c, o))
        return o.refusal;
    const auto out = c.args.value(QStringLiteral("-o"));
    const auto raw = c.args.value(QStringLiteral("--raw"));
    const bool several = o.ports.size() > 1;
    // A -o given with an empty value is refused.
    if (out && out->isEmpty())
        return usageError(c, QStringLiteral("-o needs a file or a folder"));
    // With several ports, each radio needs a file of its own, so a folder is required.
    if (several && !out)
        return usageError(c, QStringLiteral("several ports need -o DIR/, a folder for their files"));
    if (several && raw)
        return usageError(c, QStringLiteral("--raw takes one port"));
    // Folder mode is chosen when there are several ports, when -o ends in '/', or when -o names an
    // existing folder. For example, "-o out/" with /dev/ttyUSB0 writes out/ttyUSB0.dat.
    const bool toDir = out && (several || out->endsWith(QLatin1Char('/')) || QFileInfo(*out).isDir());

    // Every target is checked before any transfer starts.
    QStringList targets;
    if (toDir) {
        const QFileInfo dir(*out);
        // The folder must already exist; it is not created here.
        if (!dir.isDir()) {
            c.err << "lx904p-cli: " << terminalSafe(*out) << " is not a folder" << Qt::endl;
            return ExitFailed;
        }
        for (const QString &port : o.ports) {
            const QString t = QDir(*out).filePath(portFileName(port));
            // Different devices can map to the same name: "/dev/pts/3" and "/dev/pts-3" both give
            // pts-3.dat.
            if (targets.contains(t))
                return usageError(c, QStringLiteral("two ports would share the file %1").arg(t));
            targets << t;
        }
    } else if (out) {
        targets << *out;
    }
    // The --raw file is added only to the checked list, so targets[i] still belongs to port i.
    QStringList checked = targets;
    if (raw)
        checked << *raw;
    if (const int rc = startRun(c, {}, checked); rc != ExitOk)
        return rc;
    for (const QString &t : checked)
        if (const QString why = isStdoutName(t) ? QString() : targetProblem(t); !why.isEmpty()) {
            c.err << "lx904p-cli: cannot write " << terminalSafe(why) << Qt::endl;
            return ExitFailed;
        }

    PortJobs jobs;
    for (int i = 0; i < o.ports.size(); ++i) {
        // Without -o, targets is empty, value(i) returns an empty string, and the callback saves
        // no file.
        const QString target = targets.value(i);
        addPortJob(jobs, c.state, o.ports[i]).steps
            << TransferStep{int(link::TransferKind::Read), {}, [&c, target, raw](PortJob &j, bool ok) {
                   if (!ok)
                       return false;
                   AppState &s = *j.state;
                   if (raw) {
                       // The raw file holds the job's image byte for byte, with the image's full
                       // size.
                       const QByteArray bytes(reinterpret_cast<const char *>(j.image.data()),
                                              int(j.image.size()));
                       if (!writeOutput(c, *raw, bytes)) {
                           j.why = QStringLiteral("cannot write %1").arg(*raw);
                           return false;
                       }
                   }
                   if (!target.isEmpty()) {
                       if (!saveDat(c, s, target)) {
                           j.why = QStringLiteral("cannot write %1").arg(target);
                           return false;
                       }
                       // j.result is set only when a data file was saved.
                       j.result = QStringLiteral("read into %1").arg(target);
                   }
                   return true;
               }};
    }
    if (!runPortJobs(c, o, jobs))
        return ExitFailed;
    // This happens only without -o, which implies a single port, so the first job is the only one.
    if (!out)
        dumpRecord(*jobs.front()->state, c.out);
    return ExitOk;
}

static Registrar reg({
    .name = "read",
    .about = "reads the radio's memory; without -o, prints every field as dump does",
    .options = {portOption(Option::Repeated, QStringLiteral("the serial device of the programming cable; give it "
                                                            "once per radio\nto read several at once")),
                {.name = "-o", .value = "OUT.dat|DIR/",
                 .help = "the data file to write; -o DIR/ writes one file per port into DIR,\n"
                         "named after the device (ttyUSB0.dat)"},
                {.name = "--raw", .value = "OUT.bin", .help = "also keep the 5120 bytes exactly as the radio sent them"},
                yesOption(QStringLiteral("confirm the read without being asked")),
                {.name = "--yes-all", .help = "the same as --yes for a read", .orPrevious = true},
                passwordFileOption(), retriesOption()},
    .run = runRead,
    .makeApp = makeLinkApplication,
});

} // namespace lx::cli
