// Scrolling, the table cursor and the fill and copy drags of the table view.
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_celleditor.h"
#include "mapeditor/core/tab_change.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_drag.h"
#include "mapeditor/core/tab_spin.h"
#include "mapeditor/core/tab_table.h"
#include "mapeditor/core/tab_zones.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Distances from 9001 up name an absolute index instead of a step: move() turns them into d -
// 10000, so 10003 picks index 3 and 9999 picks the header index -1.
bool IsAbsolute(int d)
{
    return d >= 9001;
}

// Clamps a 64-bit result into the int32 range, so a stretched run that overshoots, for example
// 3000000000, is stored as INT32_MAX and does not wrap.
int32_t Saturate(int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return int32_t(v);
}

// Writes only inside the span and silently drops an index below 0 or past the end, so callers need
// not clip against the buffer size.
void SetValueAt(std::span<int32_t> v, int index, int32_t value)
{
    if (index >= 0 && index < int(v.size()))
        v[std::size_t(index)] = value;
}

} // namespace

// Scrolls by dx columns and dy rows. An axis whose Collapsed() is set keeps its first visible
// index whatever the step.
void TabTableView::ScrollBy(int dx, int dy)
{
    if (!core_.Current())
        return;
    CSheet &s = *core_.Current();
    int x = s.X().FirstVisible(), y = s.Y().FirstVisible();
    if (!s.X().Collapsed())
        x += dx;
    if (!s.Y().Collapsed())
        y += dy;
    // Holds the first visible index in 0..Count-Shown so the last page stays full. With 20 columns
    // and 8 shown it may be 0..12; with fewer columns than are shown it is pinned at 0.
    x = std::min(std::max(x, 0), std::max(0, s.X().Count() - layout_.ShownColumns));
    y = std::min(std::max(y, 0), std::max(0, s.Y().Count() - layout_.ShownRows));
    // Returning when nothing moved skips the relayout, the spin hide and the edit commit below, so
    // a scroll pushed against an edge leaves an open editor alone.
    if (x == s.X().FirstVisible() && y == s.Y().FirstVisible())
        return;
    s.X().SetFirstVisible(x);
    s.Y().SetFirstVisible(y);
    // The scroll bar thumbs are moved to the new first visible indices before the table layout is
    // rebuilt from them.
    core_.Zones().HScroll().SetPosition(x);
    core_.Zones().VScroll().SetPosition(y);
    LayoutTable();
    // The spin buttons are hidden and any open cell edit is committed only once the shown cells
    // have actually shifted.
    core_.Spin().Hide();
    core_.Editor().CommitCellEdit();
    core_.RequestRedraw(RedrawFlag::Picture);
}

// Scrolls as little as possible to bring the column and the row on screen. A negative index
// (header -1 or none -2) leaves that axis alone. Example: first visible 5 with 8 shown and column
// 14 gives x = 14 - 8 + 1 = 7, which shows columns 7..14. ScrollBy then applies its usual
// clamping.
void TabTableView::EnsureVisible(int column, int row)
{
    if (!core_.Current())
        return;
    CSheet &s = *core_.Current();
    int x = s.X().FirstVisible(), y = s.Y().FirstVisible();
    if (!s.X().Collapsed() && column >= 0) {
        if (column < x)
            x = column;
        else if (column >= x + layout_.ShownColumns)
            x = column - layout_.ShownColumns + 1;
    }
    if (!s.Y().Collapsed() && row >= 0) {
        if (row < y)
            y = row;
        else if (row >= y + layout_.ShownRows)
            y = row - layout_.ShownRows + 1;
    }
    ScrollBy(x - s.X().FirstVisible(), y - s.Y().FirstVisible());
}

void TabTableView::EnsureCursorVisible()
{
    int c, r;
    if (GetCursorCell(c, r))
        EnsureVisible(c, r);
}

// The cursor is the pending selection's left and top. Without a sheet or a selection, both indices
// come back as -2 and the result is 0.
int TabTableView::GetCursorCell(int &column, int &row)
{
    if (core_.Current() && core_.Current()->Sel().SelCount() != 0) {
        column = core_.Current()->Sel().PendLeft();
        row = core_.Current()->Sel().PendTop();
        return 1;
    }
    column = row = -2;
    return 0;
}

// Moves the cursor, or with extend the selection's extent, by dx and dy, treating IsAbsolute
// values as direct targets. Returns 1 only when a position changed.
int TabTableView::MoveCursorCell(int dx, int dy, int extend)
{
    if (!core_.Current())
        return 0;
    CSheet &s = *core_.Current();
    int c, r;
    // When there is no cursor, only a move with both coordinates absolute can place one.
    if (!GetCursorCell(c, r) && !(IsAbsolute(dx) && IsAbsolute(dy)))
        return 0;
    if (extend) {
        c = s.Sel().ExtentColumn();
        r = s.Sel().ExtentRow();
    }
    const int c0 = c, r0 = r;
    // The counts are held at 1 or more so that count - 1 stays a valid upper limit for both the
    // clamping and the wrapping below.
    const int xCount = std::clamp(s.X().Count(), 1, kMaxColumns);
    const int yCount = std::clamp(s.Y().Count(), 1, kMaxRows);

    // Extending clamps to 0..count-1 and ignores a start that is a header or missing. Plain moves
    // wrap instead: from below lowest to the last item, and from past the last item to lowest.
    // With lowest -1 and count 5, +1 from 4 lands on -1 and -1 from -1 lands on 4. A collapsed
    // axis only toggles between -1 and its CursorIndex().
    const auto move = [extend](int &v, int d, int lowest, int count, const CAxe &axis) {
        if (d == 0)
            return;
        if (extend) {
            if (v < 0)
                return;
            if (IsAbsolute(d))
                v = d - 10000;
            else if (axis.Collapsed())
                v = axis.CursorIndex();
            else
                v = std::clamp(v + d, 0, count - 1);
            return;
        }
        if (IsAbsolute(d)) {
            v = d - 10000;
        } else if (axis.Collapsed()) {
            v = v == -1 ? axis.CursorIndex() : -1;
        } else {
            v += d;
            if (v < lowest)
                v = count - 1;
            else if (v >= count)
                v = lowest;
        }
    };
    // The header column -1 can be reached only off the header row and when s.Y() is not collapsed.
    // The row's limit is computed after the column has moved, so stepping can never put both on
    // -1, the corner.
    const int lowestColumn = (r == -1 || s.Y().Collapsed()) ? 0 : -1;
    move(c, dx, lowestColumn, xCount, s.X());
    const int lowestRow = (c == -1 || s.X().Collapsed()) ? 0 : -1;
    move(r, dy, lowestRow, yCount, s.Y());
    // Nothing changed, so the selection is left as it is and no redraw is requested.
    if (c == c0 && r == r0)
        return 0;
    // Extending keeps the moved extent on screen. A plain move selects the single item and scrolls
    // to the new cursor.
    if (extend) {
        s.Sel().ExtendTo(tableHits_, c, r);
        EnsureVisible(c, r);
    } else {
        s.Sel().SelectOne(tableHits_, c, r);
        EnsureCursorVisible();
    }
    core_.RequestRedraw(RedrawFlag::Picture);
    return 1;
}

namespace {

// The values a fill or move drag reads: the dragged line, or every cell, as
// they were when the drag ended; 0 outside them.
class DragSource {
public:
    // Stores a reference, so the vector must outlive this object. In ApplySelection the vector is
    // the core's work buffer.
    explicit DragSource(const std::vector<int32_t> &values) : values_(values) {}
    int64_t At(int index) const
    {
        return index >= 0 && index < int(values_.size()) ? values_[std::size_t(index)] : 0;
    }
    // Each row of cells starts kRowStride entries after the previous one, the same layout DragKind
    // copies them in.
    int64_t Cell(int column, int row) const { return At(row * kRowStride + column); }

private:
    const std::vector<int32_t> &values_;
};

// A run of values lo..hi of a line (value(k) the source at k) extended to
// position i: its own value inside, the slope of its end continued outside.
template <typename Value>
int64_t ExtendRun(int64_t i, int lo, int hi, const Value &value)
{
    // A single point has no slope, so every position gets that point's value.
    if (lo == hi)
        return value(lo);
    // Outside the run, the step at its nearer end is repeated. Values 10, 20, 30 at 2..4 give 50
    // at position 6 and -10 at position 0. The arithmetic is done in 64 bits and the caller
    // saturates it.
    if (i < lo)
        return value(lo) + (value(lo + 1) - value(lo)) * (i - lo);
    if (i > hi)
        return value(hi) + (value(hi) - value(hi - 1)) * (i - hi);
    return value(int(i));
}

// The selection (columns l..r, rows t..b) and the block it was dragged over
// (columns c0..c1, rows r0..r1), each ordered.
struct DragBounds {
    // l..r and t..b are filled from the pending selection; c0..c1 and r0..r1 are filled from the
    // drag block.
    int l = 0, r = 0, t = 0, b = 0;
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
};

// One line of a drag: the X or the Y values.
struct DragLine {
    std::span<int32_t> Values;
    // Per-point selection flags of the line; every point written gets FlagPending.
    uint16_t *Flags;
    int Count;
    int Lo, Hi;   // the selected points
    int From, To; // the points dragged over
};

// The fill handle stretched a line's selection: the points dragged over
// continue its run.
void StretchLine(const DragLine &line, const DragSource &src)
{
    // The loop is clipped to 0..Count-1. Reading from the snapshot in src rather than from Values
    // keeps points already written from feeding later ones.
    for (int i = std::max(0, line.From); i <= line.To && i < line.Count; ++i) {
        const int64_t v = ExtendRun(i, line.Lo, line.Hi, [&src](int k) { return src.At(k); });
        SetValueAt(line.Values, i, Saturate(v));
        line.Flags[i] |= TSel::FlagPending;
    }
}

// The value the fill handle gives cell (i, j): the selected cells' own
// inside, their rows' or columns' runs continued beside them, and both
// slopes of the nearest corner cell diagonally off them.
int64_t StretchedCell(const DragBounds &d, int i, int j, const DragSource &src)
{
    const int l = d.l, r = d.r, t = d.t, b = d.b;
    const auto cell = [&src](int column, int row) { return src.Cell(column, row); };
    if (l == r && t == b)
        return cell(l, t);
    // A one-row selection extends along i the same way for every j, so rows dragged over above or
    // below receive that row's stretched run.
    if (t == b)
        return ExtendRun(i, l, r, [&](int k) { return cell(k, t); });
    if (l == r)
        return ExtendRun(j, t, b, [&](int k) { return cell(l, k); });
    const bool inCols = i >= l && i <= r, inRows = j >= t && j <= b;
    if (inCols && inRows)
        return cell(i, j);
    if (inRows)
        return ExtendRun(i, l, r, [&](int k) { return cell(k, j); });
    if (inCols)
        return ExtendRun(j, t, b, [&](int k) { return cell(i, k); });
    // Off both ranges, ci and rj pick the nearest corner cell and both of its slopes are
    // continued. With columns 1..2, rows 1..2 and cell (4, 0): ci = 2, rj = 1, and the value is
    // cell(2,1) + 2*(cell(2,1) - cell(1,1)) - (cell(2,2) - cell(2,1)).
    const int ci = i < l ? l : r, rj = j < t ? t : b;
    const int64_t dxs = i < l ? cell(l + 1, rj) - cell(l, rj) : cell(r, rj) - cell(r - 1, rj);
    const int64_t dys = j < t ? cell(ci, t + 1) - cell(ci, t) : cell(ci, b) - cell(ci, b - 1);
    return cell(ci, rj) + (i - ci) * dxs + (j - rj) * dys;
}

void StretchCells(CSheet &s, const DragBounds &d, int xCount, int yCount, const DragSource &src)
{
    for (int j = std::max(0, d.r0); j <= d.r1 && j < yCount; ++j) {
        for (int i = std::max(0, d.c0); i <= d.c1 && i < xCount; ++i) {
            // Writes straight into the sheet's data and marks each written cell pending, so the
            // commit in ApplySelection makes the filled block the selection.
            SetValueAt(s.Data().Values(), j * kRowStride + i, Saturate(StretchedCell(d, i, j, src)));
            s.Sel().CellFlag(i, j) |= TSel::FlagPending;
        }
    }
}

// A moved line's selection lands off points on.
void MoveLine(const DragLine &line, int off, const DragSource &src)
{
    // Example: Lo 2 and From 5 give off 3, so point 5 takes the snapshot's value at point 2. A
    // point whose source lies outside the snapshot gets 0.
    for (int i = std::max(0, line.From); i <= line.To && i < line.Count; ++i) {
        SetValueAt(line.Values, i, Saturate(src.At(i - off)));
        line.Flags[i] |= TSel::FlagPending;
    }
}

// Moved cells land ox columns and oy rows on.
void MoveCells(CSheet &s, const DragBounds &d, int xCount, int yCount, const DragSource &src)
{
    // The offset from the selection's top left to the block's top left. A move drag keeps the
    // block the selection's size, so each cell reads its counterpart.
    const int ox = d.c0 - d.l, oy = d.r0 - d.t;
    for (int j = std::max(0, d.r0); j <= d.r1 && j < yCount; ++j)
        for (int i = std::max(0, d.c0); i <= d.c1 && i < xCount; ++i) {
            SetValueAt(s.Data().Values(), j * kRowStride + i, Saturate(src.Cell(i - ox, j - oy)));
            s.Sel().CellFlag(i, j) |= TSel::FlagPending;
        }
}

// What a drag of the pending bounds works on: the X values (row -1), the Y
// values (column -1) or the cells, copied into W; 0 when it may not be
// changed.
int DragKind(const CSheet &s, const DragBounds &d, std::vector<int32_t> &W, int xCount, int yCount)
{
    // A header-row selection (top -1) works on s.X() values and a header-column one (left -1) on
    // s.Y() values. The corner has left -1 as well, so it returns 0 in this first branch. W must
    // hold kMaxCells entries, which ApplySelection ensures.
    if (d.t == -1) {
        if (!s.X().Editable() || d.l < 0)
            return 0;
        for (int i = 0; i < xCount; ++i)
            W[std::size_t(i)] = s.X().ValueAt(i);
        return TSel::KindX;
    }
    if (d.l == -1) {
        if (!s.Y().Editable() || d.t < 0)
            return 0;
        for (int j = 0; j < yCount; ++j)
            W[std::size_t(j)] = s.Y().ValueAt(j);
        return TSel::KindY;
    }
    if (!s.Data().Editable() || d.l < 0 || d.t < 0)
        return 0;
    for (int j = 0; j < yCount; ++j)
        for (int i = 0; i < xCount; ++i)
            W[std::size_t(j * kRowStride + i)] = s.Data().ValueAt(j * kRowStride + i);
    return TSel::KindCells;
}

} // namespace

// Runs when a fill or move drag is released. It snapshots the dragged values, writes the drag
// block from that snapshot inside one change, then makes the block the new selection.
void TabTableView::ApplySelection()
{
    if (!core_.Current())
        return;
    CSheet &s = *core_.Current();
    TSel &sel = s.Sel();
    DragBounds d;
    d.l = std::min(sel.PendLeft(), sel.PendRight());
    d.r = std::max(sel.PendLeft(), sel.PendRight());
    d.t = std::min(sel.PendTop(), sel.PendBottom());
    d.b = std::max(sel.PendTop(), sel.PendBottom());
    std::vector<int32_t> &W = core_.WorkBufferState();
    // The work buffer is grown to kMaxCells zeros once and is then reused by later drags.
    if (W.size() < std::size_t(kMaxCells))
        W.assign(std::size_t(kMaxCells), 0);
    // These counts may be 0 here, which leaves every write loop empty.
    const int xCount = std::clamp(s.X().Count(), 0, kMaxColumns);
    const int yCount = std::clamp(s.Y().Count(), 0, kMaxRows);
    const int kind = DragKind(s, d, W, xCount, yCount);
    if (kind == 0)
        return;
    const DragSource src(W);
    // DragBlock holds columns at indices 0 and 2 and rows at 1 and 3, as TableMouseDown started
    // it. They are ordered here like the selection.
    d.c0 = std::min(core_.Drag().DragBlock()[0], core_.Drag().DragBlock()[2]);
    d.c1 = std::max(core_.Drag().DragBlock()[0], core_.Drag().DragBlock()[2]);
    d.r0 = std::min(core_.Drag().DragBlock()[1], core_.Drag().DragBlock()[3]);
    d.r1 = std::max(core_.Drag().DragBlock()[1], core_.Drag().DragBlock()[3]);
    // mask tells the change, when it closes, which set of values was written.
    const DimMask mask = kind == TSel::KindX ? DimFlag::X : (kind == TSel::KindY ? DimFlag::Y : DimFlag::Data);

    // The selection is cleared first so that the pending flags set while writing mark exactly the
    // written points. Bounds and Commit then turn those points into the selection.
    sel.Clear();
    sel.SetKind(uint32_t(kind));
    core_.Change().BeginEndChange(DimFlag::None, changekind::Open);
    const bool xs = kind == TSel::KindX;
    // xs picks the s.X() values with the column bounds; otherwise the line uses the s.Y() values
    // with the row bounds.
    const DragLine line{xs ? s.X().Values() : s.Y().Values(),
                        sel.AxisFlags(xs),
                        xs ? xCount : yCount,
                        xs ? d.l : d.t,
                        xs ? d.r : d.b,
                        xs ? d.c0 : d.r0,
                        xs ? d.c1 : d.r1};
    const bool onLine = kind == TSel::KindX || kind == TSel::KindY;
    // A mode other than Stretch or Move writes nothing, though the selection is still cleared and
    // the change still opened and closed.
    if (core_.Drag().TableDrag() == TabTableDrag::Mode::Stretch) {
        if (onLine)
            StretchLine(line, src);
        else
            StretchCells(s, d, xCount, yCount, src);
    } else if (core_.Drag().TableDrag() == TabTableDrag::Mode::Move) {
        if (onLine)
            MoveLine(line, xs ? d.c0 - d.l : d.r0 - d.t, src);
        else
            MoveCells(s, d, xCount, yCount, src);
    }
    core_.Change().BeginEndChange(mask, changekind::EndNow);
    sel.Bounds();
    sel.Commit(tableHits_);
    core_.RequestRedraw(RedrawFlag::Scales);
}
