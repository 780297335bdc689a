#pragma once
// What the core must ask or tell the user goes through this interface, so the
// core never opens a window. The GUI shows a message box, the CLI writes to
// stderr and answers from its flags, tests script the answers.

#include <QString>

namespace lx {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Warning, Question, Critical };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct Prompt {
    int id = 0;        // language id of the text; 0 when `text` is a fixed text
    QString text;      // fixed or composed text; empty means "look up `id`"
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString title;     // empty: the application title
    QString detail;    // the system's reason, shown under the text when present
};

class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    virtual Answer ask(const Prompt &p) = 0;
};

// Shows a message with an OK button and ignores the answer.
inline void tell(UserPrompt *up, int id, Icon icon = Icon::None)
{
    if (up)
        up->ask(Prompt{id, {}, Buttons::Ok, icon, {}});
}
inline void tellText(UserPrompt *up, const QString &text, Icon icon = Icon::None)
{
    if (up)
        up->ask(Prompt{0, text, Buttons::Ok, icon, {}});
}

} // namespace lx
