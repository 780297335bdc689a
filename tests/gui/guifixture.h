#pragma once
// A scripted desktop for window tests: prompts answer from a script, file
// dialogs return queued paths, and modal dialogs are run by a callback instead
// of an event loop, so no test ever waits on a modal window.

#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"
#include "state/appstate.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

namespace lx::test {

class FakeUi : public UiServices {
public:
    UserPrompt &prompt() override { return prompts; }
    QString openFileName(QWidget *, const QString &startDir, const QString &filter, const QString &title = {}) override
    {
        opened.append(startDir);
        lastFilter = filter;
        lastOpenTitle = title;
        return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
    }
    QString saveFileName(QWidget *, const QString &startPath, const QString &filter) override
    {
        saveStarts.append(startPath);
        lastFilter = filter;
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    int execDialog(QDialog &dialog) override
    {
        dialogs.append(dialog.objectName());
        if (onDialog)
            return onDialog(dialog);
        dialog.reject();
        return dialog.result();
    }

    ScriptedPrompt prompts;
    QStringList openPaths;   // answers of the Open dialog; empty: cancelled
    QStringList savePaths;   // answers of the Save dialog; empty: cancelled
    QStringList opened;      // start folders the Open dialog was shown with
    QStringList saveStarts;  // start paths the Save dialog was shown with
    QString lastFilter;
    QString lastOpenTitle;   // the title the Open dialog was shown with
    QStringList dialogs;     // object names of the modal dialogs run
    std::function<int(QDialog &)> onDialog;  // default: Cancel
};

// What every window test builds: a private application folder, the state of a
// freshly started tool, the scripted desktop and the main window. start() in
// init(), makeMain() once windows may be registered, stop() in cleanup().
struct MainWindowFixture {
    std::unique_ptr<TestAppDir> dir;
    AppState state;
    FakeUi ui;
    std::unique_ptr<MainWindow> main;

    void start()
    {
        main.reset();
        dir = std::make_unique<TestAppDir>();
        dir->init(state);
        ui = FakeUi();
    }
    MainWindow &makeMain()
    {
        main = std::make_unique<MainWindow>(state, ui);
        return *main;
    }
    void stop()
    {
        main.reset();
        dir.reset();
    }
};

// Clicks a dialog's button by object name and returns the dialog's result.
inline int clickButton(QDialog &dialog, const char *name)
{
    auto *b = dialog.findChild<QAbstractButton *>(QLatin1String(name));
    if (!b) {
        QTest::qFail(qPrintable(QStringLiteral("no button %1 in %2").arg(QLatin1String(name), dialog.objectName())),
                     __FILE__, __LINE__);
        return -1;
    }
    QTest::mouseClick(b, Qt::LeftButton);
    return dialog.result();
}

// Drops `text` on `target` at `at` as a drag from another program does: the
// drag enters first, which is what makes the widget the drop's target.
inline void dropText(QWidget *target, const QString &text, QPointF at)
{
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// Window placement and other per-user settings go to a scratch store.
inline void isolateUserSettings()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("lx904p-test"));
    // One store per test program: ctest runs them side by side.
    QCoreApplication::setApplicationName(QStringLiteral("lx904p-test-")
                                         + QFileInfo(QCoreApplication::applicationFilePath()).baseName());
    QSettings().clear();
}

} // namespace lx::test
