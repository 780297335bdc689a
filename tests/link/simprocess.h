#pragma once
// lx904p-sim as a child process on a pseudo-terminal of its own, for the tests
// that run lx904p-cli against it. Stopped when it goes out of scope.
#include <QProcess>
#include <QStringList>
#include <QTest>

namespace lx::test {

class Sim {
public:
    explicit Sim(const QStringList &args)
    {
        proc_.setProgram(QStringLiteral(LX_BIN_DIR "/lx904p-sim"));
        proc_.setArguments(args);
        proc_.start();
        if (!proc_.waitForStarted(10000))
            return;
        if (!QTest::qWaitFor([&] { return proc_.canReadLine() || proc_.state() != QProcess::Running; }, 10000))
            return;
        const QByteArray line = proc_.readLine().trimmed();
        if (line.startsWith("PORT "))
            port_ = QString::fromLocal8Bit(line.mid(5));
    }
    ~Sim() { stop(); }
    QString port() const { return port_; }
    // Stops it and returns its exit code (-1 when it had to be killed).
    int stop()
    {
        if (proc_.state() == QProcess::NotRunning)
            return stopped_;
        proc_.terminate();
        if (!proc_.waitForFinished(10000)) {
            proc_.kill();
            proc_.waitForFinished(10000);
            return stopped_ = -1;
        }
        return stopped_ = proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
    }

private:
    QProcess proc_;
    QString port_;
    int stopped_ = -1;
};

} // namespace lx::test
