// Drawing of the two graph views into the control's off-screen picture. The
// rendering frame calls them after the graph scales (and the 2-D layout or
// the 3-D projection) are up to date; they use the canvas's font, pen and
// brush as the frame prepared them.
#pragma once

#include "mapeditor/core/graph3d_surface.h"

#include <QString>

class TCanvas;
class TTabCore;

// How the 3-D surface's triangles reach the picture: straight into the
// scan lines of the off-screen image (what the control uses), or as polygons
// through the canvas, the reference the raster is checked against and the
// way for pictures whose pixels cannot be written directly.
enum class SurfaceRenderer { Raster, Polygons };

void DrawGraph2D(TTabCore &tab, TCanvas &canvas);
void DrawGraph3D(TTabCore &tab, TCanvas &canvas, SurfaceRenderer renderer = SurfaceRenderer::Raster);

// The surface's triangles as canvas polygons and lines. On a canvas of a
// ratio above 1 the points are the picture's pixels, drawn through its
// painter.
class CanvasSurfacePainter final : public SurfacePainter {
public:
    explicit CanvasSurfacePainter(TCanvas &canvas) : canvas_(canvas) {}
    void FillTriangle(QPoint a, QPoint b, QPoint c, TColor colour) override;
    void Line(QPoint from, QPoint to, TColor colour) override;

private:
    TCanvas &canvas_;
};

// The surface's lines on a picture of a device pixel ratio above 1: as many
// lines side by side as the picture has pixels for one of the canvas's
// (rounded), across their longer direction; the triangles as they are.
class WideSurfaceLines final : public SurfacePainter {
public:
    WideSurfaceLines(SurfacePainter &painter, int width) : painter_(painter), width_(width) {}
    void FillTriangle(QPoint a, QPoint b, QPoint c, TColor colour) override;
    void Line(QPoint from, QPoint to, TColor colour) override;

private:
    SurfacePainter &painter_;
    int width_;
};

// A text centred on (x, y) with a one-pixel relief; flags are a point's
// selection flags (8: the live marker's plain black text).
void DrawOutlinedText(TCanvas &canvas, int x, int y, const QString &text, int flags);
// Windows-style rounded rectangle with exclusive right and bottom edges;
// cw, ch are the corner ellipse's width and height.
void DrawRoundRect(TCanvas &canvas, int x1, int y1, int x2, int y2, int cw, int ch);
