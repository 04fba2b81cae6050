/*
 * Tests HitGrid's point lookup and TSel's selection on the fixed grid that MakeGrid builds.
 * HitGrid maps a pixel to a cell, a column or row head, or a column or row band. The return codes
 * checked here are 1 for a cell, 2 and 4 for the heads, and 8 and 16 for the bands. TSel keeps
 * flags per cell and per axis value. Values marked pending become the selection through Bounds and
 * Commit, or through BeginAt and Extend by mouse, or SelectOne and ExtendTo by key.
 */
#include "mapdata/hit_grid.h"
#include "mapdata/tsel.h"
#include "test_table_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A grid of 10 x 5 cells of 20 x 10 pixels sharing their border pixels.
HitGrid MakeGrid()
{
    // Column heads take y 0 to 10 and column bands y 10 to 20; the cells start at y 20. Row heads
    // take x 0 to 80 and row bands x 80 to 100. Past x 300 or y 70, the 400 x 200 bounds hold no
    // rectangle.
    HitGrid g;
    g.SetBounds(400, 200);
    g.SetSize(10, 5);
    g.UseSections(true, true, true, true, true);
    for (int c = 0; c < 10; ++c) {
        g.ColumnHead(c) = HitRect{100 + 20 * c, 0, 120 + 20 * c, 10};
        g.ColumnBand(c) = HitRect{100 + 20 * c, 10, 120 + 20 * c, 20};
        for (int r = 0; r < 5; ++r)
            g.Cell(c, r) = HitRect{100 + 20 * c, 20 + 10 * r, 120 + 20 * c, 30 + 10 * r};
    }
    for (int r = 0; r < 5; ++r) {
        g.RowHead(r) = HitRect{0, 20 + 10 * r, 80, 30 + 10 * r};
        g.RowBand(r) = HitRect{80, 20 + 10 * r, 100, 30 + 10 * r};
    }
    return g;
}

void CommitCells(TSel &sel, const HitGrid &g, const std::vector<std::pair<int, int>> &cells)
{
    // Each listed cell is marked pending on a cleared cell selection. Bounds and then Commit turn
    // the marks into the selected cells that the assertions read.
    sel.Clear();
    sel.SetKind(TSel::KindCells);
    for (auto [c, r] : cells)
        sel.CellFlag(c, r) |= TSel::FlagPending;
    sel.Bounds();
    sel.Commit(g);
}

void CommitX(TSel &sel, const HitGrid &g, const std::vector<int> &xs)
{
    sel.Clear();
    sel.SetKind(TSel::KindX);
    for (int c : xs)
        sel.XFlag(c) |= TSel::FlagPending;
    sel.Bounds();
    sel.Commit(g);
}

} // namespace

TEST(HitGrid, SharedBorderTieRulesDifferBetweenTheTwoTests)
{
    HitGrid g = MakeGrid();
    // x = 180 is the right edge of column 3 and the left edge of column 4;
    // y = 30 the bottom of row 0 and the top of row 1.
    int c = 0, r = 0;
    // At x = 180, HitTest takes the left column (3) and HitTestAll the right one (4). At y = 35
    // both give row 1.
    EXPECT_EQ(g.HitTest(180, 35, c, r), 1);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g.HitTestAll(180, 35), 1);
    EXPECT_EQ(g.HitColumn(), 4);
    EXPECT_EQ(g.HitRow(), 1);
    // Within a column the first matching row wins in both.
    EXPECT_EQ(g.HitTest(185, 30, c, r), 1);
    EXPECT_EQ(r, 0);
    g.HitTestAll(185, 30);
    EXPECT_EQ(g.HitRow(), 0);
}

TEST(HitGrid, HeadsBandsAndEmptyPoints)
{
    HitGrid g = MakeGrid();
    int c = 0, r = 0;
    EXPECT_EQ(g.HitTest(105, 5, c, r), 2);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(g.HitTest(40, 45, c, r), 4);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(r, 2);
    // HitTest skips the bands. On the row band at x 90 it returns 0 with both indices -2, while
    // HitTestAll returns 16 there and 8 on a column band.
    EXPECT_EQ(g.HitTest(90, 45, c, r), 0) << "bands are not tested by HitTest";
    EXPECT_EQ(c, -2);
    EXPECT_EQ(r, -2);
    EXPECT_EQ(g.HitTestAll(90, 45), 16);
    EXPECT_EQ(g.HitTestAll(130, 15), 8);

    ASSERT_EQ(g.HitTestAll(250, 55), 1); // cell (7, 3)
    ASSERT_EQ(g.HitColumn(), 7);
    ASSERT_EQ(g.HitRow(), 3);
    // (399, 199) lies inside the bounds but off every rectangle. It returns 0, and HitColumn and
    // HitRow keep the previous hit.
    EXPECT_EQ(g.HitTestAll(399, 199), 0);
    EXPECT_EQ(g.HitColumn(), 7);
    EXPECT_EQ(g.HitRow(), 3);

    g.Reset();
    EXPECT_EQ(g.Columns(), 0);
    EXPECT_EQ(g.Width(), 400) << "Reset keeps the bounds";
    EXPECT_EQ(g.HitTestAll(105, 25), 0);
}

TEST(TSel, RectangleDetectionOfCommittedCells)
{
    const HitGrid g = MakeGrid();
    struct Case {
        const char *name;
        std::vector<std::pair<int, int>> cells;
        int count, isRect, left, right, top, bottom;
    };
    // In these cases a filled block counts as a rectangle only when a side spans three or more
    // cells. The 2 x 2 block does not count, while 1 x 3, 3 x 1, 3 x 3 and the 3 x 2 block below
    // do; their corner cells carry FlagCorner.
    const std::vector<Case> cases = {
        {"2x2 block", {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, 4, 0, 0, 0, 0, 0},
        {"1x3 row", {{0, 0}, {1, 0}, {2, 0}}, 3, 1, 0, 2, 0, 0},
        {"3x1 column", {{4, 1}, {4, 2}, {4, 3}}, 3, 1, 4, 4, 1, 3},
        {"L shape", {{0, 0}, {0, 1}, {0, 2}, {1, 0}}, 4, 0, 0, 0, 0, 0},
        {"hole in second row", {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}}, 5, 0, 0, 0, 0, 0},
        {"3x3 block", {{3, 1}, {4, 1}, {5, 1}, {3, 2}, {4, 2}, {5, 2}, {3, 3}, {4, 3}, {5, 3}},
         9, 1, 3, 5, 1, 3},
        {"row running to the table's end", {{7, 4}, {8, 4}, {9, 4}}, 3, 1, 7, 9, 4, 4},
        {"two separate cells", {{0, 0}, {5, 3}}, 2, 0, 0, 0, 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TSel sel;
        CommitCells(sel, g, k.cells);
        EXPECT_EQ(sel.SelCount(), k.count);
        EXPECT_EQ(sel.IsRect(), k.isRect);
        EXPECT_EQ(sel.SelKind(), 1u);
        // Kind is 1 while a band from BeginAt is open and 0 once committed, apart from SelKind's 1
        // for cells.
        EXPECT_EQ(sel.Kind(), 0u);
        if (k.isRect) {
            EXPECT_EQ(sel.RectLeft(), k.left);
            EXPECT_EQ(sel.RectRight(), k.right);
            EXPECT_EQ(sel.RectTop(), k.top);
            EXPECT_EQ(sel.RectBottom(), k.bottom);
            EXPECT_TRUE(sel.GetFlags(k.left, k.top) & TSel::FlagCorner);
            EXPECT_TRUE(sel.GetFlags(k.right, k.bottom) & TSel::FlagCorner);
        }
        for (auto [c, r] : k.cells)
            EXPECT_TRUE(sel.GetFlags(c, r) & TSel::FlagSelected);
    }
}

TEST(TSel, RunsOfAxisValues)
{
    const HitGrid g = MakeGrid();
    TSel sel;
    CommitX(sel, g, {0, 1, 2, 5, 6, 7});
    EXPECT_EQ(sel.SelCount(), 6);
    EXPECT_EQ(sel.IsRect(), 0);
    EXPECT_EQ(sel.SelKind(), 2u);

    CommitX(sel, g, {3, 4, 5});
    EXPECT_EQ(sel.IsRect(), 1);
    EXPECT_EQ(sel.RectLeft(), 3);
    EXPECT_EQ(sel.RectRight(), 5);
    EXPECT_EQ(sel.RectTop(), -1);
    EXPECT_EQ(sel.RectBottom(), -1);
    // The corner bits are 1 top-left, 2 top-right, 4 bottom-left and 8 bottom-right. A one-row run
    // of X values has both corners at each end, so its left end gives 1 | 4 = 5 and its right end
    // 2 | 8 = 10.
    EXPECT_EQ(sel.CornerMask(3, -1, 0, 0), 5);
    EXPECT_EQ(sel.CornerMask(5, -1, 0, 0), 10);
    EXPECT_EQ(sel.CornerMask(4, -1, 0, 0), 0);

    // A run of two is too short for a rectangle.
    CommitX(sel, g, {3, 4});
    EXPECT_EQ(sel.IsRect(), 0);
}

TEST(TSel, CornerMaskOfCellRectangle)
{
    const HitGrid g = MakeGrid();
    TSel sel;
    CommitCells(sel, g, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}});
    ASSERT_EQ(sel.IsRect(), 1);
    EXPECT_EQ(sel.CornerMask(1, 1, 0, 0), 1);
    EXPECT_EQ(sel.CornerMask(3, 1, 0, 0), 2);
    EXPECT_EQ(sel.CornerMask(1, 2, 0, 0), 4);
    EXPECT_EQ(sel.CornerMask(3, 2, 0, 0), 8);
    // The last two arguments match any row or any column. Column 1 at row 7, outside the block,
    // still gives its left corners 1 | 4, and row 2 at column 8 gives its bottom corners 4 | 8.
    EXPECT_EQ(sel.CornerMask(1, 7, 0, 1), 5) << "whole column";
    EXPECT_EQ(sel.CornerMask(8, 2, 1, 0), 12) << "whole row";
    sel.Clear();
    EXPECT_EQ(sel.CornerMask(1, 1, 0, 0), 0);
}

TEST(TSel, BandsByMouse)
{
    HitGrid g = MakeGrid();
    TSel sel;
    // A plain band over cells (0,0)..(1,1).
    sel.BeginAt(g, 105, 25, 0, 0);
    EXPECT_EQ(sel.Kind(), 1u);
    EXPECT_EQ(sel.CursorColumn(), 0);
    EXPECT_EQ(sel.CursorRow(), 0);
    // Extend returns 1 when the band's far corner changes and 0 when the point lands in the same
    // cell.
    EXPECT_EQ(sel.Extend(g, 125, 35, 0), 1);
    EXPECT_EQ(sel.Extend(g, 125, 35, 0), 0) << "same point";
    EXPECT_EQ(sel.PendRight(), 1);
    EXPECT_EQ(sel.PendBottom(), 1);
    sel.Commit(g);
    EXPECT_EQ(sel.SelCount(), 4);
    EXPECT_EQ(sel.Extend(g, 165, 45, 1), 0) << "no band after a commit";

    // Ctrl adds a band of new cells to what is selected.
    sel.BeginAt(g, 265, 65, 0, 1);
    sel.Commit(g);
    // The Ctrl band adds cell (8, 4), at x 265 and y 65, to the four already selected.
    EXPECT_EQ(sel.SelCount(), 5);
    EXPECT_TRUE(sel.GetFlags(0, 0) & TSel::FlagSelected);

    // Shift with Ctrl is a plain press.
    sel.BeginAt(g, 265, 65, 1, 1);
    sel.Commit(g);
    EXPECT_EQ(sel.SelCount(), 1);

    // A band of X values while cells are selected drops the cells.
    CommitCells(sel, g, {{0, 0}, {1, 0}});
    sel.BeginAt(g, 105, 5, 0, 1);
    sel.Commit(g);
    EXPECT_EQ(sel.SelKind(), 2u);
    EXPECT_EQ(sel.SelCount(), 1);
    EXPECT_EQ(sel.GetFlags(0, 0), 0);

    // A band from a column band selects whole columns of cells.
    sel.BeginAt(g, 105, 15, 0, 0);
    EXPECT_EQ(sel.CursorColumn(), -2);
    sel.Extend(g, 125, 15, 0);
    sel.Commit(g);
    EXPECT_EQ(sel.SelKind(), 1u);
    // A band from a column band leaves the cursor at -2. Columns 0 and 1 over all five rows make
    // 10 cells.
    EXPECT_EQ(sel.SelCount(), 10);

    // A point outside the grid is clamped into it.
    sel.BeginAt(g, 105, 25, 0, 0);
    sel.Extend(g, 5000, 5000, 0);
    // The clamp stops at the last pixel of the 400 x 200 bounds.
    EXPECT_EQ(sel.PointX(), 399);
    EXPECT_EQ(sel.PointY(), 199);

    // A press on nothing leaves the selection cleared and starts no band.
    sel.BeginAt(g, 399, 199, 0, 0);
    EXPECT_EQ(sel.Kind(), 0u);
    EXPECT_EQ(sel.SelCount(), 0);
}

TEST(TSel, KeyboardSelection)
{
    const HitGrid g = MakeGrid();
    TSel sel;
    sel.SelectOne(g, 5, -1);
    EXPECT_EQ(sel.SelKind(), 2u);
    EXPECT_EQ(sel.CursorColumn(), 5);
    EXPECT_EQ(sel.CursorRow(), -1);
    sel.ExtendTo(g, 2, 4);
    EXPECT_EQ(sel.SelKind(), 2u) << "an X cursor extends over X values only";
    // From an X cursor at 5, extending to (2, 4) ignores the row and selects X values 2 to 5.
    EXPECT_EQ(sel.SelCount(), 4);
    for (int c = 2; c <= 5; ++c)
        EXPECT_TRUE(sel.GetFlags(c, -1) & TSel::FlagSelected);
    EXPECT_EQ(sel.GetFlags(2, 4), 0);
    EXPECT_EQ(sel.ExtentRow(), -1);

    sel.SelectOne(g, 1, 1);
    sel.ExtendTo(g, 3, 3);
    EXPECT_EQ(sel.SelCount(), 9);
    EXPECT_EQ(sel.IsRect(), 1);
    sel.ExtendTo(g, 1, 2);
    // The cursor stays at (1, 1), so extending to (1, 2) leaves a 1 x 2 block.
    EXPECT_EQ(sel.SelCount(), 2) << "the block shrinks around the kept cursor";

    sel.SelectOne(g, -1, 3);
    EXPECT_EQ(sel.SelKind(), 4u);
    EXPECT_EQ(sel.CursorColumn(), -1);
    EXPECT_EQ(sel.CursorRow(), 3);
}

TEST(TSel, ExtendToWithoutCursorAfterBandFromSecondHead)
{
    HitGrid g = MakeGrid();
    TSel sel;
    sel.BeginAt(g, 90, 25, 0, 0); // a row band: the cursor is (-2, -2)
    sel.Commit(g);
    ASSERT_EQ(sel.CursorColumn(), -2);
    const int count = sel.SelCount();
    // A row band leaves the cursor at -2, so ExtendTo has no anchor and changes nothing.
    sel.ExtendTo(g, 3, 3);
    EXPECT_EQ(sel.SelCount(), count) << "nothing to extend from";
    EXPECT_EQ(sel.SelKind(), 1u);
}

TEST(TSel, GetFlagsOutsideTheTable)
{
    TSel sel;
    sel.XFlag(0) = 1;
    sel.YFlag(0) = 1;
    // Row -1 reads the X flags and column -1 the Y flags. Both indices -1, column 50, row 30 or -2
    // all read 0, beyond the 50 columns and 30 rows of values.
    EXPECT_EQ(sel.GetFlags(-1, -1), 0);
    EXPECT_EQ(sel.GetFlags(50, 0), 0);
    EXPECT_EQ(sel.GetFlags(0, 30), 0);
    EXPECT_EQ(sel.GetFlags(-2, 0), 0);
    EXPECT_EQ(sel.GetFlags(0, -1), 1);
    EXPECT_EQ(sel.GetFlags(-1, 0), 1);
}
