// The 2-D graph's right button and wheel after the current sheet changed
// while the pointer stood still: the hover left from the other sheet must not
// reach cells outside the new sheet's table.
#include "mapeditor/core/tab_core.h"

#include <gtest/gtest.h>

namespace {

class StaleHover : public ::testing::Test {
protected:
    CSheet &Add(int columns, int rows)
    {
        const int i = tab.AddTable("T", "X", "Y", "Data", columns, rows, 0);
        CSheet &s = tab.Sheets[size_t(i)];
        s.X.Max = 1000;
        s.Y.Max = 1000;
        s.Data.Min = -1000;
        s.Data.Max = 1000;
        s.X.AddStepEntry(StepEntry{1e9, 10, 10, 0, 10});
        s.Data.AddStepEntry(StepEntry{1e9, 10, 10, 0, 10});
        for (int c = 0; c < columns; ++c)
            s.X.Values[size_t(c)] = 10 + c * 10;
        for (int r = 0; r < rows; ++r)
            s.Y.Values[size_t(r)] = r * 10;
        return s;
    }
    // Makes a sheet current for the 2-D graph the way the view set-up does
    // and lays the graph out (Hover is left as it was).
    void Show(CSheet &s)
    {
        tab.Current = &s;
        tab.CurrentIndex = int(&s - &tab.Sheets[0]);
        tab.ShownViews = 2;
        tab.ViewMode = 2;
        TTabGraph &g = tab.Graph;
        g.FirstAxis = &s.X;
        g.SecondAxis = &s.Y;
        g.DataAxis = &s.Data;
        g.Selection = &s.Sel;
        g.AxesInUse = 3;
        tab.ComputeGraphScales();
        tab.LayoutGraph2D();
    }
    void HoverPoint(int curve, int point)
    {
        const TTabGraph &g = tab.Graph;
        tab.MouseX = g.PixelX[size_t(curve * 50 + point)];
        tab.MouseY = g.PixelY[size_t(curve * 50 + point)];
        tab.OverGraph = 1;
        tab.Graph2DMouseMove();
    }

    TTabCore tab{640, 400, 0x71};
};

TEST_F(StaleHover, RightButtonAndWheelIgnoreAPointPastTheNewSheet)
{
    CSheet &wide = Add(15, 3);
    CSheet &small = Add(4, 2);
    Show(wide);
    HoverPoint(2, 14);
    ASSERT_EQ(tab.Graph.Hover, 2 * 50 + 14);
    Show(small);
    ASSERT_EQ(tab.Graph.Hover, 2 * 50 + 14);

    const size_t outside = size_t(2 * kRowStride + 14);
    small.Data.Values[outside] = 7;
    // The right button selects nothing outside the table.
    EXPECT_EQ(tab.Graph2DRightDown(), 0);
    EXPECT_EQ(small.Sel.SelCount, 0);
    EXPECT_EQ(small.Sel.CellFlags[outside], 0);
    // The wheel, with nothing selected, is not used and steps no cell.
    EXPECT_EQ(tab.Graph2DWheel(1), 0);
    EXPECT_EQ(small.Data.Values[outside], 7);

    // A point of the new sheet under the pointer still works as before.
    HoverPoint(1, 3);
    ASSERT_EQ(tab.Graph.Hover, 1 * 50 + 3);
    const int before = small.Data.Values[size_t(1 * kRowStride + 3)];
    EXPECT_EQ(tab.Graph2DWheel(1), 1);
    EXPECT_NE(small.Data.Values[size_t(1 * kRowStride + 3)], before);
}

} // namespace
