#include "editors/ui/registersmalleditors.h"
#include "editors/ui/frmdtmf.h"
#include "editors/ui/frmembmsg.h"
#include "editors/ui/frmradio.h"
#include "shell/ui/mainwindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace lx {

void registerSmallEditors(FrmMain &main)
{
    main.registerWindow(QLatin1String(win::Dtmf), [](FrmMain &m) -> QWidget * { return new FrmDTMF(m); });
    main.registerWindow(QLatin1String(win::Radio), [](FrmMain &m) -> QWidget * { return new FrmRadio(m); });
    main.registerWindow(QLatin1String(win::EmbMsg), [](FrmMain &m) -> QWidget * { return new FrmEmbMsg(m); });
}

namespace smalleditors {

namespace {

class EnterAsTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(ev);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(obj, &tab);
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
