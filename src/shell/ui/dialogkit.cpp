/*
 * Shared dialog helpers: object names for control arrays, captions for the common OK, Cancel,
 * Close and Help buttons looked up by object name, a right-aligned OK/Cancel row, screen-reader
 * names for rows of one-character boxes, and the ASCII input kind for tool text boxes.
 */
#include "shell/ui/dialogkit.h"
#include "shell/ui/textinput.h"
#include "model/textids.h"
#include "state/appstate.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLineEdit>

namespace lx {

QString arrayName(const char *name, int index)
{
    // arrayName("Option1", 3) gives "Option1(3)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

namespace {

void caption(QWidget *window, const AppState &s, const char *name)
{
    // A button the window lacks is skipped, so a CommonButtons choice may name buttons that a
    // dialog does not have.
    if (auto *b = window->findChild<QAbstractButton *>(QLatin1String(name)))
        b->setText(s.langText(commonCaptionId(QString::fromLatin1(name))));
}

} // namespace

void SetCommonCaptions(QWidget *window, const AppState &s, CommonButtons which)
{
    switch (which) {
    case CommonButtons::OkCancel:
        caption(window, s, "CommandOK");
        caption(window, s, "CommandCancel");
        break;
    case CommonButtons::Close:
        caption(window, s, "CommandClose");
        break;
    case CommonButtons::Help:
        caption(window, s, "CommandHelp");
        break;
    case CommonButtons::CloseHelp:
        caption(window, s, "CommandClose");
        caption(window, s, "CommandHelp");
        break;
    }
}

QHBoxLayout *addOkCancelRow(QDialog *dialog, const AppState &s, const QString &okText, const QString &cancelText)
{
    auto *ok = new QPushButton(dialog);
    ok->setObjectName(QStringLiteral("CommandOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(dialog);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The buttons are already children of the dialog, so findChild reaches them. A non-null okText
    // or cancelText then replaces the shared caption; the default {} is null and keeps it, while
    // an empty non-null string blanks it.
    SetCommonCaptions(dialog, s, CommonButtons::OkCancel);
    if (!okText.isNull())
        ok->setText(okText);
    if (!cancelText.isNull())
        cancel->setText(cancelText);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void nameCharacterBoxes(QLineEdit *const *boxes, int count, const QString &label, const AppState &s)
{
    QString plain = label;
    plain.remove(QLatin1Char('&'));
    // Ampersands are removed from the label, and the boxes count from 1, so the third of eight is
    // named as 3 of 8.
    for (int i = 0; i < count; ++i)
        boxes[i]->setAccessibleName(s.langText(txt::kCharacterOf).arg(plain).arg(i + 1).arg(count));
}

void makeToolTextBox(QLineEdit *edit)
{
    setInputKind(edit, InputKind::Ascii);
}

} // namespace lx
