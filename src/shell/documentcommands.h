#pragma once
// The document commands of the desktop program: new, open, save, save as, the
// save question before a configuration is replaced or the program ends, and
// the recently used files. They ask the user through UserPrompt and the file
// dialogs through a small interface, so they run and are tested without a
// window; what they need of the windows around them goes through
// DocumentWindows.

#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

namespace lx {

struct AppState;
class UserPrompt;

// Picks a file to open or a path to save to; an empty text when cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString openFileName(const QString &startDir, const QString &filter) = 0;
    virtual QString saveFileName(const QString &startPath, const QString &filter) = 0;
};

// What the document commands ask of the windows.
class DocumentWindows {
public:
    virtual ~DocumentWindows() = default;
    // A value still being typed is committed through its window's own checks.
    virtual void commitPendingInput() = 0;
    // The child windows close before the configuration is replaced.
    virtual void closeWindows() = 0;
    // A new or opened configuration is in place: show it, with a fresh history.
    virtual void showNewDocument() = 0;
    // An open failed and the configuration is as it was: show it again.
    virtual void showDocumentAgain() = 0;
    // The configuration was written: its file name and unsaved marker.
    virtual void documentSaved() = 0;
    // The list of recent files changed.
    virtual void recentFilesChanged() = 0;
    // Another program version has taken over: end at once, without asking.
    virtual void quitNow() = 0;
};

class DocumentCommands : public QObject {
    Q_OBJECT
public:
    DocumentCommands(AppState &state, UserPrompt &prompt, FileDialogs &dialogs, DocumentWindows &windows,
                     QObject *parent = nullptr);

    // Each returns whether it did its work.
    // New: the save question, then (when `ask`) the confirmation; the new
    // configuration comes after the windows have closed, at the timer.
    bool fileNew(bool ask = true);
    // A New without questions (a band change has already asked).
    void newWithoutAsking();
    // Initialise: a New that also brings back the factory settings.
    void initCommand();
    bool fileOpen();
    // Open starting in the backups folder.
    bool openBackups();
    // Opens a data file by its path, after the save question when `ask`.
    bool openFile(const QString &path, bool ask = true);
    bool fileSave();
    bool fileSaveAs();
    // The save question before the program ends: false keeps it running.
    bool mayClose();
    // Opens a file of the recent list; a file that is gone leaves the list.
    void openRecent(const QString &path);

    // The start-up configuration, at once.
    void startBlank();

    // The recently used data files, newest first (at most kRecentFiles).
    static constexpr int kRecentFiles = 8;
    QStringList recentFiles() const;

    // The text of the file dialogs' filter.
    QString fileFilter() const;
    QTimer *newDocTimer() const { return newDocTimer_; }

signals:
    // The New started by fileNew has put its configuration in place.
    void newDocumentLoaded();

private:
    void makeNew();
    bool askSaveFirst();
    bool saveForQuestion();
    bool writeTo(const QString &path);
    QString saveStartPath() const;
    void addRecentFile(const QString &path);
    void setRecentFiles(const QStringList &files);

    AppState &state_;
    UserPrompt &prompt_;
    FileDialogs &dialogs_;
    DocumentWindows &windows_;
    QTimer *newDocTimer_ = nullptr;
    bool initFlag_ = false;
    QString lastDir_;
    QString openStartDir_;  // set for the one Open of File > Backups
};

} // namespace lx
