#pragma once
// What the windows ask of the desktop: message boxes, file dialogs and modal
// dialogs. The main window reaches them only through this interface, so tests
// replace it with a scripted fake and never block on a modal dialog.

#include "model/prompt.h"

#include <QString>

class QDialog;
class QWidget;

namespace lx {

struct AppState;

// Message boxes for the core's questions and messages. Texts are shown as
// plain text: file names and system reasons must never be read as markup.
class MessageBoxPrompt : public UserPrompt {
public:
    MessageBoxPrompt(const AppState &state, QWidget *parent = nullptr) : state_(state), parent_(parent) {}
    Answer ask(const Prompt &p) override;
    void setParent(QWidget *parent) { parent_ = parent; }

    // The text a box shows for a prompt: the fixed text or the language text,
    // then the detail under it.
    static QString textOf(const AppState &state, const Prompt &p);

private:
    const AppState &state_;
    QWidget *parent_;
};

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual UserPrompt &prompt() = 0;
    // Both return the chosen path, or an empty text when the user cancelled.
    // Without a title the Open dialog is titled by the platform ("Open").
    virtual QString openFileName(QWidget *parent, const QString &startDir, const QString &filter,
                                 const QString &title = {}) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &startPath, const QString &filter) = 0;
    // Runs a dialog modally and returns its result code (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog &dialog) = 0;
};

// Loads Qt's own texts (standard buttons, file and print dialogs) in the
// program's language, or leaves them English.
void ApplyQtTranslations(const AppState &state);

// The real desktop.
class QtUiServices : public UiServices {
public:
    explicit QtUiServices(const AppState &state) : prompt_(state) {}
    UserPrompt &prompt() override { return prompt_; }
    MessageBoxPrompt &messageBoxes() { return prompt_; }
    QString openFileName(QWidget *parent, const QString &startDir, const QString &filter,
                         const QString &title = {}) override;
    QString saveFileName(QWidget *parent, const QString &startPath, const QString &filter) override;
    int execDialog(QDialog &dialog) override;

private:
    MessageBoxPrompt prompt_;
};

} // namespace lx
