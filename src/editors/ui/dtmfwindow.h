#pragma once
// The DTMF settings window: encoder timing, decoder options, the PTT-ID, stun
// and kill codes and the 16 auto-dial codes. Every change is stored at once.

#include "editors/dtmfrules.h"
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
    void retranslate();

private:
    void fillTimingLists();
    void showRecord();
    void storeList(DtmfList which, int index);
    // True when `index` is the stored entry; otherwise drops that entry.
    bool keepStored(QComboBox *c, int index);
    void storeNamedCode(DtmfNamedCode which);
    void storeAutoDial(int memory);
    // The channel edit window's auto-dial list follows the used codes.
    void refreshChannelEditCalls();
    QComboBox *list(DtmfList which) const { return lists_[std::size_t(which)]; }
    QLineEdit *codeBox(DtmfNamedCode which) const { return codeBoxes_[std::size_t(which)]; }

    MainWindow &main_;
    AppState &state_;
    QTabWidget *tabs_ = nullptr;
    std::array<QComboBox *, kDtmfListCount> lists_{};         // by DtmfList
    std::array<QLabel *, kDtmfListCount> listLabels_{};
    QCheckBox *sidetone_ = nullptr;
    std::array<QLineEdit *, kDtmfNamedCodeCount> codeBoxes_{};  // by DtmfNamedCode
    std::array<QLabel *, kDtmfNamedCodeCount> codeLabels_{};
    std::array<QLineEdit *, kDtmfCodes> autoDialBoxes_{};      // memories 1..16
    std::array<QLabel *, kDtmfCodes> autoDialLabels_{};
    QPushButton *help_ = nullptr;
};

} // namespace lx
