#pragma once
// The port dialog: the serial port and the flow control that the next transfer
// uses. The ports present are looked up again every second while it is open,
// so an adapter plugged in meanwhile becomes selectable. "Find radio" probes
// the USB serial devices and the device chosen, all at once and without
// blocking the window, and selects the port where a radio answered.

#include "link/detect.h"
#include "link/ports.h"
#include "link/timer.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace lx {

struct AppState;

class PortDialog : public QDialog {
    Q_OBJECT
public:
    using Discover = std::function<link::PortScan()>;
    PortDialog(AppState &state, QWidget *parent = nullptr, Discover discover = link::discoverPorts);
    ~PortDialog() override;

    // What "Find radio" probes, given the device the dialog has chosen (empty
    // for the numbered port): by default the USB serial devices present and it.
    using FindTargets = std::function<QStringList(const QString &chosen)>;
    void setFindTargets(FindTargets f) { findTargets_ = std::move(f); }
    // Runs "Find radio"; the result follows on the event loop.
    void findRadio();
    bool finding() const;

    // The status bar's port panel: the device a transfer opens, or that none
    // is chosen where the numbered port's device is not there.
    static QString statusText(const AppState &s);

    // One discovery pass, as every tick of ReCommTimer runs it.
    void rescan();
    QTimer *recommTimer() const { return timer_; }

public slots:
    void accept() override;

    // The device the next transfer would open with the choices shown.
    QString chosenDevice() const;

private:
    void fillDevices(const QString &selected);
    void updateNumberedItem();
    void updateHint();
    int numberedPort() const;
    void showFound();
    void growToFit();
    void showEvent(QShowEvent *ev) override;
    void selectDevice(const QString &device);

    AppState &state_;
    Discover discover_;
    std::array<QRadioButton *, link::kDialogPorts> options_{};
    QComboBox *devices_ = nullptr;   // devices not named COMn
    QLineEdit *typed_ = nullptr;     // any device path, typed
    QLabel *hint_ = nullptr;         // how to get access to a device
    link::PortScan scan_;
    QComboBox *flow_ = nullptr;      // Combo2
    QTimer *timer_ = nullptr;        // ReCommTimer
    QPushButton *find_ = nullptr;    // "Find radio"
    QLabel *found_ = nullptr;        // what the search found, one line per port
    FindTargets findTargets_;
    link::QtTimerSource timers_;
    std::unique_ptr<link::PortDetector> detector_;
};

} // namespace lx
