/*
 * Attaches an event filter to each box. An InputGate on a line edit sends every way text can
 * arrive through filterInput for its kind. A WheelGuard on a combo box keeps the wheel from
 * changing the choice. The gate is a named child of its edit, so a second setInputKind on the same
 * box changes the stored kind rather than stacking another filter, and inputKindOf reads it back,
 * giving Ascii for a box with no gate. Both filters are QObject children of the widget they watch
 * and are deleted with it.
 */
#include "shell/ui/textinput.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace lx {

namespace {

const QString kGateName = QStringLiteral("lx_input_gate");

bool isClipboardKey(const QKeyEvent *k)
{
    return k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut);
}

// Control keys (Backspace, Enter, Tab, Escape, Delete) carry control characters
// as text; they edit or move, they insert nothing.
bool onlyControls(const QString &t)
{
    // Example: "\r" and "\b" count as controls, and so does DEL (0x7F); a space (0x20) or any
    // letter makes the text insertable.
    for (QChar c : t)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            return false;
    return true;
}

class InputGate : public QObject {
public:
    InputGate(QLineEdit *edit, InputKind kind) : QObject(edit), kind(kind) { setObjectName(kGateName); }

    InputKind kind;

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        auto *edit = qobject_cast<QLineEdit *>(obj);
        if (!edit)
            return false;
        switch (ev->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(ev);
            // Accepting the ShortcutOverride stops any shortcut bound to the key, and returning
            // true on KeyPress keeps the key from the box, so copy, paste and cut do nothing.
            if (isClipboardKey(k)) {
                ev->accept();
                return ev->type() == QEvent::KeyPress;
            }
            // Empty text, control keys and Ctrl or Meta combinations go to the box untouched;
            // other typed text is filtered at the cursor.
            if (ev->type() != QEvent::KeyPress || k->text().isEmpty() || onlyControls(k->text())
                || (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
                return false;
            return insertFiltered(edit, k->text(), -1);
        }
        case QEvent::InputMethod: {
            auto *im = static_cast<QInputMethodEvent *>(ev);
            // reentry_ lets the rewritten event sent below pass through this filter without being
            // filtered again.
            if (reentry_ || im->commitString().isEmpty())
                return false;
            const QString ok = filterInput(kind, im->commitString());
            // Unchanged text lets the original event through. Otherwise a copy with the same
            // preedit and attributes, carrying only the filtered commit string, is delivered in
            // its place.
            if (ok == im->commitString())
                return false;
            QInputMethodEvent e(im->preeditString(), im->attributes());
            e.setCommitString(ok, im->replacementStart(), im->replacementLength());
            QScopedValueRollback<bool> guard(reentry_, true);
            QCoreApplication::sendEvent(edit, &e);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            auto *m = static_cast<QMouseEvent *>(ev);
            // Both press and release of the middle button are swallowed, so the box's own
            // selection paste never runs; the filtered selection is inserted only on release.
            if (m->button() != Qt::MiddleButton)
                return false;
            // The X11 selection: the same rule as typing, at the clicked place.
            if (ev->type() == QEvent::MouseButtonRelease && !edit->isReadOnly() && edit->isEnabled()
                && QGuiApplication::clipboard()->supportsSelection())
                insertFiltered(edit, QGuiApplication::clipboard()->text(QClipboard::Selection),
                               edit->cursorPositionAt(m->position().toPoint()));
            return true;
        }
        case QEvent::Drop: {
            auto *d = static_cast<QDropEvent *>(ev);
            // A text drop is inserted, filtered, at the drop point as a copy, and any other drop
            // is refused. Returning true in both cases keeps the box's own drop handling out.
            if (!edit->isReadOnly() && d->mimeData() && d->mimeData()->hasText()) {
                insertFiltered(edit, d->mimeData()->text(), edit->cursorPositionAt(d->position().toPoint()));
                d->setDropAction(Qt::CopyAction);
                d->accept();
            } else {
                d->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Inserts what the kind lets in of `text` at `pos` (-1: the cursor) and
    // reports whether the event was taken over.
    bool insertFiltered(QLineEdit *edit, const QString &text, int pos)
    {
        const QString ok = filterInput(kind, text);
        // A typed key whose text passes whole is left to the box. A positioned insert always runs
        // here, as does typed text the kind trims: the allowed part is inserted and the key is
        // consumed. An empty result consumes it with nothing inserted.
        if (pos < 0 && ok == text)
            return false;  // the box's own handling inserts it
        if (pos >= 0) {
            edit->deselect();
            edit->setCursorPosition(pos);
        }
        if (!ok.isEmpty())
            edit->insert(ok);  // as a typed text: undo, maximum length, textEdited
        return true;
    }

    bool reentry_ = false;
};

InputGate *gateOf(const QLineEdit *edit)
{
    // Only a direct child carrying the gate's object name counts.
    return edit->findChild<InputGate *>(kGateName, Qt::FindDirectChildrenOnly);
}

class WheelGuard : public QObject {
public:
    WheelGuard(QComboBox *combo, QAbstractScrollArea *scroll) : QObject(combo), scroll_(scroll) {}
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() != QEvent::Wheel)
            return false;
        // With a view given, the turn goes to its viewport and is consumed here. Without one it is
        // ignored, so the parent may take it, and the combo never sees it either way.
        if (scroll_) {
            QCoreApplication::sendEvent(scroll_->viewport(), ev);
            return true;
        }
        ev->ignore();  // the parent may scroll
        return true;
    }

private:
    QAbstractScrollArea *scroll_;
};

} // namespace

void setInputKind(QLineEdit *edit, InputKind kind)
{
    if (InputGate *g = gateOf(edit)) {
        g->kind = kind;
        return;
    }
    // With no context menu, its paste entries cannot get past the gate.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->installEventFilter(new InputGate(edit, kind));
}

InputKind inputKindOf(const QLineEdit *edit)
{
    const InputGate *g = gateOf(edit);
    return g ? g->kind : InputKind::Ascii;
}

void wheelNeverChooses(QComboBox *combo, QAbstractScrollArea *scroll)
{
    // StrongFocus takes focus by click or Tab, but not by wheel.
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->installEventFilter(new WheelGuard(combo, scroll));
}

} // namespace lx
