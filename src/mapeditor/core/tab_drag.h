// A drag in the table view: the fill handle stretching the selection over
// the cells it is drawn across, or the selection moved by its frame. The
// block the drag covers follows the mouse; ApplySelection writes it when
// the button comes up.
#pragma once

#include <array>

class TabTableDrag {
public:
    enum class Mode : int {
        None = 0,
        Stretch = 1, // the fill handle
        Move = 2,    // the selection's frame
    };

    TabTableDrag() = default;

    Mode TableDrag() const { return tableDrag_; }
    // Where the button went down, in client pixels (kept in step when the
    // table scrolls under the drag).
    int DragStartX() const { return dragStartX_; }
    int DragStartY() const { return dragStartY_; }
    // The block covered: first column, first row, last column, last row
    // (-1 for the head row or column).
    const std::array<int, 4> &DragBlock() const { return dragBlock_; }

    void Start(Mode mode, int x, int y, const std::array<int, 4> &block)
    {
        tableDrag_ = mode;
        dragStartX_ = x;
        dragStartY_ = y;
        dragBlock_ = block;
    }
    // True when the block changed.
    bool SetBlock(const std::array<int, 4> &block)
    {
        if (block == dragBlock_)
            return false;
        dragBlock_ = block;
        return true;
    }
    void ShiftStart(int dx, int dy)
    {
        dragStartX_ += dx;
        dragStartY_ += dy;
    }
    void End() { tableDrag_ = Mode::None; }

private:
    Mode tableDrag_ = Mode::None;
    int dragStartX_ = 0;
    int dragStartY_ = 0;
    std::array<int, 4> dragBlock_{};
};
