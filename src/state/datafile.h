#pragma once
// The .dat data file: one fixed 10731-byte record, its version check, the
// modified-check and the band's initial file.

#include "state/fileio.h"
#include "model/prompt.h"
#include "model/record.h"
#include "model/textids.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace lx {

struct AppState;

constexpr int kDataFileSize = 10731;
constexpr int kChInfoSize = 76;
constexpr int kMsgFileFailed = txt::kDataFileCouldNot;
constexpr int kMsgBadVersionMark = txt::kThisFileIsNot;
constexpr int kMsgNoOtherVersion = txt::kProgramVersionThatSupports;
constexpr int kMsgVersionTableMissing = txt::kWasNotFoundIn;
constexpr int kMsgVersionTableEmpty = txt::kInTheFolderLists;
constexpr int kMsgRecordNotWritten = txt::kConfigurationWasNotWritten;

// Byte-exact (de)serialisation of the record, little-endian integers.
QByteArray recordToBytes(const Configuration &d);
// Needs at least kDataFileSize bytes; refuses a ChCount outside 0..129.
bool recordFromBytes(const QByteArray &bytes, Configuration &out, QString *why = nullptr);

void WorkToFile(AppState &s);
void FileToWork(AppState &s);
bool IsModified(const AppState &s);

enum class LoadOutcome {
    Loaded,
    Failed,        // message shown, nothing changed
    Declined,      // the user said No to the version question
    QuitForOther,  // another program version was started: the program ends now
};

// Starts a program file; injected so tests can see what would be started.
using Launcher = std::function<bool(const QString &program)>;
bool defaultLauncher(const QString &program);

LoadOutcome LoadDataFile(AppState &s, const QString &path, UserPrompt *up,
                         const Launcher &launch = defaultLauncher);
// The working record as a data file or a radio gets it: the model and band of
// the band state, the data version this program writes.
Configuration recordAsWritten(const AppState &s);
// CheckRecordLeaving of that record: empty when it may be saved or sent.
QString CheckWorkDataLeaving(const AppState &s);

// Refuses (message kMsgRecordNotWritten, the fault as its detail, nothing
// written or changed) a record that fails CheckRecordLeaving.
Status SaveDataFile(AppState &s, const QString &path, UserPrompt *up,
                    WriteTarget target = WriteTarget::FileOnly);
// Replaces the configuration with the band's initial file when one exists.
void LoadInitialFile(AppState &s, bool keepAllChannels);

QString VersionMismatchText(const AppState &s, const QString &program, const QString &other, int kind);
// Empty while the version table was read and lists versions; else what is wrong
// with "Version.ini", naming the file and the folder it was looked for in.
QString VersionTableProblem(const AppState &s);
// Starts the program version that handles `other`; false (after message 9063)
// when there is none or its folder name is not safe.
bool StartOtherVersion(const AppState &s, const QString &other, UserPrompt *up,
                       const Launcher &launch = defaultLauncher);
QString FileNameOf(const QString &path);

} // namespace lx
