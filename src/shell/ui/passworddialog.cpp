/*
 * Shows the stored programming password masked, at most four characters, with OK and Cancel. OK
 * passes the typed text through link::normalisedPassword and stores the result in the shared
 * state. Cancel leaves the state untouched.
 */
#include "shell/ui/passworddialog.h"
#include "link/engine.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lx {

PasswordDialog::PasswordDialog(AppState &state, QWidget *parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FrmPassWord"));
    setWindowTitle(state_.langText(txt::kProgrammingPassword));
    auto *label = new QLabel(state_.langText(txt::kPassword23101), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setEchoMode(QLineEdit::Password);
    text_->setMaxLength(4);
    makeToolTextBox(text_);
    // Only the first four characters are shown, to match the edit's length limit of four.
    text_->setText(state_.ProgramPassword.left(4));
    label->setBuddy(text_);

    auto *buttons = addOkCancelRow(this, state_);

    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(twips(50));
    grid->addWidget(label, 0, 0);
    grid->addWidget(text_, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(twips(4200));
    text_->setFocus();
}

void PasswordDialog::accept()
{
    // The typed text goes through normalisedPassword before it replaces the stored password, and
    // the state is changed only here, on OK.
    state_.ProgramPassword = link::normalisedPassword(text_->text());
    QDialog::accept();
}

} // namespace lx
