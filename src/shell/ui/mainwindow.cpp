/*
 * The program's main window. It builds its menus, toolbar, navigation tree and status bar from row
 * tables, and dispatches menu, toolbar and tree commands through run. Child windows live in an MDI
 * area managed by the WindowRegistry. File commands go to DocumentCommands, radio transfers to the
 * RadioLink set later, and undo to EditHistory, whose busy test reads this window's timers and
 * flags. Channel commands are queued on a 20 ms timer for the runner the open table registers. An
 * application-wide filter returns the focus here after dialogs, and placement is kept in
 * QSettings.
 */
#include "shell/ui/mainwindow.h"
#include "channels/listops.h"
#include "state/appdir.h"
#include "model/band.h"
#include "model/textids.h"
#include "state/datafile.h"
#include "state/fileio.h"
#include "state/newconfig.h"
#include "state/appstate.h"
#include "state/settingsfiles.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/channelexchange.h"
#include "shell/ui/editorwindow.h"
#include "shell/ui/aboutdialog.h"
#include "shell/ui/preferencesdialog.h"
#include "shell/ui/passworddialog.h"
#include "shell/ui/portdialog.h"
#include "shell/ui/languagedialog.h"
#include "shell/ui/multiwritedialog.h"
#include "shell/ui/backupswindow.h"
#include "link/ports.h"
#include "shell/ui/radiolink.h"
#include "shell/ui/toolicons.h"
#include "shell/ui/uiservices.h"
#include "shell/ui/windowregistry.h"
#include "shell/ui/edithistory.h"
#include "shell/ui/helpviewer.h"
#include "state/recordnotifier.h"

#include <QAction>
#include <QApplication>
#include <QMimeData>
#include <QCloseEvent>
#include <QDropEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace lx {

namespace {

// Lets the user drag the edge of the navigation panel.
class PanelEdge : public QWidget {
public:
    // Five pixels wide with a resize cursor. The object name lets the panel's hide action and the
    // TreeView command find it and hide it along with the panel.
    PanelEdge(MainWindow *main, QWidget *parent) : QWidget(parent), main_(main)
    {
        setObjectName(QStringLiteral("CommandMove"));
        setCursor(Qt::SizeHorCursor);
        setFixedWidth(5);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::Mid));
        // A single mid-tone line down the middle marks the edge.
        p.drawLine(width() / 2, 0, width() / 2, height());
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // The press is recorded in screen coordinates, so the edge moving under the pointer does
        // not shift the reference point.
        if (e->button() == Qt::LeftButton)
            lastX_ = e->globalPosition().toPoint().x();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        const int x = e->globalPosition().toPoint().x();
        // lastX_ advances only when the width is accepted. A refused step keeps the old start, so
        // dx keeps growing: press at 300, refused at 280, then at 270 dx is -30.
        if (main_->dragPanelEdge(x - lastX_))
            lastX_ = x;
    }

private:
    MainWindow *main_;
    int lastX_ = 0;
};

} // namespace

MainWindow::MainWindow(AppState &state, UiServices &ui, QWidget *parent)
    : QMainWindow(parent), state_(state), ui_(ui)
{
    setObjectName(QStringLiteral("frmMain"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The registry must exist before updateCommandStates and fillTree, which query it for
    // registered windows.
    windows_ = std::make_unique<WindowRegistry>(*this, *mdi_, ui_);
    // The channel table takes the channel clipboard keys while it has the focus.
    windows_->setOnOpened([this](const QString &name, QWidget *w) {
        // The actions come from actions_, so this callback relies on buildMenus having run before
        // any child window opens.
        if (name == QLatin1String(win::ChannelTable))
            for (const char *key : {"MnuCHCut", "MnuCHCopy", "MnuCHPaste"})
                w->addAction(actions_.value(QLatin1String(key)));
    });

    docs_ = new DocumentCommands(state_, ui_.prompt(), *this, *this, this);
    connect(docs_, &DocumentCommands::newDocumentLoaded, this, &MainWindow::newDocumentLoaded);
    chTimer_ = new QTimer(this);
    chTimer_->setObjectName(QStringLiteral("TimerCHEdit"));
    chTimer_->setSingleShot(true);
    // A 20 ms single-shot delay lets a menu close before a channel command runs. channelCommand
    // stores the code and starts the timer; runChannelCommand consumes it.
    chTimer_->setInterval(20);
    connect(chTimer_, &QTimer::timeout, this, &MainWindow::runChannelCommand);

    // The order matters. buildEditCommands looks up the Edit and File menus and mnuFileBar1 made
    // by buildMenus. buildPanel places mdi_ beside the panel.
    buildMenus();
    buildEditCommands();
    buildToolBar();
    buildPanel();
    buildStatusBar();
    setAcceptDrops(true);
    history_ = new EditHistory(state_, this);
    // The history counts as busy while the window is closing or while either the new-document
    // timer or the channel-command timer is pending.
    history_->setBusy([this] { return closing_ || docs_->newDocTimer()->isActive() || chTimer_->isActive(); });
    history_->setTransferRunning([this] { return radio_ && radio_->engine().running(); });
    history_->setCommitInput([this] { commitOpenEditors(); });
    connect(history_, &EditHistory::stepsChanged, this, &MainWindow::updateUndoActions);
    connect(history_, &EditHistory::recordTouched, this, [this] { updateModifiedMarker(); });
    connect(history_, &EditHistory::restored, this, &MainWindow::redrawFromRecord);

    // Dialogs are watched wherever they come from (menus, tree, child windows).
    qApp->installEventFilter(this);
    // HelpKey is installed on the application but owned by this window, so it is deleted together
    // with the window.
    qApp->installEventFilter(new HelpKey(state_, this));
    // When the application loses its focus window, regainKeys is tried on the next event-loop
    // turn. It acts only within a second of a dialog from here closing.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *w) {
        if (!w)
            QTimer::singleShot(0, this, &MainWindow::regainKeys);
    });

    for (const char *hidden : {"MnuTestFre", "mnuWindowTileHorizontal", "mnuWindowTileVertical",
                               "mnuWindowArrangeIcons"})
        actions_.value(QLatin1String(hidden))->setVisible(false);
    // The channel menu starts hidden. showChannelCommands also hides its toolbar buttons.
    chMenu_->menuAction()->setVisible(false);
    showChannelCommands(false);
    updateCommandStates();
    // Runs last because it touches the tree, the recent-files menu and the status panels, all of
    // which must already exist.
    retranslate();
}

// Kept out of the constructor so that placement, background, the blank document and the first
// channel table follow a fully built window. The history starts fresh only after the channel table
// is open.
void MainWindow::load()
{
    restorePlacement();
    loadBackground();
    docs_->startBlank();
    retranslate();
    OpenChild(QLatin1String(win::ChannelTable));
    startFreshHistory();
}

MainWindow::~MainWindow()
{
    // A box still holding typed text commits now, while the windows it
    // redraws are whole; the focus leaving it later (as the children are
    // hidden on the way out) then finds nothing left to commit.
    commitOpenEditors();
    if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f))
        f->clearFocus();
    // The MDI area outlives this object's members while QMainWindow tears it
    // down; its activation signals must reach no one (children included) that
    // would call back into a half-destroyed main window.
    if (mdi_)
        mdi_->blockSignals(true);
}


// Builds the menu bar from menuRows. A level-0 row opens a new top menu, and every following row
// is added to it until the next level-0 row, so the table must start with a top menu. Every menu,
// item and separator is stored in actions_ under its row name, and the rest of the window looks
// them up there.
void MainWindow::buildMenus()
{
    QMenu *current = nullptr;
    for (const MenuRow &r : menuRows()) {
        const QString name = QLatin1String(r.name);
        if (r.level == 0) {
            current = menuBar()->addMenu(QString::fromUtf8(r.caption));
            current->setObjectName(name);
            current->menuAction()->setObjectName(name);
            actions_.insert(name, current->menuAction());
            if (name == QLatin1String("MnuCHEdit"))
                chMenu_ = current;
            continue;
        }
        QAction *a = nullptr;
        if (r.id == kSeparator) {
            a = current->addSeparator();
        } else {
            a = current->addAction(QString::fromUtf8(r.caption));
            const Cmd cmd = r.cmd;
            // The command is captured by value, so each item keeps its own Cmd.
            connect(a, &QAction::triggered, this, [this, cmd] { run(cmd); });
        }
        a->setObjectName(name);
        actions_.insert(name, a);
    }
    // The three view toggles start checked because the panel, toolbar and status bar start
    // visible; run reads these checks to show or hide them.
    for (const char *check : {"mnuTreeView", "mnuViewToolbar", "mnuViewStatusBar"}) {
        QAction *a = actions_.value(QLatin1String(check));
        a->setCheckable(true);
        a->setChecked(true);
    }
    actions_.value(QStringLiteral("mnuFileNew"))->setShortcut(QKeySequence::New);
    actions_.value(QStringLiteral("mnuFileOpen"))->setShortcut(QKeySequence::Open);
    actions_.value(QStringLiteral("mnuFileSave"))->setShortcut(QKeySequence::Save);
    // The desktop's own keys; where it has none (no desktop theme), the usual ones.
    auto standard = [](QKeySequence::StandardKey key, QKeySequence usual) {
        QList<QKeySequence> keys = QKeySequence::keyBindings(key);
        if (keys.isEmpty())
            keys << usual;
        return keys;
    };
    actions_.value(QStringLiteral("mnuFileSaveAs"))
        ->setShortcuts(standard(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    actions_.value(QStringLiteral("mnuFilePrint"))->setShortcuts(standard(QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P)));
    actions_.value(QStringLiteral("mnuFileExit"))->setShortcuts(standard(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    // F1 in any window of the tool; inside a modal dialog the help key filter takes it.
    actions_.value(QStringLiteral("mnuHelpTopic"))->setShortcut(QKeySequence(Qt::Key_F1));
    actions_.value(QStringLiteral("mnuHelpTopic"))->setShortcutContext(Qt::ApplicationShortcut);
    actions_.value(QStringLiteral("mnuReadFromRadio"))->setShortcut(QKeySequence(Qt::Key_F5));
    actions_.value(QStringLiteral("mnuWriteToRadio"))->setShortcut(QKeySequence(Qt::Key_F6));
    // The channel table takes these keys while it has the focus (it adds the
    // actions to itself); elsewhere they stay with the text boxes.
    const std::pair<const char *, QKeySequence::StandardKey> channelKeys[] = {
        {"MnuCHCut", QKeySequence::Cut}, {"MnuCHCopy", QKeySequence::Copy}, {"MnuCHPaste", QKeySequence::Paste}};
    for (const auto &[name, key] : channelKeys) {
        QAction *a = actions_.value(QLatin1String(name));
        a->setShortcut(key);
        // WidgetWithChildrenShortcut makes these keys act only where the action was added, on the
        // channel table and its children, which the open callback in the constructor arranges.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
}

void MainWindow::buildEditCommands()
{
    // Undo and redo head the Edit menu; the recent files sit above Exit.
    QMenu *edit = qobject_cast<QMenu *>(actions_.value(QStringLiteral("mnuEdit"))->menu());
    // value(0) gives null for an empty menu, and insertAction with null appends, so the insertions
    // still work.
    QAction *first = edit->actions().value(0);
    auto *undo = new QAction(this);
    undo->setObjectName(QStringLiteral("mnuEditUndo"));
    undo->setShortcut(QKeySequence::Undo);
    // Wherever the focus is in the tool (a modal dialog still shadows them).
    undo->setShortcutContext(Qt::ApplicationShortcut);
    connect(undo, &QAction::triggered, this, [this] { undoChange(); });
    auto *redo = new QAction(this);
    redo->setObjectName(QStringLiteral("mnuEditRedo"));
    // Keeps the desktop's redo bindings and adds Ctrl+Shift+Z and Ctrl+Y only where they are
    // missing, so no key appears twice.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &k : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(k))
            redoKeys.append(k);
    redo->setShortcuts(redoKeys);
    redo->setShortcutContext(Qt::ApplicationShortcut);
    connect(redo, &QAction::triggered, this, [this] { redoChange(); });
    // Inserting each one before the old first item leaves the order undo, redo, separator at the
    // top of the menu.
    edit->insertAction(first, undo);
    edit->insertAction(first, redo);
    QAction *bar = edit->insertSeparator(first);
    bar->setObjectName(QStringLiteral("mnuEditBar0"));
    actions_.insert(undo->objectName(), undo);
    actions_.insert(redo->objectName(), redo);

    QMenu *file = qobject_cast<QMenu *>(actions_.value(QStringLiteral("mnuFile"))->menu());
    recentMenu_ = new QMenu(file);
    recentMenu_->setObjectName(QStringLiteral("mnuFileRecent"));
    recentMenu_->menuAction()->setObjectName(QStringLiteral("mnuFileRecent"));
    file->insertMenu(actions_.value(QStringLiteral("mnuFileBar1")), recentMenu_);
    actions_.insert(QStringLiteral("mnuFileRecent"), recentMenu_->menuAction());
    fillRecentMenu();
    // Both actions start disabled until the history reports steps.
    updateUndoActions();
}

void MainWindow::buildToolBar()
{
    toolbar_ = addToolBar(QString());
    toolbar_->setObjectName(QStringLiteral("tbToolBar"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    // The toolbar's own toggle is hidden; View > Toolbar shows and hides it instead.
    toolbar_->toggleViewAction()->setVisible(false);
    // pos counts every toolbar row from 1, separators included. Separator names and the
    // channel-button range used in showChannelCommands follow this count, read as pos - 1 into
    // toolbarItems_.
    int pos = 0;
    for (const ToolRow &t : toolbarRows()) {
        ++pos;
        QAction *a = nullptr;
        if (!t.key) {
            a = toolbar_->addSeparator();
            a->setObjectName(arrayName("Separator", pos));
        } else {
            const QString key = QLatin1String(t.key);
            a = toolbar_->addAction(toolIcon(key), QString());
            a->setObjectName(key);
            a->setProperty("key", key);
            connect(a, &QAction::triggered, this, [this, key] { runKey(key); });
            buttons_.insert(key, a);
        }
        toolbarItems_.append(a);
    }
}

void MainWindow::buildPanel()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Frame"));
    panel_ = new QWidget(central);
    panel_->setObjectName(QStringLiteral("Picture1"));
    // Initial width. dragPanelEdge later changes it, within its limits.
    panel_->setFixedWidth(twips(3300));

    panelTitle_ = new QLabel(panel_);
    panelTitle_->setObjectName(QStringLiteral("Label1"));
    panelTitle_->setTextFormat(Qt::PlainText);
    QFont bold = panelTitle_->font();
    bold.setBold(true);
    panelTitle_->setFont(bold);
    auto *small = new QToolBar(panel_);
    small->setObjectName(QStringLiteral("Toolbar1"));
    small->setIconSize(QSize(12, 12));
    QAction *hide = small->addAction(toolIcon(QStringLiteral("Close")), QString());
    // retranslate finds this action by its object name to set its text.
    hide->setObjectName(QStringLiteral("删除"));
    hide->setProperty("key", QStringLiteral("删除"));
    // Hiding the panel also hides the drag edge and unchecks the View item, so the menu stays in
    // step.
    connect(hide, &QAction::triggered, this, [this] {
        panel_->hide();
        findChild<QWidget *>(QStringLiteral("CommandMove"))->hide();
        actions_.value(QStringLiteral("mnuTreeView"))->setChecked(false);
    });

    tree_ = new QTreeWidget(panel_);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setIconSize(QSize(20, 20));
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) {
        // Where the style activates items on a single click, the activation
        // below already runs the click.
        if (!tree_->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, tree_))
            onTreeClicked(it);
    });
    // Activation (double click or Enter, or a single click where the style says so) opens the
    // item.
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *it) { onTreeClicked(it); });

    auto *head = new QHBoxLayout;
    head->setContentsMargins(4, 0, 0, 0);
    head->addWidget(panelTitle_, 1);
    head->addWidget(small);
    auto *pl = new QVBoxLayout(panel_);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    pl->addLayout(head);
    pl->addWidget(tree_, 1);

    auto *edge = new PanelEdge(this, central);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel_);
    layout->addWidget(edge);
    // Stretch 1 gives the MDI area all the width the panel and the edge leave.
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);
}

void MainWindow::buildStatusBar()
{
    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("sbStatusBar"));
    // The modified marker is added first, so it sits left of the three panels. panels_[0]
    // stretches and shows notes; [1] and [2] hold model/band and port status, set in retranslate.
    modifiedPanel_ = new QLabel(sb);
    modifiedPanel_->setObjectName(QStringLiteral("ModifiedPanel"));
    modifiedPanel_->setTextFormat(Qt::PlainText);
    modifiedPanel_->setContentsMargins(6, 0, 6, 0);
    sb->addPermanentWidget(modifiedPanel_);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(sb);
        panels_[i]->setObjectName(arrayName("Panels", i + 1));
        panels_[i]->setTextFormat(Qt::PlainText);
        panels_[i]->setContentsMargins(6, 0, 6, 0);
        sb->addPermanentWidget(panels_[i], i == 0 ? 1 : 0);
    }
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    // A note clears itself after 15 seconds. showNote restarts the timer for each new note.
    noteTimer_->setInterval(15000);
    connect(noteTimer_, &QTimer::timeout, panels_[0], &QLabel::clear);
}

// A newly registered window changes which commands and tree entries are usable, so both are
// refreshed.
void MainWindow::registerWindow(const QString &name, WindowFactory make, bool modal)
{
    windows_->add(name, std::move(make), modal);
    updateCommandStates();
    fillTree();
}

bool MainWindow::hasWindow(const QString &name) const
{
    return windows_->has(name);
}

void MainWindow::setRadioLink(RadioLink *commands)
{
    // radio_ may be null; the commands and tree entries that need it are then disabled.
    radio_ = commands;
    updateCommandStates();
    fillTree();
}

void MainWindow::updateCommandStates()
{
    // commandStates receives a window test, whether a radio link is set, the DTMF feature and the
    // factory flag. It returns enable and visible states keyed by name, and every such name must
    // be present in actions_ or buttons_.
    const CommandStates st = commandStates({[this](const char *w) { return hasWindow(QLatin1String(w)); },
                                            radio_ != nullptr, state_.dtmfFeature(), state_.factory.on});
    for (auto it = st.actionEnabled.cbegin(); it != st.actionEnabled.cend(); ++it)
        actions_.value(it.key())->setEnabled(it.value());
    for (auto it = st.actionVisible.cbegin(); it != st.actionVisible.cend(); ++it)
        actions_.value(it.key())->setVisible(it.value());
    for (auto it = st.buttonEnabled.cbegin(); it != st.buttonEnabled.cend(); ++it)
        buttons_.value(it.key())->setEnabled(it.value());
}

void MainWindow::run(Cmd c)
{
    switch (c) {
    case Cmd::None: break;
    // The menu calls fileNew(true); the toolbar's NewFile key calls fileNew(false) from runKey.
    case Cmd::New: fileNew(true); break;
    case Cmd::Open: fileOpen(); break;
    case Cmd::ImportChannels: importChannels(*this); break;
    case Cmd::ExportChannels: exportChannels(*this); break;
    case Cmd::Backups: {
        BackupsWindow dlg(state_, [this](const QString &path) { return docs_->openFile(path); }, this);
        ui_.execDialog(dlg);
        break;
    }
    case Cmd::Save: fileSave(); break;
    case Cmd::SaveAs: fileSaveAs(); break;
    case Cmd::Exit: close(); break;
    case Cmd::Print:
    case Cmd::ModelInfo: showModal(QLatin1String(windowOf(c))); break;
    case Cmd::ChCut: channelCommand(int(ChannelCommand::Cut)); break;
    case Cmd::ChCopy: channelCommand(int(ChannelCommand::Copy)); break;
    case Cmd::ChPaste: channelCommand(int(ChannelCommand::Paste)); break;
    case Cmd::ChInsert: channelCommand(int(ChannelCommand::Insert)); break;
    case Cmd::ChDelete: channelCommand(int(ChannelCommand::Delete)); break;
    case Cmd::ChMoveUp: channelCommand(int(ChannelCommand::MoveUp)); break;
    case Cmd::ChMoveDown: channelCommand(int(ChannelCommand::MoveDown)); break;
    // Code 8 does not go to the table's runner; runChannelCommand sends it to showHabits.
    case Cmd::Habits: channelCommand(8); break;
    case Cmd::ChannelInfo:
    case Cmd::OptFeature:
    case Cmd::RadioFre:
    case Cmd::Dtmf:
    case Cmd::TestData:
    case Cmd::EmbeddedMsg: OpenChild(QLatin1String(windowOf(c))); break;
    // Does nothing; its menu item is hidden in the constructor.
    case Cmd::TestFre: break;
    case Cmd::LocalInfo: readRadioInfo(); break;
    case Cmd::Read:
        if (radio_)
            radio_->readFromRadio();
        break;
    case Cmd::Write:
        if (radio_)
            radio_->writeToRadio();
        break;
    case Cmd::MultiWrite:
        // Ignored while a transfer is busy. After the editors commit, the dialog opens
        // kWaitSaveDataMs later.
        if (radio_ && !radio_->busy()) {
            // Open editors commit first, as before a write to one radio.
            radio_->commitEditors();
            QTimer::singleShot(link::kWaitSaveDataMs, this, [this] {
                const QString chosen = link::portDeviceName(state_.port);
                // The dialog starts with the chosen port's device only when that device path
                // exists, else with an empty list.
                MultiWriteDialog dlg(state_, this, QFileInfo::exists(chosen) ? QStringList{chosen} : QStringList{});
                ui_.execDialog(dlg);
            });
        }
        break;
    case Cmd::Password: showPassword(); break;
    case Cmd::Comm: showPortDialog(); break;
    case Cmd::Language: showLanguage(); break;
    case Cmd::Init: initCommand(); break;
    case Cmd::TreeView: {
        const bool on = actions_.value(QStringLiteral("mnuTreeView"))->isChecked();
        panel_->setVisible(on);
        findChild<QWidget *>(QStringLiteral("CommandMove"))->setVisible(on);
        break;
    }
    case Cmd::ViewToolbar: toolbar_->setVisible(actions_.value(QStringLiteral("mnuViewToolbar"))->isChecked()); break;
    case Cmd::ViewStatusBar:
        statusBar()->setVisible(actions_.value(QStringLiteral("mnuViewStatusBar"))->isChecked());
        break;
    case Cmd::Cascade: cascadeChildren(); break;
    case Cmd::TileH:
    case Cmd::TileV:
    // All three arrangements tile; the tile and arrange items are hidden in the constructor,
    // leaving this path for calls made directly.
    case Cmd::Arrange: mdi_->tileSubWindows(); break;
    case Cmd::CloseAll: closeAllWindows(); break;
    case Cmd::HelpTopic: showHelpTopics(); break;
    case Cmd::About: showAbout(); break;
    }
}

void MainWindow::runKey(const QString &key)
{
    // Maps a toolbar key to a Cmd. An unknown key gives Cmd::None, which run ignores. NewFile is
    // handled separately because it needs fileNew(false).
    static const QHash<QString, Cmd> byKey = {
        {QStringLiteral("OpenFile"), Cmd::Open},    {QStringLiteral("SaveFile"), Cmd::Save},
        {QStringLiteral("Print"), Cmd::Print},      {QStringLiteral("ReadRadio"), Cmd::Read},
        {QStringLiteral("CommSet"), Cmd::Comm},     {QStringLiteral("WriteRadio"), Cmd::Write},
        {QStringLiteral("CHCut"), Cmd::ChCut},      {QStringLiteral("CHCopy"), Cmd::ChCopy},
        {QStringLiteral("CHPaste"), Cmd::ChPaste},  {QStringLiteral("CHInsert"), Cmd::ChInsert},
        {QStringLiteral("CHDelete"), Cmd::ChDelete}, {QStringLiteral("CHMoveUp"), Cmd::ChMoveUp},
        {QStringLiteral("CHMoveDown"), Cmd::ChMoveDown}, {QStringLiteral("About"), Cmd::About},
    };
    if (key == QLatin1String("NewFile"))
        fileNew(false);
    else
        run(byKey.value(key, Cmd::None));
}

// ---- child windows -------------------------------------------------------

QList<QMdiSubWindow *> MainWindow::openSubWindows() const
{
    return windows_->openSubWindows();
}

QStringList MainWindow::openWindowNames() const
{
    return windows_->openNames();
}

QWidget *MainWindow::childByName(const QString &name) const
{
    return windows_->child(name);
}

bool MainWindow::isWindowOpen(const QString &name) const
{
    return childByName(name) != nullptr;
}

QWidget *MainWindow::OpenChild(const QString &name)
{
    return windows_->open(name);
}

void MainWindow::closeAllWindows()
{
    closeOtherWindows(nullptr);
}

void MainWindow::closeOtherWindows(QWidget *keep)
{
    windows_->closeAll(keep);
}

void MainWindow::commitOpenEditors()
{
    windows_->commitOpenEditors();
}

void MainWindow::commitChannelTableInput()
{
    // Commits only when the open channel table implements EditorInput; otherwise nothing happens.
    if (auto *e = dynamic_cast<EditorInput *>(childByName(QLatin1String(win::ChannelTable))))
        e->commitPendingInput();
}

void MainWindow::showModal(const QString &name)
{
    windows_->runModal(name);
    // After the modal window has closed, noteChange lets the history record whatever it changed.
    noteChange();
}

void MainWindow::readRadioInfo()
{
    // The command closes the radio information window first; it comes back
    // only after a successful read.
    if (radio_)
        radio_->readRadioInfo();
}

void MainWindow::showReadConfiguration()
{
    // After a read from the radio, the views drop their data through documentReplaced. The texts
    // and tree follow, the channel table reopens, and the history starts from the read state.
    emit state_.notifier().documentReplaced();
    retranslate();
    OpenChild(QLatin1String(win::ChannelTable));
    cascadeChildren();
    startFreshHistory();
}

// ---- texts ---------------------------------------------------------------

void MainWindow::retranslate()
{
    // Only rows with a positive text id are retranslated; the others keep the caption buildMenus
    // gave them.
    for (const MenuRow &r : menuRows())
        if (r.id > 0)
            actions_.value(QLatin1String(r.name))->setText(state_.langText(r.id));
    // The tooltip's text is also the button's name, which a screen reader speaks.
    for (const ToolRow &t : toolbarRows())
        if (t.key) {
            QAction *a = buttons_.value(QLatin1String(t.key));
            a->setText(state_.langText(t.tooltip));
            a->setToolTip(a->text());
        }
    QString treeName = state_.langText(txt::kTreeView);
    // The '&' mnemonic markers are removed from names that are read aloud or shown outside a menu.
    tree_->setAccessibleName(treeName.remove(QLatin1Char('&')));
    if (auto *hide = findChild<QAction *>(QStringLiteral("删除"))) {
        QString close = state_.langText(txt::kClose);
        hide->setText(close.remove(QLatin1Char('&')));
    }
    ApplyQtTranslations(state_);
    actions_.value(QStringLiteral("mnuEditUndo"))->setText(state_.langText(txt::kUndo));
    actions_.value(QStringLiteral("mnuEditRedo"))->setText(state_.langText(txt::kRedo));
    recentMenu_->setTitle(state_.langText(txt::kRecentFiles));
    panels_[2]->setText(PortDialog::statusText(state_));
    // Shows model and band as "Model[Band]"; the port status in panels_[2] is rebuilt here, so
    // showPortDialog calls retranslate afterwards.
    panels_[1]->setText(ModelDisplayName(state_.band.modelName) + QLatin1Char('[') + state_.band.BandText
                        + QLatin1Char(']'));
    updateCommandStates();
    showTitle();
    // Passing true forces the marker text to be rebuilt in the new language even when the modified
    // state has not changed.
    updateModifiedMarker(true);
    fillTree();
}

void MainWindow::showTitle()
{
    const QString shown = ModelDisplayName(state_.band.modelName);
    // "[*]" is where the window shows its unsaved-changes star.
    setWindowTitle(state_.langText(txt::kLX904PProgrammingSoftware) + QLatin1Char('[') + shown + QLatin1Char(':') + state_.band.BandText
                   + QStringLiteral("][") + state_.langText(txt::kFile12009) + QLatin1Char(':')
                   + FileNameOf(state_.doc.filePath) + QStringLiteral("[*]]"));
    panelTitle_->setText(shown);
    // The root item is missing until fillTree has run once; fillTree then takes the text from
    // panelTitle_.
    if (tree_->topLevelItemCount() > 0)
        tree_->topLevelItem(0)->setText(0, shown);
}

// Rebuilt from scratch each time: a root keyed N0 with the panel title, then one item per tree
// row. N4 is skipped without the DTMF feature and N11 without factory mode. Each item is disabled
// unless its window is registered, and N7 also needs a radio link.
void MainWindow::fillTree()
{
    tree_->clear();
    auto *root = new QTreeWidgetItem(tree_, QStringList(panelTitle_->text()));
    root->setData(0, Qt::UserRole, QStringLiteral("N0"));
    root->setIcon(0, toolIcon(QStringLiteral("Radio")));
    const QIcon page = toolIcon(QStringLiteral("Page"));
    for (const TreeRow &t : treeRows()) {
        const QString key = QLatin1String(t.key);
        if (key == QLatin1String("N4") && !state_.dtmfFeature())
            continue;
        if (key == QLatin1String("N11") && !state_.factory.on)
            continue;
        auto *it = new QTreeWidgetItem(root, QStringList(state_.langText(t.id)));
        it->setData(0, Qt::UserRole, key);
        it->setIcon(0, page);
        // Keys not named in the chain, N11 among them, map to the test data window.
        const bool usable = key == QLatin1String("N7")
                                ? radio_ != nullptr && hasWindow(QLatin1String(win::RadioInfo))
                                : hasWindow(QLatin1String(key == QLatin1String("N1")   ? win::ChannelTable
                                                          : key == QLatin1String("N2") ? win::OptFeatures
                                                          : key == QLatin1String("N3") ? win::Radio
                                                          : key == QLatin1String("N4") ? win::Dtmf
                                                          : key == QLatin1String("N6") ? win::EmbMsg
                                                                                       : win::TestData));
        it->setDisabled(!usable);
    }
    root->setExpanded(true);
}

void MainWindow::onTreeClicked(QTreeWidgetItem *item)
{
    // Disabled items and a null item are ignored, so a click on an unusable entry does nothing.
    if (!item || item->isDisabled())
        return;
    const QString key = item->data(0, Qt::UserRole).toString();
    if (key == QLatin1String("N1"))
        OpenChild(QLatin1String(win::ChannelTable));
    else if (key == QLatin1String("N2"))
        OpenChild(QLatin1String(win::OptFeatures));
    else if (key == QLatin1String("N3"))
        OpenChild(QLatin1String(win::Radio));
    else if (key == QLatin1String("N4"))
        OpenChild(QLatin1String(win::Dtmf));
    else if (key == QLatin1String("N6"))
        OpenChild(QLatin1String(win::EmbMsg));
    else if (key == QLatin1String("N7"))
        readRadioInfo();
    else if (key == QLatin1String("N11"))
        OpenChild(QLatin1String(win::TestData));
}

void MainWindow::loadBackground()
{
    // The picture is named by language number, for example BK_2.jpg for language 2. It is read
    // with readFile's limit of 32*1024*1024 = 33,554,432 bytes. A missing file, a failed read or
    // data that is not an image all fall back to the palette's dark brush.
    const QString file = state_.paths.picture(QStringLiteral("BK_%1.jpg").arg(state_.language.number));
    // Through the file guard: a pipe or a huge file put there must not stall the start.
    QByteArray bytes;
    QPixmap pm;
    if (QFileInfo::exists(file) && readFile(file, bytes, 32 * 1024 * 1024) && pm.loadFromData(bytes))
        mdi_->setBackground(QBrush(pm));
    else
        mdi_->setBackground(palette().brush(QPalette::Dark));
}

void MainWindow::showChannelCommands(bool show)
{
    chMenu_->menuAction()->setVisible(show);
    // toolbarItems_ is indexed from 0 while toolbar positions count from 1, hence pos - 1.
    for (int pos = kFirstChannelButton; pos <= kLastChannelButton; ++pos)
        toolbarItems_.at(pos - 1)->setVisible(show);
}

void MainWindow::setChannelCommandRunner(QObject *owner, std::function<void(int)> run)
{
    // The owner acts as a token: only the same owner can release the runner later.
    chRunnerOwner_ = owner;
    chRunner_ = std::move(run);
}

void MainWindow::releaseChannelCommandRunner(QObject *owner)
{
    // A table closing after another one opened leaves the new one's runner.
    if (owner != chRunnerOwner_)
        return;
    chRunnerOwner_ = nullptr;
    chRunner_ = nullptr;
}

void MainWindow::applyChannelMenuState(const ChannelMenuState &st)
{
    // Pairs each channel command's menu action with its toolbar button, so both always take the
    // same enabled state.
    const struct {
        const char *menu;
        const char *key;
        bool on;
    } items[] = {{"MnuCHCut", "CHCut", st.cut},          {"MnuCHCopy", "CHCopy", st.copy},
                 {"MnuCHPaste", "CHPaste", st.paste},    {"MnuCHInsert", "CHInsert", st.insert},
                 {"MnuCHDelete", "CHDelete", st.remove}, {"MnuCHMoveUp", "CHMoveUp", st.moveUp},
                 {"MnuCHMoveDown", "CHMoveDown", st.moveDown}};
    for (const auto &i : items) {
        actions_.value(QLatin1String(i.menu))->setEnabled(i.on);
        buttons_.value(QLatin1String(i.key))->setEnabled(i.on);
    }
}

void MainWindow::channelCommand(int code)
{
    // The menu closes before the command runs.
    commitChannelTableInput();
    chCommand_ = code;
    // chCommand_ holds a single code and start restarts the timer, so a second command within 20
    // ms replaces the first.
    chTimer_->start();
}

void MainWindow::runChannelCommand()
{
    chTimer_->stop();
    const int code = chCommand_;
    // Cleared before running, so a later stray timeout finds code 0 and runs no command.
    chCommand_ = 0;
    if (code == 8)
        showHabits();
    else if (code >= 1 && code <= 7 && chRunner_ && chRunnerOwner_)
        chRunner_(code);
    noteChange();
}

// ---- panel ---------------------------------------------------------------

bool MainWindow::dragPanelEdge(int dx)
{
    const int w = panel_->width() + dx;
    // Refuses widths below twips(300) or wider than the central area. Returning false tells
    // PanelEdge to keep its reference point.
    if (w < twips(300) || w > centralWidget()->width())
        return false;
    panel_->setFixedWidth(w);
    return true;
}

int MainWindow::panelWidth() const
{
    return panel_->width();
}

// ---- document commands ---------------------------------------------------

void MainWindow::showNewDocument()
{
    // Like showReadConfiguration minus documentReplaced: texts, channel table, cascade, then a
    // fresh history.
    retranslate();
    OpenChild(QLatin1String(win::ChannelTable));
    cascadeChildren();
    startFreshHistory();
}

void MainWindow::showDocumentAgain()
{
    OpenChild(QLatin1String(win::ChannelTable));
}

void MainWindow::documentSaved()
{
    showTitle();
    updateModifiedMarker();
}

QString MainWindow::openFileName(const QString &startDir, const QString &filter)
{
    return ui_.openFileName(this, startDir, filter);
}

QString MainWindow::saveFileName(const QString &startPath, const QString &filter)
{
    return ui_.saveFileName(this, startPath, filter);
}

void MainWindow::quitNow()
{
    quitting_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent *ev)
{
    // Unless quitNow set quitting_, the document commands may refuse, for instance over unsaved
    // changes. Once accepted, placement and feature flags are saved, the port is closed, and
    // closing_ stops the language refresh, history steps and regainKeys.
    if (!quitting_ && !docs_->mayClose()) {
        ev->ignore();
        return;
    }
    savePlacement();
    if (radio_)
        radio_->closePort();
    SaveFeatureFlags(state_);
    closing_ = true;
    ev->accept();
}

void MainWindow::changeEvent(QEvent *ev)
{
    QMainWindow::changeEvent(ev);
    // A language chosen elsewhere takes effect the next time this window becomes active.
    if (ev->type() == QEvent::ActivationChange && isActiveWindow())
        checkLanguageChange();
}

void MainWindow::checkLanguageChange()
{
    // language.applied records the number the texts were built for, so the work runs once per
    // change. All children are closed, and only the channel table reopens, built in the new
    // language.
    if (closing_ || state_.language.number == state_.language.applied)
        return;
    state_.language.applied = state_.language.number;
    retranslate();
    loadBackground();
    closeAllWindows();
    OpenChild(QLatin1String(win::ChannelTable));
}

// ---- dialogs -------------------------------------------------------------

void MainWindow::showHabits()
{
    const bool before = state_.prefs.UseOffset;
    PreferencesDialog dlg(state_, this);
    ui_.execDialog(dlg);
    // The signal is emitted only when the preference actually changed.
    if (state_.prefs.UseOffset != before)
        emit useOffsetChanged(state_.prefs.UseOffset);
}

void MainWindow::showHelpTopics()
{
    // The page of where the user is: the control in focus (the menu has
    // closed by now), else the child window in front.
    const QWidget *from = QApplication::focusWidget();
    if (!from)
        if (QMdiSubWindow *sub = mdi_->currentSubWindow())
            from = sub->widget();
    // With no focus and no child window in front, the main window itself is used; its name frmMain
    // then decides the page through helpPageFor.
    openHelpFor(state_, from ? from : this);
}

void MainWindow::showAbout()
{
    AboutDialog dlg(state_, this);
    ui_.execDialog(dlg);
}

void MainWindow::showLanguage()
{
    LanguageDialog dlg(state_, this);
    ui_.execDialog(dlg);
    // The frame is active again once the dialog has gone.
    if (isActiveWindow())
        checkLanguageChange();
}

void MainWindow::showPassword()
{
    PasswordDialog dlg(state_, this);
    ui_.execDialog(dlg);
}

void MainWindow::showPortDialog()
{
    PortDialog dlg(state_, this);
    ui_.execDialog(dlg);
    // Retranslating refreshes the port status shown in panels_[2].
    retranslate();
}

// ---- window sizes --------------------------------------------------------


void MainWindow::cascadeChildren()
{
    windows_->cascade();
}

// ---- undo, unsaved marker, recent files, drop ---------------------------------

void MainWindow::startFreshHistory()
{
    history_->startFresh();
}


void MainWindow::noteChange()
{
    history_->noteChange();
}

bool MainWindow::eventFilter(QObject *obj, QEvent *ev)
{
    const QEvent::Type t = ev->type();
    if ((t == QEvent::Show || t == QEvent::Hide) && obj->isWidgetType()) {
        auto *w = static_cast<QWidget *>(obj);
        // Any other top-level window that is modal or is a QDialog counts as a dialog, including
        // ones opened from child windows.
        const bool dialog = w != this && w->isWindow() && (w->isModal() || qobject_cast<QDialog *>(w));
        // A dialog shown while this window is active remembers where the focus was, so regainKeys
        // can put it back.
        if (dialog && t == QEvent::Show && isActiveWindow()) {
            focusBeforeDialog_ = QApplication::focusWidget();
            dialogFromHere_ = true;
        } else if (dialog && t == QEvent::Hide && dialogFromHere_ && !QApplication::activeModalWidget()) {
            dialogFromHere_ = false;
            regainUntil_.start();
            QTimer::singleShot(0, this, &MainWindow::regainKeys);
        }
    } else if (t == QEvent::Resize && mdi_ && obj == mdi_->viewport()) {
        // A smaller area (the window restored from maximised, say) keeps
        // every child window inside it.
        QTimer::singleShot(0, this, [this] {
            for (QMdiSubWindow *sub : openSubWindows())
                if (!sub->isMinimized())
                    windows_->fitIntoArea(sub, false);
        });
    } else if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress) {
        regainUntil_.invalidate();  // the user acts: the keys are where they want them
    }
    return QMainWindow::eventFilter(obj, ev);
}

void MainWindow::regainKeys()
{
    // The window manager does not always hand the activation back when a
    // dialog closes (nor at once); without it the menu shortcuts (Ctrl+Z)
    // reach no one until the user clicks. Only just after a dialog of this
    // window: a program the user switched to keeps its focus.
    if (!regainUntil_.isValid() || regainUntil_.elapsed() > 1000)
        return;
    if (closing_ || !isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    // Another window of this program that is active keeps its activation.
    if (QApplication::activeWindow() && QApplication::activeWindow() != this)
        return;
    if (!isActiveWindow())
        activateWindow();
    // Focus goes to the widget focused before the dialog if it is still visible, enabled and
    // inside this window. Otherwise it goes to the front child window's widget, else to the window
    // itself.
    if (!QApplication::focusWidget() || !isAncestorOf(QApplication::focusWidget())) {
        QWidget *back = focusBeforeDialog_;
        if (back && back->isVisible() && back->isEnabled() && isAncestorOf(back))
            back->setFocus(Qt::OtherFocusReason);
        else if (QMdiSubWindow *sub = mdi_->currentSubWindow(); sub && sub->widget())
            sub->widget()->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::showNote(const QString &text)
{
    panels_[0]->setText(text);
    noteTimer_->start();
}

const UndoHistory &MainWindow::history() const { return history_->steps(); }
bool MainWindow::undoChange() { return history_->undo(); }
bool MainWindow::redoChange() { return history_->redo(); }


void MainWindow::redrawFromRecord()
{
    retranslate();
    // Called after undo or redo restores the record: the texts are rebuilt, and the registry
    // redraws the children in place around the documentReplaced signal.
    windows_->redrawInPlace([this] { emit state_.notifier().documentReplaced(); });
}

void MainWindow::updateUndoActions()
{
    // history_ is tested because buildEditCommands calls this before the constructor creates the
    // history.
    actions_.value(QStringLiteral("mnuEditUndo"))->setEnabled(history_ && history_->steps().canUndo());
    actions_.value(QStringLiteral("mnuEditRedo"))->setEnabled(history_ && history_->steps().canRedo());
}

void MainWindow::updateModifiedMarker(bool retext)
{
    // The same test as the question on Exit.
    const bool modified = IsModified(state_);
    // Unchanged state returns early, unless retext asks for the text again, as after a language
    // change.
    if (isWindowModified() == modified && !retext)
        return;
    setWindowModified(modified);
    modifiedPanel_->setText(modified ? QStringLiteral("* ") + state_.langText(txt::kUnsavedChanges) : QString());
}

void MainWindow::fillRecentMenu()
{
    recentMenu_->clear();
    const QStringList files = recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        // Entries are numbered from 1 with a mnemonic, such as "&1  <path>", while their object
        // names count from 0.
        QAction *a = recentMenu_->addAction(QStringLiteral("&%1  %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        a->setObjectName(arrayName("mnuFileRecentItem", i));
        // Each entry keeps its own path by value. An empty list disables the submenu below.
        connect(a, &QAction::triggered, this, [this, path] { docs_->openRecent(path); });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

// The one local .dat file of a drop, or nothing.
static QString droppedDataFile(const QMimeData *mime)
{
    // Only a drop of exactly one local file qualifies, and its suffix must be dat in any case:
    // "A.DAT" is accepted, two files or a web address are not.
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().constFirst().isLocalFile())
        return {};
    const QString path = mime->urls().constFirst().toLocalFile();
    return QFileInfo(path).suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0 ? path : QString();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *ev)
{
    // No drop is offered while a transfer with the radio is running.
    if (!droppedDataFile(ev->mimeData()).isEmpty() && !(radio_ && radio_->engine().running()))
        ev->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *ev)
{
    const QString path = droppedDataFile(ev->mimeData());
    if (path.isEmpty() || (radio_ && radio_->engine().running()))
        return;
    ev->acceptProposedAction();
    // The save question must not run inside the drag and drop itself.
    QTimer::singleShot(0, this, [this, path] { openFile(path, true); });
}

// ---- placement -----------------------------------------------------------

namespace {
// Settings keys of the saved left, top, width and height, in that order; the two arrays share
// indexes.
const char *const kPlacementKeys[4] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
// 1024 x 768 pixels, the size every child window is made to fit.
const int kPlacementDefaults[4] = {600, 600, 15360, 11520};
// The window's own record of its place: the screen, the maximised state.
const char *const kGeometryKey = "MainGeometry";
} // namespace

void MainWindow::restorePlacement()
{
    QSettings s;
    s.beginGroup(QStringLiteral("Settings"));
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // A value that is missing or not a number uses the default at the same index.
        v[i] = s.value(QLatin1String(kPlacementKeys[i]), kPlacementDefaults[i]).toInt(&ok);
        if (!ok)
            v[i] = kPlacementDefaults[i];
    }
    QRect r(twips(v[0]), twips(v[1]), twips(v[2]), twips(v[3]));
    // A placement from a screen that is no longer there falls back to the default.
    if (r.width() < 200 || r.height() < 150 || !QGuiApplication::screenAt(r.center()))
        r = QRect(twips(kPlacementDefaults[0]), twips(kPlacementDefaults[1]), twips(kPlacementDefaults[2]),
                  twips(kPlacementDefaults[3]));
    // Never larger than the screen's work area, wholly on it.
    QScreen *screen = QGuiApplication::screenAt(r.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect work = screen->availableGeometry();
        const QMargins frame(2, 30, 2, 2);  // the window manager's frame, before it is known
        const QRect room = work.marginsRemoved(frame);
        r.setSize(r.size().boundedTo(room.size()));
        // qBound keeps the rectangle wholly inside room. With room spanning x 0..1919 and width
        // 1000, a left of 1500 becomes 1919 - 1000 + 1 = 920.
        r.moveLeft(qBound(room.left(), r.left(), room.right() - r.width() + 1));
        r.moveTop(qBound(room.top(), r.top(), room.bottom() - r.height() + 1));
    }
    resize(r.size());
    move(r.topLeft());
    // The maximised state and the screen come back too, when the place they
    // name still lies on a screen (Qt moves a window off every screen back).
    const QByteArray geometry = s.value(QLatin1String(kGeometryKey)).toByteArray();
    // restoreGeometry may bring back a maximised state, which is kept. Only a normal window whose
    // centre lands off every screen is put back at r.
    if (!geometry.isEmpty() && restoreGeometry(geometry) && !isMaximized()
        && !QGuiApplication::screenAt(this->geometry().center())) {
        resize(r.size());
        move(r.topLeft());
    }
}

void MainWindow::fitFrameToScreen()
{
    // Only the shown window knows its frame (title bar, borders): the guess
    // before the show can leave the status bar below the screen's edge.
    if (!isVisible() || isMaximized() || isFullScreen() || isMinimized())
        return;
    QScreen *sc = screen();
    if (!sc)
        return;
    const QRect work = sc->availableGeometry();
    const QRect frame = frameGeometry();
    if (work.contains(frame))
        return;
    const QRect client = geometry();
    // The margins are the frame's thickness on each side: title bar at the top, borders elsewhere.
    const QMargins m(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                     frame.bottom() - client.bottom());
    // The client size is capped so that client plus frame fits the work area, but never below the
    // minimum size.
    const QSize size = client.size().boundedTo(work.marginsRemoved(m).size()).expandedTo(minimumSize());
    resize(size);
    const QSize outer = size.grownBy(m);
    // qMax keeps the bound valid when the window is still wider or taller than the work area; it
    // then sits at the work area's left or top edge.
    move(qBound(work.left(), frame.left(), qMax(work.left(), work.right() - outer.width() + 1)),
         qBound(work.top(), frame.top(), qMax(work.top(), work.bottom() - outer.height() + 1)));
}

void MainWindow::showEvent(QShowEvent *ev)
{
    QMainWindow::showEvent(ev);
    // Shows coming from the window system, such as a restore from minimised, are skipped.
    if (ev->spontaneous())
        return;
    // Once now and once after the window manager has put its frame around.
    QTimer::singleShot(0, this, &MainWindow::fitFrameToScreen);
    QTimer::singleShot(300, this, &MainWindow::fitFrameToScreen);
}

void MainWindow::savePlacement()
{
    if (isMinimized())
        return;
    // A minimised window saves nothing. A maximised one saves its normal geometry, so a restore
    // gets a usable normal size.
    const QRect r = isMaximized() ? normalGeometry() : QRect(pos(), size());
    QSettings s;
    s.beginGroup(QStringLiteral("Settings"));
    const int v[4] = {r.x(), r.y(), r.width(), r.height()};
    for (int i = 0; i < 4; ++i)
        s.setValue(QLatin1String(kPlacementKeys[i]), v[i] * 15);
    s.setValue(QLatin1String(kGeometryKey), saveGeometry());
}

} // namespace lx
