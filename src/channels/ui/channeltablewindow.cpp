/*
 * Shows every channel as one row of a grid, the last row labelled VFO, with one editor floating
 * over the current cell: a text box for the frequency and name columns or one of five lists for
 * the other fields. Entering a cell (cellEntry) first commits what was typed in the previous
 * editor, then checks that the receive frequency exists, then places the editor (enterCellEdit).
 * Commits go to the record through CommitChannelField; the record notifier's announcements redraw
 * rows from state_.WorkData, so the grid's texts are always derived from the record. Flags such as
 * skipEnterCell_, skipConclude_, codeMovesTopRow_ and relabelling_ keep moves made by the code
 * from being handled as user moves. The shared ChannelCursor carries the current channel to and
 * from the edit window.
 */
#include "channels/ui/channeltablewindow.h"
#include "channels/ui/channelcursor.h"
#include "channels/listops.h"
#include "channels/ui/channelconfirmdialog.h"
#include "model/conversions.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "state/recordnotifier.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/storedchoice.h"
#include "shell/ui/textinput.h"
#include "shell/ui/uiservices.h"
#include "shell/ui/helpviewer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStringListModel>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace lx {

namespace chtable {

namespace {

// A blank or non-numeric text comes back untouched, spaces included, so the commit that follows
// can report it as typed.
QString patternWith(const QString &text, int intDigits)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !isNumeric(t))
        return text;
    return numericFrequency(t)->paddedText(intDigits);
}

} // namespace

// Pads to three integer digits; used when the receive frequency is committed.
QString pattern3(const QString &text)
{
    return patternWith(text, 3);
}

// Same, with a single integer digit at least.
QString pattern1(const QString &text)
{
    return patternWith(text, 1);
}

// Offsets may carry a sign, so the transmit box takes the signed kind when it shows offsets.
QChar freqChar(QChar c, bool signAllowed)
{
    return inputChar(signAllowed ? InputKind::SignedFrequency : InputKind::Frequency, c);
}

QChar nameChar(QChar c)
{
    return inputChar(InputKind::Name, c);
}

// Built on the first call only, as a function-local static. Code 0 is left out because toneList
// puts the language's "off" text in its place.
const QStringList &toneCodeTexts()
{
    static const QStringList texts = [] {
        QStringList l;
        l.reserve(kToneCodeCount - 1);
        for (int code = 1; code < kToneCodeCount; ++code)
            l.append(ToneText(code, QString()));
        return l;
    }();
    return texts;
}

// The list's index equals the stored tone code: index 0 is "off", index k is code k. listCellText
// relies on this to index by the record value directly.
QStringList toneList(const QString &noTone)
{
    QStringList l;
    l.reserve(kToneCodeCount);
    l.append(noTone);
    l.append(toneCodeTexts());
    return l;
}

// An empty list marks a column without a list and gives no text. A value outside the list falls
// back to the stored text: in the band with only a 12.5 kHz entry, a spacing value of 1 is past
// the one-entry list, so the stored text is shown.
QString listCellText(const QStringList &list, int value, const QString &storedText)
{
    if (list.isEmpty())
        return {};
    return value >= 0 && value < list.size() ? list.at(value) : storedText;
}

} // namespace chtable

using namespace chtable;

namespace {

const QColor kHeadingColor(0, 0, 155);
const QColor kRowLabelColor(0, 0, 255);
const QColor kEditLinkColor(255, 0, 0);
const QColor kEditLinkBack(220, 220, 220);
// Starting widths in twips; fitColumns replaces them once the language texts are known.
constexpr int kColumnWidths[kColumns] = {740, 1300, 1300, 900, 1200, 1200, 1000, 1000, 1000, 1100, 600};
constexpr int kHeadingIds[kColumns] = {txt::kCH, txt::kRXFreq, txt::kTXFreq, txt::kName, txt::kDecode, txt::kEncode,
                                       txt::kPower, txt::kScanSkip, txt::kSignalling, txt::kSpacing, txt::kEdit14011};

bool isReturn(const QKeyEvent *ke)
{
    return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
}

// Tab held with Ctrl, Alt or Meta is not taken as a move between cells.
bool isTab(const QKeyEvent *ke)
{
    return (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
           && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Shift+Tab can arrive either as Backtab or as Tab with Shift held, so both count.
bool isBackTab(const QKeyEvent *ke)
{
    return ke->key() == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier);
}

} // namespace

// The flag is raised only while the base class follows the new current cell, which may scroll;
// onScroll reads it so that this scroll is not treated as the user's.
void ChannelGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    followingCurrent_ = true;
    QTableWidget::currentChanged(current, previous);
    followingCurrent_ = false;
}

// Order matters: the grid and the buttons must exist before applyLanguageTexts writes their texts,
// and gridReady_ is set only after the first fill, so cellEntry ignores everything before it.
ChannelTableWindow::ChannelTableWindow(MainWindow &main, ChannelCursor &cursor, QWidget *parent)
    : QWidget(parent), main_(main), state_(main.state()), cursor_(cursor)
{
    setObjectName(QLatin1String(win::ChannelTable));

    // Started by a double click; while it runs, further clicks do not re-enter the cell, so a
    // double click opens the edit window without the single-click entry fighting it.
    timerChEdit_ = new QTimer(this);
    timerChEdit_->setObjectName(QStringLiteral("TimerCHEdit"));
    timerChEdit_->setSingleShot(true);
    timerChEdit_->setInterval(1000);
    // Lets onScroll react once, then ignore further scroll steps for half a second.
    scrollTimer_ = new QTimer(this);
    scrollTimer_->setObjectName(QStringLiteral("ScrollTimer"));
    scrollTimer_->setSingleShot(true);
    scrollTimer_->setInterval(500);

    buildGrid();

    cmdEdit_ = new QPushButton(this);
    cmdEdit_->setObjectName(QStringLiteral("CommandCHInfoEdit"));
    cmdClose_ = new QPushButton(this);
    cmdClose_->setObjectName(QStringLiteral("CommandClose"));
    cmdHelp_ = new QPushButton(this);
    cmdHelp_->setObjectName(QStringLiteral("CommandHelp"));
    useHelpButton(cmdHelp_, state_);
    // The typed text is committed first, so the edit window opens on the committed value.
    connect(cmdEdit_, &QPushButton::clicked, this, [this] {
        commitEditor();
        openEditWindow();
    });
    // The table normally lives in an MDI sub-window, and closing the wrapper closes both.
    connect(cmdClose_, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });

    applyLanguageTexts();
    setGridData();
    resize(sizeHint());

    gridReady_ = true;
    // Set before the currentCellChanged connection below, so this move raises no entry.
    grid_->setCurrentCell(0, 1);  // ignored until the first activation places the editor
    connect(grid_, &QTableWidget::currentCellChanged, this, &ChannelTableWindow::onCurrentCellChanged);
    connect(grid_, &QTableWidget::cellClicked, this, [this] {
        if (!timerChEdit_->isActive())
            cellEntry();
    });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        timerChEdit_->start();
        if (col == kEditCol)
            openEditWindow();
    });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ChannelTableWindow::onScroll);
    connect(&main_, &MainWindow::useOffsetChanged, this, &ChannelTableWindow::redrawTransmitColumn);
    connect(main_.mdiArea(), &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow *sub) { onSubWindowActivated(sub ? sub->widget() : nullptr); });

    const RecordNotifier &notifier = state_.notifier();
    // The changed channel's number arrives as the row to redraw.
    connect(&notifier, &RecordNotifier::channelChanged, this, &ChannelTableWindow::reShowGrid);
    connect(&notifier, &RecordNotifier::channelsRenumbered, this, &ChannelTableWindow::reShowAllGrid);
    // The current channel is read before the redraw and then placed again, because the replaced
    // document may hold other channels.
    connect(&notifier, &RecordNotifier::documentReplaced, this, [this] {
        const int current = currentChannel();
        reShowAllGrid();
        setCurrentChannel(current);
    });
    connect(&cursor_, &ChannelCursor::picked, this, &ChannelTableWindow::setCurrentChannel);
    // Menu commands on channels reach this table through the main window until closeEvent releases
    // the runner.
    main_.setChannelCommandRunner(this, [this](int code) { runChannelCommand(code); });
}

// Runs even when the window is destroyed without a close event, so the cursor always hears that
// the table is gone.
ChannelTableWindow::~ChannelTableWindow()
{
    cursor_.tableClosed();
}

// True only when the row lies in the selection and the selection spans two rows or more. With rows
// 3 to 5 selected, a right click on 4 keeps them; with only row 4 selected it does not.
bool ChannelTableWindow::keepsSelection(int row) const
{
    const QModelIndexList sel = grid_->selectionModel()->selectedIndexes();
    const bool inside = std::any_of(sel.begin(), sel.end(), [row](const QModelIndex &i) { return i.row() == row; });
    const bool several = std::any_of(sel.begin(), sel.end(), [&sel](const QModelIndex &i) { return i.row() != sel.first().row(); });
    return inside && several;
}

// ---- building ------------------------------------------------------------

void ChannelTableWindow::buildGrid()
{
    // Every cell gets its item here, up front, so item(r, c) in cell and setCell is never null.
    grid_ = new ChannelGrid(kRows, kColumns, this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);  // several rows for the block commands
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();  // column 0 carries the row labels
    grid_->horizontalHeader()->setFixedHeight(twips(500));
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A first size only; resizeEvent sets the real geometry.
    grid_->setGeometry(0, 0, twips(11698), twips(5500));
    for (int c = 0; c < kColumns; ++c) {
        grid_->setColumnWidth(c, twips(kColumnWidths[c]));
        auto *h = new QTableWidgetItem;
        h->setForeground(kHeadingColor);
        grid_->setHorizontalHeaderItem(c, h);
        for (int r = 0; r < kRows; ++r) {
            auto *it = new QTableWidgetItem;
            it->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(r, c, it);
        }
    }
    // Return on the grid itself places the editor (see eventFilter).
    grid_->installEventFilter(this);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int r = grid_->rowAt(pos.y());
        const int c = grid_->columnAt(pos.x());
        if (r < 0)
            return;
        grid_->setFocus();
        // A click inside a selection of several rows keeps it for the menu's commands.
        if (!keepsSelection(r))
            grid_->setCurrentCell(r, c < 0 ? grid_->currentColumn() : c);
        if (auto *menu = main_.findChild<QMenu *>(QStringLiteral("MnuCHEdit")))
            menu->popup(grid_->viewport()->mapToGlobal(pos));
    });

    // The editors are children of the viewport, so the rectangles from visualItemRect fit them
    // without conversion.
    QWidget *vp = grid_->viewport();
    frequencyEditor_ = new QLineEdit(vp);
    frequencyEditor_->setObjectName(QStringLiteral("Text1"));
    // Nine characters hold "000.00000"; the name box takes eight, as the name column is sized for
    // eight letters.
    frequencyEditor_->setMaxLength(9);
    nameEditor_ = new QLineEdit(vp);
    nameEditor_->setObjectName(QStringLiteral("Text2"));
    nameEditor_->setMaxLength(8);
    for (QLineEdit *t : {frequencyEditor_, nameEditor_}) {
        makeToolTextBox(t);  // also swallows the right button's menu
        setInputKind(t, t == frequencyEditor_ ? InputKind::Frequency : InputKind::Name);
        t->setAlignment(Qt::AlignCenter);
        t->installEventFilter(this);
        t->hide();
    }
    toneModel_ = new QStringListModel(this);
    // combo_[0] serves the two tone columns; combo_[1] to combo_[4] serve columns 6 to 9, matching
    // comboFor.
    for (int i = 0; i < 5; ++i) {
        auto *cb = new QComboBox(vp);
        cb->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        cb->installEventFilter(this);
        // A wheel turned over a placed list scrolls the grid; only a choice commits.
        wheelNeverChooses(cb, grid_);
        cb->hide();
        combo_[i] = cb;
        connect(cb, &QComboBox::activated, this, [this, i](int index) {
            // Combo1 serves both tone columns.
            onComboActivated(i == 0 ? editCol_ : i + 5, index);
        });
    }
    // The tone list shares toneModel_, so a language change replaces its entries with one
    // setStringList.
    combo_[0]->setModel(toneModel_);
}

// relabelling_ keeps onCurrentCellChanged from updating the menus while texts are rewritten.
// Before any cell is current, currentRow is -1, so the caption falls back to channel 1.
void ChannelTableWindow::applyLanguageTexts()
{
    relabelling_ = true;
    curChRow_ = grid_->currentRow() + 1;
    setCaption(qMax(1, curChRow_));
    for (int c = 0; c < kColumns; ++c) {
        // The transmit heading follows the offset preference.
        const int id = c == 2 && state_.prefs.UseOffset ? txt::kTXOffset : kHeadingIds[c];
        grid_->horizontalHeaderItem(c)->setText(state_.langText(id));
        announceHeading(c);
    }
    for (int r = 1; r <= kRows; ++r) {
        QTableWidgetItem *label = grid_->item(r - 1, 0);
        label->setText(r == kRows ? QStringLiteral("VFO") : QString::number(r));
        label->setForeground(kRowLabelColor);
        QTableWidgetItem *link = grid_->item(r - 1, kEditCol);
        link->setText(QStringLiteral(">>"));
        link->setForeground(kEditLinkColor);
        link->setBackground(kEditLinkBack);
    }
    relabelling_ = false;

    // Any extra entry showStoredEntry added is removed before the lists are rebuilt.
    for (QComboBox *cb : combo_)
        dropStoredEntry(cb);
    tones_ = toneList(state_.langText(txt::kOff));
    toneModel_->setStringList(tones_);
    power_ = {state_.langText(txt::kLow), state_.langText(txt::kHigh)};
    scanSkip_ = {state_.langText(txt::kNo), state_.langText(txt::kYes)};
    signalling_ = {state_.langText(txt::kOff), state_.langText(txt::kDTMF14019)};
    spacing_ = {state_.langText(txt::kText125KHz)};
    // In that band only the 12.5 kHz spacing is offered, so stored values of 1 or 2 show their
    // stored text instead.
    if (state_.band.BandText != QLatin1String("245 - 246 MHz"))
        spacing_ << state_.langText(txt::kText20KHz) << state_.langText(txt::kText25KHz);
    // In combo order: combo_[1] power, combo_[2] scan skip, combo_[3] signalling, combo_[4]
    // spacing.
    const QStringList *lists[] = {&power_, &scanSkip_, &signalling_, &spacing_};
    for (int i = 0; i < 4; ++i) {
        combo_[i + 1]->clear();
        combo_[i + 1]->addItems(*lists[i]);
    }

    cmdEdit_->setText(state_.langText(txt::kChannelEdit14023));
    SetCommonCaptions(this, state_, CommonButtons::CloseHelp);
    // Last, because the widths are measured on the new headings and lists.
    fitColumns();
}

void ChannelTableWindow::announceHeading(int col)
{
    // A screen reader reads a cell's text, then its column heading.
    const QString heading = grid_->horizontalHeaderItem(col)->text();
    for (int r = 0; r < kRows; ++r)
        grid_->item(r, col)->setData(Qt::AccessibleDescriptionRole, heading);
}

void ChannelTableWindow::fitColumns()
{
    // Each column as wide as the widest text it can show: its heading, the
    // choices of its list (with the list's button), a frequency of 9 digits,
    // a name of 8 wide letters.
    const QFontMetrics cell(grid_->font());
    const QFontMetrics head(grid_->horizontalHeader()->font());
    const int pad = 10;
    // The list's drop-down button is taken to be about as wide as a scroll bar, plus 8 pixels.
    const int button = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_) + 8;
    auto widest = [&cell](const QStringList &texts) {
        int w = 0;
        for (const QString &t : texts)
            w = qMax(w, cell.horizontalAdvance(t));
        return w;
    };
    const QStringList samples[kColumns] = {
        {QStringLiteral("VFO"), QStringLiteral("128")},
        {QStringLiteral("000.00000")},
        {QStringLiteral("000.00000"), QStringLiteral("+00.00000")},
        {QString(8, QLatin1Char('W'))},
        {}, {}, power_, scanSkip_, signalling_, spacing_,
        {QStringLiteral(">>")}};
    // Both tone columns hold the same hundreds of texts: shaped once.
    const int toneWidth = widest(tones_);
    for (int c = 0; c < kColumns; ++c) {
        // Columns 4 to 9 hold lists and get room for the button; the label and ">>" columns do
        // not.
        const bool list = c >= 4 && c <= 9;
        const bool tones = c == 4 || c == 5;
        // A column gets the wider of its contents and its heading. For a tone column, that is the
        // widest tone text plus 10 plus the button.
        const int text = (tones ? toneWidth : widest(samples[c])) + pad + (list ? button : 0);
        const int heading = head.horizontalAdvance(grid_->horizontalHeaderItem(c)->text()) + pad;
        grid_->setColumnWidth(c, qMax(text, heading));
    }
}

// The cells are redrawn too, because the list texts they show depend on the language.
void ChannelTableWindow::relabel()
{
    applyLanguageTexts();
    setGridData();
}

// ---- rows ----------------------------------------------------------------

QString ChannelTableWindow::cell(int row, int col) const
{
    // Rows are counted from 1 as channel numbers; the grid counts from 0.
    return grid_->item(row - 1, col)->text();
}

void ChannelTableWindow::setCell(int row, int col, const QString &text)
{
    grid_->item(row - 1, col)->setText(text);
}

QStringList ChannelTableWindow::listFor(int col) const
{
    switch (col) {
    case 4:
    case 5: return tones_;
    case 6: return power_;
    case 7: return scanSkip_;
    case 8: return signalling_;
    case 9: return spacing_;
    default: return {};
    }
}

// The raw record values are used directly as list indices (see listCellText).
int ChannelTableWindow::listValue(const Channel &e, int col) const
{
    switch (col) {
    case 4: return e.CTCSS_DCS_Decode;
    case 5: return e.CTCSS_DCS_Encode;
    case 6: return e.TXPower;
    case 7: return e.ScanSkip;
    case 8: return e.OptSignal;
    case 9: return e.W_N;
    default: return 0;
    }
}

QComboBox *ChannelTableWindow::comboFor(int col) const
{
    if (col == 4 || col == 5)
        return combo_[0];
    if (col >= 6 && col <= 9)
        return combo_[col - 5];
    return nullptr;
}

// The receive, transmit and name texts come from the record. Each list column shows its list text,
// or the stored text when the value lies outside the list.
void ChannelTableWindow::fillRow(int row, const Channel &e)
{
    const BandState &band = state_.band;
    // Redraws stay silent: a stored value the band cannot show is reported
    // when it is edited, not once per row.
    setCell(row, 1, FreqToText(e.RxFre.text(), band));
    setCell(row, 2, TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir, state_.prefs.UseOffset, band));
    setCell(row, 3, e.ChName.text());
    for (int col = 4; col <= kLastDataCol; ++col) {
        // The stored text is worked out for every list column so that listCellText can fall back
        // to it.
        const QString stored = storedEntryText(state_, listValue(e, col));
        const QString text = listCellText(listFor(col), listValue(e, col), stored);
        setCell(row, col, text);
        // The columns are as wide as their lists: a longer stored entry is
        // read whole from its tip.
        grid_->item(row - 1, col)->setToolTip(text == stored ? text : QString());
    }
}

// The label column and the ">>" column are left alone; they are not channel data.
void ChannelTableWindow::blankRow(int row)
{
    for (int col = 1; col <= kLastDataCol; ++col) {
        setCell(row, col, QString());
        grid_->item(row - 1, col)->setToolTip(QString());
    }
}

// All rows are blanked first, so rows of channels that are gone are cleared. Entries numbered
// outside 1..kRows are skipped. The open editor, the menus and the main window's tree then follow.
void ChannelTableWindow::setGridData()
{
    const Configuration &d = state_.WorkData;
    for (int r = 1; r <= kRows; ++r)
        blankRow(r);
    const int n = usedChannelCount(d);
    for (int i = 0; i < n; ++i)
        if (d.Ch[i].ChNo >= 1 && d.Ch[i].ChNo <= kRows)
            fillRow(d.Ch[i].ChNo, d.Ch[i]);
    showEditData();
    if (grid_->currentRow() >= 0)
        showMenuState(grid_->currentRow() + 1);
    main_.fillTree();
}

// A row with no channel is blanked only when its receive cell still shows text; an empty receive
// cell is taken to mean the row is already blank. The editor and the menus are not refreshed here.
void ChannelTableWindow::reShowAllGrid()
{
    const Configuration &d = state_.WorkData;
    for (int r = 1; r <= kRows; ++r) {
        const int i = FindChannel(d, r);
        if (i >= 0)
            fillRow(r, d.Ch[i]);
        else if (!cell(r, 1).isEmpty())
            blankRow(r);
    }
}

// A redraw of the current row also refreshes the menus and the open editor, so the editor shows
// the value as the record now holds it.
void ChannelTableWindow::reShowGrid(int row)
{
    if (row < 1 || row > kRows)
        return;
    const Configuration &d = state_.WorkData;
    const int i = FindChannel(d, row);
    if (i >= 0) {
        fillRow(row, d.Ch[i]);
    } else {
        blankRow(row);
    }
    if (grid_->currentRow() + 1 == row) {
        showMenuState(row);
        showEditData();
    }
}

void ChannelTableWindow::redrawTransmitColumn(bool useOffset)
{
    grid_->horizontalHeaderItem(2)->setText(state_.langText(useOffset ? txt::kTXOffset : txt::kTXFreq));
    announceHeading(2);
    // Only used channels within the grid's rows are rewritten; the other cells of the column are
    // unchanged.
    const Configuration &d = state_.WorkData;
    const int n = usedChannelCount(d);
    for (int i = 0; i < n; ++i) {
        const Channel &e = d.Ch[i];
        if (e.ChNo >= 1 && e.ChNo <= kRows)
            setCell(e.ChNo, 2, TxColumnText(e.RxFre.text(), e.OffsetFre.text(), e.OffsetDir, useOffset, state_.band));
    }
    // An open transmit editor must not keep a frequency that would now be read
    // as an offset (or the other way round).
    if (editCol_ == 2)
        setInputKind(frequencyEditor_, useOffset ? InputKind::SignedFrequency : InputKind::Frequency);
    // The open editor takes the column's new text.
    showEditData();
}

// Copies the current cell's text into the placed editor. An out-of-range column reads column 0,
// which none of the branches use; an empty cell leaves the list as it is.
void ChannelTableWindow::showEditData()
{
    if (editRow_ < 1 || editRow_ > kRows)
        return;
    const QString c = cell(editRow_, editCol_ >= 0 && editCol_ < kColumns ? editCol_ : 0);
    if (editCol_ == 1 || editCol_ == 2) {
        frequencyEditor_->setText(c);
    } else if (editCol_ == 3) {
        nameEditor_->setText(TrimFixed(c));
    } else if (QComboBox *cb = comboFor(editCol_); cb && !c.isEmpty()) {
        selectComboText(cb, c);
    }
}

void ChannelTableWindow::showMenuState(int row)
{
    main_.applyChannelMenuState(SetChannelMenuState(state_, row));
}

// ---- cursor and editors --------------------------------------------------

int ChannelTableWindow::currentChannel() const
{
    // With no current cell, the table reports channel 1.
    const int r = grid_->currentRow();
    return r < 0 ? 1 : r + 1;
}

// The cell moves only when the channel or column differs. skipEnterCell_ is raised only then, so
// the entry it swallows is the one this move raises, and a flag left standing cannot swallow a
// later real entry. editRow_ and editCol_ are set directly because no entry runs. Column 0 holds
// labels, so the column is at least 1.
void ChannelTableWindow::setCurrentChannel(int ch)
{
    if (ch < 1 || ch > kRows)
        return;
    // Another window chose the channel: what was typed here belongs to the old
    // row, and the focus stays where the user is.
    commitTextOnLeave();
    setEditingDisabled();
    const int col = grid_->currentColumn() < 1 ? 1 : grid_->currentColumn();
    if (ch != currentChannel() || col != grid_->currentColumn()) {
        skipEnterCell_ = true;
        grid_->setCurrentCell(ch - 1, col);
    }
    editRow_ = ch;
    editCol_ = col;
    curChRow_ = ch;
    setCaption(ch);
    // The flag is saved and restored because a channel command may call this while it has already
    // raised the flag.
    const bool wasMoving = codeMovesTopRow_;
    codeMovesTopRow_ = true;  // bringing the row into view is no user scroll
    grid_->scrollToItem(grid_->item(ch - 1, col));
    codeMovesTopRow_ = wasMoving;
    // onScroll measures the cursor's screen line from this top row.
    oldTopRow_ = topRow();
}

int ChannelTableWindow::topRow() const
{
    // The grid scrolls one item at a time, so the scroll value is the index of the top row; adding
    // 1 gives the row's channel number.
    return grid_->verticalScrollBar()->value() + 1;
}

void ChannelTableWindow::setTopRow(int row)
{
    grid_->verticalScrollBar()->setValue(row - 1);
}

void ChannelTableWindow::setCaption(int row)
{
    setWindowTitle(state_.langText(txt::kChannelInformationChannel) + QLatin1Char(' ')
                   + (row == kRows ? QStringLiteral("VFO") : QString::number(row)) + QLatin1Char(']'));
    grid_->setAccessibleName(state_.langText(txt::kChannelInformation12001));
}

void ChannelTableWindow::onCurrentCellChanged()
{
    if (!relabelling_ && grid_->currentRow() >= 0)
        showMenuState(grid_->currentRow() + 1);
    cellEntry();
}

// The order of steps is: commit what was typed in the old cell, take the focus for the grid, check
// the target cell (which may redirect), then place the new editor. A redirect moves the cell,
// which calls this again with skipConclude_ set, so the second pass goes straight to the editor.
void ChannelTableWindow::cellEntry()
{
    if (!gridReady_)
        return;
    if (skipEnterCell_) {
        skipEnterCell_ = false;
        return;
    }
    const int row = grid_->currentRow() + 1;
    const int col = grid_->currentColumn();
    if (row < 1 || col < 0)
        return;
    curChRow_ = row;
    setCaption(row);
    // The grid takes the focus from the editor, which commits what was typed.
    commitTextOnLeave();
    grid_->setFocus();
    // Saved before enterCellEdit overwrites them, so it can tell that the user came from the same
    // row's receive cell.
    prevEditRow_ = editRow_;
    prevEditCol_ = editCol_;

    if (skipConclude_) {
        skipConclude_ = false;
    } else {
        // Example: a click on column 4 of a row without a receive frequency goes back to column 1
        // and shows the note.
        if (col >= 2 && col <= kLastDataCol && !finishRxCellEdit())
            return;
        // Example: with a receive frequency but no transmit text, a click on column 5 lands on
        // column 2 instead.
        if (col == 5 && cell(row, 2).isEmpty()) {
            // No transmit frequency yet: the encode tone waits for it.
            editCol_ = 2;
            editRow_ = row;
            skipConclude_ = true;
            grid_->setCurrentCell(row - 1, 2);
            return;
        }
    }
    hideEditors();
    enterCellEdit();
}

// Uses the grid's current row. A row whose receive cell is empty sends the cursor to column 1 and
// reports false, which stops the caller.
bool ChannelTableWindow::finishRxCellEdit()
{
    const int row = grid_->currentRow() + 1;
    if (row >= 1 && cell(row, 1).isEmpty()) {
        // Every other field needs the channel, which its receive frequency creates.
        needReceiveFirst(row);
        editCol_ = 1;
        editRow_ = row;
        skipConclude_ = true;
        grid_->setCurrentCell(row - 1, 1);
        return false;
    }
    return true;
}

void ChannelTableWindow::hideEditors()
{
    frequencyEditor_->hide();
    nameEditor_->hide();
    for (QComboBox *cb : combo_)
        cb->hide();
}

void ChannelTableWindow::setEditingDisabled()
{
    hideEditors();
}

void ChannelTableWindow::placeEditor(QWidget *editor, int row, int col)
{
    // The editor covers the cell exactly.
    const QRect r = grid_->visualItemRect(grid_->item(row - 1, col));
    editor->setGeometry(r);
    // A screen reader says which cell the editor stands for: "RX Freq, channel 3".
    editor->setAccessibleName(state_.langText(txt::kChannel33007)
                                  .arg(grid_->horizontalHeaderItem(col)->text(), grid_->item(row - 1, 0)->text()));
    editor->show();
    editor->raise();
}

// Selects the list entry that matches the cell. A text the list does not hold is shown as an extra
// stored entry; an empty cell selects the first entry, or none if the list is empty.
void ChannelTableWindow::selectComboText(QComboBox *combo, const QString &text)
{
    dropStoredEntry(combo);
    const int i = combo->findText(text, Qt::MatchExactly);
    if (i < 0 && !text.isEmpty())
        showStoredEntry(combo, text);  // the cell shows a value the list cannot
    else
        combo->setCurrentIndex(i >= 0 ? i : (combo->count() > 0 ? 0 : -1));
}

// Records the cell as the one being edited and reports the row to the shared cursor. It then
// places and fills the matching editor and gives it the focus.
void ChannelTableWindow::enterCellEdit()
{
    const int row = grid_->currentRow() + 1;
    const int col = grid_->currentColumn();
    if (row < 1 || col < 0)
        return;
    editCol_ = col;
    editRow_ = row;
    // Kept as the reference line for the next user scroll.
    oldTopRow_ = topRow();
    cursor_.tableAt(row);

    if (col == 1 || col == 2) {
        setInputKind(frequencyEditor_, col == 2 && state_.prefs.UseOffset ? InputKind::SignedFrequency : InputKind::Frequency);
        // Only the grid cell is written here. setText clears the box's modified flag, so the copy
        // reaches the record through Enter or Tab, not by clicking away.
        if (col == 2 && cell(row, 2).isEmpty() && prevEditRow_ == row && prevEditCol_ == 1)
            setCell(row, 2, cell(row, 1));  // a transmit frequency starts as the receive one
        placeEditor(frequencyEditor_, row, col);
        frequencyEditor_->setText(cell(row, col));
        frequencyEditor_->setFocus();
        if (!frequencyEditor_->text().isEmpty())
            frequencyEditor_->selectAll();
    } else if (col == 3) {
        placeEditor(nameEditor_, row, col);
        nameEditor_->setText(TrimFixed(cell(row, col)));
        nameEditor_->setFocus();
        if (!nameEditor_->text().isEmpty())
            nameEditor_->selectAll();
    } else if (QComboBox *cb = comboFor(col)) {
        placeEditor(cb, row, col);
        selectComboText(cb, cell(row, col));
        cb->setFocus();
    }
}

// Past the column before the last, the cursor wraps to column 1 of the next row. The move to
// column 1 raises an entry only if the column really changes, and that entry is swallowed; only
// the move to the next row enters a cell.
void ChannelTableWindow::moveToNextColumn()
{
    const int c = grid_->currentColumn() + 1;
    const int row = grid_->currentRow();
    if (c > kColumns - 2) {
        skipEnterCell_ = grid_->currentColumn() != 1;  // only a real move raises an entry to skip
        grid_->setCurrentCell(row, 1);
        moveToNextRow();
    } else {
        grid_->setCurrentCell(row, c);
    }
}

void ChannelTableWindow::moveToNextRow()
{
    // After the last row (VFO), the cursor wraps back to row 1.
    int r = grid_->currentRow() + 2;
    if (r > kRows)
        r = 1;
    grid_->setCurrentCell(r - 1, grid_->currentColumn());
}

// ---- commits -------------------------------------------------------------

void ChannelTableWindow::commit(int fieldId, const FieldValue &value)
{
    // The prompt lets the commit report values it refuses.
    ChannelContext cx{state_, &main_.ui().prompt()};
    CommitChannelField(cx, editRow_, fieldId, value);  // the row is redrawn whatever the outcome
}

// Commits whatever the placed editor holds, whether typed or not. The modified flag is cleared
// before each commit, so a later commitTextOnLeave does not send the same text again.
void ChannelTableWindow::commitEditor()
{
    if (editRow_ < 1 || editRow_ > kRows)
        return;
    switch (editCol_) {
    case 1:
        if (!frequencyEditor_->isHidden()) {
            frequencyEditor_->setModified(false);
            commit(FieldRxFre, pattern3(frequencyEditor_->text()));
        }
        break;
    case 2:
        // A transmit text that is not a number, an empty one included, is not committed.
        if (!frequencyEditor_->isHidden() && isNumeric(frequencyEditor_->text())) {
            frequencyEditor_->setModified(false);
            commit(FieldTxFre, frequencyEditor_->text());
        }
        break;
    case 3:
        if (!nameEditor_->isHidden()) {
            nameEditor_->setModified(false);
            commit(FieldChName, nameEditor_->text());
        }
        break;
    default:
        // A list commits its index under the column number as the field id. The extra stored entry
        // is skipped, because it stands for what the record already holds.
        if (QComboBox *cb = comboFor(editCol_);
            cb && !cb->isHidden() && cb->currentIndex() >= 0 && !isStoredEntry(cb, cb->currentIndex()))
            commit(editCol_, cb->currentIndex());
        break;
    }
}

void ChannelTableWindow::commitTextOnLeave()
{
    // Only what the user typed since the editor was placed: passing through a
    // cell must not rewrite (and re-check) a stored value.
    const bool typed = ((editCol_ == 1 || editCol_ == 2) && !frequencyEditor_->isHidden() && frequencyEditor_->isModified())
                       || (editCol_ == 3 && !nameEditor_->isHidden() && nameEditor_->isModified());
    if (typed)
        commitEditor();
}

// The EditorInput entry point: commits only text that was typed.
void ChannelTableWindow::commitPendingInput()
{
    commitTextOnLeave();
}

void ChannelTableWindow::onComboActivated(int col, int index)
{
    // A choice from a list whose column is no longer being edited is ignored.
    if (col != editCol_ || index < 0)
        return;
    if (QComboBox *cb = comboFor(col); cb && isStoredEntry(cb, index))
        return;  // what the record already holds
    commit(col, index);
}

void ChannelTableWindow::onTextEnter()
{
    const int col = editCol_;
    if (col >= 1 && col <= 3)
        commitEditor();
    // An empty receive box means there is no channel to fill in, so Enter goes down a row instead
    // of across.
    if (col == 1 && frequencyEditor_->text().isEmpty())
        moveToNextRow();
    else if (col >= 1 && col <= kEditCol)
        moveToNextColumn();
}

void ChannelTableWindow::needReceiveFirst(int row)
{
    // Said where the user looks (the cell) and where it stays a while (the
    // status bar): typing anything else there would go nowhere.
    const QString note = state_.langText(txt::kChannelIsNotIn).arg(row == kRows ? QStringLiteral("VFO") : QString::number(row));
    main_.showNote(note);
    if (isVisible())
        QToolTip::showText(frequencyEditor_->mapToGlobal(QPoint(0, frequencyEditor_->height())), note, frequencyEditor_);
}

// Forward uses moveToNextColumn. Backward from column 1 goes to the last data column of the row
// above, and from row 1 to the last row.
void ChannelTableWindow::moveByTab(bool back)
{
    const int row = grid_->currentRow();
    const int col = grid_->currentColumn();
    if (!back) {
        moveToNextColumn();
    } else if (col > 1) {
        grid_->setCurrentCell(row, col - 1);
    } else {
        // Before the first field: the last one of the row above.
        grid_->setCurrentCell(row > 0 ? row - 1 : kRows - 1, kLastDataCol);
    }
}

// Return and Tab are consumed here. Every other key returns false and goes on to the box.
bool ChannelTableWindow::filterTextKey(QLineEdit *edit, QKeyEvent *ke)
{
    // The characters themselves pass the box's input kind (textinput.h).
    if (isReturn(ke)) {
        onTextEnter();
        return true;
    }
    if (isTab(ke)) {
        // Tab goes from cell to cell, as in every grid, taking what was typed.
        const int col = editCol_;
        if (col >= 1 && col <= 3)
            commitEditor();
        moveByTab(isBackTab(ke));
        return true;
    }
    // A letter in the receive box of an unused channel (a name typed where
    // the channel does not exist yet) is refused: say what comes first.
    if (edit == frequencyEditor_ && editCol_ == 1 && FindChannel(state_.WorkData, editRow_) < 0 && !ke->text().isEmpty()
        && ke->text().front().isLetter() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        needReceiveFirst(editRow_);
    return false;
}

bool ChannelTableWindow::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(ev);
        if (obj == frequencyEditor_ || obj == nameEditor_)
            return filterTextKey(static_cast<QLineEdit *>(obj), ke);
        // Tab and Return are consumed only when they come from one of the five lists.
        if (isTab(ke)) {
            for (QComboBox *cb : combo_) {
                if (obj == cb) {
                    moveByTab(isBackTab(ke));
                    return true;
                }
            }
        }
        if (isReturn(ke)) {
            for (QComboBox *cb : combo_) {
                if (obj == cb) {
                    if (editCol_ >= 1 && editCol_ <= kLastDataCol)
                        moveToNextColumn();
                    return true;
                }
            }
            // Return on the grid itself places the editor on the current cell.
            if (obj == grid_) {
                enterCellEdit();
                return true;
            }
        }
    } else if (ev->type() == QEvent::FocusOut && (obj == frequencyEditor_ || obj == nameEditor_)) {
        auto *fe = static_cast<QFocusEvent *>(ev);
        // A pop-up or another application taking the focus is no leaving.
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
            commitTextOnLeave();
    }
    return QWidget::eventFilter(obj, ev);
}

// ---- commands --------------------------------------------------------------

void ChannelTableWindow::runChannelCommand(int code)
{
    // Accepts only codes from Cut to MoveDown, in the enum's order.
    if (code < int(ChannelCommand::Cut) || code > int(ChannelCommand::MoveDown))
        return;
    commitTextOnLeave();
    setEditingDisabled();
    const int row = currentChannel();
    // The command's own row moves and scrolls are not treated as the user's.
    codeMovesTopRow_ = true;  // the command's own moves are no user scrolls
    ChannelConfirmDialog confirm(state_, main_.ui(), this);
    ChannelContext cx{state_, &main_.ui().prompt()};
    const auto cmd = ChannelCommand(code);
    const ChannelCommandResult res = RunChannelCommand(cx, &confirm, cmd, row);
    if (!res.refused.isEmpty())  // an insert that would have lost these channels
        tellText(&main_.ui().prompt(), res.status.error, Icon::Warning);
    if (res.status && (cmd == ChannelCommand::MoveUp || cmd == ChannelCommand::MoveDown)) {
        const int t = res.row;
        grid_->setCurrentCell(t - 1, qMax(1, grid_->currentColumn()));
        int top = topRow();
        // Example for MoveDown with 10 visible rows, top row 1 and the channel now at 12: the top
        // row steps to 3, making row 12 the last one shown. MoveUp puts the channel at the top
        // only when it lies outside the view.
        if (cmd == ChannelCommand::MoveUp) {
            if (t < top || t > top + visibleRows_ - 1)
                setTopRow(t);
        } else if (t < top) {
            setTopRow(1);
        } else {
            while (top + visibleRows_ - 1 < t)
                ++top;
            setTopRow(top);
        }
        oldTopRow_ = topRow();
    }
    codeMovesTopRow_ = false;
}

// ---- mouse, scrolling, windows -------------------------------------------

void ChannelTableWindow::onScroll()
{
    // Only a user scroll gets through: not one the code starts, not one during the half second
    // after the last, not the grid following its current cell, and not one before the first fill.
    if (codeMovesTopRow_ || scrollTimer_->isActive() || grid_->followingCurrent() || !gridReady_)
        return;
    scrollTimer_->start();
    // The cursor keeps its line on the screen.
    const int d = currentChannel() - oldTopRow_;
    const int target = d + topRow();
    if (target >= 1 && target <= kRows) {
        if (target != currentChannel())
            grid_->setCurrentCell(target - 1, grid_->currentColumn());
        else if (target != editRow_)
            cellEntry();
    }
}

void ChannelTableWindow::openEditWindow()
{
    // The channel is read before the child opens, then handed to the shared cursor, which the edit
    // window follows.
    const int ch = currentChannel();
    QWidget *w = main_.OpenChild(QLatin1String(win::ChannelEdit));
    cursor_.tableAt(ch);
    if (w)
        w->setFocus();
}

void ChannelTableWindow::onSubWindowActivated(QWidget *activeWidget)
{
    if (activeWidget == this) {
        active_ = true;
        main_.showChannelCommands(true);
        // The first activation places the first editor, which construction left out.
        if (firstActivate_) {
            firstActivate_ = false;
            showMenuState(currentChannel());
            cellEntry();
        }
    } else if (active_) {
        // Only a table that was active hides the channel commands, so switching between other
        // windows leaves them alone.
        active_ = false;
        // A main window that is going away hides its children on the way out;
        // its menus may already be gone then.
        if (!main_.isHidden())
            main_.showChannelCommands(false);
    }
}

QSize ChannelTableWindow::sizeHint() const
{
    // Every column, and as many rows as a usual screen has room for.
    int w = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < kColumns; ++c)
        w += grid_->columnWidth(c);
    // Room for 20 rows plus the button strip below the grid; the width is never under 6800 twips.
    const int h = 2 * grid_->frameWidth() + grid_->horizontalHeader()->height() + 20 * grid_->rowHeight(0)
                  + twips(500) + 8;
    return {qMax(w, twips(6800)), h};
}

void ChannelTableWindow::showEvent(QShowEvent *ev)
{
    QWidget::showEvent(ev);
    updateVisibleRows();
}

void ChannelTableWindow::resizeEvent(QResizeEvent *ev)
{
    QWidget::resizeEvent(ev);
    const int buttonsH = twips(500);
    // The buttons keep a strip at the bottom; the grid never goes below 1000 twips in height.
    grid_->setGeometry(0, 0, width(), qMax(twips(1000), height() - buttonsH - 8));
    const int y = grid_->geometry().bottom() + 6;
    // The three buttons are aligned to the right edge, one every 2200 twips.
    cmdEdit_->setGeometry(width() - twips(6600), y, twips(2000), twips(400));
    cmdClose_->setGeometry(width() - twips(4400), y, twips(2000), twips(400));
    cmdHelp_->setGeometry(width() - twips(2200), y, twips(2000), twips(400));
    updateVisibleRows();
}

void ChannelTableWindow::updateVisibleRows()
{
    // Counts the whole rows that fit in the viewport, at least 1; MoveUp and MoveDown scroll with
    // this count.
    const int rh = grid_->rowHeight(qMax(0, grid_->currentRow()));
    visibleRows_ = rh > 0 ? qMax(1, grid_->viewport()->height() / rh) : 1;
}

void ChannelTableWindow::closeEvent(QCloseEvent *ev)
{
    // Typed text reaches the record before the window goes, and the runner and cursor let go of
    // this table.
    commitTextOnLeave();
    main_.releaseChannelCommandRunner(this);
    cursor_.tableClosed();
    if (active_) {
        active_ = false;
        main_.showChannelCommands(false);
    }
    QWidget::closeEvent(ev);
}

} // namespace lx
