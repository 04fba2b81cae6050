// The triangles of the 3-D surface: how one is filled by its facing and the
// colouring mode, how the shading splits it where its colour changes, and a
// rasterizer that draws them straight into the scan lines of a 32-bit picture.
#pragma once

#include "platform/tcolor.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <limits>
#include <vector>

// A corner of a surface triangle: screen position and colour index.
struct SurfacePoint {
    double X = 0.0;
    double Y = 0.0;
    double C = 0.0;
};

// Where the surface's triangles are drawn. A filled triangle covers what the
// canvas's Polygon covers with pen and brush in one colour (the outline
// included); a line is the canvas's one-pixel MoveTo / LineTo (start point
// painted, end point not).
class SurfacePainter {
public:
    virtual ~SurfacePainter() = default;
    virtual void FillTriangle(QPoint a, QPoint b, QPoint c, TColor colour) = 0;
    virtual void Line(QPoint from, QPoint to, TColor colour) = 0;
};

// One surface triangle: filled by its facing and the colouring mode, then its
// first edge (p0 to p1) drawn in the line colour.
void DrawSurfaceTriangle(SurfacePainter &painter, SurfacePoint p0, SurfacePoint p1, SurfacePoint p2,
                         TColor topColour, TColor undersideColour, TColor lineColour, int quality);
// A triangle in palette colours, split recursively (depth levels) where its
// colour changes; every level is painted before its parts.
void DrawShadedTriangle(SurfacePainter &painter, const SurfacePoint &p0, const SurfacePoint &p1,
                        const SurfacePoint &p2, int depth);

// Draws into the pixels of a 32-bit picture directly, one span per scan line,
// with integer edge walking; every span and line is bounded to the picture.
// Coordinates farther than kFar from the origin are pulled in to kFar.
class SurfaceRaster final : public SurfacePainter {
public:
    static constexpr int kFar = 1 << 22;

    // Whether the picture's pixels can be written directly: 32 bits per pixel
    // and not shared with another QImage (a painter open on the picture then
    // writes to the same pixels).
    static bool Supports(const QImage &image);

    // image must satisfy Supports and outlive the raster.
    explicit SurfaceRaster(QImage &image);

    void FillTriangle(QPoint a, QPoint b, QPoint c, TColor colour) override;
    void Line(QPoint from, QPoint to, TColor colour) override;

private:
    // Widens the span of row y (one of the triangle's rows inside the
    // picture) to take in x.
    void Take(int y, int x)
    {
        const size_t i = size_t(y - rowLow_);
        left_[i] = x < left_[i] ? x : left_[i];
        right_[i] = x > right_[i] ? x : right_[i];
    }
    // What an outline edge leaves for the next one: its last pixel, its
    // direction and whether it runs nearly straight.
    struct Joint {
        int64_t x = std::numeric_limits<int>::min();
        int64_t y = std::numeric_limits<int>::min();
        int dir = 4; // rightward
        bool straight = false;
    };
    // An outline edge made ready for stepping: 26.6 fixed point, along
    // (a, major) and across (b) its longer direction, a1 < a2.
    struct Edge {
        bool steps = false;       // has a length to step
        bool breaksJoint = false; // cut at its far end, or wholly outside
        bool steep = false;       // steps down the rows
        bool swapped = false;     // runs up (or left)
        int dir = 0;
        int64_t a1 = 0, a2 = 0, b1 = 0;
        int64_t inc = 0; // across per step, 16.16
    };
    int ClipEdge(double &x1, double &y1, double &x2, double &y2) const;
    Edge MakeEdge(QPoint p, QPoint q) const;
    // One edge of the outline; without paint it only sets joint.
    void OutlineEdge(const Edge &edge, Joint &joint, bool paint);

    uint32_t *bits_;
    qsizetype stride_; // pixels per scan line
    int width_;
    int height_;
    int rowLow_ = 0; // rows of the triangle being drawn, inside the picture
    int rowHigh_ = -1;
    bool cut_ = false; // the triangle reaches past the picture's surroundings
    std::vector<int> left_, right_;
};
