// Which points of the 3-D surface carry value labels.
#include "mapeditor/core/graph3d_labels.h"
#include "mapeditor/core/tab_core.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ValueLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        tab.AddTable("T", "RPM", "Y", "Data", 4, 3, SheetFlag::BaseAdvanceLine);
        s = &tab.Sheet(0);
        // Rising along both axes: 0 1 2 3 / 10 11 12 13 / 20 21 22 23.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                s->Data().Values()[size_t(r * 50 + c)] = r * 10 + c;
    }
    bool Visible(int mode, int column, int row, int flags = 0, int selCount = 0, int liveCol = -2,
                 int liveRow = -3)
    {
        return ValueLabelVisible(mode, column, row, flags, selCount, s->X(), s->Y(), s->Data(), liveCol,
                                 liveRow, *s);
    }
    // Mode 2 over the table, row by row, '1' for a label.
    std::string Map()
    {
        std::string out;
        for (int r = 0; r < 3; ++r) {
            if (r)
                out += ' ';
            for (int c = 0; c < 4; ++c)
                out += Visible(2, c, r) ? '1' : '0';
        }
        return out;
    }
    TTabCore tab{640, 400, CreateFlag::AllViews};
    CSheet *s = nullptr;
};

TEST_F(ValueLabels, ModesZeroOneAndThree)
{
    EXPECT_FALSE(Visible(0, 1, 1, 1, 1, 1, 1));
    EXPECT_TRUE(Visible(1, 1, 1, 0, 0, 1, 1));
    EXPECT_FALSE(Visible(1, 1, 2, 0, 0, 1, 1));
    EXPECT_TRUE(Visible(3, 2, 1));
    // The flat edge copies carry no labels; the base-advance strip's outer
    // corner does in mode 3.
    EXPECT_FALSE(Visible(3, -1, 1));
    EXPECT_FALSE(Visible(3, 4, 1));
    EXPECT_FALSE(Visible(3, 1, 3));
    EXPECT_TRUE(Visible(3, -2, 1));
}

TEST_F(ValueLabels, InterestingPointsOfARisingTable)
{
    // Only the lowest and the highest corner are strict extrema.
    EXPECT_EQ(Map(), "1000 0000 0001");
    // The live point, a selection corner and a small selection are added.
    EXPECT_TRUE(Visible(2, 1, 1, 0, 0, 1, 1));
    EXPECT_TRUE(Visible(2, 2, 1, TSel::FlagCorner, 40));
    EXPECT_TRUE(Visible(2, 2, 1, TSel::FlagSelected, 4));
    EXPECT_FALSE(Visible(2, 2, 1, TSel::FlagSelected, 5));
    // A peak in the middle is a maximum; a plateau is no extremum.
    s->Data().Values()[size_t(1 * 50 + 1)] = 99;
    EXPECT_EQ(Map(), "1000 0100 0001");
    s->Data().Values()[size_t(1 * 50 + 2)] = 99;
    EXPECT_EQ(Map(), "1000 0000 0001");
}

TEST_F(ValueLabels, OutsideTheTableIsNoExtremum)
{
    // The base-advance strip's corners lie outside the cells.
    for (int column : {-2, 0})
        for (int row : {-2, 0})
            if (column < 0 || row < 0) {
                EXPECT_FALSE(Visible(2, column, row)) << column << "," << row;
            }
    EXPECT_FALSE(Visible(2, 1, -2));
}

TEST_F(ValueLabels, CollapsedAxisKeepsOnlyItsCursorPoint)
{
    s->Y().SetCollapsed(1);
    s->Y().SetCursorIndex(1);
    // Along X the row 1 values 10 .. 13 rise: ends are extrema, but only at
    // the cursor row.
    EXPECT_TRUE(Visible(2, 0, 1));
    EXPECT_TRUE(Visible(2, 3, 1));
    EXPECT_FALSE(Visible(2, 0, 0));
}

TEST_F(ValueLabels, PercentSheetsCompareThePercents)
{
    TTabCore t{640, 400, CreateFlag::AllViews};
    t.AddTable("T", "X", "Y", "Data", 3, 1, SheetFlag::Percent);
    CSheet &p = t.Sheet(0);
    p.SetMode(1);
    p.Y().SetCollapsed(1);
    // Stored 100 200 300 over bases 100 400 100: 100 % 50 % 300 %.
    for (int c = 0; c < 3; ++c)
        p.Data().Values()[size_t(c)] = (c + 1) * 100;
    p.BaseOnAxes()[0] = 100;
    p.BaseOnAxes()[1] = 400;
    p.BaseOnAxes()[2] = 100;
    auto visible = [&](int c) {
        return ValueLabelVisible(2, c, 0, 0, 0, p.X(), p.Y(), p.Data(), -2, -3, p);
    };
    EXPECT_TRUE(visible(1)); // the minimum in percent, not in stored values
    // An empty base divides by nothing.
    p.BaseOnAxes()[1] = 0;
    EXPECT_TRUE(visible(1));
}

} // namespace
