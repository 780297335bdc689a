#pragma once
// The one way in for text boxes and drop-downs. A box of a kind lets in only
// what filterInput passes, whatever the path: typed keys, an input method, the
// X11 selection pasted by the middle button, or a drop. A drop-down changes
// only by a choice the user makes, never by a wheel turned over it.

#include "model/inputtext.h"

class QAbstractScrollArea;
class QComboBox;
class QLineEdit;

namespace lx {

// Sets (or changes) the kind of `edit`. Clipboard keys and the context menu
// stay off: the tool's boxes take no Ctrl+V.
void setInputKind(QLineEdit *edit, InputKind kind);
InputKind inputKindOf(const QLineEdit *edit);

// The wheel over `combo` never changes its choice and the combo takes the
// focus only by a click or Tab. With `scroll`, the turn scrolls that view (a
// drop-down placed over a grid cell); without, it is passed to the parent.
void wheelNeverChooses(QComboBox *combo, QAbstractScrollArea *scroll = nullptr);

} // namespace lx
