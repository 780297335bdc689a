#pragma once
// The programming-password dialog: the password the tool offers to a radio
// that asks for one. It is kept for the whole run.

#include <QDialog>

class QLineEdit;

namespace lx {

struct AppState;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(AppState &state, QWidget *parent = nullptr);

public slots:
    void accept() override;

private:
    AppState &state_;
    QLineEdit *text_;
};

} // namespace lx
