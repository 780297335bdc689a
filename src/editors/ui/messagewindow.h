#pragma once
// The embedded message window: four lines of up to 16 characters that the
// radio keeps in its memory. Every change is stored at once.

#include "shell/ui/editorwindow.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

namespace lx {

class MainWindow;
struct AppState;

class MessageWindow : public QWidget, public EditorInput {
    Q_OBJECT
public:
    explicit MessageWindow(MainWindow &main, QWidget *parent = nullptr);

    // Every change is already in the record.
    void commitPendingInput() override {}
    void retranslate();

private:
    void storeLine(int i);

    AppState &state_;
    std::array<QLineEdit *, 4> lineBoxes_{};  // Text1(i): display line i + 1
    std::array<QLabel *, 4> lineLabels_{};
};

} // namespace lx
