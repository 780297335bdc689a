#pragma once
// The language dialog: picks English or Chinese and remembers the choice in
// "mysetup.ini". The main window re-applies its texts when it is next activated.

#include <QDialog>

class QComboBox;
class QLabel;

namespace lx {

struct AppState;

class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    explicit LanguageDialog(AppState &state, QWidget *parent = nullptr);

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    AppState &state_;
    QComboBox *combo_;
};

} // namespace lx
