#pragma once
// Shared test fixtures: a private application folder per test and a prompt that
// records what it was asked and answers from a script.

#include "model/prompt.h"
#include "state/appstate.h"

#include <QList>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace lx::test {

// A temporary installation: <tmp>/bin is the application folder, with the
// shipped language files and Version.ini in place.
class TestAppDir {
public:
    explicit TestAppDir(bool withData = true);
    QString appDir() const { return root_.filePath(QStringLiteral("bin")); }
    QString installDir() const { return root_.path(); }
    QString file(const QString &rel) const { return root_.filePath(rel); }
    // A state as a freshly started tool holds it, English.
    void init(AppState &s) const;

private:
    QTemporaryDir root_;
};

class ScriptedPrompt : public UserPrompt {
public:
    Answer ask(const Prompt &p) override;
    QList<int> ids() const;

    QList<Prompt> asked;
    QList<Answer> answers;  // taken in order; then `fallback`
    Answer fallback = Answer::Ok;
};

// One run of lx904p-cli on the given application folder, its output kept.
struct CliRun {
    int code = -1;  // -1: it crashed or did not end in time (then killed)
    QString out, err;
};
CliRun runCli(const QString &appDir, const QStringList &args,
              const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

bool copyTree(const QString &from, const QString &to);
// Whole-file helpers for fixtures: an unreadable file reads as empty.
QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &data);

} // namespace lx::test
