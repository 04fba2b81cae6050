// The table view: heads, cells, names, second heads, selection marks, live
// rings, the selection frame, the drag block, the values, the point counts,
// the scroll bars and the in-table buttons.
#include "mapeditor/draw_prims.h"
#include "mapeditor/tab.h"
#include "mapeditor/tcanvas.h"
#include "texts/lngstr.h"

#include <algorithm>

namespace {

int Trunc(double v)
{
    return int(v);
}

struct TableGeometry {
    const TTabCore &tab;
    const CSheet &s;
    int fx, fy;
    double cw, rh, W, H;
    explicit TableGeometry(const TTabCore &t)
        : tab(t), s(*t.Current), fx(s.X.FirstVisible), fy(s.Y.FirstVisible), cw(t.ColumnWidth),
          rh(t.RowHeight), W(t.ShownColumns * double(t.ColumnWidth)),
          H(t.ShownRows * double(t.RowHeight))
    {
    }
    double col(int i) const { return tab.CellsLeft + i * cw; }
    double row(int j) const { return tab.CellsTop + j * rh; }
    // X index shown in column i, Y index shown in row j.
    int xIndex(int i) const { return s.X.Collapsed ? s.X.CursorIndex : fx + i; }
    int yIndex(int j) const { return s.Y.Collapsed ? s.Y.CursorIndex : fy + j; }
};

int32_t At(const std::vector<int32_t> &v, int i)
{
    return i >= 0 && i < int(v.size()) ? v[std::size_t(i)] : 0;
}

// Fill colour of a box by how many of its values are selected.
TColor FillFor(const TTabCore &tab, int selected, int total)
{
    if (total > 0 && selected >= total)
        return tab.Colours[6];
    if (selected > 0)
        return tab.Colours[5];
    return tab.Color;
}

// Font size that fits a text of width w into room pixels, never below 1.
int ShrunkSize(int size, int room, int w)
{
    if (w <= 0)
        return size;
    return std::max(1, size * room / w);
}

void DrawFrame(TTabCore &tab, TCanvas &canvas, int c0, int r0, int c1, int r1, TColor colour,
               int width, bool handle)
{
    int L, T, R, B, cut[4];
    if (!tab.SelectionFrame(c0, r0, c1, r1, L, T, R, B, cut))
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

} // namespace

void DrawTable(TTabCore &tab, TCanvas &canvas)
{
    if (!tab.Current)
        return;
    CSheet &s = *tab.Current;
    const TableGeometry g(tab);
    const TSel &sel = s.Sel;
    const int base = tab.BaseFontSize;
    const int xCount = std::clamp(s.X.Count, 0, kMaxColumns);
    const int yCount = std::clamp(s.Y.Count, 0, kMaxRows);
    const bool xc = s.X.Collapsed != 0, yc = s.Y.Collapsed != 0;

    // 1. Interpolation preview, only for a rectangle while its marks are
    // hovered: the rectangle's fields mean nothing otherwise.
    std::vector<int32_t> &W = tab.WorkBuffer;
    if (W.size() < std::size_t(kMaxCells))
        W.assign(std::size_t(kMaxCells), 0);
    const bool preview = tab.HoverInterpolation && sel.IsRect;
    if (preview) {
        if (sel.RectTop == -1 && sel.RectLeft >= 0 && sel.RectRight < xCount) {
            for (int i = 0; i < xCount; ++i)
                W[std::size_t(i)] = At(s.X.Values, i);
            BilinearFillBlock(W.data(), kRowStride, nullptr, nullptr, sel.RectLeft, 0,
                              sel.RectRight, 0);
        } else if (sel.RectLeft == -1 && sel.RectTop >= 0 && sel.RectBottom < yCount) {
            for (int j = 0; j < yCount; ++j)
                W[std::size_t(j)] = At(s.Y.Values, j);
            BilinearFillBlock(W.data(), kRowStride, nullptr, nullptr, sel.RectTop, 0,
                              sel.RectBottom, 0);
        } else if (sel.RectLeft >= 0 && sel.RectTop >= 0 && sel.RectRight < xCount &&
                   sel.RectBottom < yCount) {
            for (int j = 0; j < yCount; ++j)
                for (int i = 0; i < xCount; ++i)
                    W[std::size_t(j * kRowStride + i)] = At(s.Data.Values, j * kRowStride + i);
            BilinearFillBlock(W.data(), kRowStride, s.X.NumericAxis ? s.X.Values.data() : nullptr,
                              s.Y.NumericAxis ? s.Y.Values.data() : nullptr, sel.RectLeft,
                              sel.RectTop, sel.RectRight, sel.RectBottom);
        }
    }

    // 2. Scroll bars.
    tab.HScroll.Draw(canvas);
    tab.VScroll.Draw(canvas);

    // 3. Backgrounds.
    const TColor shade = tab.Colours[1], light = tab.Colours[0];
    if (!xc) {
        DrawBevelBox(canvas, tab.CellsLeft, tab.TableTop, Trunc(g.W), tab.HeadRowHeight, 1,
                     s.X.Colour, shade, light);
        if (s.X.Background)
            DrawTiledBitmap(canvas, *s.X.Background, tab.CellsLeft + 1, tab.TableTop + 1,
                            Trunc(tab.CellsLeft + g.W - 1), tab.TableTop + tab.HeadRowHeight - 1,
                            -Trunc(tab.CellsLeft - g.fx * g.cw), -(tab.TableTop + 1));
    }
    if (!yc) {
        DrawBevelBox(canvas, tab.TableLeft, tab.CellsTop, tab.HeadColumnWidth, Trunc(g.H), 1,
                     s.Y.Colour, shade, light);
        if (s.Y.Background)
            DrawTiledBitmap(canvas, *s.Y.Background, tab.TableLeft + 1, tab.CellsTop + 1,
                            tab.TableLeft + tab.HeadColumnWidth - 1, Trunc(tab.CellsTop + g.H - 1),
                            -(tab.TableLeft + 1), -Trunc(tab.CellsTop - g.fy * g.rh));
    }
    DrawBevelBox(canvas, tab.CellsLeft, tab.CellsTop, Trunc(g.W), Trunc(g.H), 1, s.Data.Colour,
                 shade, light);
    if (s.Data.Background)
        DrawTiledBitmap(canvas, *s.Data.Background, tab.CellsLeft + 1, tab.CellsTop + 1,
                        Trunc(tab.CellsLeft + g.W - 1), Trunc(tab.CellsTop + g.H - 1),
                        -Trunc(tab.CellsLeft - g.fx * g.cw), -Trunc(tab.CellsTop - g.fy * g.rh));

    // 4. Grid lines.
    canvas.SetPenColour(tab.Colours[2]);
    canvas.SetPenWidth(1);
    for (int i = 1; i < tab.ShownColumns; ++i) {
        const int x = Trunc(g.col(i));
        if (!xc) {
            canvas.MoveTo(x, tab.TableTop);
            canvas.LineTo(x, tab.TableTop + tab.HeadRowHeight);
        }
        canvas.MoveTo(x, tab.CellsTop);
        canvas.LineTo(x, Trunc(tab.CellsTop + g.H));
    }
    for (int j = 1; j < tab.ShownRows; ++j) {
        const int y = Trunc(g.row(j));
        if (!yc) {
            canvas.MoveTo(tab.TableLeft, y);
            canvas.LineTo(tab.TableLeft + tab.HeadColumnWidth, y);
        }
        canvas.MoveTo(tab.CellsLeft, y);
        canvas.LineTo(Trunc(tab.CellsLeft + g.W), y);
    }

    // 5. Dimension names.
    const int labelSize = std::max(1, s.LabelFontSize);
    canvas.SetFontBold(true);
    canvas.SetFontSize(labelSize);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    const auto countX = [&] {
        int n = 0;
        for (int i = 0; i < xCount; ++i)
            n += sel.GetFlags(i, -1) ? 1 : 0;
        return n;
    };
    const auto countY = [&] {
        int n = 0;
        for (int j = 0; j < yCount; ++j)
            n += sel.GetFlags(-1, j) ? 1 : 0;
        return n;
    };
    const auto nameText = [&](int x, int y, const QString &text, bool all) {
        canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
        canvas.SetFontColour(all ? 0xFFFFFF : 0x000000);
        canvas.TextOut(x + (all ? 1 : 0), y + (all ? 1 : 0), text);
        canvas.SetFontColour(0x000000);
    };
    const int HC = tab.HeadColumnWidth, HR = tab.HeadRowHeight;
    if (!xc) {
        const int n = countX();
        const bool all = n >= xCount && xCount > 0;
        const TColor fill = FillFor(tab, n, xCount);
        QPoint p0(tab.TableLeft + 2, tab.TableTop), p1(tab.TableLeft + HC + 1, tab.TableTop + HR - 1);
        const QPoint p2(tab.CellsLeft - 1, tab.TableTop + HR - 1), p3(tab.CellsLeft - 1, tab.TableTop);
        if (yc) {
            p0.setX(tab.TableLeft + 1);
            p1.setX(tab.TableLeft + 1);
        }
        canvas.SetPenColour(shade);
        canvas.SetBrushColour(fill);
        canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
        canvas.Polygon({p0, p1, p2, p3});
        canvas.SetPenColour(light);
        if (!all) {
            canvas.MoveTo(p3.x(), p3.y());
            canvas.LineTo(p0.x(), p0.y());
            if (yc)
                canvas.LineTo(p1.x(), p1.y());
        } else {
            canvas.MoveTo(p3.x(), p3.y());
            canvas.LineTo(p2.x(), p2.y());
            canvas.LineTo(p1.x(), p1.y());
        }
        const QString name = TranslateText(3, s.X.Name, LanguageIndex);
        const int w = canvas.TextWidth(name), h = canvas.TextHeight(name);
        if (yc)
            nameText((p0.x() + p2.x() - w) / 2, (p0.y() + p2.y() - h) / 2, name, all);
        else
            nameText(tab.CellsLeft - w - 3, tab.TableTop, name, all);
    } else {
        // The box stands for the single column: its cells over all rows.
        int n = 0;
        for (int j = 0; j < yCount; ++j)
            n += sel.GetFlags(s.X.CursorIndex, j) ? 1 : 0;
        const int total = yCount;
        const bool all = n >= total && total > 0;
        const int x = tab.TableLeft + HC + 2, y = tab.CellsTop - 30;
        const int w = Trunc(tab.CellsLeft + g.cw - x);
        DrawBevelBox(canvas, x, y, w, 28, all ? 1 : 0, FillFor(tab, n, total), shade, light);
        const QString name = TranslateText(3, s.Data.Name, LanguageIndex);
        int tw = canvas.TextWidth(name);
        if (tw > w - 4) {
            canvas.SetFontSize(ShrunkSize(labelSize, w - 4, tw));
            tw = canvas.TextWidth(name);
        }
        const int th = canvas.TextHeight(name);
        nameText(x + (w - tw) / 2, (2 * tab.CellsTop - 31 - th) / 2, name, all);
        canvas.SetFontSize(labelSize);
    }
    if (!yc) {
        const int n = countY();
        const bool all = n >= yCount && yCount > 0;
        QPoint p0(tab.TableLeft, tab.TableTop + 2), p1(tab.TableLeft + HC - 1, tab.TableTop + HR + 1);
        const QPoint p2(tab.TableLeft + HC - 1, tab.CellsTop - 1), p3(tab.TableLeft, tab.CellsTop - 1);
        if (xc) {
            p0.setY(tab.CellsTop - 30);
            p1.setY(tab.CellsTop - 30);
        }
        canvas.SetPenColour(shade);
        canvas.SetBrushColour(FillFor(tab, n, yCount));
        canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
        canvas.Polygon({p0, p1, p2, p3});
        canvas.SetPenColour(light);
        canvas.MoveTo(p3.x(), p3.y());
        if (!all) {
            canvas.LineTo(p0.x(), p0.y());
            if (xc)
                canvas.LineTo(p1.x(), p1.y());
        } else {
            canvas.LineTo(p2.x(), p2.y());
            canvas.LineTo(p1.x(), p1.y());
        }
        const QString name = TranslateText(3, s.Y.Name, LanguageIndex);
        const int w = canvas.TextWidth(name), h = canvas.TextHeight(name);
        if (xc)
            nameText((p0.x() + p2.x() - w) / 2, (p0.y() + p2.y() - h) / 2, name, all);
        else
            nameText(tab.TableLeft + 5, tab.CellsTop - 5 - h, name, all);
    } else {
        // The box stands for the single row: its cells over all columns.
        int n = 0;
        for (int i = 0; i < xCount; ++i)
            n += sel.GetFlags(i, s.Y.CursorIndex) ? 1 : 0;
        const int total = xCount;
        const bool all = n >= total && total > 0;
        const int x = tab.TableLeft, y = tab.TableTop + HR + 2;
        const int w = tab.CellsLeft - 2 - tab.TableLeft;
        const int h = Trunc(tab.CellsTop + g.rh - y);
        DrawBevelBox(canvas, x, y, w, h, all ? 1 : 0, FillFor(tab, n, total), shade, light);
        const QString name = TranslateText(3, s.Data.Name, LanguageIndex);
        int tw = canvas.TextWidth(name);
        const int room = tab.CellsLeft - tab.TableLeft - 6;
        if (tw > room) {
            canvas.SetFontSize(ShrunkSize(labelSize, room, tw));
            tw = canvas.TextWidth(name);
        }
        const int th = canvas.TextHeight(name);
        nameText((tab.CellsLeft + tab.TableLeft - tw) / 2, Trunc(tab.CellsTop + (g.rh - th) / 2), name,
                 all);
    }
    canvas.SetFontColour(0x000000);
    canvas.SetFontBold(false);
    canvas.SetFontSize(base);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);

    // 6. Second heads and the select-all box.
    if (!xc && !yc) {
        const int x = tab.TableLeft + HC + 2, y = tab.TableTop + HR + 2;
        int n = 0;
        for (int j = 0; j < yCount; ++j)
            for (int i = 0; i < xCount; ++i)
                n += sel.GetFlags(i, j) ? 1 : 0;
        const int total = xCount * yCount;
        DrawBevelBox(canvas, x, y, tab.CellsLeft - x - 1, tab.CellsTop - y - 1,
                     (n >= total && total > 0) ? 1 : 0, FillFor(tab, n, total), shade, light);
    }
    if (!xc) {
        for (int i = 0; i < tab.ShownColumns; ++i) {
            const int c = g.xIndex(i);
            int n = 0, total = 0;
            for (int j = 0; j < yCount; ++j) {
                if (yc && j != s.Y.CursorIndex)
                    continue;
                ++total;
                n += sel.GetFlags(c, j) ? 1 : 0;
            }
            const int y = tab.TableTop + HR + 2;
            DrawBevelBox(canvas, Trunc(g.col(i) + 1), y, Trunc(g.cw - 1), tab.CellsTop - y - 1,
                         (n >= total && total > 0) ? 1 : 0, FillFor(tab, n, total), shade, light);
        }
    }
    if (!yc) {
        for (int j = 0; j < tab.ShownRows; ++j) {
            const int r = g.yIndex(j);
            int n = 0, total = 0;
            for (int i = 0; i < xCount; ++i) {
                if (xc && i != s.X.CursorIndex)
                    continue;
                ++total;
                n += sel.GetFlags(i, r) ? 1 : 0;
            }
            const int x = tab.TableLeft + HC + 2;
            DrawBevelBox(canvas, x, Trunc(g.row(j) + 1), tab.CellsLeft - x - 1, Trunc(g.rh - 1),
                         (n >= total && total > 0) ? 1 : 0, FillFor(tab, n, total), shade, light);
        }
    }

    // 7. Selection marks.
    const TColor cornerColour = tab.HoverInterpolation ? tab.Colours[8] : tab.Colours[7];
    // (left, top, width, height) is the item's box in floating point; every
    // pixel passed on is truncated from it, so the white lines end right
    // against the next grid line whatever the fraction of the column width.
    const auto marks = [&](double left, double top, double width, double height, int mask,
                           bool editable) {
        const int x = Trunc(left + 1), y = Trunc(top + 1);
        const int w = Trunc(width - 2), h = Trunc(height - 2);
        DrawStippleRect(canvas, x, y, w, h, tab.Colours[3]);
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
    if (sel.SelCount > 1) {
        for (int j = 0; j < tab.ShownRows; ++j)
            for (int i = 0; i < tab.ShownColumns; ++i) {
                const int c = g.xIndex(i), r = g.yIndex(j);
                if (!sel.GetFlags(c, r))
                    continue;
                marks(g.col(i), g.row(j), g.cw, g.rh, sel.CornerMask(c, r, 0, 0),
                      s.Data.Editable != 0);
            }
        if (!xc)
            for (int i = 0; i < tab.ShownColumns; ++i) {
                const int c = g.xIndex(i);
                if (sel.GetFlags(c, -1))
                    marks(g.col(i), tab.TableTop, g.cw, HR, sel.CornerMask(c, -1, 0, 0),
                          s.X.Editable != 0);
            }
        if (!yc)
            for (int j = 0; j < tab.ShownRows; ++j) {
                const int r = g.yIndex(j);
                if (sel.GetFlags(-1, r))
                    marks(tab.TableLeft, g.row(j), HC, g.rh, sel.CornerMask(-1, r, 0, 0),
                          s.Y.Editable != 0);
            }
    }

    // 8. Live cursor rings.
    if ((s.Flags & sheetflag::LiveCursor) && s.LiveState != 0) {
        const int c = xc ? 0 : s.LiveColumn - g.fx;
        const int r = yc ? 0 : s.LiveRow - g.fy;
        const TColor ring = s.LiveState == 1 ? tab.Colours[9] : tab.Colours[10];
        const bool cShown = c >= 0 && c < tab.ShownColumns, rShown = r >= 0 && r < tab.ShownRows;
        if (!xc && cShown)
            DrawShadeFrame(canvas, Trunc(g.col(c)), tab.TableTop, Trunc(g.cw), HR, ring);
        if (!yc && rShown)
            DrawShadeFrame(canvas, tab.TableLeft, Trunc(g.row(r)), HC, Trunc(g.rh), ring);
        if (s.LiveState > 0 && cShown && rShown)
            DrawShadeFrame(canvas, Trunc(g.col(c)), Trunc(g.row(r)), Trunc(g.cw), Trunc(g.rh), ring);
    }
    if ((s.Flags & sheetflag::LiveCursor) && s.X.TextIds) {
        const auto ring = [&](int c, int r) {
            if (c >= 0 && c < tab.ShownColumns && r >= 0 && r < tab.ShownRows)
                DrawShadeFrame(canvas, Trunc(g.col(c)), Trunc(g.row(r)), Trunc(g.cw), Trunc(g.rh),
                               tab.Colours[9]);
        };
        if (At(s.X.Values, 0) == 10010)
            ring(0 - g.fx, s.LiveRowCoolant - g.fy);
        if (At(s.X.Values, 1) == 10020)
            ring(1 - g.fx, s.LiveRowAir - g.fy);
    }

    // 9. Selection frame.
    if (sel.PendLeft > -2)
        DrawFrame(tab, canvas, sel.PendLeft, sel.PendTop, sel.PendRight, sel.PendBottom, 0x000000,
                  tab.Focused ? 3 : 2, true);

    // 10. Selection outline.
    if (sel.SelCount > 1) {
        canvas.SetPenColour(0x000000);
        canvas.SetPenWidth(1);
        const auto edge = [&](int x0, int y0, int x1, int y1) {
            canvas.MoveTo(x0, y0);
            canvas.LineTo(x1, y1);
        };
        for (int j = 0; j < tab.ShownRows; ++j)
            for (int i = 0; i < tab.ShownColumns; ++i) {
                const int c = g.xIndex(i), r = g.yIndex(j);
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
        if (!xc)
            for (int i = 0; i < tab.ShownColumns; ++i) {
                const int c = g.xIndex(i);
                if (!sel.GetFlags(c, -1))
                    continue;
                const int l = Trunc(g.col(i)) + 1, rr = Trunc(g.col(i + 1)) - 1;
                const int t = tab.TableTop + 1, b = tab.TableTop + HR - 1;
                edge(l, t, rr + 1, t);
                edge(l, b, rr + 1, b);
                if (c == 0 || !sel.GetFlags(c - 1, -1))
                    edge(l, t, l, b + 1);
                if (!sel.GetFlags(c + 1, -1))
                    edge(rr, t, rr, b + 1);
            }
        if (!yc)
            for (int j = 0; j < tab.ShownRows; ++j) {
                const int r = g.yIndex(j);
                if (!sel.GetFlags(-1, r))
                    continue;
                const int t = Trunc(g.row(j)) + 1, b = Trunc(g.row(j + 1)) - 1;
                const int l = tab.TableLeft + 1, rr = tab.TableLeft + HC - 1;
                edge(l, t, l, b + 1);
                edge(rr, t, rr, b + 1);
                if (r == 0 || !sel.GetFlags(-1, r - 1))
                    edge(l, t, rr + 1, t);
                if (!sel.GetFlags(-1, r + 1))
                    edge(l, b, rr + 1, b);
            }
    }

    // 11. Drag block.
    if (tab.TableDrag)
        DrawFrame(tab, canvas, tab.DragBlock[0], tab.DragBlock[1], tab.DragBlock[2],
                  tab.DragBlock[3], 0x808080, 3, false);

    // 12 - 14. Values.
    const int valueSize = std::max(1, Trunc(base * 1.4));
    const int lockedSize = std::max(1, Trunc(base * 1.2));
    canvas.SetFontSize(valueSize);
    canvas.SetFontBold(true);
    canvas.SetFontColour(0x000000);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    const bool percent = (s.Flags & sheetflag::Percent) && s.Mode != 0 && !s.BaseOnAxes.empty();
    const auto drawValue = [&](int left, int top, int right, int bottom, QString text, bool editable,
                               bool previewed, bool editing) {
        TColor colour = previewed ? tab.Colours[8] : 0x000000;
        if (!editable) {
            colour = 0x808080;
            canvas.SetFontItalic(true);
            canvas.SetFontSize(lockedSize);
        }
        if (editing)
            text = tab.EditText;
        const int w = canvas.TextWidth(text);
        const int h = canvas.TextHeight(QStringLiteral("X"));
        const int x = (left + right - w) / 2 + 2;
        const int y = (top + bottom - h) / 2;
        if (editing && tab.EditSelStart != tab.EditSelEnd && tab.EditSelStart >= 0 &&
            tab.EditSelEnd >= 0) {
            const int n = int(tab.EditCharX.size()) - 1;
            const int a = tab.EditCharX[std::size_t(std::clamp(std::min(tab.EditSelStart, tab.EditSelEnd), 0, n))];
            const int b = tab.EditCharX[std::size_t(std::clamp(std::max(tab.EditSelStart, tab.EditSelEnd), 0, n))];
            DrawSolidRect(canvas, x + a, y, b - a, h, tab.Colours[4]);
            canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
        }
        canvas.SetFontColour(colour);
        canvas.TextOut(x, y, text);
        canvas.SetFontColour(0x000000);
        if (!editable) {
            canvas.SetFontItalic(false);
            canvas.SetFontSize(valueSize);
        }
    };
    const double q = s.Data.Quantum != 0.0 ? s.Data.Quantum : 1.0;
    for (int j = 0; j < tab.ShownRows; ++j)
        for (int i = 0; i < tab.ShownColumns; ++i) {
            const int c = g.xIndex(i), r = g.yIndex(j);
            if (c < 0 || c >= kMaxColumns || r < 0 || r >= kMaxRows)
                continue;
            const int left = Trunc(g.col(i)), top = Trunc(g.row(j));
            const int right = Trunc(g.col(i + 1)) - 1, bottom = Trunc(g.row(j + 1)) - 1;
            const int index = r * kRowStride + c;
            const int value = At(s.Data.Values, index);
            const uint16_t f = sel.GetFlags(c, r);
            const bool usePreview = preview && (f & TSel::FlagSelected) && !(f & TSel::FlagCorner);
            const int shown = usePreview ? W[std::size_t(index)] : value;
            QString text;
            if (percent)
                text = FormatNumber(shown, 1.0, nullptr, 0) + (shown < 1000 ? QStringLiteral(" ") : QString());
            else
                text = FormatNumber(Trunc(shown / q), s.Data.Scale * q, &s.Data.Unit, s.Data.ShowUnit);
            drawValue(left, top, right, bottom, text, s.Data.Editable != 0,
                      usePreview && shown != value,
                      tab.EditOpen && tab.EditColumn == c && tab.EditRow == r);
        }
    const auto headText = [&](const CAxe &axis, int index, double room, int &size) {
        size = valueSize;
        if (axis.TextIds) {
            const QString t = TranslateTextById(3, uint32_t(At(axis.Values, index)), LanguageIndex);
            size = base;
            canvas.SetFontSize(size);
            const int w = canvas.TextWidth(t);
            if (w > room)
                size = std::max(1, Trunc((size * room + w / 2) / w));
            return t;
        }
        return FormatNumber(At(axis.Values, index), axis.Scale, &axis.Unit, 1);
    };
    if (!xc)
        for (int i = 0; i < tab.ShownColumns; ++i) {
            const int c = g.xIndex(i);
            if (c < 0 || c >= kMaxColumns)
                continue;
            int size;
            const QString text = headText(s.X, c, g.cw, size);
            const uint16_t f = sel.GetFlags(c, -1);
            const bool usePreview = preview && sel.RectTop == -1 && (f & TSel::FlagSelected) &&
                                    !(f & TSel::FlagCorner);
            QString shown = text;
            if (usePreview && !s.X.TextIds)
                shown = FormatNumber(W[std::size_t(c)], s.X.Scale, &s.X.Unit, 1);
            if (s.X.TextIds) {
                canvas.SetFontSize(size);
                canvas.SetFontBold(true);
            }
            drawValue(Trunc(g.col(i)), tab.TableTop, Trunc(g.col(i + 1)) - 1,
                      tab.TableTop + HR - 1, shown, s.X.Editable != 0 || s.X.TextIds,
                      usePreview && W[std::size_t(c)] != At(s.X.Values, c),
                      tab.EditOpen && tab.EditRow == -1 && tab.EditColumn == c);
            canvas.SetFontSize(valueSize);
        }
    if (!yc)
        for (int j = 0; j < tab.ShownRows; ++j) {
            const int r = g.yIndex(j);
            if (r < 0 || r >= kMaxRows)
                continue;
            int size;
            const QString text = headText(s.Y, r, HC, size);
            const uint16_t f = sel.GetFlags(-1, r);
            const bool usePreview = preview && sel.RectLeft == -1 && (f & TSel::FlagSelected) &&
                                    !(f & TSel::FlagCorner);
            QString shown = text;
            if (usePreview && !s.Y.TextIds)
                shown = FormatNumber(W[std::size_t(r)], s.Y.Scale, &s.Y.Unit, 1);
            if (s.Y.TextIds)
                canvas.SetFontSize(size);
            drawValue(tab.TableLeft, Trunc(g.row(j)), tab.TableLeft + HC - 1,
                      Trunc(g.row(j + 1)) - 1, shown, s.Y.Editable != 0 || s.Y.TextIds,
                      usePreview && W[std::size_t(r)] != At(s.Y.Values, r),
                      tab.EditOpen && tab.EditColumn == -1 && tab.EditRow == r);
            canvas.SetFontSize(valueSize);
        }

    // 15. Point counts.
    canvas.SetFontSize(10);
    canvas.SetFontBold(true);
    canvas.SetFontColour(0x000000);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Clear);
    if (s.Y.Resizable && !yc) {
        const QString t = QStringLiteral("(%1)").arg(s.Y.Count);
        canvas.TextOut(tab.TableLeft + (HC - canvas.TextWidth(t)) / 2, Trunc(tab.CellsTop + g.H + 2.0),
                       t);
    }
    if (s.X.Resizable && !xc) {
        const QString t = QStringLiteral("(%1)").arg(s.X.Count);
        canvas.SetFontOrientation(900);
        canvas.TextOut(Trunc(tab.CellsLeft + g.W + 2.0),
                       tab.TableTop + (canvas.TextWidth(t) + HR) / 2, t);
    }

    // 16. Restore, then the in-table buttons.
    canvas.SetFontOrientation(0);
    canvas.SetFontBold(false);
    canvas.SetFontItalic(false);
    canvas.SetFontSize(base);
    canvas.SetBrushStyle(TCanvas::BrushStyle::Solid);
    canvas.SetPenWidth(1);
    if (auto *widget = dynamic_cast<TTab *>(&tab))
        widget->DrawSpinButtons(canvas);

    // 17. The view-switch glyph of a control without hot zones.
    if (tab.ShownViews == 1 && !(tab.CreateFlags & createflag::HotZones) && tab.Glyphs[11]) {
        const int n = yc ? 1 : std::min(yCount, tab.VisibleRows);
        canvas.Draw(tab.TableLeft - 10, Trunc(tab.CellsTop + n * g.rh - 2.0), *tab.Glyphs[11]);
    }
}
