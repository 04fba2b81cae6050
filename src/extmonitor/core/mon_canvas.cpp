/*
 * Implements the off-screen canvas: a QPainter held open on a caller's QImage, with the pen, brush
 * and font kept in fields and pushed to the painter by the Apply functions each time a setter
 * changes them. All drawing is aliased. One-pixel lines and rectangle outlines are plotted point
 * by point by PatternLine, whose pattern position carries dots and dashes across consecutive
 * segments. Wider pens use QPainter's own strokes. Text sizes come from QFontMetrics of the
 * current font against the image.
 */
#include "extmonitor/core/mon_canvas.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// An empty family falls back to DejaVu Sans Condensed; the size is set in pixels, and glyphs are
// drawn without antialiasing and with full hinting.
QFont MakeFont(const QString &family, int points, bool bold)
{
    QFont f(family.isEmpty() ? QStringLiteral("DejaVu Sans Condensed") : family);
    f.setPixelSize(MonCanvas::PointsToPixels(points));
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// On and off runs of the two broken pen styles, in pixels.
constexpr int kDotOn = 3, kDotOff = 3;
constexpr int kDashOn = 18, kDashOff = 6;

} // namespace

int MonCanvas::PointsToPixels(int points)
{
    if (points < 1)
        points = 1;
    // Points to pixels at 96 per 72, rounded to nearest by adding half of 72: 8 pt gives 804 / 72
    // = 11, 10 pt gives 996 / 72 = 13; anything below 1 pt counts as 1.
    return (points * 96 + 36) / 72;
}

// The painter begins on the image here and ends in the destructor, so the image must outlive the
// canvas.
MonCanvas::MonCanvas(QImage &image) : image_(&image), painter_(&image)
{
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    ApplyPen();
    ApplyBrush();
    ApplyFont();
}

MonCanvas::~MonCanvas()
{
    painter_.end();
}

void MonCanvas::ApplyPen()
{
    if (penStyle_ == PenStyle::Clear) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    QPen pen(platform::ToQColor(penColour_));
    // Width 0 is Qt's one-pixel cosmetic pen; wider pens get round caps and joins.
    if (penWidth_ <= 1) {
        pen.setWidth(0);
    } else {
        pen.setWidth(penWidth_);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    painter_.setPen(pen);
}

void MonCanvas::ApplyBrush()
{
    if (brushStyle_ == BrushStyle::Clear)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(QBrush(platform::ToQColor(brushColour_)));
}

void MonCanvas::ApplyFont()
{
    painter_.setFont(CurrentFont());
}

QFont MonCanvas::CurrentFont() const
{
    return MakeFont(family_, fontSize_, bold_);
}

void MonCanvas::SetPenColour(TColor c)
{
    penColour_ = c;
    ApplyPen();
}

void MonCanvas::SetPenWidth(int w)
{
    penWidth_ = w < 1 ? 1 : w;
    ApplyPen();
}

void MonCanvas::SetPenStyle(PenStyle s)
{
    penStyle_ = s;
    // A new style starts its pattern from the beginning.
    patternPos_ = 0;
    ApplyPen();
}

void MonCanvas::SetBrushColour(TColor c)
{
    brushColour_ = c;
    ApplyBrush();
}

void MonCanvas::SetBrushStyle(BrushStyle s)
{
    brushStyle_ = s;
    ApplyBrush();
}

void MonCanvas::SetFontSize(int points)
{
    fontSize_ = points < 1 ? 1 : points;
    ApplyFont();
}

void MonCanvas::SetFontFamily(const QString &family)
{
    family_ = family;
    ApplyFont();
}

void MonCanvas::SetFontBold(bool on)
{
    bold_ = on;
    ApplyFont();
}

void MonCanvas::MoveTo(int x, int y)
{
    pos_ = QPoint(x, y);
}

// A one-pixel line by Bresenham, in the pen's pattern; the pattern runs on
// from the previous segment drawn since the style was set.
void MonCanvas::PatternLine(QPoint from, QPoint to, bool withEnd)
{
    // Solid keeps on 1 and off 0, so every pixel is drawn; Dot plots where patternPos_ % 6 < 3,
    // Dash where patternPos_ % 24 < 18.
    int on = 1, off = 0;
    if (penStyle_ == PenStyle::Dot) {
        on = kDotOn;
        off = kDotOff;
    } else if (penStyle_ == PenStyle::Dash) {
        on = kDashOn;
        off = kDashOff;
    }
    int x0 = from.x(), y0 = from.y();
    const int x1 = to.x(), y1 = to.y();
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham for all octants with dy negative. From (0,0) to (3,1): err 2, plotting (0,0),
    // (1,0), (2,1), then the end (3,1).
    int err = dx + dy;
    std::vector<QPoint> pts;
    pts.reserve(size_t(std::max(dx, -dy)) + 1);
    for (;;) {
        const bool atEnd = x0 == x1 && y0 == y1;
        // Without withEnd the end pixel is neither plotted nor counted, so the next segment,
        // starting there, plots it once and the pattern stays continuous.
        if (atEnd && !withEnd)
            break;
        if (off == 0 || patternPos_ % (on + off) < on)
            pts.emplace_back(x0, y0);
        ++patternPos_;
        if (atEnd)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    if (pts.empty())
        return;
    QPen pen(platform::ToQColor(penColour_));
    pen.setWidth(0);
    // The points take a cosmetic pen in the pen colour inside save and restore, leaving the
    // painter's pen as ApplyPen set it.
    painter_.save();
    painter_.setPen(pen);
    painter_.drawPoints(pts.data(), int(pts.size()));
    painter_.restore();
}

void MonCanvas::LineTo(int x, int y)
{
    const QPoint from = pos_;
    const QPoint to(x, y);
    // The current position moves even when nothing is drawn.
    pos_ = to;
    if (penStyle_ == PenStyle::Clear || from == to)
        return;
    // Wide pens draw a plain line and ignore the dot and dash pattern.
    if (penWidth_ > 1) {
        painter_.drawLine(from, to);
        return;
    }
    PatternLine(from, to, false);
}

void MonCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    // Corners are ordered first; the rectangle covers x1 to x2 − 1 and y1 to y2 − 1, and an empty
    // one draws nothing.
    const int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0)
        return;
    if (brushStyle_ != BrushStyle::Clear)
        painter_.fillRect(x1, y1, w, h, platform::ToQColor(brushColour_));
    if (penStyle_ == PenStyle::Clear)
        return;
    if (penWidth_ > 1) {
        painter_.save();
        painter_.setBrush(Qt::NoBrush);
        // A wide outline is inset by half the pen width, e.g. pen 3 insets 1, so the stroke stays
        // inside the filled area.
        const int inset = penWidth_ / 2;
        painter_.drawRect(x1 + inset, y1 + inset, w - 1 - 2 * inset, h - 1 - 2 * inset);
        painter_.restore();
        return;
    }
    // Clockwise from the top-left corner, every outline pixel once.
    const int r = x2 - 1, b = y2 - 1;
    // The outline's pattern restarts at the top-left corner; each side leaves out its end pixel,
    // where the next side starts, and the left side ends at the start.
    patternPos_ = 0;
    PatternLine(QPoint(x1, y1), QPoint(r, y1), w == 1);
    if (h > 1) {
        PatternLine(QPoint(r, y1), QPoint(r, b), w == 1);
        if (w > 1) {
            PatternLine(QPoint(r, b), QPoint(x1, b), false);
            PatternLine(QPoint(x1, b), QPoint(x1, y1), false);
        }
    }
}

void MonCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 2 || y2 - y1 < 2)
        return;
    // The bounding box is one pixel smaller, so the outline stays inside x2 − 1 and y2 − 1 as
    // Rectangle's does; boxes under 2 pixels either way draw nothing.
    painter_.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void MonCanvas::StretchDraw(const QRect &target, const QImage &picture)
{
    // A null picture or an empty target draws nothing.
    if (picture.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    painter_.drawImage(target, picture);
}

void MonCanvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    // y is the text's top: the baseline is y + ascent, and a solid brush first fills the advance
    // width by font height behind it.
    const QFontMetrics fm(CurrentFont(), image_);
    if (brushStyle_ == BrushStyle::Solid)
        painter_.fillRect(x, y, fm.horizontalAdvance(text), fm.height(),
                          platform::ToQColor(brushColour_));
    painter_.save();
    // Text uses the font colour, not the pen colour.
    painter_.setPen(platform::ToQColor(fontColour_));
    painter_.drawText(x, y + fm.ascent(), text);
    painter_.restore();
}

int MonCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(CurrentFont(), image_).horizontalAdvance(text);
}

int MonCanvas::TextHeight(const QString &text) const
{
    (void)text;
    // The height is the font's height whatever the text.
    return QFontMetrics(CurrentFont(), image_).height();
}

TColor MonCanvas::Pixel(int x, int y) const
{
    // Points outside the image read as 0.
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height())
        return 0;
    return platform::FromQColor(image_->pixelColor(x, y));
}
