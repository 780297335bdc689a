#pragma once
// The FM radio channels window: a grid of the 20 broadcast channels whose
// frequencies are edited in place through a box laid over the current cell.

#include "shell/ui/editorwindow.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lx {

class MainWindow;
struct AppState;

class FmRadioWindow : public QWidget, public EditorInput {
    Q_OBJECT
public:
    explicit FmRadioWindow(MainWindow &main, QWidget *parent = nullptr);
    ~FmRadioWindow() override;

    // Commits the entry of the box (the remembered cell), if one was opened.
    void commitPendingInput() override { commitCell(); }
    void retranslate();

    // The cell the edit box was last opened on; (0, 0) before the first.
    int editRow() const { return editRow_; }
    int editCol() const { return editCol_; }

protected:
    void closeEvent(QCloseEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void fillFrequencies();
    void commitCell();
    void enterCell(int row, int col);
    void placeEditor();
    void nextRow();

    MainWindow &main_;
    AppState &state_;
    QTableWidget *grid_ = nullptr;   // MSFlexGrid1: row 0 and column 0 fixed
    QLineEdit *cellEditor_ = nullptr;  // Text1
    int editRow_ = 0;
    int editCol_ = 0;
    bool entering_ = false;
};

} // namespace lx
