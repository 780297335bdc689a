/*
 * Builds the About box from language texts: an information icon on the left, four word-wrapped
 * labels stacked on the right, and an OK button that accepts the dialog. The labels come from one
 * table and are then found again by object name, so the title can be enlarged and the disclaimer
 * shrunk.
 */
#include "shell/ui/aboutdialog.h"
#include "model/textids.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lx {

AboutDialog::AboutDialog(const AppState &state, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(state.langText(txt::kAbout24000));
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto *text = new QVBoxLayout;
    // Object name and text id of each label, top to bottom; the names are what the findChild calls
    // below look up.
    const struct {
        const char *name;
        int id;
    } labels[] = {{"lblTitle", txt::kLX904PProgrammingSoftware24001}, {"lblVersion", txt::kVersion100}, {"lblDescription", txt::kReadsEditsSavesPrints}, {"lblDisclaimer", txt::kProgramOnlyRadiosAnd}};
    for (const auto &l : labels) {
        auto *lbl = new QLabel(state.langText(l.id), this);
        lbl->setObjectName(QLatin1String(l.name));
        // Plain text, so markup characters in a language file are shown as written.
        lbl->setTextFormat(Qt::PlainText);
        lbl->setWordWrap(true);
        text->addWidget(lbl);
    }
    if (auto *title = findChild<QLabel *>(QStringLiteral("lblTitle"))) {
        QFont f = title->font();
        f.setBold(true);
        // The title grows by 30 percent of its current size; for example, 9 pt becomes 11.7 pt.
        f.setPointSizeF(f.pointSizeF() * 1.3);
        title->setFont(f);
    }
    if (auto *disc = findChild<QLabel *>(QStringLiteral("lblDisclaimer"))) {
        QFont f = disc->font();
        f.setPointSizeF(f.pointSizeF() * 0.9);
        disc->setFont(f);
    }

    auto *ok = new QPushButton(state.langText(txt::kOK24005), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(twips(5700));
}

} // namespace lx
