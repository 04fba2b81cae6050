// The selection of one sheet: flags for every X value, Y value and cell, the
// rubber band in progress, the detected rectangle, the cursor and the counts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class HitGrid;

class TSel {
public:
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

    TSel() { Clear(); }

    // The kind of the band in progress and of the selection committed last.
    uint32_t Kind() const { return kind_; }
    uint32_t SelKind() const { return selKind_; }
    // The marks of every X value, Y value and cell.
    const std::array<uint16_t, MaxColumns> &XFlags() const { return xFlags_; }
    const std::array<uint16_t, MaxRows> &YFlags() const { return yFlags_; }
    const std::array<uint16_t, MaxColumns * MaxRows> &CellFlags() const { return cellFlags_; }
    // The rectangle the selection forms, if it does (IsRect).
    int32_t IsRect() const { return isRect_; }
    int32_t RectLeft() const { return rectLeft_; }
    int32_t RectRight() const { return rectRight_; }
    int32_t RectTop() const { return rectTop_; }
    int32_t RectBottom() const { return rectBottom_; }
    // Where the band was started and where its pointer is, in pixels.
    int32_t AnchorX() const { return anchorX_; }
    int32_t AnchorY() const { return anchorY_; }
    int32_t PointX() const { return pointX_; }
    int32_t PointY() const { return pointY_; }
    // The bounds of the pending marks (-2: none).
    int32_t PendLeft() const { return pendLeft_; }
    int32_t PendTop() const { return pendTop_; }
    int32_t PendRight() const { return pendRight_; }
    int32_t PendBottom() const { return pendBottom_; }
    // The cursor item and the far corner the selection extends to.
    int32_t CursorColumn() const { return cursorColumn_; }
    int32_t CursorRow() const { return cursorRow_; }
    int32_t ExtentColumn() const { return extentColumn_; }
    int32_t ExtentRow() const { return extentRow_; }
    // How many items are selected.
    int32_t SelCount() const { return selCount_; }

    // What the band in progress marks (Kind bits, plus BandInTable or
    // BandInGraph while a view drags it).
    void SetKind(uint32_t kind) { kind_ = kind; }
    // The marks of an X value, a Y value and a cell (index row * 50 + column).
    uint16_t &XFlag(int column) { return xFlags_[std::size_t(column)]; }
    uint16_t &YFlag(int row) { return yFlags_[std::size_t(row)]; }
    uint16_t &CellFlagAt(int index) { return cellFlags_[std::size_t(index)]; }
    // The marks of one axis as one array, for moving them with the axis'
    // values (inserting, deleting, dragging).
    uint16_t *AxisFlags(bool x) { return x ? xFlags_.data() : yFlags_.data(); }
    // The anchor of the band follows the table as it scrolls under it.
    void MoveAnchor(int dx, int dy)
    {
        anchorX_ += dx;
        anchorY_ += dy;
    }
    // How many items are selected; a step that is to go to the live cell
    // alone sets it to 0 for its time.
    void SetSelCount(int32_t count) { selCount_ = count; }
    // After deleting rows or columns: the selected marks that remain (moved
    // with the deletions) become pending again of the kind last selected,
    // and the band and its bounds are forgotten; Commit selects them again.
    void Remark();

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

    uint16_t &CellFlag(int column, int row) { return cellFlags_[std::size_t(row * MaxColumns + column)]; }
    uint16_t CellFlag(int column, int row) const
    {
        return cellFlags_[std::size_t(row * MaxColumns + column)];
    }

private:
    // The kinds, the rectangle, the band, its bounds and the count back to
    // none; the marks stay.
    void ForgetBand();
    // A press at (x, y) begins: with neither Shift nor Ctrl (both count as
    // neither) the marks go; the anchor moves there unless Shift keeps one.
    void PressAt(int x, int y, int shift, int ctrl);
    // The selection reaches (x, y), and the cursor and the extent stand on
    // its cell.
    void ExtendToCursor(HitGrid &grid, int x, int y);

    uint32_t kind_ = 0;
    uint32_t selKind_ = 0;
    std::array<uint16_t, MaxColumns> xFlags_{};
    std::array<uint16_t, MaxRows> yFlags_{};
    std::array<uint16_t, MaxColumns * MaxRows> cellFlags_{};
    int32_t isRect_ = 0;
    int32_t rectLeft_ = 0;
    int32_t rectRight_ = 0;
    int32_t rectTop_ = 0;
    int32_t rectBottom_ = 0;
    int32_t anchorX_ = -1;
    int32_t anchorY_ = -1;
    int32_t pointX_ = -1;
    int32_t pointY_ = -1;
    int32_t pendLeft_ = -2;
    int32_t pendTop_ = -2;
    int32_t pendRight_ = -2;
    int32_t pendBottom_ = -2;
    int32_t cursorColumn_ = -2;
    int32_t cursorRow_ = -2;
    int32_t extentColumn_ = -2;
    int32_t extentRow_ = -2;
    int32_t selCount_ = 0;
};
