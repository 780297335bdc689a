/*
 * Shows a modal progress window for one transfer. The title comes from text 9026 plus the transfer
 * type, and setProgressValue keeps the bar and the percent label in step. While busy_ reports
 * true, Escape and the window's close are refused. After finish they are no longer held back.
 */
#include "shell/ui/progressdialog.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace lx {

ProgressDialog::ProgressDialog(const AppState &state, int transferType, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmProgress"));
    // For example, transfer type 2 uses text 9028.
    setWindowTitle(state.langText(9026 + transferType));
    setModal(true);
    // No close box: the transfer decides when the window goes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    auto *label = new QLabel(state.langText(txt::kProgress), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percent_ = new QLabel(QStringLiteral("0%"), this);
    percent_->setObjectName(QStringLiteral("Label2"));
    // The label is kept wide enough for "100%", so the row does not shift as the number grows.
    percent_->setMinimumWidth(percent_->fontMetrics().horizontalAdvance(QStringLiteral("100%")));

    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(label);
    row->addSpacing(twips(10));
    row->addWidget(percent_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addLayout(row);
    setMinimumWidth(twips(5400));
}

void ProgressDialog::setProgressValue(int percent)
{
    // For example, 130 shows as 100% and -5 as 0%.
    const int v = std::clamp(percent, 0, 100);
    bar_->setValue(v);
    percent_->setText(QString::number(v) + QLatin1Char('%'));
}

int ProgressDialog::progressValue() const
{
    return bar_->value();
}

void ProgressDialog::finish()
{
    // This is set before done(), so a reject or close that follows is not refused because the
    // transfer still reports busy.
    finishing_ = true;
    done(QDialog::Accepted);
}

void ProgressDialog::reject()
{
    // Escape closes dialogs; not this one while its transfer runs.
    if (!finishing_ && busy_ && busy_())
        return;
    QDialog::reject();
}

void ProgressDialog::closeEvent(QCloseEvent *ev)
{
    // If no busy_ check is set, closing is always allowed.
    if (!finishing_ && busy_ && busy_()) {
        ev->ignore();
        return;
    }
    QDialog::closeEvent(ev);
}

} // namespace lx
