#include "shell/ui/preferencesdialog.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "state/settingsfiles.h"
#include "shell/ui/dialogkit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace lx {

namespace {
// In the order of the check boxes and of the file.
bool Preferences::*const kHabits[5] = {&Preferences::PasteNoAsk, &Preferences::PasteInserts,
                                       &Preferences::DeleteNoAsk, &Preferences::DeleteRemoves,
                                       &Preferences::UseOffset};
const QString kGroup = QStringLiteral("Writing");
const QString kVerify = QStringLiteral("VerifyAfterWriting");
const QString kBackup = QStringLiteral("BackupBeforeWriting");

bool setting(const QString &key, bool fallback)
{
    QSettings s;
    s.beginGroup(kGroup);
    return s.value(key, fallback).toBool();
}
} // namespace

bool verifyAfterWriting()
{
    return setting(kVerify, true);
}

bool backupBeforeWriting()
{
    return setting(kBackup, false);
}

PreferencesDialog::PreferencesDialog(AppState &state, QWidget *parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FrmHabits"));
    setWindowTitle(state_.langText(txt::kEditingPreferences25006));
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < 5; ++i) {
        checks_[i] = new QCheckBox(state_.langText(25007 + i), this);
        checks_[i]->setObjectName(arrayName("Check1", i));
        checks_[i]->setChecked(state_.prefs.*kHabits[i]);
        layout->addWidget(checks_[i]);
    }
    verify_ = new QCheckBox(state_.langText(txt::kVerifyAfterWriting), this);
    verify_->setObjectName(QStringLiteral("CheckVerify"));
    verify_->setChecked(verifyAfterWriting());
    layout->addWidget(verify_);
    backup_ = new QCheckBox(state_.langText(txt::kBackUpTheRadio), this);
    backup_->setObjectName(QStringLiteral("CheckBackup"));
    backup_->setChecked(backupBeforeWriting());
    layout->addWidget(backup_);
    // This dialog has OK and Cancel texts of its own.
    // A settings dialog is taken or left: OK and Cancel, not an answer to a question.
    auto *buttons = addOkCancelRow(this, state_);
    layout->addLayout(buttons);
}

void PreferencesDialog::accept()
{
    for (int i = 0; i < 5; ++i)
        state_.prefs.*kHabits[i] = checks_[i]->isChecked();
    // A failed write keeps the new values for this run.
    SaveHabits(state_);
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(kVerify, verify_->isChecked());
    settings.setValue(kBackup, backup_->isChecked());
    QDialog::accept();
}

} // namespace lx
