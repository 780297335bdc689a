/*
 * Shows the FM channels' frequencies in a read-only table and edits one cell at a time through a
 * line edit laid over that cell. enterCell commits the previous cell's entry before moving the
 * box. commitCell sends only modified typing to the SettingsWriter and shows the value it returns;
 * the writer's settle step runs RecheckChannelDependents on the record. Leaving the box, pressing
 * Enter and closing the window all commit. Notifier announcements refill every cell but leave an
 * entry being typed alone.
 */
#include "editors/ui/fmradiowindow.h"
#include "channels/writeback.h"
#include "editors/fmrules.h"
#include "editors/ui/registersmalleditors.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textinput.h"
#include "shell/ui/uiservices.h"
#include "shell/ui/helpviewer.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lx {

namespace {
// One heading row plus one row per channel, so row r holds channel r.
constexpr int kGridRows = kFmChannels + 1;
constexpr int kRowHeight = 300;   // twips
constexpr int kCol0Width = 1000;
constexpr int kCol1Width = 1700;

QTableWidgetItem *fixedItem(const QString &text, const QPalette &pal)
{
    auto *it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled);
    it->setTextAlignment(Qt::AlignCenter);
    it->setBackground(pal.button());
    return it;
}
} // namespace

FmRadioWindow::FmRadioWindow(MainWindow &main, QWidget *parent) : QWidget(parent), main_(main), state_(main.state()),
      // The settings that name an FM channel follow the record rules of the channel write-back.
      writer_(state_, [](Configuration &d) { RecheckChannelDependents(d); })
{
    setObjectName(QLatin1String(win::Radio));

    grid_ = new QTableWidget(kGridRows, 2, this);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < kGridRows; ++r)
        grid_->setRowHeight(r, twips(kRowHeight));
    grid_->setColumnWidth(0, twips(kCol0Width));
    grid_->setColumnWidth(1, twips(kCol1Width));
    const QPalette pal = palette();
    grid_->setItem(0, 0, fixedItem(QString(), pal));
    grid_->setItem(0, 1, fixedItem(QString(), pal));
    for (int r = 1; r < kGridRows; ++r) {
        grid_->setItem(r, 0, fixedItem(QString::number(r), pal));
        auto *it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(r, 1, it);
    }
    // The width fits both columns, both frame sides and the vertical scroll bar, so no column is
    // cut off.
    grid_->setMinimumWidth(twips(kCol0Width + kCol1Width) + 2 * grid_->frameWidth()
                           + grid_->verticalScrollBar()->sizeHint().width());
    grid_->setMinimumHeight(kGridRows * twips(kRowHeight) + 2 * grid_->frameWidth());

    cellEditor_ = new QLineEdit(grid_->viewport());
    cellEditor_->setObjectName(QStringLiteral("Text1"));
    makeToolTextBox(cellEditor_);   // also: no context menu on the right button
    setInputKind(cellEditor_, InputKind::Frequency);
    cellEditor_->setMaxLength(kFmEditMaxLen);
    cellEditor_->setAlignment(Qt::AlignCenter);
    cellEditor_->setFrame(false);
    cellEditor_->hide();
    // The filter catches Enter and the box losing focus; see eventFilter.
    cellEditor_->installEventFilter(this);

    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { enterCell(row, col); });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int col) { enterCell(row, col); });
    // The box is a child of the viewport and does not scroll with the cells, so it is moved back
    // over its cell.
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditor(); });

    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("CommandClose"));
    connect(close, &QPushButton::clicked, this, [this] { smalleditors::closeChild(this); });
    auto *help = new QPushButton(this);
    help->setObjectName(QStringLiteral("CommandHelp"));
    useHelpButton(help, state_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    retranslate();
    fillFrequencies(&main_.ui().prompt());
    connect(&state_.notifier(), &RecordNotifier::settingsChanged, this, &FmRadioWindow::followRecord);
    connect(&state_.notifier(), &RecordNotifier::documentReplaced, this, &FmRadioWindow::followRecord);
}

FmRadioWindow::~FmRadioWindow()
{
    // The box may still lose its focus while it is destroyed; nothing is committed then.
    cellEditor_->removeEventFilter(this);
}

void FmRadioWindow::retranslate()
{
    setWindowTitle(state_.langText(txt::kFMRadioChannels));
    grid_->item(0, 0)->setText(state_.langText(txt::kChannel17001));
    grid_->item(0, 1)->setText(state_.langText(txt::kFrequencyMHz));
    grid_->setAccessibleName(windowTitle());
    for (int r = 1; r < kGridRows; ++r)
        grid_->item(r, 1)->setData(Qt::AccessibleDescriptionRole, grid_->item(0, 1)->text());
    SetCommonCaptions(this, state_, CommonButtons::CloseHelp);
}

void FmRadioWindow::fillFrequencies(UserPrompt *prompt)
{
    for (int r = 1; r < kGridRows; ++r)
        grid_->item(r, 1)->setText(fmCellText(state_.WorkData.RadioFre[std::size_t(r - 1)], state_.band, prompt));
}

void FmRadioWindow::followRecord()
{
    // A stored frequency that cannot be shown was reported on opening, not on every redraw.
    fillFrequencies(nullptr);
    // An entry being typed stays; an idle box shows what its cell holds now.
    if (editRow_ > 0 && editCol_ > 0 && !cellEditor_->isModified())
        cellEditor_->setText(fmEditText(grid_->item(editRow_, editCol_)->text()));
}

void FmRadioWindow::commitCell()
{
    // Only what the user typed: passing through a cell or closing the window
    // never rewrites a stored frequency.
    if (editRow_ <= 0 || editCol_ <= 0 || !cellEditor_->isModified())
        return;
    // An empty result (a channel that does not exist) leaves the cell blank.
    const QString shown = writer_.setFmChannel(editRow_, cellEditor_->text()).value_or(QString());
    grid_->item(editRow_, editCol_)->setText(shown);
    // The box stays over the cell: it shows what was stored, not what was typed.
    cellEditor_->setText(fmEditText(shown));
    cellEditor_->setModified(false);
}

void FmRadioWindow::enterCell(int row, int col)
{
    // The fixed heading row and channel-number column take no entries.
    if (entering_ || row < 1 || col < 1)
        return;
    // setCurrentCell below emits currentCellChanged, which would call enterCell again for the same
    // cell without this guard.
    entering_ = true;
    // The commit runs first, so the entry goes to the cell it was typed in before editRow_ and
    // editCol_ move.
    commitCell();
    editRow_ = row;
    editCol_ = col;
    if (grid_->currentRow() != row || grid_->currentColumn() != col)
        grid_->setCurrentCell(row, col);
    cellEditor_->setText(fmEditText(grid_->item(row, col)->text()));
    placeEditor();
    cellEditor_->show();
    cellEditor_->setFocus();
    // Typing then replaces the whole frequency.
    cellEditor_->selectAll();
    entering_ = false;
}

void FmRadioWindow::placeEditor()
{
    if (editRow_ > 0 && editCol_ > 0) {
        cellEditor_->setGeometry(grid_->visualRect(grid_->model()->index(editRow_, editCol_)));
        // The screen-reader name combines the column heading with the channel number from column
        // 0.
        cellEditor_->setAccessibleName(state_.langText(txt::kChannel33007)
                                           .arg(grid_->item(0, editCol_)->text(), grid_->item(editRow_, 0)->text()));
    }
}

void FmRadioWindow::nextRow()
{
    // Enter on the last row wraps to row 1.
    const int row = editRow_ >= kGridRows - 1 ? 1 : editRow_ + 1;
    const int col = editCol_ > 0 ? editCol_ : 1;
    // When the target is already current, no currentCellChanged follows, so enterCell is called
    // directly.
    if (grid_->currentRow() == row && grid_->currentColumn() == col)
        enterCell(row, col);
    else
        grid_->setCurrentCell(row, col);
}

bool FmRadioWindow::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == cellEditor_) {
        if (ev->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(ev);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                nextRow();
                // The Enter key is consumed, so neither the box nor the window handles it further.
                return true;
            }
        } else if (ev->type() == QEvent::FocusOut) {
            // Not consumed: the entry is committed and the box then loses focus as usual.
            commitCell();
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void FmRadioWindow::closeEvent(QCloseEvent *ev)
{
    // An entry still typed in the box is stored before the window closes.
    commitCell();
    QWidget::closeEvent(ev);
}

} // namespace lx
