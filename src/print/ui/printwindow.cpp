/*
 * Runs the print selection dialog: one tick box per report part, kept in a program-wide selection,
 * with buttons to tick or clear all, set up the page, preview and print. Printing and the preview
 * both read the configuration into a ReportInput, lay it out with buildReport for the printer's
 * printable size and font metrics, and draw it with renderReport. The preview keeps its last
 * laid-out pages in preview_, so its Save as PDF action writes exactly what was shown. The printer
 * and the selection are function-local statics, so their set-up outlives each dialog.
 */
#include "print/ui/printwindow.h"
#include "model/textids.h"

#include "print/render/render.h"
#include "state/appstate.h"
#include "shell/ui/dialogkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/uiservices.h"
#include "state/fileio.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace lx {

using namespace lx::print;

// Ticks the channel, function, FM, DTMF and embedded message parts; the form-only and local
// information entries keep PrintSelection's default.
PrintSelection initialPrintSelection()
{
    PrintSelection sel;
    for (int i : {ItemChannels, ItemFunctions, ItemFm, ItemDtmf, ItemEmbMsg})
        sel.item[std::size_t(i)] = true;
    return sel;
}

PrintSelection &printSelection()
{
    // Built once on the first call; a dialog opened later starts from the ticks the last one left.
    static PrintSelection sel = initialPrintSelection();
    return sel;
}

QPrinter &sharedPrinter()
{
    // Created on the first call and reused after that, so page set-up changes made in one dialog
    // carry over to the next.
    static std::unique_ptr<QPrinter> printer;
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The same paper and margins as the command-line tool's reports.
        PageSetup setup;
        setup.paper = defaultPaper(QLocale::system());
        printer->setPageLayout(pageLayout(setup));
    }
    return *printer;
}

PrintWindow::PrintWindow(MainWindow &main, QPrinter *printer)
    : QDialog(&main), main_(main), printer_(printer ? printer : &sharedPrinter())
{
    setObjectName(QLatin1String(win::PrintList));
    const int lang = main.state().language.number;
    setWindowTitle(printText(PrintText::Caption, lang));

    auto *grid = new QGridLayout;
    // Channel information with its "form only" sub-choice first, then the others.
    static const int order[kPrintItems] = {ItemChannels, ItemChannelFormOnly, ItemFunctions, ItemFm,
                                           ItemDtmf,     ItemEmbMsg,          ItemLocalInfo};
    // Rows follow order[] rather than item ids, so the form-only box sits under the channel box;
    // checks_ is still indexed by item id.
    for (int row = 0; row < kPrintItems; ++row) {
        const int i = order[row];
        auto *c = new QCheckBox(itemText(i, lang), this);
        c->setObjectName(arrayName("Check1", i));
        c->setChecked(printSelection().item[std::size_t(i)]);
        // Only user clicks reach onCheck, because setChecked does not emit clicked; setAll
        // therefore writes the selection itself.
        connect(c, &QCheckBox::clicked, this, [this, i](bool on) { onCheck(i, on); });
        checks_[i] = c;
        // A part the radio does not have is not offered, as its window is not.
        c->setVisible(itemOffered(main.state(), i));
        // The form-only box takes column 1 with a span of one, which indents it; every other box
        // spans both columns from column 0.
        grid->addWidget(c, row, i == ItemChannelFormOnly ? 1 : 0, 1, i == ItemChannelFormOnly ? 1 : 2);
    }
    grid->setColumnMinimumWidth(0, twips(300));

    auto *side = new QVBoxLayout;
    auto button = [&](const char *name, PrintText t) {
        auto *b = new QPushButton(printText(t, lang), this);
        b->setObjectName(QLatin1String(name));
        side->addWidget(b);
        return b;
    };
    connect(button("CommandSelAll", PrintText::SelectAll), &QPushButton::clicked, this, [this] { setAll(true); });
    connect(button("CommandClrAll", PrintText::ClearAll), &QPushButton::clicked, this, [this] { setAll(false); });
    connect(button("CommandSet", PrintText::Set), &QPushButton::clicked, this, &PrintWindow::onSet);
    auto *preview = new QPushButton(main.state().langText(txt::kPreview), this);
    preview->setObjectName(QStringLiteral("CommandPreview"));
    side->addWidget(preview);
    connect(preview, &QPushButton::clicked, this, &PrintWindow::printPreview);
    side->addStretch();

    auto *top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(side);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(addOkCancelRow(this, main.state()));
    // OK prints first and closes only when printing went ahead.
    auto *ok = findChild<QPushButton *>(QStringLiteral("CommandOK"));
    // The stock accept is removed so that a cancelled or failed print leaves the dialog open; onOk
    // calls accept itself.
    disconnect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ok, &QPushButton::clicked, this, &PrintWindow::onOk);
    applyEnabling();
}

void PrintWindow::onCheck(int i, bool on)
{
    printSelection().item[std::size_t(i)] = on;
    applyEnabling();
}

void PrintWindow::applyEnabling()
{
    // Disabling keeps the form-only tick, so it takes effect again once channels are ticked.
    checks_[ItemChannelFormOnly]->setEnabled(checks_[ItemChannels]->isChecked());
}

void PrintWindow::setAll(bool on)
{
    for (int i = 0; i < kPrintItems; ++i) {
        // Select all never ticks a part the radio lacks, so hidden boxes stay clear.
        const bool tick = on && itemOffered(main_.state(), i);
        checks_[i]->setChecked(tick);
        printSelection().item[std::size_t(i)] = tick;
    }
    applyEnabling();
}

void PrintWindow::onSet()
{
    // Edits the shared printer's layout in place; the next preview or print uses it.
    QPageSetupDialog dlg(printer_, this);
    dlg.setObjectName(QStringLiteral("PageSetupDialog"));
    main_.ui().execDialog(dlg);
}

PrintSelection PrintWindow::selection() const
{
    // What the boxes show, whatever set them, of the parts on offer.
    PrintSelection sel;
    for (int i = 0; i < kPrintItems; ++i)
        sel.item[std::size_t(i)] = checks_[i]->isChecked() && itemOffered(main_.state(), i);
    return sel;
}

bool PrintWindow::warnIfNothingSelected()
{
    if (selection().any())
        return false;
    main_.ui().prompt().ask(
        Prompt{0, printText(PrintText::NothingSelected, main_.state().language.number), Buttons::Ok, Icon::Warning, {}});
    return true;
}

void PrintWindow::onOk()
{
    // Callers stop when this returns true; the warning has only an OK button.
    if (warnIfNothingSelected())
        return;
    if (printReport())
        accept();
}

bool PrintWindow::printPreview()
{
    if (warnIfNothingSelected())
        return false;
    AppState &s = main_.state();
    // Read once: the preview lays the pages out again at every zoom or page
    // set-up change, and a missing tone list is told only once.
    const ReportInput in = reportInputFrom(s, loadToneList(s, &main_.ui().prompt()));
    const PrintSelection sel = selection();

    QPrintPreviewDialog dlg(printer_, this);
    dlg.setObjectName(QStringLiteral("PrintPreviewDialog"));
    dlg.setWindowTitle(s.langText(txt::kPrintPreview));
    // `in` is captured by reference, which holds because dlg runs modally inside this function;
    // every repaint rebuilds preview_ for the printer's current paper and resolution, so a later
    // PDF save matches the last drawn pages.
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this, &in, sel](QPrinter *p) {
        const QtTextMetrics metrics(p);
        preview_ = buildReport(in, sel, printableSize(*p), metrics);
        renderReport(preview_, *p);
    });
    // The preview's own print button reaches the printer dialog (and its
    // print-to-file); saving as PDF is one click here.
    if (auto *bar = dlg.findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *save = bar->addAction(s.langText(txt::kSaveAsPDF));
        save->setObjectName(QStringLiteral("actSavePdf"));
        connect(save, &QAction::triggered, &dlg, [this, &dlg] {
            // The suggested name is the document's base name with .pdf, e.g. "a.cfg" becomes
            // "a.pdf".
            const QString start = QFileInfo(main_.state().doc.filePath).completeBaseName() + QStringLiteral(".pdf");
            const QString path = main_.ui().saveFileName(&dlg, start, QStringLiteral("PDF (*.pdf)"));
            // An empty path means the save dialog was cancelled, so nothing is written.
            if (path.isEmpty())
                return;
            if (const Status st = savePreviewPdf(path); !st)
                tellText(&main_.ui().prompt(), st.error, Icon::Critical);
        });
    }
    main_.ui().execDialog(dlg);
    return true;
}

Status PrintWindow::savePreviewPdf(const QString &path) const
{
    // The PDF is built in memory, so a failed render returns before any file is touched.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // Resolution and layout come from the printer the preview drew on, so the pages keep the
        // positions laid out for it.
        pdf.setResolution(printer_->resolution());
        pdf.setPageLayout(printer_->pageLayout());
        pdf.setCreator(QStringLiteral("lx904p"));
        pdf.setTitle(printText(PrintText::ReportTitle, main_.state().language.number));
        if (const Status st = renderReport(preview_, pdf); !st)
            return st;
    }
    return writeFileAtomically(path, buffer.data());
}

bool PrintWindow::printReport()
{
    QPrintDialog dlg(printer_, this);
    dlg.setObjectName(QStringLiteral("PrintDialog"));
    // A cancelled printer dialog returns before the configuration or tone list is read.
    if (main_.ui().execDialog(dlg) != QDialog::Accepted)
        return false;

    AppState &s = main_.state();
    const ReportInput in = reportInputFrom(s, loadToneList(s, &main_.ui().prompt()));
    const QtTextMetrics metrics(printer_);
    // The layout uses the printable size and fonts of the printer just chosen in the dialog.
    const Report report = buildReport(in, selection(), printableSize(*printer_), metrics);
    const Status st = renderReport(report, *printer_);
    if (!st) {
        // The reason is shown here; the false result keeps the dialog open through onOk.
        tellText(&main_.ui().prompt(), st.error, Icon::Critical);
        return false;
    }
    return true;
}

void registerPrint(MainWindow &main)
{
    // Each open builds a fresh PrintWindow on the main window; the ticks survive through
    // printSelection().
    main.registerWindow(QLatin1String(win::PrintList), [](MainWindow &m) -> QWidget * { return new PrintWindow(m); },
                        true);
}

} // namespace lx
