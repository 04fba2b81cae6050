// The table view: heads, cells, names, second heads, selection marks, live
// rings, the selection frame, the drag block, the values, the point counts,
// the scroll bars and the in-table buttons.
#include "mapeditor/core/table_metrics.h"
#include "mapeditor/draw_prims.h"
#include "mapeditor/tab.h"
#include "mapeditor/zone_draw.h"
#include "platform/tcanvas.h"
#include "texts/lngstr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

int Trunc(double v)
{
    return int(v);
}

// What every pass of the table view works from: the table's measures, the
// selection, the first points shown, the shown area in floating point and
// the head colours.
struct TableGeometry : TableMetrics {
    TTabCore &tab;
    const TSel &sel;
    int fx, fy;
    double W, H;
    TColor shade, light;
    explicit TableGeometry(TTabCore &t)
        : TableMetrics(t)
        , tab(t)
        , sel(s.Sel())
        , fx(s.X().FirstVisible())
        , fy(s.Y().FirstVisible())
        , W(t.Table().Layout().ShownColumns * double(t.Table().Layout().ColumnWidth))
        , H(t.Table().Layout().ShownRows * double(t.Table().Layout().RowHeight))
        , shade(t.Colours()[1])
        , light(t.Colours()[0])
    {
    }
    double col(int i) const { return tab.Table().Layout().CellsLeft + i * cw; }
    double row(int j) const { return tab.Table().Layout().CellsTop + j * rh; }
};

// Fill colour of a box by how many of its values are selected.
TColor FillFor(const TTabCore &tab, int selected, int total)
{
    if (total > 0 && selected >= total)
        return tab.Colours()[6];
    if (selected > 0)
        return tab.Colours()[5];
    return tab.Color();
}

void DrawFrame(TTabCore &tab, TCanvas &canvas, int c0, int r0, int c1, int r1, TColor colour,
               int width, bool handle)
{
    int L, T, R, B, cut[4];
    if (!tab.Table().SelectionFrame(c0, r0, c1, r1, L, T, R, B, cut))
        return;
    canvas.SetPenColour(colour);
    canvas.SetPenWidth(width);
    const auto line = [&](int x0, int y0, int x1, int y1) {
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
    };
    if (cut[1] == 0 && std::abs(cut[0] + cut[2]) < 2)
        line(L, T, R, T);
    if (cut[2] == 0 && std::abs(cut[1] + cut[3]) < 2)
        line(R, T, R, B);
    if (cut[3] == 0 && std::abs(cut[0] + cut[2]) < 2)
        line(L, B, R, B);
    if (cut[0] == 0 && std::abs(cut[1] + cut[3]) < 2)
        line(L, T, L, B);
    canvas.SetPenWidth(1);
    if (handle && cut[2] == 0 && cut[3] == 0) {
        canvas.SetPenColour(0xFFFFFF);
        line(R - 3, B - 1, R - 3, B + 2);
        line(R - 1, B - 3, R + 2, B - 3);
        DrawSolidRect(canvas, R - 2, B - 2, 5, 5, 0x000000);
    }
}

void DrawTabText(TCanvas &canvas, const TabText &t)
{
    canvas.SetFontSize(t.FontSize);
    canvas.SetFontBold(t.Bold);
    canvas.SetFontItalic(t.Italic);
    canvas.SetFontOrientation(t.Orientation);
    canvas.SetFontColour(t.Colour);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    canvas.TextOut(t.X, t.Y, t.Text);
}

// The bevelled boxes of the heads and the cells with their background pictures.
void DrawBackgrounds(const TableGeometry &g, TCanvas &canvas)
{
    const TTabCore &tab = g.tab;
    const CSheet &s = g.s;
    const TabTableLayout &layout = tab.Table().Layout();
    if (!g.xc) {
        DrawBevelBox(canvas, layout.CellsLeft, layout.TableTop, Trunc(g.W),
                     layout.HeadRowHeight, 1, s.X().Colour(), g.shade, g.light);
        if (s.X().Background())
            DrawTiledBitmap(canvas, *s.X().Background(), layout.CellsLeft + 1,
                            layout.TableTop + 1, Trunc(layout.CellsLeft + g.W - 1),
                            layout.TableTop + layout.HeadRowHeight - 1,
                            -Trunc(layout.CellsLeft - g.fx * g.cw), -(layout.TableTop + 1));
    }
    if (!g.yc) {
        DrawBevelBox(canvas, layout.TableLeft, layout.CellsTop, layout.HeadColumnWidth,
                     Trunc(g.H), 1, s.Y().Colour(), g.shade, g.light);
        if (s.Y().Background())
            DrawTiledBitmap(canvas, *s.Y().Background(), layout.TableLeft + 1,
                            layout.CellsTop + 1,
                            layout.TableLeft + layout.HeadColumnWidth - 1,
                            Trunc(layout.CellsTop + g.H - 1), -(layout.TableLeft + 1),
                            -Trunc(layout.CellsTop - g.fy * g.rh));
    }
    DrawBevelBox(canvas, layout.CellsLeft, layout.CellsTop, Trunc(g.W), Trunc(g.H), 1,
                 s.Data().Colour(), g.shade, g.light);
    if (s.Data().Background())
        DrawTiledBitmap(
            canvas, *s.Data().Background(), layout.CellsLeft + 1, layout.CellsTop + 1,
            Trunc(layout.CellsLeft + g.W - 1), Trunc(layout.CellsTop + g.H - 1),
            -Trunc(layout.CellsLeft - g.fx * g.cw), -Trunc(layout.CellsTop - g.fy * g.rh));
}

void DrawGridLines(const TableGeometry &g, TCanvas &canvas)
{
    const TTabCore &tab = g.tab;
    canvas.SetPenColour(tab.Colours()[2]);
    canvas.SetPenWidth(1);
    const TabTableLayout &layout = tab.Table().Layout();
    for (int i = 1; i < layout.ShownColumns; ++i) {
        const int x = Trunc(g.col(i));
        if (!g.xc) {
            canvas.MoveTo(x, layout.TableTop);
            canvas.LineTo(x, layout.TableTop + layout.HeadRowHeight);
        }
        canvas.MoveTo(x, layout.CellsTop);
        canvas.LineTo(x, Trunc(layout.CellsTop + g.H));
    }
    for (int j = 1; j < layout.ShownRows; ++j) {
        const int y = Trunc(g.row(j));
        if (!g.yc) {
            canvas.MoveTo(layout.TableLeft, y);
            canvas.LineTo(layout.TableLeft + layout.HeadColumnWidth, y);
        }
        canvas.MoveTo(layout.CellsLeft, y);
        canvas.LineTo(Trunc(layout.CellsLeft + g.W), y);
    }
}

// The X name's wedge over the Y heads, or with X collapsed the box of the
// single column.
void DrawXNameBox(const TableGeometry &g, TCanvas &canvas)
{
    const TTabCore &tab = g.tab;
    const TSel &sel = g.sel;
    const int HC = g.HC, HR = g.HR;
    const TabTableLayout &layout = tab.Table().Layout();
    if (!g.xc) {
        int n = 0;
        for (int i = 0; i < g.xCount; ++i)
            n += sel.GetFlags(i, -1) ? 1 : 0;
        const bool all = n >= g.xCount && g.xCount > 0;
        const TColor fill = FillFor(tab, n, g.xCount);
        QPoint p0(layout.TableLeft + 2, layout.TableTop),
            p1(layout.TableLeft + HC + 1, layout.TableTop + HR - 1);
        const QPoint p2(layout.CellsLeft - 1, layout.TableTop + HR - 1),
            p3(layout.CellsLeft - 1, layout.TableTop);
        if (g.yc) {
            p0.setX(layout.TableLeft + 1);
            p1.setX(layout.TableLeft + 1);
        }
        canvas.SetPenColour(g.shade);
        canvas.SetBrushColour(fill);
        canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
        canvas.Polygon({p0, p1, p2, p3});
        canvas.SetPenColour(g.light);
        if (!all) {
            canvas.MoveTo(p3.x(), p3.y());
            canvas.LineTo(p0.x(), p0.y());
            if (g.yc)
                canvas.LineTo(p1.x(), p1.y());
        } else {
            canvas.MoveTo(p3.x(), p3.y());
            canvas.LineTo(p2.x(), p2.y());
            canvas.LineTo(p1.x(), p1.y());
        }
    } else {
        // The box stands for the single column: its cells over all rows.
        int n = 0;
        for (int j = 0; j < g.yCount; ++j)
            n += sel.GetFlags(g.s.X().CursorIndex(), j) ? 1 : 0;
        const int total = g.yCount;
        const bool all = n >= total && total > 0;
        const int x = layout.TableLeft + HC + 2, y = layout.CellsTop - 30;
        const int w = Trunc(layout.CellsLeft + g.cw - x);
        DrawBevelBox(canvas, x, y, w, 28, all ? 1 : 0, FillFor(tab, n, total), g.shade, g.light);
    }
}

// The Y name's wedge beside the X heads, or with Y collapsed the box of the
// single row.
void DrawYNameBox(const TableGeometry &g, TCanvas &canvas)
{
    const TTabCore &tab = g.tab;
    const TSel &sel = g.sel;
    const int HC = g.HC, HR = g.HR;
    const TabTableLayout &layout = tab.Table().Layout();
    if (!g.yc) {
        int n = 0;
        for (int j = 0; j < g.yCount; ++j)
            n += sel.GetFlags(-1, j) ? 1 : 0;
        const bool all = n >= g.yCount && g.yCount > 0;
        QPoint p0(layout.TableLeft, layout.TableTop + 2),
            p1(layout.TableLeft + HC - 1, layout.TableTop + HR + 1);
        const QPoint p2(layout.TableLeft + HC - 1, layout.CellsTop - 1),
            p3(layout.TableLeft, layout.CellsTop - 1);
        if (g.xc) {
            p0.setY(layout.CellsTop - 30);
            p1.setY(layout.CellsTop - 30);
        }
        canvas.SetPenColour(g.shade);
        canvas.SetBrushColour(FillFor(tab, n, g.yCount));
        canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
        canvas.Polygon({p0, p1, p2, p3});
        canvas.SetPenColour(g.light);
        canvas.MoveTo(p3.x(), p3.y());
        if (!all) {
            canvas.LineTo(p0.x(), p0.y());
            if (g.xc)
                canvas.LineTo(p1.x(), p1.y());
        } else {
            canvas.LineTo(p2.x(), p2.y());
            canvas.LineTo(p1.x(), p1.y());
        }
    } else {
        // The box stands for the single row: its cells over all columns.
        int n = 0;
        for (int i = 0; i < g.xCount; ++i)
            n += sel.GetFlags(i, g.s.Y().CursorIndex()) ? 1 : 0;
        const int total = g.xCount;
        const bool all = n >= total && total > 0;
        const int x = layout.TableLeft, y = layout.TableTop + HR + 2;
        const int w = layout.CellsLeft - 2 - layout.TableLeft;
        const int h = Trunc(layout.CellsTop + g.rh - y);
        DrawBevelBox(canvas, x, y, w, h, all ? 1 : 0, FillFor(tab, n, total), g.shade, g.light);
    }
}

// The two name boxes, shaded by how much of their dimension is selected,
// and the dimension names in them.
void DrawDimensionNames(const TableGeometry &g, TCanvas &canvas, const std::vector<TabText> &texts)
{
    canvas.SetFontBold(true);
    canvas.SetFontSize(std::max(1, g.s.LabelFontSize()));
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    DrawXNameBox(g, canvas);
    DrawYNameBox(g, canvas);
    for (const TabText &t : texts)
        if (t.Kind >= tabtext::Kind::XName && t.Kind <= tabtext::Kind::RowName)
            DrawTabText(canvas, t);
    canvas.SetFontColour(0x000000);
    canvas.SetFontBold(false);
    canvas.SetFontSize(g.tab.BaseFontSize());
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
}

// The select-all box and the second heads (bands) of every shown column and
// row, shaded by how much of what they stand for is selected. A head wholly
// outside the area being drawn again is passed by without counting its
// selection where another head follows: that one sets all the canvas state
// a head leaves.
void DrawSecondHeads(const TableGeometry &g, TCanvas &canvas)
{
    const TTabCore &tab = g.tab;
    const TSel &sel = g.sel;
    const int HC = g.HC, HR = g.HR;
    const TabTableLayout &layout = tab.Table().Layout();
    const int columns = g.xc ? 0 : std::max(layout.ShownColumns, 0);
    const int rows = g.yc ? 0 : std::max(layout.ShownRows, 0);
    // count(n, total) counts the values the head stands for.
    const auto head = [&](int x, int y, int w, int h, bool last, const auto &count) {
        if (!last && BoxOutside(canvas, x, y, w, h))
            return;
        int n = 0, total = 0;
        count(n, total);
        DrawBevelBox(canvas, x, y, w, h, (n >= total && total > 0) ? 1 : 0, FillFor(tab, n, total), g.shade,
                     g.light);
    };
    if (!g.xc && !g.yc) {
        const int x = layout.TableLeft + HC + 2, y = layout.TableTop + HR + 2;
        head(x, y, layout.CellsLeft - x - 1, layout.CellsTop - y - 1, columns == 0 && rows == 0,
             [&](int &n, int &total) {
                 for (int j = 0; j < g.yCount; ++j)
                     for (int i = 0; i < g.xCount; ++i)
                         n += sel.GetFlags(i, j) ? 1 : 0;
                 total = g.xCount * g.yCount;
             });
    }
    for (int i = 0; i < columns; ++i) {
        const int y = layout.TableTop + HR + 2;
        head(Trunc(g.col(i) + 1), y, Trunc(g.cw - 1), layout.CellsTop - y - 1, rows == 0 && i == columns - 1,
             [&](int &n, int &total) {
                 const int c = g.XIndex(i);
                 for (int j = 0; j < g.yCount; ++j) {
                     if (g.yc && j != g.s.Y().CursorIndex())
                         continue;
                     ++total;
                     n += sel.GetFlags(c, j) ? 1 : 0;
                 }
             });
    }
    for (int j = 0; j < rows; ++j) {
        const int x = layout.TableLeft + HC + 2;
        head(x, Trunc(g.row(j) + 1), layout.CellsLeft - x - 1, Trunc(g.rh - 1), j == rows - 1,
             [&](int &n, int &total) {
                 const int r = g.YIndex(j);
                 for (int i = 0; i < g.xCount; ++i) {
                     if (g.xc && i != g.s.X().CursorIndex())
                         continue;
                     ++total;
                     n += sel.GetFlags(i, r) ? 1 : 0;
                 }
             });
    }
}

// The stipple, the white inner edges and the interpolation corner marks of
// every selected item of a selection of more than one.
void DrawSelectionMarks(const TableGeometry &g, TCanvas &canvas)
{
    const TTabCore &tab = g.tab;
    const TSel &sel = g.sel;
    const CSheet &s = g.s;
    if (sel.SelCount() <= 1)
        return;
    const TColor cornerColour = tab.Hover().HoverInterpolation ? tab.Colours()[8] : tab.Colours()[7];
    // (left, top, width, height) is the item's box in floating point; every
    // pixel passed on is truncated from it, so the white lines end right
    // against the next grid line whatever the fraction of the column width.
    const auto marks = [&](double left, double top, double width, double height, int mask,
                           bool editable) {
        const int x = Trunc(left + 1), y = Trunc(top + 1);
        const int w = Trunc(width - 2), h = Trunc(height - 2);
        DrawStippleRect(canvas, x, y, w, h, tab.Colours()[3]);
        const int b1 = Trunc(top + height - 1), b2 = Trunc(top + height - 2);
        const int r1 = Trunc(left + width - 1), r2 = Trunc(left + width - 2);
        const int t0 = Trunc(top);
        canvas.SetPenColour(0xFFFFFF);
        canvas.MoveTo(x, b1);
        canvas.LineTo(r1, b1);
        canvas.LineTo(r1, t0);
        canvas.MoveTo(x, b2);
        canvas.LineTo(r2, b2);
        canvas.LineTo(r2, t0);
        if (editable)
            DrawCornerMarks(canvas, x, y, w, h, mask, cornerColour);
    };
    const TabTableLayout &layout = tab.Table().Layout();
    for (int j = 0; j < layout.ShownRows; ++j)
        for (int i = 0; i < layout.ShownColumns; ++i) {
            const int c = g.XIndex(i), r = g.YIndex(j);
            if (!sel.GetFlags(c, r))
                continue;
            marks(g.col(i), g.row(j), g.cw, g.rh, sel.CornerMask(c, r, 0, 0),
                  s.Data().Editable() != 0);
        }
    if (!g.xc)
        for (int i = 0; i < layout.ShownColumns; ++i) {
            const int c = g.XIndex(i);
            if (sel.GetFlags(c, -1))
                marks(g.col(i), layout.TableTop, g.cw, g.HR, sel.CornerMask(c, -1, 0, 0),
                      s.X().Editable() != 0);
        }
    if (!g.yc)
        for (int j = 0; j < layout.ShownRows; ++j) {
            const int r = g.YIndex(j);
            if (sel.GetFlags(-1, r))
                marks(layout.TableLeft, g.row(j), g.HC, g.rh, sel.CornerMask(-1, r, 0, 0),
                      s.Y().Editable() != 0);
        }
}

// Whether a box lies inside the ring that DrawShadeFrame draws in a cell,
// clear of its strokes and of its shadow's.
bool InsideShadeFrame(int x, int y, int w, int h, const TRect &box)
{
    // The strokes are 3 pixels wide; the inner edge of each ellipse.
    const auto inside = [&](double cx, double cy, double a, double b) {
        if (a <= 0 || b <= 0)
            return false;
        for (const double px : {double(box.Left), double(box.Right)})
            for (const double py : {double(box.Top), double(box.Bottom)}) {
                const double dx = (px - cx) / a, dy = (py - cy) / b;
                if (dx * dx + dy * dy > 1.0)
                    return false;
            }
        return true;
    };
    return inside(x + w / 2.0, y + h / 2.0, (w - 4) / 2.0 - 2.0, (h - 4) / 2.0 - 2.0) &&
           inside(x + 2 + w / 2.0, y + 1 + h / 2.0, (w - 4) / 2.0 - 2.0, (h - 4) / 2.0 - 2.0);
}

// The ring round a live item: the ellipse where the item's text stays
// inside it, else (a small cell, a wide text) a frame along the item's
// edges, which leaves the text free.
void DrawLiveRing(TCanvas &canvas, int x, int y, int w, int h, TColor colour, const TabText *text)
{
    if (!text || InsideShadeFrame(x, y, w, h, text->Box)) {
        DrawShadeFrame(canvas, x, y, w, h, colour);
        return;
    }
    DrawSolidRect(canvas, x, y, w, 2, colour);
    DrawSolidRect(canvas, x, y + h - 2, w, 2, colour);
    DrawSolidRect(canvas, x, y, 2, h, colour);
    DrawSolidRect(canvas, x + w - 2, y, 2, h, colour);
}

// The text of an item among the table's texts (null when it has none shown).
const TabText *ItemText(const std::vector<TabText> &texts, tabtext::Kind kind, int column, int row)
{
    for (const TabText &t : texts)
        if (t.Kind == kind && t.Column == column && t.Row == row && !t.Text.isEmpty())
            return &t;
    return nullptr;
}

// The rings round the live cell and its heads, and the temperature rings of
// a table over the coolant and air columns.
void DrawLiveRings(const TableGeometry &g, TCanvas &canvas, const std::vector<TabText> &texts)
{
    for (const TabLiveRing &r : g.tab.Table().LiveRings())
        DrawLiveRing(canvas, r.Box.Left, r.Box.Top, r.Box.Width(), r.Box.Height(), r.Colour,
                     ItemText(texts, r.TextKind, r.Column, r.Row));
}

// The thin black outline round each connected part of a selection of more
// than one.
void DrawSelectionOutline(const TableGeometry &g, TCanvas &canvas)
{
    const TTabCore &tab = g.tab;
    const TSel &sel = g.sel;
    if (sel.SelCount() <= 1)
        return;
    canvas.SetPenColour(0x000000);
    canvas.SetPenWidth(1);
    const auto edge = [&](int x0, int y0, int x1, int y1) {
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
    };
    const TabTableLayout &layout = tab.Table().Layout();
    for (int j = 0; j < layout.ShownRows; ++j)
        for (int i = 0; i < layout.ShownColumns; ++i) {
            const int c = g.XIndex(i), r = g.YIndex(j);
            if (!sel.GetFlags(c, r))
                continue;
            const int l = Trunc(g.col(i)) + 1, t = Trunc(g.row(j)) + 1;
            const int rr = Trunc(g.col(i + 1)) - 1, b = Trunc(g.row(j + 1)) - 1;
            // A neighbour index of -1 asks the head, so a selected head
            // closes no edge.
            if (!sel.GetFlags(c, r - 1))
                edge(l, t, rr + 1, t);
            if (!sel.GetFlags(c, r + 1))
                edge(l, b, rr + 1, b);
            if (!sel.GetFlags(c - 1, r))
                edge(l, t, l, b + 1);
            if (!sel.GetFlags(c + 1, r))
                edge(rr, t, rr, b + 1);
        }
    if (!g.xc)
        for (int i = 0; i < layout.ShownColumns; ++i) {
            const int c = g.XIndex(i);
            if (!sel.GetFlags(c, -1))
                continue;
            const int l = Trunc(g.col(i)) + 1, rr = Trunc(g.col(i + 1)) - 1;
            const int t = layout.TableTop + 1, b = layout.TableTop + g.HR - 1;
            edge(l, t, rr + 1, t);
            edge(l, b, rr + 1, b);
            if (c == 0 || !sel.GetFlags(c - 1, -1))
                edge(l, t, l, b + 1);
            if (!sel.GetFlags(c + 1, -1))
                edge(rr, t, rr, b + 1);
        }
    if (!g.yc)
        for (int j = 0; j < layout.ShownRows; ++j) {
            const int r = g.YIndex(j);
            if (!sel.GetFlags(-1, r))
                continue;
            const int t = Trunc(g.row(j)) + 1, b = Trunc(g.row(j + 1)) - 1;
            const int l = layout.TableLeft + 1, rr = layout.TableLeft + g.HC - 1;
            edge(l, t, l, b + 1);
            edge(rr, t, rr, b + 1);
            if (r == 0 || !sel.GetFlags(-1, r - 1))
                edge(l, t, rr + 1, t);
            if (!sel.GetFlags(-1, r + 1))
                edge(l, b, rr + 1, b);
        }
}

// The grey of the texts of locked values and heads.
constexpr TColor kLockedGrey = 0x808080;

// An sRGB channel value (0 to 255) in linear light, worked out once for all
// 256 values: the texts' contrast check reads it for every pixel it samples.
const std::array<double, 256> &LinearChannels()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (unsigned v = 0; v < 256; ++v) {
            const double x = v / 255.0;
            t[v] = x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// Relative luminance of a colour (sRGB), 0 black to 1 white.
double Luminance(TColor c)
{
    const std::array<double, 256> &lin = LinearChannels();
    return 0.2126 * lin[c & 0xFF] + 0.7152 * lin[(c >> 8) & 0xFF] + 0.0722 * lin[(c >> 16) & 0xFF];
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// colour where it stands out from what the box of the picture shows (a
// contrast of 3 : 1 at least, enough for the tables' bold texts), else black
// or white, whichever stands out more.
TColor ReadableOn(const TCanvas &canvas, const TRect &box, TColor colour)
{
    // Every other pixel of every other row of the box, those in the picture
    // (at a ratio above 1 the first of the picture's pixels of each); 32-bit
    // RGB pictures are read straight from their rows.
    const QImage &image = canvas.Image();
    const QImage::Format format = image.format();
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
    const auto firstIn = [](int from) { return from >= 0 ? from : from + (1 - from) / 2 * 2; };
    const int x0 = firstIn(box.Left), x1 = std::min(box.Right, canvas.Width());
    const int y1 = std::min(box.Bottom, canvas.Height());
    double sum = 0;
    int n = 0;
    for (int y = firstIn(box.Top); y < y1; y += 2) {
        const int row = canvas.Device(y);
        if (row >= image.height())
            break;
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        for (int x = x0; x < x1; x += 2) {
            const int column = canvas.Device(x);
            if (column >= image.width())
                break;
            sum += Luminance(direct ? platform::RGBToTColor(qRed(line[column]), qGreen(line[column]),
                                                            qBlue(line[column]))
                                    : canvas.Pixel(x, y));
            ++n;
        }
    }
    if (n == 0)
        return colour;
    const double ground = sum / n;
    if (Contrast(Luminance(colour), ground) >= 3.0)
        return colour;
    return Contrast(0.0, ground) >= Contrast(1.0, ground) ? 0x000000 : 0xFFFFFF;
}

// The texts drawn in a colour that stands out from the picture under them.
bool ReadableText(const TabText &t)
{
    return t.Kind == tabtext::Kind::Cell || t.Kind == tabtext::Kind::XHead || t.Kind == tabtext::Kind::YHead ||
           t.Kind == tabtext::Kind::PointCount;
}

// Two ems round a text's box: no glyph of it reaches further (on a picture
// of a ratio above 1, where the font's own sizes round otherwise, a pixel
// more for each character).
QRect TextNeighbourhood(const TabText &t, double ratio)
{
    const int m = 2 * TCanvas::PointsToPixels(t.FontSize) + (ratio > 1.0 ? int(t.Text.size()) : 0);
    return QRect(t.Box.Left - m, t.Box.Top - m, t.Box.Width() + 2 * m, t.Box.Height() + 2 * m);
}

// The pixels a text may reach and those its colour is chosen from: its box
// (its advance by the font's height) and every pixel its glyphs touch, with
// one more all round, on a picture of the ratio.
QRect TextReach(const TabText &t, double ratio)
{
    if (t.Orientation != 0)
        return TextNeighbourhood(t, ratio);
    QRect reach(t.Box.Left, t.Box.Top, t.Box.Width(), t.Box.Height());
    const QRect ink = CanvasTextInk(t.Text, t.FontSize, t.Bold, t.Italic, ratio);
    if (!ink.isEmpty())
        reach |= ink.translated(t.X, t.Y);
    return reach.adjusted(-1, -1, 1, 1);
}

// Values, heads and point counts; under the cell editor's text its selected
// part.
void DrawValues(const TableGeometry &g, TCanvas &canvas, const std::vector<TabText> &texts)
{
    const TTabCore &tab = g.tab;
    for (const TabText &t : texts) {
        if (!ReadableText(t))
            continue;
        const bool editing = tab.Editor().EditOpen() && t.Column == tab.Editor().EditColumn() && t.Row == tab.Editor().EditRow() &&
                             t.Kind != tabtext::Kind::PointCount;
        if (t.OwnGround && !canvas.Outside(TextReach(t, canvas.Ratio()))) {
            // Over its neighbour, on the colour of its own items, a line of
            // the grid's colour before it.
            const CAxe &dim = t.Kind == tabtext::Kind::XHead   ? g.s.X()
                              : t.Kind == tabtext::Kind::YHead ? g.s.Y()
                                                               : g.s.Data();
            DrawSolidRect(canvas, t.Box.Left - 1, t.Box.Top - 1, t.Box.Width() + 2, t.Box.Height() + 2,
                          dim.Colour());
            DrawSolidRect(canvas, t.Box.Left - 1, t.Box.Top - 1, 1, t.Box.Height() + 2, tab.Colours()[2]);
        }
        if (editing && tab.Editor().EditSelStart() != tab.Editor().EditSelEnd() && tab.Editor().EditSelStart() >= 0 &&
            tab.Editor().EditSelEnd() >= 0) {
            const int n = std::min(int(tab.Editor().EditText().size()), int(tab.Editor().EditCharX().size()) - 1);
            const int a = tab.Editor().EditCharX()[std::size_t(std::clamp(std::min(tab.Editor().EditSelStart(), tab.Editor().EditSelEnd()), 0, n))];
            const int b = tab.Editor().EditCharX()[std::size_t(std::clamp(std::max(tab.Editor().EditSelStart(), tab.Editor().EditSelEnd()), 0, n))];
            DrawSolidRect(canvas, t.X + a, t.Y, b - a, t.Box.Height(), tab.Colours()[4]);
        }
        // Outside the area drawn, nothing of the text would show.
        if (canvas.Outside(TextNeighbourhood(t, canvas.Ratio())) || canvas.Outside(TextReach(t, canvas.Ratio())))
            continue;
        if (t.Colour == kLockedGrey || t.Colour == 0x000000) {
            // The black of a value or the grey of a locked one where it
            // stands out from the cell's colour, else black or white,
            // whichever stands out more.
            TabText readable = t;
            readable.Colour = ReadableOn(canvas, t.Box, t.Colour);
            DrawTabText(canvas, readable);
            continue;
        }
        DrawTabText(canvas, t);
    }
}

// Back to the canvas state a render starts from, then the in-table buttons.
void DrawSpinButtonsOnPlainCanvas(TTabCore &tab, TCanvas &canvas)
{
    canvas.SetFontOrientation(0);
    canvas.SetFontBold(false);
    canvas.SetFontItalic(false);
    canvas.SetFontSize(tab.BaseFontSize());
    canvas.SetFontColour(0x000000);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.SetPenWidth(1);
    if (auto *widget = dynamic_cast<TTab *>(&tab))
        widget->DrawSpinButtons(canvas);
}

// The view-switch glyph of a control without hot zones, under the last row.
void DrawViewSwitchGlyph(const TableGeometry &g, TCanvas &canvas)
{
    const TTabCore &tab = g.tab;
    if (tab.ShownViews() == TabView::Table && !(tab.CreateFlags() & CreateFlag::HotZones) &&
        tab.Glyphs()[11]) {
        const int n = g.yc ? 1 : std::min(g.yCount, tab.Table().VisibleRows());
        const TabTableLayout &layout = tab.Table().Layout();
        canvas.Draw(layout.TableLeft - 10, Trunc(layout.CellsTop + n * g.rh - 2.0),
                    *tab.Glyphs()[11]);
    }
}

} // namespace

std::vector<TabText> TablePictureTexts(TTabCore &tab)
{
    if (!tab.Current())
        return {};
    // The interpolation preview shows only for a rectangle while its marks
    // are hovered: the rectangle's fields mean nothing otherwise.
    const bool preview = tab.Table().FillTablePreview();
    return tab.Table().TableTexts(preview);
}

QRegion TableAreaToDraw(const std::vector<TabText> &texts, QRegion area, double ratio)
{
    // A text that reaches into the area is drawn whole, and its colour is
    // chosen from the picture under all of its box: the area takes in what
    // such a text reaches, which may bring in further texts. No glyph
    // reaches two ems past the box of its text: a text that far from the
    // area is passed by without looking at its glyphs.
    std::vector<std::optional<QRect>> reach(texts.size());
    std::vector<bool> taken(texts.size(), false);
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const TabText &t = texts[i];
            if (taken[i] || !ReadableText(t))
                continue;
            if (!area.intersects(TextNeighbourhood(t, ratio)))
                continue;
            if (!reach[i])
                reach[i] = TextReach(t, ratio);
            if (!area.intersects(*reach[i]))
                continue;
            area += *reach[i];
            taken[i] = true;
            grown = true;
        }
    }
    return area;
}

void DrawTable(TTabCore &tab, TCanvas &canvas, const std::vector<TabText> &texts)
{
    if (!tab.Current())
        return;
    const TableGeometry g(tab);
    const TSel &sel = g.sel;

    DrawScrollBar(tab.Zones().HScroll(), canvas);
    DrawScrollBar(tab.Zones().VScroll(), canvas);
    DrawBackgrounds(g, canvas);
    DrawGridLines(g, canvas);
    DrawDimensionNames(g, canvas, texts);
    DrawSecondHeads(g, canvas);
    DrawSelectionMarks(g, canvas);
    DrawLiveRings(g, canvas, texts);
    if (sel.PendLeft() > -2)
        DrawFrame(tab, canvas, sel.PendLeft(), sel.PendTop(), sel.PendRight(), sel.PendBottom(), 0x000000,
                  tab.Focused() ? 3 : 2, true);
    DrawSelectionOutline(g, canvas);
    if (tab.Drag().TableDrag() != TabTableDrag::Mode::None)
        DrawFrame(tab, canvas, tab.Drag().DragBlock()[0], tab.Drag().DragBlock()[1], tab.Drag().DragBlock()[2],
                  tab.Drag().DragBlock()[3], 0x808080, 3, false);
    DrawValues(g, canvas, texts);
    DrawSpinButtonsOnPlainCanvas(tab, canvas);
    DrawViewSwitchGlyph(g, canvas);
}
