#pragma once
// The preferences dialog: five editing habits, kept in "Habit.ini".

#include <QDialog>

#include <array>

class QCheckBox;

namespace lx {

struct AppState;

class FrmHabits : public QDialog {
    Q_OBJECT
public:
    explicit FrmHabits(AppState &state, QWidget *parent = nullptr);

public slots:
    void accept() override;

private:
    AppState &state_;
    std::array<QCheckBox *, 5> checks_{};
};

} // namespace lx
