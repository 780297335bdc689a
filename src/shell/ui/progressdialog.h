#pragma once
// The progress window of a read or a write. It has no buttons and cannot be
// closed while its transfer runs: the transfer ends only by completing, by a
// prompt answered with Cancel, or by a failed check.

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

namespace lx {

struct AppState;

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    ProgressDialog(const AppState &state, int transferType, QWidget *parent = nullptr);

    void setProgressValue(int percent);
    int progressValue() const;
    // Asked before the window closes; true refuses.
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }
    // Closes the window whatever the transfer does (the end of the transfer).
    void finish();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *ev) override;

private:
    QProgressBar *bar_;
    QLabel *percent_;
    std::function<bool()> busy_;
    bool finishing_ = false;
};

} // namespace lx
