// Drawing primitives shared by the map editor's renderers: bevelled boxes,
// filled rectangles, corner triangles, the checker hatch, the shadowed ring,
// tiled pictures and the stipple overlay. Colours are TColor 0x00BBGGRR;
// x, y is the top-left corner and w, h the size.
#pragma once

#include "platform/tcanvas.h"

#include <QImage>

#include <cstdint>

void DrawBevelBox(TCanvas &canvas, int x, int y, int w, int h, int pressed, TColor fill,
                  TColor shadow, TColor light);
void DrawButtonBox(TCanvas &canvas, int x, int y, int w, int h, int pressed, TColor fill,
                   TColor shadow, TColor light);
// True when nothing a bevelled or button box at x, y, w, h draws would show
// in the area being drawn again; drawing it then only leaves the canvas's
// brush, pen colour and pen position as they would be after it.
bool BoxOutside(const TCanvas &canvas, int x, int y, int w, int h);
void DrawSolidRect(TCanvas &canvas, int x, int y, int w, int h, TColor colour);
// mask: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right.
void DrawCornerMarks(TCanvas &canvas, int x, int y, int w, int h, int mask, TColor colour);
// Repaints the one 8 x 8 checker picture shared by all controls.
void MakeCheckerBrush(TColor a, TColor b);
const QImage &CheckerBitmap();
void DrawHatchedRect(TCanvas &canvas, int x, int y, int w, int h);
// Two rings, the shadow's a little down and to the right, with 3-pixel
// strokes; they stay within kShadeFrameMargin pixels round the box.
void DrawShadeFrame(TCanvas &canvas, int x, int y, int w, int h, TColor colour);
// The same rings stroked on the canvas itself, and the clear picture of
// them (the box at kShadeFrameMargin, kShadeFrameMargin) that DrawShadeFrame
// lays over the canvas, at a canvas's device pixel ratio.
void DrawShadeFrameStrokes(TCanvas &canvas, int x, int y, int w, int h, TColor colour);
constexpr int kShadeFrameMargin = 4;
const QImage &ShadeFramePicture(int w, int h, TColor colour, double ratio = 1.0);
// Covers x0..x1, y0..y1 with the picture repeated so that its pixel
// ((x + ox) mod W, (y + oy) mod H) lands at (x, y).
void DrawTiledBitmap(TCanvas &canvas, const QImage &bitmap, int x0, int y0, int x1, int y1, int ox,
                     int oy);
// Sets every other pixel of the rectangle, shifting by one from row to row,
// to a raw 32-bit pixel value (blue in bits 0..7). Only 32-bit pictures.
void DrawStippleRect(QImage &bitmap, int x, int y, int w, int h, uint32_t pixel);
// The same pattern drawn through a canvas that paints on a picture now.
void DrawStippleRect(TCanvas &canvas, int x, int y, int w, int h, TColor colour);
