#pragma once
// Draws report pages on a paged paint device (a printer or a PDF writer) and
// writes PDF files. Needs a QGuiApplication for the fonts.

#include "model/status.h"
#include "print/pagesetup.h"
#include "print/printreport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>

#include <memory>

class QPagedPaintDevice;
class QPaintDevice;

namespace lx::print {

QFont reportFont(double pointSize, bool bold);

// The paper and margins of a page set-up, for a printer or a PDF writer.
QPageLayout pageLayout(const PageSetup &setup);

// Measures with the fonts the pages are drawn with on the given device.
class QtTextMetrics : public TextMetrics {
public:
    explicit QtTextMetrics(QPaintDevice *device);
    ~QtTextMetrics() override;
    double width(const QString &text, double pointSize, bool bold) const override;
    double lineHeight(double pointSize) const override;
    // The distance from the top of a line to its baseline.
    double ascent(double pointSize, bool bold) const;

private:
    const QFontMetricsF &metrics(double pointSize, bool bold) const;

    QPaintDevice *device_;
    double pointsPerPixelX_;
    double pointsPerPixelY_;
    mutable QHash<qint64, std::shared_ptr<QFontMetricsF>> cache_;
};

// The printable area of a device in points; its painter draws from the area's
// top-left corner.
PageSize printableSize(const QPagedPaintDevice &device);

// Draws every page of the report, starting a new device page between them.
Status renderReport(const Report &report, QPagedPaintDevice &device);

// Lays out the report for the page set-up and writes it as a PDF. The file is
// replaced only when the whole document was made.
Status writeReportPdf(const ReportInput &in, const PrintSelection &sel, const PageSetup &setup,
                      const QString &path, int *pageCount = nullptr);

} // namespace lx::print
