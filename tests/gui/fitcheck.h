#pragma once
// What is cut in a window as it is shown now: labels, buttons, group titles
// and list entries narrower (or, wrapped, lower) than their text, and controls
// outside their window. Shared by the fit tests.

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace lx::test {

inline QString plain(QString t)
{
    t.remove(QLatin1Char('&'));
    return t;
}

// What is cut in `root` as it is shown now: one line per fault.
inline QStringList cutTexts(QWidget *root)
{
    QStringList faults;
    const QRect inside = root->rect();
    for (QWidget *c : root->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(root) || c->window() != root->window())
            continue;
        const QString name = c->objectName();
        const QRect r(c->mapTo(root, QPoint(0, 0)), c->size());
        const bool control = qobject_cast<QLabel *>(c) || qobject_cast<QAbstractButton *>(c)
                             || qobject_cast<QComboBox *>(c) || qobject_cast<QGroupBox *>(c);
        if (control && !inside.contains(r))
            faults << QStringLiteral("%1 lies outside its window").arg(name);
        const QFontMetrics fm(c->font());
        if (auto *l = qobject_cast<QLabel *>(c); l && !l->text().isEmpty()) {
            if (l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                              : l->width() < l->minimumSizeHint().width())
                faults << QStringLiteral("label %1 \"%2\" cut").arg(name, l->text());
        } else if (auto *b = qobject_cast<QPushButton *>(c); b && !b->text().isEmpty()) {
            if (b->width() < fm.horizontalAdvance(plain(b->text())) + 6)
                faults << QStringLiteral("button %1 \"%2\" cut").arg(name, b->text());
        } else if (auto *x = qobject_cast<QAbstractButton *>(c); x && !x->text().isEmpty()) {
            if (x->width() < x->sizeHint().width())
                faults << QStringLiteral("%1 \"%2\" cut").arg(name, x->text());
        } else if (auto *g = qobject_cast<QGroupBox *>(c); g && !g->title().isEmpty()) {
            if (g->width() < fm.horizontalAdvance(plain(g->title())) + 16)
                faults << QStringLiteral("group %1 \"%2\" cut").arg(name, g->title());
        } else if (auto *box = qobject_cast<QComboBox *>(c)) {
            // A list sized by Qt to its widest entry, as wide as it must be.
            QComboBox probe;
            probe.setFont(box->font());
            probe.setEditable(box->isEditable());
            probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
            QString widest;
            for (int i = 0; i < box->count(); ++i) {
                probe.addItem(box->itemText(i));
                if (fm.horizontalAdvance(box->itemText(i)) > fm.horizontalAdvance(widest))
                    widest = box->itemText(i);
            }
            if (box->count() > 0 && box->width() < probe.sizeHint().width())
                faults << QStringLiteral("list %1 entry \"%2\" cut (%3 < %4)")
                              .arg(name, widest)
                              .arg(box->width())
                              .arg(probe.sizeHint().width());
        }
    }
    return faults;
}

// The same on every page of the window's tabs.
inline QStringList cutTextsOnAllPages(QWidget *root)
{
    QStringList faults = cutTexts(root);
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            faults += cutTexts(root);
        }
        tabs->setCurrentIndex(was);
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace lx::test
