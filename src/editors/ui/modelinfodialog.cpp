#include "editors/ui/modelinfodialog.h"
#include "editors/modelrules.h"
#include "model/band.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/storedchoice.h"
#include "shell/ui/uiservices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace lx {

ModelInfoDialog::ModelInfoDialog(MainWindow &main, QWidget *parent)
    : QDialog(parent ? parent : &main), main_(main)
{
    setObjectName(QLatin1String(win::ModelInfo));
    const AppState &s = main_.state();

    for (int i = 0; i < 2; ++i) {
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(arrayName("Label1", i));
    }
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo2_ = new QComboBox(this);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    labels_[0]->setBuddy(combo1_);
    labels_[1]->setBuddy(combo2_);

    combo1_->addItem(kModelShown);
    const QString shownModel = ModelDisplayName(s.band.modelName);
    const int model = combo1_->findText(shownModel);
    if (model >= 0 || shownModel.trimmed().isEmpty())
        combo1_->setCurrentIndex(std::max(0, model));
    else
        showStoredEntry(combo1_, s.LangText(28400).arg(shownModel));
    fillBands();
    for (QComboBox *c : {combo1_, combo2_})
        c->installEventFilter(this);

    auto *buttons = addOkCancelRow(this, s);
    auto *grid = new QGridLayout(this);
    grid->addWidget(labels_[0], 0, 0);
    grid->addWidget(combo1_, 0, 1);
    grid->addWidget(labels_[1], 1, 0);
    grid->addWidget(combo2_, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(twips(4800));
    Change_Language();
}

void ModelInfoDialog::Change_Language()
{
    const AppState &s = main_.state();
    setWindowTitle(s.LangText(13000));
    labels_[0]->setText(s.LangText(13001));
    labels_[1]->setText(s.LangText(13002));
    SetCommonCaptions(this, s, CommonButtons::OkCancel);
}

void ModelInfoDialog::fillBands()
{
    dropStoredEntry(combo2_);
    combo2_->clear();
    const bool storedModel = isStoredEntry(combo1_, combo1_->currentIndex());
    if (storedModel || ModelStoredName(combo1_->currentText()) == kModelStored)
        combo2_->addItems(BandListTexts());
    combo2_->setCurrentIndex(combo2_->count() > 0 ? 0 : -1);
    const QString bandText = main_.state().band.BandText;
    const int band = combo2_->findText(bandText);
    if (band >= 0)
        combo2_->setCurrentIndex(band);
    else if (combo2_->count() > 0 && !bandText.trimmed().isEmpty())
        showStoredEntry(combo2_, main_.state().LangText(28400).arg(bandText));
}

Prompt ModelInfoDialog::bandChangeQuestion(const QString &band) const
{
    const AppState &s = main_.state();
    Prompt p{9016, {}, Buttons::OkCancel, Icon::Warning, s.LangText(9019)};
    // The channels a new band cannot hold are counted, so the loss is known
    // before it happens.
    BandState next = s.band;
    SetBandText(next, band);
    const BandChangeLoss loss = channelsOutsideBand(s.WorkData, next);
    if (band != s.band.BandText && loss.outside > 0)
        p.detail = s.LangText(28402).arg(loss.outside).arg(loss.channels).arg(band);
    return p;
}

bool ModelInfoDialog::eventFilter(QObject *obj, QEvent *ev)
{
    // Enter in a list moves on as Tab does.
    if ((obj == combo1_ || obj == combo2_) && ev->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(ev)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void ModelInfoDialog::accept()
{
    AppState &s = main_.state();
    // A stored entry stands for what the configuration already holds.
    const QString model =
        isStoredEntry(combo1_, combo1_->currentIndex()) ? s.band.modelName : ModelStoredName(combo1_->currentText());
    const QString band = isStoredEntry(combo2_, combo2_->currentIndex()) ? s.band.BandText : combo2_->currentText();
    const bool changed = model != s.band.modelName || band != s.band.BandText;
    // Without a band to choose there is nothing a new configuration could be built for.
    if (changed && !band.isEmpty() && main_.ui().prompt().ask(bandChangeQuestion(band)) == Answer::Ok) {
        main_.CloseCurAllOtherWindows(this);
        s.band.modelName = model;
        SetBandText(s.band, band);
        s.WorkData.ModelInfo.ModelName.set(model);
        s.WorkData.ModelInfo.BandIdx = Int(s.band.index());
        s.radioInfo.InfoBandIdx = s.WorkData.ModelInfo.BandIdx;
        // The chosen band replaces the configuration without the save question.
        main_.LoadNewDoc();
    }
    QDialog::accept();
}

} // namespace lx
