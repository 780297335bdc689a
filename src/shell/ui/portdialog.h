#pragma once
// The port dialog: the serial port and the flow control that the next transfer
// uses. The ports present are looked up again every second while it is open,
// so an adapter plugged in meanwhile becomes selectable.

#include "link/ports.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace lx {

struct AppState;

class PortDialog : public QDialog {
    Q_OBJECT
public:
    using Discover = std::function<link::PortScan()>;
    PortDialog(AppState &state, QWidget *parent = nullptr, Discover discover = link::discoverPorts);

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

    AppState &state_;
    Discover discover_;
    std::array<QRadioButton *, link::kDialogPorts> options_{};
    QComboBox *devices_ = nullptr;   // devices not named COMn
    QLineEdit *typed_ = nullptr;     // any device path, typed
    QLabel *hint_ = nullptr;         // how to get access to a device
    link::PortScan scan_;
    QComboBox *flow_ = nullptr;      // Combo2
    QTimer *timer_ = nullptr;        // ReCommTimer
};

} // namespace lx
