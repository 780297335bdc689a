#include "shell/ui/storedchoice.h"

#include "model/fieldtext.h"
#include "state/appstate.h"

#include <QComboBox>
#include <QVariant>

namespace lx {

namespace {

// The number of the list's own entries while a stored entry follows them. A
// property rather than item data: some lists run on models that keep only text.
constexpr char kOwnEntries[] = "lxOwnEntries";
constexpr char kStoredValue[] = "lxStoredValue";

} // namespace

QString storedEntryText(const AppState &s, qint64 value)
{
    // The same words as dump and diff use for such a value.
    return s.langText(fieldtext::kStoredValue).arg(value);
}

bool isStoredEntry(const QComboBox *c, int index)
{
    const QVariant own = c->property(kOwnEntries);
    return own.isValid() && index >= own.toInt() && index < c->count();
}

void dropStoredEntry(QComboBox *c)
{
    const QVariant own = c->property(kOwnEntries);
    if (!own.isValid())
        return;
    c->setProperty(kOwnEntries, QVariant());
    c->setProperty(kStoredValue, QVariant());
    while (c->count() > own.toInt() && c->count() > 0)
        c->removeItem(c->count() - 1);
}

int showStoredEntry(QComboBox *c, const QString &text)
{
    dropStoredEntry(c);
    c->setProperty(kOwnEntries, c->count());
    c->addItem(text);
    c->setCurrentIndex(c->count() - 1);
    return c->currentIndex();
}

int selectOrShowStored(QComboBox *c, int position, qint64 value, const AppState &s)
{
    dropStoredEntry(c);
    if (position >= 0 && position < c->count()) {
        c->setCurrentIndex(position);
        return position;
    }
    const int at = showStoredEntry(c, storedEntryText(s, value));
    c->setProperty(kStoredValue, value);
    return at;
}

QVariant storedEntryValue(const QComboBox *c)
{
    return isStoredEntry(c, c->count() - 1) ? c->property(kStoredValue) : QVariant();
}

} // namespace lx
