#include "shell/ui/dialogkit.h"
#include "shell/ui/textinput.h"
#include "state/appstate.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFontMetrics>
#include <QHash>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLineEdit>

namespace lx {

QString arrayName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

namespace {

void caption(QWidget *window, const AppState &s, const char *name)
{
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

int widestTextWidth(const QFontMetrics &metrics, const QStringList &texts)
{
    // Shaping a text is what costs (the tone lists hold hundreds, measured at
    // start): the sum of its letters' advances ranks it, and only the texts
    // ranked near the top are shaped. Kerning moves a short text by a pixel or
    // two, less than the margin; a text in a script that shaping changes more
    // (marks, joining letters, surrogates) is always shaped.
    QHash<QChar, int> advances;
    QList<int> ranks;
    ranks.reserve(texts.size());
    int top = 0;
    for (const QString &text : texts) {
        int rank = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const bool plain = u < 0x0300 || (u >= 0x3000 && u < 0xA000) || (u >= 0xFF00 && u < 0xFFF0);
            if (!plain) {
                rank = -1;
                break;
            }
            auto it = advances.constFind(c);
            if (it == advances.cend())
                it = advances.insert(c, metrics.horizontalAdvance(c));
            rank += *it;
        }
        ranks.append(rank);
        top = qMax(top, rank);
    }
    const int margin = qMax(4, metrics.averageCharWidth());
    int widest = 0;
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (ranks[i] < 0 || ranks[i] >= top - margin)
            widest = qMax(widest, metrics.horizontalAdvance(texts[i]));
    return widest;
}

void makeToolTextBox(QLineEdit *edit)
{
    setInputKind(edit, InputKind::Ascii);
}

} // namespace lx
