/*
 * Asks, before a paste or a delete, whether to insert (or remove) or to overwrite (or clear), and
 * returns the answer along with whether to stop asking. The constructor builds the widgets and
 * their captions once. confirm() then swaps in the question for the mode, resets the box and the
 * answer, and runs the dialog modally through the desktop services. Yes and No each set the answer
 * before closing the dialog, so any other way of closing it leaves the answer Closed.
 */
#include "channels/ui/channelconfirmdialog.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/ui/uiservices.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lx {

ChannelConfirmDialog::ChannelConfirmDialog(const AppState &state, UiServices &ui, QWidget *parent)
    : QDialog(parent), state_(state), ui_(ui)
{
    setObjectName(QStringLiteral("FrmMsgConfirm"));
    setModal(true);
    questionLabel_ = new QLabel(this);
    questionLabel_->setObjectName(QStringLiteral("Label1"));
    questionLabel_->setTextFormat(Qt::PlainText);
    questionLabel_->setWordWrap(true);
    dontAskBox_ = new QCheckBox(this);
    dontAskBox_->setObjectName(QStringLiteral("Check1"));
    auto *yes = new QPushButton(this);
    yes->setObjectName(QStringLiteral("CommandOK"));
    yes->setDefault(true);
    auto *no = new QPushButton(this);
    no->setObjectName(QStringLiteral("CommandCancel"));
    connect(yes, &QPushButton::clicked, this, [this] {
        answer_ = ConfirmReply::Yes;
        accept();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        answer_ = ConfirmReply::No;
        reject();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(questionLabel_);
    lay->addWidget(dontAskBox_);
    lay->addLayout(buttons);

    setWindowTitle(state_.langText(txt::kConfirm));
    dontAskBox_->setText(state_.langText(txt::kDoNotShowThis));
    yes->setText(state_.langText(txt::kYes25004));
    no->setText(state_.langText(txt::kNo25005));
}

ConfirmReply ChannelConfirmDialog::confirm(ConfirmMode mode)
{
    questionLabel_->setText(state_.langText(mode == ConfirmMode::Paste ? txt::kInsertThePastedChannel : txt::kRemoveTheChannelAnd));
    // Cleared on every call, because the same dialog object would otherwise keep the tick from its
    // last question.
    dontAskBox_->setChecked(false);
    answer_ = ConfirmReply::Closed;  // Escape or the title bar's close button
    ui_.execDialog(*this);
    // A closed dialog never asks to stop asking, even with the box ticked: only a real Yes or No
    // can become the remembered choice.
    return {answer_, answer_ != ConfirmReply::Closed && dontAskBox_->isChecked()};
}

} // namespace lx
