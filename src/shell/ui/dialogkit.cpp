#include "shell/ui/dialogkit.h"
#include "shell/appstate.h"

#include <QAbstractButton>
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

void makeToolTextBox(QLineEdit *edit)
{
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->installEventFilter(new ClipboardBlocker(edit));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), edit));
}

} // namespace lx
