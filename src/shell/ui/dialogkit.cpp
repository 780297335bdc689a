#include "shell/ui/dialogkit.h"
#include "state/appstate.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace lx {

QString arrayName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

namespace {

void caption(QWidget *window, const AppState &s, const char *name)
{
    if (auto *b = window->findChild<QAbstractButton *>(QLatin1String(name)))
        b->setText(s.LangText(commonCaptionId(QString::fromLatin1(name))));
}

// Refuses the clipboard keys and the context menu that offers the same.
class ClipboardBlocker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::ShortcutOverride) {
            auto *k = static_cast<QKeyEvent *>(ev);
            if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut)) {
                ev->accept();
                return ev->type() == QEvent::KeyPress;
            }
        }
        return QObject::eventFilter(obj, ev);
    }
};

} // namespace

void SetCommonCaptions(QWidget *window, const AppState &s, CommonButtons which)
{
    switch (which) {
    case CommonButtons::OkCancel:
        caption(window, s, "CommandOK");
        caption(window, s, "CommandCancel");
        break;
    case CommonButtons::Close:
        caption(window, s, "CommandClose");
        break;
    case CommonButtons::Help:
        caption(window, s, "CommandHelp");
        break;
    case CommonButtons::CloseHelp:
        caption(window, s, "CommandClose");
        caption(window, s, "CommandHelp");
        break;
    }
}

QHBoxLayout *addOkCancelRow(QDialog *dialog, const AppState &s, const QString &okText, const QString &cancelText)
{
    auto *ok = new QPushButton(dialog);
    ok->setObjectName(QStringLiteral("CommandOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(dialog);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    SetCommonCaptions(dialog, s, CommonButtons::OkCancel);
    if (!okText.isNull())
        ok->setText(okText);
    if (!cancelText.isNull())
        cancel->setText(cancelText);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void makeToolTextBox(QLineEdit *edit)
{
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->installEventFilter(new ClipboardBlocker(edit));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), edit));
}

} // namespace lx
