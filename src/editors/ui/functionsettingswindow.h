#pragma once
// The function-settings window: the radio's general options, each written into
// WorkData the moment it is changed. There is no OK or Cancel; closing only
// closes. Several settings are held out of view and still load and store.

#include "editors/functionsettingsrules.h"
#include "shell/ui/editorwindow.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lx {

struct AppState;

class FunctionSettingsWindow : public QWidget, public EditorInput {
    Q_OBJECT
public:
    explicit FunctionSettingsWindow(AppState &state, QWidget *parent = nullptr);

    // Rebuilds the three channel lists from the present channels and FM
    // channels and moves the settings that name a missing channel.
    void ReshowByCh();
    // Every change is stored as it happens: nothing waits to be committed.
    void commitPendingInput() override {}
    // Re-applies every caption and list text in the current language.
    void Change_Language();

    // Stores one setting from its control (setting ids of optfeat::SettingId).
    void SaveOptFeat(int id);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void buildControls();
    void layoutControls();
    void fillChannelLists();
    void ShowOptFeat();
    // Selects the entry standing for `value`, or shows it as a stored entry.
    void showValue(QComboBox *c, int settingId, int value);
    void showChannelControls(const optfeat::ChannelControls &c);
    void showDisplayModeDependents();
    void showPowerOnBoxes();
    void updatePowerOnBoxesEnabled();
    void powerOnKey(int box, const QString &typed);
    void closeWindow();
    FunctionSettings &opt();

    AppState &state_;
    std::array<QComboBox *, optfeat::kComboCount> combos_{};
    std::array<QLabel *, optfeat::kComboCount> labels_{};  // Label1(i); none for Combo1(30)
    std::array<QCheckBox *, optfeat::kCheckCount> checks_{};
    std::array<QLineEdit *, optfeat::kPowerOnBoxes> boxes_{};
    QLabel *label2_ = nullptr;
    QPushButton *close_ = nullptr;
    QPushButton *help_ = nullptr;
    bool filling_ = false;  // the window's own selections are not user changes
};

} // namespace lx
