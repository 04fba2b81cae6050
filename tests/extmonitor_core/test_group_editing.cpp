// Layout editing in a group: selection by click, Ctrl-click and rubber band,
// moving by mouse and keys within the group, resizing by handle and by
// Shift+arrows within the limits and the aspect, Tab focus, hover and cursor.
#include "mon_test_support.h"
#include "test_monfile_support.h"

#include "extmonitor/core/mon_items.h"
#include "platform/key_codes.h"

#include <gtest/gtest.h>

namespace {

// A group at (0, 0) 300 x 200 in edit mode with the pointer driven like the
// window drives it.
struct Editor {
    // The group is a member and is destroyed with the editor, so every item added to it lives
    // exactly as long as one test.
    CMyGroup g;
    Editor()
    {
        Place(g, 0, 0, 300, 200);
        // Every test starts in edit mode; tests that need the normal mode switch it off after
        // construction with SetEditMode(0).
        g.SetEditMode(1);
    }
    BoxItem *Add(int l, int t, int w, int h)
    {
        // The group adopts the item on Insert and deletes it later (see
        // DestructorDeletesEveryItem), so the raw new is never freed here.
        auto *it = new BoxItem;
        Place(*it, l, t, w, h);
        g.Insert(it);
        return it;
    }
    void Move(int x, int y, bool shiftKey = false, bool ctrlKey = false)
    {
        // Modifiers are handed over before the pointer, so the MouseMove that follows sees the
        // keys held for this step; a later call with the defaults releases them again.
        g.TakeKeys(shiftKey, ctrlKey);
        g.TakePointer(x, y);
        g.MouseMove();
    }
    void Down(int x, int y, int button = 1, bool ctrlKey = false)
    {
        // The pointer is moved to the press point first, so hover, handle and cursor state are
        // current when Press decides what the click hits.
        Move(x, y, false, ctrlKey);
        g.Press(button);
    }
    void Up(int x, int y)
    {
        Move(x, y);
        g.MouseUp();
    }
    void Drag(int x0, int y0, int x1, int y1, bool ctrlKey = false)
    {
        // Ctrl is held for the press and the move but not for the release, because Up goes through
        // Move with its defaults.
        Down(x0, y0, 1, ctrlKey);
        Move(x1, y1, false, ctrlKey);
        Up(x1, y1);
    }
    void Key(int key, bool shiftKey = false)
    {
        // Ctrl is always passed as 0, so key tests can vary only Shift.
        g.TakeKeys(shiftKey, 0);
        g.KeyDown(key);
    }
};

// Focus and selection follow the click: a plain click replaces the selection, a Ctrl-click adds to
// it and moves the focus to the new item.
TEST(GroupClick, PlainClickSelectsOneCtrlClickAdds)
{
    Editor e;
    BoxItem *a = e.Add(10, 10, 30, 20);
    BoxItem *b = e.Add(100, 10, 30, 20);
    e.Down(20, 20);
    e.Up(20, 20);
    EXPECT_EQ(e.g.focused(), a);
    EXPECT_EQ(a->selected(), 1);

    // Ctrl is held on the press only; the selection count then shows both a and b.
    e.Down(110, 20, 1, true);
    e.Up(110, 20);
    EXPECT_EQ(e.g.focused(), b);
    EXPECT_EQ(a->selected(), 1);
    EXPECT_EQ(b->selected(), 1);
    EXPECT_EQ(e.g.selCount(), 2);

    // a plain click on an unselected item drops the rest
    BoxItem *c = e.Add(200, 10, 30, 20);
    e.Down(210, 20);
    e.Up(210, 20);
    EXPECT_EQ(e.g.focused(), c);
    EXPECT_EQ(a->selected() + b->selected(), 0);
    EXPECT_EQ(e.g.selCount(), 1);
}

// In normal mode the press and release still reach the item, which the spy records as "down" and
// "up", but no selection or move is started.
TEST(GroupClick, OutsideEditModeAClickFocusesWithoutSelecting)
{
    std::vector<std::string> log;
    Editor e;
    e.g.SetEditMode(0);
    auto *s = new SpyItem(&log);
    Place(*s, 10, 10, 30, 20);
    e.g.Insert(s);
    e.Down(20, 20);
    e.Up(20, 20);
    EXPECT_EQ(e.g.focused(), s);
    EXPECT_EQ(s->selected(), 0);
    EXPECT_EQ(s->moving(), 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "down"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "up"), log.end());
}

// A press on any selected item drags every selected item by the same offset while the focus stays
// where it was.
TEST(GroupMove, PressOnASelectedItemDragsTheWholeSelection)
{
    Editor e;
    BoxItem *a = e.Add(10, 10, 30, 20);
    BoxItem *b = e.Add(100, 50, 30, 20);
    e.Down(20, 20);
    e.Up(20, 20);
    e.Down(110, 60, 1, true);
    e.Up(110, 60);
    ASSERT_EQ(e.g.focused(), b);
    // The offset is (25, 10): a goes from (10, 10) to (35, 20) and b from (100, 50) to (125, 60).
    e.Drag(20, 20, 45, 30);  // on a, which is selected but not focused
    EXPECT_EQ(a->Left(), 35);
    EXPECT_EQ(a->Top(), 20);
    EXPECT_EQ(b->Left(), 125);
    EXPECT_EQ(b->Top(), 60);
    EXPECT_EQ(e.g.focused(), b);
    EXPECT_EQ(a->moving(), 0);
    EXPECT_EQ(e.g.cursor(), moncursor::SizeAll);
}

// The move is limited as a whole: the item with the least room sets the offset for every selected
// item.
TEST(GroupMove, TheSelectionStopsAtTheGroupEdgeTogether)
{
    Editor e;
    BoxItem *a = e.Add(5, 50, 30, 20);
    BoxItem *b = e.Add(100, 50, 30, 20);
    b->SetSelected(1);
    a->SetSelected(1);
    e.g.CountSelection();
    e.g.SetFocused(b);
    // Asked for -30 while a has only 5 to the left edge, so the offset becomes -5: a goes to 0 and
    // b from 100 to 95.
    e.Drag(110, 60, 80, 60);  // 30 to the left; a has 5 to go
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(b->Left(), 95);
    // Pushing down past the bottom edge: both stop at 200 - 20 - 50 = 130.
    e.Drag(100, 60, 100, 400);
    EXPECT_EQ(a->Top(), 180);
    EXPECT_EQ(b->Top(), 180);
}

// Containment is inclusive: an item whose edge lies on the band's edge still counts as inside.
TEST(GroupBand, BandSelectsItemsWhollyInsideWithEdgesCounting)
{
    Editor e;
    BoxItem *inside = e.Add(50, 50, 20, 20);
    BoxItem *touching = e.Add(100, 50, 20, 20);  // right edge on the band
    BoxItem *across = e.Add(110, 100, 20, 20);
    // From bottom-right to top-left; the corners are ordered first.
    e.Drag(120, 90, 50, 50);
    // On release the band is no longer active, yet its ordered corners stay readable, as the
    // checks below show.
    EXPECT_EQ(e.g.bandActive(), 0);
    EXPECT_EQ(inside->selected(), 1);
    EXPECT_EQ(touching->selected(), 1);
    EXPECT_EQ(across->selected(), 0);
    EXPECT_EQ(e.g.selCount(), 2);
    // With no focus the last selected item in list order takes it.
    EXPECT_EQ(e.g.focused(), touching);
    EXPECT_EQ(e.g.bandX0(), 50);
    EXPECT_EQ(e.g.bandY1(), 90);
}

// A Ctrl-drag band adds to the selection; a plain one first drops what was selected.
TEST(GroupBand, CtrlBandAddsAPlainBandStartsAfresh)
{
    Editor e;
    BoxItem *a = e.Add(10, 10, 20, 20);
    BoxItem *b = e.Add(100, 100, 20, 20);
    e.Drag(5, 5, 40, 40);
    ASSERT_EQ(a->selected(), 1);
    e.Drag(95, 95, 130, 130, true);
    EXPECT_EQ(a->selected(), 1);
    EXPECT_EQ(b->selected(), 1);
    e.Drag(95, 95, 130, 130);
    EXPECT_EQ(a->selected(), 0);
    EXPECT_EQ(b->selected(), 1);
}

// A press on empty ground in edit mode starts a band; while dragging, its moving corner is clamped
// into the group's 300 x 200 rectangle.
TEST(GroupBand, BandCornerIsHeldInsideTheGroup)
{
    Editor e;
    e.Down(250, 150);
    // (500, -40) is clamped to (300, 0).
    e.Move(500, -40);
    EXPECT_EQ(e.g.bandX1(), 300);
    EXPECT_EQ(e.g.bandY1(), 0);
    EXPECT_EQ(e.g.cursor(), moncursor::Cross);
    EXPECT_NE(e.g.dirty() & DirtyGroup, 0);
}

// A right-button press on empty ground clears the focus without starting a band and paints at
// once, so the dirty flags set just before are cleared by that press.
TEST(GroupRightButton, EmptyGroundRemovesFocusAndRedrawsWithoutABand)
{
    Surface sf;
    Editor e;
    e.g.SetCanvas(&sf.canvas);
    BoxItem *a = e.Add(10, 10, 20, 20);
    e.Down(15, 15);
    e.Up(15, 15);
    ASSERT_EQ(e.g.focused(), a);
    e.g.ClearDirty();
    e.g.MarkDirty(DirtyGroup);
    // Button 2 is the right button.
    e.Down(200, 150, 2);
    EXPECT_EQ(e.g.focused(), nullptr);
    EXPECT_EQ(e.g.bandActive(), 0);
    EXPECT_EQ(e.g.dirty(), 0);  // drawn at once
    // The point hit lies on empty ground, so the pixel read is the group's own background.
    EXPECT_EQ(sf.At(200, 150), 0xFFFFFFu);
}

// A right-button press on a selected item only moves the focus to it; the selection of two stays
// and neither item starts moving.
TEST(GroupRightButton, OnASelectedItemKeepsTheSelectionAndStartsNoDrag)
{
    Editor e;
    BoxItem *a = e.Add(10, 10, 20, 20);
    BoxItem *b = e.Add(100, 10, 20, 20);
    b->SetSelected(1);
    a->SetSelected(1);
    e.g.CountSelection();
    e.Down(105, 15, 2);
    EXPECT_EQ(e.g.focused(), b);
    EXPECT_EQ(e.g.selCount(), 2);
    EXPECT_EQ(b->moving(), 0);
    EXPECT_EQ(a->moving(), 0);
}

// A handle press resizes only when exactly one item is selected and the pointer is over one of its
// handles; otherwise the press moves the selection.
TEST(GroupResize, StartsOnlyOnAHandleWithExactlyOneSelected)
{
    Editor e;
    BoxItem *a = e.Add(50, 50, 40, 30);
    BoxItem *b = e.Add(150, 50, 40, 30);
    e.Down(60, 60);
    e.Up(60, 60);
    // a spans (50, 50) to (90, 80), so (90, 80) is its bottom-right corner, handle 4.
    e.Move(90, 80);  // bottom-right handle of the focused a
    EXPECT_EQ(a->hoverHandle(), 4);
    EXPECT_EQ(e.g.cursor(), moncursor::SizeNWSE);
    // The press records the handle and the start size (40 x 30) as the reference for the resize.
    e.Down(90, 80);
    EXPECT_EQ(a->sizingHandle(), 4);
    EXPECT_EQ(a->ow(), 40);
    EXPECT_EQ(a->oh(), 30);
    // The offset from the press is (10, 15), so the size becomes 50 x 45; the release ends the
    // resize by resetting the handle to 0.
    e.Move(100, 95);
    e.Up(100, 95);
    EXPECT_EQ(a->Width(), 50);
    EXPECT_EQ(a->Height(), 45);
    EXPECT_EQ(a->sizingHandle(), 0);

    // With a second item selected the same press moves both.
    b->SetSelected(1);
    e.g.CountSelection();
    e.Move(100, 95);
    EXPECT_EQ(e.g.cursor(), moncursor::SizeAll);
    // With two selected, the same corner point moves both by 10: a from 50 to 60 and b from 150 to
    // 160, and a keeps its width of 50.
    e.Drag(100, 95, 110, 95);
    EXPECT_EQ(a->Width(), 50);
    EXPECT_EQ(a->Left(), 60);
    EXPECT_EQ(b->Left(), 160);
}

// Handles run clockwise from 1 at the top middle to 8 at the top left; x and y are offsets from
// the start geometry, nprable 0 keeps the aspect of the ow x oh reference, and maxh is 200 in
// every case.
TEST(GroupResize, HandleArithmetic)
{
    struct Case {
        const char *name;
        int nprable, ow, oh, handle, x, y;
        int l, t, w, h;  // start geometry
        int el, et, ew, eh;
    };
    const Case cases[] = {
        {"left handle past the right edge stops at minw", 1, 0, 0, 7, 60, 0,
         100, 50, 50, 30, 146, 50, 4, 30},
        {"kept aspect: the smaller ratio wins", 0, 80, 32, 4, 40, 4,
         100, 50, 80, 32, 100, 50, 90, 36},
        {"top-left moves both the left and top edges", 1, 0, 0, 8, -10, -5,
         100, 50, 50, 30, 90, 45, 60, 35},
        {"bottom-left moves the left and bottom edges", 1, 0, 0, 6, -10, 5,
         100, 50, 50, 30, 90, 50, 60, 35},
        {"top-right moves the top and right edges", 1, 0, 0, 2, 10, -5,
         100, 50, 50, 30, 100, 45, 60, 35},
        {"right edge held in the group", 1, 0, 0, 3, 500, 0,
         100, 50, 50, 30, 100, 50, 200, 30},
        {"top edge held in the group", 1, 0, 0, 1, 0, -500,
         100, 50, 50, 30, 100, 0, 50, 80},
        {"left edge held in the group", 1, 0, 0, 7, -500, 0,
         100, 50, 50, 30, 0, 50, 150, 30},
        {"maxh limits the height", 1, 0, 0, 5, 0, 500,
         100, 0, 50, 30, 100, 0, 50, 200},
        {"kept aspect may leave the group", 0, 50, 30, 3, 0, 0,
         100, 50, 50, 30, 100, 50, 50, 30},
        {"kept aspect with a zero reference divides by nothing", 0, 0, 0, 4, 10, 6,
         100, 50, 50, 30, 100, 50, 60, 36},
    };
    // Each case gets a new group so no geometry or selection carries over between cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        BoxItem *it = e.Add(c.l, c.t, c.w, c.h);
        it->SetNprable(c.nprable);
        it->SetOw(c.ow);
        it->SetOh(c.oh);
        it->SetMaxh(200);
        // The start geometry is taken here, so ResizeItem measures its offsets from it.
        it->TakeResizeStart();
        // In the top-left case the offset (-10, -5) moves the left from 100 to 90 and the top from
        // 50 to 45 while the size grows to 60 x 35; in the aspect case the ratios are 120/80 = 1.5
        // and 36/32 = 1.125, and the smaller one gives 90 x 36.
        e.g.ResizeItem(it, c.handle, c.x, c.y);
        EXPECT_EQ(it->Left(), c.el);
        EXPECT_EQ(it->Top(), c.et);
        EXPECT_EQ(it->Width(), c.ew);
        EXPECT_EQ(it->Height(), c.eh);
    }
}

// Limits and sizes as a damaged or hand-made file may give them: resizing by
// handle and by keys stays within the limits (taken either way round) and
// within the range the file reader keeps, so that the layout writes, reads
// and writes again the same bytes.
TEST(GroupResize, NonsensicalLimitsFromAFileKeepTheItemInTheStoredRange)
{
    struct Case {
        const char *name;
        int l, t, w, h;
        int nprable, ow, oh, minw, minh, maxw, maxh;
        int handle, x, y;
    };
    const Case cases[] = {
        {"one wide, 65536 high and at least 65536 wide", 10, 10, 1, 65536,
         0, 0, 0, 65536, 4, 1000, 1000, 4, 10, 10},
        {"a minimum above the maximum", 10, 10, 50, 30,
         1, 0, 0, 65536, 65536, -65536, -65536, 4, 5, 5},
        {"a negative aspect reference", 10, 10, 20, 20,
         0, -5, 65536, 4, 4, 1000, 1000, 8, -5, -5},
        {"at the far left, dragged further", -65536, 10, 40, 20,
         1, 0, 0, 4, 4, 65536, 1000, 7, -100, 0},
        {"at least 65536 high, grown by a corner", 10, 10, 1, 1,
         0, 1, 65536, 4, 65536, 1000, 65536, 2, 3, -3},
    };
    // Each case is checked three times: after a handle resize, after repeated key resizes and
    // moves, and by writing, reading and writing the layout again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        auto *it = new CMyValue();
        e.g.Insert(it);
        SetBox(*it, c.l, c.t, c.w, c.h);
        it->SetNprable(c.nprable);
        it->SetOw(c.ow);
        it->SetOh(c.oh);
        it->SetMinw(c.minw);
        it->SetMinh(c.minh);
        it->SetMaxw(c.maxw);
        it->SetMaxh(c.maxh);
        it->TakeResizeStart();
        // When either reference size is 0 after TakeResizeStart, it is filled from the box, at
        // least 1, so the aspect step has a reference to divide by.
        if (it->ow() == 0 || it->oh() == 0) {
            it->SetOw(std::max(1, c.w));
            it->SetOh(std::max(1, c.h));
        }
        // The limits are accepted in either order, so a minimum above its maximum still gives a
        // range to check against.
        const auto within = [](int v, int a, int b) {
            return v >= std::min(a, b) && v <= std::max(a, b);
        };
        e.g.ResizeItem(it, c.handle, c.x, c.y);
        EXPECT_TRUE(within(it->Width(), c.minw, c.maxw)) << it->Width();
        EXPECT_TRUE(within(it->Height(), c.minh, c.maxh)) << it->Height();
        // Then by keys, many times over, and moved about.
        e.g.SelectItem(it);
        // Three rounds of Shift with each arrow, then one plain press of each arrow to move the
        // item about.
        for (int i = 0; i < 3; ++i)
            for (Key key : {Key::Right, Key::Down, Key::Left, Key::Up})
                e.Key(KeyNumber(key), true);
        for (Key key : {Key::Right, Key::Down, Key::Left, Key::Up})
            e.Key(KeyNumber(key));
        EXPECT_TRUE(within(it->Width(), c.minw, c.maxw)) << it->Width();
        EXPECT_TRUE(within(it->Height(), c.minh, c.maxh)) << it->Height();
        // No coordinate or size may go beyond kMonCoordLimit in either sign.
        for (int v : {it->Left(), it->Top(), it->Width(), it->Height()})
            EXPECT_LE(std::abs(v), kMonCoordLimit);

        // The first encoding, a decode into a fresh group with the original size restored from the
        // layout, and a second encoding must give identical bytes.
        const QByteArray first = EncodeMonitorSet(e.g, {0, 0, 300, 200});
        CMyGroup back;
        MonitorSetLayout layout;
        ASSERT_EQ(DecodeMonitorSet(first, back, layout), MonSetOk);
        back.SetOrigWidth(layout.origWidth);
        back.SetOrigHeight(layout.origHeight);
        EXPECT_EQ(EncodeMonitorSet(back, layout.window), first);
    }

    // The first case by Shift+Right: the width goes to its minimum, 65536,
    // and the aspect step then asks for a height of 65536 x 65536, which the
    // limits make 1000.
    Editor e;
    auto *it = new CMyValue();
    e.g.Insert(it);
    SetBox(*it, 10, 10, 1, 65536);
    it->SetMinw(65536);
    e.g.SelectItem(it);
    // Shift+Right goes through the same limits: the width rises to its minimum of 65536, and the
    // aspect step's height is held at the maximum of 1000.
    e.Key(KeyNumber(Key::Right), true);
    EXPECT_EQ(it->Width(), 65536);
    EXPECT_EQ(it->Height(), 1000);
}

// Two selected items at opposite extremes pull a shared move in opposite directions; whatever the
// move does, both stay within the stored range and the layout must survive a write-read-write
// round trip unchanged.
TEST(GroupMove, ItemsFarOutsideTheGroupPullingBothWaysStayInTheStoredRange)
{
    Editor e;
    auto *a = new CMyValue();
    auto *b = new CMyValue();
    e.g.Insert(a);
    e.g.Insert(b);
    SetBox(*a, -65536, 10, 10, 10);
    SetBox(*b, 65536, 10, 10, 10);
    b->SetSelected(1);
    a->SetSelected(1);
    e.g.CountSelection();
    e.Key(KeyNumber(Key::Right));
    EXPECT_GE(a->Left(), -kMonCoordLimit);
    EXPECT_LE(b->Left(), kMonCoordLimit);
    const QByteArray first = EncodeMonitorSet(e.g, {0, 0, 300, 200});
    CMyGroup back;
    MonitorSetLayout layout;
    ASSERT_EQ(DecodeMonitorSet(first, back, layout), MonSetOk);
    EXPECT_EQ(EncodeMonitorSet(back, layout.window), first);
}

// A resize begun in edit mode is held but not acted on while edit mode is off, and it resumes once
// edit mode is back.
TEST(GroupResize, ADragLeftOverFromEditModeIsIgnoredOutsideIt)
{
    std::vector<std::string> log;
    Editor e;
    auto *s = new SpyItem(&log);
    Place(*s, 50, 50, 40, 30);
    e.g.Insert(s);
    e.g.SelectItem(s);
    e.Move(90, 80);
    e.Down(90, 80);
    ASSERT_EQ(s->sizingHandle(), 4);
    e.g.SetEditMode(0);
    // Outside edit mode the move leaves the width at 40.
    e.Move(120, 120);
    EXPECT_EQ(s->Width(), 40);
    log.clear();
    // The release is passed to the item only, logged as "up", and the handle stays set.
    e.g.MouseUp();
    EXPECT_EQ(s->sizingHandle(), 4);  // still pending
    EXPECT_EQ(log, (std::vector<std::string>{"up"}));
    e.g.SetEditMode(1);
    // Back in edit mode the offset from the press at (90, 80) is (10, 10), so the width goes from
    // 40 to 50.
    e.Move(100, 90);
    EXPECT_EQ(s->Width(), 50);
    e.g.MouseUp();
    EXPECT_EQ(s->sizingHandle(), 0);
}

// Handle numbers outside 1 to 8 leave the geometry untouched and mark nothing dirty.
TEST(GroupResize, AnUnknownHandleChangesNothing)
{
    Editor e;
    BoxItem *it = e.Add(10, 10, 20, 20);
    it->TakeResizeStart();
    e.g.ResizeItem(it, 9, 10, 10);
    e.g.ResizeItem(it, 0, 10, 10);
    EXPECT_EQ(it->Width(), 20);
    EXPECT_EQ(e.g.dirty(), 0);
}

// Each arrow moves every selected item by one pixel; if any of them would leave the group, none
// moves.
TEST(GroupKeys, ArrowsMoveTheSelectionByOnePixelWithinTheGroup)
{
    Editor e;
    BoxItem *a = e.Add(0, 10, 20, 20);
    BoxItem *b = e.Add(50, 10, 20, 20);
    b->SetSelected(1);
    a->SetSelected(1);
    e.g.CountSelection();
    e.Key(KeyNumber(Key::Right));
    e.Key(KeyNumber(Key::Down));
    EXPECT_EQ(a->Left(), 1);
    EXPECT_EQ(b->Top(), 11);
    e.Key(KeyNumber(Key::Left));
    e.g.ClearDirty();
    // a is back at 0 after the first Left, so this press is refused for both; b stays at 50 and
    // the dirty flags stay clear.
    e.Key(KeyNumber(Key::Left));  // a is at the edge: nothing moves
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(b->Left(), 50);
    EXPECT_EQ(e.g.dirty(), 0);
}

// Shift with an arrow changes only the width or height of the focused item; its left and top stay
// fixed, and with a kept aspect the other side follows.
TEST(GroupKeys, ShiftArrowsResizeTheFocusedItemAtItsBottomRight)
{
    struct Case {
        const char *name;
        int nprable, ow, oh, key;
        int ew, eh;
    };
    const Case cases[] = {
        {"free: right widens", 1, 0, 0, KeyNumber(Key::Right), 81, 32},
        {"free: up lowers", 1, 0, 0, KeyNumber(Key::Up), 80, 31},
        {"kept aspect: 81/80 is the smaller ratio", 0, 80, 32, KeyNumber(Key::Right), 81, 32},
        {"kept aspect: down copies to the width, 33/32 loses", 0, 80, 32, KeyNumber(Key::Down), 81, 32},
        // 31/32 is the smaller ratio: 80 x 0.96875 - 80 = -2.5 truncates to -2.
        {"kept aspect, first resize fills the reference", 0, 0, 0, KeyNumber(Key::Left), 78, 31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        BoxItem *it = e.Add(100, 50, 80, 32);
        it->SetNprable(c.nprable);
        it->SetOw(c.ow);
        it->SetOh(c.oh);
        e.g.SelectItem(it);
        e.Key(c.key, true);
        EXPECT_EQ(it->Left(), 100);
        EXPECT_EQ(it->Top(), 50);
        EXPECT_EQ(it->Width(), c.ew);
        EXPECT_EQ(it->Height(), c.eh);
        // A zero width reference is filled from the start width of 80 on the first key resize; a
        // given reference is left as it is.
        EXPECT_EQ(it->ow(), c.ow ? c.ow : 80);
    }
}

// Keys the group does not handle, and any key outside edit mode, are passed to the focused item;
// outside edit mode Right does not move it.
TEST(GroupKeys, OtherKeysAndKeysOutsideEditModeGoToTheFocusedItem)
{
    std::vector<std::string> log;
    Editor e;
    auto *s = new SpyItem(&log);
    Place(*s, 10, 10, 20, 20);
    e.g.Insert(s);
    e.g.SelectItem(s);
    e.Key(65);
    e.g.SetEditMode(0);
    e.Key(KeyNumber(Key::Right));
    EXPECT_EQ(s->Left(), 10);
    // The spy logs key codes: 65, then 39 for Right.
    EXPECT_EQ(log, (std::vector<std::string>{"key65", "key39"}));
}

// Tab focuses the second item from the front, brings it to the front and makes it the only
// selected item, so repeated Tabs alternate between the two front items.
TEST(GroupKeys, TabAlternatesBetweenTheTwoFrontMostFocusableItems)
{
    Editor e;
    BoxItem *a = e.Add(0, 0, 10, 10);
    BoxItem *b = e.Add(20, 0, 10, 10);
    BoxItem *c = e.Add(40, 0, 10, 10);
    e.g.SelectItem(c);
    e.Key(KeyNumber(Key::Tab));
    EXPECT_EQ(e.g.focused(), b);
    // The list's last entry is the front one, so b now stands after c.
    EXPECT_EQ(e.g.items(), (std::vector<CMyComponent *>{a, c, b}));
    EXPECT_EQ(c->selected(), 0);
    EXPECT_EQ(b->selected(), 1);
    e.Key(KeyNumber(Key::Tab));
    EXPECT_EQ(e.g.focused(), c);
    e.Key(KeyNumber(Key::Tab));
    EXPECT_EQ(e.g.focused(), b);
    EXPECT_EQ(e.g.selCount(), 1);
}

// With no other focusable item, Tab is passed to the focused item as key 9 and the focus stays.
TEST(GroupKeys, TabWithNoOtherFocusableItemGoesToTheFocusedItem)
{
    std::vector<std::string> log;
    Editor e;
    e.g.SetEditMode(0);
    auto *s = new SpyItem(&log);
    BoxItem *passive = e.Add(50, 0, 10, 10);
    passive->SetFocusable(0);
    e.g.Insert(s);
    e.g.SelectItem(s);
    e.Key(KeyNumber(Key::Tab));
    EXPECT_EQ(e.g.focused(), s);
    EXPECT_EQ(log, (std::vector<std::string>{"key9"}));
}

// An item is hot while the pointer is within its box, edges included; losing the pointer, by
// moving off or by MouseLeave, reports one "leave".
TEST(GroupHover, HotFollowsThePointerAndLeavingIsReported)
{
    std::vector<std::string> log;
    Editor e;
    e.g.SetEditMode(0);
    auto *s = new SpyItem(&log);
    Place(*s, 10, 10, 20, 20);
    e.g.Insert(s);
    // The box spans 10 to 30, so (30, 30) still counts as inside.
    e.Move(30, 30);  // the corner is inside
    EXPECT_EQ(s->hot(), 1);
    EXPECT_EQ(s->mouseX(), 30);
    e.Move(31, 30);
    EXPECT_EQ(s->hot(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"leave"}));
    e.Move(20, 20);
    e.g.MouseLeave();
    EXPECT_EQ(s->hot(), 0);
    // Two "leave" entries: one from moving off, one from MouseLeave.
    EXPECT_EQ(log.size(), 2u);
}

// For an item at (100, 50) of 40 x 30, each handle point gives its resize cursor, the inside gives
// SizeAll and empty ground gives the default.
TEST(GroupHover, CursorByHandleOfTheSingleSelectedItem)
{
    struct Case {
        int x, y;
        int16_t cursor;
    };
    const Case cases[] = {
        {120, 50, moncursor::SizeNS},    {140, 50, moncursor::SizeNESW},
        {140, 65, moncursor::SizeWE},    {140, 80, moncursor::SizeNWSE},
        {120, 80, moncursor::SizeNS},    {100, 80, moncursor::SizeNESW},
        {100, 65, moncursor::SizeWE},    {100, 50, moncursor::SizeNWSE},
        {120, 65, moncursor::SizeAll},   {250, 150, moncursor::Default},
    };
    Editor e;
    BoxItem *it = e.Add(100, 50, 40, 30);
    e.g.SelectItem(it);
    for (const Case &c : cases) {
        e.Move(c.x, c.y);
        EXPECT_EQ(e.g.cursor(), c.cursor) << c.x << "," << c.y;
    }
}

// Wheel and double click are dropped when nothing has the focus; once an item has it, both reach
// it together with the modifiers taken last.
TEST(GroupInput, WheelAndDoubleClickGoToTheFocusedItemWithTheKeys)
{
    std::vector<std::string> log;
    Editor e;
    auto *s = new SpyItem(&log);
    e.g.Insert(s);
    e.g.MouseWheel(120);
    EXPECT_TRUE(log.empty());
    e.g.SelectItem(s);
    e.g.TakeKeys(1, 1);
    e.g.MouseWheel(-120);
    e.g.DblClick();
    EXPECT_EQ(log, (std::vector<std::string>{"wheel-120", "dbl"}));
    EXPECT_EQ(s->shift(), 1);
    EXPECT_EQ(s->ctrl(), 1);
}

} // namespace
