#include "mapeditor/core/graph3d_surface.h"

#include "mapeditor/core/graph3d_projection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Directions of an outline edge's stepping.
enum : int { kDown = 1, kUp = 2, kRight = 4, kLeft = 8, kVertical = kDown | kUp, kHorizontal = kRight | kLeft };

// GraphTrunc's rule (NaN to 0, out-of-range values to the int limits), here
// where it runs for every corner of every small triangle.
inline int Trunc(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return int(v);
}

inline int HalfUp(double v)
{
    return Trunc(std::floor(v + 0.5));
}

inline QPoint HalfUpPoint(const SurfacePoint &p)
{
    return QPoint(HalfUp(p.X), HalfUp(p.Y));
}

inline QPoint Pull(QPoint p)
{
    constexpr int far = SurfaceRaster::kFar;
    return QPoint(std::clamp(p.x(), -far, far), std::clamp(p.y(), -far, far));
}

// 0x00BBGGRR to the picture's 0xAARRGGBB, opaque.
uint32_t PixelOf(TColor c)
{
    if ((c >> 24) != 0)
        return platform::ToQColor(c).rgb();
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// num / den in 16.16 fixed point, truncated toward zero (den != 0); small
// operands take the cheaper 32-bit division.
inline int64_t Slope16(int64_t num, int64_t den)
{
    if (num > -32768 && num < 32768 && den > -32768 && den < 32768)
        return int32_t(num * 65536) / int32_t(den);
    return num * 65536 / den;
}

// Where the row centres y + 0.5, y + 1.5, ... cross the edge from p down to
// q, walked in 16.16 fixed point, as the first pixel whose centre lies right
// of the crossing (floor(x + 0.5)); step is the edge's slope,
// Slope16(q.x - p.x, q.y - p.y).
class CentreCrossing {
public:
    CentreCrossing(QPoint p, int y, int64_t step)
        : step_(step), x_(int64_t(p.x()) * 65536 + (step_ >> 1) + 32768 + (int64_t(y) - p.y()) * step_)
    {
    }
    int Pixel() const { return int(x_ >> 16); }
    void Next() { x_ += step_; }

private:
    int64_t step_;
    int64_t x_;
};

} // namespace

void DrawShadedTriangle(SurfacePainter &painter, const SurfacePoint &p0, const SurfacePoint &p1,
                        const SurfacePoint &p2, int depth)
{
    if (depth < 0)
        return;
    const int k = HalfUp((p0.C + p1.C + p2.C) / 3);
    painter.FillTriangle(HalfUpPoint(p0), HalfUpPoint(p1), HalfUpPoint(p2), PaletteColour3D(k));
    if (depth > 0 && (std::abs(Trunc(p0.C - p1.C)) >= 1 || std::abs(Trunc(p1.C - p2.C)) >= 1)) {
        auto mid = [](const SurfacePoint &a, const SurfacePoint &b) {
            return SurfacePoint{(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.C + b.C) / 2};
        };
        const SurfacePoint m01 = mid(p0, p1), m02 = mid(p0, p2), m12 = mid(p1, p2);
        DrawShadedTriangle(painter, p0, m01, m02, depth - 1);
        DrawShadedTriangle(painter, p1, m01, m12, depth - 1);
        DrawShadedTriangle(painter, p2, m02, m12, depth - 1);
        DrawShadedTriangle(painter, m01, m12, m02, depth - 1);
    }
}

void DrawSurfaceTriangle(SurfacePainter &painter, SurfacePoint p0, SurfacePoint p1, SurfacePoint p2,
                         TColor topColour, TColor undersideColour, TColor lineColour, int quality)
{
    for (SurfacePoint *p : {&p0, &p1, &p2})
        p->C = std::clamp(p->C, 0.0, double(kPaletteTop3D));
    if (quality != 0) {
        const double d = (p0.X - p2.X) * (p1.Y - p2.Y) - (p0.Y - p2.Y) * (p1.X - p2.X);
        if (d < 0) {
            if (quality == 1)
                painter.FillTriangle(HalfUpPoint(p0), HalfUpPoint(p1), HalfUpPoint(p2), topColour);
            else
                DrawShadedTriangle(painter, p0, p1, p2, quality - 2);
        } else if (d > 0) {
            painter.FillTriangle(HalfUpPoint(p0), HalfUpPoint(p1), HalfUpPoint(p2), undersideColour);
        }
    }
    painter.Line(HalfUpPoint(p0), HalfUpPoint(p1), lineColour);
}

bool SurfaceRaster::Supports(const QImage &image)
{
    const QImage::Format f = image.format();
    return !image.isNull() && image.isDetached() &&
           (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
            f == QImage::Format_ARGB32_Premultiplied);
}

SurfaceRaster::SurfaceRaster(QImage &image)
    : bits_(reinterpret_cast<uint32_t *>(image.bits())), stride_(image.bytesPerLine() / 4),
      width_(image.width()), height_(image.height()), left_(size_t(std::max(image.height(), 0))),
      right_(size_t(std::max(image.height(), 0)))
{
}

// The painter's one-pixel outline of a closed polygon, edge after edge in
// the polygon's order. An edge steps one pixel at a time along its longer
// direction, from its upper (left) end up to but not including its lower
// (right) end, its position across sampled in 16.16 fixed point at the pixel
// centre where it rises along the stepping and at the pixel's edge where it
// falls. Where one edge meets the next, the painter joins them: a first pixel
// equal to the previous edge's last one is not stepped twice; after a change
// of direction that leaves the two pixels apart (or diagonal to each other
// on two nearly straight edges) the edge starts one step earlier; an edge
// that runs straight back along the previous one starts half a step earlier
// and runs one step further. The previous edge's last pixel only counts while
// its x is not negative.
SurfaceRaster::Edge SurfaceRaster::MakeEdge(QPoint p, QPoint q) const
{
    Edge edge;
    int64_t fx1, fy1, fx2, fy2; // 26.6
    if (cut_) {
        double x1 = p.x(), y1 = p.y(), x2 = q.x(), y2 = q.y();
        const int cut = ClipEdge(x1, y1, x2, y2);
        edge.breaksJoint = cut != 0;
        if (cut < 0)
            return edge;
        fx1 = int64_t(x1 * 64.0); // truncated, as the painter does
        fy1 = int64_t(y1 * 64.0);
        fx2 = int64_t(x2 * 64.0);
        fy2 = int64_t(y2 * 64.0);
    } else {
        fx1 = int64_t(p.x()) * 64;
        fy1 = int64_t(p.y()) * 64;
        fx2 = int64_t(q.x()) * 64;
        fy2 = int64_t(q.y()) * 64;
    }
    edge.steep = std::abs(fx2 - fx1) < std::abs(fy2 - fy1);
    // Along (major) and across (minor) the stepping.
    edge.a1 = edge.steep ? fy1 : fx1;
    edge.b1 = edge.steep ? fx1 : fy1;
    edge.a2 = edge.steep ? fy2 : fx2;
    int64_t b2 = edge.steep ? fx2 : fy2;
    if (edge.a1 == edge.a2)
        return edge;
    edge.dir = edge.steep ? kDown : kRight;
    edge.swapped = edge.a1 > edge.a2;
    if (edge.swapped) {
        std::swap(edge.a1, edge.a2);
        std::swap(edge.b1, b2);
        edge.dir = edge.steep ? kUp : kLeft;
    }
    edge.inc = Slope16(b2 - edge.b1, edge.a2 - edge.a1);
    edge.steps = true;
    return edge;
}

void SurfaceRaster::OutlineEdge(const Edge &edge, Joint &joint, bool paint)
{
    if (!paint)
        joint.x = joint.y = -1;
    if (edge.breaksJoint)
        joint.x = -1;
    if (!edge.steps)
        return;
    const bool steep = edge.steep, swapped = edge.swapped;
    const int dir = edge.dir;
    const int64_t inc = edge.inc;
    int64_t a1 = edge.a1, a2 = edge.a2;
    int64_t m = edge.b1 * 1024; // 16.16
    if (paint && (joint.dir ^ (steep ? kVertical : kHorizontal)) == dir) {
        if (swapped) {
            a2 += 32;
        } else {
            a1 -= 32;
            m -= inc >> 1;
        }
    }
    int64_t s = (a1 + 32) >> 6, e = (a2 + 32) >> 6;
    if (s == e)
        return;
    m += ((s * 64 + (inc > 0 ? 32 : 0) - a1) * inc) >> 6;
    auto toXY = [steep](int64_t major, int64_t minor) {
        return steep ? std::pair<int64_t, int64_t>{minor, major} : std::pair<int64_t, int64_t>{major, minor};
    };
    auto first = toXY(s, m >> 16);
    auto last = toXY(e - 1, (m + (e - s - 1) * inc) >> 16);
    if (swapped)
        std::swap(first, last);
    const bool straight = std::abs(inc) < (1 << 14);
    if (!paint) {
        joint = Joint{last.first, last.second, dir, straight};
        return;
    }
    if (joint.x >= 0) {
        if (first.first == joint.x && first.second == joint.y) {
            if (swapped) {
                --e;
            } else {
                ++s;
                m += inc;
            }
        } else if (joint.dir != dir &&
                   ((straight && joint.straight && joint.x != first.first && joint.y != first.second) ||
                    std::abs(joint.x - first.first) > 1 || std::abs(joint.y - first.second) > 1)) {
            if (swapped) {
                ++e;
            } else {
                --s;
                m -= inc;
            }
        }
    }
    joint = Joint{last.first, last.second, dir, straight};

    // At least one step, bounded to the picture.
    e = std::max(e, s + 1);
    const int64_t lo = steep ? rowLow_ : 0, hi = steep ? rowHigh_ : width_ - 1;
    const int64_t from = std::max(s, lo), to = std::min(e - 1, hi);
    m += (from - s) * inc;
    for (int64_t k = from; k <= to; ++k, m += inc) {
        if (steep) {
            Take(int(k), int(m >> 16));
        } else {
            const int64_t row = m >> 16;
            if (row >= rowLow_ && row <= rowHigh_)
                Take(int(row), int(k));
        }
    }
}

// The painter cuts an edge to the picture widened by a pixel or two on each
// side (in floating point, as it does) before stepping it: -1 when the edge
// lies wholly outside, 1 when its far end was cut (the edge then joins
// nothing), else 0.
int SurfaceRaster::ClipEdge(double &x1, double &y1, double &x2, double &y2) const
{
    const double xmin = -1, xmax = width_ + 1, ymin = -1, ymax = height_ + 1;
    int cut = 0;
    if (x1 < xmin) {
        if (x2 <= xmin)
            return -1;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax)
            return -1;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        cut = 1;
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        cut = 1;
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin)
            return -1;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax)
            return -1;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        cut = 1;
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        cut = 1;
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return cut;
}

// A polygon filled and outlined in one colour is, row by row, one span from
// the leftmost to the rightmost of: the pixels whose centres lie inside
// (sampled at the row's centre), the outline's pixels and the corners.
void SurfaceRaster::FillTriangle(QPoint a, QPoint b, QPoint c, TColor colour)
{
    QPoint v0 = Pull(a), v1 = Pull(b), v2 = Pull(c);
    // Top to bottom.
    if (v1.y() < v0.y())
        std::swap(v0, v1);
    if (v2.y() < v1.y())
        std::swap(v1, v2);
    if (v1.y() < v0.y())
        std::swap(v0, v1);
    const int leftmost = std::min({v0.x(), v1.x(), v2.x()});
    const int rightmost = std::max({v0.x(), v1.x(), v2.x()});
    if (v2.y() < 0 || v0.y() >= height_ || rightmost < 0 || leftmost >= width_)
        return;
    rowLow_ = std::max(v0.y(), 0);
    rowHigh_ = std::min(v2.y(), height_ - 1);
    const int rows = rowHigh_ - rowLow_ + 1;
    std::fill_n(left_.begin(), rows, std::numeric_limits<int>::max());
    std::fill_n(right_.begin(), rows, std::numeric_limits<int>::min());

    // The outline: the closing edge tells the first one what it joins. Only
    // edges reaching past the picture's surroundings are cut.
    const QPoint p0 = Pull(a), p1 = Pull(b), p2 = Pull(c);
    cut_ = leftmost < -1 || rightmost > width_ + 1 || v0.y() < -1 || v2.y() > height_ + 1;
    const Edge closing = MakeEdge(p2, p0);
    Joint joint;
    OutlineEdge(closing, joint, false);
    OutlineEdge(MakeEdge(p0, p1), joint, true);
    OutlineEdge(MakeEdge(p1, p2), joint, true);
    OutlineEdge(closing, joint, true);
    // A polygon whose last corner repeats its first (and is not a single
    // point) is closed on that corner's pixel.
    if (p2 == p0 && p1 != p0 && p0.y() >= rowLow_ && p0.y() <= rowHigh_)
        Take(p0.y(), p0.x());

    // The edges from the top corner to the bottom one (long), to the middle
    // one (upper) and from there to the bottom one (lower), with their slopes.
    auto slopeOf = [](QPoint p, QPoint q) {
        return q.y() > p.y() ? Slope16(int64_t(q.x()) - p.x(), int64_t(q.y()) - p.y()) : 0;
    };
    const int64_t longSlope = slopeOf(v0, v2), upperSlope = slopeOf(v0, v1), lowerSlope = slopeOf(v1, v2);

    // Inside: rows whose centres lie between the top and the bottom corner,
    // from the first centre right of the left edge to the last centre not
    // right of the right edge.
    const int y0 = std::max(v0.y(), rowLow_), y1 = std::min(v2.y() - 1, rowHigh_);
    if (y0 <= y1) {
        CentreCrossing longEdge(v0, y0, longSlope);
        const bool upper = y0 < v1.y();
        CentreCrossing shortEdge = upper ? CentreCrossing(v0, y0, upperSlope) : CentreCrossing(v1, y0, lowerSlope);
        for (int y = y0; y <= y1; ++y) {
            if (y == v1.y() && upper)
                shortEdge = CentreCrossing(v1, y, lowerSlope);
            const int xa = longEdge.Pixel(), xb = shortEdge.Pixel();
            const int l = std::min(xa, xb), r = std::max(xa, xb) - 1;
            if (l <= r) {
                Take(y, l);
                Take(y, r);
            }
            longEdge.Next();
            shortEdge.Next();
        }
    }

    const uint32_t pixel = PixelOf(colour);
    uint32_t *row = bits_ + qsizetype(rowLow_) * stride_;
    for (int i = 0; i < rows; ++i, row += stride_) {
        const int l = std::max(left_[size_t(i)], 0);
        const int r = std::min(right_[size_t(i)], width_ - 1);
        if (l <= r)
            std::fill(row + l, row + r + 1, pixel);
    }
}

// The canvas's one-pixel line: along the longer direction one pixel per step
// from the start point up to but not including the end point, the other
// coordinate rounded as floor((2 k d + D) / (2 D)) at step k.
void SurfaceRaster::Line(QPoint from, QPoint to, TColor colour)
{
    from = Pull(from);
    to = Pull(to);
    if (from == to)
        return;
    const uint32_t pixel = PixelOf(colour);
    const int64_t dx = std::abs(int64_t(to.x()) - from.x());
    const int64_t dy = std::abs(int64_t(to.y()) - from.y());
    const bool xMajor = dx >= dy;
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const int majorStart = xMajor ? from.x() : from.y();
    const int minorStart = xMajor ? from.y() : from.x();
    const int majorDir = (xMajor ? to.x() > from.x() : to.y() > from.y()) ? 1 : -1;
    const int minorDir = (xMajor ? to.y() > from.y() : to.x() > from.x()) ? 1 : -1;
    const int majorSize = xMajor ? width_ : height_;
    const int minorSize = xMajor ? height_ : width_;
    // Steps whose major coordinate lies in the picture.
    int64_t k0 = 0, k1 = major - 1;
    if (majorDir > 0) {
        k0 = std::max<int64_t>(k0, -int64_t(majorStart));
        k1 = std::min<int64_t>(k1, int64_t(majorSize) - 1 - majorStart);
    } else {
        k0 = std::max<int64_t>(k0, int64_t(majorStart) - (majorSize - 1));
        k1 = std::min<int64_t>(k1, majorStart);
    }
    if (k0 > k1)
        return;
    // The minor offset as quotient and remainder of (2 k minor + major) / (2 major).
    const int64_t d = 2 * major;
    const int64_t first = 2 * k0 * minor + major;
    int64_t q = 0, r = major;
    if (k0 > 0) {
        q = first / d;
        r = first % d;
    }
    for (int64_t k = k0; k <= k1; ++k) {
        const int64_t m = minorStart + minorDir * q;
        r += 2 * minor;
        if (r >= d) {
            ++q;
            r -= d;
        }
        if (m < 0 || m >= minorSize)
            continue;
        const int64_t M = majorStart + majorDir * k;
        const int64_t x = xMajor ? M : m, y = xMajor ? m : M;
        bits_[qsizetype(y) * stride_ + qsizetype(x)] = pixel;
    }
}
