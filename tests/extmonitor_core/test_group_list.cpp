// The item list of a group: insertion and growth, deletion and ownership,
// bringing to front, focus and the indicator's partners, drawing whole or
// only what is dirty.
#include "mon_test_support.h"

#include "extmonitor/core/mon_indicator.h"
#include "extmonitor/core/mon_items.h"

#include <gtest/gtest.h>

namespace {

// The group's items in list order, from back to front.
std::vector<CMyComponent *> Order(const CMyGroup &g)
{
    return g.items();
}

// Capacity starts at 10 and grows by 25 when the eleventh item arrives; each inserted item gets
// the group and its canvas, and its selection is cleared.
TEST(GroupList, InsertAppendsGrowsByTwentyFiveAndAdoptsTheItem)
{
    Surface sf;
    CMyGroup g;
    g.SetCanvas(&sf.canvas);
    std::vector<CMyComponent *> made;
    for (int i = 0; i < 11; ++i) {
        auto *it = new BoxItem;
        it->SetSelected(1);
        made.push_back(it);
        g.Insert(it);
        // Items 0 to 9 fit in 10; the eleventh raises the capacity to 35.
        EXPECT_EQ(g.capacity(), i < 10 ? 10 : 35);
    }
    EXPECT_EQ(g.count(), 11);
    EXPECT_EQ(Order(g), made);
    for (CMyComponent *it : made) {
        EXPECT_EQ(it->group(), &g);
        EXPECT_EQ(it->canvas(), &sf.canvas);
        EXPECT_EQ(it->selected(), 0);
    }
    // Inserting is silent: nothing is marked for redrawing.
    EXPECT_EQ(g.dirty(), 0);
}

// Inserting an item already in the list, or nullptr, adds nothing, so the destructor frees the
// item once.
TEST(GroupList, InsertingTheSameItemTwiceKeepsOneEntry)
{
    int deaths = 0;
    {
        CMyGroup g;
        auto *it = new SpyItem(nullptr, &deaths);
        g.Insert(it);
        g.Insert(it);
        g.Insert(nullptr);
        EXPECT_EQ(g.count(), 1);
    }
    EXPECT_EQ(deaths, 1);
}

// Delete ignores items not in the list; for a member it frees the item, removes it and updates
// focus and selection count.
TEST(GroupList, DeleteRemovesAndDestroysOnlyItemsOfTheList)
{
    int deaths = 0;
    CMyGroup g;
    auto *a = new SpyItem(nullptr, &deaths);
    auto *b = new SpyItem(nullptr, &deaths);
    auto *c = new SpyItem(nullptr, &deaths);
    g.Insert(a);
    g.Insert(b);
    g.Insert(c);
    g.SetEditMode(1);
    g.SelectItem(b);
    c->SetSelected(1);
    g.CountSelection();
    ASSERT_EQ(g.selCount(), 2);

    SpyItem stranger(nullptr, nullptr);
    g.Delete(&stranger);
    EXPECT_EQ(g.count(), 3);
    EXPECT_EQ(deaths, 0);

    // b was both focused and selected, so the focus goes and the selection count drops from 2 to
    // 1.
    g.Delete(b);  // the focused one
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(g.count(), 2);
    EXPECT_EQ(g.focused(), nullptr);
    EXPECT_EQ(g.selCount(), 1);
    EXPECT_EQ(Order(g), (std::vector<CMyComponent *>{a, c}));

    // FreeAll frees the remaining two and leaves an empty list with nothing selected.
    g.FreeAll();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(g.count(), 0);
    EXPECT_EQ(g.selCount(), 0);
    EXPECT_TRUE(g.items().empty());
}

TEST(GroupList, DestructorDeletesEveryItem)
{
    int deaths = 0;
    {
        CMyGroup g;
        for (int i = 0; i < 4; ++i)
            g.Insert(new SpyItem(nullptr, &deaths));
    }
    EXPECT_EQ(deaths, 4);
}

// The front is the end of the list; a non-member leaves the order as it was.
TEST(GroupList, BringToFrontMovesOnlyMembers)
{
    CMyGroup g;
    auto *a = new BoxItem, *b = new BoxItem, *c = new BoxItem;
    g.Insert(a);
    g.Insert(b);
    g.Insert(c);
    g.BringItemToFront(a);
    EXPECT_EQ(Order(g), (std::vector<CMyComponent *>{b, c, a}));
    BoxItem stranger;
    g.BringItemToFront(&stranger);
    EXPECT_EQ(Order(g), (std::vector<CMyComponent *>{b, c, a}));
}

// SelectItem always focuses a member and brings it to the front, but selects it only in edit mode.
TEST(GroupFocus, SelectItemSelectsInEditModeAndBringsToFront)
{
    std::vector<std::string> log;
    CMyGroup g;
    auto *a = new SpyItem(&log), *b = new SpyItem(&log);
    g.Insert(a);
    g.Insert(b);
    g.SelectItem(a);
    EXPECT_EQ(g.focused(), a);
    EXPECT_EQ(a->selected(), 0);  // not in edit mode
    EXPECT_EQ(Order(g), (std::vector<CMyComponent *>{b, a}));

    g.SetEditMode(1);
    g.SelectItem(b);
    EXPECT_EQ(b->selected(), 1);
    EXPECT_EQ(g.selCount(), 1);
    // Passing nullptr removes the focus only; b stays selected and counted.
    g.SelectItem(nullptr);
    EXPECT_EQ(g.focused(), nullptr);
    EXPECT_EQ(b->selected(), 1);  // removing the focus keeps the selection

    // An item of another list never takes the focus.
    BoxItem stranger;
    g.SelectItem(&stranger);
    EXPECT_EQ(g.focused(), nullptr);
}

// Items are partners when their ids match: focusing the indicator brings it to the front, then its
// label, then its value, so the value ends front-most and otherLabel with id 1010 stays behind.
TEST(GroupFocus, FocusingAnIndicatorBringsItsLabelThenItsValueToTheFront)
{
    CMyGroup g;
    auto *value = new CMyValue;
    auto *label = new CMyLabel;
    auto *otherLabel = new CMyLabel;
    auto *indicator = new CMyIndicator;
    auto *front = new CMyText;
    for (CMyComponent *it : std::vector<CMyComponent *>{value, label, indicator})
        it->SetId(1020);
    otherLabel->SetId(1010);
    for (CMyComponent *it : std::vector<CMyComponent *>{value, label, otherLabel, indicator, front})
        g.Insert(it);
    g.SelectItem(indicator);
    EXPECT_EQ(Order(g),
              (std::vector<CMyComponent *>{otherLabel, front, indicator, label, value}));
}

// Colour and canvas pass into nested groups as well, while the scale reaches only the non-group
// items.
TEST(GroupList, ColourCanvasAndScaleGoToEveryItem)
{
    Surface sf;
    CMyGroup outer;
    auto *inner = new CMyGroup;
    auto *a = new BoxItem;
    auto *b = new BoxItem;
    outer.Insert(inner);
    outer.Insert(a);
    inner->Insert(b);
    outer.SetColor(0x112233);
    outer.SetCanvas(&sf.canvas);
    outer.SetScale(0.5f);
    for (CMyComponent *it : {static_cast<CMyComponent *>(inner), static_cast<CMyComponent *>(a),
                             static_cast<CMyComponent *>(b)}) {
        EXPECT_EQ(it->Color(), 0x112233u);
        EXPECT_EQ(it->canvas(), &sf.canvas);
    }
    EXPECT_EQ(a->scale(), 0.5f);
    EXPECT_EQ(b->scale(), 0.5f);
    // A group's own background stays unscaled.
    EXPECT_EQ(outer.scale(), 1.0f);
    EXPECT_EQ(inner->scale(), 1.0f);
}

// A whole Draw paints the background, the items, the band and the size grip, then clears every
// dirty flag and leaves the canvas pen and brush solid.
TEST(GroupDraw, WholeDrawPaintsBoxItemsBandAndGripAndClearsDirt)
{
    Surface sf;
    CMyGroup g;
    Place(g, 0, 0, 100, 80);
    g.SetColor(0x808080);
    g.SetDkframe(0x808080);
    g.SetLtframe(0x808080);
    g.SetSizeGrip(1);
    auto *it = new BoxItem;
    Place(*it, 10, 10, 20, 20);
    it->SetDkframe(0x00FF00);
    it->SetLtframe(0x00FF00);
    it->SetColor(0x00FF00);
    g.Insert(it);
    g.SetCanvas(&sf.canvas);
    it->MarkDirty(1);
    g.MarkDirty(3);
    // A rubber band from (50, 40) to (70, 60), drawn over empty space in
    // edit mode.
    g.SetEditMode(1);
    // Press on empty ground in edit mode starts the band; the move sets its second corner at (70,
    // 60).
    g.TakePointer(50, 40);
    g.Press(1);
    g.TakePointer(70, 60);
    g.MouseMove();
    ASSERT_EQ(g.bandActive(), 1);
    g.Draw();
    EXPECT_EQ(sf.At(5, 5), 0x808080u);
    EXPECT_EQ(sf.At(20, 20), 0x00FF00u);
    EXPECT_EQ(sf.At(50, 40), 0u);  // dashed band starts with a dash
    EXPECT_EQ(sf.At(60, 50), 0x808080u);
    // The grip's first line (i = 1, grey) from (98, 76) toward (96, 78).
    EXPECT_EQ(sf.At(98, 76), 0xC0C0C0u);
    // i = 3 is white: from (98, 74).
    EXPECT_EQ(sf.At(98, 74), 0xFFFFFFu);
    EXPECT_EQ(g.dirty(), 0);
    EXPECT_EQ(it->dirty(), 0);
    // Afterwards the canvas brush is solid in the group's colour again.
    EXPECT_EQ(sf.canvas.GetBrushStyle(), MonCanvas::BrushStyle::Solid);
    EXPECT_EQ(sf.canvas.GetPenStyle(), MonCanvas::PenStyle::Solid);
}

// DrawIfDirty does nothing when nothing is marked, redraws only a marked item, and repaints
// everything, background included, only when the group itself is marked.
TEST(GroupDraw, DrawIfDirtyRedrawsMarkedItemsOrEverything)
{
    std::vector<std::string> log;
    Surface sf;
    CMyGroup g;
    Place(g, 0, 0, 100, 80);
    auto *a = new SpyItem(&log), *b = new SpyItem(&log);
    g.Insert(a);
    g.Insert(b);
    g.SetCanvas(&sf.canvas);

    g.DrawIfDirty();  // nothing dirty
    EXPECT_TRUE(log.empty());

    b->Invalidate(DirtyItem);
    g.DrawIfDirty();
    EXPECT_EQ(log, (std::vector<std::string>{"draw"}));
    EXPECT_EQ(b->dirty(), 0);
    EXPECT_EQ(g.dirty(), 0);

    // The group's own background is painted only by a whole redraw.
    sf.Clear(0x00FF00);
    log.clear();
    b->Invalidate(DirtyItem);
    // Only b is redrawn, so the green fill at (50, 50) outside any item survives.
    g.DrawIfDirty();
    EXPECT_EQ(sf.At(50, 50), 0x00FF00u);
    g.Invalidate(DirtyItem);  // top level: a whole redraw
    g.DrawIfDirty();
    // Three draws in all: b alone, then a and b in the whole redraw.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(sf.At(50, 50), 0xFFFFFFu);
}

} // namespace
