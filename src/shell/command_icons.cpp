/*
 * Paints the program's icons in code, with no image files. A command name is mapped to a drawing
 * function, which is run once for each icon size on a fresh transparent pixmap, and the results
 * are collected in one QIcon. As each run has its own painter, a drawing function may leave pen,
 * brush and font changed; one that calls another has to allow for what that one leaves behind.
 */
#include "shell/command_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {
// Every picture is drawn on a 16 x 16 grid; larger sizes scale the painter.
using Picture = std::function<void(QPainter &)>;

const QColor kInk(0x33, 0x33, 0x33);

void drawImport(QPainter &p)
{
    // A sheet with an arrow going into a tray.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4));
    // Coordinates ending in .5 put a line of width 1 squarely on one pixel at size 16: the left
    // edge at 2.5 covers 2 to 3. On whole numbers it would blur over two.
    p.drawRect(QRectF(2.5, 1.5, 8, 9));
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
    for (int y = 4; y <= 8; y += 2)
        p.drawLine(QPointF(4, y + 0.5), QPointF(9, y + 0.5));
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0x8c, 0xb4, 0xe0));
    p.drawRect(QRectF(1.5, 11.5, 13, 3));
    QPainterPath arrow;
    // The shaft is 2 wide and the head 7; the tip at y = 11.5 touches the upper edge of the tray.
    // The arrow comes last so that it lies over both sheet and tray.
    arrow.moveTo(12, 2);
    arrow.lineTo(12, 8);
    arrow.lineTo(14.5, 8);
    arrow.lineTo(11, 11.5);
    arrow.lineTo(7.5, 8);
    arrow.lineTo(10, 8);
    arrow.lineTo(10, 2);
    arrow.closeSubpath();
    p.setBrush(QColor(0x2e, 0x8b, 0x3a));
    p.drawPath(arrow);
}

void drawTrd(QPainter &p)
{
    // A ledger book with a pen line.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0x3a, 0x6e, 0xb5));
    p.drawRect(QRectF(2.5, 1.5, 10, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 3.5, 7, 4));
    p.setPen(QPen(QColor(0xd0, 0x30, 0x30), 1.5));
    p.drawLine(QPointF(5, 11), QPointF(13.5, 11));
}

void drawPriceTag(QPainter &p)
{
    QPainterPath tag;
    tag.moveTo(1.5, 8);
    tag.lineTo(6, 3.5);
    tag.lineTo(13.5, 3.5);
    tag.lineTo(13.5, 12.5);
    tag.lineTo(6, 12.5);
    tag.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    p.drawPath(tag);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(5.5, 8), 1.2, 1.2);
    QFont f = p.font();
    // The font size is in grid units and grows with the painter's scale: 7 here is 14 pixels in
    // the 32-pixel icon.
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(7, 4, 7, 8), Qt::AlignCenter, QStringLiteral("\u00a5"));
}

void drawGlobe(QPainter &p, const QPointF &c, double r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0x6c, 0xb8, 0xe8));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1e, 0x5a, 0x8a), 0.8));
    // The narrow ellipse is a meridian and the line below it the equator; both scale with r, so
    // the globe can be drawn at any size.
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
}

void drawStockpUpd(QPainter &p)
{
    drawPriceTag(p);
}

void drawStockpInetUpd(QPainter &p)
{
    // The price tag over a small globe: prices fetched from the net.
    p.save();
    // The shift makes room at the lower right and must be undone before the globe, whose centre is
    // given in unshifted coordinates. The globe spans 7.5 to 15.5 both ways and covers a corner of
    // the tag.
    p.translate(-1, -2);
    drawPriceTag(p);
    p.restore();
    drawGlobe(p, QPointF(11.5, 11.5), 4);
}

void drawPtflo(QPainter &p)
{
    // A briefcase.
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5.5, 2.5, 5, 3));
    p.setBrush(QColor(0x9a, 0x62, 0x34));
    p.drawRect(QRectF(1.5, 5.5, 13, 9));
    p.setPen(QPen(QColor(0xf2, 0xc1, 0x4e), 1));
    p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
}

void drawPrptyStat(QPainter &p)
{
    // A pie chart.
    const QRectF box(1.5, 1.5, 13, 13);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0x3a, 0x6e, 0xb5));
    // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. The slices
    // run 90 to 290, 290 to 390 (that is 30) and 30 to 90, so their spans of 200, 100 and 60 close
    // the circle; changing one means changing a neighbour.
    p.drawPie(box, 90 * 16, 200 * 16);
    p.setBrush(QColor(0xe0, 0x8a, 0x2c));
    p.drawPie(box, 290 * 16, 100 * 16);
    p.setBrush(QColor(0x5a, 0xaa, 0x4a));
    p.drawPie(box, 30 * 16, 60 * 16);
}

void drawStatistics(QPainter &p)
{
    // A bar chart.
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(15, 14.5));
    const QColor colours[] = {QColor(0x3a, 0x6e, 0xb5), QColor(0xd0, 0x50, 0x40), QColor(0x5a, 0xaa, 0x4a)};
    const double heights[] = {6, 11, 8};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        // Since y grows downwards, a bar starts at the axis less its height: the second has x =
        // 7.5 and top 14.5 - 11 = 3.5. A step of 4 with width 3 leaves a gap of 1.
        p.drawRect(QRectF(3.5 + i * 4, 14.5 - heights[i], 3, heights[i]));
    }
}

void drawWeb(QPainter &p)
{
    drawGlobe(p, QPointF(8, 8), 6.5);
}

void drawProgram(QPainter &p)
{
    // A ledger page with a rising line and the yen sign.
    p.setPen(QPen(QColor(0x1e, 0x4a, 0x8a), 1));
    p.setBrush(QColor(0x3a, 0x6e, 0xb5));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2.5, 2.5);
    p.setPen(QPen(QColor(0xf2, 0xc1, 0x4e), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(2.5, 12.5), QPointF(6, 9), QPointF(8.5, 10.5), QPointF(13.5, 4)}));
    QFont f = p.font();
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 8, 7), Qt::AlignCenter, QStringLiteral("\u00a5"));
}

Picture pictureOf(const QString &name)
{
    if (name == QLatin1String("import"))
        return drawImport;
    if (name == QLatin1String("trd"))
        return drawTrd;
    if (name == QLatin1String("stockp_upd"))
        return drawStockpUpd;
    if (name == QLatin1String("stockp_inetupd"))
        return drawStockpInetUpd;
    if (name == QLatin1String("ptflo"))
        return drawPtflo;
    if (name == QLatin1String("prpty_stat"))
        return drawPrptyStat;
    if (name == QLatin1String("statistics"))
        return drawStatistics;
    if (name == QLatin1String("web"))
        return drawWeb;
    // An unknown name gives an empty function, which must be tested before use because calling it
    // throws.
    return {};
}

QPixmap render(const Picture &picture, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 16.0, size / 16.0);
    picture(p);
    return pixmap;
}


QIcon iconOf(const Picture &picture, std::initializer_list<int> sizes)
{
    QIcon icon;
    // Each size is painted afresh from the shapes, not stretched from another bitmap, so edges
    // stay sharp.
    for (int size : sizes)
        icon.addPixmap(render(picture, size));
    return icon;
}
} // namespace

QIcon commandIcon(const QString &name)
{
    const Picture picture = pictureOf(name);
    if (!picture)
        return QIcon();
    return iconOf(picture, {16, 24, 32});
}

QIcon programIcon()
{
    return iconOf(drawProgram, {16, 24, 32, 48, 64});
}
