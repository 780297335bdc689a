/*
 * Shows the manual's HTML pages in one help window, held in g_viewer and reused for every request.
 * showPage picks an owner (the active modal dialog, else the top-level window named frmMain),
 * rebuilds the viewer when that owner has changed, then retranslates it and opens the page. open
 * finds the page in the manual folder of the current language and shows a plain-text notice when
 * the file is missing. helpPageFor walks a widget's parents to the first window that has a page.
 * openHelpFor, useHelpButton and the HelpKey filter all send F1 and Help buttons through it.
 */
#include "shell/ui/helpviewer.h"
#include "model/textids.h"
#include "shell/helppages.h"
#include "shell/ui/dialogkit.h"
#include "state/appstate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace lx {

namespace {
// Guarded pointer to the one viewer. It turns null by itself once the window is deleted, for
// instance after Close with WA_DeleteOnClose, so the next showPage builds a new viewer.
QPointer<HelpViewer> g_viewer;
}

// Qt::Window makes the viewer a top-level window of its own even though it has a parent, and Qt
// deletes it together with that parent.
HelpViewer::HelpViewer(const AppState &state, QWidget *parent) : QWidget(parent, Qt::Window), state_(state)
{
    setObjectName(QStringLiteral("frmHelp"));
    // Closing deletes the viewer; g_viewer then reads null and the next request starts from
    // scratch.
    setAttribute(Qt::WA_DeleteOnClose);
    contents_ = new QPushButton(this);
    contents_->setObjectName(QStringLiteral("CommandContents"));
    back_ = new QPushButton(this);
    back_->setObjectName(QStringLiteral("CommandBack"));
    forward_ = new QPushButton(this);
    forward_->setObjectName(QStringLiteral("CommandForward"));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("CommandClose"));
    for (QPushButton *b : {contents_, back_, forward_, close_})
        b->setAutoDefault(false);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links to the program's own pages stay here; a web address opens in the desktop's browser.
    browser_->setOpenExternalLinks(true);
    browser_->setOpenLinks(true);

    connect(contents_, &QPushButton::clicked, this, [this] { open(QLatin1String(kHelpContents)); });
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    // Back and Forward follow the browser's history through the two signals above. They start
    // disabled because the history holds at most the first page.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto *row = new QHBoxLayout;
    row->addWidget(contents_);
    row->addWidget(back_);
    row->addWidget(forward_);
    row->addStretch();
    row->addWidget(close_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(browser_, 1);
    // Sets every text before the first show. showPage calls it again on reuse, so a language
    // changed in between shows up.
    retranslate();
    setTabOrder(contents_, back_);
    setTabOrder(back_, forward_);
    setTabOrder(forward_, close_);
    setTabOrder(close_, browser_);

    // Beside the program, as large as a page reads well, never beyond the screen.
    QSize size(twips(11000), twips(10500));
    // With no parent the primary screen is used. The size is cut to nine tenths of the screen's
    // free area: a 1000x700 area allows at most 900x630.
    if (QScreen *s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(s->availableGeometry().size() * 9 / 10);
    resize(size);
}

void HelpViewer::retranslate()
{
    setWindowTitle(state_.langText(txt::kLX904PUserManual));
    contents_->setText(state_.langText(txt::kContents));
    back_->setText(state_.langText(txt::kBack));
    forward_->setText(state_.langText(txt::kForward));
    SetCommonCaptions(this, state_, CommonButtons::Close);
    // The browser is named after the window title for screen readers, so this must come after
    // setWindowTitle.
    browser_->setAccessibleName(windowTitle());
}

HelpViewer *HelpViewer::current()
{
    return g_viewer;
}

HelpViewer *HelpViewer::showPage(const AppState &state, const QString &page)
{
    // A viewer behind a modal dialog could not be used: it moves to the dialog.
    QWidget *modal = QApplication::activeModalWidget();
    // The owner is the active modal dialog if there is one, else the top-level window named
    // frmMain, else none.
    QWidget *owner = modal ? modal : nullptr;
    if (!owner)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmMain")) {
                owner = w;
                break;
            }
    // A viewer owned by another window is closed and deleted so that it can be rebuilt under the
    // new owner. The QPointer then reads null and the test below creates a fresh viewer.
    if (g_viewer && g_viewer->parentWidget() != owner) {
        g_viewer->close();
        delete g_viewer.data();
    }
    if (!g_viewer)
        g_viewer = new HelpViewer(state, owner);
    // Retranslated every time because the language may have changed since the viewer was built.
    g_viewer->retranslate();
    g_viewer->open(page);
    g_viewer->show();
    g_viewer->raise();
    g_viewer->activateWindow();
    return g_viewer;
}

void HelpViewer::open(const QString &page)
{
    // The folder is the manual directory plus the subfolder for the current language number. A
    // page such as "printing.html#pdf" is split at '#' into the file "printing.html" and the
    // fragment "pdf".
    const QString folder = QDir(state_.paths.manualDir()).filePath(manualLanguageFolder(state_.language.number));
    const int hash = page.indexOf(QLatin1Char('#'));
    const QString file = hash < 0 ? page : page.left(hash);
    const QString path = QDir(folder).filePath(file);
    // A missing file shows a notice naming the folder in native separators. The search paths and
    // the history are left as they were.
    if (!QFileInfo(path).isFile()) {
        browser_->setPlainText(state_.langText(txt::kUserManualWasNot).arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // The search path lets relative links and images inside a page resolve against the same
    // language folder.
    browser_->setSearchPaths({folder});
    QUrl url = QUrl::fromLocalFile(path);
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    browser_->setSource(url);
}

QString HelpViewer::currentPage() const
{
    const QUrl url = browser_->source();
    if (url.isEmpty())
        return {};
    // Gives the file name plus any fragment, the same form open takes. For example, a source
    // ".../manual/x/dtmf.html#keys" yields "dtmf.html#keys". Before any page has been set, the
    // result is empty.
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    return url.hasFragment() ? name + QLatin1Char('#') + url.fragment() : name;
}

QString helpPageFor(const QWidget *from)
{
    // Walks from the widget up through its parents, so a control deep inside a dialog finds the
    // dialog's page. A null start, or no window with a page, gives the contents page.
    for (const QWidget *w = from; w; w = w->parentWidget())
        if (const QString page = helpPageOfWindow(w->objectName()); !page.isEmpty())
            return page;
    return QLatin1String(kHelpContents);
}

void openHelpFor(const AppState &state, const QWidget *from)
{
    HelpViewer::showPage(state, helpPageFor(from));
}

void useHelpButton(QAbstractButton *button, const AppState &state)
{
    button->show();
    // The lambda holds state by reference, so the AppState must outlive the button.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, &state] { openHelpFor(state, button); });
}

bool HelpKey::eventFilter(QObject *obj, QEvent *ev)
{
    // Where no shortcut took F1 first (a modal dialog shadows the menu's).
    if (ev->type() == QEvent::KeyPress && obj->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(ev);
        // The keypad flag is ignored. Any other modifier (Shift+F1, Ctrl+F1) lets the key pass on
        // untouched.
        if (key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // The key goes to the control in focus: its window's page.
            openHelpFor(state_, static_cast<QWidget *>(obj));
            // Returning true consumes the key, so the focused widget does not also receive F1.
            return true;
        }
    }
    return QObject::eventFilter(obj, ev);
}

} // namespace lx
