/*
 * Holds the screen rectangles of a table's heads, bands and cells and tells which of them contain
 * a pixel. The owner fills the rectangles through the reference getters, sets the counts with
 * SetSize and switches sections on with UseSections. HitTestAll then reports every section hit as
 * bits, while HitTest returns only the first hit.
 */
#include "mapdata/hit_grid.h"

// Every slot goes back to EmptyRect and every section is switched off, so both hit tests return
// HitNothing until the owner switches sections on again.
void HitGrid::Reset()
{
    columnHeads_.fill(EmptyRect);
    rowHeads_.fill(EmptyRect);
    columnBands_.fill(EmptyRect);
    rowBands_.fill(EmptyRect);
    cells_.fill(EmptyRect);
    columns_ = 0;
    rows_ = 0;
    useColumnHeads_ = 0;
    useRowHeads_ = 0;
    useColumnBands_ = 0;
    useRowBands_ = 0;
    useCells_ = 0;
}

namespace {
// Keeps the loop bounds inside the arrays whatever SetSize was given: 60 columns scan 50, and -3
// rows scan none.
int Clip(int n, int max)
{
    return n < 0 ? 0 : (n > max ? max : n);
}
} // namespace

// Sections are tested in a fixed order, and a later hit overwrites the index an earlier one set: a
// point in cell (3, 2) and column band 5 leaves HitColumn 5, HitRow 2 and returns HitCell |
// HitColumnBand.
int HitGrid::HitTestAll(int x, int y)
{
    const int columns = Clip(columns_, MaxColumns);
    const int rows = Clip(rows_, MaxRows);
    int result = HitNothing;
    if (useCells_) {
        // Last matching column wins; within a column the first matching row.
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                if (Cell(c, r).Contains(x, y)) {
                    hitColumn_ = c;
                    hitRow_ = r;
                    result |= HitCell;
                    break;
                }
            }
        }
    }
    if (useColumnHeads_) {
        for (int c = 0; c < columns; ++c) {
            if (columnHeads_[std::size_t(c)].Contains(x, y)) {
                hitColumn_ = c;
                result |= HitColumnHead;
                break;
            }
        }
    }
    if (useRowHeads_) {
        for (int r = 0; r < rows; ++r) {
            if (rowHeads_[std::size_t(r)].Contains(x, y)) {
                hitRow_ = r;
                result |= HitRowHead;
                break;
            }
        }
    }
    if (useColumnBands_) {
        for (int c = 0; c < columns; ++c) {
            if (columnBands_[std::size_t(c)].Contains(x, y)) {
                hitColumn_ = c;
                result |= HitColumnBand;
                break;
            }
        }
    }
    if (useRowBands_) {
        for (int r = 0; r < rows; ++r) {
            if (rowBands_[std::size_t(r)].Contains(x, y)) {
                hitRow_ = r;
                result |= HitRowBand;
                break;
            }
        }
    }
    return result;
}

int HitGrid::HitTest(int x, int y, int &column, int &row) const
{
    const int columns = Clip(columns_, MaxColumns);
    const int rows = Clip(rows_, MaxRows);
    if (useCells_) {
        // Columns are the outer loop and the first hit returns, so here, unlike HitTestAll, the
        // lowest matching column wins.
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                if (Cell(c, r).Contains(x, y)) {
                    column = c;
                    row = r;
                    return HitCell;
                }
    }
    if (useColumnHeads_) {
        for (int c = 0; c < columns; ++c)
            if (columnHeads_[std::size_t(c)].Contains(x, y)) {
                column = c;
                row = -1;
                return HitColumnHead;
            }
    }
    if (useRowHeads_) {
        for (int r = 0; r < rows; ++r)
            if (rowHeads_[std::size_t(r)].Contains(x, y)) {
                column = -1;
                row = r;
                return HitRowHead;
            }
    }
    column = -2;
    row = -2;
    return HitNothing;
}
