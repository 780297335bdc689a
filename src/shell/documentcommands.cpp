/*
 * Carries out the new, open, save and recent-file commands over the shared AppState, asking the
 * user through UserPrompt and FileDialogs and telling the windows through DocumentWindows. The
 * save question commits pending input before checking IsModified, so a value still being typed
 * counts as a change. A New is split in two: the questions and closeWindows run at once, while the
 * new configuration is built when a 50 ms single-shot timer fires, after which newDocumentLoaded
 * is emitted. lastDir_ remembers the folder of the last file opened or saved and seeds the next
 * dialog.
 */
#include "shell/documentcommands.h"
#include "model/prompt.h"
#include "model/textids.h"
#include "state/appdir.h"
#include "state/appstate.h"
#include "state/datafile.h"
#include "state/newconfig.h"
#include "state/recordnotifier.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

namespace lx {

DocumentCommands::DocumentCommands(AppState &state, UserPrompt &prompt, FileDialogs &dialogs,
                                   DocumentWindows &windows, QObject *parent)
    : QObject(parent), state_(state), prompt_(prompt), dialogs_(dialogs), windows_(windows)
{
    // Owned by this object through the parent; named so that it can be found by object name.
    newDocTimer_ = new QTimer(this);
    newDocTimer_->setObjectName(QStringLiteral("NewDocTimer"));
    newDocTimer_->setSingleShot(true);
    newDocTimer_->setInterval(50);
    connect(newDocTimer_, &QTimer::timeout, this, [this] {
        newDocTimer_->stop();
        makeNew();
        windows_.showNewDocument();
        emit newDocumentLoaded();
    });
}

QString DocumentCommands::fileFilter() const
{
    return state_.langText(txt::kLX904PDataFiles) + QStringLiteral(" (*.dat)");
}

QString DocumentCommands::saveStartPath() const
{
    // An absolute path is offered as it stands. Otherwise the bare file name goes into the last
    // folder used, or the home folder when there is none: "new.dat" with no lastDir_ becomes
    // home/new.dat.
    const QFileInfo fi(state_.doc.filePath);
    if (fi.isAbsolute())
        return fi.absoluteFilePath();
    const QString dir = lastDir_.isEmpty() ? QDir::homePath() : lastDir_;
    return QDir(dir).filePath(fi.fileName());
}

void DocumentCommands::makeNew()
{
    // initFlag_ is cleared right after use, so only the New started by initCommand brings back the
    // factory settings.
    NewConfiguration(state_, initFlag_);
    initFlag_ = false;
    emit state_.notifier().documentReplaced();
}

void DocumentCommands::startBlank()
{
    makeNew();
}

bool DocumentCommands::writeTo(const QString &path)
{
    // The prompt is passed so the save can ask the user itself. On failure the folder, the recent
    // list and the saved marker are left as they were.
    const Status st = SaveDataFile(state_, path, &prompt_);
    if (!st)
        return false;
    lastDir_ = QFileInfo(path).absolutePath();
    addRecentFile(path);
    windows_.documentSaved();
    return true;
}

bool DocumentCommands::saveForQuestion()
{
    // An untitled configuration has no file of its own yet: ask for one
    // rather than writing "new.dat" wherever the current folder happens to be.
    if (state_.doc.untitled)
        return fileSaveAs();
    return writeTo(state_.doc.filePath);
}

bool DocumentCommands::fileNew(bool ask)
{
    windows_.commitPendingInput();
    // Taken before any save, so the confirmation below is still asked after the user has just
    // saved.
    const bool modified = IsModified(state_);
    if (modified) {
        const Answer a = prompt_.ask(Prompt{txt::kDataHasBeenChanged, {}, Buttons::YesNoCancel, Icon::Warning, {}});
        if (ask) {
            // The menu's New goes on to its own confirmation whatever the answer.
            if (a == Answer::Yes)
                saveForQuestion();
        } else if (a == Answer::Cancel || (a == Answer::Yes && !saveForQuestion())) {
            // The toolbar's quick New skips the confirmation, but never a
            // change the user has not chosen to drop.
            return false;
        }
    }
    // Nothing to lose, nothing to confirm; Initialise still asks, as it also
    // brings back the factory settings.
    if (ask && (modified || initFlag_)
        && prompt_.ask(Prompt{txt::kNewConfigurationWillReplace, {}, Buttons::OkCancel, Icon::Warning, {}}) != Answer::Ok) {
        // A refused confirmation also clears initFlag_, so a later plain New does not bring back
        // the factory settings.
        initFlag_ = false;
        return false;
    }
    newWithoutAsking();
    // True once the New is under way; the configuration itself arrives only when the timer fires.
    return true;
}

void DocumentCommands::newWithoutAsking()
{
    windows_.closeWindows();
    newDocTimer_->start();
}

void DocumentCommands::initCommand()
{
    // Set before fileNew, so the confirmation is asked even for an unmodified configuration and
    // makeNew sees the flag.
    initFlag_ = true;
    fileNew(true);
}

bool DocumentCommands::askSaveFirst()
{
    windows_.commitPendingInput();
    if (!IsModified(state_))
        return true;
    const Answer a = prompt_.ask(Prompt{txt::kDataHasBeenChanged, {}, Buttons::YesNoCancel, Icon::Warning, {}});
    if (a == Answer::Cancel)
        return false;
    // No drops the changes and goes on; Yes goes on only if the save succeeded.
    return a != Answer::Yes || saveForQuestion();
}

bool DocumentCommands::fileOpen()
{
    if (!askSaveFirst())
        return false;
    const QFileInfo cur(state_.doc.filePath);
    // The current file's folder first, then the last folder used, then home; openStartDir_
    // overrides all three.
    QString start = cur.isAbsolute() ? cur.absolutePath() : (lastDir_.isEmpty() ? QDir::homePath() : lastDir_);
    if (!openStartDir_.isEmpty())
        start = openStartDir_;
    const QString path = dialogs_.openFileName(start, fileFilter());
    if (path.isEmpty())
        return false;
    return openFile(path, false);
}

bool DocumentCommands::openBackups()
{
    QDir().mkpath(backupsFolder(state_));
    // Set for this one call only and cleared after it, whatever the result.
    openStartDir_ = backupsFolder(state_);
    const bool opened = fileOpen();
    openStartDir_.clear();
    return opened;
}

bool DocumentCommands::openFile(const QString &path, bool ask)
{
    if (ask && !askSaveFirst())
        return false;
    // The windows close before the load, even when it then fails; Failed and Declined bring them
    // back through showDocumentAgain.
    windows_.closeWindows();
    switch (LoadDataFile(state_, path, &prompt_)) {
    case LoadOutcome::Loaded:
        lastDir_ = QFileInfo(path).absolutePath();
        addRecentFile(path);
        emit state_.notifier().documentReplaced();
        windows_.showNewDocument();
        return true;
    case LoadOutcome::QuitForOther:
        windows_.quitNow();
        return false;
    case LoadOutcome::Failed:
    case LoadOutcome::Declined:
        windows_.showDocumentAgain();
        return false;
    }
    // Reached only by a value outside the four outcomes.
    return false;
}

bool DocumentCommands::fileSave()
{
    windows_.commitPendingInput();
    if (state_.doc.untitled)
        return fileSaveAs();
    // Saving over the open document's own file still asks for confirmation each time.
    const QString q = QLatin1Char('"') + FileNameOf(state_.doc.filePath) + QLatin1Char('"') + state_.langText(txt::kThisFileWillBe);
    if (prompt_.ask(Prompt{0, q, Buttons::OkCancel, Icon::Question, {}}) != Answer::Ok)
        return false;
    return writeTo(state_.doc.filePath);
}

bool DocumentCommands::fileSaveAs()
{
    windows_.commitPendingInput();
    const QString path = dialogs_.saveFileName(saveStartPath(), fileFilter());
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)) {
        const QString q = QLatin1Char('"') + FileNameOf(path) + QLatin1Char('"') + state_.langText(txt::kThisFileWillBe);
        if (prompt_.ask(Prompt{0, q, Buttons::OkCancel, Icon::Question, {}}) != Answer::Ok)
            return false;
    }
    return writeTo(path);
}

bool DocumentCommands::mayClose()
{
    windows_.commitPendingInput();
    if (!IsModified(state_))
        return true;
    const Answer a = prompt_.ask(Prompt{txt::kDataHasBeenChanged, {}, Buttons::YesNoCancel, Icon::Warning, {}});
    // Yes closes only when the configuration really was saved.
    return a != Answer::Cancel && (a != Answer::Yes || fileSave());
}

QStringList DocumentCommands::recentFiles() const
{
    QSettings s;
    s.beginGroup(QStringLiteral("Settings"));
    // Cut to kRecentFiles both here and when the list is stored.
    return s.value(QStringLiteral("RecentFiles")).toStringList().mid(0, kRecentFiles);
}

void DocumentCommands::setRecentFiles(const QStringList &files)
{
    QSettings s;
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(QStringLiteral("RecentFiles"), files.mid(0, kRecentFiles));
    windows_.recentFilesChanged();
}

void DocumentCommands::addRecentFile(const QString &path)
{
    // Stored absolute and moved to the front, so one file appears once: adding a to [b, a] gives
    // [a, b].
    const QString abs = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(abs);
    files.prepend(abs);
    setRecentFiles(files);
}

void DocumentCommands::openRecent(const QString &path)
{
    // A missing file is removed by the path as given, which matches because entries are stored
    // absolute.
    if (!QFileInfo::exists(path)) {
        QStringList files = recentFiles();
        files.removeAll(path);
        setRecentFiles(files);
        prompt_.ask(Prompt{txt::kThisFileNoLonger, {}, Buttons::Ok, Icon::Warning, QDir::toNativeSeparators(path)});
        return;
    }
    openFile(path, true);
}

} // namespace lx
