/*
 * The About dialog, whose texts all come from the application state.
 */
#pragma once

#include <QDialog>

namespace lx {

struct AppState;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(const AppState &state, QWidget *parent = nullptr);
};

} // namespace lx
