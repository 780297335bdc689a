#pragma once
// Write to several radios: the USB serial devices with what answers on each,
// a check box per port, one progress bar and one result line per port, all
// written at once by the bench core the command line's bench runs. "Keep
// going" turns it into the bench: each radio plugged in is written until
// Stop. Stop ends every transfer with "END" and says which radios were
// written and which not.

#include "link/detect.h"
#include "link/timer.h"
#include "shell/bench.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace lx {

struct AppState;

class MultiWriteDialog : public QDialog {
    Q_OBJECT
public:
    // `extraPorts` are listed after the USB serial devices (a pseudo-terminal
    // or on-board port named by the user, and the tests' simulated radios).
    MultiWriteDialog(const AppState &state, QWidget *parent = nullptr, const QStringList &extraPorts = {});
    ~MultiWriteDialog() override;

    bool detecting() const;
    bool writing() const;
    QStringList ports() const;

public slots:
    void lookAgain();
    void startWriting();
    void stopWriting();
    // Closing while radios are being written stops them first.
    void reject() override;

private:
    struct Row {
        QString port;
        QCheckBox *check = nullptr;
        QLabel *found = nullptr;
        QProgressBar *bar = nullptr;
        QLabel *result = nullptr;
    };
    void fillRows();
    Row *rowOf(const QString &port);
    void showStage(const QString &port, BenchStage stage, int percent);
    void showResult(const BenchResult &r);
    void benchEnded();
    void updateButtons();
    QString text(int id) const;

    const AppState &state_;
    QStringList extra_;
    QList<Row> rows_;
    QGridLayout *grid_ = nullptr;
    QWidget *rowsBox_ = nullptr;
    QCheckBox *verify_ = nullptr;
    QCheckBox *backup_ = nullptr;
    QCheckBox *keepGoing_ = nullptr;
    QPushButton *look_ = nullptr;
    QPushButton *write_ = nullptr;
    QPushButton *stop_ = nullptr;
    QPushButton *close_ = nullptr;
    QLabel *summary_ = nullptr;
    link::QtTimerSource timers_;
    std::unique_ptr<link::PortDetector> detector_;
    std::unique_ptr<Bench> bench_;
    bool closeWhenEnded_ = false;
};

} // namespace lx
