#include "shell/ui/mainwindow.h"
#include "shell/appstate.h"

#include <QMdiArea>

namespace lx {

FrmMain::FrmMain(AppState &state, QWidget *parent) : QMainWindow(parent), state_(state)
{
    setObjectName(QStringLiteral("frmMain"));
    setCentralWidget(new QMdiArea(this));
    setWindowTitle(state_.LangText(12000));
    resize(833, 633);
}

} // namespace lx
