#pragma once
// The DTMF settings window: encoder timing, decoder options, the PTT-ID, stun
// and kill codes and the 16 auto-dial codes. Every change is stored at once.

#include "shell/ui/editorwindow.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lx {

class MainWindow;
struct AppState;

class DtmfWindow : public QWidget, public EditorInput {
    Q_OBJECT
public:
    explicit DtmfWindow(MainWindow &main, QWidget *parent = nullptr);

    // Every change is already in the record.
    void commitPendingInput() override {}
    // Captions and list texts in the current language; selections are kept.
    void Change_Language();

private:
    void buildLists();
    void showData();
    void storeCombo1(int k, int index);
    void storeCombo2(int k, int index);
    // True when `index` is the stored entry; otherwise drops that entry.
    bool keepStored(QComboBox *c, int index);
    void storeText1(int k);
    void storeText2(int i);
    // The channel edit window's auto-dial list follows the used codes.
    void refreshChannelEditCalls();

    MainWindow &main_;
    AppState &state_;
    QTabWidget *tabs_ = nullptr;
    std::array<QComboBox *, 5> combo1_{};
    std::array<QLabel *, 5> label1_{};
    std::array<QComboBox *, 6> combo2_{};
    std::array<QLabel *, 6> label2_{};
    QCheckBox *check1_ = nullptr;
    std::array<QLineEdit *, 4> text1_{};
    std::array<QLabel *, 4> label3_{};
    std::array<QLineEdit *, 16> text2_{};
    std::array<QLabel *, 16> label4_{};
    QPushButton *help_ = nullptr;
};

} // namespace lx
