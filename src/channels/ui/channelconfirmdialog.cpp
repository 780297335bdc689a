#include "channels/ui/channelconfirmdialog.h"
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
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setTextFormat(Qt::PlainText);
    label1_->setWordWrap(true);
    check1_ = new QCheckBox(this);
    check1_->setObjectName(QStringLiteral("Check1"));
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
    lay->addWidget(label1_);
    lay->addWidget(check1_);
    lay->addLayout(buttons);

    setWindowTitle(state_.LangText(25000));
    check1_->setText(state_.LangText(25003));
    yes->setText(state_.LangText(25004));
    no->setText(state_.LangText(25005));
}

ConfirmReply ChannelConfirmDialog::confirm(ConfirmMode mode)
{
    label1_->setText(state_.LangText(mode == ConfirmMode::Paste ? 25001 : 25002));
    check1_->setChecked(false);
    answer_ = ConfirmReply::Closed;  // Escape or the title bar's close button
    ui_.execDialog(*this);
    return {answer_, answer_ != ConfirmReply::Closed && check1_->isChecked()};
}

} // namespace lx
