/*
 * Shows a modal dialog that picks one of the given columns and one value for it. The column
 * combo's index matches a position in columns_, and each change runs showColumn, which refills the
 * value list and shows either the list or the line edit. A column with an empty list shows the
 * line edit. After the dialog closes, the caller reads fieldId() and value(). choose() preselects
 * a column and a value before the dialog is shown.
 */
#include "channels/ui/setforselecteddialog.h"
#include "channels/ui/multieditui.h"
#include "state/appstate.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace lx {

SetForSelectedDialog::SetForSelectedDialog(const AppState &state, const QList<Column> &columns, int selected,
                                           QWidget *parent)
    : QDialog(parent), columns_(columns)
{
    setObjectName(QStringLiteral("FrmSetForSelected"));
    setModal(true);
    // The %1 in the title is filled with the `selected` count the caller passes in.
    setWindowTitle(state.langText(kTextSetTitle).arg(selected));
    column_ = new QComboBox(this);
    column_->setObjectName(QStringLiteral("cmbColumn"));
    // Item i of the combo stands for columns_[i]; fieldId() and choose() rely on these positions
    // matching.
    for (const Column &c : columns_)
        column_->addItem(c.heading);
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("cmbValue"));
    list_->setMaxVisibleItems(20);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("txtValue"));
    stack_ = new QStackedWidget(this);
    // The stack has just these two pages, and value() tells them apart by checking whether the
    // line edit is the current page.
    stack_->addWidget(list_);
    stack_->addWidget(text_);

    auto *form = new QFormLayout;
    form->addRow(state.langText(kTextColumn), column_);
    form->addRow(state.langText(kTextValue), stack_);
    // The row's label names whichever of the two value controls shows.
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(stack_))) {
        list_->setAccessibleName(label->text());
        text_->setAccessibleName(label->text());
    }
    auto *ok = new QPushButton(state.langText(kTextOk), this);
    ok->setObjectName(QStringLiteral("CommandOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(state.langText(kTextCancel), this);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    setMinimumWidth(360);

    // The first addItem above already made index 0 current, before this connection existed, so the
    // explicit showColumn(0) is what fills the value controls for the first column.
    connect(column_, &QComboBox::currentIndexChanged, this, &SetForSelectedDialog::showColumn);
    showColumn(0);
}

void SetForSelectedDialog::showColumn(int index)
{
    // An index of -1 (no current item, as with an empty column list) leaves the controls
    // untouched.
    if (index < 0 || index >= columns_.size())
        return;
    const Column &c = columns_[index];
    list_->clear();
    list_->addItems(c.list);
    text_->clear();
    // For example, a column whose list is {"Off","On"} shows the combo with those two items, while
    // a column with an empty list shows the cleared line edit. Text typed for an earlier column
    // never carries over.
    stack_->setCurrentWidget(c.list.isEmpty() ? static_cast<QWidget *>(text_) : list_);
}

int SetForSelectedDialog::fieldId() const
{
    const int i = column_->currentIndex();
    // With no column chosen, this gives 0 rather than a field id.
    return i >= 0 && i < columns_.size() ? columns_[i].fieldId : 0;
}

FieldValue SetForSelectedDialog::value() const
{
    if (stack_->currentWidget() == text_)
        return FieldValue(text_->text());
    // The list's position is passed as an int, not the item's text, so the value is the cell's
    // index.
    return FieldValue(list_->currentIndex());
}

void SetForSelectedDialog::choose(int fieldId, const QString &value)
{
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].fieldId != fieldId)
            continue;
        // If the index changes, the signal runs showColumn, which refills the list and clears the
        // text. The value must therefore be set after this line. A value that is not a number
        // gives toInt() 0, which selects the first item. A fieldId that no column has changes
        // nothing.
        column_->setCurrentIndex(i);
        if (columns_[i].list.isEmpty())
            text_->setText(value);
        else
            list_->setCurrentIndex(value.toInt());
        return;
    }
}

} // namespace lx
