#pragma once
// The factory test-data window: the eleven calibration values of the test-data
// block. It works on a copy: OK keeps the edits, Cancel drops them.

#include "state/testdata.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lx {

struct AppState;
class UiServices;

class TestDataDialog : public QDialog {
    Q_OBJECT
public:
    TestDataDialog(AppState &state, UiServices &ui, QWidget *parent = nullptr);

    static constexpr int kBoxes = 11;  // bytes 0..10; the rest pass through

    void retranslate();
    const TestDataRec &workingCopy() const { return copy_; }

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void showCopy();
    void takeBoxes();
    void loadFile();
    void saveFile();
    QString fileFilter() const;
    QString dataFilePath() const;

    AppState &state_;
    UiServices &ui_;
    TestDataRec copy_{};
    std::array<QLineEdit *, kBoxes> boxes_{};
    QPushButton *load_ = nullptr;  // Command1(0)
    QPushButton *save_ = nullptr;  // Command1(1)
};

} // namespace lx
