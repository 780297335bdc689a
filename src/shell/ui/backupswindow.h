#pragma once
// The kept backups (every read from a radio keeps one), newest first, by
// date, model, band and serial number, with Open and Compare: the differences
// to the open configuration under the windows' labels, as `diff` prints them.

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace lx {

struct AppState;

class BackupsWindow : public QDialog {
    Q_OBJECT
public:
    // `open` opens a data file as the File menu does (it may ask to save
    // first); true when it did, and the window then closes.
    BackupsWindow(const AppState &state, std::function<bool(const QString &path)> open, QWidget *parent = nullptr);

    // The data files listed, in the order shown.
    QStringList files() const;
    void select(int row);

public slots:
    void openSelected();
    void compareSelected();

private:
    void fill();
    QString selectedPath() const;
    QString text(int id) const;

    const AppState &state_;
    std::function<bool(const QString &)> open_;
    QTreeWidget *list_ = nullptr;
    QPlainTextEdit *differences_ = nullptr;
    QLabel *note_ = nullptr;
    QPushButton *openButton_ = nullptr;
    QPushButton *compareButton_ = nullptr;
};

} // namespace lx
