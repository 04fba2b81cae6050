/*
 * Keeps the selection of one sheet's X values, Y values and cells. It is built either by a mouse
 * band (Begin or BeginAt on press, Extend on each move, Commit on release) or at once by SelectOne
 * and ExtendTo. The band only sets FlagPending on the items its pixel box overlaps. Commit turns
 * pending into FlagSelected, counts the selection and checks whether it forms a gap-free block,
 * whose corners then carry FlagCorner and are reported by CornerMask. kind_ says what the band in
 * progress marks and selKind_ what was committed; a Shift or Ctrl press adds only to a committed
 * selection of the same kind, and any other press starts over.
 */
#include "mapdata/tsel.h"

#include "mapdata/hit_grid.h"

#include <algorithm>

namespace {

// Clamps a count from the grid to 0..max so loops never index past the fixed arrays; e.g. 60
// columns with max 50 gives 50, and -1 gives 0.
int ClipCount(int n, int max)
{
    return n < 0 ? 0 : (n > max ? max : n);
}

// The kind of selection a band of the given kind bits builds: bands of whole
// columns or rows select cells.
uint32_t CommittedKindOf(uint32_t kind)
{
    // Cells are tested first, so a kind with several bits takes the first in the order cells, X,
    // Y; 0 means no item kind.
    if (kind & (TSel::KindCells | TSel::KindColumns | TSel::KindRows))
        return TSel::KindCells;
    if (kind & TSel::KindX)
        return TSel::KindX;
    if (kind & TSel::KindY)
        return TSel::KindY;
    return 0;
}

} // namespace

void TSel::Clear()
{
    // Every mark goes, then the band state; the cursor and the extent are left as they are.
    xFlags_.fill(0);
    yFlags_.fill(0);
    cellFlags_.fill(0);
    ForgetBand();
}

void TSel::ForgetBand()
{
    kind_ = 0;
    selKind_ = 0;
    isRect_ = 0;
    // -1 marks no anchor, which PressAt reads to decide whether Shift may keep one; -2 marks empty
    // pending bounds, as Bounds writes them.
    anchorX_ = anchorY_ = -1;
    pointX_ = pointY_ = -1;
    pendLeft_ = pendTop_ = pendRight_ = pendBottom_ = -2;
    selCount_ = 0;
}

void TSel::PressAt(int x, int y, int shift, int ctrl)
{
    if (shift && ctrl)
        shift = ctrl = 0;
    if (!shift && !ctrl)
        Clear();
    pointX_ = x;
    pointY_ = y;
    // Shift keeps an anchor only if one exists; Clear has just reset it to -1 when no modifier is
    // held, so a plain press always anchors here.
    if (!(shift && anchorX_ != -1)) {
        anchorX_ = x;
        anchorY_ = y;
    }
}

void TSel::ExtendToCursor(HitGrid &grid, int x, int y)
{
    // force is 1 because PressAt already set the point to (x, y), and Extend would otherwise see
    // no move and mark nothing.
    Extend(grid, x, y, 1);
    // The item under the press becomes the cursor, and the extent starts on it too, so ExtendTo
    // later grows from there.
    grid.HitTest(x, y, cursorColumn_, cursorRow_);
    extentColumn_ = cursorColumn_;
    extentRow_ = cursorRow_;
}

void TSel::Begin(HitGrid &grid, int x, int y, int shift, int ctrl)
{
    PressAt(x, y, shift, ctrl);
    // A Shift or Ctrl press may only add to a committed cell selection; over any other kind the
    // old marks go and the band restarts at the press.
    if (selKind_ != KindCells) {
        Clear();
        anchorX_ = pointX_ = x;
        anchorY_ = pointY_ = y;
    }
    kind_ = KindCells;
    ExtendToCursor(grid, x, y);
}

void TSel::BeginAt(HitGrid &grid, int x, int y, int shift, int ctrl)
{
    PressAt(x, y, shift, ctrl);
    // HitTestAll gives the kind bits of what lies under the press; on HitNothing the marks stay as
    // PressAt left them, but no band begins.
    const int hits = grid.HitTestAll(x, y);
    if (hits == HitNothing)
        return;
    kind_ = uint32_t(hits);
    // Modifiers only add within the committed kind: column or row bands over a cell selection keep
    // it, since both commit as cells, while a press on an X head clears it. Clear zeroes kind_, so
    // it is set again.
    if (CommittedKindOf(kind_) != selKind_) {
        Clear();
        kind_ = uint32_t(hits);
        anchorX_ = pointX_ = x;
        anchorY_ = pointY_ = y;
    }
    ExtendToCursor(grid, x, y);
}

int TSel::Extend(const HitGrid &grid, int x, int y, int force)
{
    // Returns 1 only when some pending mark flipped; without a band kind nothing is marked.
    if ((kind_ & KindItems) == 0)
        return 0;
    if (!force && x == pointX_ && y == pointY_)
        return 0;
    // The pointer is clamped into the grid's pixel size, so dragging outside keeps the band at the
    // edge.
    if (x < 0)
        x = 0;
    if (x >= grid.Width())
        x = grid.Width() - 1;
    if (y < 0)
        y = 0;
    if (y >= grid.Height())
        y = grid.Height() - 1;
    pointX_ = x;
    pointY_ = y;
    // The band is the pixel box between anchor and pointer; e.g. anchor x 10 and pointer x 3 give
    // left 3 and right 10, and a head spanning 8..20 overlaps since 8 <= 10 and 20 >= 3.
    const int left = std::min(anchorX_, pointX_), right = std::max(anchorX_, pointX_);
    const int top = std::min(anchorY_, pointY_), bottom = std::max(anchorY_, pointY_);
    const int columns = ClipCount(grid.Columns(), MaxColumns);
    const int rows = ClipCount(grid.Rows(), MaxRows);
    bool changed = false;
    // Only FlagPending is set or cleared; FlagSelected stays, so Ctrl and Shift bands add to what
    // is already selected.
    auto mark = [&changed](uint16_t &flags, bool on) {
        const uint16_t before = flags;
        if (on)
            flags |= FlagPending;
        else
            flags &= uint16_t(~FlagPending);
        changed = changed || flags != before;
    };
    // The first kind bit present in this order decides; column and row bands mark every cell of
    // each column or row their band overlaps.
    if (kind_ & KindCells) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const HitRect &cell = grid.Cell(c, r);
                mark(CellFlag(c, r), cell.Left <= right && cell.Right >= left && cell.Top <= bottom &&
                                         cell.Bottom >= top);
            }
    } else if (kind_ & KindX) {
        for (int c = 0; c < columns; ++c) {
            const HitRect &h = grid.ColumnHeads()[std::size_t(c)];
            mark(xFlags_[std::size_t(c)], h.Left <= right && h.Right >= left);
        }
    } else if (kind_ & KindY) {
        for (int r = 0; r < rows; ++r) {
            const HitRect &h = grid.RowHeads()[std::size_t(r)];
            mark(yFlags_[std::size_t(r)], h.Top <= bottom && h.Bottom >= top);
        }
    } else if (kind_ & KindColumns) {
        for (int c = 0; c < columns; ++c) {
            const HitRect &b = grid.ColumnBands()[std::size_t(c)];
            const bool on = b.Left <= right && b.Right >= left;
            for (int r = 0; r < rows; ++r)
                mark(CellFlag(c, r), on);
        }
    } else if (kind_ & KindRows) {
        for (int r = 0; r < rows; ++r) {
            const HitRect &b = grid.RowBands()[std::size_t(r)];
            const bool on = b.Top <= bottom && b.Bottom >= top;
            for (int c = 0; c < columns; ++c)
                mark(CellFlag(c, r), on);
        }
    }
    // Refreshes the pending bounds and the count while the band moves.
    Bounds();
    return changed ? 1 : 0;
}

void TSel::Commit(const HitGrid &grid)
{
    // Without a band kind nothing is committed, and view bits such as BandInTable are dropped with
    // kind_.
    if ((kind_ & KindItems) == 0) {
        kind_ = 0;
        return;
    }
    const int columns = ClipCount(grid.Columns(), MaxColumns);
    const int rows = ClipCount(grid.Rows(), MaxRows);
    uint32_t taken = 0;
    isRect_ = 0;
    if (kind_ & (KindCells | KindColumns | KindRows)) {
        taken = KindCells;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                uint16_t &f = CellFlag(c, r);
                // Pending becomes selected and every old corner goes, since the rectangle is found
                // again below.
                if (f & FlagPending)
                    f |= FlagSelected;
                f &= uint16_t(~(FlagPending | FlagCorner));
            }
        // After the clearing above, any nonzero cell flag is a selected one.
        selCount_ = 0;
        for (uint16_t f : cellFlags_)
            if (f)
                ++selCount_;
        // Row-major scan: the first selected cell gives left and top, the first gap after it in
        // that row gives right, and the first gap at column left in a later row gives bottom. A
        // selected cell outside these edges spoils the rectangle.
        int left = -2, right = -2, top = -2, bottom = -2;
        bool spoil = false;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const bool sel = CellFlag(c, r) & FlagSelected;
                if (sel) {
                    if (left == -2) {
                        left = c;
                        top = r;
                    } else if (c < left || (right != -2 && c > right) || (bottom != -2 && r > bottom)) {
                        spoil = true;
                    }
                } else if (left != -2) {
                    if (right == -2)
                        right = c - 1;
                    if (right != -2 && c >= left && c <= right && bottom == -2) {
                        bottom = r - 1;
                        // A gap that starts past left means that row is only partly selected.
                        if (c != left)
                            spoil = true;
                    }
                }
            }
            // A run reaching the last column has no gap, so it ends at the last column; likewise a
            // block reaching the last row ends there.
            if (left != -2 && right == -2)
                right = columns - 1;
        }
        if (top != -2 && bottom == -2)
            bottom = rows - 1;
        // Only blocks spanning at least three columns or three rows count: columns 1..3 in one row
        // give right - left = 2 and qualify, while a 2 by 2 block does not.
        if (selCount_ != 0 && left != -2 && !spoil && (right - left >= 2 || bottom - top >= 2)) {
            isRect_ = 1;
            CellFlag(left, top) |= FlagCorner;
            CellFlag(right, top) |= FlagCorner;
            CellFlag(left, bottom) |= FlagCorner;
            CellFlag(right, bottom) |= FlagCorner;
            rectLeft_ = left;
            rectRight_ = right;
            rectTop_ = top;
            rectBottom_ = bottom;
        }
    } else {
        const bool xs = (kind_ & KindX) != 0;
        taken = xs ? KindX : KindY;
        // X and Y items share one scan over the axis' flags: a single gap-free run of at least
        // three becomes the rectangle, with the other axis set to -1.
        const int n = xs ? columns : rows;
        uint16_t *flags = xs ? xFlags_.data() : yFlags_.data();
        for (int i = 0; i < n; ++i) {
            if (flags[i] & FlagPending)
                flags[i] |= FlagSelected;
            flags[i] &= uint16_t(~(FlagPending | FlagCorner));
        }
        selCount_ = 0;
        int first = -1, last = -1;
        bool broken = false;
        for (int i = 0; i < n; ++i) {
            if (flags[i]) {
                ++selCount_;
                if (first < 0)
                    first = i;
                else if (last != i - 1)
                    broken = true;
                last = i;
            }
        }
        if (first >= 0 && !broken && last - first >= 2) {
            isRect_ = 1;
            flags[first] |= FlagCorner;
            flags[last] |= FlagCorner;
            if (xs) {
                rectLeft_ = first;
                rectRight_ = last;
                rectTop_ = rectBottom_ = -1;
            } else {
                rectTop_ = first;
                rectBottom_ = last;
                rectLeft_ = rectRight_ = -1;
            }
        }
    }
    kind_ = 0;
    // The committed kind stays 0 when nothing is selected, so the next modified press starts
    // afresh.
    selKind_ = selCount_ != 0 ? taken : 0;
}

void TSel::Bounds()
{
    // View bits are masked off; the scan covers the whole fixed arrays, not only the grid.
    if (kind_ & (KindCells | KindColumns | KindRows)) {
        selCount_ = 0;
        int l = -2, r = -2, t = -2, b = -2;
        for (int row = 0; row < MaxRows; ++row)
            for (int c = 0; c < MaxColumns; ++c) {
                const uint16_t f = CellFlag(c, row);
                // For cells the count takes selected and pending marks alike, while the bounds
                // take pending ones only: top is the first pending row, bottom the last, left and
                // right the extreme columns.
                if (f)
                    ++selCount_;
                if (f & FlagPending) {
                    if (l == -2 || c < l)
                        l = c;
                    if (r == -2 || c > r)
                        r = c;
                    if (t == -2)
                        t = row;
                    b = row;
                }
            }
        pendLeft_ = l;
        pendRight_ = r;
        pendTop_ = t;
        pendBottom_ = b;
    } else if (kind_ & (KindX | KindY)) {
        const bool xs = (kind_ & KindX) != 0;
        const uint16_t *flags = xs ? xFlags_.data() : yFlags_.data();
        const int n = xs ? MaxColumns : MaxRows;
        selCount_ = 0;
        int lo = -2, hi = -2;
        for (int i = 0; i < n; ++i)
            if (flags[i] & FlagPending) {
                // Here only pending items are counted.
                ++selCount_;
                if (lo == -2)
                    lo = i;
                hi = i;
            }
        // A pending X or Y range sits on the head row or column, so the other axis reads -1; with
        // nothing pending all four bounds stay -2.
        const int other = lo == -2 ? -2 : -1;
        if (xs) {
            pendLeft_ = lo;
            pendRight_ = hi;
            pendTop_ = pendBottom_ = other;
        } else {
            pendTop_ = lo;
            pendBottom_ = hi;
            pendLeft_ = pendRight_ = other;
        }
    }
}

int TSel::CornerMask(int column, int row, int wholeRow, int wholeColumn) const
{
    // Corner bits: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right. For a rectangle of
    // columns 1..3 and rows 0..2, cell (3,0) gives 2.
    if (!isRect_)
        return 0;
    int mask = 0;
    if (selKind_ == KindCells) {
        if (column == rectLeft_ && row == rectTop_)
            mask |= 1;
        if (column == rectRight_ && row == rectTop_)
            mask |= 2;
        if (column == rectLeft_ && row == rectBottom_)
            mask |= 4;
        if (column == rectRight_ && row == rectBottom_)
            mask |= 8;
        // An item standing for a whole column takes both corners of its side (5 left, 10 right); a
        // whole row takes both of its edge (3 top, 12 bottom).
        if (wholeColumn) {
            if (column == rectLeft_)
                mask |= 5;
            if (column == rectRight_)
                mask |= 10;
        }
        if (wholeRow) {
            if (row == rectTop_)
                mask |= 3;
            if (row == rectBottom_)
                mask |= 12;
        }
    } else if (selKind_ == KindX && row == -1) {
        if (column == rectLeft_)
            mask |= 5;
        if (column == rectRight_)
            mask |= 10;
    } else if (selKind_ == KindY && column == -1) {
        if (row == rectTop_)
            mask |= 3;
        if (row == rectBottom_)
            mask |= 12;
    }
    return mask;
}

void TSel::SelectOne(const HitGrid &grid, int column, int row)
{
    Clear();
    // Row -1 addresses an X value, column -1 a Y value, and two real indices a cell; (-1, -1) and
    // out-of-range indices leave everything cleared.
    if (row == -1) {
        if (column < 0 || column >= MaxColumns)
            return;
        kind_ = KindX;
        xFlags_[std::size_t(column)] |= FlagPending;
    } else if (column != -1) {
        if (column < 0 || column >= MaxColumns || row < 0 || row >= MaxRows)
            return;
        kind_ = KindCells;
        CellFlag(column, row) |= FlagPending;
    } else {
        if (row < 0 || row >= MaxRows)
            return;
        kind_ = KindY;
        yFlags_[std::size_t(row)] |= FlagPending;
    }
    Bounds();
    // The cursor takes the selected item, with -1 on the head axis: selecting X value 4 puts the
    // cursor at (4, -1).
    const int c = pendLeft_, r = pendTop_;
    Commit(grid);
    cursorColumn_ = extentColumn_ = c;
    cursorRow_ = extentRow_ = r;
}

void TSel::ExtendTo(const HitGrid &grid, int column, int row)
{
    // Without a cursor (none, or the band's -2 from a second head) there is
    // no block to extend from.
    if (cursorColumn_ < -1 || cursorRow_ < -1 || cursorColumn_ >= MaxColumns ||
        cursorRow_ >= MaxRows || (cursorColumn_ == -1 && cursorRow_ == -1))
        return;
    Clear();
    extentColumn_ = column;
    extentRow_ = row;
    // The extent keeps the cursor's kind: a cursor on a head keeps its -1, and a cell cursor aimed
    // at a head moves to index 0. E.g. cursor cell (4,3) and target (-1,6) select columns 0..4 and
    // rows 3..6.
    if (cursorColumn_ == -1)
        extentColumn_ = -1;
    if (cursorRow_ == -1)
        extentRow_ = -1;
    if (cursorColumn_ != -1 && extentColumn_ == -1)
        extentColumn_ = 0;
    if (cursorRow_ != -1 && extentRow_ == -1)
        extentRow_ = 0;
    extentColumn_ = std::clamp(extentColumn_, -1, MaxColumns - 1);
    extentRow_ = std::clamp(extentRow_, -1, MaxRows - 1);
    const int c0 = std::min(cursorColumn_, extentColumn_), c1 = std::max(cursorColumn_, extentColumn_);
    const int r0 = std::min(cursorRow_, extentRow_), r1 = std::max(cursorRow_, extentRow_);
    // The cursor stays put, so repeated calls regrow the block from it.
    if (cursorRow_ == -1) {
        kind_ = KindX;
        for (int c = c0; c <= c1; ++c)
            xFlags_[std::size_t(c)] |= FlagPending;
    } else if (cursorColumn_ != -1) {
        kind_ = KindCells;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                CellFlag(c, r) |= FlagPending;
    } else {
        kind_ = KindY;
        for (int r = r0; r <= r1; ++r)
            yFlags_[std::size_t(r)] |= FlagPending;
    }
    Bounds();
    Commit(grid);
}

uint16_t TSel::GetFlags(int column, int row) const
{
    // Column -1 reads a Y value and row -1 an X value; (-1, -1) and anything out of range read 0.
    if (column < -1 || row < -1 || (column == -1 && row == -1) || column >= MaxColumns ||
        row >= MaxRows)
        return 0;
    if (column == -1)
        return yFlags_[std::size_t(row)];
    if (row == -1)
        return xFlags_[std::size_t(column)];
    return CellFlag(column, row);
}

void TSel::Remark()
{
    // Only FlagSelected survives, turned into FlagPending; corners go with the rectangle.
    auto remark = [](uint16_t &f) { f = (f & FlagSelected) ? FlagPending : 0; };
    for (auto &f : xFlags_)
        remark(f);
    for (auto &f : yFlags_)
        remark(f);
    for (auto &f : cellFlags_)
        remark(f);
    // selKind_ is saved because ForgetBand zeroes it, and it becomes the band kind so that Commit
    // has a kind to commit.
    const uint32_t kind = selKind_;
    ForgetBand();
    kind_ = kind;
}
