/*
 * Edits the eleven test-data bytes on copy_, a copy of the state's working test data taken at
 * construction. The boxes show copy_ through showCopy and write back through takeBoxes. Load
 * replaces copy_ from a .ted file, and Save writes the boxes to one. Only accept puts copy_ into
 * the state, so Cancel and a saved file both leave the state untouched. Enter in a box moves to
 * the next control, and focusing a box selects its text.
 */
#include "editors/ui/testdatadialog.h"
#include "editors/testdatarules.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/textinput.h"
#include "shell/ui/uiservices.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lx {

namespace {

// Fixed texts: the factory reads them as they are, whatever the language.
const char *const kLabels[TestDataDialog::kBoxes] = {
    "Freq",          "PowerH",         "PowerM",         "PowerL",
    "发射音频频偏",  "DTMF 频偏",      "单音1.5K频偏",   "D017N频偏",
    "67.0Hz频偏",    "136.5Hz频偏",    "254.1Hz频偏",
};

} // namespace

TestDataDialog::TestDataDialog(AppState &state, UiServices &ui, QWidget *parent)
    : QDialog(parent), state_(state), ui_(ui), copy_(state.factory.working)
{
    setObjectName(QLatin1String(win::TestData));

    auto *grid = new QGridLayout;
    for (int i = 0; i < kBoxes; ++i) {
        // The labels keep these fixed texts; retranslate never touches them.
        auto *label = new QLabel(QString::fromUtf8(kLabels[i]), this);
        label->setObjectName(arrayName("Label1", i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *box = new QLineEdit(this);
        box->setObjectName(arrayName("Text1", i));
        makeToolTextBox(box);
        // Digits only, at most three, so a box holds 0..999 before takeBoxes turns it into a Byte.
        setInputKind(box, InputKind::Digits);
        box->setMaxLength(3);
        // The dialog filters each box's key and focus events; see eventFilter.
        box->installEventFilter(this);
        label->setBuddy(box);
        connect(box, &QLineEdit::textChanged, this, [box](const QString &t) {
            // Leading zeros go and an emptied box shows 0 at once.
            const QString shown = testDataBoxText(t);
            // The text is set back only when it differs, so the handler does not set an unchanged
            // text.
            if (shown != t)
                box->setText(shown);
        });
        boxes_[i] = box;
        // Six rows per column pair: boxes 0..5 go in grid columns 0-1, and boxes 6..10 in columns
        // 2-3.
        grid->addWidget(label, i % 6, (i / 6) * 2);
        grid->addWidget(box, i % 6, (i / 6) * 2 + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    load_ = new QPushButton(this);
    load_->setObjectName(arrayName("Command1", 0));
    // Neither button becomes the default button when it has the focus.
    load_->setAutoDefault(false);
    save_ = new QPushButton(this);
    save_->setObjectName(arrayName("Command1", 1));
    save_->setAutoDefault(false);
    connect(load_, &QPushButton::clicked, this, &TestDataDialog::loadFile);
    connect(save_, &QPushButton::clicked, this, &TestDataDialog::saveFile);

    auto *row = addOkCancelRow(this, state_);
    // Both inserts go at position 0, so the row reads Load, Save, then the buttons addOkCancelRow
    // placed.
    row->insertWidget(0, save_);
    row->insertWidget(0, load_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(row);

    retranslate();
    showCopy();
}

void TestDataDialog::retranslate()
{
    // These few texts follow the language number, not the language files.
    const bool chinese = state_.language.number == 2;
    setWindowTitle(chinese ? QStringLiteral("测试数据") : QStringLiteral("Test Data"));
    load_->setText(chinese ? QStringLiteral("加载(&L)") : QStringLiteral("&Load"));
    save_->setText(chinese ? QStringLiteral("保存(&S)") : QStringLiteral("&Save"));
    SetCommonCaptions(this, state_, CommonButtons::OkCancel);
}

QString TestDataDialog::fileFilter() const
{
    const bool chinese = state_.language.number == 2;
    // The description changes with the language; the pattern is *.ted in both.
    return (chinese ? QStringLiteral("测试数据文件") : QStringLiteral("Test Data File")) + QStringLiteral(" (*.ted)");
}

void TestDataDialog::showCopy()
{
    // Each byte is shown in decimal.
    for (int i = 0; i < kBoxes; ++i)
        boxes_[i]->setText(QString::number(copy_[std::size_t(i)]));
}

void TestDataDialog::takeBoxes()
{
    for (int i = 0; i < kBoxes; ++i)
        copy_[std::size_t(i)] = Byte(testDataBoxValue(boxes_[i]->text()));
}

QString TestDataDialog::dataFilePath() const
{
    // A configuration without a file of its own yet is proposed in the home folder.
    const QFileInfo fi(state_.doc.filePath);
    // A relative path such as "radio.dat" becomes radio.dat in the home folder; an absolute path
    // is returned as it is.
    return fi.isAbsolute() ? fi.absoluteFilePath() : QDir::home().filePath(fi.fileName());
}

void TestDataDialog::loadFile()
{
    // The file dialog opens in the folder of the data path.
    const QString path = ui_.openFileName(this, QFileInfo(dataFilePath()).absolutePath(), fileFilter());
    if (path.isEmpty())
        return;
    // A missing or short file changes nothing; there is no message.
    if (ReadTedFile(path, copy_))
        showCopy();
}

void TestDataDialog::saveFile()
{
    // The boxes go into copy_ first so the file gets what is shown. copy_ is not the state, so
    // saving alone leaves the working data as it was.
    takeBoxes();
    // The chosen name passes through tedSavePath; an empty result ends the save.
    const QString path = tedSavePath(ui_.saveFileName(this, tedSaveProposal(dataFilePath()), fileFilter()));
    if (path.isEmpty())
        return;
    const bool chinese = state_.language.number == 2;
    // Never over a data file: its first 16 bytes would be replaced.
    if (!tedSaveTargetSafe(path)) {
        Prompt p;
        p.text = chinese ? QStringLiteral("测试数据未保存：该文件是数据文件或长于16字节的其他文件，"
                                          "保存会覆盖它的开头。请选择以 .ted 结尾的文件名。")
                         : QStringLiteral("The test data was not saved: this file is a data file or another "
                                          "file longer than 16 bytes, and saving would overwrite its start. "
                                          "Choose a name ending in .ted.");
        p.icon = Icon::Warning;
        p.detail = QDir::toNativeSeparators(path);
        // The warning shows the path with native separators, and nothing is written.
        ui_.prompt().ask(p);
        return;
    }
    // A failed write is reported as critical; copy_ keeps the values.
    if (!WriteTedFile(path, copy_)) {
        Prompt p;
        p.text = chinese ? QStringLiteral("测试数据未保存：无法写入该文件。")
                         : QStringLiteral("The test data was not saved: the file could not be written.");
        p.icon = Icon::Critical;
        p.detail = QDir::toNativeSeparators(path);
        ui_.prompt().ask(p);
    }
}

void TestDataDialog::accept()
{
    // The boxes are taken first, so values typed since the last load or save are kept.
    takeBoxes();
    state_.factory.working = copy_;
    QDialog::accept();
}

bool TestDataDialog::eventFilter(QObject *obj, QEvent *ev)
{
    // Only line edits are handled; the dialog installs this filter on its boxes alone.
    auto *box = qobject_cast<QLineEdit *>(obj);
    if (box && ev->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(ev)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is consumed, so it never reaches the dialog's default button.
            focusNextChild();
            return true;
        }
    } else if (box && ev->type() == QEvent::FocusIn) {
        // After the click that gave the focus has placed the cursor.
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    // Every other event goes on as usual.
    return QDialog::eventFilter(obj, ev);
}

} // namespace lx
