/*
 * A dialog with a single combo box of two languages. Its index maps to the language number as
 * index + 1, so English is 1 and Chinese 2. It opens on Chinese only when the current number is 2.
 * Accept hands the choice to AcceptLanguageChoice; the dialog itself retranslates nothing.
 */
#include "shell/ui/languagedialog.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/startup.h"
#include "shell/ui/dialogkit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace lx {

LanguageDialog::LanguageDialog(AppState &state, QWidget *parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FrmSetLanguage"));
    setWindowTitle(state_.langText(txt::kLanguage23000));
    auto *label = new QLabel(state_.langText(txt::kLanguage23001), this);
    label->setObjectName(QStringLiteral("Label1"));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->addItem(state_.langText(txt::kEnglish23002));
    combo_->addItem(state_.langText(txt::kChinese23003));
    // Any language number other than 2 shows English.
    combo_->setCurrentIndex(state_.language.number == 2 ? 1 : 0);
    // The dialog filters the combo's own key presses; see eventFilter.
    combo_->installEventFilter(this);
    label->setBuddy(combo_);

    auto *buttons = addOkCancelRow(this, state_);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(combo_, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(twips(4800));
}

bool LanguageDialog::eventFilter(QObject *obj, QEvent *ev)
{
    // Enter in the list moves on as Tab does.
    if (obj == combo_ && ev->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(ev)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Moving the focus instead of accepting keeps Enter in the list from closing the
            // dialog.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void LanguageDialog::accept()
{
    // A settings file that cannot be written still leaves the choice in force
    // for this run.
    AcceptLanguageChoice(state_, combo_->currentIndex() + 1);
    QDialog::accept();
}

} // namespace lx
