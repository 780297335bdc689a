/*
 * A QDialog whose constructor reads the application state without changing it.
 */
#pragma once

#include <QDialog>

namespace lx {

struct AppState;

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(const AppState &state, QWidget *parent = nullptr);
};

} // namespace lx
