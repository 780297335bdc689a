#include "editors/ui/radioinfowindow.h"
#include "model/radiotext.h"
#include "model/band.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/storedchoice.h"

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

constexpr int kReasonLen = 96;

// Caption ids of Label1(0)..Label1(13).
constexpr int kLabel1Ids[14] = {21005, 21006, 21007, 21008, 21009, 21011, 21010,
                                21012, 21003, 21004, 21013, 21014, 21015, 21016};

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

    frame_ = new QGroupBox(this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    for (int i = 0; i < int(label1_.size()); ++i)
        label1_[i] = rightLabel(i >= 10 ? static_cast<QWidget *>(frame_) : this, arrayName("Label1", i));
    label2_ = rightLabel(this, QStringLiteral("Label2"));
    label1_[7]->setAlignment(Qt::AlignRight | Qt::AlignTop);

    model_ = new QComboBox(this);
    model_->setObjectName(arrayName("Combo1", 0));
    band_ = new QComboBox(this);
    band_->setObjectName(arrayName("Combo1", 1));
    band_->addItems(BandListTexts());

    for (int i = 0; i < kBoxes; ++i) {
        if (i == kRepairReason)
            continue;
        auto *e = new QLineEdit(i >= 8 ? static_cast<QWidget *>(frame_) : this);
        e->setObjectName(arrayName("Text1", i));
        makeToolTextBox(e);
        e->setMaxLength(i == 0 ? 4 : 16);
        text1_[i] = e;
    }
    reason_ = new QPlainTextEdit(this);
    reason_->setObjectName(arrayName("Text1", kRepairReason));
    reason_->setTabChangesFocus(true);
    reason_->setFixedHeight(twips(900));
    connect(reason_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = reason_->toPlainText();
        if (t.size() > kReasonLen)
            reason_->setPlainText(t.left(kReasonLen));
    });
    // The version is the configuration's, not the radio's: it looks set apart.
    QPalette pal = text1_[5]->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Window));
    text1_[5]->setPalette(pal);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(twips(50));
    auto put = [grid](QLabel *l, QWidget *box, int row, int col) {
        grid->addWidget(l, row, col * 2);
        grid->addWidget(box, row, col * 2 + 1);
    };
    put(label1_[0], model_, 0, 0);
    put(label1_[1], band_, 1, 0);
    put(label2_, text1_[0], 2, 0);
    put(label1_[8], text1_[6], 3, 0);
    put(label1_[9], text1_[7], 4, 0);
    put(label1_[2], text1_[1], 0, 1);
    put(label1_[3], text1_[2], 1, 1);
    put(label1_[4], text1_[3], 2, 1);
    put(label1_[6], text1_[5], 3, 1);
    grid->addWidget(label1_[5], 5, 0);
    grid->addWidget(label1_[7], 6, 0);
    grid->addWidget(reason_, 5, 1, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *fgrid = new QGridLayout(frame_);
    fgrid->setHorizontalSpacing(twips(50));
    for (int i = 0; i < 4; ++i) {
        fgrid->addWidget(label1_[10 + i], i / 2, (i % 2) * 2);
        fgrid->addWidget(text1_[8 + i], i / 2, (i % 2) * 2 + 1);
    }
    fgrid->setColumnStretch(1, 1);
    fgrid->setColumnStretch(3, 1);

    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("CommandClose"));
    connect(close, &QPushButton::clicked, this, &RadioInfoWindow::closeWindow);
    // There is no help file to show: the button stays hidden.
    auto *help = new QPushButton(this);
    help->setObjectName(QStringLiteral("CommandHelp"));
    help->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(frame_);
    layout->addLayout(buttons);

    Change_Language();
    ShowByData();
}

void RadioInfoWindow::Change_Language()
{
    setWindowTitle(state_.LangText(21000));
    frame_->setTitle(state_.LangText(21001));
    label2_->setText(state_.LangText(21002));
    for (int i = 0; i < int(label1_.size()); ++i)
        label1_[i]->setText(state_.LangText(kLabel1Ids[i]));
    SetCommonCaptions(this, state_, CommonButtons::CloseHelp);
}

void RadioInfoWindow::ShowByData()
{
    const RadioInfoData &r = state_.radioInfo;
    model_->clear();
    model_->addItem(r.InfoModel);
    model_->setCurrentIndex(0);
    // A band code the table does not know shows as the code itself.
    const QString bandText = BandTextOf(r.InfoBandIdx);
    selectOrShowStored(band_, bandText.isEmpty() ? -1 : band_->findText(bandText), r.InfoBandIdx, state_);

    // The radio's texts are in the code page of the PC that programmed it.
    const bool chinese = state_.language.number == 2;
    auto shown = [chinese](const QByteArray &bytes) { return DecodeRadioText(bytes, chinese); };
    text1_[0]->setText(shown(r.SalesArea.toLatin1()));
    text1_[1]->setText(shown(r.SerialNo.trimmedBytes()));
    text1_[2]->setText(shown(r.FactoryDate.trimmedBytes()));
    text1_[3]->setText(shown(r.RepairDate.trimmedBytes()));
    reason_->setPlainText(shown(r.RepairReason.trimmedBytes()));
    text1_[5]->setText(r.VersionText);
    text1_[6]->setText(shown(r.BatchNo.trimmedBytes()));
    text1_[7]->setText(shown(r.CustomerCode.trimmedBytes()));
    text1_[8]->setText(shown(r.DealerCode.trimmedBytes()));
    text1_[9]->setText(shown(r.StockInDate.trimmedBytes()));
    text1_[10]->setText(shown(r.SaleDate.trimmedBytes()));
    text1_[11]->setText(shown(r.HandledBy.trimmedBytes()));
}

void RadioInfoWindow::closeWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace lx
