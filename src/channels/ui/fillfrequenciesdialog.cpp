/*
 * Builds the modal dialog that asks for a start frequency and a step before the selected channels
 * are filled, and returns both texts trimmed. The start box opens with the text the caller passes
 * and the step box with 0.025. The caller reads start() and step() after the dialog is accepted.
 */
#include "channels/ui/fillfrequenciesdialog.h"
#include "channels/ui/multieditui.h"
#include "state/appstate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lx {

FillFrequenciesDialog::FillFrequenciesDialog(const AppState &state, int selected, const QString &start,
                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFillFrequencies"));
    setModal(true);
    // The %1 of the title becomes the count of selected channels, e.g. 4 gives "Fill frequencies
    // of 4 selected channels".
    setWindowTitle(state.langText(kTextFillTitle).arg(selected));
    start_ = new QLineEdit(start, this);
    start_->setObjectName(QStringLiteral("txtStart"));
    step_ = new QLineEdit(QStringLiteral("0.025"), this);
    step_->setObjectName(QStringLiteral("txtStep"));
    // Both boxes hold at most ten characters, e.g. "145.500000".
    for (QLineEdit *e : {start_, step_})
        e->setMaxLength(10);
    auto *form = new QFormLayout;
    form->addRow(state.langText(kTextStart), start_);
    form->addRow(state.langText(kTextStep), step_);
    auto *ok = new QPushButton(state.langText(kTextOk), this);
    ok->setObjectName(QStringLiteral("CommandOK"));
    // As the default button, OK is pressed by Enter in either text box.
    ok->setDefault(true);
    auto *cancel = new QPushButton(state.langText(kTextCancel), this);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setMinimumWidth(320);
}

QString FillFrequenciesDialog::start() const
{
    // Only surrounding blanks are removed; whether the text is a number is not checked here.
    return start_->text().trimmed();
}

QString FillFrequenciesDialog::step() const
{
    return step_->text().trimmed();
}

} // namespace lx
