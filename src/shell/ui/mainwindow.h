#pragma once
// The frame of the tool: menus, toolbar, navigation tree, status bar and the
// area that holds the editor windows, plus the document commands (new, open,
// save, save as, exit) and the commands that open the dialogs.

#include "shell/documentcommands.h"
#include "shell/ui/commandtable.h"
#include "state/undohistory.h"

#include <QHash>
#include <QMainWindow>
#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace lx {

struct AppState;
struct ChannelMenuState;
class RadioLink;
class EditHistory;
class UiServices;
class WindowRegistry;


class MainWindow : public QMainWindow, private DocumentWindows, private FileDialogs {
    Q_OBJECT
public:
    MainWindow(AppState &state, UiServices &ui, QWidget *parent = nullptr);
    ~MainWindow() override;

    using Cmd = Command;

    // The window's load: the placement, the texts, the tree, a blank
    // configuration and the channel table. Called once, after the windows and
    // the radio commands have been attached.
    void load();

    AppState &state() { return state_; }
    UiServices &ui() { return ui_; }

    // Makes a window available to the menus and the tree. Windows without a
    // factory keep their entries disabled. A modal window is run as a dialog.
    using WindowFactory = std::function<QWidget *(MainWindow &)>;
    void registerWindow(const QString &name, WindowFactory make, bool modal = false);
    bool hasWindow(const QString &name) const;

    // The radio commands (read, write, radio information, port dialog). Until
    // they are attached their entries stay disabled.
    void setRadioLink(RadioLink *commands);
    RadioLink *radioLink() const { return radio_; }

    // Opens a child window, or brings it to the front when it is open.
    QWidget *OpenChild(const QString &name);
    bool isWindowOpen(const QString &name) const;
    QWidget *childByName(const QString &name) const;
    QStringList openWindowNames() const;
    void closeAllWindows();
    void closeOtherWindows(QWidget *keep);
    // Asks every open child to commit a value still being typed.
    void commitOpenEditors();

    void retranslate();
    void showTitle();
    void fillTree();
    void loadBackground();
    // A new configuration without questions: the children close, it comes at the timer.
    void startNewDocument() { docs_->newWithoutAsking(); }
    void showChannelCommands(bool show);
    // A short note in the status bar's first panel (what an input still
    // needs, say); it goes after a while or with the next note.
    void showNote(const QString &text);
    void commitChannelTableInput();
    void readRadioInfo();
    // After a successful read: the radio's configuration is now the document.
    void showReadConfiguration();

    // The channel commands: the channel table tells the main window how to run
    // one on its current row and which are possible there. The runner belongs
    // to `owner` and goes when the owner releases it.
    void setChannelCommandRunner(QObject *owner, std::function<void(int command)> run);
    void releaseChannelCommandRunner(QObject *owner);
    void applyChannelMenuState(const ChannelMenuState &st);

    // The splitter rule of the navigation panel: false (nothing changes) when
    // the panel would become narrower than 300 twips or wider than the window.
    bool dragPanelEdge(int dx);
    int panelWidth() const;

    // Document commands (see DocumentCommands). Each returns whether it did its work.
    DocumentCommands &documents() { return *docs_; }
    bool fileNew(bool ask = true) { return docs_->fileNew(ask); }
    bool fileOpen() { return docs_->fileOpen(); }
    bool fileSave() { return docs_->fileSave(); }
    bool fileSaveAs() { return docs_->fileSaveAs(); }
    void initCommand() { docs_->initCommand(); }
    void exitCommand() { close(); }
    // Ends the program at once, without the save question (another program
    // version has taken over).
    void quitNow() override;

    // Opens a data file by its path, after the save question when `ask`.
    bool openFile(const QString &path, bool ask = true) { return docs_->openFile(path, ask); }

    // Undo and redo of the configuration. Every change to the record, from any
    // window, becomes one step when the user action that made it has ended
    // (the event loop is idle and no dialog is open); noteChange() marks that
    // end at once. New, Open and a read start a fresh history.
    void noteChange();
    bool undoChange();
    bool redoChange();
    const UndoHistory &history() const;

    // The recently used data files, newest first (at most kRecentFiles).
    static constexpr int kRecentFiles = DocumentCommands::kRecentFiles;
    QStringList recentFiles() const { return docs_->recentFiles(); }

    // The text of the file dialogs' filter.
    QString fileFilter() const { return docs_->fileFilter(); }

    QTimer *newDocTimer() const { return docs_->newDocTimer(); }
    QMdiArea *mdiArea() const { return mdi_; }

signals:
    // The New started by fileNew has finished (the new-document timer fired).
    void newDocumentLoaded();
    // The editing preferences changed the transmit-frequency display.
    void useOffsetChanged(bool useOffset);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;
    void showEvent(QShowEvent *ev) override;
    void changeEvent(QEvent *ev) override;
    void dragEnterEvent(QDragEnterEvent *ev) override;
    void dropEvent(QDropEvent *ev) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildPanel();
    void buildStatusBar();
    void run(Cmd c);
    void runKey(const QString &key);
    void updateCommandStates();
    void openWindowCommand(const QString &name);
    void onTreeClicked(QTreeWidgetItem *item);
    void checkLanguageChange();
    // DocumentWindows and FileDialogs, for the document commands.
    void commitPendingInput() override { commitOpenEditors(); }
    void closeWindows() override { closeAllWindows(); }
    void showNewDocument() override;
    void showDocumentAgain() override;
    void documentSaved() override;
    void recentFilesChanged() override { fillRecentMenu(); }
    QString openFileName(const QString &startDir, const QString &filter) override;
    QString saveFileName(const QString &startPath, const QString &filter) override;
    void cascadeChildren();
    void buildEditCommands();
    void startFreshHistory();
    void redrawFromRecord();
    void updateUndoActions();
    void updateModifiedMarker(bool retext = false);
    // After a dialog of the tool closed: the window takes the keys back.
    void regainKeys();
    // The shown window, frame included, inside its screen's work area.
    void fitFrameToScreen();
    void fillRecentMenu();
    void channelCommand(int code);
    void runChannelCommand();
    void showModal(const QString &name);
    void showHabits();
    void showAbout();
    void showHelpTopics();
    void showLanguage();
    void showPassword();
    void showPortDialog();
    void restorePlacement();
    void savePlacement();
    QList<QMdiSubWindow *> openSubWindows() const;

    AppState &state_;
    UiServices &ui_;
    RadioLink *radio_ = nullptr;
    QMdiArea *mdi_ = nullptr;
    QWidget *panel_ = nullptr;     // Picture1
    QTreeWidget *tree_ = nullptr;  // TreeView1
    QLabel *panelTitle_ = nullptr;
    QToolBar *toolbar_ = nullptr;  // tbToolBar
    QMenu *chMenu_ = nullptr;      // MnuCHEdit
    QLabel *panels_[3] = {};
    QLabel *modifiedPanel_ = nullptr;
    QTimer *noteTimer_ = nullptr;
    QMenu *recentMenu_ = nullptr;
    DocumentCommands *docs_ = nullptr;
    EditHistory *history_ = nullptr;
    QHash<QString, QAction *> actions_;   // menu items by name
    QHash<QString, QAction *> buttons_;   // toolbar buttons by key
    QList<QAction *> toolbarItems_;       // by position, separators included
    std::unique_ptr<WindowRegistry> windows_;
    QTimer *chTimer_ = nullptr;           // TimerCHEdit
    int chCommand_ = 0;
    std::function<void(int)> chRunner_;
    QPointer<QObject> chRunnerOwner_;  // the runner goes with its owner
    bool quitting_ = false;
    bool closing_ = false;
    QPointer<QWidget> focusBeforeDialog_;  // where the keys go back after a dialog
    bool dialogFromHere_ = false;          // a dialog opened while this window was active
    QElapsedTimer regainUntil_;            // since that dialog closed
};

} // namespace lx
