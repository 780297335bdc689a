#include "print/render/render.h"
#include "state/fileio.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace lx::print {

QFont reportFont(double pointSize, bool bold)
{
    QFont f;
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

static double pointsPerPixelX(const QPaintDevice *d) { return 72.0 / d->logicalDpiX(); }
static double pointsPerPixelY(const QPaintDevice *d) { return 72.0 / d->logicalDpiY(); }

double QtTextMetrics::width(const QString &text, double pointSize, bool bold) const
{
    const QFontMetricsF fm(reportFont(pointSize, bold), device_);
    return fm.horizontalAdvance(text) * pointsPerPixelX(device_);
}

double QtTextMetrics::lineHeight(double pointSize) const
{
    const QFontMetricsF fm(reportFont(pointSize, false), device_);
    return fm.lineSpacing() * pointsPerPixelY(device_);
}

PageSize printableSize(const QPagedPaintDevice &device)
{
    const QRectF r = device.pageLayout().paintRect(QPageLayout::Point);
    return PageSize{r.width(), r.height()};
}

static void drawPage(QPainter &p, const Page &page, QPaintDevice *dev)
{
    const double kx = dev->logicalDpiX() / 72.0, ky = dev->logicalDpiY() / 72.0;
    for (const LineItem &l : page.lines) {
        QPen pen(Qt::black);
        pen.setWidthF(l.width * kx);
        p.setPen(pen);
        p.drawLine(QPointF(l.x1 * kx, l.y1 * ky), QPointF(l.x2 * kx, l.y2 * ky));
    }
    p.setPen(Qt::black);
    for (const TextItem &t : page.texts) {
        const QFont f = reportFont(t.pointSize, t.bold);
        p.setFont(f);
        const QFontMetricsF fm(f, dev);
        QString s = t.text;
        if (t.maxWidth > 0 && fm.horizontalAdvance(s) > t.maxWidth * kx)
            s = fm.elidedText(s, Qt::ElideRight, t.maxWidth * kx);
        const double w = fm.horizontalAdvance(s);
        double x = t.x * kx;
        if (t.align == Align::Center)
            x -= w / 2;
        else if (t.align == Align::Right)
            x -= w;
        p.drawText(QPointF(x, t.y * ky + fm.ascent()), s);
    }
}

Status renderReport(const Report &report, QPagedPaintDevice &device)
{
    QPainter p;
    if (!p.begin(&device))
        return Status::failure(QStringLiteral("cannot start printing"));
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            p.end();
            return Status::failure(QStringLiteral("cannot start page %1").arg(i + 1));
        }
        drawPage(p, report.pages.at(i), &device);
    }
    if (!p.end())
        return Status::failure(QStringLiteral("cannot finish printing"));
    return Status::success();
}

Status writeReportPdf(const ReportInput &in, const PrintSelection &sel, const QString &path, int *pageCount)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    Report report;
    {
        QPdfWriter pdf(&buf);
        pdf.setCreator(QStringLiteral("lx904p"));
        pdf.setTitle(printText(PrintText::ReportTitle, in.language));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
        const QtTextMetrics metrics(&pdf);
        report = buildReport(in, sel, printableSize(pdf), metrics);
        if (report.pages.isEmpty())
            return Status::failure(QStringLiteral("nothing selected to print"));
        const Status st = renderReport(report, pdf);
        if (!st)
            return st;
    }
    if (pageCount)
        *pageCount = int(report.pages.size());
    return writeFileAtomically(path, buf.data());
}

} // namespace lx::print
