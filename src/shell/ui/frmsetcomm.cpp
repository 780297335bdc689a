/*
 * Lets the user pick a numbered communication port, a discovered device name and a handshaking
 * mode, and stores the choice. The constructor loads AppState.port into the controls. A one-second
 * timer then runs rescan, which asks the discover callback which numbered ports are present and
 * refreshes the device combo through fillDevices, keeping its selection. accept copies the
 * controls back into AppState.port, saves them with SavePortSettings and stops the timer.
 */
#include "shell/ui/frmsetcomm.h"
#include "state/appstate.h"
#include "shell/startup.h"
#include "shell/ui/dialogkit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lx {

FrmSetComm::FrmSetComm(AppState &state, QWidget *parent, Discover discover)
    : QDialog(parent), state_(state), discover_(std::move(discover))
{
    setObjectName(QStringLiteral("FrmSetComm"));
    setWindowTitle(state_.LangText(22000));

    auto *frame = new QGroupBox(state_.LangText(22001), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < link::kDialogPorts; ++i) {
        options_[i] = new QRadioButton(state_.LangText(22002) + QString::number(i + 1), frame);
        options_[i]->setObjectName(arrayName("Option1", i));
        group->addButton(options_[i], i);
        // Four ports go in each grid row: index i goes to row i/4 and column i%4, so index 5,
        // labelled 6, sits at row 1, column 1.
        grid->addWidget(options_[i], i / 4, i % 4);
        // Only the newly checked button relabels the combo's first item.
        connect(options_[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                updateNumberedItem();
        });
    }
    // Where ports are not named COMn, the devices present are chosen here.
    devices_ = new QComboBox(frame);
    devices_->setObjectName(QStringLiteral("ComboDevice"));
    devices_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(devices_, 4, 0, 1, 4);

    // This caption does not come from the language texts: language number 2 gets the Chinese text,
    // and any other number gets the English one.
    auto *label = new QLabel(state_.language.number == 2 ? QStringLiteral("握手协议") : QStringLiteral("Handshaking"),
                             this);
    label->setObjectName(QStringLiteral("Label2"));
    flow_ = new QComboBox(this);
    flow_->setObjectName(QStringLiteral("Combo2"));
    flow_->addItems({QStringLiteral("None"), QStringLiteral("XOnXOff"), QStringLiteral("RTS"),
                     QStringLiteral("RTSXOnXOff")});
    label->setBuddy(flow_);
    auto *flowRow = new QHBoxLayout;
    flowRow->addStretch();
    flowRow->addWidget(label);
    flowRow->addSpacing(twips(100));
    flowRow->addWidget(flow_);

    auto *buttons = addOkCancelRow(this, state_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(flowRow);
    layout->addLayout(buttons);

    // A stored port without a choice in the dialog falls back to the first one.
    const int port = state_.port.comPort >= 1 && state_.port.comPort <= link::kDialogPorts ? state_.port.comPort : 1;
    options_[port - 1]->setChecked(true);
    const int hs = state_.port.handshaking;
    // Handshaking outside 0..3 shows as index 0. accept stores the combo index, so the item order
    // is the stored value.
    flow_->setCurrentIndex(hs >= 0 && hs <= 3 ? hs : 0);
    fillDevices({}, state_.port.comDevice.trimmed());
    // The stored device is listed first; the immediate rescan then sets the port buttons without
    // waiting for the first timer tick.
    rescan();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("ReCommTimer"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &FrmSetComm::rescan);
    // Closing the dialog either way stops the rescans.
    connect(this, &QDialog::finished, timer_, &QTimer::stop);
    timer_->start();
}

void FrmSetComm::rescan()
{
    // A port that goes away stays selected, but disabled.
    const link::PortScan scan = discover_ ? discover_() : link::PortScan{};
    for (int i = 0; i < link::kDialogPorts; ++i)
        options_[i]->setEnabled(scan.present[i]);
    // The current choice is passed as selected, so a device that leaves the scan stays listed,
    // placed at the front.
    fillDevices(scan.devices, devices_->currentData().toString());
}

void FrmSetComm::fillDevices(const QStringList &devices, const QString &selected)
{
    QStringList items = devices;
    if (!selected.isEmpty() && !items.contains(selected))
        items.prepend(selected);
    QStringList current;
    for (int i = 1; i < devices_->count(); ++i)
        current << devices_->itemData(i).toString();
    // Item 0 is left out of the comparison. When the listed devices are unchanged, the combo is
    // not rebuilt on each rescan.
    if (current == items && devices_->count() > 0)
        return;
    devices_->blockSignals(true);
    devices_->clear();
    // Item 0 has empty data, so choosing it makes accept store an empty comDevice.
    devices_->addItem(QString(), QString());  // the numbered port chosen above
    for (const QString &d : items)
        devices_->addItem(d, d);
    // findData gives -1 for a selection that is not listed, and max then falls back to item 0.
    devices_->setCurrentIndex(std::max(0, devices_->findData(selected)));
    devices_->blockSignals(false);
    updateNumberedItem();
}

void FrmSetComm::updateNumberedItem()
{
    // There is nothing to relabel until the combo exists and holds its first item.
    if (!devices_ || devices_->count() == 0)
        return;
    PortSettings numbered;
    for (int i = 0; i < link::kDialogPorts; ++i)
        if (options_[i]->isChecked())
            numbered.comPort = i + 1;
    // For port 3, the item reads LangText(22002), then "3 (", the device name for port 3, and ")".
    devices_->setItemText(0, state_.LangText(22002) + QString::number(numbered.comPort) + QStringLiteral(" (")
                                 + link::portDeviceName(numbered) + QLatin1Char(')'));
}

void FrmSetComm::accept()
{
    for (int i = 0; i < link::kDialogPorts; ++i)
        if (options_[i]->isChecked())
            state_.port.comPort = i + 1;
    state_.port.handshaking = flow_->currentIndex();
    state_.port.comDevice = devices_->currentData().toString();
    SavePortSettings(state_);
    timer_->stop();
    QDialog::accept();
}

} // namespace lx
