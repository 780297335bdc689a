#pragma once
// The model dialog: chooses the model and the frequency band the whole
// configuration is built for. A change, once confirmed, starts a new
// configuration for the chosen band.

#include "model/prompt.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace lx {

class MainWindow;

class ModelInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModelInfoDialog(MainWindow &main, QWidget *parent = nullptr);

    void retranslate();

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void fillBands();
    // The confirmation of a change to `band`, with what the change takes away.
    Prompt bandChangeQuestion(const QString &band) const;

    MainWindow &main_;
    QLabel *modelLabel_ = nullptr;
    QLabel *bandLabel_ = nullptr;
    QComboBox *modelList_ = nullptr;
    QComboBox *bandList_ = nullptr;
};

} // namespace lx
