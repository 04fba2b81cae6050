// The tree of live values: how it is built from the table, expanded and
// collapsed, numbered and walked, how ticks spread and combine, and what the
// caller reads before and after a showing.
#include "extmonitor/core/cidlist_model.h"
#include "link/live_values.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using IdDepth = std::pair<int, int>;

// Records each row the walk reaches as an (id, depth) pair, depth 0 for the root's children. The
// callback returns true, so the walk is never cut short. Rows inside a collapsed group are not
// reached.
std::vector<IdDepth> VisibleRows(CIDNode &root)
{
    std::vector<IdDepth> rows;
    ForEachVisibleRow(root, [&](const CIDRowVisit &v) {
        rows.emplace_back(v.node->DefId(), v.depth);
        return true;
    });
    return rows;
}

// Builds one table entry for the tree builder. Only the id and the parent id decide where the row
// lands, and the other text pointers are left null.
LiveValueDef Row(uint32_t id, uint32_t parent, const char *name = "x")
{
    LiveValueDef d{};
    d.Lng = CLngStr{id, name, nullptr, nullptr, nullptr};
    d.ParentId = parent;
    d.Flags = 1;
    return d;
}

// One box of a row set as it is, the others kept.
void SetBox(CIDNode &node, int column, int state)
{
    // SetTicks takes all four columns at once, so the current array is copied first and only one
    // slot is changed. The column indexes the array unchecked, so it must lie in 0..kCIDColumns-1.
    std::array<int, kCIDColumns> ticks = node.Ticks();
    ticks[size_t(column)] = state;
    node.SetTicks(ticks);
}

// The root is set collapsed before building, yet the walk and CountRows still reach its children.
// The root's own flag therefore does not hide the top level.
struct BuiltTree {
    CIDNode root;
    BuiltTree()
    {
        root.SetExpanded(0);
        BuildCIDTree(root);
    }
    CIDNode &Node(int id)
    {
        // The lookup searches inside collapsed groups too. A missing id is reported with the id in
        // the failure message.
        CIDNode *n = root.FindNode(id);
        EXPECT_NE(n, nullptr) << id;
        return *n;
    }
};

TEST(CidTree, BuildsTheLiveValueTableInTableOrderBelowItsGroups)
{
    BuiltTree t;
    // Every node starts expanded, so all 38 table rows are visible in table order. Each row sits
    // one level below its group, and 9011/9012 and 9021/9022 sit two levels deep.
    const std::vector<IdDepth> expected = {
        {1000, 0}, {1010, 1}, {1020, 1}, {1030, 1}, {1031, 1}, {1090, 0}, {1100, 0}, {1110, 1},
        {1120, 1}, {1130, 1}, {1150, 1}, {1160, 1}, {1170, 1}, {1200, 0}, {1210, 1}, {1220, 1},
        {1230, 1}, {1240, 1}, {3000, 0}, {3010, 1}, {3020, 1}, {3030, 1}, {3040, 1}, {3050, 1},
        {3060, 1}, {3070, 1}, {9000, 0}, {9010, 1}, {9011, 2}, {9012, 2}, {9020, 1}, {9021, 2},
        {9022, 2}, {9030, 1}, {9040, 1}, {9200, 0}, {9211, 1}, {9212, 1},
    };
    EXPECT_EQ(VisibleRows(t.root), expected);
    // CountRows counts every visible row at every depth but not the root itself. ChildCount counts
    // only the seven top-level groups, including 1090, which has no children.
    EXPECT_EQ(t.root.CountRows(), 38);
    EXPECT_EQ(t.root.ChildCount(), 7);
    // Every new node starts expanded, untouched and without ticks.
    ForEachVisibleRow(t.root, [](const CIDRowVisit &v) {
        EXPECT_EQ(v.node->Expanded(), 1);
        EXPECT_EQ(v.node->Touched(), 0);
        EXPECT_EQ(v.node->Ticks(), (std::array<int, 4>{0, 0, 0, 0}));
        return true;
    });
}

TEST(CidTree, RowsWithoutAKnownEarlierParentStandAtTheTopLevel)
{
    struct Case {
        const char *what;
        std::vector<LiveValueDef> rows;
        std::vector<IdDepth> expected;
    };
    // A row's parent must already have been read: 11 comes before its parent 10 and stays at the
    // top level, while 12 lands under 10. A parent of 99 names no row, so 11 stays on top and is
    // walked after 10's subtree. A row that is its own parent is also placed on top.
    const std::vector<Case> cases = {
        {"no parents: a flat list",
         {Row(0, 0), Row(10, 0), Row(20, 0), Row(30, 0)},
         {{10, 0}, {20, 0}, {30, 0}}},
        {"the parent comes later in the table",
         {Row(0, 0), Row(11, 10), Row(10, 0), Row(12, 10)},
         {{11, 0}, {10, 0}, {12, 1}}},
        {"the parent id names no row",
         {Row(0, 0), Row(10, 0), Row(11, 99), Row(12, 10)},
         {{10, 0}, {12, 1}, {11, 0}}},
        {"a row naming itself as its parent",
         {Row(0, 0), Row(10, 10), Row(11, 10)},
         {{10, 0}, {11, 1}}},
        {"a parent of a parent, four levels",
         {Row(0, 0), Row(1, 0), Row(2, 1), Row(3, 2), Row(4, 3), Row(5, 1)},
         {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 1}}},
        {"only the not-found row: an empty tree", {Row(0, 0)}, {}},
    };
    for (const Case &c : cases) {
        CIDNode root;
        // The entry with id 0 never becomes a node, so a table holding only that entry yields no
        // rows.
        BuildCIDTree(root, c.rows.data(), int(c.rows.size()));
        EXPECT_EQ(VisibleRows(root), c.expected) << c.what;
    }
}

TEST(CidTree, GrowsItsChildrenTenAtATime)
{
    std::vector<LiveValueDef> rows{Row(0, 0)};
    for (uint32_t id = 1; id <= 25; ++id)
        rows.push_back(Row(id, 0));
    CIDNode root;
    BuildCIDTree(root, rows.data(), int(rows.size()));
    EXPECT_EQ(root.ChildCount(), 25);
    // Twenty-five children leave the capacity at a multiple of ten.
    EXPECT_EQ(root.Children().capacity() % 10, 0u);
    EXPECT_EQ(root.Child(24)->DefId(), 25);
    // An index past the last child, or a negative one, gives null rather than a node.
    EXPECT_EQ(root.Child(25), nullptr);
    EXPECT_EQ(root.Child(-1), nullptr);
}

TEST(CidTree, CollapsingHidesRowsFromCountNumberAndWalk)
{
    BuiltTree t;
    t.Node(9010).SetExpanded(0); // nested group inside Injection
    // Collapsing 9010 hides 9011 and 9012: 38 - 2 = 36. Collapsing 9000 then hides its six
    // remaining descendants: 36 - 6 = 30. Collapsing 1000 hides its four rows: 30 - 4 = 26.
    EXPECT_EQ(t.root.CountRows(), 36);
    t.Node(9000).SetExpanded(0);
    EXPECT_EQ(t.root.CountRows(), 30);
    t.Node(1000).SetExpanded(0);
    EXPECT_EQ(t.root.CountRows(), 26);

    int counter = 0;
    // NumberRows gives visible rows 0-based indexes in walk order and leaves the counter at the
    // row count. For example, 1000 is 0, 1090 is 1, 1100 and its six rows take 2..8, and so on
    // until 9000 reaches 22.
    t.root.NumberRows(counter);
    EXPECT_EQ(counter, 26);
    EXPECT_EQ(t.Node(1000).RowIndex(), 0);
    EXPECT_EQ(t.Node(1090).RowIndex(), 1);
    EXPECT_EQ(t.Node(9000).RowIndex(), 22);
    EXPECT_EQ(t.Node(9200).RowIndex(), 23);
    EXPECT_EQ(t.Node(9212).RowIndex(), 25);
    EXPECT_EQ(t.root.FindRow(23)->DefId(), 9200);
    // Index 26 is one past the last visible row, so no row is found.
    EXPECT_EQ(t.root.FindRow(26), nullptr);

    const auto rows = VisibleRows(t.root);
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(rows[22], IdDepth(9000, 0));
    EXPECT_EQ(rows[23], IdDepth(9200, 0));

    // Finding by id goes through collapsed groups too.
    EXPECT_EQ(t.root.FindNode(9022)->DefId(), 9022);
    EXPECT_EQ(t.root.FindNode(4711), nullptr);

    // Expanding the outer group again shows the inner one still collapsed.
    t.Node(9000).SetExpanded(1);
    // Expanding 9000 shows its six rows again (30 + 6 = 32), but 9010 keeps its own collapsed
    // flag, so 9011 and 9012 stay hidden.
    EXPECT_EQ(t.root.CountRows(), 32);
}

TEST(CidTree, WalkReportsWhichLevelsHaveLaterSiblings)
{
    BuiltTree t;
    struct Seen {
        int id;
        std::vector<char> later;
    };
    std::vector<Seen> seen;
    ForEachVisibleRow(t.root, [&](const CIDRowVisit &v) {
        seen.push_back({v.node->DefId(), v.laterSibling});
        // laterSibling holds one entry per level from the top down to the row itself. Each entry
        // is nonzero when the ancestor at that level, or the row, has a later sibling.
        EXPECT_EQ(int(v.laterSibling.size()), v.depth + 1);
        // Returning false stops the walk after this row has been recorded. 9022 is the 33rd row
        // (index 32), so exactly 33 rows are seen.
        return v.node->DefId() != 9022; // stop the walk there
    });
    ASSERT_EQ(seen.back().id, 9022);
    EXPECT_EQ(seen.back().later, (std::vector<char>{1, 1, 0})); // 9000, 9020 have later siblings
    EXPECT_EQ(seen[1].id, 1010);
    EXPECT_EQ(seen[1].later, (std::vector<char>{1, 1}));
    EXPECT_EQ(seen[4].id, 1031);
    EXPECT_EQ(seen[4].later, (std::vector<char>{1, 0}));
    EXPECT_EQ(seen.size(), 33u);
}

TEST(CidTree, NamesFollowTheLanguageWithEnglishFallback)
{
    BuiltTree t;
    struct Case {
        int id;
        int language;
        const char *name;
    };
    const Case cases[] = {
        {1160, 0, "Speed"},         {1160, 1, "Geschwindigkeit"}, {1160, 2, "Vitesse"},
        {1160, 3, "Rychlost"},      {1020, 1, "TPS"},             {1000, 2, "Basic"},
        {1000, 3, "Základní"},      {9200, 1, "Vorzündung"},      {9200, 3, "Předstih"},
        {3070, 3, "Omezovač zpožděním zážehu"}, {9011, 3, "1A"},
    };
    for (const Case &c : cases) {
        // SetNames sets the given language on the whole tree. Language index 0 is English, 1
        // German, 2 French and 3 Czech, as the expected names show.
        t.root.SetNames(c.language);
        EXPECT_EQ(t.Node(c.id).Name(), QString::fromUtf8(c.name)) << c.id << " in " << c.language;
    }
    // The last language given holds for every row, also inside collapsed groups.
    t.Node(9000).SetExpanded(0);
    t.root.SetNames(1);
    // Rows inside a collapsed group are renamed as well.
    EXPECT_EQ(t.Node(9010).Name(), QStringLiteral("Einspritzzeit A"));
    EXPECT_EQ(t.Node(1170).Name(), QStringLiteral("Gang"));
}

TEST(CidTicks, FirstToggleSpreadsToAllBoxesOfUntouchedRowsSecondOnlyToTheBox)
{
    BuiltTree t;
    CIDNode &basic = t.Node(1000);
    CIDNode &rpm = t.Node(1010);

    // Toggling column 2 of an untouched row turns it on and copies that new state into columns
    // 1..3. Column 0 is left alone.
    rpm.ToggleTick(2);                 // first toggle of the row: all three boxes
    EXPECT_EQ(rpm.Ticks(), (std::array<int, 4>{0, 1, 1, 1}));
    rpm.ToggleTick(3);                 // second toggle on the same row: only Indicator
    EXPECT_EQ(rpm.Ticks(), (std::array<int, 4>{0, 1, 1, 0}));
    EXPECT_EQ(rpm.Touched(), 1);

    // Toggling a group spreads to its descendants. Untouched rows take the new state in all three
    // boxes, and touched rows take only the clicked column, which is already 1 for 1010 here.
    basic.ToggleTick(1);               // group, untouched: all its boxes and the untouched rows below
    EXPECT_EQ(basic.Ticks(), (std::array<int, 4>{0, 1, 1, 1}));
    EXPECT_EQ(t.Node(1020).Ticks(), (std::array<int, 4>{0, 1, 1, 1}));
    EXPECT_EQ(t.Node(1031).Ticks(), (std::array<int, 4>{0, 1, 1, 1}));
    // The touched row only takes the clicked column.
    EXPECT_EQ(rpm.Ticks(), (std::array<int, 4>{0, 1, 1, 0}));
    EXPECT_EQ(t.Node(1020).Touched(), 0);

    // Basic's column 2 goes from 1 to 0. 1020 is still untouched, because spreading does not mark
    // it, so all three of its boxes become 0. rpm is touched, so it loses only column 2.
    basic.ToggleTick(2);               // now touched: only column 2, here and below
    EXPECT_EQ(basic.Ticks(), (std::array<int, 4>{0, 1, 0, 1}));
    EXPECT_EQ(t.Node(1020).Ticks(), (std::array<int, 4>{0, 0, 0, 0})); // untouched: all three follow
    EXPECT_EQ(rpm.Ticks(), (std::array<int, 4>{0, 1, 0, 0}));

    // Clearing the touched flags makes the next toggle spread again.
    t.root.ClearTouched();
    // With the flag cleared, rpm's label goes 1 → 0 and that state spreads to all three boxes,
    // giving all zeros.
    rpm.ToggleTick(1);
    EXPECT_EQ(rpm.Ticks(), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(CidTicks, PartialTurnsOffWithEverythingBelow)
{
    BuiltTree t;
    CIDNode &inj = t.Node(9000);
    t.Node(9011).ToggleTick(2);
    // AggregateTick writes the combined state into each group. One on row among off siblings makes
    // both 9010 and 9000 partial.
    t.root.AggregateTick(2);
    EXPECT_EQ(inj.Ticks()[2], CIDTickPartial);
    EXPECT_EQ(t.Node(9010).Ticks()[2], CIDTickPartial);
    // Without clearing, 9011 would still be touched and would lose only column 2, keeping its
    // other boxes on. Clearing lets the toggle wipe every box below.
    t.root.ClearTouched();
    inj.ToggleTick(2);
    ForEachVisibleRow(inj, [](const CIDRowVisit &v) {
        EXPECT_EQ(v.node->Ticks(), (std::array<int, 4>{0, 0, 0, 0})) << v.node->DefId();
        return true;
    });
    EXPECT_EQ(inj.Ticks()[2], CIDTickOff);
}

TEST(CidTicks, GroupsCombineValueAndIndicatorButNeverTheLabel)
{
    struct Case {
        const char *what;
        std::vector<int> childValues; // Ticks[2] of 1010, 1020, 1030, 1031
        int expected;
    };
    const Case cases[] = {
        {"all off", {0, 0, 0, 0}, CIDTickOff},
        {"all on", {1, 1, 1, 1}, CIDTickOn},
        {"on after off", {0, 1, 1, 1}, CIDTickPartial},
        {"off after on", {1, 1, 1, 0}, CIDTickPartial},
        {"off, on, off again stays partial", {0, 1, 0, 0}, CIDTickPartial},
    };
    const int ids[] = {1010, 1020, 1030, 1031};
    // A fresh tree for each case, so earlier states cannot leak in. Any mix of on and off gives
    // partial, whatever the order.
    for (const Case &c : cases) {
        BuiltTree t;
        for (int i = 0; i < 4; ++i)
            SetBox(t.Node(ids[i]), 2, c.childValues[size_t(i)]);
        t.root.AggregateTick(2);
        EXPECT_EQ(t.Node(1000).Ticks()[2], c.expected) << c.what;
    }

    // A nested group passes its state up: on when all is on, else partial.
    BuiltTree t;
    SetBox(t.Node(9011), 3, 1);
    for (int id : {9012, 9021, 9022, 9030, 9040})
        SetBox(t.Node(id), 3, 1);
    // 9020's column comes from 9021 and 9022, not from its own box. With every leaf on, both
    // nested groups and 9000 come out on.
    t.root.AggregateTick(3);
    EXPECT_EQ(t.Node(9010).Ticks()[3], CIDTickOn);
    EXPECT_EQ(t.Node(9000).Ticks()[3], CIDTickOn);
    // One leaf off turns 9010 partial, and the partial passes up into 9000.
    SetBox(t.Node(9012), 3, 0);
    t.root.AggregateTick(3);
    EXPECT_EQ(t.Node(9010).Ticks()[3], CIDTickPartial);
    EXPECT_EQ(t.Node(9000).Ticks()[3], CIDTickPartial);

    // The Label column is the group's own: never combined, never partial.
    SetBox(t.Node(1010), 1, 1);
    // Column 1 is never combined, so the root returns 0 and 1000's label stays 0 although 1010's
    // label is on.
    EXPECT_EQ(t.root.AggregateTick(1), 0);
    EXPECT_EQ(t.Node(1000).Ticks()[1], 0);
    // A row without children gives its own state.
    EXPECT_EQ(t.Node(1010).AggregateTick(2), t.Node(1010).Ticks()[2]);
}

TEST(CidTicks, ColumnZeroSwitchesTheWholeSubtreeWhateverIsTouched)
{
    BuiltTree t;
    CIDNode &ext = t.Node(1100);
    t.Node(1110).ToggleTick(1); // touched
    // SwitchRow sets columns 1..3 on the node and on every descendant, including 1110, which was
    // touched. Rows outside the subtree keep 0.
    ext.SwitchRow(true);
    ForEachVisibleRow(t.root, [&](const CIDRowVisit &v) {
        // A row counts as inside when it is ext itself or when FindNode from ext returns that very
        // node.
        const bool inside = v.node == &ext || ext.FindNode(v.node->DefId()) == v.node;
        const int want = inside ? 1 : 0;
        EXPECT_EQ(v.node->Ticks()[1], want) << v.node->DefId();
        EXPECT_EQ(v.node->Ticks()[2], want) << v.node->DefId();
        EXPECT_EQ(v.node->Ticks()[3], want) << v.node->DefId();
        return true;
    });
    ext.SwitchRow(false);
    EXPECT_EQ(t.Node(1110).Ticks(), (std::array<int, 4>{0, 0, 0, 0}));

    // Columns outside 0..3 change nothing.
    ext.ToggleTick(4);
    ext.ToggleTick(-1);
    EXPECT_EQ(ext.Ticks(), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(CidTree, NavigateRowHoldsToTheEnds)
{
    BuiltTree t;
    CIDNode &first = t.Node(1000);
    struct Case {
        CIDNode *from;
        int delta;
        int expectedId;
    };
    const Case cases[] = {
        {nullptr, 0, 1000},        {nullptr, -5, 1000},      {nullptr, 1, 1010},
        {&first, 1, 1010},         {&first, -1, 1000},       {&t.Node(9200), 1, 9211},
        {&t.Node(9212), 1, 9212},  {&t.Node(9200), 17, 9212}, {&t.Node(1020), -17, 1000},
        {&t.Node(3000), 10, 9011},
    };
    for (const Case &c : cases) {
        // NavigateRow moves by delta through visible rows and stops at the first and last rows.
        // With no start, it counts from the first row. For example, 3000 is visible row 18, and 18
        // + 10 = 28 is 9011. From 9200, 17 steps run past the end and stop at 9212.
        CIDNode *got = CIDNode::NavigateRow(t.root, c.from, c.delta);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->DefId(), c.expectedId) << (c.from ? c.from->DefId() : 0) << " by " << c.delta;
    }
    CIDNode empty;
    // A tree with no rows gives null whatever the delta.
    EXPECT_EQ(CIDNode::NavigateRow(empty, nullptr, 0), nullptr);
    EXPECT_EQ(CIDNode::NavigateRow(empty, nullptr, 3), nullptr);
}

TEST(CidCaller, InitialTicksComeFromTheLayoutAndCollapsedRowsKeepTheirs)
{
    BuiltTree t;
    t.Node(9020).SetTicks({0, 1, 1, 1});
    t.Node(9021).SetTicks({0, 1, 0, 1});
    t.Node(9020).SetExpanded(0);
    t.Node(1010).SetTicks({1, 1, 1, 1});

    // The layout has a label and an indicator of RPM, a value of TPS.
    InitRowTicks(t.root, [](int id) {
        if (id == 1010)
            return 2 | 8;
        if (id == 1020)
            return 4;
        return 0;
    });
    // Column 0 is cleared even though 1010 had it set, and the result is kept as TicksBefore for
    // the later comparison.
    EXPECT_EQ(t.Node(1010).Ticks(), (std::array<int, 4>{0, 1, 0, 1}));
    EXPECT_EQ(t.Node(1010).TicksBefore(), t.Node(1010).Ticks());
    EXPECT_EQ(t.Node(1020).Ticks(), (std::array<int, 4>{0, 0, 1, 0}));
    // 9020 is visible, so it takes the callback's 0. 9021 is hidden, so it is not set and keeps
    // its own ticks.
    EXPECT_EQ(t.Node(9020).Ticks(), (std::array<int, 4>{0, 0, 0, 0})); // visible itself
    EXPECT_EQ(t.Node(9021).Ticks(), (std::array<int, 4>{0, 1, 0, 1})); // inside the collapsed group
}

TEST(CidCaller, ChangesCountLabelsEverywhereAndValuesOnlyOnLeaves)
{
    BuiltTree t;
    InitRowTicks(t.root, [](int id) { return id == 1020 ? 2 | 4 | 8 : 0; });
    t.Node(1000).SetTicks({0, 1, 1, 2});  // group: label counts, value/indicator do not
    t.Node(1010).SetTicks({0, 0, 1, 0});
    t.Node(1020).SetTicks({0, 1, 0, 0});  // value and indicator cleared
    t.Node(9010).SetExpanded(1);
    t.Node(9011).SetTicks({0, 0, 0, 1});
    t.Node(9000).SetExpanded(0);          // 9011 is now hidden: not read

    // Only visible rows are compared against TicksBefore, in walk order and with their depth.
    // newKinds holds the bits that came on and clearedKinds the bits that went off. On group 1000,
    // only the label bit counts, so its value box and its partial indicator add nothing.
    const auto changes = CollectTickChanges(t.root);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].node->DefId(), 1000);
    EXPECT_EQ(changes[0].depth, 0);
    EXPECT_EQ(changes[0].newKinds, 2);
    EXPECT_EQ(changes[0].clearedKinds, 0);
    EXPECT_EQ(changes[1].node->DefId(), 1010);
    EXPECT_EQ(changes[1].depth, 1);
    EXPECT_EQ(changes[1].newKinds, 4);
    EXPECT_EQ(changes[2].node->DefId(), 1020);
    EXPECT_EQ(changes[2].newKinds, 0);
    // 1020 started as 2 | 4 | 8 and now has only its label, so 4 | 8 are reported as cleared.
    EXPECT_EQ(changes[2].clearedKinds, 4 | 8);
}

TEST(CidTree, FreeingLeavesAnEmptyRoot)
{
    BuiltTree t;
    // FreeCIDNode removes every child and leaves the root itself usable and empty.
    FreeCIDNode(t.root);
    EXPECT_EQ(t.root.ChildCount(), 0);
    EXPECT_EQ(t.root.CountRows(), 0);
    EXPECT_TRUE(VisibleRows(t.root).empty());
}

} // namespace
