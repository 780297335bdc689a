#pragma once
// The function-settings window: the radio's general options, each written into
// WorkData the moment it is changed. There is no OK or Cancel; closing only
// closes. Several settings are held out of view and still load and store.

#include "shell/ui/channelwindows.h"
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

class FunctionSettingsWindow : public QWidget, public ChannelDependentsView, public EditorInput {
    Q_OBJECT
public:
    explicit FunctionSettingsWindow(AppState &state, QWidget *parent = nullptr);

    // Rebuilds the three channel lists from the present channels and FM
    // channels and moves the settings that name a missing channel.
    void rebuildChannelLists();
    void ReshowByCh() override { rebuildChannelLists(); }
    // Every change is stored as it happens: nothing waits to be committed.
    void commitPendingInput() override {}
    // Re-applies every caption and list text in the current language.
    void retranslate();

    // Stores one setting from its control (setting ids of optfeat::SettingId).
    void storeSetting(int id);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void buildControls();
    void layoutControls();
    void fillChannelLists();
    void showRecord();
    // Selects the entry standing for `value`, or shows it as a stored entry.
    void showValue(QComboBox *c, int settingId, int value);
    void showChannelControls(const optfeat::ChannelControls &c);
    void showDisplayModeDependents();
    void showPowerOnBoxes();
    void updatePowerOnBoxesEnabled();
    void typePowerOnChar(int box, const QString &typed);
    // The list and the check box that show a setting.
    QComboBox *list(int settingId) const { return lists_[std::size_t(optfeat::comboOfSettingId(settingId))]; }
    QCheckBox *check(int settingId) const { return checks_[std::size_t(settingId - optfeat::IdFirstCheck)]; }
    void closeWindow();
    FunctionSettings &opt();

    AppState &state_;
    // The settings' controls, in the order of their object names (Combo1(i),
    // Label1(i), Check1(j)); list() and check() find them by setting id.
    std::array<QComboBox *, optfeat::kComboCount> lists_{};
    std::array<QLabel *, optfeat::kComboCount> listLabels_{};  // none for the display sub-choice
    std::array<QCheckBox *, optfeat::kCheckCount> checks_{};
    std::array<QLineEdit *, optfeat::kPowerOnBoxes> powerOnBoxes_{};
    QLabel *powerOnLabel_ = nullptr;
    QPushButton *close_ = nullptr;
    QPushButton *help_ = nullptr;
    bool filling_ = false;  // the window's own selections are not user changes
};

} // namespace lx
