#pragma once
// A list that cannot show a stored value shows it as an entry of its own,
// "10 (stored)", selected: a window never displays anything other than what
// will be written. The entry is the list's last one and is marked, so the
// window can tell it apart and store nothing when it is chosen.

#include <QString>
#include <QVariant>

class QComboBox;

namespace lx {

struct AppState;

// The text of the entry that stands for a stored value.
QString storedEntryText(const AppState &s, qint64 value);

// Selects entry `position` when the list has it (the stored entry, if any, is
// removed first); otherwise shows `value` as the stored entry and selects it.
// Returns the index selected.
int selectOrShowStored(QComboBox *c, int position, qint64 value, const AppState &s);

// Adds (or replaces) the stored entry with `text` and selects it.
int showStoredEntry(QComboBox *c, const QString &text);

// The value the stored entry stands for, when the list shows one that
// selectOrShowStored() added; invalid otherwise.
QVariant storedEntryValue(const QComboBox *c);

// True when `index` is the list's stored entry.
bool isStoredEntry(const QComboBox *c, int index);

// Removes the stored entry, if the list has one: before the list is rebuilt,
// or once the record no longer holds the value it stood for.
void dropStoredEntry(QComboBox *c);

} // namespace lx
