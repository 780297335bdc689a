/*
 * Shows the radio information record from the application state in captioned controls. The
 * constructor creates the controls, with the caption table deciding which captions sit inside the
 * dealer frame. It then lays them out in a main grid and a framed grid, fixes the tab order, and
 * calls retranslate for the texts and showRecord for the values. Both can run again later:
 * retranslate rewrites every caption from the current language, and showRecord refills every
 * control from the record. The Close button closes the window's MDI frame when it sits in one.
 */
#include "editors/ui/radioinfowindow.h"
#include "model/radiotext.h"
#include "model/band.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/storedchoice.h"
#include "shell/ui/helpviewer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lx {

namespace {

// The repair reason is cut to this many characters whenever its text changes.
constexpr int kReasonLen = 96;

// Each caption Label1(i): its text, and the control it names (-1 a list, -2
// the note under the repair reason).
struct Caption {
    // Text id that retranslate looks up for this caption.
    int captionId;
    // The Box this caption labels, or -1 or -2 as above. captionOf looks captions up by this
    // value, and inDealerFrame picks their parent from it.
    int box;
};
// Indexed like captions_, so the order gives the object names Label1(0)..Label1(13). SalesArea has
// no entry here: its caption is the separate Label2.
constexpr Caption kCaptions[14] = {
    {txt::kModel21005, -1},                             // Label1(0): the model list
    {txt::kBand, -1},                             // Label1(1): the band list
    {txt::kSerialNo, RadioInfoWindow::SerialNo},      {txt::kFactoryDate, RadioInfoWindow::FactoryDate},
    {txt::kRepairDate, RadioInfoWindow::RepairDate},    {txt::kRepairReason, RadioInfoWindow::RepairReason},
    {txt::kVersion, RadioInfoWindow::Version},       {txt::kUpTo96Characters, -2},
    {txt::kBatchNo, RadioInfoWindow::BatchNo},       {txt::kCustomerCode, RadioInfoWindow::CustomerCode},
    {txt::kDealerCode, RadioInfoWindow::DealerCode},    {txt::kStockInDate, RadioInfoWindow::StockInDate},
    {txt::kSaleDate, RadioInfoWindow::SaleDate},      {txt::kHandledBy, RadioInfoWindow::HandledBy},
};
// Positions in kCaptions of the two list captions and of the length note. The layout places these
// by index because their box values are not Box values.
constexpr int kModelCaption = 0;
constexpr int kBandCaption = 1;
constexpr int kReasonNote = 7;

// True only for DealerCode and the three boxes after it in Box order. The negative markers of the
// list captions and the note fall below it, so those stay in the main area.
bool inDealerFrame(int box) { return box >= RadioInfoWindow::DealerCode; }

// Plain text, so a caption that holds markup characters shows them literally.
QLabel *rightLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

RadioInfoWindow::RadioInfoWindow(const AppState &state, QWidget *parent) : QWidget(parent), state_(state)
{
    setObjectName(QLatin1String(win::RadioInfo));

    dealerFrame_ = new QGroupBox(this);
    dealerFrame_->setObjectName(QStringLiteral("Frame1"));
    // The parent is chosen per caption, so the four dealer captions belong to the frame and move
    // with it.
    for (int i = 0; i < int(captions_.size()); ++i) {
        QWidget *parent = inDealerFrame(kCaptions[i].box) ? static_cast<QWidget *>(dealerFrame_) : this;
        captions_[i] = rightLabel(parent, arrayName("Label1", i));
    }
    salesAreaCaption_ = rightLabel(this, QStringLiteral("Label2"));
    // The note sits in the row below the repair reason caption, beside the tall edit, so it keeps
    // to the top of its cell.
    captions_[kReasonNote]->setAlignment(Qt::AlignRight | Qt::AlignTop);

    modelList_ = new QComboBox(this);
    modelList_->setObjectName(arrayName("Combo1", 0));
    bandList_ = new QComboBox(this);
    bandList_->setObjectName(arrayName("Combo1", 1));
    // The band list is filled once here; showRecord only selects within it.
    bandList_->addItems(BandListTexts());

    // RepairReason is skipped: its slot in boxes_ stays null, and the multi-line repairReason_
    // takes the object name Text1(4) instead.
    for (int i = 0; i < kBoxes; ++i) {
        if (i == RepairReason)
            continue;
        auto *e = new QLineEdit(inDealerFrame(i) ? static_cast<QWidget *>(dealerFrame_) : this);
        e->setObjectName(arrayName("Text1", i));
        makeToolTextBox(e);
        // The sales area takes four characters; every other box takes sixteen.
        e->setMaxLength(i == SalesArea ? 4 : 16);
        boxes_[i] = e;
    }
    repairReason_ = new QPlainTextEdit(this);
    repairReason_->setObjectName(arrayName("Text1", RepairReason));
    repairReason_->setTabChangesFocus(true);
    repairReason_->setFixedHeight(twips(900));
    // setPlainText fires textChanged again, but the text is then at most 96 long, so the handler
    // stops after one round. Pasting 120 characters leaves the first 96.
    connect(repairReason_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = repairReason_->toPlainText();
        if (t.size() > kReasonLen)
            repairReason_->setPlainText(t.left(kReasonLen));
    });
    // The version is the configuration's, not the radio's: it looks set apart.
    QPalette pal = box(Version)->palette();
    // Base, the background of the edit field, takes the window colour.
    pal.setColor(QPalette::Base, palette().color(QPalette::Window));
    box(Version)->setPalette(pal);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(twips(50));
    // Each pair fills two grid columns: the caption at col*2 and the control at col*2+1. The
    // caption's buddy is set so its mnemonic focuses the control.
    auto put = [grid](QLabel *l, QWidget *control, int row, int col) {
        grid->addWidget(l, row, col * 2);
        grid->addWidget(control, row, col * 2 + 1);
        l->setBuddy(control);
    };
    // Finds the caption whose kCaptions entry names box b. It gives null for SalesArea, which has
    // no entry, so SalesArea uses salesAreaCaption_ directly.
    auto captionOf = [this](int b) {
        for (int i = 0; i < int(captions_.size()); ++i)
            if (kCaptions[i].box == b)
                return captions_[i];
        return static_cast<QLabel *>(nullptr);
    };
    // The left pair of grid columns holds model, band, sales area, batch and customer. The right
    // pair holds serial, factory date, repair date and version.
    put(captions_[kModelCaption], modelList_, 0, 0);
    put(captions_[kBandCaption], bandList_, 1, 0);
    put(salesAreaCaption_, box(SalesArea), 2, 0);
    put(captionOf(BatchNo), box(BatchNo), 3, 0);
    put(captionOf(CustomerCode), box(CustomerCode), 4, 0);
    put(captionOf(SerialNo), box(SerialNo), 0, 1);
    put(captionOf(FactoryDate), box(FactoryDate), 1, 1);
    put(captionOf(RepairDate), box(RepairDate), 2, 1);
    put(captionOf(Version), box(Version), 3, 1);
    grid->addWidget(captionOf(RepairReason), 5, 0);
    grid->addWidget(captions_[kReasonNote], 6, 0);
    // The repair reason spans rows 5 and 6 and grid columns 1 to 3, so its caption and the note
    // stack to its left.
    grid->addWidget(repairReason_, 5, 1, 2, 3);
    captionOf(RepairReason)->setBuddy(repairReason_);
    // Only the control columns stretch; the caption columns keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *frameGrid = new QGridLayout(dealerFrame_);
    frameGrid->setHorizontalSpacing(twips(50));
    for (int b : {DealerCode, StockInDate, SaleDate, HandledBy}) {
        // i runs 0..3, giving two rows of two pairs. DealerCode is at row 0 left, StockInDate row
        // 0 right, SaleDate row 1 left and HandledBy row 1 right.
        const int i = b - DealerCode;
        frameGrid->addWidget(captionOf(b), i / 2, (i % 2) * 2);
        frameGrid->addWidget(box(Box(b)), i / 2, (i % 2) * 2 + 1);
        captionOf(b)->setBuddy(box(Box(b)));
    }
    frameGrid->setColumnStretch(1, 1);
    frameGrid->setColumnStretch(3, 1);

    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("CommandClose"));
    // closeWindow closes the MDI frame rather than only the widget inside it.
    connect(close, &QPushButton::clicked, this, &RadioInfoWindow::closeWindow);
    auto *help = new QPushButton(this);
    help->setObjectName(QStringLiteral("CommandHelp"));
    useHelpButton(help, state_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);

    // Tab reads the form as the eye does: down the left column, then the right,
    // then the repair reason, the dealer's boxes and the buttons.
    QList<QWidget *> order{modelList_, bandList_};
    for (int b : {SalesArea, BatchNo, CustomerCode, SerialNo, FactoryDate, RepairDate, Version})
        order << box(Box(b));
    order << repairReason_;
    for (int b : {DealerCode, StockInDate, SaleDate, HandledBy})
        order << box(Box(b));
    order << close << help;
    // Each consecutive pair is chained, so the list order becomes the tab order.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(dealerFrame_);
    layout->addLayout(buttons);

    // Captions are set before values, and both calls can run again later.
    retranslate();
    showRecord();
}

void RadioInfoWindow::retranslate()
{
    // Every text comes from the current language, so calling this after a language change relabels
    // the whole window.
    setWindowTitle(state_.langText(txt::kRadioInformation21000));
    dealerFrame_->setTitle(state_.langText(txt::kDealerInformation));
    salesAreaCaption_->setText(state_.langText(txt::kSalesAreaCode));
    for (int i = 0; i < int(captions_.size()); ++i)
        captions_[i]->setText(state_.langText(kCaptions[i].captionId));
    SetCommonCaptions(this, state_, CommonButtons::CloseHelp);
}

void RadioInfoWindow::showRecord()
{
    // Every control is overwritten, so calling this again after a new read replaces whatever was
    // typed.
    const RadioInfoData &r = state_.radioInfo;
    modelList_->clear();
    // The model list holds only the record's model, selected.
    modelList_->addItem(r.InfoModel);
    modelList_->setCurrentIndex(0);
    // A band code the table does not know shows as the code itself.
    const QString bandText = BandTextOf(r.InfoBandIdx);
    // A band code with no text passes -1 as the index; selectOrShowStored receives the raw code as
    // well.
    selectOrShowStored(bandList_, bandText.isEmpty() ? -1 : bandList_->findText(bandText), r.InfoBandIdx, state_);

    // The radio's texts are in the code page of the PC that programmed it.
    const bool chinese = state_.language.number == 2;
    auto shown = [chinese](const QByteArray &bytes) { return DecodeRadioText(bytes, chinese); };
    // The sales area is a string rather than a byte field, so it is turned into Latin-1 bytes
    // before decoding. The other fields give their trimmed bytes.
    box(SalesArea)->setText(shown(r.SalesArea.toLatin1()));
    box(SerialNo)->setText(shown(r.SerialNo.trimmedBytes()));
    box(FactoryDate)->setText(shown(r.FactoryDate.trimmedBytes()));
    box(RepairDate)->setText(shown(r.RepairDate.trimmedBytes()));
    repairReason_->setPlainText(shown(r.RepairReason.trimmedBytes()));
    // The version text is shown as it is, without decoding.
    box(Version)->setText(r.VersionText);
    box(BatchNo)->setText(shown(r.BatchNo.trimmedBytes()));
    box(CustomerCode)->setText(shown(r.CustomerCode.trimmedBytes()));
    box(DealerCode)->setText(shown(r.DealerCode.trimmedBytes()));
    box(StockInDate)->setText(shown(r.StockInDate.trimmedBytes()));
    box(SaleDate)->setText(shown(r.SaleDate.trimmedBytes()));
    box(HandledBy)->setText(shown(r.HandledBy.trimmedBytes()));
}

void RadioInfoWindow::closeWindow()
{
    // Inside an MDI area the frame is closed; a free-standing window closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace lx
