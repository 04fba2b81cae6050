// The table view's picture and in-table buttons in the cases where a box
// stands for a collapsed axis, where the column width has a fraction, and
// where a double click lands on an in-table button.
#include "mapeditor/tab.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Control {
    std::unique_ptr<TTab> tab;

    Control(int columns, int rows)
    {
        tab = std::make_unique<TTab>(640, 400, 0x71);
        tab->AddTable(QStringLiteral("Map"), "RPM", "TPS", "Advance", columns, rows, 0x1);
        CSheet &s = tab->Sheets[0];
        s.X.Max = s.Y.Max = 100000;
        s.Data.Min = -1000;
        s.Data.Max = 1000;
        for (int i = 0; i < 50; ++i)
            s.X.Values[size_t(i)] = 100 * (i + 1);
        for (int j = 0; j < 30; ++j)
            s.Y.Values[size_t(j)] = 10 * (j + 1);
        tab->SelectTable(0);
    }

    CSheet &Sheet() { return *tab->Current; }
    TColor Pixel(int x, int y) const
    {
        return platform::FromQColor(tab->OffScreen.pixelColor(x, y));
    }
};

} // namespace

// With both axes collapsed the two data-name boxes stand for the single
// column and the single row of the whole table: a box is fully selected only
// when all cells of that column (or row) are, not when the one shown cell is.
TEST(TableReviewB, CollapsedAxisBoxesCountTheWholeColumnOrRow)
{
    enum class Pick { Nothing, ShownCell, ShownColumn, Everything };
    struct Case {
        const char *name;
        Pick pick;
        int aboveFill; // 0 control colour, 5 partly, 6 all (Colours index)
        int leftFill;
    };
    const Case cases[] = {
        {"nothing selected", Pick::Nothing, 0, 0},
        {"the one shown cell", Pick::ShownCell, 5, 5},
        {"the shown column over all rows", Pick::ShownColumn, 6, 5},
        {"every cell", Pick::Everything, 6, 6},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Control c(6, 4);
        TTab &t = *c.tab;
        CSheet &s = c.Sheet();
        s.X.Collapsed = s.Y.Collapsed = 1;
        s.X.CursorStart = 2;
        s.Y.CursorStart = 1;
        t.LayoutControls();
        ASSERT_EQ(s.X.CursorIndex, 2);
        ASSERT_EQ(s.Y.CursorIndex, 1);
        TSel &sel = s.Sel;
        sel.Clear();
        if (k.pick != Pick::Nothing) {
            sel.Kind = TSel::KindCells;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 6; ++i) {
                    const bool on = k.pick == Pick::Everything ||
                                    (k.pick == Pick::ShownColumn && i == 2) ||
                                    (i == 2 && j == 1);
                    if (on)
                        sel.CellFlag(i, j) |= TSel::FlagPending;
                }
            sel.Bounds();
            sel.Commit(t.TableHits);
        }
        t.Render();
        const auto expected = [&](int index) { return index == 0 ? t.Color : t.Colours[size_t(index)]; };
        // Inside the box above the single column, clear of its bevel, of its
        // text and of the box left of the row, which is drawn after it.
        const int ax = int(t.CellsLeft + t.ColumnWidth) - 3, ay = t.CellsTop - 30 + 2;
        EXPECT_EQ(c.Pixel(ax, ay), expected(k.aboveFill)) << "box above the column";
        // Inside the box left of the single row.
        const int lx = t.TableLeft + 2, ly = t.TableTop + t.HeadRowHeight + 2 + 2;
        EXPECT_EQ(c.Pixel(lx, ly), expected(k.leftFill)) << "box left of the row";
    }
}

// The two white lines inside a marked cell's bottom and right edges end one
// and two pixels before the next column and row, however the fractions of
// the column width and row height fall.
TEST(TableReviewB, SelectionMarkLinesFollowFractionalCellEdges)
{
    Control c(15, 10);
    TTab &t = *c.tab;
    CSheet &s = c.Sheet();
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 50; ++i)
            s.Data.Values[size_t(j * 50 + i)] = 0;
    s.Data.Colour = 0x000080; // neither white nor the stipple colour
    // Select columns 0..5 of rows 0..1 so that every inner right edge has a
    // selected neighbour and no outline covers it.
    TSel &sel = s.Sel;
    sel.SelectOne(t.TableHits, 0, 0);
    sel.ExtendTo(t.TableHits, 5, 1);
    ASSERT_EQ(sel.SelCount, 12);
    t.ColumnWidth = 37.7f;
    t.RowHeight = 21.6f;
    t.Render();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const double left = t.CellsLeft + i * double(t.ColumnWidth);
        const double top = t.CellsTop; // row 0, whose bottom neighbour is selected
        const int r1 = int(left + t.ColumnWidth - 1), r2 = int(left + t.ColumnWidth - 2);
        const int b1 = int(top + t.RowHeight - 1), b2 = int(top + t.RowHeight - 2);
        const int yMid = int(top + 3); // clear of the centred value text
        EXPECT_EQ(c.Pixel(r1, yMid), 0xFFFFFFu) << "outer right line";
        EXPECT_EQ(c.Pixel(r2, yMid), 0xFFFFFFu) << "inner right line";
        const int xLeft = int(left) + 3;
        EXPECT_EQ(c.Pixel(xLeft, b1), 0xFFFFFFu) << "outer bottom line";
        EXPECT_EQ(c.Pixel(xLeft, b2), 0xFFFFFFu) << "inner bottom line";
    }
}

// A double click on an in-table button presses it exactly like a click: a
// fresh hold (even after an earlier hold had auto-repeated), shown pressed
// at the next render, and one step on release.
TEST(TableReviewB, DoubleClickOnInTableButtonIsAFreshPress)
{
    Control c(15, 10);
    TTab &t = *c.tab;
    CSheet &s = c.Sheet();
    s.Data.Values[2 * 50 + 3] = 7;
    s.Sel.SelectOne(t.TableHits, 3, 2);
    t.PlaceSpinButtons(3, 2);
    ASSERT_EQ(t.SpinShown, 1);
    t.SpinHover = 1;
    t.SpinRepeating = 1; // left over from an earlier, repeated hold
    t.RedrawRequest = 0;
    EXPECT_NE(t.TableDblClick(), 0);
    EXPECT_EQ(t.SpinPlusHeld, 1);
    EXPECT_EQ(t.SpinRepeating, 0);
    EXPECT_NE(t.RedrawRequest & 1, 0) << "the pressed look needs a new picture";
    EXPECT_NE(t.TableMouseUp(), 0);
    EXPECT_EQ(t.SpinPlusHeld, 0);
    EXPECT_EQ(s.Data.Values[2 * 50 + 3], 8) << "the release steps once";
}
