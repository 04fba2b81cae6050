#include "mapdata/hit_grid.h"

void HitGrid::Reset()
{
    ColumnHeads.fill(EmptyRect);
    RowHeads.fill(EmptyRect);
    ColumnBands.fill(EmptyRect);
    RowBands.fill(EmptyRect);
    Cells.fill(EmptyRect);
    Columns = 0;
    Rows = 0;
    UseColumnHeads = 0;
    UseRowHeads = 0;
    UseColumnBands = 0;
    UseRowBands = 0;
    UseCells = 0;
}

namespace {
int Clip(int n, int max)
{
    return n < 0 ? 0 : (n > max ? max : n);
}
} // namespace

int HitGrid::HitTestAll(int x, int y)
{
    const int columns = Clip(Columns, MaxColumns);
    const int rows = Clip(Rows, MaxRows);
    int result = HitNothing;
    if (UseCells) {
        // Last matching column wins; within a column the first matching row.
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                if (Cell(c, r).Contains(x, y)) {
                    HitColumn = c;
                    HitRow = r;
                    result |= HitCell;
                    break;
                }
            }
        }
    }
    if (UseColumnHeads) {
        for (int c = 0; c < columns; ++c) {
            if (ColumnHeads[std::size_t(c)].Contains(x, y)) {
                HitColumn = c;
                result |= HitColumnHead;
                break;
            }
        }
    }
    if (UseRowHeads) {
        for (int r = 0; r < rows; ++r) {
            if (RowHeads[std::size_t(r)].Contains(x, y)) {
                HitRow = r;
                result |= HitRowHead;
                break;
            }
        }
    }
    if (UseColumnBands) {
        for (int c = 0; c < columns; ++c) {
            if (ColumnBands[std::size_t(c)].Contains(x, y)) {
                HitColumn = c;
                result |= HitColumnBand;
                break;
            }
        }
    }
    if (UseRowBands) {
        for (int r = 0; r < rows; ++r) {
            if (RowBands[std::size_t(r)].Contains(x, y)) {
                HitRow = r;
                result |= HitRowBand;
                break;
            }
        }
    }
    return result;
}

int HitGrid::HitTest(int x, int y, int &column, int &row) const
{
    const int columns = Clip(Columns, MaxColumns);
    const int rows = Clip(Rows, MaxRows);
    if (UseCells) {
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                if (Cell(c, r).Contains(x, y)) {
                    column = c;
                    row = r;
                    return HitCell;
                }
    }
    if (UseColumnHeads) {
        for (int c = 0; c < columns; ++c)
            if (ColumnHeads[std::size_t(c)].Contains(x, y)) {
                column = c;
                row = -1;
                return HitColumnHead;
            }
    }
    if (UseRowHeads) {
        for (int r = 0; r < rows; ++r)
            if (RowHeads[std::size_t(r)].Contains(x, y)) {
                column = -1;
                row = r;
                return HitRowHead;
            }
    }
    column = -2;
    row = -2;
    return HitNothing;
}
