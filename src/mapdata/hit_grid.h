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

class HitGrid {
public:
    static constexpr int MaxColumns = 50;
    static constexpr int MaxRows = 30;

    HitGrid() { Reset(); }

    // Empties all five sections and switches them off; the bounds and the
    // last hit stay.
    void Reset();
    // The control's size and the columns and rows of the sheet laid out.
    void SetBounds(int width, int height)
    {
        width_ = width;
        height_ = height;
    }
    void SetSize(int columns, int rows)
    {
        columns_ = columns;
        rows_ = rows;
    }
    // Switches the sections the hit tests look at on or off.
    void UseSections(bool columnHeads, bool rowHeads, bool columnBands, bool rowBands, bool cells)
    {
        useColumnHeads_ = columnHeads;
        useRowHeads_ = rowHeads;
        useColumnBands_ = columnBands;
        useRowBands_ = rowBands;
        useCells_ = cells;
    }

    // Bit set of the HitParts that contain the point. Sets HitColumn / HitRow for what
    // it finds and leaves them alone when nothing is hit.
    int HitTestAll(int x, int y);
    int HitColumn() const { return hitColumn_; }
    int HitRow() const { return hitRow_; }

    // HitCell (column, row), HitColumnHead (column, -1), HitRowHead
    // (-1, row) or HitNothing (-2, -2). Bands are not tested.
    int HitTest(int x, int y, int &column, int &row) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

    // The rectangles of the sections, as the grid's owner lays them out.
    HitRect &ColumnHead(int column) { return columnHeads_[std::size_t(column)]; }
    HitRect &RowHead(int row) { return rowHeads_[std::size_t(row)]; }
    HitRect &ColumnBand(int column) { return columnBands_[std::size_t(column)]; }
    HitRect &RowBand(int row) { return rowBands_[std::size_t(row)]; }
    HitRect &Cell(int column, int row) { return cells_[std::size_t(row * MaxColumns + column)]; }
    const HitRect &Cell(int column, int row) const
    {
        return cells_[std::size_t(row * MaxColumns + column)];
    }
    const std::array<HitRect, MaxColumns> &ColumnHeads() const { return columnHeads_; }
    const std::array<HitRect, MaxRows> &RowHeads() const { return rowHeads_; }
    const std::array<HitRect, MaxColumns> &ColumnBands() const { return columnBands_; }
    const std::array<HitRect, MaxRows> &RowBands() const { return rowBands_; }
    const std::array<HitRect, MaxColumns * MaxRows> &Cells() const { return cells_; }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    int32_t useColumnHeads_ = 0;
    int32_t useRowHeads_ = 0;
    int32_t useColumnBands_ = 0;
    int32_t useRowBands_ = 0;
    int32_t useCells_ = 0;
    int32_t hitColumn_ = 0;
    int32_t hitRow_ = 0;
    std::array<HitRect, MaxColumns> columnHeads_{};
    std::array<HitRect, MaxRows> rowHeads_{};
    std::array<HitRect, MaxColumns> columnBands_{};
    std::array<HitRect, MaxRows> rowBands_{};
    std::array<HitRect, MaxColumns * MaxRows> cells_{};
};
