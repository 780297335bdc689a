/*
 * Builds the embedded-message editor: one labelled box per message line, each limited to
 * kMsgLineLen characters, plus Close and Help buttons. Typing in box i sends its text to writer_
 * at once as line i + 1, with ownWrite_ set. As a result, a settingsChanged notice arriving during
 * that write does not redraw the boxes. Notices from elsewhere, and a replaced document, refill
 * the boxes through showRecord.
 */
#include "editors/ui/messagewindow.h"
#include "editors/msgrules.h"
#include "editors/ui/registersmalleditors.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textinput.h"
#include "shell/ui/helpviewer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lx {

MessageWindow::MessageWindow(MainWindow &main, QWidget *parent) : QWidget(parent), state_(main.state()), writer_(state_)
{
    static_assert(std::tuple_size_v<decltype(lineBoxes_)> == kMsgLines);
    setObjectName(QLatin1String(win::EmbMsg));

    auto *layout = new QVBoxLayout(this);
    auto *lines = new QGridLayout;
    layout->addLayout(lines);
    for (int i = 0; i < kMsgLines; ++i) {
        // Each box is one line of the radio's display, and says which.
        auto *label = new QLabel(this);
        label->setObjectName(arrayName("Label1", i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lineLabels_[std::size_t(i)] = label;
        auto *e = new QLineEdit(this);
        label->setBuddy(e);
        e->setObjectName(arrayName("Text1", i));
        makeToolTextBox(e);
        e->setMaxLength(kMsgLineLen);
        // Room for a whole line of the widest letters.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(kMsgLineLen, QLatin1Char('W'))) + 16);
        smalleditors::enterMovesFocus(e);
        // Connected before showRecord fills the boxes; showRecord blocks the signals, so the first
        // fill stores nothing.
        connect(e, &QLineEdit::textChanged, this, [this, i] { storeLine(i); });
        lineBoxes_[std::size_t(i)] = e;
        lines->addWidget(label, i, 0);
        lines->addWidget(e, i, 1);
    }

    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("CommandClose"));
    connect(close, &QPushButton::clicked, this, [this] { smalleditors::closeChild(this); });
    auto *help = new QPushButton(this);
    help->setObjectName(QStringLiteral("CommandHelp"));
    useHelpButton(help, state_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addStretch();
    layout->addLayout(buttons);

    retranslate();
    showRecord();
    // Notices raised while storeLine is writing are ignored, so the box being typed in is not
    // refilled in the middle of an edit.
    connect(&state_.notifier(), &RecordNotifier::settingsChanged, this, [this] {
        if (!ownWrite_)
            showRecord();
    });
    connect(&state_.notifier(), &RecordNotifier::documentReplaced, this, &MessageWindow::showRecord);
}

void MessageWindow::showRecord()
{
    // Filled without counting as a change: showing leaves the record exactly
    // as it was, and a box that already shows its line keeps its cursor.
    for (int i = 0; i < kMsgLines; ++i) {
        QLineEdit *e = lineBoxes_[std::size_t(i)];
        const QString text = msgLineText(state_.WorkData.msg().MsgLine[std::size_t(i)]);
        if (e->text() == text)
            continue;
        // The blocker keeps textChanged from reaching storeLine while the box is refilled, so a
        // redraw never writes back.
        const QSignalBlocker block(e);
        e->setText(text);
    }
}

void MessageWindow::retranslate()
{
    setWindowTitle(state_.langText(txt::kEmbeddedMessage20000));
    for (int i = 0; i < kMsgLines; ++i)
        lineLabels_[std::size_t(i)]->setText(state_.langText(txt::kLine).arg(i + 1));
    SetCommonCaptions(this, state_, CommonButtons::CloseHelp);
}

void MessageWindow::storeLine(int i)
{
    // Restored when the method returns, so only notices raised during this write are ignored.
    const QScopedValueRollback<bool> own(ownWrite_, true);
    writer_.setMessageLine(i + 1, lineBoxes_[std::size_t(i)]->text());
}

} // namespace lx
