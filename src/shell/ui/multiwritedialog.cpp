/*
 * A dialog that writes the configuration to several radios over serial ports: one row per port, a
 * probe of what is attached to each, and a write bench that runs on the ticked rows. lookAgain
 * rebuilds the rows and starts a PortDetector whose per-port callback fills the row's second
 * column. startWriting gathers the ticked ports and options into a Bench whose progress, result
 * and finished callbacks update the rows and the summary. Neither job starts while either runs,
 * and updateButtons sets the controls from that state.
 */
#include "shell/ui/multiwritedialog.h"
#include "model/textids.h"
#include "shell/ui/dialogkit.h"
#include "state/appstate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace lx {

MultiWriteDialog::MultiWriteDialog(const AppState &state, QWidget *parent, const QStringList &extraPorts)
    : QDialog(parent), state_(state), extra_(extraPorts)
{
    setObjectName(QStringLiteral("FrmMultiWrite"));
    setWindowTitle(text(txt::kWriteToSeveralRadios30501));

    rowsBox_ = new QWidget(this);
    rowsBox_->setObjectName(QStringLiteral("FramePorts"));
    grid_ = new QGridLayout(rowsBox_);
    // The headings take grid row 0, so port rows start at row 1 (fillRows uses i + 1); column 3
    // stretches so the result text gets the spare width.
    const int headings[] = {txt::kPort30502, txt::kRadio, txt::kProgress30504, txt::kResult};
    for (int c = 0; c < 4; ++c) {
        auto *h = new QLabel(text(headings[c]), rowsBox_);
        h->setObjectName(arrayName("LabelHeading", c));
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        grid_->addWidget(h, 0, c);
    }
    grid_->setColumnStretch(3, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollPorts"));
    scroll->setWidget(rowsBox_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    verify_ = new QCheckBox(text(txt::kVerifyAfterWrite), this);
    verify_->setObjectName(QStringLiteral("CheckVerify"));
    verify_->setChecked(true);
    backup_ = new QCheckBox(text(txt::kKeepABackup), this);
    backup_->setObjectName(QStringLiteral("CheckBackup"));
    keepGoing_ = new QCheckBox(text(txt::kKeepGoingWriteEach), this);
    keepGoing_->setObjectName(QStringLiteral("CheckKeepGoing"));

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LabelSummary"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    look_ = new QPushButton(text(txt::kLookAgain), this);
    look_->setObjectName(QStringLiteral("CommandLook"));
    look_->setAutoDefault(false);
    write_ = new QPushButton(text(txt::kWrite), this);
    write_->setObjectName(QStringLiteral("CommandWrite"));
    write_->setDefault(true);
    stop_ = new QPushButton(text(txt::kStop), this);
    stop_->setObjectName(QStringLiteral("CommandStop"));
    stop_->setAutoDefault(false);
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("CommandClose"));
    close_->setAutoDefault(false);
    // close_ is created without a text; its caption comes from SetCommonCaptions with
    // CommonButtons::Close.
    SetCommonCaptions(this, state_, CommonButtons::Close);
    connect(look_, &QPushButton::clicked, this, &MultiWriteDialog::lookAgain);
    connect(write_, &QPushButton::clicked, this, &MultiWriteDialog::startWriting);
    connect(stop_, &QPushButton::clicked, this, &MultiWriteDialog::stopWriting);
    // Close goes through the overridden reject, like Escape, so closing during a write stops it
    // first.
    connect(close_, &QPushButton::clicked, this, &MultiWriteDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(look_);
    buttons->addStretch();
    buttons->addWidget(write_);
    buttons->addWidget(stop_);
    buttons->addWidget(close_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(verify_);
    layout->addWidget(backup_);
    layout->addWidget(keepGoing_);
    layout->addWidget(summary_);
    layout->addLayout(buttons);

    // The first probe starts while the dialog is built; the size is taken after the rows exist, at
    // least 640 by 320.
    lookAgain();
    resize(qMax(sizeHint().width(), 640), qMax(sizeHint().height(), 320));
}

MultiWriteDialog::~MultiWriteDialog()
{
    // Each transfer or probe still running ends with "END" as they go.
    bench_.reset();
    // Both are released here, the bench first, before the remaining members and the child widgets
    // their callbacks touch are destroyed.
    detector_.reset();
}

QString MultiWriteDialog::text(int id) const
{
    // Language texts may hold CRLF breaks; they become spaces so captions stay on one line.
    return state_.langText(id).replace(QLatin1String("\r\n"), QLatin1String(" "));
}

bool MultiWriteDialog::detecting() const
{
    return detector_ && detector_->running();
}

bool MultiWriteDialog::writing() const
{
    return bench_ && bench_->running();
}

QStringList MultiWriteDialog::ports() const
{
    QStringList out;
    for (const Row &r : rows_)
        out << r.port;
    return out;
}

MultiWriteDialog::Row *MultiWriteDialog::rowOf(const QString &port)
{
    for (Row &r : rows_)
        if (r.port == port)
            return &r;
    return nullptr;
}

void MultiWriteDialog::fillRows()
{
    // Ticks are remembered by port name, so a rescan keeps them for ports still listed; a new port
    // starts unticked.
    QHash<QString, bool> wasChecked;
    for (const Row &r : rows_) {
        wasChecked.insert(r.port, r.check->isChecked());
        for (QWidget *w : {static_cast<QWidget *>(r.check), static_cast<QWidget *>(r.found),
                           static_cast<QWidget *>(r.bar), static_cast<QWidget *>(r.result)})
            delete w;
    }
    rows_.clear();
    // Rows follow the order probeTargets returns, which ports() repeats to the detector, so a
    // detector index is a row index.
    const QStringList ports = link::probeTargets(link::presentPorts(), extra_);
    QWidget *previous = nullptr;
    for (int i = 0; i < ports.size(); ++i) {
        Row r;
        r.port = ports[i];
        r.check = new QCheckBox(r.port, rowsBox_);
        r.check->setObjectName(arrayName("CheckPort", i));
        r.check->setChecked(wasChecked.value(r.port, false));
        r.found = new QLabel(text(txt::kLooking), rowsBox_);
        r.found->setObjectName(arrayName("LabelFound", i));
        r.found->setTextFormat(Qt::PlainText);
        r.bar = new QProgressBar(rowsBox_);
        r.bar->setObjectName(arrayName("ProgressPort", i));
        r.bar->setRange(0, 100);
        r.bar->setValue(0);
        r.bar->setAccessibleName(text(txt::kProgressOn).arg(r.port));
        r.bar->setMinimumWidth(120);
        r.result = new QLabel(rowsBox_);
        r.result->setObjectName(arrayName("LabelResult", i));
        r.result->setTextFormat(Qt::PlainText);
        r.result->setWordWrap(true);
        r.result->setMinimumWidth(220);
        grid_->addWidget(r.check, i + 1, 0);
        grid_->addWidget(r.found, i + 1, 1);
        grid_->addWidget(r.bar, i + 1, 2);
        grid_->addWidget(r.result, i + 1, 3);
        // Tab goes down the check boxes in the order they are shown.
        if (previous)
            setTabOrder(previous, r.check);
        previous = r.check;
        rows_ << r;
    }
    // A non-empty list clears the summary, so an earlier write summary does not stay after a
    // rescan.
    summary_->setText(rows_.isEmpty() ? text(txt::kNoUSBSerialDevice) : QString());
}

void MultiWriteDialog::lookAgain()
{
    // No rescan while busy: fillRows deletes the row widgets that the running job's callbacks look
    // up.
    if (writing() || detecting())
        return;
    fillRows();
    detector_ = std::make_unique<link::PortDetector>(timers_);
    detector_->portDone = [this](int index) {
        // The index comes from the detector; one outside the rows is ignored.
        if (index < 0 || index >= rows_.size())
            return;
        const link::ProbeResult &r = detector_->results().at(index);
        Row &row = rows_[index];
        // The line without the port: it stands in the row already.
        QString t = link::probeText(state_, r);
        // For port COM3 and a text "COM3: something", only the part after the colon is kept,
        // trimmed; any other text is shown whole.
        if (t.startsWith(row.port + QLatin1Char(':')))
            t = t.mid(row.port.size() + 1).trimmed();
        row.found->setText(t);
        // A port where a radio answered is ticked automatically, but not once a write is running.
        if (r.outcome == link::ProbeOutcome::Radio && !writing())
            row.check->setChecked(true);
    };
    // updateButtons is posted with a zero timer, so it runs from the event loop after the
    // detector's callback returns, not inside it.
    detector_->finished = [this] { QTimer::singleShot(0, this, &MultiWriteDialog::updateButtons); };
    detector_->start(ports(), state_.port.handshaking);
    updateButtons();
}

void MultiWriteDialog::startWriting()
{
    if (writing() || detecting())
        return;
    BenchOptions o;
    // Only ticked rows are written, in row order; with none ticked the summary asks for one and
    // nothing starts.
    for (const Row &r : rows_)
        if (r.check->isChecked())
            o.ports << r.port;
    if (o.ports.isEmpty()) {
        summary_->setText(text(txt::kTickAtLeastOne));
        return;
    }
    o.verify = verify_->isChecked();
    o.backup = backup_->isChecked();
    o.keepGoing = keepGoing_->isChecked();
    // The password goes into the options only when one is set; otherwise the option keeps its
    // default.
    if (!state_.ProgramPassword.isEmpty())
        o.password = state_.ProgramPassword;
    // Every row's bar and result are cleared, ticked or not, so only this run's outcome shows.
    for (Row &r : rows_) {
        r.bar->setValue(0);
        r.result->clear();
    }
    summary_->clear();
    // Assigning the new bench destroys any earlier, finished one.
    bench_ = std::make_unique<Bench>(state_, o);
    bench_->progress = [this](const QString &port, BenchStage stage, int percent) { showStage(port, stage, percent); };
    bench_->result = [this](const BenchResult &r) { showResult(r); };
    bench_->finished = [this] { benchEnded(); };
    bench_->start();
    updateButtons();
}

void MultiWriteDialog::stopWriting()
{
    // stop only requests the end; benchEnded runs later through finished, and updateButtons
    // disables Stop once stopping() holds.
    if (writing())
        bench_->stop();
    updateButtons();
}

void MultiWriteDialog::showStage(const QString &port, BenchStage stage, int percent)
{
    Row *row = rowOf(port);
    // Reports for a port without a row are dropped.
    if (!row)
        return;
    int id = 0;
    switch (stage) {
    case BenchStage::Waiting: id = txt::kWaitingForARadio; break;
    case BenchStage::Identifying: id = txt::kReadingTheSerialNumber; break;
    case BenchStage::BackingUp: id = txt::kKeepingABackup; break;
    case BenchStage::Writing: id = txt::kWriting; break;
    case BenchStage::Verifying: id = txt::kVerifying; break;
    case BenchStage::Present: id = txt::kDoneUnplugThisRadio; break;
    case BenchStage::Finished: break;
    }
    // The bar follows the write; the reads around it are short.
    if (stage == BenchStage::Writing)
        row->bar->setValue(percent);
    else if (stage == BenchStage::Identifying || stage == BenchStage::Waiting)
        row->bar->setValue(0);
    // Finished has no text and leaves the column alone; the Present text replaces it only while
    // the row has no result yet.
    if (id && (stage != BenchStage::Present || row->result->text().isEmpty()))
        row->found->setText(text(id));
}

void MultiWriteDialog::showResult(const BenchResult &r)
{
    Row *row = rowOf(r.port);
    if (!row)
        return;
    QString t;
    if (r.ok) {
        row->bar->setValue(100);
        // The core's text is compared with this exact phrase; any other success counts as written
        // without verification.
        t = text(r.text == QLatin1String("written and verified") ? txt::kWrittenAndVerified : txt::kWritten30520);
    } else {
        // The core's reason, inside its "failed (...)" or "stopped (...)".
        QString why = r.text;
        const int open = why.indexOf(QLatin1Char('('));
        // For "failed (no answer)": open is 7, size 18, so mid(8, 9) gives "no answer"; text
        // without that shape is used whole.
        if (open >= 0 && why.endsWith(QLatin1Char(')')))
            why = why.mid(open + 1, why.size() - open - 2);
        t = text(r.text.startsWith(QLatin1String("stopped")) ? txt::kStopped : txt::kFailed).arg(why);
    }
    if (!r.serial.isEmpty())
        t = r.serial + QStringLiteral(": ") + t;
    row->result->setText(t);
    row->result->setAccessibleName(t);
    // When keep-going is on and the radio failed, the second column keeps what the stages last
    // set.
    if (!keepGoing_->isChecked() || r.ok)
        row->found->setText(text(r.ok ? txt::kDoneUnplugThisRadio : txt::kWaitingForARadio));
}

void MultiWriteDialog::benchEnded()
{
    QStringList written, notWritten;
    for (const BenchResult &r : bench_->results()) {
        // Each radio is named by its port, with the serial in parentheses when known, as in "COM3
        // (1234)".
        const QString who = r.serial.isEmpty() ? r.port : QStringLiteral("%1 (%2)").arg(r.port, r.serial);
        (r.ok ? written : notWritten) << who;
    }
    const QString none = text(txt::kNone);
    // Three lines: the two counts, then the written and the not-written lists, each showing the
    // "none" text when empty.
    summary_->setText(text(txt::kWrittenToRadiosFailed).arg(written.size()).arg(notWritten.size()) + QLatin1Char('\n')
                      + text(txt::kWritten).arg(written.isEmpty() ? none : written.join(QStringLiteral(", ")))
                      + QLatin1Char('\n')
                      + text(txt::kNotWritten).arg(notWritten.isEmpty() ? none : notWritten.join(QStringLiteral(", "))));
    updateButtons();
    // Set by reject during a write; QDialog::reject is posted with a zero timer so the dialog
    // closes after the bench's finished callback has returned, and it skips the override.
    if (closeWhenEnded_)
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
}

void MultiWriteDialog::updateButtons()
{
    const bool busy = writing() || detecting();
    look_->setEnabled(!busy);
    // Write needs at least one row; whether any row is ticked is checked only when writing starts.
    write_->setEnabled(!busy && !rows_.isEmpty());
    // Stop is only possible during a write not already stopping.
    stop_->setEnabled(writing() && !bench_->stopping());
    // The ticks and options stay changeable during a probe and are frozen only while writing.
    for (Row &r : rows_)
        r.check->setEnabled(!writing());
    verify_->setEnabled(!writing());
    backup_->setEnabled(!writing());
    keepGoing_->setEnabled(!writing());
}

// Closing while radios are being written stops them first, cleanly.
void MultiWriteDialog::reject()
{
    // During a write, closing only requests the stop and marks the dialog to close; benchEnded
    // closes it when the bench ends.
    if (writing()) {
        closeWhenEnded_ = true;
        bench_->stop();
        updateButtons();
        return;
    }
    QDialog::reject();
}

} // namespace lx
