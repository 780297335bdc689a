#pragma once
// The print selection dialog: the parts of the configuration to print, the
// printer set-up, the report on the chosen printer, and a preview of its pages
// that can print them or save them as PDF.

#include "model/status.h"
#include "print/printreport.h"

#include <QDialog>

class QCheckBox;
class QPrinter;

namespace lx {

class MainWindow;

// The dialog's ticks last while the program runs.
print::PrintSelection &printSelection();
// What the print list offers ticked the first time it opens: the parts of the
// configuration (the radio's own information only when asked for).
print::PrintSelection initialPrintSelection();
// The printer the dialog prints on; its set-up lasts while the program runs.
QPrinter &sharedPrinter();

class PrintWindow : public QDialog {
    Q_OBJECT
public:
    // `printer` defaults to the shared printer.
    explicit PrintWindow(MainWindow &main, QPrinter *printer = nullptr);

    // Asks for the printer, then prints the selected parts of the current
    // configuration. False when the printer dialog was cancelled or printing
    // failed (the reason has then been shown).
    bool printReport();

    // Shows the pages the printer would get, in the language and on the paper
    // of the printer set-up. False when nothing is selected (the warning shown).
    bool printPreview();
    // The pages the preview drew last.
    const print::Report &previewReport() const { return preview_; }
    // Writes those pages as a PDF on the preview's paper; the file is replaced
    // only when the whole document was made.
    Status savePreviewPdf(const QString &path) const;

    QCheckBox *check(int i) const { return checks_[i]; }

private:
    print::PrintSelection selection() const;
    void onCheck(int i, bool on);
    void onOk();
    bool warnIfNothingSelected();
    void onSet();
    void setAll(bool on);
    void applyEnabling();

    MainWindow &main_;
    QPrinter *printer_;
    QCheckBox *checks_[print::kPrintItems] = {};
    print::Report preview_;
};

// Makes the Print command of the main window open the dialog.
void registerPrint(MainWindow &main);

} // namespace lx
