/*
 * Builds a window of kMsgLines one-line boxes, each editing one MsgLine of the working record's
 * message, plus a Close button and a hidden Help button. Each box is loaded from the record first,
 * and only then connected, so its textChanged signal writes every later edit straight back to the
 * same line through storeLine. Captions come from Change_Language, which the constructor calls
 * last.
 */
#include "editors/ui/frmembmsg.h"
#include "editors/msgrules.h"
#include "editors/ui/registersmalleditors.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lx {

FrmEmbMsg::FrmEmbMsg(FrmMain &main, QWidget *parent) : QWidget(parent), state_(main.state())
{
    // Guarantees one box pointer per message line, so the index i shared by text1_ and MsgLine
    // stays in range.
    static_assert(std::tuple_size_v<decltype(text1_)> == kMsgLines);
    setObjectName(QLatin1String(win::EmbMsg));

    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < kMsgLines; ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(arrayName("Text1", i));
        makeToolTextBox(e);
        e->setMaxLength(kMsgLineLen);
        // Room for a whole line of the widest letters.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(kMsgLineLen, QLatin1Char('W'))) + 16);
        smalleditors::enterMovesFocus(e);
        // Filled without counting as a change: opening the window leaves the
        // record exactly as it was.
        {
            const QSignalBlocker block(e);
            e->setText(msgLineText(state_.WorkData.msg().MsgLine[std::size_t(i)]));
        }
        // Connected after the box is filled, and i is captured by value, so each box stores only
        // its own line and only for edits made after opening.
        connect(e, &QLineEdit::textChanged, this, [this, i] { storeLine(i); });
        text1_[std::size_t(i)] = e;
        layout->addWidget(e);
    }

    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("CommandClose"));
    connect(close, &QPushButton::clicked, this, [this] { smalleditors::closeChild(this); });
    auto *help = new QPushButton(this);
    help->setObjectName(QStringLiteral("CommandHelp"));
    help->hide();   // no help file names this window
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addStretch();
    layout->addLayout(buttons);

    Change_Language();
}

void FrmEmbMsg::Change_Language()
{
    setWindowTitle(state_.LangText(20000));
    SetCommonCaptions(this, state_, CommonButtons::CloseHelp);
}

void FrmEmbMsg::storeLine(int i)
{
    // The box's whole text replaces the line on every change; storeMsgLine does the conversion
    // into the record's form.
    storeMsgLine(state_.WorkData.msg().MsgLine[std::size_t(i)], text1_[std::size_t(i)]->text());
}

} // namespace lx
