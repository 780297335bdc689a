/*
 * Builds throwaway installations for tests, fakes user prompts from a script, and runs the
 * command-line tool as a child process. TestAppDir owns a temporary root whose bin subfolder is
 * the application folder, and init resets an AppState against it. ScriptedPrompt logs each prompt
 * and replays queued answers before its fallback.
 */
#include "support/testenv.h"
#include "state/newconfig.h"
#include "state/testdata.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace lx::test {

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = QDir(to).filePath(QDir(from).relativeFilePath(src));
        QDir().mkpath(QFileInfo(dst).path());
        // QFile::copy does not overwrite an existing file, so any old copy is removed first.
        QFile::remove(dst);
        // The copy comes before `&& ok` so that one failure does not skip the remaining files; an
        // empty source yields true.
        ok = QFile::copy(src, dst) && ok;
    }
    return ok;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

TestAppDir::TestAppDir(bool withData)
{
    QDir(root_.path()).mkpath(QStringLiteral("bin/language"));
    QDir(root_.path()).mkpath(QStringLiteral("language"));
    if (withData) {
        copyTree(QStringLiteral(LX_SOURCE_DATA_DIR "/language"), appDir() + QStringLiteral("/language"));
        // Version.ini goes to the root, one level above bin.
        QFile::copy(QStringLiteral(LX_SOURCE_DATA_DIR "/Version.ini"), root_.filePath(QStringLiteral("Version.ini")));
    }
}

void TestAppDir::init(AppState &s) const
{
    // Order matters: versions must be loaded before NewConfiguration and CheckFactoryMode run.
    s = AppState{};
    s.paths.appDir = appDir();
    s.versions = VersionTable::load(s.paths.versionIni());
    NewConfiguration(s);
    CheckFactoryMode(s);
}

Answer ScriptedPrompt::ask(const Prompt &p)
{
    asked.append(p);
    // Answers are consumed front first; once none remain, every call returns fallback.
    return answers.isEmpty() ? fallback : answers.takeFirst();
}

QList<int> ScriptedPrompt::ids() const
{
    QList<int> r;
    for (const Prompt &p : asked)
        r.append(p.id);
    return r;
}

CliRun runCli(const QString &appDir, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LX_BIN_DIR "/lx904p-cli"), QStringList{QStringLiteral("--app-dir"), appDir} + args);
    // Closing stdin gives the child end-of-file, so a read from input cannot block.
    p.closeWriteChannel();
    CliRun r;
    // After 120000 ms (two minutes) the child is killed and reaped, and the result keeps code -1
    // with no output.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace lx::test
