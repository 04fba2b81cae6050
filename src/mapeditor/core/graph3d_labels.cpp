/*
 * Decides for each graph position whether the 3-D surface shows a value label. ValueLabelVisible
 * settles the mode, live-point and selection cases first, and only then runs a strict
 * local-extremum test. That test reads the point and its in-table neighbours through PointValue.
 * PointValue maps a graph position to a table cell, pinning a collapsed axis at its cursor, and
 * returns a percent of the base when the sheet asks for it.
 */
#include "mapeditor/core/graph3d_labels.h"

#include "mapdata/sheet.h"

#include <cstdint>

namespace {

// The value shown at graph position (column, row), as the extremum test
// compares it: the stored value, or its percent of the base on percent
// sheets (0 over an empty base).
int64_t PointValue(int column, int row, const CAxe &first, const CAxe &second, const CAxe &data,
                   const CSheet &sheet, bool percent)
{
    // A collapsed axis shows only its cursor index, so every position along it reads that one
    // cell.
    const int ii = first.Collapsed() ? first.CursorIndex() : column;
    const int jj = second.Collapsed() ? second.CursorIndex() : row;
    const bool firstIsX = &first == &sheet.X();
    // The graph axes may be swapped against the sheet: when the first axis is not X, the second
    // index is the table column.
    const int c = firstIsX ? ii : jj;
    const int r = firstIsX ? jj : ii;
    if (c < 0 || c >= kMaxColumns || r < 0 || r >= kMaxRows)
        return 0;
    const size_t cell = size_t(r * kRowStride + c);
    const int64_t v = cell < data.Values().size() ? data.Values()[cell] : 0;
    if (!percent)
        return v;
    const int64_t b = cell < sheet.BaseOnAxes().size() ? sheet.BaseOnAxes()[cell] : 0;
    if (b == 0)
        return 0;
    // Rounds half up for positive operands: v = 7 and b = 8 give (700 + 4) / 8 = 88.
    return (v * 100 + b / 2) / b;
}

} // namespace

bool ValueLabelVisible(int mode, int column, int row, int flags, int selectedCount,
                       const CAxe &first, const CAxe &second, const CAxe &data, int liveColumn,
                       int liveRow, const CSheet &sheet)
{
    if (mode == 0)
        return false;
    if (mode == 1)
        return column == liveColumn && row == liveRow;
    // Positions -1 and Count() are the strips outside the table; they get a label only in mode 1,
    // as the live point.
    if (column == -1 || column == first.Count() || row == -1 || row == second.Count())
        return false;
    if (mode >= 3)
        return true;
    if (column == liveColumn && row == liveRow)
        return true;
    if (flags & TSel::FlagCorner)
        return true;
    if (flags != 0 && selectedCount < 5)
        return true;
    // The extremum test reads table cells: a position outside the table (the
    // corners of a base-advance strip) has none and is no extremum.
    if (column < 0 || column >= first.Count() || row < 0 || row >= second.Count())
        return false;
    // Percent values are compared only when the sheet is flagged, in a non-zero mode and has base
    // values.
    const bool percent = (sheet.Flags() & SheetFlag::Percent) && sheet.Mode() != 0 &&
                         !sheet.BaseOnAxes().empty();
    const int64_t c = PointValue(column, row, first, second, data, sheet, percent);
    bool isMax = true, isMin = true;
    auto neighbour = [&](int col, int r) {
        const int64_t n = PointValue(col, r, first, second, data, sheet, percent);
        // An equal neighbour clears both flags, so a flat plateau carries no label.
        if (n <= c)
            isMin = false;
        if (n >= c)
            isMax = false;
    };
    // A collapsed axis gives no neighbours; along it only the cursor position can still be an
    // extremum.
    if (first.Collapsed()) {
        if (column != first.CursorIndex())
            isMax = isMin = false;
    } else {
        if (column > 0)
            neighbour(column - 1, row);
        if (column < first.Count() - 1)
            neighbour(column + 1, row);
    }
    if (second.Collapsed()) {
        if (row != second.CursorIndex())
            isMax = isMin = false;
    } else {
        if (row > 0)
            neighbour(column, row - 1);
        if (row < second.Count() - 1)
            neighbour(column, row + 1);
    }
    return isMax || isMin;
}
