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
    void showRecord();
    void retranslate();

    // The text boxes, Text1(0)..Text1(11) in this order.
    enum Box {
        SalesArea,
        SerialNo,
        FactoryDate,
        RepairDate,
        RepairReason,  // the one box of several lines
        Version,
        BatchNo,
        CustomerCode,
        DealerCode,
        StockInDate,
        SaleDate,
        HandledBy,
    };
    static constexpr int kBoxes = 12;

private:
    void closeWindow();
    QLineEdit *box(Box b) const { return boxes_[std::size_t(b)]; }

    const AppState &state_;
    std::array<QLabel *, 14> captions_{};      // Label1(i), see kCaptions
    QLabel *salesAreaCaption_ = nullptr;       // Label2
    std::array<QLineEdit *, kBoxes> boxes_{};  // by Box; null at RepairReason
    QPlainTextEdit *repairReason_ = nullptr;
    QComboBox *modelList_ = nullptr;
    QComboBox *bandList_ = nullptr;
    QGroupBox *dealerFrame_ = nullptr;
};

} // namespace lx
