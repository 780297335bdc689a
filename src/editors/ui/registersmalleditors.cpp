/*
 * Registers factories for three child windows, each built from the main window. It also provides
 * two helpers for those windows: one turns Enter into Tab, and one closes a window through its MDI
 * frame.
 */
#include "editors/ui/registersmalleditors.h"
#include "editors/ui/dtmfwindow.h"
#include "editors/ui/messagewindow.h"
#include "editors/ui/fmradiowindow.h"
#include "shell/ui/mainwindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace lx {

void registerSmallEditors(MainWindow &main)
{
    main.registerWindow(QLatin1String(win::Dtmf), [](MainWindow &m) -> QWidget * { return new DtmfWindow(m); });
    main.registerWindow(QLatin1String(win::Radio), [](MainWindow &m) -> QWidget * { return new FmRadioWindow(m); });
    main.registerWindow(QLatin1String(win::EmbMsg), [](MainWindow &m) -> QWidget * { return new MessageWindow(m); });
}

namespace smalleditors {

namespace {

// Installed by enterMovesFocus as a child of the control, so it is deleted with the control.
class EnterAsTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(ev);
            // Enter with Ctrl or Alt passes on unchanged; Shift+Enter becomes a plain Tab.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(obj, &tab);
                // The original Enter is consumed, so the control never receives it.
                return true;
            }
        }
        return QObject::eventFilter(obj, ev);
    }
};

} // namespace

void enterMovesFocus(QWidget *control)
{
    control->installEventFilter(new EnterAsTab(control));
}

void closeChild(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

} // namespace smalleditors

} // namespace lx
