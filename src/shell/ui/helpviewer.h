#pragma once
// The user manual, shown inside the program (it works offline and always
// matches the program): F1 and Help > Help Topics open the page of the window
// or dialog in focus, a window's Help button the page of its window.

#include <QObject>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QPushButton;
class QTextBrowser;

namespace lx {

struct AppState;

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // Shows `page` (a file of the manual, maybe with an anchor) in the
    // program's language, in the one viewer there is. Opened from inside a
    // modal dialog, the viewer belongs to that dialog, so it can be used.
    static HelpViewer *showPage(const AppState &state, const QString &page);
    // The viewer if one is open.
    static HelpViewer *current();

    // The page shown, as the manual names it ("dtmf.html", "printing.html#pdf").
    QString currentPage() const;
    QTextBrowser *browser() const { return browser_; }

private:
    HelpViewer(const AppState &state, QWidget *parent);
    void open(const QString &page);
    void retranslate();

    const AppState &state_;
    QTextBrowser *browser_;
    QPushButton *contents_;
    QPushButton *back_;
    QPushButton *forward_;
    QPushButton *close_;
};

// The page that explains the window holding `from`: the nearest window or
// dialog up its parents that has one, else the manual's contents.
QString helpPageFor(const QWidget *from);
// Opens that page.
void openHelpFor(const AppState &state, const QWidget *from);
// A window's Help button: shown, and opening the page of its window.
void useHelpButton(QAbstractButton *button, const AppState &state);

// F1 anywhere in the program, modal dialogs and message boxes included, opens
// the page of the window in focus. Installed once on the application.
class HelpKey : public QObject {
public:
    HelpKey(const AppState &state, QObject *parent) : QObject(parent), state_(state) {}

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    const AppState &state_;
};

} // namespace lx
