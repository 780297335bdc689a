// The yardstick of bench/startup.sh: a bare Qt main window doing the visible
// work of lx904p's first screen (menus of as many commands, a toolbar with
// icons, a tree of the windows beside an MDI area, a status bar, and a
// sub-window with a 129 x 11 grid under its heading row and two buttons), the same
// size as lx904p's, that quits after the grid's first paint as
// `lx904p --exit-after-start` does.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
class ExitAfterFirstPaint : public QObject {
public:
    ExitAfterFirstPaint(QWidget *main, QWidget *grid) : main_(main), grid_(grid) {}

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (!done_ && ev->type() == QEvent::Paint && insideGrid(obj)) {
            done_ = true;
            QTimer::singleShot(0, main_, [w = main_] { w->close(); });
        }
        return false;
    }

private:
    bool insideGrid(QObject *obj) const
    {
        for (; obj; obj = obj->parent())
            if (obj == grid_)
                return true;
        return false;
    }
    QWidget *main_;
    QWidget *grid_;
    bool done_ = false;
};

// Icons drawn as lx904p draws its own (no image files to decode).
QIcon paintedIcon(int n)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x33, 0x3a, 0x44), 1.4));
    p.setBrush(QColor::fromHsv((n * 37) % 360, 120, 220));
    QPainterPath path;
    path.moveTo(4, 3);
    path.lineTo(15, 3);
    path.lineTo(20, 8);
    path.lineTo(20, 21);
    path.lineTo(4, 21);
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(7, 10 + n % 4), QPointF(17, 10 + n % 4));
    p.drawEllipse(QPointF(12, 16), 2.5, 2.5);
    return QIcon(pm);
}

constexpr int kRows = 129;
constexpr int kColumns = 11;
// Menus and their number of commands, as lx904p's menu bar has them.
constexpr int kMenuSizes[] = {12, 9, 14, 8, 4, 3};
constexpr int kToolButtons = 14;
constexpr int kTreeRows = 7;
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    int n = 0;
    for (int size : kMenuSizes) {
        QMenu *menu = w.menuBar()->addMenu(QStringLiteral("Menu %1").arg(++n));
        for (int i = 0; i < size; ++i)
            menu->addAction(QStringLiteral("Command %1.%2").arg(n).arg(i))->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_A + i)));
    }
    QToolBar *bar = w.addToolBar(QStringLiteral("Tools"));
    for (int i = 0; i < kToolButtons; ++i)
        bar->addAction(paintedIcon(i), QStringLiteral("Tool %1").arg(i));

    auto *mdi = new QMdiArea(&w);
    w.setCentralWidget(mdi);
    auto *dock = new QDockWidget(QStringLiteral("Radio"), &w);
    auto *tree = new QTreeWidget(dock);
    tree->setHeaderHidden(true);
    auto *root = new QTreeWidgetItem(tree, QStringList(QStringLiteral("LX-904P")));
    root->setIcon(0, paintedIcon(kToolButtons));
    const QIcon page = paintedIcon(kToolButtons + 1);
    for (int i = 0; i < kTreeRows; ++i)
        (new QTreeWidgetItem(root, QStringList(QStringLiteral("Window %1").arg(i))))->setIcon(0, page);
    root->setExpanded(true);
    dock->setWidget(tree);
    w.addDockWidget(Qt::LeftDockWidgetArea, dock);

    // A new configuration, as lx904p starts with: every row numbered and with
    // its edit cell, channel 1 and the VFO slot filled.
    auto *channels = new QWidget;
    auto *grid = new QTableWidget(kRows, kColumns, channels);
    grid->verticalHeader()->hide();
    for (int c = 0; c < kColumns; ++c) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QStringLiteral("Column %1").arg(c)));
        grid->setColumnWidth(c, c == 0 ? 40 : 72);
        for (int r = 0; r < kRows; ++r) {
            QString text;
            if (c == 0)
                text = QString::number(r + 1);
            else if (c == kColumns - 1)
                text = QStringLiteral(">>");
            else if (r == 0 || r == kRows - 1)
                text = QStringLiteral("%1.%2").arg(400 + r).arg(c * 125);
            auto *it = new QTableWidgetItem(text);
            it->setTextAlignment(Qt::AlignCenter);
            grid->setItem(r, c, it);
        }
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton(QStringLiteral("Edit")));
    buttons->addWidget(new QPushButton(QStringLiteral("Close")));
    auto *layout = new QVBoxLayout(channels);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    QMdiSubWindow *sub = mdi->addSubWindow(channels);
    sub->resize(776, 686);
    sub->show();

    for (const char *text : {"Ready", "COM1", "English"})
        w.statusBar()->addPermanentWidget(new QLabel(QString::fromLatin1(text)));
    w.resize(1024, 768);  // lx904p's default size
    ExitAfterFirstPaint exit(&w, grid);
    app.installEventFilter(&exit);
    w.show();
    return app.exec();
}
