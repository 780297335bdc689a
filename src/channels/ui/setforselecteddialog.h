#pragma once
// "Set for selected...": one column of the channel table and one value for
// it, chosen from the same lists the table's cells offer (or typed, for the
// transmit frequency and the name), to be set on every selected channel.

#include "channels/writeback.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace lx {

struct AppState;

class SetForSelectedDialog : public QDialog {
    Q_OBJECT
public:
    // A column the dialog offers: its heading, the field it sets, and the
    // list of its cells (empty: a typed text).
    struct Column {
        QString heading;
        int fieldId = 0;
        QStringList list;
    };

    SetForSelectedDialog(const AppState &state, const QList<Column> &columns, int selected, QWidget *parent = nullptr);

    int fieldId() const;
    FieldValue value() const;
    // Chooses a column by field id and a value (a list index, or the text).
    void choose(int fieldId, const QString &value);

private:
    void showColumn(int index);

    QList<Column> columns_;
    QComboBox *column_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    QComboBox *list_ = nullptr;
    QLineEdit *text_ = nullptr;
};

} // namespace lx
