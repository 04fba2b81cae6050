// Screen rectangles of a sheet's heads, bands and cells, and the hit tests
// that turn a pixel into a (column, row) position of the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A rectangle whose four sides all belong to it (left <= x <= right,
// top <= y <= bottom).
struct HitRect {
    int32_t Left = 65535;
    int32_t Top = 65535;
    int32_t Right = 65535;
    int32_t Bottom = 65535;

    bool Contains(int x, int y) const
    {
        return Left <= x && x <= Right && Top <= y && y <= Bottom;
    }
};

// Every slot that is not laid out holds this rectangle; it lies far outside
// any control.
constexpr HitRect EmptyRect{65535, 65535, 65535, 65535};

// What a point of the table hits: the bits of HitGrid::HitTestAll, the
// single answer of HitGrid::HitTest.
enum HitPart : int {
    HitNothing = 0,
    HitCell = 1,
    HitColumnHead = 2,
    HitRowHead = 4,
    HitColumnBand = 8,
    HitRowBand = 16,
};

struct HitGrid {
    static constexpr int MaxColumns = 50;
    static constexpr int MaxRows = 30;

    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Columns = 0;
    int32_t Rows = 0;
    int32_t UseColumnHeads = 0;
    int32_t UseRowHeads = 0;
    int32_t UseColumnBands = 0;
    int32_t UseRowBands = 0;
    int32_t UseCells = 0;
    int32_t HitColumn = 0;
    int32_t HitRow = 0;
    std::array<HitRect, MaxColumns> ColumnHeads{};
    std::array<HitRect, MaxRows> RowHeads{};
    std::array<HitRect, MaxColumns> ColumnBands{};
    std::array<HitRect, MaxRows> RowBands{};
    std::array<HitRect, MaxColumns * MaxRows> Cells{};

    HitGrid() { Reset(); }

    // Empties all five sections and switches them off; the bounds and the
    // last hit stay.
    void Reset();

    // Bit set of the HitParts that contain the point. Sets HitColumn / HitRow for what
    // it finds and leaves them alone when nothing is hit.
    int HitTestAll(int x, int y);

    // HitCell (column, row), HitColumnHead (column, -1), HitRowHead
    // (-1, row) or HitNothing (-2, -2). Bands are not tested.
    int HitTest(int x, int y, int &column, int &row) const;

    HitRect &Cell(int column, int row) { return Cells[std::size_t(row * MaxColumns + column)]; }
    const HitRect &Cell(int column, int row) const
    {
        return Cells[std::size_t(row * MaxColumns + column)];
    }
};
