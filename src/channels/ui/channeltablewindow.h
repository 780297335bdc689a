#pragma once
// The channel table: one grid row per channel number (128 channels and the VFO
// slot) with in-place editors for the most used channel fields. Every accepted
// edit goes through the channel write-back at once; the grid is only a view of
// WorkData and is redrawn from it after each commit.

#include "channels/writeback.h"
#include "shell/ui/editorwindow.h"

#include <QStringList>
#include <QTableWidget>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStringListModel;
class QTimer;

namespace lx {

class ChannelCursor;
class MainWindow;

namespace chtable {

constexpr int kRows = 129;      // channel rows 1..128 and the VFO slot
constexpr int kColumns = 11;    // number, 9 field columns, the edit-window column
constexpr int kLastDataCol = 9;
constexpr int kEditCol = 10;

// "000.00000": at least three integer digits, five decimals. "#0.00000" the
// same with at least one integer digit. A text that is not a number passes
// unchanged; an empty text stays empty.
QString pattern3(const QString &text);
QString pattern1(const QString &text);

// Character filters of the grid's text editors: the character to insert for a
// typed one, or a null QChar when it is refused.
QChar freqChar(QChar c, bool signAllowed);
QChar nameChar(QChar c);

// The texts of tone codes 1..1074 (index 0 is code 1); built once per run and
// shared by every tone list.
const QStringList &toneCodeTexts();
// The full tone list with the given text for "no tone" at index 0.
QStringList toneList(const QString &noTone);

// The text a list cell shows for a stored value: `storedText` for a value the
// list cannot show, an empty cell for an empty list.
QString listCellText(const QStringList &list, int value, const QString &storedText);

} // namespace chtable

// The grid. It tells the table when a scroll comes from its own keeping of the
// current cell in view, which the table must not answer by moving the cursor.
class ChannelGrid : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    bool followingCurrent() const { return followingCurrent_; }
    // Typing on the grid itself moves nothing: a jump to the next row whose
    // text starts with the typed character would hand the rest of the typing
    // to that row's editor, and so to the wrong channel.
    void keyboardSearch(const QString &) override {}

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    bool followingCurrent_ = false;
};

// It follows the record notifier: a changed channel redraws its row, a
// renumbering or a replaced configuration every row.
class ChannelTableWindow : public QWidget, public EditorInput {
    Q_OBJECT
public:
    ChannelTableWindow(MainWindow &main, ChannelCursor &cursor, QWidget *parent = nullptr);
    ~ChannelTableWindow() override;

    int currentChannel() const;       // the current row: 1..128, 129 the VFO
    void setCurrentChannel(int ch);   // moves the current row (and scrolls to it)
    void redrawChannel(int ch) { reShowGrid(ch); }
    void redrawAll() { reShowAllGrid(); }
    QSize sizeHint() const override;
    // EditorInput: a frequency or name being typed is committed.
    void commitPendingInput() override;

    void setEditingDisabled();
    void relabel();
    void redrawTransmitColumn(bool useOffset);
    void reShowAllGrid();
    void reShowGrid(int row);
    bool finishRxCellEdit();
    void enterCellEdit();
    void moveToNextRow();
    void moveToNextColumn();
    void commitEditor();

    // Runs one channel menu command (1 cut .. 7 move down) on the current row.
    void runChannelCommand(int code);

    int oldTopRow() const { return oldTopRow_; }
    void setOldTopRow(int r) { oldTopRow_ = r; }
    bool codeMovesTopRow() const { return codeMovesTopRow_; }
    void setCodeMovesTopRow(bool on) { codeMovesTopRow_ = on; }
    int visibleRows() const { return visibleRows_; }
    int topRow() const;
    void setTopRow(int row);
    int editRow() const { return editRow_; }
    int editCol() const { return editCol_; }
    // For the commands on several selected rows.
    QTableWidget *gridWidget() const { return grid_; }
    QStringList columnList(int col) const { return listFor(col); }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;
    void resizeEvent(QResizeEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void buildGrid();
    void applyLanguageTexts();
    void announceHeading(int col);
    void fitColumns();
    void setGridData();
    void showEditData();
    void fillRow(int row, const Channel &e);
    void blankRow(int row);
    void setCell(int row, int col, const QString &text);
    QString cell(int row, int col) const;
    void setCaption(int row);
    void onCurrentCellChanged();
    void cellEntry();
    void hideEditors();
    void placeEditor(QWidget *editor, int row, int col);
    void selectComboText(QComboBox *combo, const QString &text);
    QComboBox *comboFor(int col) const;
    QStringList listFor(int col) const;
    int listValue(const Channel &e, int col) const;
    void commitTextOnLeave();
    void commit(int fieldId, const FieldValue &value);
    void onTextEnter();
    bool filterTextKey(QLineEdit *edit, QKeyEvent *ke);
    // Tells the user that channel `row` needs its receive frequency first.
    void needReceiveFirst(int row);
    void moveByTab(bool back);
    void onComboActivated(int col, int index);
    void onScroll();
    void openEditWindow();
    void onSubWindowActivated(QWidget *activeWidget);
    void updateVisibleRows();
    void showMenuState(int row);
    bool keepsSelection(int row) const;  // row (0-based) lies in a selection of several rows

    MainWindow &main_;
    AppState &state_;
    ChannelCursor &cursor_;

    ChannelGrid *grid_ = nullptr;  // MSFlexGrid1
    QLineEdit *frequencyEditor_ = nullptr;   // frequency editor, columns 1 and 2
    QLineEdit *nameEditor_ = nullptr;   // name editor, column 3
    QComboBox *combo_[5] = {};     // Combo1 tones, Combo2 power, Combo3 scan skip, Combo4 signalling, Combo5 spacing
    QStringListModel *toneModel_ = nullptr;
    QPushButton *cmdEdit_ = nullptr;
    QPushButton *cmdClose_ = nullptr;
    QPushButton *cmdHelp_ = nullptr;
    QTimer *timerChEdit_ = nullptr;  // 1000 ms after a double-click: clicks do not re-enter the cell
    QTimer *scrollTimer_ = nullptr;  // 500 ms after a scroll that moved the cursor

    QStringList tones_, power_, scanSkip_, signalling_, spacing_;

    int curChRow_ = 1;
    int editRow_ = 0, editCol_ = 0;
    int prevEditRow_ = 0, prevEditCol_ = 0;
    bool skipConclude_ = false;
    bool skipEnterCell_ = false;
    bool gridReady_ = false;
    bool firstActivate_ = true;
    bool relabelling_ = false;
    bool active_ = false;
    int oldTopRow_ = 1;
    bool codeMovesTopRow_ = false;
    int visibleRows_ = 1;
};

} // namespace lx
