/*
 * Builds the port choice from four parts: numbered radio buttons, a combo of discovered devices
 * headed by the numbered port's own device, a typed device path that overrides the combo, and a
 * handshaking combo. A one-second timer reruns the discover callback. rescan keeps that scan,
 * enables only the buttons whose ports are present, and refills the combo, which in turn refreshes
 * the access hint. findRadio hands its targets to a PortDetector whose finished callback queues
 * showFound, and showFound lists each port's answer and selects the first radio. accept stores the
 * port, handshaking and device, typed text first, and saves them.
 */
#include "shell/ui/portdialog.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/startup.h"
#include "shell/ui/dialogkit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lx {

PortDialog::PortDialog(AppState &state, QWidget *parent, Discover discover)
    : QDialog(parent), state_(state), discover_(std::move(discover))
{
    setObjectName(QStringLiteral("FrmSetComm"));
    setWindowTitle(state_.langText(txt::kCommunicationPort22000));

    auto *frame = new QGroupBox(state_.langText(txt::kCommunicationPort22001), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    auto *group = new QButtonGroup(this);
    // The buttons are laid out four to a row, and each one's group id is its index. For example i
    // = 5 gives row 1, column 1, labelled with number 6. Checking a button refreshes the combo's
    // first entry.
    for (int i = 0; i < link::kDialogPorts; ++i) {
        options_[i] = new QRadioButton(state_.langText(txt::kCOM) + QString::number(i + 1), frame);
        options_[i]->setObjectName(arrayName("Option1", i));
        group->addButton(options_[i], i);
        grid->addWidget(options_[i], i / 4, i % 4);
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
    // A device picked from the list clears the typed path, because a typed path wins in
    // chosenDevice and accept.
    connect(devices_, &QComboBox::activated, this, [this] {
        typed_->clear();
        updateHint();
    });
    auto *typedLabel = new QLabel(state_.langText(txt::kDevice), frame);
    typedLabel->setObjectName(QStringLiteral("LabelDevice"));
    typed_ = new QLineEdit(frame);
    typed_->setObjectName(QStringLiteral("TextDevice"));
    typed_->setPlaceholderText(state_.langText(txt::kOrTypeADevice));
    // The field is as wide as its placeholder plus 24 pixels, so the placeholder is not cut off.
    typed_->setMinimumWidth(typed_->fontMetrics().horizontalAdvance(typed_->placeholderText()) + 24);
    typedLabel->setBuddy(typed_);
    connect(typed_, &QLineEdit::textChanged, this, &PortDialog::updateHint);
    grid->addWidget(typedLabel, 5, 0);
    grid->addWidget(typed_, 5, 1, 1, 3);
    hint_ = new QLabel(state_.langText(txt::kThisDeviceExistsBut), frame);
    hint_->setObjectName(QStringLiteral("LabelDialout"));
    hint_->setTextFormat(Qt::PlainText);
    hint_->setWordWrap(true);
    hint_->hide();
    grid->addWidget(hint_, 6, 0, 1, 4);
    find_ = new QPushButton(state_.langText(txt::kFindRadio), frame);
    find_->setObjectName(QStringLiteral("CommandFind"));
    find_->setAutoDefault(false);
    connect(find_, &QPushButton::clicked, this, &PortDialog::findRadio);
    found_ = new QLabel(frame);
    found_->setObjectName(QStringLiteral("LabelFound"));
    found_->setTextFormat(Qt::PlainText);
    found_->setWordWrap(true);
    found_->hide();
    grid->addWidget(find_, 7, 0);
    grid->addWidget(found_, 8, 0, 1, 4);

    // Language number 2 gets its own label. Every other language shows the English one.
    auto *label = new QLabel(state_.language.number == 2 ? QStringLiteral("握手协议") : QStringLiteral("Handshaking"),
                             this);
    label->setObjectName(QStringLiteral("Label2"));
    flow_ = new QComboBox(this);
    flow_->setObjectName(QStringLiteral("Combo2"));
    // The item order matters: the current index is what is stored as handshaking, from 0 to 3.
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
    // An out-of-range stored handshaking value shows as None.
    flow_->setCurrentIndex(hs >= 0 && hs <= 3 ? hs : 0);
    // Filling with the stored device first keeps it listed even when no scan has found it. rescan
    // then brings in the devices present now.
    fillDevices(state_.port.comDevice.trimmed());
    rescan();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("ReCommTimer"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &PortDialog::rescan);
    // Stopping the timer on finished prevents rescans after the dialog closes.
    connect(this, &QDialog::finished, timer_, &QTimer::stop);
    timer_->start();

    // By default the targets are the present ports plus the chosen device. An empty choice,
    // meaning the numbered port, adds nothing.
    findTargets_ = [](const QString &chosen) {
        return link::probeTargets(link::presentPorts(), chosen.isEmpty() ? QStringList{} : QStringList{chosen});
    };
}

// A search still running ends with "END" on every port it opened.
PortDialog::~PortDialog() = default;

QString PortDialog::statusText(const AppState &s)
{
    const QString device = link::portDeviceName(s.port);
#ifndef Q_OS_WIN
    // The numbered port stands for an on-board port here: on a machine that
    // has none, nothing is chosen.
    if (s.port.comDevice.trimmed().isEmpty() && !QFileInfo::exists(device))
        return s.langText(txt::kPortNoneChosen);
#endif
    return s.langText(txt::kPort).arg(device);
}

bool PortDialog::finding() const
{
    return detector_ && detector_->running();
}

// A second click while a search runs is ignored.
void PortDialog::findRadio()
{
    if (finding())
        return;
    const QString typed = typed_->text().trimmed();
    // A typed path wins over the combo. The numbered entry's data is empty, so choosing it passes
    // an empty string.
    const QString chosen = !typed.isEmpty() ? typed : devices_->currentData().toString();
    const QStringList targets = findTargets_ ? findTargets_(chosen) : QStringList{};
    found_->show();
    // With no targets, no detector is made and only the message is shown.
    if (targets.isEmpty()) {
        found_->setText(state_.langText(txt::kNoUSBSerialCable29613));
        growToFit();
        return;
    }
    found_->setText(state_.langText(txt::kLookingForTheRadio));
    growToFit();
    find_->setEnabled(false);
    // A new detector replaces the finished previous one, along with its results.
    detector_ = std::make_unique<link::PortDetector>(timers_);
    // The detector must outlive its own callback: the result is shown from the
    // event loop, not from inside the probe.
    detector_->finished = [this] { QMetaObject::invokeMethod(this, &PortDialog::showFound, Qt::QueuedConnection); };
    detector_->start(targets, flow_->currentIndex());
}

void PortDialog::showFound()
{
    // A queued call that arrives while a newer search runs, or with no detector, does nothing.
    if (!detector_ || detector_->running())
        return;
    find_->setEnabled(true);
    QStringList lines;
    QString first;
    for (const link::ProbeResult &r : detector_->results()) {
        lines << link::probeText(state_, r);
        // Only the first port whose outcome is Radio is selected. Every result still gets its own
        // line.
        if (first.isEmpty() && r.outcome == link::ProbeOutcome::Radio)
            first = r.device;
    }
    if (first.isEmpty())
        lines.prepend(state_.langText(txt::kNoRadioAnswered));
    else
        selectDevice(first);
    found_->setText(lines.join(QLatin1Char('\n')));
    growToFit();
}

void PortDialog::growToFit()
{
    // A longer answer or the permission hint wraps onto more lines: the dialog
    // grows until they show whole, and never shrinks under the user's hands.
    if (!layout())
        return;
    // The layout does not ask a wrapped label for its height at this width:
    // grow by what the labels miss until none does.
    for (int round = 0; round < 4; ++round) {
        layout()->activate();
        int missing = 0;
        for (QLabel *l : {found_, hint_})
            if (l->isVisibleTo(this))
                missing = qMax(missing, l->heightForWidth(l->width()) - l->height());
        if (missing <= 0)
            return;
        resize(width(), height() + missing);
    }
}

void PortDialog::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    growToFit();
}

void PortDialog::selectDevice(const QString &device)
{
    PortSettings numbered;
    numbered.comPort = numberedPort();
    // The numbered port's device maps to the first entry. A listed device must be found at an
    // index above 0, since index 0 is the numbered entry. Anything else goes into the typed field.
    if (device == link::portDeviceName(numbered)) {
        typed_->clear();
        devices_->setCurrentIndex(0);
    } else if (const int i = devices_->findData(device); i > 0) {
        typed_->clear();
        devices_->setCurrentIndex(i);
    } else {
        // A pseudo-terminal or another device the list does not show.
        typed_->setText(device);
    }
    updateHint();
}

void PortDialog::rescan()
{
    // A port that goes away stays selected, but disabled.
    scan_ = discover_ ? discover_() : link::PortScan{};
    // A button whose port disappears is disabled but stays checked.
    for (int i = 0; i < link::kDialogPorts; ++i)
        options_[i]->setEnabled(scan_.present[i]);
    // The current selection is passed on so that a refill keeps it.
    fillDevices(devices_->currentData().toString());
}

int PortDialog::numberedPort() const
{
    // If no button is checked, port 1 is used.
    for (int i = 0; i < link::kDialogPorts; ++i)
        if (options_[i]->isChecked())
            return i + 1;
    return 1;
}

void PortDialog::fillDevices(const QString &selected)
{
    // The numbered port's own device is its first entry; it is not listed a
    // second time under its path.
    PortSettings numbered;
    numbered.comPort = numberedPort();
    const QString numberedDevice = link::portDeviceName(numbered);
    QStringList items;
    for (const QString &d : scan_.devices)
        if (d != numberedDevice)
            items << d;
    // A selected device missing from the scan is kept at the top of the list, so that a port which
    // has gone away stays chosen.
    if (!selected.isEmpty() && !items.contains(selected) && selected != numberedDevice)
        items.prepend(selected);
    auto textOf = [this](const QString &device) {
        const QString d = scan_.descriptions.value(device);
        return d.isEmpty() ? device : device + QStringLiteral("  (") + d + QLatin1Char(')');
    };
    QStringList texts{state_.langText(txt::kCOM) + QString::number(numbered.comPort) + QStringLiteral(" (")
                      + textOf(numberedDevice) + QLatin1Char(')')};
    for (const QString &d : items)
        texts << textOf(d);
    QStringList current;
    for (int i = 0; i < devices_->count(); ++i)
        current << devices_->itemText(i);
    // The combo is rebuilt only when its texts change, so the once-a-second rescan does not reset
    // an unchanged list. Signals are blocked while the items are replaced.
    if (current != texts) {
        devices_->blockSignals(true);
        devices_->clear();
        devices_->addItem(texts.constFirst(), QString());
        for (int i = 0; i < items.size(); ++i)
            devices_->addItem(texts.at(i + 1), items.at(i));
        // If the selection is not found among the items, the first entry is chosen.
        devices_->setCurrentIndex(std::max(0, devices_->findData(selected)));
        devices_->blockSignals(false);
    }
    updateHint();
}

void PortDialog::updateNumberedItem()
{
    // Nothing is done if the combo does not exist yet.
    if (devices_)
        fillDevices(devices_->currentData().toString());
}

QString PortDialog::chosenDevice() const
{
    const QString typed = typed_->text().trimmed();
    if (!typed.isEmpty())
        return typed;
    PortSettings p;
    p.comPort = numberedPort();
    // The numbered entry carries empty data, so portDeviceName gets the port number with an empty
    // device.
    p.comDevice = devices_->currentData().toString();
    return link::portDeviceName(p);
}

void PortDialog::updateHint()
{
    if (!hint_)
        return;
    const QString dev = chosenDevice();
    const bool typed = !typed_->text().trimmed().isEmpty();
    // A typed path is checked directly. A listed device is looked up in the scan's denied set.
    const bool denied = typed ? link::deviceAccessDenied(dev) : scan_.denied.contains(dev);
    // The hint is toggled only when its state changes, and the dialog grows only when the hint
    // appears on a visible dialog.
    if (denied != hint_->isVisibleTo(this)) {
        hint_->setVisible(denied);
        if (denied && isVisible())
            growToFit();
    }
}

void PortDialog::accept()
{
    for (int i = 0; i < link::kDialogPorts; ++i)
        if (options_[i]->isChecked())
            state_.port.comPort = i + 1;
    state_.port.handshaking = flow_->currentIndex();
    const QString typed = typed_->text().trimmed();
    // The typed path wins, just as in chosenDevice.
    state_.port.comDevice = typed.isEmpty() ? devices_->currentData().toString() : typed;
    SavePortSettings(state_);
    // The timer is stopped before closing, so no rescan runs after the settings are saved.
    timer_->stop();
    QDialog::accept();
}

} // namespace lx
