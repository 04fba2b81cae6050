// Drawing of the two graph views into the control's off-screen picture. The
// rendering frame calls them after the graph scales (and the 2-D layout or
// the 3-D projection) are up to date; they use the canvas's font, pen and
// brush as the frame prepared them.
#pragma once

#include <QString>

class TCanvas;
class TTabCore;

void DrawGraph2D(TTabCore &tab, TCanvas &canvas);
void DrawGraph3D(TTabCore &tab, TCanvas &canvas);

// A corner of a surface triangle: screen position and colour index.
struct SurfacePoint {
    double X = 0.0;
    double Y = 0.0;
    double C = 0.0;
};

// One surface triangle: filled by its facing and the colouring mode, then
// its first edge drawn in the line colour.
void DrawSurfaceTriangle(TCanvas &canvas, SurfacePoint p0, SurfacePoint p1, SurfacePoint p2,
                         unsigned topColour, unsigned undersideColour, unsigned lineColour,
                         int quality);
// A triangle in palette colours, split recursively (depth levels) where its
// colour changes.
void DrawShadedTriangle(TCanvas &canvas, const SurfacePoint &p0, const SurfacePoint &p1,
                        const SurfacePoint &p2, int depth);
// A text centred on (x, y) with a one-pixel relief; flags are a point's
// selection flags (8: the live marker's plain black text).
void DrawOutlinedText(TCanvas &canvas, int x, int y, const QString &text, int flags);
// Windows-style rounded rectangle with exclusive right and bottom edges;
// cw, ch are the corner ellipse's width and height.
void DrawRoundRect(TCanvas &canvas, int x1, int y1, int x2, int y2, int cw, int ch);
