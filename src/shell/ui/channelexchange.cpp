#include "shell/ui/channelexchange.h"
#include "channels/writeback.h"
#include "exchange/channelcsv.h"
#include "state/appstate.h"
#include "state/fileio.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/editorwindow.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace lx {

namespace {

// A menu caption as a window title: no accelerator mark, no trailing dots.
QString titleOf(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

// The import report, with Apply/Cancel when something can be taken.
class ImportReportDialog : public QDialog {
public:
    ImportReportDialog(const AppState &s, const QString &report, bool canApply, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("FrmImportReport"));
        setWindowTitle(titleOf(s.LangText(10007)));
        auto *layout = new QVBoxLayout(this);
        auto *text = new QPlainTextEdit(report, this);
        text->setObjectName(QStringLiteral("ReportText"));
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        layout->addWidget(text);
        auto *question = new QLabel(s.LangText(canApply ? 9068 : 9071), this);
        question->setObjectName(QStringLiteral("Question"));
        question->setWordWrap(true);
        layout->addWidget(question);
        auto *buttons = new QDialogButtonBox(this);
        if (canApply) {
            QPushButton *ok = buttons->addButton(s.LangText(9017), QDialogButtonBox::AcceptRole);
            ok->setObjectName(QStringLiteral("CommandOK"));
            buttons->addButton(s.LangText(9018), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CommandCancel"));
        } else {
            buttons->addButton(s.LangText(9023), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CommandClose"));
        }
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        resize(twips(11000), twips(6000));
    }
};

QString &lastCsvDir()
{
    static QString dir;
    return dir;
}

QString csvFilter()
{
    return QStringLiteral("CSV (*.csv);;* (*)");
}

// Where the CSV dialogs start: the last CSV folder, else the document's, else home.
QString csvFolder(const AppState &s)
{
    if (!lastCsvDir().isEmpty())
        return lastCsvDir();
    const QFileInfo doc(s.doc.filePath);
    return doc.isAbsolute() ? doc.absolutePath() : QDir::homePath();
}

} // namespace

bool importChannels(FrmMain &main)
{
    AppState &s = main.state();
    UiServices &ui = main.ui();
    main.commitOpenEditors();
    const QString path = ui.openFileName(&main, csvFolder(s), csvFilter());
    if (path.isEmpty())
        return false;
    lastCsvDir() = QFileInfo(path).absolutePath();
    QByteArray bytes;
    if (const Status st = readFile(path, bytes, 64 * 1024 * 1024); !st) {
        ui.prompt().ask(Prompt{9070, {}, Buttons::Ok, Icon::Warning, {}, st.error});
        return false;
    }
    const exchange::ImportPlan plan = exchange::PlanChannelImport(bytes, s, WriteBackRules());
    const QString report = exchange::ImportReportText(plan, [&s](int id) { return s.LangText(id); });
    ImportReportDialog dlg(s, report, plan.readable && plan.anyTaken(), &main);
    if (ui.execDialog(dlg) != QDialog::Accepted || !plan.readable || !plan.anyTaken())
        return false;
    // The open windows show the old channels: they are closed and the table
    // opens again on the new ones.
    main.CloseCurAllWindows();
    exchange::ApplyChannelImport(s, plan);
    main.OpenChild(QLatin1String(win::ChannelTable));
    main.ShowMainTxt();
    return true;
}

bool exportChannels(FrmMain &main)
{
    AppState &s = main.state();
    UiServices &ui = main.ui();
    main.commitOpenEditors();
    const QString name = QFileInfo(s.doc.filePath).completeBaseName() + QStringLiteral(".csv");
    const QString path = ui.saveFileName(&main, QDir(csvFolder(s)).filePath(name), csvFilter());
    if (path.isEmpty())
        return false;
    lastCsvDir() = QFileInfo(path).absolutePath();
    if (const Status st = writeFileAtomically(path, exchange::ExportChannelsCsv(s)); !st) {
        ui.prompt().ask(Prompt{9070, {}, Buttons::Ok, Icon::Warning, {}, st.error});
        return false;
    }
    return true;
}

} // namespace lx
