#pragma once
// The child windows of the main window: which ones exist (a factory per name),
// which are open in the MDI area, and how they open, close, fit and come back
// after the configuration was replaced in place.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace lx {

class MainWindow;
class UiServices;

class WindowRegistry {
public:
    using Factory = std::function<QWidget *(MainWindow &)>;

    WindowRegistry(MainWindow &main, QMdiArea &area, UiServices &ui) : main_(main), area_(area), ui_(ui) {}

    // A window without a factory keeps its entries disabled; a modal one runs
    // as a dialog.
    void add(const QString &name, Factory make, bool modal);
    bool has(const QString &name) const { return factories_.contains(name); }

    // Called with each window just made, before it is shown.
    void setOnOpened(std::function<void(const QString &name, QWidget *w)> hook) { onOpened_ = std::move(hook); }

    // Opens a child window, or brings it to the front when it is open.
    QWidget *open(const QString &name);
    // Runs a modal window as a dialog.
    void runModal(const QString &name);
    QWidget *child(const QString &name) const;
    QStringList openNames() const;
    QList<QMdiSubWindow *> openSubWindows() const;
    void closeAll(QWidget *keep = nullptr);
    // Asks every open child to commit a value still being typed.
    void commitOpenEditors();

    // After the configuration was replaced in place (undo, redo): every open
    // window stays as it is and redraws on what `announce` emits.
    void redrawInPlace(const std::function<void()> &announce);

    void fitIntoArea(QMdiSubWindow *sub, bool natural);
    void cascade();

private:
    MainWindow &main_;
    QMdiArea &area_;
    UiServices &ui_;
    QHash<QString, Factory> factories_;
    QHash<QString, bool> modal_;
    std::function<void(const QString &, QWidget *)> onOpened_;
};

} // namespace lx
