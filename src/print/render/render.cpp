/*
 * Paints a laid-out report onto a Qt paged device and writes it as a PDF file. Layout works in
 * points; QtTextMetrics turns font metrics from device pixels into points using the device's
 * logical DPI, caching them by size and weight, and drawPage scales points back to pixels.
 * writeReportPdf lays out and draws with metrics from the same PDF writer, so both steps measure
 * text alike, and it renders into memory before touching the file.
 */
#include "print/render/render.h"
#include "state/fileio.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace lx::print {

QFont reportFont(double pointSize, bool bold)
{
    // Arial's metrics (Liberation Sans) where installed, as the reports of the
    // radio's first programming tool were; CJK text falls back to a font that
    // has it.
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setKerning(false);
    return f;
}

QPageLayout pageLayout(const PageSetup &setup)
{
    const QPageSize size(setup.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    const double m = setup.marginMm;
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

QtTextMetrics::QtTextMetrics(QPaintDevice *device)
    : device_(device), pointsPerPixelX_(72.0 / device->logicalDpiX()), pointsPerPixelY_(72.0 / device->logicalDpiY())
{
}

QtTextMetrics::~QtTextMetrics() = default;

const QFontMetricsF &QtTextMetrics::metrics(double pointSize, bool bold) const
{
    // Size in hundredths of a point, doubled, with bold in the low bit: 9.5 pt bold gives 950 * 2
    // + 1 = 1901.
    const qint64 key = qint64(std::lround(pointSize * 100)) * 2 + (bold ? 1 : 0);
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.insert(key, std::make_shared<QFontMetricsF>(reportFont(pointSize, bold), device_));
    // The cache holds shared pointers, so the returned reference stays valid when later inserts
    // grow the cache.
    return **it;
}

double QtTextMetrics::width(const QString &text, double pointSize, bool bold) const
{
    return metrics(pointSize, bold).horizontalAdvance(text) * pointsPerPixelX_;
}

double QtTextMetrics::lineHeight(double pointSize) const
{
    return metrics(pointSize, false).height() * pointsPerPixelY_;
}

double QtTextMetrics::ascent(double pointSize, bool bold) const
{
    return metrics(pointSize, bold).ascent() * pointsPerPixelY_;
}

PageSize printableSize(const QPagedPaintDevice &device)
{
    const QRectF r = device.pageLayout().paintRect(QPageLayout::Point);
    return PageSize{r.width(), r.height()};
}

static void drawPage(QPainter &p, const Page &page, QPaintDevice *dev, const QtTextMetrics &m)
{
    // Pixels per point, at 72 points an inch: at 600 dpi one point is about 8.33 pixels.
    const double kx = dev->logicalDpiX() / 72.0, ky = dev->logicalDpiY() / 72.0;
    for (const LineItem &l : page.lines) {
        QPen pen(Qt::black);
        // The line width is scaled by the vertical factor alone, whatever the line's direction.
        pen.setWidthF(l.width * ky);
        p.setPen(pen);
        p.drawLine(QPointF(l.x1 * kx, l.y1 * ky), QPointF(l.x2 * kx, l.y2 * ky));
    }
    p.setPen(Qt::black);
    for (const TextItem &t : page.texts) {
        p.setFont(reportFont(t.pointSize, t.bold));
        const double lh = m.lineHeight(t.pointSize), ascent = m.ascent(t.pointSize, t.bold);
        for (qsizetype i = 0; i < t.lines.size(); ++i) {
            const QString &s = t.lines.at(i);
            const double w = m.width(s, t.pointSize, t.bold);
            double x = t.x;
            // Alignment uses the measured width inside the column width t.w: with t.w 100 and a
            // text 40 wide, centring adds 30 to x; left alignment keeps x.
            if (t.align == Align::Center)
                x += (t.w - w) / 2;
            else if (t.align == Align::Right)
                x += t.w - w;
            // Each wrapped line sits one line height below the previous one, and the baseline is
            // the line's top plus the ascent.
            p.drawText(QPointF(x * kx, (t.y + i * lh + ascent) * ky), s);
        }
    }
}

Status renderReport(const Report &report, QPagedPaintDevice &device)
{
    const QtTextMetrics metrics(&device);
    QPainter p;
    if (!p.begin(&device))
        return Status::failure(QStringLiteral("cannot start printing"));
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        // The first page is open once the painter begins; only later pages need newPage.
        if (i > 0 && !device.newPage()) {
            p.end();
            return Status::failure(QStringLiteral("cannot start page %1").arg(i + 1));
        }
        drawPage(p, report.pages.at(i), &device, metrics);
    }
    if (!p.end())
        return Status::failure(QStringLiteral("cannot finish printing"));
    return Status::success();
}

Status writeReportPdf(const ReportInput &in, const PrintSelection &sel, const PageSetup &setup, const QString &path,
                      int *pageCount)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    Report report;
    {
        QPdfWriter pdf(&buf);
        pdf.setCreator(QStringLiteral("lx904p"));
        pdf.setTitle(printText(PrintText::ReportTitle, in.language));
        pdf.setPageLayout(pageLayout(setup));
        const QtTextMetrics metrics(&pdf);
        report = buildReport(in, sel, printableSize(pdf), metrics);
        if (report.pages.isEmpty())
            return Status::failure(QStringLiteral("nothing selected to print"));
        const Status st = renderReport(report, pdf);
        if (!st)
            return st;
    }
    // The page count is set only on success, before the file is written.
    if (pageCount)
        *pageCount = int(report.pages.size());
    return writeFileAtomically(path, buf.data());
}

} // namespace lx::print
