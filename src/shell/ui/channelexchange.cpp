/*
 * Imports and exports the channel list as CSV, or the whole configuration as YAML, with the file
 * name choosing the format. Import reads the file, then either replaces the configuration from
 * YAML after a confirmation, or shows a report dialog that plans the CSV import again for each
 * numbering choice. On OK the open windows close, the plan is applied and the channel table
 * reopens. Export commits the open editors first and writes the chosen format. Both directions
 * share a remembered folder that lasts only for the run.
 */
#include "shell/ui/channelexchange.h"
#include "channels/writeback.h"
#include "exchange/channelcsv.h"
#include "exchange/configyaml.h"
#include "model/textids.h"
#include "state/datafile.h"
#include "state/undohistory.h"
#include "state/appstate.h"
#include "state/fileio.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/editorwindow.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <functional>

namespace lx {

namespace {

// A menu caption as a window title: no accelerator mark, no trailing dots.
QString titleOf(QString caption)
{
    // The bracketed accelerator is removed before any lone '&', so "Import(&I)..." becomes
    // "Import" rather than "Import(I)", and "&Import Channels..." becomes "Import Channels".
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char('.')))
        caption.chop(1);
    return caption.trimmed();
}

// The import report, with the numbering to read the Location column by and
// OK/Cancel when something can be taken (else Close). Another numbering plans
// the import again.
class ImportReportDialog : public QDialog {
public:
    using Planner = std::function<exchange::ImportPlan(exchange::Numbering)>;

    // The planner runs once here and again on every numbering change; the dialog keeps only the
    // latest plan for the caller.
    ImportReportDialog(const AppState &s, Planner planner, QWidget *parent)
        : QDialog(parent), state_(s), planner_(std::move(planner))
    {
        setObjectName(QStringLiteral("FrmImportReport"));
        setWindowTitle(titleOf(s.langText(txt::kImportChannels)));
        auto *layout = new QVBoxLayout(this);
        auto *row = new QHBoxLayout;
        numberingLabel_ = new QLabel(s.langText(txt::kNumbering), this);
        numbering_ = new QComboBox(this);
        numbering_->setObjectName(QStringLiteral("Numbering"));
        // The combo index is cast straight to exchange::Numbering below, so these four items must
        // stay in the enum's order.
        for (int id : {txt::kAsTheFileSays, txt::kCountFrom0Location, txt::kAsNumberedLocation1, txt::kFrom1InFile})
            numbering_->addItem(s.langText(id));
        numberingLabel_->setBuddy(numbering_);
        row->addWidget(numberingLabel_);
        row->addWidget(numbering_, 1);
        layout->addLayout(row);
        text_ = new QPlainTextEdit(this);
        text_->setObjectName(QStringLiteral("ReportText"));
        text_->setReadOnly(true);
        text_->setLineWrapMode(QPlainTextEdit::NoWrap);
        layout->addWidget(text_);
        question_ = new QLabel(this);
        question_->setObjectName(QStringLiteral("Question"));
        question_->setWordWrap(true);
        layout->addWidget(question_);
        buttons_ = new QDialogButtonBox(this);
        connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons_);
        resize(twips(11000), twips(6000));
        // The signal is connected only after the items exist, so the index change caused by the
        // first addItem does not run a second plan.
        replan(exchange::Numbering::Automatic);
        connect(numbering_, &QComboBox::currentIndexChanged, this,
                [this](int i) { replan(exchange::Numbering(i)); });
    }

    const exchange::ImportPlan &plan() const { return plan_; }
    // OK is offered only for a readable file in which at least one row is taken.
    bool canApply() const { return plan_.readable && plan_.anyTaken(); }

private:
    void replan(exchange::Numbering numbering)
    {
        plan_ = planner_(numbering);
        text_->setPlainText(exchange::ImportReportText(plan_, [this](int id) { return state_.langText(id); }));
        // A file that cannot be read has no Location column to number by.
        numberingLabel_->setVisible(plan_.readable);
        numbering_->setVisible(plan_.readable);
        question_->setText(state_.langText(canApply() ? txt::kApplyTheRowsTaken : txt::kNoRowOfThe));
        // The buttons are rebuilt on every plan, because another numbering can turn a plan with
        // rows taken into one without, or back.
        buttons_->clear();
        if (canApply()) {
            QPushButton *ok = buttons_->addButton(state_.langText(txt::kOK), QDialogButtonBox::AcceptRole);
            ok->setObjectName(QStringLiteral("CommandOK"));
            buttons_->addButton(state_.langText(txt::kCancel), QDialogButtonBox::RejectRole)
                ->setObjectName(QStringLiteral("CommandCancel"));
        } else {
            buttons_->addButton(state_.langText(txt::kClose), QDialogButtonBox::RejectRole)
                ->setObjectName(QStringLiteral("CommandClose"));
        }
    }

    const AppState &state_;
    Planner planner_;
    exchange::ImportPlan plan_;
    QLabel *numberingLabel_ = nullptr;
    QComboBox *numbering_ = nullptr;
    QPlainTextEdit *text_ = nullptr;
    QLabel *question_ = nullptr;
    QDialogButtonBox *buttons_ = nullptr;
};

// Shared by import and export; it lasts for the program's run only and is never saved.
QString &lastCsvDir()
{
    static QString dir;
    return dir;
}

// The channels as CSV, or the whole configuration as YAML text, by the name.
QString csvFilter()
{
    // The last "*" filter lets any file be picked; the format is still decided by the name.
    return QStringLiteral("CSV (*.csv);;YAML (*.yaml *.yml);;* (*)");
}

// A whole configuration from YAML text in place of the working one, after the
// user agreed; a text with any problem changes nothing and says where.
bool importConfiguration(MainWindow &main, const QByteArray &bytes)
{
    AppState &s = main.state();
    UiServices &ui = main.ui();
    const exchange::YamlImport r = exchange::fromYaml(bytes, &s.WorkData, s, WriteBackRules());
    if (!r.ok()) {
        QStringList lines;
        // Every problem goes on its own line in the warning's detail text.
        for (const exchange::YamlProblem &p : r.problems)
            lines << exchange::yamlProblemText(p, [&s](int id) { return s.langText(id); });
        ui.prompt().ask(Prompt{exchange::kYamlNothingTaken, {}, Buttons::Ok, Icon::Warning, {}, lines.join(QLatin1Char('\n'))});
        return false;
    }
    // Any answer but Yes returns before the restore below.
    if (ui.prompt().ask(Prompt{exchange::kYamlReplace, {}, Buttons::YesNo, Icon::Question, {}}) != Answer::Yes)
        return false;
    // Windows are closed before the restore because they still show the old configuration.
    main.closeAllWindows();
    // As an undo step would put it back: the record, and the band and model it names.
    QByteArray snapshot = recordToBytes(r.config);
    for (Byte b : s.factory.working)
        snapshot.append(char(b));
    RestoreSnapshot(s, snapshot);
    s.notifier().documentReplaced();
    // The channel table reopens on the new data, and the title is refreshed.
    main.OpenChild(QLatin1String(win::ChannelTable));
    main.showTitle();
    return true;
}

// Where the CSV dialogs start: the last CSV folder, else the document's, else home.
QString csvFolder(const AppState &s)
{
    if (!lastCsvDir().isEmpty())
        return lastCsvDir();
    const QFileInfo doc(s.doc.filePath);
    // A document path that is not absolute falls back to the home folder.
    return doc.isAbsolute() ? doc.absolutePath() : QDir::homePath();
}

} // namespace

bool importChannels(MainWindow &main)
{
    AppState &s = main.state();
    UiServices &ui = main.ui();
    // Pending edits are committed into the working data before an import can replace it.
    main.commitOpenEditors();
    const QString path = ui.openFileName(&main, csvFolder(s), csvFilter(), titleOf(s.langText(txt::kImportChannels)));
    if (path.isEmpty())
        return false;
    // The folder is remembered even when reading or importing fails afterwards.
    lastCsvDir() = QFileInfo(path).absolutePath();
    QByteArray bytes;
    // Any read failure shows readFile's error text in a warning and stops before anything is
    // parsed.
    if (const Status st = readFile(path, bytes, 64 * 1024 * 1024); !st) {
        ui.prompt().ask(Prompt{txt::kFileCouldNotBe, {}, Buttons::Ok, Icon::Warning, {}, st.error});
        return false;
    }
    // YAML names take the whole-configuration path; every other name is read as channel CSV.
    if (exchange::isYamlName(path))
        return importConfiguration(main, bytes);
    ImportReportDialog dlg(
        s, [&](exchange::Numbering n) { return exchange::PlanChannelImport(bytes, s, WriteBackRules(), {n}); }, &main);
    // canApply is checked again, so accepting a dialog with no rows taken changes nothing.
    if (ui.execDialog(dlg) != QDialog::Accepted || !dlg.canApply())
        return false;
    // A copy of the last plan, which is the one for the numbering shown when OK was pressed.
    const exchange::ImportPlan plan = dlg.plan();
    // The open windows show the old channels: they are closed and the table
    // opens again on the new ones.
    main.closeAllWindows();
    exchange::ApplyChannelImport(s, plan);
    emit s.notifier().documentReplaced();
    main.OpenChild(QLatin1String(win::ChannelTable));
    main.showTitle();
    return true;
}

bool exportChannels(MainWindow &main)
{
    AppState &s = main.state();
    UiServices &ui = main.ui();
    main.commitOpenEditors();
    // The suggestion is the document's base name plus ".csv"; for example, "radio.dat" gives
    // "radio.csv", and a YAML export starts from this name too.
    const QString name = QFileInfo(s.doc.filePath).completeBaseName() + QStringLiteral(".csv");
    const QString path = ui.saveFileName(&main, QDir(csvFolder(s)).filePath(name), csvFilter());
    if (path.isEmpty())
        return false;
    lastCsvDir() = QFileInfo(path).absolutePath();
    // The chosen name decides the format: YAML holds the whole configuration, anything else only
    // the channels as CSV.
    const QByteArray bytes = exchange::isYamlName(path) ? exchange::toYaml(s.WorkData, s, WriteBackRules())
                                                        : exchange::ExportChannelsCsv(s);
    // A failed write shows its error text and returns false.
    if (const Status st = writeFileAtomically(path, bytes); !st) {
        ui.prompt().ask(Prompt{txt::kFileCouldNotBe, {}, Buttons::Ok, Icon::Warning, {}, st.error});
        return false;
    }
    return true;
}

} // namespace lx
