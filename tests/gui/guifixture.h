#pragma once
// A scripted desktop for window tests: prompts answer from a script, file
// dialogs return queued paths, and modal dialogs are run by a callback instead
// of an event loop, so no test ever waits on a modal window.

#include "shell/ui/uiservices.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <functional>

namespace lx::test {

class FakeUi : public UiServices {
public:
    UserPrompt &prompt() override { return prompts; }
    QString openFileName(QWidget *, const QString &startDir, const QString &filter) override
    {
        opened.append(startDir);
        lastFilter = filter;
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
    QStringList dialogs;     // object names of the modal dialogs run
    std::function<int(QDialog &)> onDialog;  // default: Cancel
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
