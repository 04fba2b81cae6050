/*
 * Checks the table view's drags and clicks on a TestTab from the fixture. SelectCells sets a
 * block, and a drag is either started with Drag().Start and finished by ApplySelection, or pressed
 * and released through the mouse handlers; Cell then reads the stored values back. Stretch extends
 * the selection's values over the target block, Move copies them into it, and a finished write
 * tells the host once.
 */
#include "test_table_fixture.h"
#include "support/with_field.h"

#include <gtest/gtest.h>

namespace {

// The cursor is set at (c0, r0) first, and ExtendTo then spans the block from it to (c1, r1), so
// the two calls must come in this order.
void SelectCells(TTabCore &tab, int c0, int r0, int c1, int r1)
{
    tab.Current()->Sel().SelectOne(tab.Table().TableHits(), c0, r0);
    tab.Current()->Sel().ExtendTo(tab.Table().TableHits(), c1, r1);
}

int Cell(const TTabCore &tab, int c, int r)
{
    // MakeTab stores values 50 to a row whatever the shown column count, so (c, r) sits at r * 50
    // + c; for example (2, 3) is index 152.
    return tab.Current()->Data().Values()[size_t(r * 50 + c)];
}

} // namespace

TEST(TableDrag, FillExtendsARowLinearly)
{
    CountingHost guard;
    auto tab = MakeTab({}, &guard);
    CSheet &s = *tab->Current();
    s.Data().Values()[2] = 10;
    s.Data().Values()[3] = 20;
    s.Data().Values()[4] = 30;
    SelectCells(*tab, 2, 0, 4, 0);
    tab->Drag().Start(TabTableDrag::Mode::Stretch, 0, 0, {0, 0, 6, 0});
    tab->Table().ApplySelection();
    // The block is left, top, right, bottom, the order DragBlock reports. The source steps by 10,
    // so the fill continues the line both ways: column 0 gets 10 - 2 * 10 = -10 and column 6 gets
    // 30 + 2 * 10 = 50.
    const int expected[7] = {-10, 0, 10, 20, 30, 40, 50};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Cell(*tab, i, 0), expected[i]) << i;
    EXPECT_EQ(s.Sel().SelCount(), 7) << "the target block becomes the selection";
    EXPECT_EQ(guard.changed, 1);
}

TEST(TableDrag, FillFromOneCellCopiesIt)
{
    auto tab = MakeTab();
    tab->Current()->Data().Values()[1 * 50 + 1] = 77;
    SelectCells(*tab, 1, 1, 1, 1);
    // A single source cell has no slope, so every cell from (1, 1) to (3, 4) takes its 77.
    tab->Drag().Start(TabTableDrag::Mode::Stretch, 0, 0, {1, 1, 3, 4});
    tab->Table().ApplySelection();
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(Cell(*tab, c, r), 77) << c << "," << r;
    EXPECT_EQ(Cell(*tab, 0, 0), 0) << "outside the block nothing changes";
}

TEST(TableDrag, FillOfABlockExtendsBySlopes)
{
    auto tab = MakeTab(); // cell (c, r) holds r * 100 + c
    SelectCells(*tab, 2, 2, 3, 3);
    // The 2 x 2 source holds r * 100 + c, a slope of 1 per column and 100 per row. Extended back
    // to (0, 0) it gives 202 - 2 - 200 = 0, the fixture's own value, so the whole 6 x 6 block must
    // read unchanged.
    tab->Drag().Start(TabTableDrag::Mode::Stretch, 0, 0, {0, 0, 5, 5});
    tab->Table().ApplySelection();
    // A plane stays the same plane in every direction and at the corners.
    for (int r = 0; r <= 5; ++r)
        for (int c = 0; c <= 5; ++c)
            EXPECT_EQ(Cell(*tab, c, r), r * 100 + c) << c << "," << r;
}

TEST(TableDrag, CopyMovesABlockAndKeepsTheSource)
{
    auto tab = MakeTab();
    SelectCells(*tab, 1, 1, 2, 2);
    const int a = Cell(*tab, 1, 1), b = Cell(*tab, 2, 1), c = Cell(*tab, 1, 2), d = Cell(*tab, 2, 2);
    // The target's column 2 overlaps the source's column 2, yet it must end up with the source's
    // column 1 values (a and c). The asserts thus show that the copy takes the source values as
    // they were before the write.
    tab->Drag().Start(TabTableDrag::Mode::Move, 0, 0, {2, 1, 3, 2});
    tab->Table().ApplySelection();
    EXPECT_EQ(Cell(*tab, 1, 1), a) << "the left column of the source stays";
    EXPECT_EQ(Cell(*tab, 1, 2), c);
    EXPECT_EQ(Cell(*tab, 2, 1), a);
    EXPECT_EQ(Cell(*tab, 3, 1), b);
    EXPECT_EQ(Cell(*tab, 2, 2), c);
    EXPECT_EQ(Cell(*tab, 3, 2), d);
}

TEST(TableDrag, LockedDimensionChangesNothing)
{
    CountingHost guard;
    auto tab = MakeTab({}, &guard);
    // With the data not editable, neither the fill nor the host notification happens.
    tab->Current()->Data().SetEditable(0);
    SelectCells(*tab, 1, 1, 1, 1);
    const int before = Cell(*tab, 2, 2);
    tab->Drag().Start(TabTableDrag::Mode::Stretch, 0, 0, {1, 1, 3, 3});
    tab->Table().ApplySelection();
    EXPECT_EQ(Cell(*tab, 2, 2), before);
    EXPECT_EQ(guard.changed, 0);
}

TEST(TableDrag, MouseDragOfTheFrame)
{
    auto tab = MakeTab({15, 10});
    TSel &sel = tab->Current()->Sel();
    SelectCells(*tab, 10, 2, 12, 3);
    // The bottom edge of the frame starts a move; dragging far right stops
    // the block at the last column with its width kept.
    int L, T, R, B, cut[4];
    ASSERT_TRUE(tab->Table().SelectionFrame(10, 2, 12, 3, L, T, R, B, cut));
    // At the middle of the frame's bottom edge, HoverDrag reads 8, and TableMouseDown then starts
    // a Move.
    tab->SetMousePos((L + R) / 2, B);
    EXPECT_EQ(tab->Hover().HoverDrag, 8);
    ASSERT_EQ(tab->Table().TableMouseDown(), 1);
    EXPECT_EQ(tab->Drag().TableDrag(), TabTableDrag::Mode::Move);
    // Ten column widths to the right would put the left edge at 20. The block stops with its right
    // edge at 14, the last of 15 columns, keeping its three-column width (12 to 14).
    tab->SetMousePos(tab->Pointer().MouseX + int(10 * tab->Table().Layout().ColumnWidth), tab->Pointer().MouseY);
    EXPECT_EQ(tab->Drag().DragBlock()[0], 12);
    EXPECT_EQ(tab->Drag().DragBlock()[2], 14);
    tab->Table().TableMouseUp();
    EXPECT_EQ(tab->Drag().TableDrag(), TabTableDrag::Mode::None);
    EXPECT_EQ(sel.PendLeft(), 12);
    EXPECT_EQ(sel.PendRight(), 14);

    // The fill handle of a selection of X values drags columns only.
    sel.SelectOne(tab->Table().TableHits(), 3, -1);
    sel.ExtendTo(tab->Table().TableHits(), 4, -1);
    ASSERT_TRUE(tab->Table().SelectionFrame(3, -1, 4, -1, L, T, R, B, cut));
    tab->SetMousePos(R, B);
    EXPECT_EQ(tab->Hover().HoverCross, 1);
    tab->Table().TableMouseDown();
    EXPECT_EQ(tab->Drag().TableDrag(), TabTableDrag::Mode::Stretch);
    // The pointer moves two column widths plus two pixels right and 100 pixels down. The block
    // grows to column 6 while top and bottom stay -1, so a fill of X values never reaches the
    // cells.
    tab->SetMousePos(tab->Pointer().MouseX + int(2 * tab->Table().Layout().ColumnWidth) + 2,
                     tab->Pointer().MouseY + 100);
    EXPECT_EQ(tab->Drag().DragBlock()[1], -1);
    EXPECT_EQ(tab->Drag().DragBlock()[3], -1);
    EXPECT_EQ(tab->Drag().DragBlock()[2], 6);
    tab->Table().TableMouseUp();
}

TEST(TableClicks, NameAreasSelectAllAndRightClickKeepsSelection)
{
    auto tab = MakeTab();
    TSel &sel = tab->Current()->Sel();
    // The select-all box toggles.
    const TabTableLayout &layout = tab->Table().Layout();
    // Just above and left of the first cell, a press selects all 15 x 10 = 150 cells, and a second
    // press clears them.
    tab->SetMousePos(layout.CellsLeft - 3, layout.CellsTop - 3);
    tab->Table().TableMouseDown();
    EXPECT_EQ(sel.SelCount(), 150);
    tab->Table().TableMouseDown();
    EXPECT_EQ(sel.SelCount(), 0);
    // Above the corner's diagonal: all X values; below it: all Y values.
    tab->SetMousePos(layout.TableLeft + layout.HeadColumnWidth - 3, layout.TableTop + 3);
    tab->Table().TableMouseDown();
    EXPECT_EQ(sel.SelKind(), 2u);
    EXPECT_EQ(sel.SelCount(), 15);
    tab->SetMousePos(layout.TableLeft + 3, layout.TableTop + layout.HeadRowHeight - 3);
    tab->Table().TableMouseDown();
    EXPECT_EQ(sel.SelKind(), 4u);
    EXPECT_EQ(sel.SelCount(), 10);

    SelectCells(*tab, 1, 1, 3, 3);
    int x, y;
    CentreOf(*tab, 2, 2, x, y);
    tab->SetMousePos(x, y);
    // A right click inside the selection returns 0 and keeps all 9 cells. A right click on the
    // unselected (7, 7) replaces the selection with that cell alone.
    EXPECT_EQ(tab->Table().TableRightDown(), 0);
    EXPECT_EQ(sel.SelCount(), 9) << "a right click on a selected cell keeps the selection";
    CentreOf(*tab, 7, 7, x, y);
    tab->SetMousePos(x, y);
    tab->Table().TableRightDown();
    EXPECT_EQ(sel.SelCount(), 1);
    EXPECT_TRUE(sel.GetFlags(7, 7) & TSel::FlagSelected);
}

TEST(TableClicks, DoubleClickOpensTheEditorOnlyOnEditableValues)
{
    auto tab = MakeTab();
    int x, y;
    CentreOf(*tab, 4, 4, x, y);
    tab->SetMousePos(x, y);
    EXPECT_EQ(tab->Table().TableDblClick(), 1);
    ASSERT_EQ(tab->Editor().EditOpen(), 1);
    EXPECT_EQ(tab->Editor().EditSelStart(), 0);
    EXPECT_EQ(tab->Editor().EditSelEnd(), tab->Editor().EditText().size()) << "the whole text is selected";
    // The editor's text selection is collapsed so that the second double click has something to
    // re-select.
    tab->Editor().Select(tab->Editor().EditSelStart(), 0);
    tab->Table().TableDblClick();
    EXPECT_EQ(tab->Editor().EditSelEnd(), tab->Editor().EditText().size()) << "again on the same value re-selects";
    tab->Editor().CommitCellEdit();

    tab->Current()->Data().SetEditable(0);
    tab->Table().TableDblClick();
    EXPECT_EQ(tab->Editor().EditOpen(), 0);
}

// A scroll-bar thumb dragged out of the table and released there.
TEST(ScrollThumb, ReleasedOutsideTheTableTheDragEnds)
{
    CountingHost guard;
    TableShape shape;
    shape.columns = 40; // 15 of 40 shown: the horizontal bar is enabled
    auto tab = MakeTab(shape, &guard);
    TTabCore &t = *tab;
    ASSERT_EQ(t.Zones().HScroll().Enabled(), 1);

    // Press on the thumb (at the start of the track).
    const int a = t.Zones().HScroll().Thickness();
    const int y = (t.Zones().HScroll().Top() + t.Zones().HScroll().Bottom()) / 2;
    const int x = t.Zones().HScroll().Left() + a + t.Zones().HScroll().ThumbLength() / 2;
    // The key state is cleared before the move so the hover is seen with no button held, then set
    // to the left button for the press.
    t.SetKeyState(0);
    t.SetMousePos(x, y);
    ASSERT_EQ(t.Zones().HScroll().HoverPart(), TabScrollBar::PartThumb);
    t.SetKeyState(TTabCore::KeyLButton);
    t.LButtonDown();
    ASSERT_EQ(t.Zones().HScroll().ThumbDragging(), 1);

    // Drag to the right and down out of the table's area, release there.
    const int farX = x + 120, farY = t.Height() - 2;
    // Height() - 2 lies below the table's area, as OverTable 0 confirms, yet the thumb drag still
    // scrolls the columns.
    t.SetMousePos(farX, farY);
    const int dragged = t.Current()->X().FirstVisible();
    EXPECT_GT(dragged, 0) << "the drag moves the table";
    EXPECT_EQ(t.Pointer().OverTable, 0);
    // The button is released with the pointer still outside the table. This must still end the
    // thumb drag and clear the pressed state.
    t.SetKeyState(0);
    t.LButtonUp();
    EXPECT_EQ(t.Zones().HScroll().ThumbDragging(), 0) << "the release ends the drag";
    EXPECT_EQ(t.Zones().HScroll().Pressed(), 0);

    // Moving on without a button no longer scrolls.
    t.SetMousePos(x, farY);
    t.SetMousePos(x - 50, y);
    EXPECT_EQ(t.Current()->X().FirstVisible(), dragged);
}
