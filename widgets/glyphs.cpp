/*
 * Draws the program's icons as vector shapes at whatever size is asked for. An icon holds an
 * engine that remembers only which glyph it stands for; painting centres a square in the target,
 * scales the 16-unit grid to it and hands an ink to that glyph's drawing function. The ink is the
 * one place where colours are turned grey for the disabled mode, so the drawing functions needn't
 * know about modes. Within a glyph the order of calls matters, because later shapes cover earlier
 * ones.
 */
#include "glyphs.h"

#include <algorithm>
#include <initializer_list>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <utility>

namespace calend {

namespace {

// Every glyph is designed on a 16 x 16 grid and scaled to the target size.
constexpr qreal Grid = 16.0;
constexpr qreal Line = 1.5;

const QColor Blue(0x2d, 0x6c, 0xdf);
const QColor Green(0x2e, 0x9d, 0x4f);
const QColor Red(0xd6, 0x45, 0x45);
const QColor Dark(0x44, 0x44, 0x44);
const QColor Paper(0xff, 0xff, 0xff);
const QColor LightBlue(0xdc, 0xe8, 0xfb);
const QColor Amber(0xf0, 0xb4, 0x3c);
const QColor LightAmber(0xff, 0xe0, 0x8a);

// Paints in grid units; when disabled every colour turns into a pale grey. The
// greys stay opaque so overlapping parts don't show through each other.
class Ink
{
public:
    Ink(QPainter *painter, bool disabled) : p_(painter), disabled_(disabled) {}

    QColor tone(const QColor &c) const
    {
        if (!disabled_)
            return c;
        // Mixes 11 parts of the colour's grey with 9 parts of 230, which lifts dark tones yet
        // keeps them apart from light ones: Dark (68) becomes 140 and Paper (255) becomes 243.
        const int grey = (qGray(c.rgb()) * 11 + 230 * 9) / 20;
        return QColor(grey, grey, grey, c.alpha());
    }

    void fill(const QPainterPath &path, const QColor &color) const { p_->fillPath(path, tone(color)); }

    void stroke(const QPainterPath &path, const QColor &color, qreal width = Line) const
    {
        p_->strokePath(path, QPen(tone(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    // The line goes on after the fill and is centred on the edge, so half its width lies outside
    // the path. With the usual 1.5, a shape from 1.75 to 14.25 covers 1 to 15 on the grid.
    void shape(const QPainterPath &path, const QColor &fillColor, const QColor &lineColor = Dark) const
    {
        fill(path, fillColor);
        stroke(path, lineColor);
    }

private:
    QPainter *p_;
    bool disabled_;
};

QPainterPath rounded(qreal x, qreal y, qreal w, qreal h, qreal radius = 1.0)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

QPainterPath box(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath path;
    path.addRect(QRectF(x, y, w, h));
    return path;
}

QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath path;
    for (const QPointF &point : points) {
        // The first point has to start the path with a move; a line from an empty path would begin
        // at the origin.
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    // Closing the path gives the last corner a proper join when stroked, rather than two separate
    // line ends.
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    return polyline(points, true);
}

QPainterPath disc(qreal cx, qreal cy, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

// A window outline whose top band is coloured, as for a title bar.
void window(const Ink &ink, const QColor &band, qreal bandHeight)
{
    const QPainterPath frame = rounded(1.75, 2.75, 12.5, 10.5);
    ink.fill(frame, Paper);
    // The box is wider than the frame and starts above it; the intersection trims it to the
    // rounded top corners. A band height of 3.25 puts its lower edge at y = 6.
    ink.fill(frame.intersected(box(0, 0, Grid, 2.75 + bandHeight)), band);
    // Drawn last so that it covers the outer edges of both fills.
    ink.stroke(frame, Dark);
}

// A title bar alone with an arrowhead pointing up; drawEnlarge shows the full window with the
// arrowhead pointing down.
void drawShrink(const Ink &ink)
{
    ink.shape(rounded(1.75, 2.75, 12.5, 4.0), Blue);
    ink.stroke(polyline({{4.5, 12.75}, {8.0, 9.25}, {11.5, 12.75}}), Dark, 2.0);
}

void drawEnlarge(const Ink &ink)
{
    window(ink, Blue, 3.25);
    ink.stroke(polyline({{5.25, 8.5}, {8.0, 11.25}, {10.75, 8.5}}), Dark, 1.75);
}

void drawCalendar(const Ink &ink)
{
    const QPainterPath page = rounded(1.75, 2.75, 12.5, 12.0, 1.5);
    ink.fill(page, Paper);
    ink.fill(page.intersected(box(0, 0, Grid, 6.5)), Red);
    ink.stroke(page, Dark);
    ink.stroke(polyline({{5.0, 1.25}, {5.0, 4.0}}), Dark);
    ink.stroke(polyline({{11.0, 1.25}, {11.0, 4.0}}), Dark);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Days are 2 by 2 squares at x = 4, 7 and 10 and y = 8 and 11. The last one, at (10,
            // 11), is the blue one.
            const bool today = row == 1 && col == 2;
            ink.fill(box(4.0 + col * 3.0, 8.0 + row * 3.0, 2.0, 2.0), today ? Blue : Dark);
        }
    }
}

void drawNotes(const Ink &ink)
{
    const QPainterPath pad = rounded(2.75, 1.75, 10.5, 12.5);
    ink.fill(pad, Paper);
    ink.fill(pad.intersected(box(0, 0, Grid, 5.0)), Blue);
    ink.stroke(pad, Dark);
    for (qreal y : {7.5, 9.5, 11.5})
        ink.stroke(polyline({{5.5, y}, {10.5, y}}), Dark, 1.0);
}

void drawSites(const Ink &ink)
{
    ink.fill(disc(8, 8, 6.25, 6.25), LightBlue);
    ink.stroke(disc(8, 8, 2.75, 6.25), Blue, 1.25);
    ink.stroke(polyline({{1.75, 8.0}, {14.25, 8.0}}), Blue, 1.25);
    // The outline comes last, to cover the ends of the equator and the tips of the narrow ellipse.
    ink.stroke(disc(8, 8, 6.25, 6.25), Blue);
}

void drawExec(const Ink &ink)
{
    window(ink, Dark, 2.5);
    // The outline has the colour of the fill, which rounds the triangle's corners and makes it
    // 0.75 larger all round.
    ink.shape(polygon({{6.25, 6.75}, {6.25, 11.75}, {10.75, 9.25}}), Green, Green);
}

void drawAnnotations(const Ink &ink)
{
    ink.shape(polygon({{2.25, 2.25}, {13.75, 2.25}, {13.75, 9.75}, {9.75, 13.75}, {2.25, 13.75}}),
              LightAmber);
    // The flap fills in the cut corner of the sheet: its long side is the sheet's slanted edge
    // from (13.75, 9.75) to (9.75, 13.75).
    ink.shape(polygon({{13.75, 9.75}, {9.75, 9.75}, {9.75, 13.75}}), Amber);
    ink.stroke(polyline({{5.0, 5.5}, {11.0, 5.5}}), Dark, 1.0);
    ink.stroke(polyline({{5.0, 8.5}, {8.0, 8.5}}), Dark, 1.0);
}

// A floppy disk whose outline is the square at (x, y) with the given side. The
// outline keeps its width at every side so stacked disks match single ones.
void floppy(const Ink &ink, qreal x, qreal y, qreal side)
{
    // The top right corner is cut by a fifth of the side, 2.5 units on a disk of 12.5.
    const qreal corner = side * 0.2;
    ink.shape(
        polygon(
            {{x, y}, {x + side - corner, y}, {x + side, y + corner}, {x + side, y + side}, {x, y + side}}),
        Blue);
    // Positions and sizes follow the side, but the 0.75 is fixed: it is half the outline's width,
    // so the paper starts where the line ends.
    ink.fill(box(x + side * 0.24, y + 0.75, side * 0.48, side * 0.3), Paper);
    ink.fill(box(x + side * 0.54, y + 0.75 + side * 0.06, side * 0.1, side * 0.18), Blue);
    // The label's lower edge works out at y + side - 0.75, again the inner edge of the outline.
    ink.fill(rounded(x + side * 0.2, y + side * 0.56, side * 0.6, side * 0.44 - 0.75, 0.5), Paper);
}

void drawSave(const Ink &ink)
{
    floppy(ink, 1.75, 1.75, 12.5);
}

void drawSaveAll(const Ink &ink)
{
    // The disk at the back goes first, so that the one in front hides part of it. With their
    // outlines the two fill the grid exactly, from 0 to 16.
    floppy(ink, 4.75, 0.75, 10.5);
    floppy(ink, 0.75, 4.75, 10.5);
}

void drawAddRow(const Ink &ink)
{
    const QPainterPath table = rounded(1.75, 1.75, 12.5, 10.5);
    ink.fill(table, Paper);
    ink.fill(table.intersected(box(0, 0, Grid, 5.0)), LightBlue);
    ink.stroke(polyline({{1.75, 5.5}, {14.25, 5.5}}), Dark, 1.0);
    ink.stroke(polyline({{1.75, 8.5}, {14.25, 8.5}}), Dark, 1.0);
    ink.stroke(table, Dark);

    // A white ring keeps the badge apart from the table lines under it.
    const QPainterPath badge = disc(12.0, 12.0, 4.0, 4.0);
    ink.stroke(badge, Paper, 1.5);
    // Covers the inner half of the ring, leaving 0.75 units of white around the badge.
    ink.fill(badge, Green);
    ink.stroke(polyline({{10.0, 12.0}, {14.0, 12.0}}), Paper, 2.0);
    ink.stroke(polyline({{12.0, 10.0}, {12.0, 14.0}}), Paper, 2.0);
}

void drawMoveUp(const Ink &ink)
{
    ink.stroke(polyline({{8.0, 13.75}, {8.0, 2.75}}), Blue, 2.0);
    ink.stroke(polyline({{3.5, 7.25}, {8.0, 2.75}, {12.5, 7.25}}), Blue, 2.0);
}

void drawMoveDown(const Ink &ink)
{
    // The arrow of drawMoveUp turned over: each y becomes 16 - y, so the tip at 2.75 moves to
    // 13.25.
    ink.stroke(polyline({{8.0, 2.25}, {8.0, 13.25}}), Blue, 2.0);
    ink.stroke(polyline({{3.5, 8.75}, {8.0, 13.25}, {12.5, 8.75}}), Blue, 2.0);
}

void drawBrowse(const Ink &ink)
{
    ink.shape(
        polygon({{1.75, 12.75}, {1.75, 2.75}, {5.25, 2.75}, {6.75, 4.25}, {12.25, 4.25}, {12.25, 12.75}}),
        Amber);
    // The lighter front overlaps the back of the folder and shares its two bottom corners.
    ink.shape(polygon({{1.75, 12.75}, {3.75, 6.75}, {14.25, 6.75}, {12.25, 12.75}}), LightAmber);

    // The handle is drawn before the lens, which then covers its inner end.
    ink.stroke(polyline({{12.25, 12.25}, {14.5, 14.5}}), Dark, 2.25);
    ink.shape(disc(10.5, 10.5, 2.75, 2.75), Paper);
}

void drawOpen(const Ink &ink)
{
    // The frame stays open at the top right, where the arrow leaves it.
    ink.stroke(polyline({{6.75, 3.25}, {2.75, 3.25}, {2.75, 13.25}, {12.75, 13.25}, {12.75, 9.25}}), Dark);
    ink.stroke(polyline({{7.25, 8.75}, {13.75, 2.25}}), Blue, 1.75);
    ink.stroke(polyline({{9.25, 2.25}, {13.75, 2.25}, {13.75, 6.75}}), Blue, 1.75);
}

void drawMissing(const Ink &ink)
{
    ink.shape(disc(8, 8, 6.25, 6.25), Red, Red);
    ink.stroke(polyline({{5.5, 5.5}, {10.5, 10.5}}), Paper, 2.0);
    ink.stroke(polyline({{10.5, 5.5}, {5.5, 10.5}}), Paper, 2.0);
}

void draw(Glyph glyph, const Ink &ink)
{
    // A new Glyph needs a case here; a value without one leaves the target untouched.
    switch (glyph) {
    case Glyph::Shrink:
        return drawShrink(ink);
    case Glyph::Enlarge:
        return drawEnlarge(ink);
    case Glyph::Calendar:
        return drawCalendar(ink);
    case Glyph::Notes:
        return drawNotes(ink);
    case Glyph::Sites:
        return drawSites(ink);
    case Glyph::Exec:
        return drawExec(ink);
    case Glyph::Annotations:
        return drawAnnotations(ink);
    case Glyph::SaveAll:
        return drawSaveAll(ink);
    case Glyph::AddRow:
        return drawAddRow(ink);
    case Glyph::MoveUp:
        return drawMoveUp(ink);
    case Glyph::MoveDown:
        return drawMoveDown(ink);
    case Glyph::Browse:
        return drawBrowse(ink);
    case Glyph::Save:
        return drawSave(ink);
    case Glyph::Open:
        return drawOpen(ink);
    case Glyph::Missing:
        return drawMissing(ink);
    }
}

class GlyphEngine : public QIconEngine
{
public:
    explicit GlyphEngine(Glyph glyph) : glyph_(glyph) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Glyphs are square: centre them in whatever rect the button offers.
        const int side = std::min(rect.width(), rect.height());
        // An empty rect leaves nothing to draw and would give a scale of zero or less.
        if (side <= 0)
            return;
        // The painter may belong to a caller, so its transform and render hints are put back at
        // the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Whole pixels: a half-pixel offset would blur every edge of the glyph.
        const int left = rect.x() + (rect.width() - side) / 2;
        const int top = rect.y() + (rect.height() - side) / 2;
        painter->translate(left, top);
        // From here on the drawing functions work in grid units. A rect of 40 by 24 gives a side
        // of 24, an offset of 8 from the left and a scale of 1.5.
        painter->scale(side / Grid, side / Grid);
        // Disabled is the one mode that changes the picture; the others look alike, and the on or
        // off state is ignored.
        draw(glyph_, Ink(painter, mode == QIcon::Disabled));
        painter->restore();
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Reports the square that paint fills, so that layouts don't reckon with the unused
        // margin.
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    // QIcon asks for the size in device pixels and sets the pixel ratio itself.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return QPixmap();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the glyphs leave parts of the square unpainted.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is moved from; an image must not
            // be given away while it is being painted on.
            QPainter painter(&image);
            paint(&painter, image.rect(), mode, state);
        }
        return QPixmap::fromImage(std::move(image));
    }

    // The glyph is the engine's whole state, so a new engine for the same glyph is a full copy.
    // The caller owns it.
    QIconEngine *clone() const override { return new GlyphEngine(glyph_); }

    // Names the kind of engine and is the same for every glyph, so it can't be used to tell two
    // icons apart.
    QString key() const override { return QStringLiteral("calend-glyph"); }

private:
    Glyph glyph_;
};

} // namespace

QIcon glyphIcon(Glyph glyph)
{
    // QIcon takes ownership of the engine and deletes it.
    return QIcon(new GlyphEngine(glyph));
}

} // namespace calend
