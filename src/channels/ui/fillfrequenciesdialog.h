#pragma once
// "Fill frequencies...": a start frequency and a step in MHz for the
// selected rows.

#include <QDialog>

class QLineEdit;

namespace lx {

struct AppState;

class FillFrequenciesDialog : public QDialog {
    Q_OBJECT
public:
    FillFrequenciesDialog(const AppState &state, int selected, const QString &start, QWidget *parent = nullptr);
    QString start() const;
    QString step() const;

private:
    QLineEdit *start_ = nullptr;
    QLineEdit *step_ = nullptr;
};

} // namespace lx
