/*
 * Builds a dialog with a model list and a band list, preselected from the current band state; a
 * model or band the lists cannot show becomes a stored entry standing for the current value. On
 * OK, if the model or band differs and a band is chosen, the user confirms a warning. Where the
 * new band cannot hold some channels, the warning counts them. On confirmation, other windows
 * close, SettingsWriter::chooseModel applies the choice and, if that succeeds, a new document
 * starts. The dialog closes as accepted whatever the answer.
 */
#include "editors/ui/modelinfodialog.h"
#include "editors/modelrules.h"
#include "editors/settingswriter.h"
#include "model/band.h"
#include "model/textids.h"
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

    modelLabel_ = new QLabel(this);
    modelLabel_->setObjectName(arrayName("Label1", 0));
    bandLabel_ = new QLabel(this);
    bandLabel_->setObjectName(arrayName("Label1", 1));
    modelList_ = new QComboBox(this);
    modelList_->setObjectName(QStringLiteral("Combo1"));
    bandList_ = new QComboBox(this);
    bandList_->setObjectName(QStringLiteral("Combo2"));
    modelLabel_->setBuddy(modelList_);
    bandLabel_->setBuddy(bandList_);

    // The list holds one entry, kModelShown. The current model either matches it by text, is blank
    // and gets entry 0, or is shown as a stored entry.
    modelList_->addItem(kModelShown);
    const QString shownModel = ModelDisplayName(s.band.modelName);
    const int model = modelList_->findText(shownModel);
    if (model >= 0 || shownModel.trimmed().isEmpty())
        modelList_->setCurrentIndex(std::max(0, model));
    else
        showStoredEntry(modelList_, s.langText(txt::kStored).arg(shownModel));
    fillBands();
    for (QComboBox *c : {modelList_, bandList_})
        c->installEventFilter(this);

    auto *buttons = addOkCancelRow(this, s);
    auto *grid = new QGridLayout(this);
    grid->addWidget(modelLabel_, 0, 0);
    grid->addWidget(modelList_, 0, 1);
    grid->addWidget(bandLabel_, 1, 0);
    grid->addWidget(bandList_, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(twips(4800));
    retranslate();
}

void ModelInfoDialog::retranslate()
{
    const AppState &s = main_.state();
    setWindowTitle(s.langText(txt::kModelInformation13000));
    modelLabel_->setText(s.langText(txt::kModel13001));
    bandLabel_->setText(s.langText(txt::kFrequencyBand));
    SetCommonCaptions(this, s, CommonButtons::OkCancel);
}

void ModelInfoDialog::fillBands()
{
    dropStoredEntry(bandList_);
    bandList_->clear();
    const bool storedModel = isStoredEntry(modelList_, modelList_->currentIndex());
    // Bands are offered only for a stored model or one whose stored name is kModelStored;
    // otherwise the band list stays empty and accept sees an empty band.
    if (storedModel || ModelStoredName(modelList_->currentText()) == kModelStored)
        bandList_->addItems(BandListTexts());
    // Starts on the first band, then moves to the current band when its text is found. An unknown
    // non-blank band becomes a stored entry, while a blank one leaves the first band selected.
    bandList_->setCurrentIndex(bandList_->count() > 0 ? 0 : -1);
    const QString bandText = main_.state().band.BandText;
    const int band = bandList_->findText(bandText);
    if (band >= 0)
        bandList_->setCurrentIndex(band);
    else if (bandList_->count() > 0 && !bandText.trimmed().isEmpty())
        showStoredEntry(bandList_, main_.state().langText(txt::kStored).arg(bandText));
}

Prompt ModelInfoDialog::bandChangeQuestion(const QString &band) const
{
    const AppState &s = main_.state();
    Prompt p{txt::kChangingTheModelOr, {}, Buttons::OkCancel, Icon::Warning, s.langText(txt::kModelInformation)};
    // The channels a new band cannot hold are counted, so the loss is known
    // before it happens.
    BandState next = s.band;
    SetBandText(next, band);
    const BandChangeLoss loss = channelsOutsideBand(s.WorkData, next);
    // The detail is added only when the band itself differs and at least one channel lies outside
    // it; a model-only change asks without it.
    if (band != s.band.BandText && loss.outside > 0)
        p.detail = s.langText(txt::kOfTheChannelsLie).arg(loss.outside).arg(loss.channels).arg(band);
    return p;
}

bool ModelInfoDialog::eventFilter(QObject *obj, QEvent *ev)
{
    // Enter in a list moves on as Tab does.
    if ((obj == modelList_ || obj == bandList_) && ev->type() == QEvent::KeyPress) {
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
        isStoredEntry(modelList_, modelList_->currentIndex()) ? s.band.modelName : ModelStoredName(modelList_->currentText());
    const QString band = isStoredEntry(bandList_, bandList_->currentIndex()) ? s.band.BandText : bandList_->currentText();
    const bool changed = model != s.band.modelName || band != s.band.BandText;
    // Without a band to choose there is nothing a new configuration could be built for.
    if (changed && !band.isEmpty() && main_.ui().prompt().ask(bandChangeQuestion(band)) == Answer::Ok) {
        main_.closeOtherWindows(this);
        // The chosen band replaces the configuration without the save question.
        if (SettingsWriter(s).chooseModel(model, band))
            main_.startNewDocument();
    }
    // The dialog closes as accepted whether or not the change was confirmed or applied.
    QDialog::accept();
}

} // namespace lx
