// The selection of one sheet: flags for every X value, Y value and cell, the
// rubber band in progress, the detected rectangle, the cursor and the counts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class HitGrid;

struct TSel {
    static constexpr int MaxColumns = 50;
    static constexpr int MaxRows = 30;

    // Flag bits of every item.
    static constexpr uint16_t FlagSelected = 1;
    static constexpr uint16_t FlagPending = 2;
    static constexpr uint16_t FlagCorner = 4;

    // Kind bits: what the band in progress marks. The views add BandInTable
    // or BandInGraph, which only the tick reads.
    static constexpr uint32_t KindCells = 1;
    static constexpr uint32_t KindX = 2;
    static constexpr uint32_t KindY = 4;
    static constexpr uint32_t KindColumns = 8;
    static constexpr uint32_t KindRows = 16;
    static constexpr uint32_t KindItems = KindCells | KindX | KindY | KindColumns | KindRows;
    static constexpr uint32_t BandInTable = 0x100;
    static constexpr uint32_t BandInGraph = 0x200;

    uint32_t Kind = 0;
    uint32_t SelKind = 0;
    std::array<uint16_t, MaxColumns> XFlags{};
    std::array<uint16_t, MaxRows> YFlags{};
    std::array<uint16_t, MaxColumns * MaxRows> CellFlags{};
    int32_t IsRect = 0;
    int32_t RectLeft = 0;
    int32_t RectRight = 0;
    int32_t RectTop = 0;
    int32_t RectBottom = 0;
    int32_t AnchorX = -1;
    int32_t AnchorY = -1;
    int32_t PointX = -1;
    int32_t PointY = -1;
    int32_t PendLeft = -2;
    int32_t PendTop = -2;
    int32_t PendRight = -2;
    int32_t PendBottom = -2;
    int32_t CursorColumn = -2;
    int32_t CursorRow = -2;
    int32_t ExtentColumn = -2;
    int32_t ExtentRow = -2;
    int32_t SelCount = 0;

    TSel() { Clear(); }

    void Clear();
    void Begin(HitGrid &grid, int x, int y, int shift, int ctrl);
    void BeginAt(HitGrid &grid, int x, int y, int shift, int ctrl);
    int Extend(const HitGrid &grid, int x, int y, int force);
    void Commit(const HitGrid &grid);
    void Bounds();
    int CornerMask(int column, int row, int wholeRow, int wholeColumn) const;
    void SelectOne(const HitGrid &grid, int column, int row);
    void ExtendTo(const HitGrid &grid, int column, int row);
    uint16_t GetFlags(int column, int row) const;

    uint16_t &CellFlag(int column, int row) { return CellFlags[std::size_t(row * MaxColumns + column)]; }
    uint16_t CellFlag(int column, int row) const
    {
        return CellFlags[std::size_t(row * MaxColumns + column)];
    }
};
