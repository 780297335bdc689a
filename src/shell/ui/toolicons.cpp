/*
 * Turns a key into a pictogram drawn by code. drawerFor maps each known key to a function that
 * paints on a 24 by 24 grid, using shared colours, a pen helper and small shape helpers. toolIcon
 * wraps that function in a DrawnIcon engine. The engine scales the grid to the size a control asks
 * for, centres it in non-square sizes, fades it in the Disabled mode, and caches each size and
 * mode it has drawn. An unknown key yields a null QIcon.
 */
#include "shell/ui/toolicons.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>

namespace lx {

namespace {

const QColor kInk(0x33, 0x3a, 0x44);
const QColor kPaper(0xfa, 0xfa, 0xf7);
const QColor kBlue(0x2f, 0x6f, 0xc0);
const QColor kGreen(0x2e, 0x8b, 0x3e);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kAmber(0xe0, 0xa0, 0x30);

using Drawer = std::function<void(QPainter &)>;

// Every outline is drawn with round joins and caps; the default width is 1.4 grid units before
// scaling.
QPen ink(qreal w = 1.4, const QColor &c = kInk)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

void page(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    // The fold is 35% of the width: a page 14 wide has a 4.9 corner cut off, and the polyline then
    // draws the crease of that corner.
    const qreal fold = r.width() * 0.35;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawPolyline(QPolygonF{{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}});
}

// Draws n horizontal rules from x0 to x1 in a lighter ink, step apart from y0 down. Example:
// lines(p, 8, 16, 11, 3, 3.5) draws rules at y 11, 14.5 and 18.
void lines(QPainter &p, qreal x0, qreal x1, qreal y0, int n, qreal step)
{
    p.setPen(ink(1.1, kInk.lighter(160)));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x0, y0 + i * step), QPointF(x1, y0 + i * step));
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    p.setPen(ink(2.4, c));
    p.drawLine(from, to);
    // d is the unit direction and n its perpendicular, so from and to must differ. Example: from
    // (19,21) to (19,7) gives d = (0,-1) and n = (1,0), so the tip is at (19,5.5) and the base
    // corners are at (22.5,10.5) and (15.5,10.5).
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    // The tip reaches 1.5 past the end of the shaft, and the base sits 3.5 back and 3.5 to either
    // side.
    QPolygonF head{to + d * 1.5, to - d * 3.5 + n * 3.5, to - d * 3.5 - n * 3.5};
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(head);
}

// Draws a stroke rising 5 units from the body's top-left, the rounded body, a strip across the top
// 28% of its height, and a 2 by 2 grid of dots in the lower half. For a body 9 wide, the dot
// columns sit 2 and 4 units in from the left.
void radio(QPainter &p, const QRectF &body)
{
    p.setPen(ink(2));
    p.drawLine(QPointF(body.left() + 2.5, body.top()), QPointF(body.left() + 2.5, body.top() - 5));
    p.setPen(ink());
    p.setBrush(QColor(0x4a, 0x52, 0x5e));
    p.drawRoundedRect(body, 2, 2);
    p.setBrush(QColor(0xa8, 0xd8, 0xa0));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(body.left() + 1.5, body.top() + 2, body.width() - 3, body.height() * 0.28));
    p.setBrush(QColor(0xcc, 0xcc, 0xcc));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            p.drawEllipse(QRectF(body.left() + 2 + c * (body.width() - 7), body.top() + body.height() * 0.5 + r * 3.5, 2.5, 2.5));
}

// A framed sheet with four rules at y 7, 11, 15 and 19. The channel-list icons draw their badge or
// arrow over its right side.
void listRows(QPainter &p)
{
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawRect(QRectF(3, 3, 13, 18));
    lines(p, 5.5, 13.5, 7, 4, 4);
}

// Each known key gets its own painter, except NewFile and Page, which share one. The empty
// function returned at the end marks an unknown key for toolIcon.
Drawer drawerFor(const QString &key)
{
    if (key == QLatin1String("NewFile") || key == QLatin1String("Page"))
        return [](QPainter &p) {
            page(p, QRectF(5, 2.5, 14, 19));
            lines(p, 8, 16, 11, 3, 3.5);
        };
    if (key == QLatin1String("OpenFile"))
        return [](QPainter &p) {
            p.setPen(ink());
            p.setBrush(kAmber.darker(115));
            p.drawRoundedRect(QRectF(2.5, 5, 17, 14), 1.2, 1.2);
            p.setBrush(kAmber);
            p.drawPolygon(QPolygonF{{5, 10}, {22, 10}, {19.5, 19}, {2.5, 19}});
        };
    if (key == QLatin1String("SaveFile"))
        return [](QPainter &p) {
            p.setPen(ink());
            p.setBrush(kBlue);
            p.drawPolygon(QPolygonF{{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}});
            p.setBrush(kPaper);
            p.drawRect(QRectF(6.5, 3, 10, 6.5));
            p.drawRect(QRectF(6, 13, 12, 8));
            p.setBrush(kInk);
            p.drawRect(QRectF(13, 4.3, 2, 3.8));
        };
    if (key == QLatin1String("Print"))
        return [](QPainter &p) {
            p.setPen(ink());
            p.setBrush(kPaper);
            p.drawRect(QRectF(6.5, 2.5, 11, 7));
            p.setBrush(QColor(0x9a, 0xa2, 0xac));
            p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 1.5, 1.5);
            p.setBrush(kPaper);
            p.drawRect(QRectF(6.5, 14, 11, 7.5));
            lines(p, 8.5, 15.5, 17, 2, 2.5);
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawEllipse(QRectF(17.5, 10.5, 2, 2));
        };
    // Read and write share the handset at the same place and differ only in the arrow: green
    // running down-right for a read, red running up-left for a write.
    if (key == QLatin1String("ReadRadio"))
        return [](QPainter &p) {
            radio(p, QRectF(3, 7, 9, 15));
            arrow(p, QPointF(14, 6), QPointF(20.5, 15), kGreen);
        };
    if (key == QLatin1String("WriteRadio"))
        return [](QPainter &p) {
            radio(p, QRectF(3, 7, 9, 15));
            arrow(p, QPointF(21, 15), QPointF(15, 6.5), kRed);
        };
    if (key == QLatin1String("Radio"))
        return [](QPainter &p) { radio(p, QRectF(7, 6, 10, 16)); };
    if (key == QLatin1String("CommSet"))
        return [](QPainter &p) {
            p.setPen(ink());
            p.setBrush(QColor(0x9a, 0xa2, 0xac));
            p.drawPolygon(QPolygonF{{2.5, 7}, {21.5, 7}, {18.5, 17}, {5.5, 17}});
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            // Five dots at y 10.5 from x 6.5, then four at y 13.8 from x 7.9, all 2.75 apart, so
            // the second row falls between the first.
            for (int i = 0; i < 5; ++i)
                p.drawEllipse(QPointF(6.5 + i * 2.75, 10.5), 1, 1);
            for (int i = 0; i < 4; ++i)
                p.drawEllipse(QPointF(7.9 + i * 2.75, 13.8), 1, 1);
        };
    if (key == QLatin1String("CHCut"))
        return [](QPainter &p) {
            p.setPen(ink(1.6));
            p.drawLine(QPointF(8, 3), QPointF(16, 15));
            p.drawLine(QPointF(16, 3), QPointF(8, 15));
            p.setBrush(Qt::NoBrush);
            p.setPen(ink(1.8, kRed));
            p.drawEllipse(QPointF(6.5, 18), 3.2, 3.2);
            p.drawEllipse(QPointF(17.5, 18), 3.2, 3.2);
        };
    if (key == QLatin1String("CHCopy"))
        return [](QPainter &p) {
            page(p, QRectF(3, 2.5, 11, 14));
            page(p, QRectF(10, 7.5, 11, 14));
            lines(p, 12.5, 18.5, 14, 2, 3);
        };
    if (key == QLatin1String("CHPaste"))
        return [](QPainter &p) {
            p.setPen(ink());
            p.setBrush(kAmber);
            p.drawRoundedRect(QRectF(3.5, 4, 15, 18), 1.5, 1.5);
            p.setBrush(QColor(0x9a, 0xa2, 0xac));
            p.drawRoundedRect(QRectF(7.5, 2.5, 7, 4), 1, 1);
            page(p, QRectF(10, 9.5, 11, 12.5));
        };
    if (key == QLatin1String("CHInsert"))
        return [](QPainter &p) {
            listRows(p);
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawEllipse(QPointF(17.5, 16.5), 5, 5);
            p.setPen(ink(2, Qt::white));
            p.drawLine(QPointF(17.5, 13.5), QPointF(17.5, 19.5));
            p.drawLine(QPointF(14.5, 16.5), QPointF(20.5, 16.5));
        };
    if (key == QLatin1String("CHDelete"))
        return [](QPainter &p) {
            listRows(p);
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            p.drawEllipse(QPointF(17.5, 16.5), 5, 5);
            p.setPen(ink(2, Qt::white));
            p.drawLine(QPointF(15.3, 14.3), QPointF(19.7, 18.7));
            p.drawLine(QPointF(19.7, 14.3), QPointF(15.3, 18.7));
        };
    if (key == QLatin1String("CHMoveUp"))
        return [](QPainter &p) {
            listRows(p);
            arrow(p, QPointF(19, 21), QPointF(19, 7), kBlue);
        };
    if (key == QLatin1String("CHMoveDown"))
        return [](QPainter &p) {
            listRows(p);
            arrow(p, QPointF(19, 3), QPointF(19, 17), kBlue);
        };
    if (key == QLatin1String("About"))
        return [](QPainter &p) {
            p.setPen(ink(1.2, kBlue.darker(130)));
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(12, 7.2), 1.6, 1.6);
            p.drawRoundedRect(QRectF(10.6, 10, 2.8, 8.5), 1, 1);
        };
    if (key == QLatin1String("Close"))
        return [](QPainter &p) {
            p.setPen(ink(2.2));
            p.drawLine(QPointF(7, 7), QPointF(17, 17));
            p.drawLine(QPointF(17, 7), QPointF(7, 17));
        };
    return {};
}

} // namespace

namespace {

// Draws a pictogram at the size a control asks for, when it first asks: a
// window shows each icon at one or two sizes, never all of them.
class DrawnIcon final : public QIconEngine {
public:
    explicit DrawnIcon(Drawer draw) : draw_(std::move(draw)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Painting goes through pixmap(), so each size drawn on screen is rendered once and then
        // reused from the cache.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // The key holds size and mode but not state, so On and Off share one pixmap. Example: a 16
        // by 16 Disabled request uses the key "16x16/1".
        const QString key = QStringLiteral("%1x%2/%3").arg(size.width()).arg(size.height()).arg(int(mode));
        if (const auto it = cache_.constFind(key); it != cache_.cend())
            return *it;
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        if (mode == QIcon::Disabled)
            p.setOpacity(0.35);
        // Example: for a 32 by 24 request, side is 24, so the grid shifts 4 right and scales by 1.
        // A 48 by 48 request scales by 2 with no shift.
        const int side = std::min(size.width(), size.height());
        p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
        p.scale(side / 24.0, side / 24.0);
        draw_(p);
        p.end();
        cache_.insert(key, pm);
        return pm;
    }

    // These are the sizes reported when QIcon asks; pixmap() draws whatever size is actually
    // requested.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }

    // A clone shares the drawing function but starts with an empty cache.
    QIconEngine *clone() const override { return new DrawnIcon(draw_); }

private:
    Drawer draw_;
    QHash<QString, QPixmap> cache_;
};

} // namespace

QIcon toolIcon(const QString &key)
{
    Drawer draw = drawerFor(key);
    // An unknown key gives a null icon rather than an empty engine.
    if (!draw)
        return {};
    return QIcon(new DrawnIcon(std::move(draw)));
}

} // namespace lx
