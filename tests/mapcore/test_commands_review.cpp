// What the popup menu and the corner buttons learn of a selection while a
// rubber band is still being dragged over the table.
#include "test_commands_support.h"
#include "test_table_fixture.h"

#include <gtest/gtest.h>

namespace {

// A band in progress carries the mark of the view that drags it; the kind of
// values it selects is still the one its own bits name.
TEST(SelectionKind, BandInProgressIsJudgedByTheValuesItMarks)
{
    struct Case {
        uint32_t kind;
        int first, last;
        int expectedKind;
    };
    const Case cases[] = {
        {TSel::KindX | TSel::BandInTable, 2, 5, 2},
        {TSel::KindY | TSel::BandInTable, 1, 3, 4},
        {TSel::KindX | TSel::BandInGraph, 0, 1, 2},
        {TSel::KindCells | TSel::BandInTable, 0, 0, 1},
    };
    for (const Case &k : cases) {
        auto tab = MakeTab();
        CSheet &s = *tab->Current;
        s.X.Editable = 1;
        s.Y.Editable = 1;
        s.Data.Editable = 0;
        TSel &sel = s.Sel;
        sel.Clear();
        sel.Kind = k.kind;
        for (int i = k.first; i <= k.last; ++i) {
            if (k.kind & TSel::KindX)
                sel.XFlags[size_t(i)] = TSel::FlagPending;
            else if (k.kind & TSel::KindY)
                sel.YFlags[size_t(i)] = TSel::FlagPending;
            else
                sel.CellFlag(i, i) = TSel::FlagPending;
        }
        sel.Bounds();
        ASSERT_EQ(sel.SelKind, 0u);
        int count = -1, editable = -1;
        EXPECT_EQ(tab->SelectionKind(&count, &editable), k.expectedKind) << std::hex << k.kind;
        EXPECT_EQ(count, k.last - k.first + 1) << std::hex << k.kind;
        // Axis values are editable here, cells are not.
        EXPECT_EQ(editable, k.expectedKind == 1 ? 0 : count) << std::hex << k.kind;
    }
}

} // namespace
