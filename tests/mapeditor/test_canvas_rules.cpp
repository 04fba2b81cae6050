// The off-screen canvas's drawing rules, pixel by pixel: exclusive right and
// bottom edges, lines without their end point, broken pens, opaque text and
// scaled pictures.
#include "platform/tcanvas.h"
#include "platform/tcolor.h"
#include "support/lib/screen_scale_runs.h"

#include <QImage>
#include <QRegion>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kInk = 0x0000FF;
constexpr TColor kFill = 0x00FF00;

struct Surface {
    explicit Surface(int w = 40, int h = 20) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
    }
    QImage image;
};

// The pixels of row y from x0 to x1 - 1: '#' ink, '.' white, 'o' anything else.
std::string Row(TCanvas &c, int y, int x0, int x1)
{
    std::string s;
    for (int x = x0; x < x1; ++x) {
        const TColor p = c.Pixel(x, y);
        s += p == kInk ? '#' : p == kWhite ? '.' : 'o';
    }
    return s;
}

std::string Column(TCanvas &c, int x, int y0, int y1)
{
    std::string s;
    for (int y = y0; y < y1; ++y) {
        const TColor p = c.Pixel(x, y);
        s += p == kInk ? '#' : p == kWhite ? '.' : 'o';
    }
    return s;
}

TEST(CanvasRules, RectangleCoversUpToButNotIncludingItsRightAndBottomEdge)
{
    Surface s;
    TCanvas c(s.image);
    c.SetPenColour(kInk);
    c.SetBrushColour(kFill);
    c.Rectangle(2, 3, 7, 6);
    EXPECT_EQ(Row(c, 2, 0, 9), ".........");
    EXPECT_EQ(Row(c, 3, 0, 9), "..#####..");
    EXPECT_EQ(Row(c, 4, 0, 9), "..#ooo#..");
    EXPECT_EQ(Row(c, 5, 0, 9), "..#####..");
    EXPECT_EQ(Row(c, 6, 0, 9), ".........");
    EXPECT_EQ(c.Pixel(3, 4), kFill);

    // Swapped corners give the same box; an empty one paints nothing.
    Surface t;
    TCanvas d(t.image);
    d.SetPenColour(kInk);
    d.SetBrushColour(kFill);
    d.Rectangle(7, 6, 2, 3);
    EXPECT_EQ(t.image, s.image);
    d.Rectangle(10, 10, 10, 15);
    EXPECT_EQ(Column(d, 10, 9, 16), ".......");
}

// One-pixel-high and one-pixel-wide boxes with a clear brush: a solid outline
// is the whole box, and a one-pixel-high box keeps the last pixel of its top
// edge with a broken pen too.
TEST(CanvasRules, ThinBoxesKeepEveryOutlinePixel)
{
    Surface s;
    TCanvas c(s.image);
    c.SetPenColour(kInk);
    c.SetBrushStyle(TCanvas::BrushStyle::Clear);
    c.Rectangle(1, 1, 4, 2); // 3 x 1
    EXPECT_EQ(Row(c, 1, 0, 6), ".###..");
    c.Rectangle(1, 5, 2, 8); // 1 x 3
    EXPECT_EQ(Column(c, 1, 4, 9), ".###.");
    c.Rectangle(8, 8, 9, 9); // 1 x 1
    EXPECT_EQ(Row(c, 8, 7, 10), ".#.");

    c.SetPenStyle(TCanvas::PenStyle::Dot);
    c.Rectangle(1, 12, 4, 13);
    EXPECT_EQ(Row(c, 12, 0, 6), ".###..");
    c.Rectangle(10, 12, 18, 13); // 8 x 1: the pattern over all eight pixels
    EXPECT_EQ(Row(c, 12, 9, 19), ".###...##.");
}

TEST(CanvasRules, LineToPaintsTheStartButNotTheEndPoint)
{
    struct Case {
        QPoint from, to;
    };
    const Case cases[] = {
        {{2, 5}, {8, 5}}, {{8, 5}, {2, 5}}, // horizontal, both ways
        {{5, 2}, {5, 8}}, {{5, 8}, {5, 2}}, // vertical, both ways
        {{2, 2}, {8, 8}}, {{8, 8}, {2, 2}}, // diagonal, both ways
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.from.x() << ',' << k.from.y() << " -> "
                                        << k.to.x() << ',' << k.to.y());
        Surface s;
        TCanvas c(s.image);
        c.SetPenColour(kInk);
        c.MoveTo(k.from.x(), k.from.y());
        c.LineTo(k.to.x(), k.to.y());
        EXPECT_EQ(c.PenPos(), k.to);
        EXPECT_EQ(c.Pixel(k.from.x(), k.from.y()), kInk);
        EXPECT_EQ(c.Pixel(k.to.x(), k.to.y()), kWhite);
        int painted = 0;
        for (int y = 0; y < s.image.height(); ++y)
            for (int x = 0; x < s.image.width(); ++x)
                painted += c.Pixel(x, y) == kInk;
        EXPECT_EQ(painted, 6);
    }
}

TEST(CanvasRules, DottedAndDashedPensLeaveGapsAndRunOnAcrossLines)
{
    Surface s(60, 10);
    TCanvas c(s.image);
    c.SetPenColour(kInk);
    c.SetPenStyle(TCanvas::PenStyle::Dot);
    c.MoveTo(0, 1);
    c.LineTo(4, 1);  // ###.
    c.LineTo(14, 1); // the pattern goes on where the first line stopped
    EXPECT_EQ(Row(c, 1, 0, 15), "###...###...##.");

    // Setting the style starts the pattern afresh.
    c.SetPenStyle(TCanvas::PenStyle::Dot);
    c.MoveTo(4, 3);
    c.LineTo(14, 3);
    EXPECT_EQ(Row(c, 3, 4, 14), "###...###.");

    c.SetPenStyle(TCanvas::PenStyle::Dash);
    c.MoveTo(0, 5);
    c.LineTo(50, 5);
    EXPECT_EQ(Row(c, 5, 0, 50), std::string(18, '#') + std::string(6, '.') +
                                    std::string(18, '#') + std::string(6, '.') + "##");
}

TEST(CanvasRules, BrokenRectangleOutlineRunsClockwiseFromTheTopLeft)
{
    Surface s;
    TCanvas c(s.image);
    c.SetPenColour(kInk);
    c.SetBrushStyle(TCanvas::BrushStyle::Clear);
    c.SetPenStyle(TCanvas::PenStyle::Dot);
    c.MoveTo(0, 0);
    c.LineTo(2, 0); // moves the pattern on; the rectangle starts it again
    c.Rectangle(10, 2, 18, 6); // 8 x 4: top 0..6, right 7..9, bottom 10..16, left 17..19
    EXPECT_EQ(Row(c, 2, 10, 18), "###...##");
    EXPECT_EQ(Column(c, 17, 2, 6), "##..");
    EXPECT_EQ(Row(c, 5, 10, 18), "...###..");
    EXPECT_EQ(Column(c, 10, 2, 6), "###.");
}

TEST(CanvasRules, TextIsPlacedByItsTopLeftAndIsOpaqueOnlyWithASolidBrush)
{
    Surface s(80, 30);
    TCanvas c(s.image);
    c.SetFontColour(kInk);
    c.SetBrushColour(kFill);
    c.TextOut(5, 4, QStringLiteral("Hi"));
    const int w = c.TextWidth(QStringLiteral("Hi"));
    const int h = c.TextHeight(QStringLiteral("Hi"));
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    EXPECT_EQ(c.Pixel(5, 4), kFill);
    EXPECT_EQ(c.Pixel(5 + w - 1, 4 + h - 1), kFill);
    EXPECT_EQ(c.Pixel(4, 4), kWhite);
    EXPECT_EQ(c.Pixel(5, 3), kWhite);
    EXPECT_EQ(c.Pixel(5 + w, 4), kWhite);
    EXPECT_EQ(c.Pixel(5, 4 + h), kWhite);

    // With a clear brush only the glyphs' pixels change, each to a shade of
    // the ink over the ground (its share of the pixel), the darkest near
    // the ink itself.
    Surface t(80, 30);
    TCanvas d(t.image);
    d.SetFontColour(kInk);
    d.SetBrushStyle(TCanvas::BrushStyle::Clear);
    d.TextOut(5, 4, QStringLiteral("Hi"));
    int touched = 0, foreign = 0, darkest = 255;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            const QColor p = platform::ToQColor(d.Pixel(x, y));
            if (p == Qt::white)
                continue;
            ++touched;
            // The ink is red: red stays whole, green and blue fall together.
            foreign += p.red() != 255 || p.green() != p.blue();
            darkest = std::min(darkest, p.green());
            foreign += x < 5 || y < 4 || x >= 5 + w || y >= 4 + h;
        }
    EXPECT_GT(touched, 10);
    EXPECT_EQ(foreign, 0);
    EXPECT_LT(darkest, 64);
}

TEST(CanvasRules, StretchDrawFillsExactlyTheTarget)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(platform::ToQColor(kFill));
    Surface s;
    TCanvas c(s.image);
    c.StretchDraw(QRect(3, 2, 6, 4), picture);
    EXPECT_EQ(c.Pixel(3, 2), kFill);
    EXPECT_EQ(c.Pixel(8, 5), kFill);
    EXPECT_EQ(c.Pixel(9, 5), kWhite);
    EXPECT_EQ(c.Pixel(8, 6), kWhite);
    EXPECT_EQ(c.Pixel(2, 2), kWhite);

    // An empty target or picture draws nothing.
    const QImage before = s.image;
    c.StretchDraw(QRect(3, 2, 0, 4), picture);
    c.StretchDraw(QRect(20, 2, 6, 4), QImage());
    EXPECT_EQ(s.image, before);
}

// What the canvas holds reaches its painter when the painter is handed out,
// and what is set on the painter directly stands for the canvas's drawing
// until the canvas sets its own again, even to the same.
TEST(CanvasRules, PainterHandedOutCarriesTheCanvasStateAndKeepsWhatIsSetOnIt)
{
    Surface s;
    TCanvas c(s.image);
    c.SetPenColour(kInk);
    c.SetBrushColour(kFill);
    c.SetFontSize(20);
    c.SetFontBold(true);
    QPainter &p = c.Painter();
    EXPECT_EQ(p.pen().color(), platform::ToQColor(kInk));
    EXPECT_EQ(p.brush().color(), platform::ToQColor(kFill));
    EXPECT_EQ(p.font().pixelSize(), TCanvas::PointsToPixels(20));
    EXPECT_TRUE(p.font().bold());

    constexpr TColor kOther = 0xFF0000;
    const auto count = [&](TColor colour, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < s.image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += c.Pixel(x, y) == colour;
        return n;
    };
    p.setPen(platform::ToQColor(kOther));
    c.SetBrushColour(kFill); // the brush only: the painter's pen stands
    c.Ellipse(2, 2, 12, 12);
    EXPECT_GT(count(kOther, 0, 16), 0);
    EXPECT_EQ(count(kInk, 0, 16), 0);
    c.SetPenColour(kInk); // as it was, but set again: the canvas's pen
    c.Ellipse(20, 2, 30, 12);
    EXPECT_GT(count(kInk, 16, 40), 0);
    EXPECT_EQ(count(kOther, 16, 40), 0);
}

// A pattern brush paints the picture as it was when the brush was set.
TEST(CanvasRules, PatternBrushPaintsThePictureAsItWasWhenSet)
{
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.fill(platform::ToQColor(kFill));
    Surface s;
    TCanvas c(s.image);
    c.SetPenStyle(TCanvas::PenStyle::Clear);
    c.SetBrushPattern(&pattern);
    pattern.fill(platform::ToQColor(kInk));
    c.Rectangle(2, 2, 6, 6);
    EXPECT_EQ(c.Pixel(4, 5), kFill);
    c.SetBrushPattern(&pattern);
    c.Rectangle(8, 2, 12, 6);
    EXPECT_EQ(c.Pixel(9, 3), kInk);
}

// Drawn with a clip, the picture is the one drawn without it inside the clip
// and untouched outside, whatever lies wholly outside it; a broken outline
// there still moves the pattern on.
TEST(CanvasRules, DrawingWithAClipIsDrawingWithoutItSeenThroughTheClip)
{
    const QRegion clip = QRegion(20, 4, 14, 8) + QRegion(2, 14, 12, 4);
    const auto draw = [](TCanvas &c) {
        c.SetPenColour(kInk);
        c.SetBrushColour(kFill);
        c.Rectangle(1, 1, 9, 9);   // outside
        c.Rectangle(18, 2, 30, 8); // across
        c.SetPenWidth(3);
        c.Rectangle(10, 10, 20, 15); // a wide outline reaching in
        c.MoveTo(2, 13);
        c.LineTo(12, 13);
        c.SetPenWidth(1);
        c.Polygon({QPoint(10, 1), QPoint(16, 1), QPoint(10, 7)}); // outside
        c.Polygon({QPoint(24, 5), QPoint(32, 5), QPoint(24, 11)});
        c.Ellipse(12, 2, 18, 8); // outside
        c.Ellipse(28, 6, 36, 14);
        c.SetBrushStyle(TCanvas::BrushStyle::Clear);
        c.SetPenStyle(TCanvas::PenStyle::Dot);
        c.Rectangle(11, 1, 16, 3); // outside, the pattern moved on
        c.MoveTo(2, 16);
        c.LineTo(8, 16);
        c.SetPenStyle(TCanvas::PenStyle::Solid);
        c.MoveTo(0, 19);
        c.LineTo(40, 19); // outside
        c.MoveTo(22, 0);
        c.LineTo(22, 20);
        c.SetBrushStyle(TCanvas::BrushStyle::Solid);
        c.SetFontSize(6);
        c.TextOut(4, 12, QStringLiteral("Ab"));
    };
    Surface whole, clipped;
    {
        TCanvas c(whole.image);
        draw(c);
    }
    {
        TCanvas c(clipped.image);
        c.SetClip(clip);
        draw(c);
    }
    for (int y = 0; y < whole.image.height(); ++y)
        for (int x = 0; x < whole.image.width(); ++x) {
            SCOPED_TRACE(testing::Message() << x << ',' << y);
            const QRgb expected = clip.contains(QPoint(x, y)) ? whole.image.pixel(x, y) : QColor(Qt::white).rgb();
            ASSERT_EQ(clipped.image.pixel(x, y), expected);
        }
}

// The canvas writes solid fills into the picture's rows itself while only it
// has set up the painter; they are the painter's fills pixel for pixel, on
// each 32-bit format, with and without a clip.
TEST(CanvasRules, FillsWrittenStraightAreThePaintersFills)
{
    const auto draw = [](TCanvas &c) {
        c.SetPenColour(kInk);
        c.SetBrushColour(kFill);
        c.Rectangle(-3, -2, 12, 9);
        c.Rectangle(30, 12, 45, 25); // beyond the picture's edges
        c.SetBrushColour(0xFF00000F); // a system colour
        c.Rectangle(14, 3, 20, 8);
        c.SetBrushStyle(TCanvas::BrushStyle::Clear);
        c.Rectangle(2, 11, 26, 18);
        c.MoveTo(0, 19);
        c.LineTo(40, 19);
        c.MoveTo(28, 0);
        c.LineTo(28, 20);
        c.SetPixel(5, 15, 0x123456);
        c.SetPixel(39, 0, 0x654321);
    };
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied})
        for (const bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << "format " << int(format) << (clipped ? ", clipped" : ""));
            QImage straight(40, 20, format), painted(40, 20, format);
            straight.fill(Qt::white);
            painted.fill(Qt::white);
            const QRegion clip = QRegion(4, 2, 20, 6) + QRegion(10, 10, 25, 9);
            // Pictures shared when the canvas comes: the copies kept stay as they were.
            const QImage keptStraight = straight, keptPainted = painted;
            {
                TCanvas c(straight);
                if (clipped)
                    c.SetClip(clip);
                draw(c);
            }
            {
                TCanvas c(painted);
                if (clipped)
                    c.SetClip(clip);
                c.Painter(); // from now on the painter fills
                draw(c);
            }
            EXPECT_EQ(straight, painted);
            EXPECT_EQ(keptStraight, keptPainted);
            EXPECT_NE(straight, keptStraight);
        }
}

} // namespace

namespace {

// Texts drawn from the pixels kept for them are the painter's texts, pixel
// for pixel: in every style and size, where they reach past the picture or a
// clip, over a patterned ground and again from what was kept.
TEST(CanvasRules, TextsDrawnFromKeptPixelsAreThePaintersTexts)
{
    const QString texts[] = {QStringLiteral("0"), QStringLiteral("-12.5"), QStringLiteral("1234567890"),
                             QStringLiteral("Wj|gy"), QStringLiteral("AVA To."), QStringLiteral("ěščřžýáíé ÚŮ"),
                             QStringLiteral("  "), QString()};
    const auto draw = [&](TCanvas &c) {
        QImage ground(4, 4, QImage::Format_RGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ground.setPixel(x, y, (x + y) % 2 ? 0xFF808080u : 0xFF20A040u);
        c.SetBrushPattern(&ground);
        c.SetPenStyle(TCanvas::PenStyle::Clear);
        c.Rectangle(0, 0, 160, 120);
        int y = -6;
        for (const int size : {6, 8, 11, 20}) {
            for (const bool bold : {false, true}) {
                c.SetFontSize(size);
                c.SetFontBold(bold);
                c.SetFontItalic(size == 11);
                c.SetFontColour(bold ? 0x0000FF : 0x102030);
                int x = -4;
                for (const QString &t : texts) {
                    if (size == 8)
                        c.SetBrushStyle(TCanvas::BrushStyle::Clear);
                    else
                        c.SetBrushColour(x % 3 ? 0xFFFFFF : 0xFF00000F); // a system colour too
                    c.TextOut(x, y, t);
                    x += c.TextWidth(t) / 2 + 3;
                }
                y += c.TextHeight(QStringLiteral("0")) / 2 + 2;
            }
        }
        c.SetFontColour(0xFF000008); // a system colour: the painter draws
        c.TextOut(100, 60, QStringLiteral("12"));
    };
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied})
        for (const bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << "format " << int(format) << (clipped ? ", clipped" : ""));
            const QRegion clip = QRegion(4, 2, 60, 30) + QRegion(50, 40, 90, 50);
            QImage painted(150, 100, format);
            painted.fill(Qt::white);
            {
                TCanvas c(painted);
                if (clipped)
                    c.SetClip(clip);
                c.Painter(); // from now on the painter draws the texts
                draw(c);
            }
            for (int round = 0; round < 2; ++round) {
                QImage kept(150, 100, format);
                kept.fill(Qt::white);
                {
                    TCanvas c(kept);
                    if (clipped)
                        c.SetClip(clip);
                    draw(c);
                }
                EXPECT_EQ(kept, painted) << "round " << round;
            }
        }
}

} // namespace

namespace {

// The plain walk a one-pixel line is drawn by: Bresenham from the start, every
// pixel of the line in turn, the dot or dash pattern moving on by one at each,
// and only what falls inside the picture and the clip painted. However far a
// line's ends lie outside, the canvas paints what this walk paints.
struct PlainWalk {
    QImage &image;
    const QRegion &clip; // empty: none
    QRgb colour;
    TCanvas::PenStyle style;
    long long pos = 0;

    void Plot(long long x, long long y)
    {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return;
        if (!clip.isEmpty() && !clip.contains(QPoint(int(x), int(y))))
            return;
        image.setPixel(int(x), int(y), colour);
    }
    void Line(QPoint from, QPoint to, bool withEnd)
    {
        if (style == TCanvas::PenStyle::Clear)
            return;
        const int on = style == TCanvas::PenStyle::Dot ? 3 : 18;
        const int period = style == TCanvas::PenStyle::Solid ? 0 : style == TCanvas::PenStyle::Dot ? 6 : 24;
        long long x0 = from.x(), y0 = from.y();
        const long long x1 = to.x(), y1 = to.y();
        const long long dx = std::llabs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const long long dy = -std::llabs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        long long err = dx + dy;
        for (;;) {
            const bool atEnd = x0 == x1 && y0 == y1;
            if (atEnd && !withEnd)
                break;
            if (period == 0 || pos % period < on)
                Plot(x0, y0);
            ++pos;
            if (atEnd)
                break;
            const long long e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // A rectangle's outline with a clear brush: clockwise from the top-left
    // corner, the pattern starting afresh.
    void Box(int x1, int y1, int x2, int y2)
    {
        const int w = x2 - x1, h = y2 - y1, r = x2 - 1, b = y2 - 1;
        pos = 0;
        Line(QPoint(x1, y1), QPoint(r, y1), w == 1 || h == 1);
        if (h > 1) {
            Line(QPoint(r, y1), QPoint(r, b), w == 1);
            if (w > 1) {
                Line(QPoint(r, b), QPoint(x1, b), false);
                Line(QPoint(x1, b), QPoint(x1, y1), false);
            }
        }
    }
};

// Lines and broken outlines, drawn one after the other so that the pattern
// runs on from each to the next: inside the picture, with one end or both far
// outside on every side, wholly outside and crossing the clip.
struct Stroke {
    bool box; // a rectangle from a to b, else a line from a to b
    QPoint a, b;
};
constexpr int kFar = 300000;
const Stroke kStrokes[] = {
    {false, {3, 3}, {40, 3}},   {false, {50, 5}, {10, 5}},   {false, {5, 2}, {5, 35}},
    {false, {8, 36}, {8, 1}},   {false, {2, 10}, {60, 30}},  {false, {60, 2}, {45, 38}},
    {false, {10, 38}, {40, 8}}, {false, {10, 10}, {10, 10}}, // nothing
    // One end far outside: left, right, top, bottom, and slanted.
    {false, {-kFar, 12}, {30, 12}},
    {false, {30, 14}, {kFar, 14}},
    {false, {20, -kFar}, {20, 20}},
    {false, {22, 20}, {22, kFar}},
    {false, {-kFar, -1000}, {30, 20}},
    {false, {31, 21}, {1500, kFar}},
    {false, {40, 10}, {-kFar + 50000, -180000}},
    // Both ends far outside, the line through the picture.
    {false, {-7, kFar + 13}, {60, -kFar + 10}},
    {false, {-kFar, -kFar + 20}, {kFar, kFar + 20}},
    {false, {-kFar + 20000, 39}, {kFar - 20000, 0}},
    {false, {kFar, -kFar / 3}, {-kFar, kFar / 3 + 7}},
    // In and out across each edge where the shorter axis's step falls on a
    // tie (half a step), which takes the step.
    {false, {-2000, -1001}, {2000, 999}},
    {false, {20, 38}, {4020, 2038}},
    {false, {-1001, -2000}, {999, 2000}},
    {false, {62, 30}, {2062, 4030}},
    // Wholly outside: beside the picture, just above it, past a corner.
    {false, {-50, -50}, {-5, 100}},
    {false, {70, -10}, {100000, 39}},
    {false, {-100000, -1}, {100000, -1}},
    {false, {50, -14}, {70, 6}},
    {false, {2, 39}, {63, 39}},
    // Outlines round the picture, across it, one pixel wide and high.
    {true, {-100000, -100000}, {100000, 100000}},
    {false, {0, 20}, {63, 20}},
    {true, {-50000, 6}, {50000, 30}},
    {true, {12, -80000}, {13, 80000}},
    {true, {-90000, 20}, {90000, 21}},
    {true, {4, 4}, {30, 20}},
    {false, {63, 0}, {0, 39}},
};

QString FirstDifference(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first at %1,%2").arg(x).arg(y);
    return QString();
}

// However it reaches the picture (rows written straight, the painter with the
// canvas's clip, with a clip or a pen of its own, a system colour), a
// one-pixel line paints the pixels of the plain walk in every pen style and
// both thin widths, and moves the pattern on by the whole line's length.
TEST(CanvasRules, ThinLinesPaintWhatThePlainWalkPaintsWhereverTheirEndsLie)
{
    enum class Way { Straight, Painter, PaintersOwnClip, PaintersOwnPen, SystemColour };
    const QRegion clips[] = {QRegion(), QRegion(5, 4, 30, 20) + QRegion(40, 25, 40, 30)};
    const TCanvas::PenStyle styles[] = {TCanvas::PenStyle::Solid, TCanvas::PenStyle::Dot, TCanvas::PenStyle::Dash,
                                        TCanvas::PenStyle::Clear};
    for (const TCanvas::PenStyle style : styles)
        for (const QRegion &clip : clips)
            for (const bool system : {false, true}) {
                const TColor pen = system ? 0xFF000008 : kInk;
                QImage expected(64, 40, QImage::Format_RGB32);
                expected.fill(Qt::white);
                PlainWalk walk{expected, clip, platform::ToQColor(pen).rgb(), style};
                for (const Stroke &s : kStrokes) {
                    if (s.box)
                        walk.Box(s.a.x(), s.a.y(), s.b.x(), s.b.y());
                    else
                        walk.Line(s.a, s.b, false);
                }
                for (const Way way :
                     {Way::Straight, Way::Painter, Way::PaintersOwnClip, Way::PaintersOwnPen, Way::SystemColour})
                    for (const int width : {0, 1}) {
                        if ((way == Way::SystemColour) != system)
                            continue;
                        SCOPED_TRACE(testing::Message() << "style " << int(style) << ", way " << int(way)
                                                        << ", width " << width << (clip.isEmpty() ? "" : ", clipped"));
                        QImage image(64, 40, QImage::Format_RGB32);
                        image.fill(Qt::white);
                        {
                            TCanvas c(image);
                            if (way == Way::PaintersOwnClip) {
                                if (!clip.isEmpty())
                                    c.Painter().setClipRegion(clip);
                                else
                                    c.Painter();
                            } else if (!clip.isEmpty()) {
                                c.SetClip(clip);
                            }
                            if (way == Way::Painter)
                                c.Painter();
                            c.SetPenColour(pen);
                            c.SetPenWidth(width);
                            c.SetPenStyle(style);
                            c.SetBrushStyle(TCanvas::BrushStyle::Clear);
                            if (way == Way::PaintersOwnPen)
                                c.Painter().setPen(Qt::green);
                            for (const Stroke &s : kStrokes) {
                                if (s.box) {
                                    c.Rectangle(s.a.x(), s.a.y(), s.b.x(), s.b.y());
                                } else {
                                    c.MoveTo(s.a.x(), s.a.y());
                                    c.LineTo(s.b.x(), s.b.y());
                                }
                            }
                        }
                        EXPECT_EQ(image, expected) << FirstDifference(image, expected).toStdString();
                    }
            }
}

} // namespace

namespace {

// The canvas's pixel that the picture's pixel d lies in, at a ratio.
using testsupport::LogicalPixelOf;

QImage Blank(int w, int h, double ratio)
{
    return MakeCanvasPicture(w, h, ratio, QImage::Format_RGB32, Qt::white);
}

constexpr double kRatios[] = {1.25, 1.5, 2.0, 3.0};

// On a scaled screen (and a print) boxes, fills and straight lines in every
// pen style cover exactly the pixels they cover at ratio 1, each as the
// picture's pixels of it: the table's cells and grid keep meeting as they
// do, and a pixel is read back by its canvas position.
TEST(CanvasRules, ScaledBoxesAndStraightLinesCoverTheirPixelsAtRatioOne)
{
    const auto draw = [](TCanvas &c) {
        c.SetPenColour(kInk);
        c.SetBrushColour(kFill);
        c.Rectangle(2, 3, 9, 8);
        c.Rectangle(-4, 30, 6, 50); // past the picture's edges
        c.SetBrushStyle(TCanvas::BrushStyle::Clear);
        for (const TCanvas::PenStyle style : {TCanvas::PenStyle::Dot, TCanvas::PenStyle::Dash, TCanvas::PenStyle::Solid}) {
            c.SetPenStyle(style);
            c.Rectangle(11, 2, 50, 12);
            c.Rectangle(30, 14, 31, 20); // one pixel wide
            c.MoveTo(1, 22);
            c.LineTo(63, 22);
            c.LineTo(63, 1); // the pattern runs on
            c.MoveTo(40, 39);
            c.LineTo(-kFar, 39); // far outside
            c.MoveTo(12, -kFar);
            c.LineTo(12, 30);
            c.MoveTo(20, 25);
            c.LineTo(8, 25);
        }
        c.SetBrushStyle(TCanvas::BrushStyle::Solid);
        c.SetBrushColour(0x123456);
        c.FillRect(44, 24, 60, 34);
        c.SetPixel(0, 0, 0x654321);
        c.SetPixel(63, 39, 0x654321);
        c.SetPixel(14, 28, 0x0000FF);
    };
    QImage one = Blank(64, 40, 1.0);
    {
        TCanvas c(one);
        draw(c);
    }
    for (const double ratio : kRatios) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        QImage scaled = Blank(64, 40, ratio);
        ASSERT_EQ(scaled.width(), DevicePixel(64, ratio));
        TCanvas c(scaled);
        EXPECT_EQ(c.Width(), 64);
        EXPECT_EQ(c.Height(), 40);
        draw(c);
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x) {
                const int lx = LogicalPixelOf(x, ratio), ly = LogicalPixelOf(y, ratio);
                ASSERT_EQ(scaled.pixel(x, y), one.pixel(lx, ly)) << x << ',' << y << " of " << lx << ',' << ly;
            }
        EXPECT_EQ(c.Pixel(14, 28), 0x0000FFu);
        EXPECT_EQ(c.Pixel(4, 5), kFill);
    }
}

// Everything the canvas draws, in every way it draws it.
void DrawEverything(TCanvas &c, const QImage &sameRatio, const QImage &plain)
{
    c.SetPenColour(kInk);
    c.SetBrushColour(kFill);
    c.Rectangle(3, 2, 20, 12);
    for (const TCanvas::PenStyle style : {TCanvas::PenStyle::Solid, TCanvas::PenStyle::Dot, TCanvas::PenStyle::Dash}) {
        c.SetPenStyle(style);
        c.MoveTo(1, 1);
        c.LineTo(70, 33);
        c.LineTo(5, 45);
        c.LineTo(-kFar, kFar / 3); // far outside, slanted
        c.MoveTo(60, 2);
        c.LineTo(44, 47);
    }
    c.SetPenStyle(TCanvas::PenStyle::Solid);
    for (const int width : {2, 3}) {
        c.SetPenWidth(width);
        c.MoveTo(10, 40 + width);
        c.LineTo(40, 30 + width);
        c.SetBrushStyle(TCanvas::BrushStyle::Clear);
        c.Rectangle(50 + width, 20, 70, 30 + width);
        c.SetBrushStyle(TCanvas::BrushStyle::Solid);
        c.Ellipse(20 + 10 * width, 5, 30 + 10 * width, 17);
    }
    c.SetPenWidth(1);
    c.Ellipse(4, 30, 18, 44);
    c.SetBrushStyle(TCanvas::BrushStyle::Clear);
    c.Ellipse(40, 38, 58, 47);
    c.SetBrushStyle(TCanvas::BrushStyle::Solid);
    c.Polygon({QPoint(22, 20), QPoint(45, 24), QPoint(30, 36)});
    c.RoundRect(60, 36, 75, 46, 5, 5);
    c.StippleRect(2, 14, 16, 10, 0x00AA00);
    static QImage pattern = [] {
        QImage p(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                p.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF404080u);
        return p;
    }();
    c.SetBrushPattern(&pattern);
    c.SetPenStyle(TCanvas::PenStyle::Clear);
    c.Rectangle(62, 2, 76, 16);
    c.SetPenStyle(TCanvas::PenStyle::Solid);
    c.SetBrushColour(0xFFFFFF);
    c.Draw(48, 2, sameRatio);
    c.Draw(50, 8, plain);
    c.StretchDraw(QRect(64, 18, 11, 7), plain);
    c.CopyRect(70, 26, plain, QRect(1, 1, 3, 4));
    c.SetFontSize(9);
    c.SetFontColour(0x0000AA);
    c.TextOut(24, 14, QStringLiteral("8.6 Ag")); // opaque
    c.SetBrushStyle(TCanvas::BrushStyle::Clear);
    c.SetFontBold(true);
    c.TextOut(6, 24, QStringLiteral("-12.5"));
    c.SetFontOrientation(900);
    c.TextOut(72, 46, QStringLiteral("(15)"));
    c.SetFontOrientation(0);
    c.SetFontColour(0xFF000008); // a system colour: the painter draws
    c.TextOut(40, 40, QStringLiteral("rpm"));
}

// Drawn in parts through a clip, a scaled picture is the whole one there and
// untouched elsewhere, whatever it holds: what moved on a map is drawn
// again pixel for pixel.
TEST(CanvasRules, ScaledPictureDrawnInPartsIsTheWhole)
{
    const QRegion clips[] = {QRegion(5, 3, 17, 9) + QRegion(30, 20, 25, 13) + QRegion(61, 0, 3, 48),
                             QRegion(0, 0, 80, 48) - QRegion(10, 10, 50, 20), QRegion(33, 31, 1, 1)};
    for (const double ratio : kRatios) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        QImage sameRatio = Blank(5, 5, ratio);
        {
            TCanvas c(sameRatio);
            c.SetPenColour(0x00FFFF);
            c.MoveTo(0, 0);
            c.LineTo(5, 5);
        }
        QImage plain(5, 5, QImage::Format_RGB32);
        plain.fill(QColor(0x80, 0x10, 0xC0));
        plain.setPixel(2, 2, 0xFF000000u);
        QImage whole = Blank(80, 48, ratio);
        {
            TCanvas c(whole);
            DrawEverything(c, sameRatio, plain);
        }
        for (const QRegion &clip : clips) {
            QImage parts = Blank(80, 48, ratio);
            QRegion onPicture;
            {
                TCanvas c(parts);
                c.SetClip(clip);
                onPicture = c.DeviceRegion(clip);
                DrawEverything(c, sameRatio, plain);
            }
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    const QRgb expected = onPicture.contains(QPoint(x, y)) ? whole.pixel(x, y) : 0xFFFFFFFFu;
                    ASSERT_EQ(parts.pixel(x, y), expected) << x << ',' << y << " of clip " << clip.boundingRect().x();
                }
        }
    }
}

// A picture whose aligned squares of ratio x ratio pixels are each one
// colour is one drawn at ratio 1 and enlarged.
bool Enlarged(const QImage &image, int ratio)
{
    for (int y = 0; y + ratio <= image.height(); y += ratio)
        for (int x = 0; x + ratio <= image.width(); x += ratio)
            for (int j = 0; j < ratio; ++j)
                for (int i = 0; i < ratio; ++i)
                    if (image.pixel(x + i, y + j) != image.pixel(x, y))
                        return false;
    return true;
}

// Slanted lines and texts use the picture's pixels: not enlarged from ratio
// 1, a line a pixel of the canvas thick along its whole length and near the
// line at ratio 1, a text in a font of the picture's size near the text at
// ratio 1 (the font's own widths round otherwise at another size: a few
// pixels along a text).
TEST(CanvasRules, ScaledSlantedLinesAndTextsUseThePicturesPixels)
{
    struct Case {
        const char *what;
        std::function<void(TCanvas &)> draw;
        int along = 1; // how near to ratio 1's pixels, across
    };
    const Case cases[] = {
        {"a slanted line",
         [](TCanvas &c) {
             c.SetPenColour(kInk);
             c.MoveTo(2, 3);
             c.LineTo(37, 17);
         }},
        {"a steep line",
         [](TCanvas &c) {
             c.SetPenColour(kInk);
             c.MoveTo(30, 1);
             c.LineTo(21, 19);
         }},
        {"a text",
         [](TCanvas &c) {
             c.SetFontColour(kInk);
             c.SetBrushStyle(TCanvas::BrushStyle::Clear);
             c.SetFontSize(9);
             c.TextOut(4, 3, QStringLiteral("8.6 Ag"));
         },
         3},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        QImage one = Blank(40, 20, 1.0);
        {
            TCanvas c(one);
            k.draw(c);
        }
        // What a line or a glyph touches (a glyph's edges take shades of its
        // colour).
        const auto touched = [](const QImage &image, int x, int y) { return image.pixel(x, y) != 0xFFFFFFFFu; };
        int rowsOne = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x)
                if (touched(one, x, y)) {
                    ++rowsOne;
                    break;
                }
        QImage two = Blank(40, 20, 2.0);
        {
            TCanvas c(two);
            k.draw(c);
        }
        EXPECT_FALSE(Enlarged(two, 2));
        int rowsTwo = 0;
        for (int y = 0; y < two.height(); ++y) {
            bool inked = false;
            for (int x = 0; x < two.width(); ++x) {
                if (!touched(two, x, y))
                    continue;
                inked = true;
                // Within a pixel of the canvas of what ratio 1 paints.
                bool near = false;
                for (int j = -1; j <= 1 && !near; ++j)
                    for (int i = -k.along; i <= k.along && !near; ++i)
                        near = one.valid(x / 2 + i, y / 2 + j) && touched(one, x / 2 + i, y / 2 + j);
                ASSERT_TRUE(near) << x << ',' << y;
            }
            rowsTwo += inked;
        }
        EXPECT_GE(rowsTwo, 2 * rowsOne - 2) << "as tall as at ratio 1, in the picture's pixels";
    }
    // A slanted line is two of the picture's pixels thick in each of its
    // columns, from the first column of its start pixel up to its end pixel.
    QImage two = Blank(40, 20, 2.0);
    {
        TCanvas c(two);
        c.SetPenColour(kInk);
        c.MoveTo(2, 3);
        c.LineTo(37, 17);
    }
    for (int x = 0; x < two.width(); ++x) {
        int inked = 0;
        for (int y = 0; y < two.height(); ++y)
            inked += two.pixel(x, y) == platform::ToQColor(kInk).rgb();
        EXPECT_EQ(inked, x >= 4 && x < 74 ? 2 : 0) << "column " << x;
    }
}

} // namespace

namespace {

// The sizes and styles texts are drawn in: the maps' from 6 to 13 points,
// bold or not, upright or leaning, the monitor's from 5 points up to the
// largest of its layouts (52), all on screens of each scale.
struct TextStyle {
    bool bold, italic;
    int from, to; // points
};
constexpr TextStyle kTextStyles[] = {
    {false, false, 5, 52}, {true, false, 5, 20}, {false, true, 5, 20}, {true, true, 5, 20}};
constexpr double kScreenRatios[] = {1.0, 1.5, 2.0};

// Whether a row of the picture is all white.
bool Untouched(const QImage &picture, int y)
{
    const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
    return std::all_of(line, line + picture.width(), [](QRgb p) { return p == 0xFFFFFFFFu; });
}

// The dot of an i or a j, the diaeresis of an ï, an ü or an Ö and the
// accents, carons and rings over letters stand over the letter under them
// with a row of the ground between, at every size in use (the font's own
// fitting puts the dot of a bold i at 9 points onto its stem, and it reads
// as an l; smoothed, an acute touches its letter at 6 to 10 points and a
// ring at up to 13): drawn alone, the letter leaves a whole row of the
// picture untouched with its pixels above and below it.
TEST(CanvasRules, MarksStandClearOfTheLetterUnderThemAtEverySize)
{
    const QString letters[] = {QStringLiteral("i"), QStringLiteral("\u00ef"), QStringLiteral("j"),
                               QStringLiteral("\u00fc"), QStringLiteral("\u00d6"), QStringLiteral("\u00e1"),
                               QStringLiteral("\u00ed"), QStringLiteral("\u011b"), QStringLiteral("\u0159"),
                               QStringLiteral("\u016f"), QStringLiteral("\u010c"), QStringLiteral("\u00c9")};
    for (const double ratio : kScreenRatios)
        for (const TextStyle &style : kTextStyles)
            for (int points = style.from; points <= style.to; ++points) {
                const int em = TCanvas::PointsToPixels(points);
                for (const QString &letter : letters) {
                    QImage picture = Blank(3 * em, 3 * em, ratio);
                    {
                        TCanvas c(picture);
                        c.SetFontSize(points);
                        c.SetFontBold(style.bold);
                        c.SetFontItalic(style.italic);
                        c.SetBrushStyle(TCanvas::BrushStyle::Clear);
                        c.TextOut(em, em / 2, letter);
                    }
                    int first = 0, last = picture.height() - 1;
                    while (first < last && Untouched(picture, first))
                        ++first;
                    while (last > first && Untouched(picture, last))
                        --last;
                    bool parted = false;
                    for (int y = first + 1; y < last && !parted; ++y)
                        parted = Untouched(picture, y);
                    EXPECT_TRUE(parted) << letter.toStdString() << " at " << points << " points"
                                        << (style.bold ? ", bold" : "") << (style.italic ? ", italic" : "")
                                        << ", ratio " << ratio;
                }
            }
}

// Every pixel a text changes lies in what CanvasTextInk names for it, from
// where the text stands (at a ratio above 1 wherever that is on the
// picture's pixels): a picture drawn again in parts brings in the texts
// that reach the parts. At ratio 1 that is the very box round what changes.
TEST(CanvasRules, TextsTouchNoPixelBeyondTheirInk)
{
    const QString texts[] = {QStringLiteral("Zeit [s]"), QStringLiteral("Zündung ij ÏÖÜ"),
                             QStringLiteral("ĚŠČŘŽÝÁÍÉ ÚŮ ďťň"), QStringLiteral("fj Wg|y"),
                             QStringLiteral("-12.5"), QStringLiteral(" ")};
    for (const double ratio : kScreenRatios)
        for (const TextStyle &style : kTextStyles)
            for (int points = style.from; points <= style.to; points += points < 14 ? 1 : 7)
                for (const QString &text : texts)
                    for (const int x : {5, 6, 7}) {
                        SCOPED_TRACE(testing::Message() << text.toStdString() << " at " << points << " points"
                                                        << (style.bold ? ", bold" : "")
                                                        << (style.italic ? ", italic" : "") << ", ratio " << ratio
                                                        << ", x " << x);
                        const int em = TCanvas::PointsToPixels(points);
                        const int y = 2 * em;
                        QImage picture = Blank(MeasureTextWidth(text, points, style.bold, style.italic) + 4 * em + x,
                                               5 * em, ratio);
                        {
                            TCanvas c(picture);
                            c.SetFontSize(points);
                            c.SetFontBold(style.bold);
                            c.SetFontItalic(style.italic);
                            c.SetBrushStyle(TCanvas::BrushStyle::Clear);
                            c.TextOut(x, y, text);
                        }
                        const QRect ink = CanvasTextInk(text, points, style.bold, style.italic, ratio).translated(x, y);
                        QRect touched;
                        for (int py = 0; py < picture.height(); ++py)
                            for (int px = 0; px < picture.width(); ++px)
                                if (picture.pixel(px, py) != 0xFFFFFFFFu) {
                                    const QPoint at(LogicalPixelOf(px, ratio), LogicalPixelOf(py, ratio));
                                    ASSERT_TRUE(ink.contains(at)) << px << ',' << py;
                                    touched |= QRect(at, at);
                                }
                        if (touched.isEmpty()) {
                            EXPECT_TRUE(ink.isEmpty());
                        } else if (ratio == 1.0) {
                            EXPECT_EQ(ink, touched);
                        }
                    }
}

} // namespace
