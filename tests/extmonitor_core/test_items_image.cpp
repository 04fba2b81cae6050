// The image item and the strip buttons: stretching, push, toggle and passive
// behaviour through a group, the pin's drawing, the caption's placement.
#include "mon_test_support.h"

#include "extmonitor/core/mon_image.h"

#include <gtest/gtest.h>

namespace {

// kFace is the button face colour, used below for the frame and fill so only the caption or pin
// ink differs from it.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kFace = 0xC8D0D4;

TEST(ImageItem, StretchesItsBitmapOverTheScaledRectangle)
{
    Surface sf(100, 100, kWhite);
    CMyImage img;
    Place(img, 20, 20, 40, 20);
    auto picture = std::make_unique<QImage>(8, 4, QImage::Format_RGB32);
    picture->fill(platform::ToQColor(kRed));
    img.SetBitmap(std::move(picture));
    img.SetCanvas(&sf.canvas);
    // At 0.5 the 40 x 20 item at (20, 20) covers x 10..29 and y 10..19, 20 x 10 = 200 pixels, and
    // the 8 x 4 bitmap is stretched over exactly that area.
    img.SetScale(0.5f);
    img.Draw();
    EXPECT_EQ(sf.Count(kRed, 0, 0, 100, 100), 20 * 10);
    EXPECT_EQ(sf.At(10, 10), kRed);
    EXPECT_EQ(sf.At(29, 19), kRed);
    EXPECT_EQ(sf.At(30, 15), kWhite);
    EXPECT_EQ(sf.At(15, 20), kWhite);
}

TEST(ImageItem, WithoutABitmapOnlyTheSelectionFrameIsPainted)
{
    Surface sf(100, 100, kWhite);
    CMyImage img;
    Place(img, 20, 20, 40, 20);
    img.SetCanvas(&sf.canvas);
    img.Draw();
    // Unselected and without a bitmap, all 100 x 100 pixels stay white.
    EXPECT_EQ(sf.Count(kWhite, 0, 0, 100, 100), 100 * 100);
    img.SetSelected(1);
    img.Draw();
    // Selected, the frame's black corner appears at (20, 20) while the inside still shows the
    // ground.
    EXPECT_EQ(sf.At(20, 20), 0u);
    EXPECT_EQ(sf.At(40, 30), kWhite);  // the ground shows through
}

// A strip with one button, driven like the window drives it.
struct Strip {
    CMyGroup g;
    CMyButt *b;
    explicit Strip(CMyButt *button, int mode)
        : b(button)
    {
        Place(g, 0, 0, 200, 16);
        // The button covers x 14..53; its mode is set before it joins the group.
        Place(*b, 14, 1, 40, 16);
        b->SetMode(mode);
        g.Insert(b);
    }
    // Every event first moves the pointer, so the button knows whether the pointer is over it
    // before a press or release.
    void Move(int x, int y)
    {
        g.TakePointer(x, y);
        g.MouseMove();
    }
    void Press(int x, int y)
    {
        Move(x, y);
        g.Press(1);
    }
    void Release(int x, int y)
    {
        Move(x, y);
        g.MouseUp();
    }
};

TEST(StripButton, ToggleCommitsOnReleaseOverTheButton)
{
    Strip st(new CMyButt, CMyButt::Toggle);
    // A press only shows the button down; state changes on release, and the second press already
    // lifts it before its release clears state.
    st.Press(20, 8);
    EXPECT_EQ(st.b->Down(), 1);
    EXPECT_EQ(st.b->state(), 0);
    EXPECT_EQ(st.b->dirty() & DirtyItem, DirtyItem);
    st.Release(20, 8);
    EXPECT_EQ(st.b->state(), 1);
    EXPECT_EQ(st.b->Down(), 1);
    // A second click switches it back.
    st.Press(20, 8);
    EXPECT_EQ(st.b->Down(), 0);
    st.Release(20, 8);
    EXPECT_EQ(st.b->state(), 0);
    EXPECT_EQ(st.b->Down(), 0);
}

TEST(StripButton, ToggleDraggedOffIsCancelled)
{
    Strip st(new CMyButt, CMyButt::Toggle);
    st.Press(20, 8);
    // Dragging off while pressed lifts the button, and releasing outside leaves state at 0.
    st.Move(150, 8);  // leaves the button
    EXPECT_EQ(st.b->Down(), 0);
    st.Release(150, 8);
    EXPECT_EQ(st.b->state(), 0);
    EXPECT_EQ(st.b->Down(), 0);
}

TEST(StripButton, PushShowsDownOnlyWhilePressed)
{
    Strip st(new CMyButt, CMyButt::Push);
    st.Press(20, 8);
    EXPECT_EQ(st.b->Down(), 1);
    st.Release(20, 8);
    EXPECT_EQ(st.b->Down(), 0);
    EXPECT_EQ(st.b->state(), 0);
}

TEST(StripButton, PassiveItemNeverChanges)
{
    Strip st(new CMyButt, CMyButt::Passive);
    // Flags are cleared first so that any mark made by the events would show.
    st.b->ClearDirty();
    st.g.ClearDirty();
    st.Press(20, 8);
    st.Move(150, 8);
    st.Release(20, 8);
    EXPECT_EQ(st.b->Down(), 0);
    EXPECT_EQ(st.b->state(), 0);
    EXPECT_EQ(st.b->dirty(), 0);
}

TEST(StripButton, PressOutsideDoesNothing)
{
    CMyButt b;
    b.SetMode(CMyButt::Toggle);
    // With the pointer off the button, MouseDown leaves it up and MouseUp does not toggle even
    // though Down was set by hand.
    b.PointerLeaves();  // the pointer is not over the button
    b.MouseDown();
    EXPECT_EQ(b.Down(), 0);
    b.SetDown(1);
    b.MouseUp();
    EXPECT_EQ(b.state(), 0);
}

TEST(StripButton, CaptionPlacementByAlignment)
{
    struct Case {
        int alignV, down;
        int minX, maxX;  // where the caption's ink may begin
    };
    // Button at 10 .. 110; "Read only" is narrower than the button.
    const Case cases[] = {
        {-1, 0, 13, 14},
        {-1, 1, 14, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alignV);
        Surface sf(200, 30, kWhite);
        CMyButt b;
        Place(b, 10, 5, 100, 16);
        b.SetDkframe(kFace);
        b.SetLtframe(kFace);
        b.SetColor(kFace);
        b.SetAlignV(c.alignV);
        b.SetDown(c.down);
        b.SetTextColor(0);
        b.SetS(FindCLngStr(2, "Read only"));
        b.SetCanvas(&sf.canvas);
        b.Draw();
        const QRect ink = sf.Ink(kFace, 11, 6, 110, 21);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), c.minX);
        EXPECT_LE(ink.left(), c.maxX);
        // Every black pixel on the surface lies inside the button's interior.
        EXPECT_EQ(sf.Count(0, 0, 0, 200, 30), sf.Count(0, 11, 6, 110, 21));
    }
    // Right-aligned: the caption ends 2 pixels inside the right edge.
    Surface sf(200, 30, kWhite);
    CMyButt b;
    Place(b, 10, 5, 100, 16);
    b.SetDkframe(kFace);
    b.SetLtframe(kFace);
    b.SetColor(kFace);
    b.SetAlignV(1);
    b.SetS(FindCLngStr(2, "Edit"));
    b.SetCanvas(&sf.canvas);
    b.Draw();
    const int tw = sf.canvas.TextWidth(QStringLiteral("Edit"));
    const QRect ink = sf.Ink(kFace, 11, 6, 110, 21);
    // Right-aligned "Edit" must begin no earlier than 110 - tw - 2 and end by x = 107.
    EXPECT_GE(ink.left(), 110 - tw - 2);
    EXPECT_LE(ink.right(), 107);
}

TEST(StripPin, PressAndReleaseTurnsTheHeadRedAndShiftsThePin)
{
    Surface sf(60, 30, kFace);
    CMyPin *pin = new CMyPin;
    Strip st(pin, CMyButt::Toggle);
    // Placed after Strip's constructor, so the pin sits at (0, 1), 13 x 16.
    Place(*pin, 0, 1, 13, 16);
    pin->SetDkframe(kFace);
    pin->SetLtframe(kFace);
    pin->SetColor(kFace);
    st.g.SetCanvas(&sf.canvas);

    pin->Draw();
    EXPECT_EQ(sf.At(3, 9), 0u);     // collar from (3, 8) relative to (0, 1)
    EXPECT_EQ(sf.At(9, 9), 0u);
    EXPECT_EQ(sf.At(10, 9), kFace); // end point left out
    EXPECT_EQ(sf.At(6, 13), 0u);    // needle
    EXPECT_EQ(sf.At(5, 5), kFace);  // hollow head

    // Press and release over the pin toggle it on.
    st.Press(5, 5);
    st.Release(5, 5);
    ASSERT_EQ(pin->state(), 1);
    ASSERT_EQ(pin->Down(), 1);
    sf.Clear(kFace);
    pin->Draw();
    // Toggled on, the head is filled red and the drawing shifts one pixel right, so the collar now
    // starts at x = 4.
    EXPECT_EQ(sf.At(6, 5), kRed);   // head filled red, one pixel to the right
    EXPECT_EQ(sf.At(7, 5), kRed);
    EXPECT_EQ(sf.At(4, 9), 0u);     // collar now from x = 4
    EXPECT_EQ(sf.At(3, 9), kFace);
    EXPECT_EQ(sf.At(7, 13), 0u);
}

} // namespace
