#pragma once
// The radio information window: the model and service data that the last
// radio-information read brought back. It only displays; nothing typed into it
// is stored.

#include <QWidget>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lx {

struct AppState;

class RadioInfoWindow : public QWidget {
    Q_OBJECT
public:
    explicit RadioInfoWindow(const AppState &state, QWidget *parent = nullptr);

    // Fills every control from the radio information record.
    void ShowByData();
    void Change_Language();

    static constexpr int kBoxes = 12;      // Text1(0)..Text1(11)
    static constexpr int kRepairReason = 4;  // the one box of several lines

private:
    void closeWindow();

    const AppState &state_;
    std::array<QLabel *, 14> label1_{};
    QLabel *label2_ = nullptr;
    std::array<QLineEdit *, kBoxes> text1_{};  // null at kRepairReason
    QPlainTextEdit *reason_ = nullptr;
    QComboBox *model_ = nullptr;  // Combo1(0)
    QComboBox *band_ = nullptr;   // Combo1(1)
    QGroupBox *frame_ = nullptr;
};

} // namespace lx
