/*
 * Lists the backup data files in the backups folder, and lets the user open one through the
 * supplied callback or compare it with the working configuration. fill loads each file into a
 * throwaway copy of the state to show its model and band, and stores the file path in column 0
 * under kPathRole; files, selectedPath and both actions read it back from there. Compare loads the
 * chosen file the same way and prints one line per difference plus a summary in a text pane that
 * stays hidden until a comparison succeeds.
 */
#include "shell/ui/backupswindow.h"
#include "exchange/diff.h"
#include "model/band.h"
#include "model/textids.h"
#include "shell/ui/dialogkit.h"
#include "state/appdir.h"
#include "state/appstate.h"
#include "state/datafile.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lx {

namespace {

// Item data role holding the full file path, always set on column 0.
constexpr int kPathRole = Qt::UserRole;

// "20261213-023512_LX904P_SN123": the time and the serial number of a backup's name.
void nameParts(const QString &base, QString &when, QString &serial)
{
    // Group 1 is the stamp, group 2 (text up to the next underscore) is skipped, and group 3 is
    // everything after the second underscore; "20261213-023512_LX904P_SN123" gives
    // "20261213-023512", "LX904P" and "SN123".
    static const QRegularExpression re(QStringLiteral("^(\\d{8}-\\d{6})(?:_([^_]*))?(?:_(.*))?$"));
    const auto m = re.match(base);
    // A name that does not match leaves both outputs as the caller set them, so fill keeps the
    // modification time and an empty serial.
    if (!m.hasMatch())
        return;
    // "20261213-023512" becomes "2026-12-13 02:35:12"; a stamp that is not a real date gives an
    // empty string.
    when = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss")).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    serial = m.captured(3);
}

} // namespace

// state_ is held by reference, so the state must outlive this dialog.
BackupsWindow::BackupsWindow(const AppState &state, std::function<bool(const QString &)> open, QWidget *parent)
    : QDialog(parent), state_(state), open_(std::move(open))
{
    setObjectName(QStringLiteral("FrmBackups"));
    setWindowTitle(text(txt::kBackups30530));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListBackups"));
    list_->setAccessibleName(text(txt::kBackups30530));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({text(txt::kDate), text(txt::kModel30532), text(txt::kBand30533), text(txt::kSerialNumber)});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &BackupsWindow::openSelected);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("LabelNote"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);

    differences_ = new QPlainTextEdit(this);
    differences_->setObjectName(QStringLiteral("TextDifferences"));
    differences_->setAccessibleName(text(txt::kDifferencesFromTheOpen));
    differences_->setReadOnly(true);
    differences_->setTabChangesFocus(true);
    // Stays hidden until compareSelected has a result to show.
    differences_->hide();

    openButton_ = new QPushButton(text(txt::kOpen30535), this);
    openButton_->setObjectName(QStringLiteral("CommandOpen"));
    compareButton_ = new QPushButton(text(txt::kCompare), this);
    compareButton_->setObjectName(QStringLiteral("CommandCompare"));
    // Compare and Close are not auto-default, so focusing them never makes them the button that
    // Enter presses.
    compareButton_->setAutoDefault(false);
    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("CommandClose"));
    close->setAutoDefault(false);
    SetCommonCaptions(this, state_, CommonButtons::Close);
    connect(openButton_, &QPushButton::clicked, this, &BackupsWindow::openSelected);
    connect(compareButton_, &QPushButton::clicked, this, &BackupsWindow::compareSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(openButton_);
    buttons->addWidget(compareButton_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(note_);
    layout->addWidget(differences_, 1);
    layout->addLayout(buttons);

    fill();
    resize(640, 420);
}

QString BackupsWindow::text(int id) const
{
    // Language texts can hold CRLF breaks; headers, titles and captions need a single line, so
    // each break becomes a space.
    return state_.langText(id).replace(QLatin1String("\r\n"), QLatin1String(" "));
}

void BackupsWindow::fill()
{
    list_->clear();
    const QDir dir(backupsFolder(state_));
    // Newest first: the names begin with the time they were kept.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.dat")}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::Reversed);
    // Reverse name order is newest first only for names that start with the stamp; other .dat
    // files sort among them by name.
    for (const QFileInfo &fi : files) {
        // Fallbacks for a name without a stamp: the file's modification time and no serial.
        QString when = fi.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), serial;
        nameParts(fi.completeBaseName(), when, serial);
        // A copy of the state, so reading a backup's model and band leaves the open configuration
        // untouched.
        AppState s(state_);
        QString model, band;
        // Any outcome other than Loaded still lists the file, with "?" as the model and an empty
        // band.
        if (LoadDataFile(s, fi.filePath(), nullptr, [](const QString &) { return false; }) == LoadOutcome::Loaded) {
            model = ModelDisplayName(s.band.modelName);
            band = s.band.BandText;
        } else {
            model = QStringLiteral("?");
        }
        auto *item = new QTreeWidgetItem(list_, {when, model, band, serial});
        item->setData(0, kPathRole, fi.filePath());
        item->setToolTip(0, fi.filePath());
    }
    // Selects the newest row so Open and Compare work at once.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    note_->setText(list_->topLevelItemCount() == 0 ? text(txt::kNoBackupsAreKept) : QString());
    // Both actions need a current row, so they are disabled while the list is empty.
    openButton_->setEnabled(list_->topLevelItemCount() > 0);
    compareButton_->setEnabled(list_->topLevelItemCount() > 0);
}

QStringList BackupsWindow::files() const
{
    QStringList out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        out << list_->topLevelItem(i)->data(0, kPathRole).toString();
    return out;
}

void BackupsWindow::select(int row)
{
    // An out-of-range row gives a null item and leaves the current row unchanged.
    if (QTreeWidgetItem *item = list_->topLevelItem(row))
        list_->setCurrentItem(item);
}

QString BackupsWindow::selectedPath() const
{
    const QTreeWidgetItem *item = list_->currentItem();
    // With no current row the path is empty, which both actions treat as nothing to do.
    return item ? item->data(0, kPathRole).toString() : QString();
}

void BackupsWindow::openSelected()
{
    const QString path = selectedPath();
    // The window closes only when the callback reports the file was opened; otherwise the list
    // stays on screen.
    if (!path.isEmpty() && open_ && open_(path))
        accept();
}

void BackupsWindow::compareSelected()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // The backup loads into a copy of the state, as in fill, so the open configuration is only
    // read.
    AppState backup(state_);
    const auto lookup = [this](int id) { return state_.langText(id); };
    // A file that does not load reports that in the note and hides any earlier differences.
    if (LoadDataFile(backup, path, nullptr, [](const QString &) { return false; }) != LoadOutcome::Loaded) {
        note_->setText(text(txt::kThisFileIsNot));
        differences_->hide();
        return;
    }
    const QList<exchange::DiffLine> lines = exchange::DiffConfigurations(state_.WorkData, backup.WorkData, lookup);
    QString out;
    for (const exchange::DiffLine &l : lines)
        out += l.label + QStringLiteral(": ") + l.a + QStringLiteral(" | ") + l.b + QLatin1Char('\n');
    // The summary picks one of three messages: the same-configuration text for no differences, the
    // single-difference text for one, and the count text otherwise, which gets "5" when there are
    // five lines.
    out += exchange::render(lines.isEmpty()       ? exchange::Message{exchange::kDiffSame, {}}
                            : lines.size() == 1 ? exchange::Message{exchange::kDiffOne, {}}
                                                : exchange::Message{exchange::kDiffCount, {QString::number(lines.size())}},
                            lookup);
    note_->setText(text(txt::kDifferencesFromTheOpen));
    differences_->setPlainText(out);
    differences_->show();
}

} // namespace lx
