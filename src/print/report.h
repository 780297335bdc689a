#pragma once
// The printed report as a description of pages: text boxes and lines in points
// (1/72 inch) from the top-left corner of the printable area. No printer or
// painter is involved here; the render library draws these pages on a printer
// or into a PDF. Every text box is as wide as the widest of its lines and as
// tall as its lines, so the layout can be checked without drawing it.

#include <QList>
#include <QString>
#include <QStringList>

namespace lx::print {

enum class Align { Left, Center, Right };

struct TextItem {
    // The box, from the top-left corner of the printable area.
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    QString text;       // the whole text
    QStringList lines;  // the text as printed, one entry per line
    double pointSize = 10;
    bool bold = false;
    Align align = Align::Left;   // of each line within the box

    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0.5;
};

struct Page {
    QList<TextItem> texts;
    QList<LineItem> lines;
};

// The printable area in points.
struct PageSize {
    double width = 0;
    double height = 0;
};

struct Report {
    PageSize size;
    QList<Page> pages;
};

// Text measurement for the layout. The render library measures with the fonts
// it draws with; tests of the page structure use fixed per-character widths.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double width(const QString &text, double pointSize, bool bold) const = 0;
    // The height of one line of text, from the top of its box to the next line.
    virtual double lineHeight(double pointSize) const = 0;
};

class FixedMetrics : public TextMetrics {
public:
    // Wide (CJK) characters take a full em, the others a little over half.
    double width(const QString &text, double pointSize, bool bold) const override;
    double lineHeight(double pointSize) const override { return pointSize * 1.15; }
};

} // namespace lx::print
