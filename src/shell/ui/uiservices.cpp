/*
 * Qt-widget versions of the interaction services. MessageBoxPrompt turns a Prompt into a modal
 * QMessageBox and maps the button pressed back to an Answer. QtUiServices runs open and save file
 * dialogs and other dialogs modally. ApplyQtTranslations loads or drops Qt's own texts when the
 * tool's language changes. Each dialog call blocks in its own event loop until the user answers.
 */
#include "shell/ui/uiservices.h"
#include "model/textids.h"
#include "state/appstate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QDialog>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTranslator>

namespace lx {

QString MessageBoxPrompt::textOf(const AppState &state, const Prompt &p)
{
    // A literal text wins over the id. The detail follows after a blank line, or stands alone when
    // there is no text. Example: a text of "Failed" with the detail "E5" gives "Failed\n\nE5".
    QString text = p.text.isEmpty() ? state.langText(p.id) : p.text;
    if (!p.detail.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + p.detail;
    // Some texts carry the line breaks of their origin.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

Answer MessageBoxPrompt::ask(const Prompt &p)
{
    QMessageBox box(parent_);
    box.setObjectName(QStringLiteral("MsgBox"));
    // With plain text, the prompt shows exactly as written even when it contains markup
    // characters.
    box.setTextFormat(Qt::PlainText);
    box.setText(textOf(state_, p));
    box.setWindowTitle(p.title.isEmpty() ? state_.langText(txt::kLX904PProgrammingSoftware) : p.title);
    switch (p.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    // The escape button is the one that Esc presses: Ok when it is the only button, otherwise
    // Cancel, or No for a YesNo box.
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape = QMessageBox::NoButton;
    switch (p.buttons) {
    case Buttons::Ok: buttons = QMessageBox::Ok; escape = QMessageBox::Ok; break;
    case Buttons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    case Buttons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; escape = QMessageBox::No; break;
    case Buttons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    case Buttons::RetryCancel: buttons = QMessageBox::Retry | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    }
    box.setStandardButtons(buttons);
    box.setEscapeButton(escape);
    // A box sizes itself to its text; a short question would cut a long title
    // (the title bar also holds the icon and the window buttons).
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        // The spacer row spans every column and is as wide as the title in the MDI title-bar font
        // plus a margin, so the box can be no narrower. It is added only when the box's layout is
        // a grid.
        const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                              .horizontalAdvance(box.windowTitle()) + 120;
        grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    default:
        // Closing the box by its title bar counts as the escape answer.
        return p.buttons == Buttons::YesNo ? Answer::No : p.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

QString QtUiServices::openFileName(QWidget *parent, const QString &startDir, const QString &filter,
                                  const QString &title)
{
    QFileDialog dlg(parent, title, startDir, filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog, or one with nothing selected, gives an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

QString QtUiServices::saveFileName(QWidget *parent, const QString &startPath, const QString &filter)
{
    QFileDialog dlg(parent, QString(), startPath, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the one of the filter ("*.ted").
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    dlg.setDefaultSuffix(m.hasMatch() ? m.captured(1) : QStringLiteral("dat"));
    // The main window asks its own overwrite question, in the tool's language.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Pre-fills the file name from the start path.
    dlg.selectFile(startPath);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

void ApplyQtTranslations(const AppState &state)
{
    // The statics keep the installed translator and the language number loaded across calls. Since
    // loaded starts at 0 and wanted is always 1 or 2, the first call with an application present
    // always goes on.
    static QTranslator *qtTexts = nullptr;
    static int loaded = 0;
    const int wanted = state.language.number == 2 ? 2 : 1;
    // A call made before the application object exists changes nothing, so a later call still
    // loads the texts.
    if (wanted == loaded || !QCoreApplication::instance())
        return;
    // The previous translator is removed first, so any number other than 2 leaves Qt with its
    // built-in texts.
    if (qtTexts) {
        QCoreApplication::removeTranslator(qtTexts);
        delete qtTexts;
        qtTexts = nullptr;
    }
    // loaded is set before the load is tried, so a load that fails is not tried again for the same
    // language.
    loaded = wanted;
    if (wanted != 2)
        return;
    auto *t = new QTranslator(QCoreApplication::instance());
    // Qt's qtbase_zh_CN texts come from Qt's own translations folder; if they cannot be loaded,
    // the translator is discarded and nothing is installed.
    if (t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t);
        qtTexts = t;
    } else {
        delete t;
    }
}

int QtUiServices::execDialog(QDialog &dialog)
{
    // Runs the dialog modally and returns its result code, such as QDialog::Accepted.
    return dialog.exec();
}

} // namespace lx
