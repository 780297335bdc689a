#pragma once
// What the read, write and info commands share: their options, the radio link
// over real serial ports with one engine per port, all run at once in one
// event loop, the progress on stderr and the programming password from a
// file, the environment or a prompt without echo (never from the command line:
// process lists show it). Each command builds its ports' steps and runs them
// with runPortJobs().

#include "cli/cli.h"
#include "link/commands.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lx::cli {

// The application object of the radio commands: Qt's own event loop, which
// keeps the block pauses of a transfer on time.
std::unique_ptr<QCoreApplication> makeLinkApplication(int &argc, char **argv);

struct LinkOptions {
    QStringList ports;   // one transfer per port, all at once
    bool yes = false;    // confirms the read or write
    bool yesAll = false; // also writes into a radio of another band of the same family
    QString passwordFile;
    // The first line of the password file, read before any transfer starts:
    // never in the middle of one, with the radio waiting in programming mode.
    std::optional<QString> filePassword;
    int retries = 0;
    int refusal = ExitUsage;  // the exit status when readLinkOptions refused
};

// The options the radio commands share, declared once; each command adds
// them to its own with the words that fit it.
Option portOption(Option::Occurs occurs, const QString &help);
Option yesOption(const QString &help);
Option passwordFileOption();
Option retriesOption();

// Reads the options every radio command takes and the password file; false
// after the reason is printed, with `o.refusal` the exit status.
bool readLinkOptions(Context &c, LinkOptions &o);

// A step that reads the image alone (a verify, a backup before a write).
constexpr int kTransferReadBack = 100;

// Where a kept backup went, and what is unsafe about its folder.
void reportBackup(Context &c, const QString &prefix, const link::Backup &b);

// One transfer of a port's sequence. `before` may refuse to go on, `after`
// sees how the transfer ended and may turn it into a failure; both get the
// port's own job, so that no step keeps a pointer into the list of jobs. A
// read followed by a check, a backup read before a write, or a read-back after
// it are sequences of such steps.
struct PortJob;
struct TransferStep {
    int type = int(link::TransferKind::Idle);  // a TransferKind or kTransferReadBack
    std::function<bool(PortJob &)> before;
    std::function<bool(PortJob &, bool ok)> after;
};

// A port with its own copy of the state and its sequence of transfers.
struct PortJob {
    QString port;
    std::unique_ptr<AppState> state;
    QList<TransferStep> steps;
    bool ok = false;
    bool ended = false;
    int current = -1;  // the step under way
    QString result;  // what went well, for the result line
    QString why;     // why it failed, when a step knows better than the link
    codec::Image image{};  // the image of the step that just ended: read or sent
};

// Each job lives at its own address for the whole run: steps run from the
// event loop long after the list was built.
using PortJobs = std::vector<std::unique_ptr<PortJob>>;

PortJob &addPortJob(PortJobs &jobs, const AppState &from, const QString &port);

// Runs every job's steps, all ports at once in one event loop (one engine per
// port). With several ports every line names its port and each port ends with
// exactly one result line on stdout. True when every job went well.
bool runPortJobs(Context &c, const LinkOptions &o, const PortJobs &jobs);

} // namespace lx::cli
