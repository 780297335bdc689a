#include "shell/ui/windowregistry.h"
#include "shell/ui/editorwindow.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>

namespace lx {

void WindowRegistry::add(const QString &name, Factory make, bool modal)
{
    factories_.insert(name, std::move(make));
    modal_.insert(name, modal);
}

QList<QMdiSubWindow *> WindowRegistry::openSubWindows() const
{
    // A closed child goes at the next turn of the event loop; until then it is
    // hidden and no longer counts.
    QList<QMdiSubWindow *> open;
    for (QMdiSubWindow *sub : area_.subWindowList())
        if (!sub->isHidden())
            open.append(sub);
    return open;
}

QStringList WindowRegistry::openNames() const
{
    QStringList names;
    for (QMdiSubWindow *sub : openSubWindows())
        names << (sub->widget() ? sub->widget()->objectName() : QString());
    return names;
}

QWidget *WindowRegistry::child(const QString &name) const
{
    for (QMdiSubWindow *sub : openSubWindows())
        if (sub->widget() && sub->widget()->objectName() == name)
            return sub->widget();
    return nullptr;
}

QWidget *WindowRegistry::open(const QString &name)
{
    if (QWidget *w = child(name)) {
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        if (sub) {
            if (sub->isMinimized())
                sub->showNormal();
            area_.setActiveSubWindow(sub);
        }
        return w;
    }
    const auto make = factories_.value(name);
    if (!make || modal_.value(name))
        return nullptr;
    QWidget *w = make(main_);
    if (!w)
        return nullptr;
    w->setObjectName(name);
    if (onOpened_)
        onOpened_(name, w);
    QMdiSubWindow *sub = area_.addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(name + QStringLiteral("Frame"));
    sub->show();
    fitIntoArea(sub, true);
    // Before the frame is first shown its area has no size yet: fit again
    // once it has one.
    if (!area_.window()->isVisible())
        QTimer::singleShot(0, sub, [this, sub] { fitIntoArea(sub, true); });
    area_.setActiveSubWindow(sub);
    return w;
}

void WindowRegistry::runModal(const QString &name)
{
    const auto make = factories_.value(name);
    if (!make)
        return;
    commitOpenEditors();
    QWidget *w = make(main_);
    if (auto *dlg = qobject_cast<QDialog *>(w)) {
        ui_.execDialog(*dlg);
        delete dlg;
    } else {
        delete w;
    }
}

void WindowRegistry::closeAll(QWidget *keep)
{
    // Closing may run inside a child's own handler, so the windows are deleted
    // later, not here.
    for (QMdiSubWindow *sub : openSubWindows()) {
        if (keep && (sub == keep || sub->widget() == keep))
            continue;
        sub->close();
    }
}

void WindowRegistry::commitOpenEditors()
{
    for (QMdiSubWindow *sub : openSubWindows())
        if (auto *e = dynamic_cast<EditorInput *>(sub->widget()))
            e->commitPendingInput();
}

void WindowRegistry::redrawInPlace(const std::function<void()> &announce)
{
    // Every child follows the record notifier, so the announcement alone
    // redraws them where they are, focus and scroll positions kept.
    announce();
}

void WindowRegistry::fitIntoArea(QMdiSubWindow *sub, bool natural)
{
    // A child opens at the size that shows all of it, its caption included,
    // but never larger than the area that holds it; it lies wholly inside.
    const QSize area = area_.viewport()->size();
    QSize want = natural ? sub->sizeHint().expandedTo(sub->minimumSizeHint()) : sub->size();
    if (natural && sub->widget()) {
        const int caption = QFontMetrics(sub->font()).horizontalAdvance(sub->windowTitle())
                            + 4 * sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        want.setWidth(qMax(want.width(), caption));
    }
    // Before the frame is shown its area has no size yet; the fit after the
    // first show clamps.
    if (area_.window()->isVisible())
        want = want.boundedTo(area);
    if (sub->isMaximized() || want.isEmpty())
        return;
    sub->resize(want);
    const int x = qBound(0, sub->x(), qMax(0, area.width() - want.width()));
    const int y = qBound(0, sub->y(), qMax(0, area.height() - want.height()));
    sub->move(x, y);
}

void WindowRegistry::cascade()
{
    area_.cascadeSubWindows();
    for (QMdiSubWindow *sub : openSubWindows())
        fitIntoArea(sub, true);
}

} // namespace lx
