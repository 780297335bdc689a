#pragma once
// The preferences dialog: five editing habits, kept in "Habit.ini", and the
// writing preferences, kept in the per-user settings store so that the
// 10-byte "Habit.ini" keeps its format.

#include <QDialog>

#include <array>

class QCheckBox;

namespace lx {

struct AppState;

// "Verify after writing" (on unless the user turned it off) and "Back up the
// radio before writing" (off unless turned on).
bool verifyAfterWriting();
bool backupBeforeWriting();

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(AppState &state, QWidget *parent = nullptr);

public slots:
    void accept() override;

private:
    AppState &state_;
    std::array<QCheckBox *, 5> checks_{};
    QCheckBox *verify_ = nullptr;
    QCheckBox *backup_ = nullptr;
};

} // namespace lx
