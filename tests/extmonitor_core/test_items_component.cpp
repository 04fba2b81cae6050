// The shared item model: framed box and scaled drawing, selection frame and
// handles, the handle hit test, dirty flags and focus, the record bridge.
#include "mon_test_support.h"

#include "extmonitor/core/mon_image.h"
#include "extmonitor/core/mon_indicator.h"
#include "extmonitor/core/mon_items.h"

#include <gtest/gtest.h>

namespace {

// Three distinct colours, so each pixel check below can tell the fill from the light edge and the
// dark edge.
constexpr TColor kFill = 0x00A0A0;
constexpr TColor kLight = 0xFFFFFF;
constexpr TColor kDark = 0x404040;

// Gives a box its position and size, its fill and both frame colours; the canvas, scale and flags
// are left to each test.
void SetupBox(BoxItem &b, int l, int t, int w, int h)
{
    Place(b, l, t, w, h);
    b.SetColor(kFill);
    b.SetLtframe(kLight);
    b.SetDkframe(kDark);
}

TEST(FramedBox, HalfScaleFillsTruncatedRectangleWithEdgesOutside)
{
    Surface sf;
    BoxItem b;
    SetupBox(b, 10, 10, 100, 40);
    b.SetCanvas(&sf.canvas);
    b.SetScale(0.5f);
    b.Draw();
    // Light edges on the top and left border of the filled area; the top
    // line ends short of trunc((10 + 100 - 1) * 0.5) = 54.
    EXPECT_EQ(sf.At(5, 5), kLight);
    // Fill spans x = trunc(10 * 0.5) = 5 to trunc(109 * 0.5) = 54 and y = 5 to trunc(49 * 0.5) =
    // 24, so x = 54 on the top row is already fill.
    EXPECT_EQ(sf.At(53, 5), kLight);
    EXPECT_EQ(sf.At(54, 5), kFill);
    // The left light line likewise stops one row short of the fill's last row, 24, so (5, 24)
    // shows fill.
    EXPECT_EQ(sf.At(5, 23), kLight);
    EXPECT_EQ(sf.At(5, 24), kFill);
    EXPECT_EQ(sf.At(30, 15), kFill);
    EXPECT_EQ(sf.At(54, 24), kFill);
    // Dark edges one pixel outside the fill, at x = 55 and y = 25.
    EXPECT_EQ(sf.At(55, 5), kDark);
    EXPECT_EQ(sf.At(55, 24), kDark);
    EXPECT_EQ(sf.At(5, 25), kDark);
    EXPECT_EQ(sf.At(54, 25), kDark);
    // Both lines leave out their end point; nothing lies beyond.
    EXPECT_EQ(sf.At(55, 25), kBackdrop);
    EXPECT_EQ(sf.At(56, 15), kBackdrop);
    EXPECT_EQ(sf.At(4, 4), kBackdrop);
}

TEST(FramedBox, DownSwapsTheFrameColours)
{
    Surface sf;
    BoxItem b;
    SetupBox(b, 10, 10, 20, 20);
    b.SetCanvas(&sf.canvas);
    // Pressed look at scale 1: the top and left edges at 10 take the dark colour, the right and
    // bottom edges at 30 take the light one.
    b.SetDown(1);
    b.Draw();
    EXPECT_EQ(sf.At(10, 10), kDark);
    EXPECT_EQ(sf.At(10, 20), kDark);
    EXPECT_EQ(sf.At(30, 15), kLight);
    EXPECT_EQ(sf.At(15, 30), kLight);
}

TEST(FramedBox, EdgesAreScaledFromTheIntegerSum)
{
    // At 0.3 the right edge is trunc((5 + 5) * 0.3) = 3, not
    // trunc(1.5) + trunc(1.5) = 2.
    Surface sf;
    BoxItem b;
    SetupBox(b, 5, 5, 5, 5);
    b.SetCanvas(&sf.canvas);
    b.SetScale(0.3f);
    b.Draw();
    EXPECT_EQ(sf.At(3, 1), kDark);
    EXPECT_EQ(sf.At(1, 3), kDark);
    EXPECT_EQ(sf.At(2, 2), kFill);
    // Sc(7) = trunc(2.1) = 2 while Sc(10) = 3, which is why the edge is computed from left + width
    // and not from two scaled parts.
    EXPECT_EQ(b.Sc(7), 2);
    EXPECT_EQ(b.Sc(10), 3);
}

TEST(FramedBox, NoCanvasDrawsNothingAndDoesNotFault)
{
    BoxItem b;
    SetupBox(b, 0, 0, 10, 10);
    // Selected, so the selection-frame path also runs without a canvas.
    b.SetSelected(1);
    b.Draw();
    SUCCEED();
}

TEST(SelectionFrame, HandlesFollowResizableAndFreeAspect)
{
    struct Case {
        const char *name;
        int rszable, nprable, inGroupUnfocused;
        TColor corner, edge;  // interior of the top-left and top handles
    };
    // Each case gives resizable, free aspect and whether another item holds the group's focus;
    // corner and edge are the expected interiors of the top-left and top handles, black when drawn
    // filled and the box fill when hollow or absent.
    const Case cases[] = {
        {"focused, all handles black", 1, 1, 0, 0x000000, 0x000000},
        {"unfocused, hollow handles", 1, 1, 1, kFill, kFill},
        {"kept aspect, corners only", 1, 0, 0, 0x000000, kFill},
        {"not resizable, frame only", 0, 1, 0, kFill, kFill},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Surface sf;
        CMyGroup g;
        Place(g, 0, 0, 300, 200);
        // other exists only so that focus can be put on an item other than b.
        auto *other = new BoxItem;
        auto *b = new BoxItem;
        SetupBox(*b, 20, 20, 40, 30);
        g.Insert(other);
        g.Insert(b);
        g.SetCanvas(&sf.canvas);
        // Focus on other leaves b unfocused, which is what makes its handles hollow.
        g.SetFocused(c.inGroupUnfocused ? other : b);
        b->SetRszable(c.rszable);
        b->SetNprable(c.nprable);
        b->SetSelected(1);
        b->Draw();
        // (22, 22) lies inside the 5 x 5 top-left handle that starts at the item's corner (20,
        // 20).
        EXPECT_EQ(sf.At(22, 22), c.corner);
        // Top edge handle: (40 - 5) / 2 + 20 = 37 .. 42, rows 20 .. 24.
        EXPECT_EQ(sf.At(39, 22), c.edge);
        if (c.rszable) {
            EXPECT_EQ(sf.At(20, 20), 0x000000u);   // handle outline
            EXPECT_EQ(sf.At(59, 49), 0x000000u);   // bottom-right handle outline
        }
        // The dotted frame: black and unpainted pixels along the top row
        // between the handles (the box's own light edge shows in the gaps).
        const int black = sf.Count(0x000000, 26, 20, 36, 21);
        EXPECT_GT(black, 0);
        EXPECT_LT(black, 10);
    }
}

TEST(SelectionFrame, UnselectedItemShowsNoFrame)
{
    Surface sf;
    CMyValue v;
    Place(v, 20, 20, 40, 30);
    v.SetCanvas(&sf.canvas);
    // Draw is called by qualified name, so only the CMyObj version runs; unselected, it leaves no
    // black pixel around the item.
    v.CMyObj::Draw();
    EXPECT_EQ(sf.Count(0x000000, 15, 15, 70, 60), 0);
}

TEST(HandleHitTest, HandlesByPointer)
{
    struct Case {
        int w, h, nprable, rszable, x, y, handle;
    };
    // Item at (100, 100).
    const Case cases[] = {
        {40, 30, 1, 1, 120, 100, 1},   // top middle
        {40, 30, 1, 1, 140, 100, 2},   // top-right corner, bound inclusive
        {40, 30, 1, 1, 138, 115, 3},
        {40, 30, 1, 1, 140, 130, 4},
        {40, 30, 1, 1, 120, 126, 5},
        {40, 30, 1, 1, 100, 130, 6},
        {40, 30, 1, 1, 105, 112, 7},
        {40, 30, 1, 1, 103, 103, 8},
        {40, 30, 1, 1, 120, 115, 0},   // middle of the item
        {40, 30, 1, 1, 120, 106, 0},   // just below the top handle
        {40, 30, 0, 1, 120, 100, 0},   // kept aspect: no edge handles
        {40, 30, 0, 1, 140, 130, 4},
        {40, 30, 1, 0, 100, 100, 0},   // not resizable: none at all
        // Small item: corner tests come after the edge tests and win.
        {8, 8, 1, 1, 102, 100, 8},
        {8, 8, 1, 1, 105, 100, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y);
        CMyValue item;  // any layout item; no group, so it counts as focused
        Place(item, 100, 100, c.w, c.h);
        item.SetNprable(c.nprable);
        item.SetRszable(c.rszable);
        // The pointer is given first; MouseMove then sets hoverHandle from it.
        item.TakePointer(c.x, c.y);
        item.MouseMove();
        EXPECT_EQ(item.hoverHandle(), c.handle);
    }
}

TEST(HandleHitTest, OnlyTheFocusedItemHasAHoverHandle)
{
    CMyGroup g;
    auto *a = new BoxItem;
    auto *b = new BoxItem;
    Place(*a, 10, 10, 40, 30);
    Place(*b, 10, 10, 40, 30);
    g.Insert(a);
    g.Insert(b);
    // Both boxes overlap exactly and get the same pointer at their top-left corner, so only focus
    // separates the results: a reports 8, b 0.
    g.SetFocused(a);
    for (CMyComponent *it : {static_cast<CMyComponent *>(a), static_cast<CMyComponent *>(b)}) {
        it->TakePointer(10, 10);
        it->MouseMove();
    }
    EXPECT_EQ(a->hoverHandle(), 8);
    EXPECT_EQ(b->hoverHandle(), 0);
    // Leaving the item clears its hover handle back to 0.
    a->MouseLeave();
    EXPECT_EQ(a->hoverHandle(), 0);
}

TEST(DirtyAndFocus, InvalidateMarksItemAndGroupOrTheWholeTopLevel)
{
    CMyGroup place;
    auto *item = new BoxItem;
    place.Insert(item);
    // The same flag is set on the item and on its group.
    item->Invalidate(DirtyItem);
    EXPECT_EQ(item->dirty(), DirtyItem);
    EXPECT_EQ(place.dirty(), DirtyItem);
    // The group itself has no group: any flag asks for a whole redraw.
    place.Invalidate(DirtyItem);
    // DirtyItem remains from the child's call and DirtyGroup is added by the group's own call.
    EXPECT_EQ(place.dirty(), DirtyItem | DirtyGroup);

    BoxItem loose;
    loose.Invalidate(DirtyItem);
    // A box with no group is its own top level: DirtyItem becomes DirtyGroup and is not kept.
    EXPECT_EQ(loose.dirty(), DirtyGroup);
}

TEST(DirtyAndFocus, IsFocusedFollowsTheGroupChain)
{
    CMyGroup outer;
    auto *inner = new CMyGroup;
    auto *sibling = new BoxItem;
    outer.Insert(inner);
    outer.Insert(sibling);
    auto *a = new BoxItem;
    auto *b = new BoxItem;
    inner->Insert(a);
    inner->Insert(b);
    inner->SetFocused(a);

    BoxItem loose;
    // An item with no group counts as focused, and so does the outermost group.
    EXPECT_EQ(loose.IsFocused(), 1);
    EXPECT_EQ(outer.IsFocused(), 1);
    // b shares inner with a, but inner's focus is a.
    EXPECT_EQ(b->IsFocused(), 0);
    // a is its group's focus, but that group is not the focus of its own.
    outer.SetFocused(sibling);
    EXPECT_EQ(a->IsFocused(), 0);
    outer.SetFocused(inner);
    EXPECT_EQ(a->IsFocused(), 1);
}

TEST(DirtyAndFocus, GainingAndLosingFocusMarksTheItem)
{
    CMyGroup g;
    g.SetEditMode(1);
    auto *a = new CMyLabel;
    auto *b = new CMyLabel;
    g.Insert(a);
    g.Insert(b);
    g.SelectItem(a);
    EXPECT_EQ(a->dirty(), DirtyItem);
    // Cleared so the next check shows that losing focus marks a again.
    a->ClearDirty();
    g.SelectItem(b);
    EXPECT_EQ(a->dirty(), DirtyItem);
    EXPECT_EQ(b->dirty(), DirtyItem);
}

TEST(ItemDefaults, EachKindStartsWithItsOwnDefaults)
{
    struct Row {
        const char *name;
        std::unique_ptr<CMyComponent> item;
        int kind, focusable, nprable, minw, minh;
    };
    std::vector<Row> rows;
    rows.push_back({"value", std::make_unique<CMyValue>(), 4, 1, 0, 4, 4});
    rows.push_back({"label", std::make_unique<CMyLabel>(), 2, 1, 0, 4, 12});
    rows.push_back({"text", std::make_unique<CMyText>(), 1, 1, 0, 4, 12});
    rows.push_back({"indicator", std::make_unique<CMyIndicator>(), 8, 1, 1, 10, 4});
    rows.push_back({"image", std::make_unique<CMyImage>(), 0, 1, 1, 4, 4});
    rows.push_back({"button", std::make_unique<CMyButt>(), 0, 1, 1, 4, 4});
    rows.push_back({"group", std::make_unique<CMyGroup>(), 0, 0, 1, 4, 4});
    // Every kind's default s must equal this lookup's result.
    const CLngStr *notFound = FindCLngStr(0, "");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const CMyComponent &c = *r.item;
        EXPECT_EQ(c.kind(), r.kind);
        EXPECT_EQ(c.focusable(), r.focusable);
        EXPECT_EQ(c.nprable(), r.nprable);
        EXPECT_EQ(c.minw(), r.minw);
        EXPECT_EQ(c.minh(), r.minh);
        // These defaults are common to every kind; only the fields in the table differ.
        EXPECT_EQ(c.Color(), 0xFFFFFFu);
        EXPECT_EQ(c.dkframe(), 0xC0C0C0u);
        EXPECT_EQ(c.maxw(), 1000);
        EXPECT_EQ(c.rszable(), 1);
        EXPECT_EQ(c.scale(), 1.0f);
        EXPECT_EQ(c.s(), notFound);
    }
    // Kind-specific defaults, checked on fresh objects.
    EXPECT_EQ(CMyIndicator().ColorMk(), 255u);
    EXPECT_EQ(CMyLabel().units(), 1);
    EXPECT_TRUE(CMyText().text().isNull());
    EXPECT_EQ(CMyIndicator().Style(), 0);
}

TEST(RecordBridge, WriteAndReadCarryExactlyThePersistentFields)
{
    CMyIndicator src;
    // Each setter gets its own value 101, 102, … in order, so a field copied into the wrong slot
    // of the record shows up below.
    int v = 1;
    using Setter = void (CMyComponent::*)(int);
    for (Setter f : {&CMyComponent::SetLeft, &CMyComponent::SetTop, &CMyComponent::SetWidth,
                     &CMyComponent::SetHeight, &CMyComponent::SetFocusable, &CMyComponent::SetDown,
                     &CMyComponent::SetAlignV, &CMyComponent::SetAlignH, &CMyComponent::SetRszable,
                     &CMyComponent::SetNprable, &CMyComponent::SetOw, &CMyComponent::SetOh,
                     &CMyComponent::SetMinw, &CMyComponent::SetMinh, &CMyComponent::SetMaxw,
                     &CMyComponent::SetMaxh, &CMyComponent::SetId, &CMyComponent::SetKind})
        (src.*f)(100 + v++);
    // Overrides the earlier AlignV value so that a negative value must also survive the record.
    src.SetAlignV(-1);
    src.SetColor(0x010203);
    src.SetLtframe(0x040506);
    src.SetDkframe(0xFF00000F);
    src.SetTextColor(0x0A0B0C);
    src.SetColorMk(0x777777);
    src.SetStyle(2);

    // kind, index and ColorMk are preset to see that WriteRecord leaves those words as they are.
    MonitorItemRecord rec;
    rec.kind = 55;
    rec.index = 66;
    rec.ColorMk = 77;
    src.WriteRecord(rec);
    // The file's own words stay as they were.
    EXPECT_EQ(rec.kind, 55);
    EXPECT_EQ(rec.index, 66);
    EXPECT_EQ(rec.ColorMk, 77u);
    EXPECT_EQ(rec.Left, src.Left());
    EXPECT_EQ(rec.Top, src.Top());
    EXPECT_EQ(rec.Width, src.Width());
    EXPECT_EQ(rec.Height, src.Height());
    EXPECT_EQ(rec.focusable, src.focusable());
    EXPECT_EQ(rec.Color, src.Color());
    EXPECT_EQ(rec.ltframe, src.ltframe());
    EXPECT_EQ(rec.dkframe, src.dkframe());
    EXPECT_EQ(rec.Down, src.Down());
    EXPECT_EQ(rec.TextColor, src.TextColor());
    EXPECT_EQ(rec.AlignV, -1);
    EXPECT_EQ(rec.AlignH, src.AlignH());
    EXPECT_EQ(rec.rszable, src.rszable());
    EXPECT_EQ(rec.nprable, src.nprable());
    EXPECT_EQ(rec.ow, src.ow());
    EXPECT_EQ(rec.oh, src.oh());
    EXPECT_EQ(rec.minw, src.minw());
    EXPECT_EQ(rec.minh, src.minh());
    EXPECT_EQ(rec.maxw, src.maxw());
    EXPECT_EQ(rec.maxh, src.maxh());
    EXPECT_EQ(rec.id, src.id());
    EXPECT_EQ(rec.itemKind, src.kind());

    CMyIndicator dst;
    const CLngStr *s = dst.s();
    // Scale and selection are set before ReadRecord to show that reading leaves run-time state
    // alone.
    dst.SetScale(0.5f);
    dst.SetSelected(1);
    dst.ReadRecord(rec);
    MonitorItemRecord again;
    dst.WriteRecord(again);
    // Writing dst back must give rec's bytes with kind, index and ColorMk zeroed, since a fresh
    // record holds 0 there and the item writes none of them.
    EXPECT_EQ(again.ToBytes(), [&] {
        MonitorItemRecord r = rec;
        r.kind = r.index = 0;
        r.ColorMk = 0;
        return r.ToBytes();
    }());
    // Run-time state, s and the kind's own fields are the caller's.
    EXPECT_EQ(dst.s(), s);
    EXPECT_EQ(dst.scale(), 0.5f);
    EXPECT_EQ(dst.selected(), 1);
    EXPECT_EQ(dst.ColorMk(), 255u);
    EXPECT_EQ(dst.Style(), 0);
}

TEST(RecordBridge, BytesAreLittleEndianWordsAtTheirOffsets)
{
    MonitorItemRecord r;
    r.kind = 8;
    r.index = 2;
    r.ColorMk = 0x00112233;
    r.Left = 0x01020304;
    r.AlignV = -1;
    r.id = 1020;
    r.itemKind = 8;
    const auto b = r.ToBytes();
    // Offsets: kind 0, index 4, ColorMk 8, Left 20, AlignV 60, id 100, itemKind 104; each word is
    // low byte first, so 0x00112233 puts 0x33 at byte 8 and 0x11 at byte 10.
    EXPECT_EQ(b[0], 8);
    EXPECT_EQ(b[4], 2);
    EXPECT_EQ(b[8], 0x33);
    EXPECT_EQ(b[10], 0x11);
    EXPECT_EQ(b[20], 0x04);
    EXPECT_EQ(b[23], 0x01);
    // AlignV = -1 is stored as four 0xFF bytes.
    for (int i = 60; i < 64; ++i)
        EXPECT_EQ(b[size_t(i)], 0xFF);
    EXPECT_EQ(b[100] | b[101] << 8, 1020);
    EXPECT_EQ(b[104], 8);
    // Reading the bytes back gives the same fields, and writing them again gives identical bytes.
    const MonitorItemRecord back = MonitorItemRecord::FromBytes(b.data());
    EXPECT_EQ(back.AlignV, -1);
    EXPECT_EQ(back.Left, 0x01020304);
    EXPECT_EQ(back.ColorMk, 0x00112233u);
    EXPECT_EQ(back.ToBytes(), b);
}

TEST(BlendColorTest, QuarterOfTheWayFromBToA)
{
    struct Case {
        TColor a, b, expected;
    };
    // Per channel the result is b + (a - b) / 4, dropping the fraction: a = 0, b = 255 gives 191 =
    // 0xBF; a = 255, b = 0 gives 63 = 0x3F; the top-byte case gives 15 / 4 = 3.
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 0xBFBFBF},
        {0x0000FF, 0xFFFFFF, 0xBFBFFF},
        {0x0000FF, 0x000000, 0x00003F},
        {0x102030, 0x102030, 0x102030},
        // The top byte is dropped: a system colour's index reads as red.
        {0xFF00000F, 0x000000, 0x000003},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BlendColor(c.a, c.b), c.expected) << std::hex << c.a << " " << c.b;
}

TEST(LiveDefinition, OnlyRowsOfTheTableAreReadAsDefinitions)
{
    LiveStateGuard guard;
    CMyValue v;
    // Def maps s back to its table row; an s set through SetS to a row's Lng field yields that
    // row, and null yields row 0.
    EXPECT_EQ(v.Def(), &LiveValueTable[0]);  // default s is a dictionary row
    v.SetS(&GetDef(1020)->Lng);
    EXPECT_EQ(v.Def(), GetDef(1020));
    v.SetS(nullptr);
    EXPECT_EQ(v.Def(), &LiveValueTable[0]);
    // SetId also picks the row: 1160 gives its own row, while -5 gives row 0; id keeps the given
    // value either way.
    v.SetId(1160);
    EXPECT_EQ(v.id(), 1160);
    EXPECT_EQ(v.Def(), GetDef(1160));
    v.SetId(-5);
    EXPECT_EQ(v.id(), -5);
    EXPECT_EQ(v.Def(), &LiveValueTable[0]);
}

} // namespace
