// Inserting and deleting rows and columns: means of the neighbours, the
// maximum message, the minimum, the selection afterwards and link groups.
#include "test_commands_support.h"
#include "test_table_fixture.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TestTab> ThreeColumns()
{
    TableShape shape;
    shape.columns = 3;
    shape.rows = 2;
    auto tab = MakeTab(shape);
    AllowGrowth(*tab);
    CSheet &s = *tab->Current();
    s.X().Values()[0] = 10;
    s.X().Values()[1] = 20;
    s.X().Values()[2] = 30;
    return tab;
}

TEST(InsertRowCol, NewColumnTakesTheMeansOfItsNeighbours)
{
    CountingHost host;
    auto tab = ThreeColumns();
    tab->SetHost(&host);
    CSheet &s = *tab->Current();
    Cell(*tab, 0, 0) = -3;
    Cell(*tab, 1, 0) = 0;
    Cell(*tab, 0, 1) = 7;
    Cell(*tab, 1, 1) = 10;
    tab->Table().InsertRowCol(1, 1);
    ASSERT_EQ(s.X().Count(), 4);
    EXPECT_EQ(s.X().Values()[0], 10);
    EXPECT_EQ(s.X().Values()[1], 15);
    EXPECT_EQ(s.X().Values()[2], 20);
    EXPECT_EQ(s.X().Values()[3], 30);
    EXPECT_EQ(Cell(*tab, 1, 0), -1); // (-3 + 0) / 2 truncated toward zero
    EXPECT_EQ(Cell(*tab, 1, 1), 8);
    EXPECT_EQ(Cell(*tab, 2, 1), 10); // the old column 1 moved right
    // The new column is the selection and the host heard of one change.
    EXPECT_EQ(s.Sel().SelKind(), TSel::KindCells);
    EXPECT_EQ(s.Sel().SelCount(), 2);
    EXPECT_TRUE(s.Sel().CellFlag(1, 0) && s.Sel().CellFlag(1, 1));
    EXPECT_EQ(host.changed, 1);
}

TEST(InsertRowCol, AtTheStartCopiesTheFirstColumnAndSpacesTheAxis)
{
    auto tab = ThreeColumns();
    CSheet &s = *tab->Current();
    const int c00 = Cell(*tab, 0, 0);
    tab->Table().InsertRowCol(1, 0);
    EXPECT_EQ(Cell(*tab, 0, 0), c00);
    EXPECT_EQ(Cell(*tab, 1, 0), c00);
    EXPECT_LT(s.X().Values()[0], s.X().Values()[1]);
}

TEST(InsertRowCol, AppendKeepsAnOldGreaterLastValue)
{
    TableShape shape;
    shape.columns = 5;
    auto tab = MakeTab(shape);
    AllowGrowth(*tab);
    CSheet &s = *tab->Current();
    tab->Table().DeleteAt(1, 4);
    ASSERT_EQ(s.X().Count(), 4);
    tab->Table().InsertRowCol(1, 4);
    EXPECT_EQ(s.X().Count(), 5);
    EXPECT_EQ(s.X().Values()[4], 500); // the deleted column's value came back
}

TEST(InsertRowCol, RowsAreInsertedLikeColumns)
{
    TableShape shape;
    shape.rows = 3;
    auto tab = MakeTab(shape);
    AllowGrowth(*tab);
    CSheet &s = *tab->Current();
    tab->Table().InsertRowCol(0, 2);
    ASSERT_EQ(s.Y().Count(), 4);
    EXPECT_EQ(s.Y().Values()[2], 25);
    EXPECT_EQ(s.Y().Values()[3], 30);
    EXPECT_EQ(Cell(*tab, 4, 2), (104 + 204) / 2);
    EXPECT_EQ(Cell(*tab, 4, 3), 204);
}

TEST(InsertRowCol, AtTheMaximumShowsTheMessageAndChangesNothing)
{
    MessageRecorder messages;
    CountingHost host;
    auto tab = MakeTab({}, &host);
    CSheet &s = *tab->Current();
    s.X().SetMaxCount(s.X().Count());
    const int before = s.X().Values()[3];
    tab->Table().InsertRowCol(1, 3);
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].text, "Column count is on maximum !\nDelete some first...");
    EXPECT_EQ(messages.seen[0].caption, "Error");
    EXPECT_EQ(messages.seen[0].icon, platform::MsgIcon::Error);
    EXPECT_EQ(s.X().Count(), 15);
    EXPECT_EQ(s.X().Values()[3], before);
    EXPECT_EQ(host.changed, 0);

    s.Y().SetMaxCount(s.Y().Count());
    tab->Table().InsertRowCol(0, 0);
    ASSERT_EQ(messages.seen.size(), 2u);
    EXPECT_EQ(messages.seen[1].text, "Row count is on maximum !\nDelete some first...");
}

TEST(InsertRowCol, PositionsOutsideTheTableAreClamped)
{
    TableShape shape;
    shape.columns = 4;
    auto tab = MakeTab(shape);
    AllowGrowth(*tab);
    CSheet &s = *tab->Current();
    tab->Table().InsertRowCol(1, -1);
    EXPECT_EQ(s.X().Count(), 5);
    EXPECT_EQ(Cell(*tab, 0, 2), Cell(*tab, 1, 2)); // inserted at 0: a copy of the first column
    tab->Table().InsertRowCol(1, 99);
    EXPECT_EQ(s.X().Count(), 6);
}

TEST(InsertRowCol, NotResizableDoesNothing)
{
    MessageRecorder messages;
    auto tab = MakeTab();
    tab->Current()->X().SetResizable(0);
    tab->Table().InsertRowCol(1, 2);
    tab->Table().DeleteAt(1, 2);
    EXPECT_EQ(tab->Current()->X().Count(), 15);
    EXPECT_TRUE(messages.seen.empty());
}

TEST(DeleteAt, ShiftsValuesAndMarksAndClearsTheVacatedSlot)
{
    TableShape shape;
    shape.columns = 6;
    shape.rows = 3;
    auto tab = MakeTab(shape);
    CSheet &s = *tab->Current();
    SelectCells(*tab, 5, 0, 5, 2); // the last column
    tab->Table().DeleteAt(1, 2);
    EXPECT_EQ(s.X().Count(), 5);
    EXPECT_EQ(s.X().Values()[2], 400);
    EXPECT_EQ(s.X().Values()[5], 600); // the old last value stays in the slot
    EXPECT_EQ(Cell(*tab, 2, 1), 103);
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(s.Sel().CellFlag(4, r)) << r; // the marks moved with the column
        EXPECT_EQ(s.Sel().CellFlag(5, r), 0) << r;
    }
}

TEST(DeleteAt, StopsAtTheMinimumAndOnACollapsedAxis)
{
    TableShape shape;
    shape.columns = 2;
    auto tab = MakeTab(shape);
    CSheet &s = *tab->Current();
    s.X().SetMinCount(2);
    tab->Table().DeleteAt(1, 0);
    EXPECT_EQ(s.X().Count(), 2);
    s.X().SetMinCount(1);
    s.X().SetCollapsed(1);
    tab->Table().DeleteAt(1, 0);
    EXPECT_EQ(s.X().Count(), 2);
    s.X().SetCollapsed(0);
    tab->Table().DeleteAt(1, 5); // past the end
    EXPECT_EQ(s.X().Count(), 2);
}

TEST(DeleteSelected, StopsAtTheMinimumLeavingTheRestSelected)
{
    CountingHost host;
    TableShape shape;
    shape.columns = 6;
    shape.rows = 3;
    auto tab = MakeTab(shape, &host);
    CSheet &s = *tab->Current();
    s.X().SetMinCount(4);
    SelectCells(*tab, 1, 0, 4, 2);
    tab->Table().DeleteSelected(1);
    EXPECT_EQ(s.X().Count(), 4);
    EXPECT_EQ(s.X().Values()[0], 100);
    EXPECT_EQ(s.X().Values()[1], 400); // columns 1 and 2 went
    EXPECT_EQ(s.Sel().SelCount(), 6);  // columns 3 and 4 (now 1 and 2) stay selected
    EXPECT_EQ(s.Sel().SelKind(), TSel::KindCells);
    EXPECT_TRUE(s.Sel().CellFlag(1, 0) && s.Sel().CellFlag(2, 2));
    EXPECT_FALSE(s.Sel().CellFlag(3, 0));
    EXPECT_EQ(host.changed, 1);
}

TEST(DeleteSelected, SelectedYValuesDeleteTheirRows)
{
    auto tab = MakeTab();
    CSheet &s = *tab->Current();
    SelectAxis(*tab, false, 2, 4);
    tab->Table().DeleteSelected(0);
    EXPECT_EQ(s.Y().Count(), 7);
    EXPECT_EQ(s.Y().Values()[2], 60);
    EXPECT_EQ(Cell(*tab, 0, 2), 500);
    // Rows whose cells are not all selected stay.
    SelectCells(*tab, 0, 0, 3, 1);
    tab->Table().DeleteSelected(0);
    EXPECT_EQ(s.Y().Count(), 7);
}

// Sheet 0 leads group 1; sheet 1 follows it.
std::unique_ptr<TestTab> LinkedTabs()
{
    auto tab = MakeTab();
    tab->AddTable("Second", "RPM", "TPS", "Advance", 15, 10, SheetFlag::LiveCursor);
    CSheet &f = tab->Sheet(1);
    for (int i = 0; i < 50; ++i)
        f.X().Values()[size_t(i)] = 100 * (i + 1);
    for (int j = 0; j < 30; ++j)
        f.Y().Values()[size_t(j)] = 10 * (j + 1);
    f.Y().SetMax(100000);
    f.X().SetMax(100000);
    f.Data().SetMax(100000);
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 50; ++i)
            f.Data().Values()[size_t(j * 50 + i)] = 5000 + j * 100 + i;
    f.X().SetResizable(0); // the follower changes only through its leader
    AllowGrowth(*tab);
    tab->Sheet(0).SetLinkGroup(1);
    f.SetLinkMember(1);
    tab->SelectTable(0);
    return tab;
}

TEST(LinkedTables, InsertAndDeleteRepeatOnTheFollower)
{
    CountingHost host;
    auto tab = LinkedTabs();
    tab->SetHost(&host);
    CSheet &f = tab->Sheet(1);
    tab->Table().InsertRowCol(1, 2);
    EXPECT_EQ(tab->Current(), &tab->Sheet(0));
    EXPECT_EQ(tab->CurrentIndex(), 0);
    EXPECT_EQ(f.X().Count(), 16);
    EXPECT_EQ(f.X().Values()[2], 250);
    EXPECT_EQ(f.Data().Values()[2], (5001 + 5002) / 2);
    EXPECT_EQ(host.changed, 1);

    tab->Table().InsertRowCol(0, 1);
    EXPECT_EQ(tab->CurrentIndex(), 0);
    EXPECT_EQ(f.Y().Count(), 11);
    EXPECT_EQ(f.Y().Values()[1], 15);

    tab->Table().DeleteAt(1, 0);
    EXPECT_EQ(tab->CurrentIndex(), 0);
    EXPECT_EQ(tab->Sheet(0).X().Count(), 15);
    EXPECT_EQ(f.X().Count(), 15);
    EXPECT_EQ(f.X().Values()[0], 200);
}

TEST(LinkedTables, CyclicGroupsEndAndNeverOverrunTheArrays)
{
    auto tab = LinkedTabs();
    // Each sheet follows the other's group: a repeat must not run forever.
    tab->Sheet(1).SetLinkGroup(2);
    tab->Sheet(0).SetLinkMember(2);
    tab->Sheet(0).SetLinkGroup(1);
    for (int i = 0; i < 40; ++i)
        tab->Table().InsertRowCol(1, 0);
    EXPECT_LE(tab->Sheet(0).X().Count(), 50);
    EXPECT_LE(tab->Sheet(1).X().Count(), 50);
}

} // namespace
