#pragma once
// The printed report as a description of pages: positioned texts and lines in
// points (1/72 inch) from the top-left corner of the printable area. No printer
// or painter is involved here; the render library draws these pages on a
// printer or into a PDF.

#include <QList>
#include <QString>

namespace lx::print {

enum class Align { Left, Center, Right };

struct TextItem {
    double x = 0;          // left edge, centre or right edge, by `align`
    double y = 0;          // top of the text line
    QString text;
    double pointSize = 10;
    bool bold = false;
    Align align = Align::Left;
    double maxWidth = 0;   // > 0: the renderer shortens a longer text to fit
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0.5;
};

struct Page {
    QList<TextItem> texts;
    QList<LineItem> lines;
};

struct PageSize {
    double width = 595.0 - 2 * 42.5;    // A4 less 15 mm margins
    double height = 842.0 - 2 * 42.5;
};

struct Report {
    PageSize size;
    QList<Page> pages;
};

// Text measurement for the layout. The render library measures with the fonts
// it draws with; tests and the core default use fixed per-character widths.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double width(const QString &text, double pointSize, bool bold) const = 0;
    virtual double lineHeight(double pointSize) const = 0;
};

class FixedMetrics : public TextMetrics {
public:
    // Wide (CJK) characters take a full em, the others a little over half.
    double width(const QString &text, double pointSize, bool bold) const override;
    double lineHeight(double pointSize) const override { return pointSize * 1.2; }
};

} // namespace lx::print
