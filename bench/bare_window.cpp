// The yardstick of bench/startup.sh: a bare Qt main window with the parts a
// desktop program's frame has (MDI area, dock, toolbar, menu and status bar),
// the same size as lx904p's, that quits after its first paint as
// `lx904p --exit-after-start` does.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {
class ExitAfterFirstPaint : public QObject {
public:
    explicit ExitAfterFirstPaint(QWidget *main) : main_(main) {}

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (!done_ && ev->type() == QEvent::Paint && obj->isWidgetType()
            && static_cast<QWidget *>(obj)->window() == main_) {
            done_ = true;
            QTimer::singleShot(0, main_, [w = main_] { w->close(); });
        }
        return false;
    }

private:
    QWidget *main_;
    bool done_ = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    auto *mdi = new QMdiArea(&w);
    w.setCentralWidget(mdi);
    auto *dock = new QDockWidget(QStringLiteral("Panel"), &w);
    dock->setWidget(new QLabel(QStringLiteral("navigation"), dock));
    w.addDockWidget(Qt::LeftDockWidgetArea, dock);
    QToolBar *bar = w.addToolBar(QStringLiteral("Tools"));
    bar->addAction(QStringLiteral("Open"));
    w.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"));
    w.statusBar()->showMessage(QStringLiteral("Ready"));
    w.resize(1024, 768);  // lx904p's default size
    ExitAfterFirstPaint exit(&w);
    app.installEventFilter(&exit);
    w.show();
    return app.exec();
}
