// The picker's list without its widget: clicks, keys, the wheel, the scroll
// bar and the timer's follow-up, on the tree of the live-value table.
#include "extmonitor/cidlist_core.h"
#include "link/live_values.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The list as the dialog lays it out for a 600 x 400 client area: 17 whole
// rows fit below the header.
// Counts the pictures the list hands to the screen (each redraw).
struct PresentingList : CIDListCore {
    int presented = 0;
    void Present() override { ++presented; }
};

struct ListFixture : ::testing::Test {
    PresentingList list;
    void SetUp() override
    {
        list.SetListSize(560, 342);
        list.Root().SetNames(0);
        list.UpdateScrollBar();
        list.Redraw();
    }
    CIDNode &Node(int id) { return *list.Root().FindNode(id); }
    void Click(int x, int y) { list.HandleMouse(CIDMouseMessage::LeftDown, x, y); list.HandleMouse(CIDMouseMessage::LeftUp, x, y); }
    int Focused() const { return list.FocusedNode() ? list.FocusedNode()->DefId() : 0; }
};

TEST_F(ListFixture, GeometryFollowsTheListSize)
{
    EXPECT_EQ(list.FirstRowTop(), 23);
    EXPECT_EQ(list.RowRight(), 546);
    EXPECT_EQ(list.RowsHeight(), 317);
    EXPECT_EQ(list.BoxCentreX(0, 1), 210);
    EXPECT_EQ(list.BoxCentreX(1, 1), 220);
    EXPECT_EQ(list.BoxCentreX(0, 3), 310);
    EXPECT_EQ(list.BoxCentreX(2, 2), 280);

    // The list never grows past its off-screen picture, nor below nothing.
    list.SetListSize(1000, 2000);
    EXPECT_EQ(list.Width(), 600);
    EXPECT_EQ(list.Height(), 800);
    list.SetListSize(-5, -5);
    EXPECT_EQ(list.Width(), 0);
    EXPECT_EQ(list.Height(), 0);
    EXPECT_EQ(list.Dirty(), 1);
}

TEST_F(ListFixture, ClicksFocusExpandAndTick)
{
    // Row 1 (RPM) is at y 41..58; a click on its name focuses it only.
    Click(100, 45);
    EXPECT_EQ(Focused(), 1010);
    EXPECT_EQ(list.Dirty(), 1);
    EXPECT_EQ(Node(1010).Ticks(), (std::array<int, 4>{0, 0, 0, 0}));

    // The expand box of "Basic" (row 0) collapses it and moves the focus there.
    Click(15, 32);
    EXPECT_EQ(Focused(), 1000);
    EXPECT_EQ(Node(1000).Expanded(), 0);
    EXPECT_EQ(list.Root().CountRows(), 34);
    EXPECT_EQ(list.ScrollBar().Max(), 34 - 17);
    Click(21, 38); // the far corner of the box
    EXPECT_EQ(Node(1000).Expanded(), 1);
    Click(22, 38); // just outside
    EXPECT_EQ(Node(1000).Expanded(), 1);

    // RPM's Value box: the first click switches all three of its boxes, and
    // the group's combined boxes turn partial; its Label stays its own.
    Click(270, 50);
    EXPECT_EQ(Focused(), 1010);
    EXPECT_EQ(Node(1010).Ticks(), (std::array<int, 4>{0, 1, 1, 1}));
    EXPECT_EQ(Node(1000).Ticks(), (std::array<int, 4>{0, 0, 2, 2}));
    // A second click on the same row toggles only the box clicked (edge at cx + 7).
    Click(277, 57);
    EXPECT_EQ(Node(1010).Ticks(), (std::array<int, 4>{0, 1, 0, 1}));
    Click(278, 50); // one pixel past the box: nothing
    EXPECT_EQ(Node(1010).Ticks(), (std::array<int, 4>{0, 1, 0, 1}));
}

TEST_F(ListFixture, TheThinBoxesOfAGroupReactLikeTheOthers)
{
    Click(260, 32); // "Basic", Value column
    for (int id : {1000, 1010, 1020, 1030, 1031})
        EXPECT_EQ(Node(id).Ticks(), (std::array<int, 4>{0, 1, 1, 1})) << id;
    EXPECT_EQ(Node(1100).Ticks(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(list.Root().Ticks()[2], CIDTickPartial);
}

TEST_F(ListFixture, ADoubleClickTogglesOnce)
{
    list.HandleMouse(CIDMouseMessage::LeftDown, 270, 50);
    list.HandleMouse(CIDMouseMessage::LeftUp, 270, 50);
    list.HandleMouse(CIDMouseMessage::LeftDouble, 270, 50);
    list.HandleMouse(CIDMouseMessage::LeftUp, 270, 50);
    EXPECT_EQ(Node(1010).Ticks()[2], CIDTickOn);
    EXPECT_EQ(list.PointerX(), 270);
    EXPECT_EQ(list.PointerY(), 50);
    // Moves only record the pointer.
    list.HandleMouse(CIDMouseMessage::Move, 5, 6);
    EXPECT_EQ(list.PointerX(), 5);
    EXPECT_EQ(list.PointerY(), 6);
    EXPECT_EQ(Node(1010).Ticks()[2], CIDTickOn);
}

TEST_F(ListFixture, ARowScrolledOffAboveTakesNoClicksThroughTheHeader)
{
    list.ScrollBarMoved(1);
    list.Tick();
    // Row 0 would lie at y 5..22, behind the header; its Label box at 210, 14.
    Click(210, 14);
    EXPECT_EQ(Node(1000).Ticks(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(list.FocusedNode(), nullptr);
    // Row 1 is now the first row shown, at y 23.
    Click(220, 32);
    EXPECT_EQ(Focused(), 1010);
    EXPECT_EQ(Node(1010).Ticks(), (std::array<int, 4>{0, 1, 1, 1}));
}

TEST(CidListEmpty, AnEmptyTreeIgnoresClicksAndKeysAndDisablesTheBar)
{
    LiveValueDef notFound{};
    notFound.Lng = CLngStr{0, "?", nullptr, nullptr, nullptr};
    CIDListCore list(&notFound, 1);
    list.SetListSize(560, 342);
    list.Redraw();
    list.HandleMouse(CIDMouseMessage::LeftDown, 210, 32);
    for (Key key : {Key::Down, Key::End, Key::Home, Key::Insert, Key::Space, Key::PageDown})
        EXPECT_TRUE(list.HandleKey(key));
    EXPECT_EQ(list.FocusedNode(), nullptr);
    EXPECT_EQ(list.Dirty(), 0);
    list.ScrollBarMoved(3);
    list.UpdateScrollBar();
    EXPECT_FALSE(list.ScrollBar().Enabled());
    EXPECT_EQ(list.ScrollBar().Position(), 0);
    list.Redraw(); // nothing to draw but the frame
    EXPECT_EQ(list.Dirty(), 0);
}

TEST(CidScrollBar, WithoutRowsTheBarIsDisabledAtTheTop)
{
    CIDScrollBarState bar;
    bar.Fit(20, 10, 3);
    ASSERT_TRUE(bar.Enabled());
    ASSERT_EQ(bar.Position(), 3);
    bar.Fit(0, 17, 3);
    EXPECT_FALSE(bar.Enabled());
    EXPECT_EQ(bar.Position(), 0);
}

TEST_F(ListFixture, KeysMoveTheFocusAndKeepItInView)
{
    struct Case {
        const char *what;
        int focusId;       // 0: no focused row
        int collapseId;    // 0: none
        int scrollTop;
        Key key;
        int expectedId;
        int expectedScrollTop;
    };
    const Case cases[] = {
        {"Down without focus lands on the second row", 0, 0, 0, Key::Down, 1010, 0},
        {"Up without focus keeps the first row", 0, 0, 0, Key::Up, 1000, 0},
        {"Right without focus", 0, 0, 0, Key::Right, 1010, 0},
        {"Left does not collapse", 1010, 0, 0, Key::Left, 1000, 0},
        {"Right does not expand, it moves down", 1000, 0, 0, Key::Right, 1010, 0},
        {"Page Down near the end stops at the last row", 9211, 0, 21, Key::PageDown, 9212, 21},
        {"Page Down scrolls a page", 1000, 0, 0, Key::PageDown, 1240, 1},
        {"Page Up near the top stops at the first row", 1020, 0, 0, Key::PageUp, 1000, 0},
        {"End with the last group expanded", 1000, 0, 0, Key::End, 9212, 21},
        {"End with the last group collapsed", 1000, 9200, 0, Key::End, 9200, 19},
        {"Home scrolls back to the top", 9212, 0, 21, Key::Home, 1000, 0},
        {"Up above the rows shown scrolls up", 1110, 0, 10, Key::Up, 1100, 6},
    };
    for (const Case &c : cases) {
        CIDListCore l;
        l.SetListSize(560, 342);
        l.UpdateScrollBar();
        l.SetFocusedNode(c.focusId ? l.Root().FindNode(c.focusId) : nullptr);
        if (c.collapseId)
            l.Root().FindNode(c.collapseId)->SetExpanded(0);
        l.ScrollBarMoved(c.scrollTop);
        l.Tick();
        EXPECT_TRUE(l.HandleKey(c.key)) << c.what;
        ASSERT_NE(l.FocusedNode(), nullptr) << c.what;
        EXPECT_EQ(l.FocusedNode()->DefId(), c.expectedId) << c.what;
        EXPECT_EQ(l.ScrollTop(), c.expectedScrollTop) << c.what;
        EXPECT_EQ(l.ScrollBar().Position(), l.ScrollTop()) << c.what;
        EXPECT_EQ(l.Dirty(), 1) << c.what;
        EXPECT_EQ(l.Root().FindNode(1000)->Expanded(), 1) << c.what;
    }
}

TEST_F(ListFixture, OtherKeysAreIgnored)
{
    for (int key : {0, 9, 13, 27, 65, 41, 47, 112}) {
        EXPECT_FALSE(list.HandleKey(Key(key))) << key;
        EXPECT_EQ(list.FocusedNode(), nullptr) << key;
        EXPECT_EQ(list.Dirty(), 0) << key;
    }
}

TEST_F(ListFixture, SpaceTogglesTheFocusedRowAndTheBarFollows)
{
    list.SetFocusedNode(&Node(3000));
    list.HandleKey(Key::Space);
    EXPECT_EQ(Node(3000).Expanded(), 0);
    EXPECT_EQ(list.Root().CountRows(), 31);
    EXPECT_EQ(list.ScrollBar().Max(), 31 - 17);
    list.HandleKey(Key::Space);
    EXPECT_EQ(Node(3000).Expanded(), 1);
    EXPECT_EQ(list.ScrollBar().Max(), 21);
    // On a row without children nothing visible changes.
    list.SetFocusedNode(&Node(3010));
    list.HandleKey(Key::Space);
    EXPECT_EQ(list.Root().CountRows(), 38);
    EXPECT_EQ(Focused(), 3010);
}

TEST_F(ListFixture, InsertAndDeleteSwitchTheWholeRowAndItsSubtree)
{
    Click(270, 158); // "TW" (row 7): touched, its boxes on
    EXPECT_EQ(Node(1110).Touched(), 1);
    list.SetFocusedNode(&Node(1100));
    list.HandleKey(Key::Insert);
    for (int id : {1100, 1110, 1120, 1130, 1150, 1160, 1170})
        EXPECT_EQ(Node(id).Ticks(), (std::array<int, 4>{1, 1, 1, 1})) << id;
    EXPECT_EQ(Node(1000).Ticks(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(list.Root().Ticks()[3], CIDTickPartial);
    list.HandleKey(Key::Delete);
    for (int id : {1100, 1110, 1120, 1130, 1150, 1160, 1170})
        EXPECT_EQ(Node(id).Ticks(), (std::array<int, 4>{0, 0, 0, 0})) << id;
    EXPECT_EQ(list.Root().Ticks()[3], CIDTickOff);
}

TEST_F(ListFixture, TheWheelMovesOneRowAndNothingWhileAButtonIsHeld)
{
    EXPECT_EQ(list.ScrollBar().Max(), 21);
    EXPECT_EQ(list.HandleMouse(CIDMouseMessage::Wheel, 0, 0, -120), 1);
    EXPECT_EQ(list.ScrollBar().Position(), 1);
    EXPECT_EQ(list.HandleMouse(CIDMouseMessage::Wheel, 0, 0, -360), 1); // one row, whatever the delta
    EXPECT_EQ(list.ScrollBar().Position(), 2);
    EXPECT_EQ(list.HandleMouse(CIDMouseMessage::Wheel, 0, 0, -120, true), 1);
    EXPECT_EQ(list.ScrollBar().Position(), 2);
    list.HandleMouse(CIDMouseMessage::Wheel, 0, 0, 120);
    list.HandleMouse(CIDMouseMessage::Wheel, 0, 0, 120);
    list.HandleMouse(CIDMouseMessage::Wheel, 0, 0, 120);
    EXPECT_EQ(list.ScrollBar().Position(), 0);
    for (int i = 0; i < 40; ++i)
        list.Wheel(-120);
    EXPECT_EQ(list.ScrollBar().Position(), 21);

    // The list follows at the next tick, redraws and takes the focus.
    EXPECT_EQ(list.ScrollTop(), 0);
    EXPECT_FALSE(list.HasInputFocus());
    list.Tick();
    EXPECT_EQ(list.ScrollTop(), 21);
    EXPECT_EQ(list.Dirty(), 0);
    EXPECT_TRUE(list.HasInputFocus());
}

TEST_F(ListFixture, TheBarMatchesTheRowsAndTheSpaceForThem)
{
    EXPECT_TRUE(list.ScrollBar().Enabled());
    EXPECT_EQ(list.ScrollBar().Min(), 0);
    EXPECT_EQ(list.ScrollBar().PageSize(), 17);
    EXPECT_EQ(list.ScrollBar().LargeChange(), 17);
    EXPECT_EQ(list.ScrollBar().SmallChange(), 1);

    // Collapsing below the scrolled position pulls the bar back; the next
    // tick pulls the list after it.
    list.ScrollBarMoved(21);
    list.Tick();
    list.UpdateScrollBar();
    EXPECT_EQ(list.ScrollBar().Position(), 21);
    Node(3000).SetExpanded(0);
    Node(9000).SetExpanded(0);
    list.UpdateScrollBar();
    EXPECT_EQ(list.ScrollBar().Max(), 23 - 17);
    EXPECT_EQ(list.ScrollBar().Position(), 6);
    list.Tick();
    EXPECT_EQ(list.ScrollTop(), 6);

    // Less than one row of room: every row is a position, one row a step.
    list.SetListSize(560, 40);
    list.ScrollBarMoved(0);
    list.Tick();
    list.UpdateScrollBar();
    EXPECT_EQ(list.ScrollBar().PageSize(), 0);
    EXPECT_EQ(list.ScrollBar().LargeChange(), 1);
    EXPECT_EQ(list.ScrollBar().Max(), 22);
}

TEST_F(ListFixture, AnIdleTickDoesNothing)
{
    list.Redraw();
    const QImage before = list.OffScreen().copy();
    const int presented = list.presented;
    list.Tick();
    EXPECT_EQ(list.presented, presented); // not drawn again
    list.MarkDirty();
    list.Tick();
    EXPECT_EQ(list.presented, presented + 1);
    EXPECT_EQ(list.OffScreen().copy(0, 0, 560, 342), before.copy(0, 0, 560, 342));
}

} // namespace
