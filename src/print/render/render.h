#pragma once
// Draws report pages on a paged paint device (a printer or a PDF writer) and
// writes PDF files. Needs a QGuiApplication for the fonts.

#include "model/status.h"
#include "print/printreport.h"

#include <QFont>

class QPagedPaintDevice;
class QPaintDevice;

namespace lx::print {

QFont reportFont(double pointSize, bool bold);

// Measures with the fonts the pages are drawn with on the given device.
class QtTextMetrics : public TextMetrics {
public:
    explicit QtTextMetrics(QPaintDevice *device) : device_(device) {}
    double width(const QString &text, double pointSize, bool bold) const override;
    double lineHeight(double pointSize) const override;

private:
    QPaintDevice *device_;
};

// The printable area of a device in points; its painter draws from the area's
// top-left corner.
PageSize printableSize(const QPagedPaintDevice &device);

// Draws every page of the report, starting a new device page between them.
Status renderReport(const Report &report, QPagedPaintDevice &device);

// Lays out the report for an A4 page and writes it as a PDF. The file is
// replaced only when the whole document was made.
Status writeReportPdf(const ReportInput &in, const PrintSelection &sel, const QString &path,
                      int *pageCount = nullptr);

} // namespace lx::print
