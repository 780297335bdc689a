#pragma once

#include <QMainWindow>

namespace lx {

struct AppState;

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(AppState &state, QWidget *parent = nullptr);

private:
    AppState &state_;
};

} // namespace lx
