#include "mapdata/tsel.h"

#include "mapdata/hit_grid.h"

#include <algorithm>

namespace {

int ClipCount(int n, int max)
{
    return n < 0 ? 0 : (n > max ? max : n);
}

// The kind of selection a band of the given kind bits builds: bands of whole
// columns or rows select cells.
uint32_t CommittedKindOf(uint32_t kind)
{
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
    XFlags.fill(0);
    YFlags.fill(0);
    CellFlags.fill(0);
    Kind = 0;
    SelKind = 0;
    IsRect = 0;
    AnchorX = AnchorY = -1;
    PointX = PointY = -1;
    PendLeft = PendTop = PendRight = PendBottom = -2;
    SelCount = 0;
}

void TSel::Begin(HitGrid &grid, int x, int y, int shift, int ctrl)
{
    if (shift && ctrl)
        shift = ctrl = 0;
    if (!shift && !ctrl)
        Clear();
    PointX = x;
    PointY = y;
    if (!(shift && AnchorX != -1)) {
        AnchorX = x;
        AnchorY = y;
    }
    if (SelKind != KindCells) {
        Clear();
        AnchorX = PointX = x;
        AnchorY = PointY = y;
    }
    Kind = KindCells;
    Extend(grid, x, y, 1);
    grid.HitTest(x, y, CursorColumn, CursorRow);
    ExtentColumn = CursorColumn;
    ExtentRow = CursorRow;
}

void TSel::BeginAt(HitGrid &grid, int x, int y, int shift, int ctrl)
{
    if (shift && ctrl)
        shift = ctrl = 0;
    if (!shift && !ctrl)
        Clear();
    PointX = x;
    PointY = y;
    if (!(shift && AnchorX != -1)) {
        AnchorX = x;
        AnchorY = y;
    }
    const int hits = grid.HitTestAll(x, y);
    if (hits == HitNothing)
        return;
    Kind = uint32_t(hits);
    if (CommittedKindOf(Kind) != SelKind) {
        Clear();
        Kind = uint32_t(hits);
        AnchorX = PointX = x;
        AnchorY = PointY = y;
    }
    Extend(grid, x, y, 1);
    grid.HitTest(x, y, CursorColumn, CursorRow);
    ExtentColumn = CursorColumn;
    ExtentRow = CursorRow;
}

int TSel::Extend(const HitGrid &grid, int x, int y, int force)
{
    if ((Kind & KindItems) == 0)
        return 0;
    if (!force && x == PointX && y == PointY)
        return 0;
    if (x < 0)
        x = 0;
    if (x >= grid.Width())
        x = grid.Width() - 1;
    if (y < 0)
        y = 0;
    if (y >= grid.Height())
        y = grid.Height() - 1;
    PointX = x;
    PointY = y;
    const int left = std::min(AnchorX, PointX), right = std::max(AnchorX, PointX);
    const int top = std::min(AnchorY, PointY), bottom = std::max(AnchorY, PointY);
    const int columns = ClipCount(grid.Columns(), MaxColumns);
    const int rows = ClipCount(grid.Rows(), MaxRows);
    bool changed = false;
    auto mark = [&changed](uint16_t &flags, bool on) {
        const uint16_t before = flags;
        if (on)
            flags |= FlagPending;
        else
            flags &= uint16_t(~FlagPending);
        changed = changed || flags != before;
    };
    if (Kind & KindCells) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const HitRect &cell = grid.Cell(c, r);
                mark(CellFlag(c, r), cell.Left <= right && cell.Right >= left && cell.Top <= bottom &&
                                         cell.Bottom >= top);
            }
    } else if (Kind & KindX) {
        for (int c = 0; c < columns; ++c) {
            const HitRect &h = grid.ColumnHeads()[std::size_t(c)];
            mark(XFlags[std::size_t(c)], h.Left <= right && h.Right >= left);
        }
    } else if (Kind & KindY) {
        for (int r = 0; r < rows; ++r) {
            const HitRect &h = grid.RowHeads()[std::size_t(r)];
            mark(YFlags[std::size_t(r)], h.Top <= bottom && h.Bottom >= top);
        }
    } else if (Kind & KindColumns) {
        for (int c = 0; c < columns; ++c) {
            const HitRect &b = grid.ColumnBands()[std::size_t(c)];
            const bool on = b.Left <= right && b.Right >= left;
            for (int r = 0; r < rows; ++r)
                mark(CellFlag(c, r), on);
        }
    } else if (Kind & KindRows) {
        for (int r = 0; r < rows; ++r) {
            const HitRect &b = grid.RowBands()[std::size_t(r)];
            const bool on = b.Top <= bottom && b.Bottom >= top;
            for (int c = 0; c < columns; ++c)
                mark(CellFlag(c, r), on);
        }
    }
    Bounds();
    return changed ? 1 : 0;
}

void TSel::Commit(const HitGrid &grid)
{
    if ((Kind & KindItems) == 0) {
        Kind = 0;
        return;
    }
    const int columns = ClipCount(grid.Columns(), MaxColumns);
    const int rows = ClipCount(grid.Rows(), MaxRows);
    uint32_t taken = 0;
    IsRect = 0;
    if (Kind & (KindCells | KindColumns | KindRows)) {
        taken = KindCells;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                uint16_t &f = CellFlag(c, r);
                if (f & FlagPending)
                    f |= FlagSelected;
                f &= uint16_t(~(FlagPending | FlagCorner));
            }
        SelCount = 0;
        for (uint16_t f : CellFlags)
            if (f)
                ++SelCount;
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
                        if (c != left)
                            spoil = true;
                    }
                }
            }
            if (left != -2 && right == -2)
                right = columns - 1;
        }
        if (top != -2 && bottom == -2)
            bottom = rows - 1;
        if (SelCount != 0 && left != -2 && !spoil && (right - left >= 2 || bottom - top >= 2)) {
            IsRect = 1;
            CellFlag(left, top) |= FlagCorner;
            CellFlag(right, top) |= FlagCorner;
            CellFlag(left, bottom) |= FlagCorner;
            CellFlag(right, bottom) |= FlagCorner;
            RectLeft = left;
            RectRight = right;
            RectTop = top;
            RectBottom = bottom;
        }
    } else {
        const bool xs = (Kind & KindX) != 0;
        taken = xs ? KindX : KindY;
        const int n = xs ? columns : rows;
        uint16_t *flags = xs ? XFlags.data() : YFlags.data();
        for (int i = 0; i < n; ++i) {
            if (flags[i] & FlagPending)
                flags[i] |= FlagSelected;
            flags[i] &= uint16_t(~(FlagPending | FlagCorner));
        }
        SelCount = 0;
        int first = -1, last = -1;
        bool broken = false;
        for (int i = 0; i < n; ++i) {
            if (flags[i]) {
                ++SelCount;
                if (first < 0)
                    first = i;
                else if (last != i - 1)
                    broken = true;
                last = i;
            }
        }
        if (first >= 0 && !broken && last - first >= 2) {
            IsRect = 1;
            flags[first] |= FlagCorner;
            flags[last] |= FlagCorner;
            if (xs) {
                RectLeft = first;
                RectRight = last;
                RectTop = RectBottom = -1;
            } else {
                RectTop = first;
                RectBottom = last;
                RectLeft = RectRight = -1;
            }
        }
    }
    Kind = 0;
    SelKind = SelCount != 0 ? taken : 0;
}

void TSel::Bounds()
{
    if (Kind & (KindCells | KindColumns | KindRows)) {
        SelCount = 0;
        int l = -2, r = -2, t = -2, b = -2;
        for (int row = 0; row < MaxRows; ++row)
            for (int c = 0; c < MaxColumns; ++c) {
                const uint16_t f = CellFlag(c, row);
                if (f)
                    ++SelCount;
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
        PendLeft = l;
        PendRight = r;
        PendTop = t;
        PendBottom = b;
    } else if (Kind & (KindX | KindY)) {
        const bool xs = (Kind & KindX) != 0;
        const uint16_t *flags = xs ? XFlags.data() : YFlags.data();
        const int n = xs ? MaxColumns : MaxRows;
        SelCount = 0;
        int lo = -2, hi = -2;
        for (int i = 0; i < n; ++i)
            if (flags[i] & FlagPending) {
                ++SelCount;
                if (lo == -2)
                    lo = i;
                hi = i;
            }
        const int other = lo == -2 ? -2 : -1;
        if (xs) {
            PendLeft = lo;
            PendRight = hi;
            PendTop = PendBottom = other;
        } else {
            PendTop = lo;
            PendBottom = hi;
            PendLeft = PendRight = other;
        }
    }
}

int TSel::CornerMask(int column, int row, int wholeRow, int wholeColumn) const
{
    if (!IsRect)
        return 0;
    int mask = 0;
    if (SelKind == KindCells) {
        if (column == RectLeft && row == RectTop)
            mask |= 1;
        if (column == RectRight && row == RectTop)
            mask |= 2;
        if (column == RectLeft && row == RectBottom)
            mask |= 4;
        if (column == RectRight && row == RectBottom)
            mask |= 8;
        if (wholeColumn) {
            if (column == RectLeft)
                mask |= 5;
            if (column == RectRight)
                mask |= 10;
        }
        if (wholeRow) {
            if (row == RectTop)
                mask |= 3;
            if (row == RectBottom)
                mask |= 12;
        }
    } else if (SelKind == KindX && row == -1) {
        if (column == RectLeft)
            mask |= 5;
        if (column == RectRight)
            mask |= 10;
    } else if (SelKind == KindY && column == -1) {
        if (row == RectTop)
            mask |= 3;
        if (row == RectBottom)
            mask |= 12;
    }
    return mask;
}

void TSel::SelectOne(const HitGrid &grid, int column, int row)
{
    Clear();
    if (row == -1) {
        if (column < 0 || column >= MaxColumns)
            return;
        Kind = KindX;
        XFlags[std::size_t(column)] |= FlagPending;
    } else if (column != -1) {
        if (column < 0 || column >= MaxColumns || row < 0 || row >= MaxRows)
            return;
        Kind = KindCells;
        CellFlag(column, row) |= FlagPending;
    } else {
        if (row < 0 || row >= MaxRows)
            return;
        Kind = KindY;
        YFlags[std::size_t(row)] |= FlagPending;
    }
    Bounds();
    const int c = PendLeft, r = PendTop;
    Commit(grid);
    CursorColumn = ExtentColumn = c;
    CursorRow = ExtentRow = r;
}

void TSel::ExtendTo(const HitGrid &grid, int column, int row)
{
    // Without a cursor (none, or the band's -2 from a second head) there is
    // no block to extend from.
    if (CursorColumn < -1 || CursorRow < -1 || CursorColumn >= MaxColumns ||
        CursorRow >= MaxRows || (CursorColumn == -1 && CursorRow == -1))
        return;
    Clear();
    ExtentColumn = column;
    ExtentRow = row;
    if (CursorColumn == -1)
        ExtentColumn = -1;
    if (CursorRow == -1)
        ExtentRow = -1;
    if (CursorColumn != -1 && ExtentColumn == -1)
        ExtentColumn = 0;
    if (CursorRow != -1 && ExtentRow == -1)
        ExtentRow = 0;
    ExtentColumn = std::clamp(ExtentColumn, -1, MaxColumns - 1);
    ExtentRow = std::clamp(ExtentRow, -1, MaxRows - 1);
    const int c0 = std::min(CursorColumn, ExtentColumn), c1 = std::max(CursorColumn, ExtentColumn);
    const int r0 = std::min(CursorRow, ExtentRow), r1 = std::max(CursorRow, ExtentRow);
    if (CursorRow == -1) {
        Kind = KindX;
        for (int c = c0; c <= c1; ++c)
            XFlags[std::size_t(c)] |= FlagPending;
    } else if (CursorColumn != -1) {
        Kind = KindCells;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                CellFlag(c, r) |= FlagPending;
    } else {
        Kind = KindY;
        for (int r = r0; r <= r1; ++r)
            YFlags[std::size_t(r)] |= FlagPending;
    }
    Bounds();
    Commit(grid);
}

uint16_t TSel::GetFlags(int column, int row) const
{
    if (column < -1 || row < -1 || (column == -1 && row == -1) || column >= MaxColumns ||
        row >= MaxRows)
        return 0;
    if (column == -1)
        return YFlags[std::size_t(row)];
    if (row == -1)
        return XFlags[std::size_t(column)];
    return CellFlag(column, row);
}
