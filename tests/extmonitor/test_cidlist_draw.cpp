// The picker's picture at known pixels: frame, header, separators, the
// focused row's bar, expand boxes, tick boxes with their marks, tree lines
// and switched-off names.
#include "extmonitor/cidlist_core.h"
#include "link/live_values.h"
#include "platform/tcanvas.h"
#include "support/desktop_look.h"
#include "support/text_shades.h"
#include "texts/image_cache.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TColor Px(const QImage &img, int x, int y)
{
    return platform::FromQColor(img.pixelColor(x, y));
}

TColor Face()
{
    return platform::FromQColor(platform::ToQColor(tc::clBtnFace));
}

// 560 x 342: row k (nothing scrolled) has its top at 23 + 18 k.
struct DrawFixture : ::testing::Test {
    CIDListCore list;
    void SetUp() override
    {
        ResetLiveValueTable();
        list.SetListSize(560, 342);
        list.SetTickBitmaps(LoadBitmapResource("BTCHK"), LoadBitmapResource("BTCHKSOME"));
        ASSERT_NE(list.CheckBitmap(), nullptr);
        ASSERT_NE(list.PartialBitmap(), nullptr);
        list.Root().SetNames(0);
        list.UpdateScrollBar();
    }
    void TearDown() override { ResetLiveValueTable(); }
    CIDNode &Node(int id) { return *list.Root().FindNode(id); }
    const QImage &Img() const { return list.OffScreen(); }
    bool SamePicture(int x, int y, const QImage &mark) const
    {
        for (int j = 0; j < mark.height(); ++j)
            for (int i = 0; i < mark.width(); ++i)
                if (Px(Img(), x + i, y + j) != platform::FromQColor(mark.pixelColor(i, j)))
                    return false;
        return true;
    }
    // Pixels of the given colour in a rectangle.
    int Count(int x1, int y1, int x2, int y2, TColor c) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += Px(Img(), x, y) == c;
        return n;
    }
    // Pixels of the strokes of a text in colour c on ground in a rectangle
    // (its glyphs' edges are shades of c over the ground).
    int Strokes(int x1, int y1, int x2, int y2, TColor c, TColor ground) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += testsupport::StrokeOf(Px(Img(), x, y), c, ground);
        return n;
    }
    // Pixels darker than a grey in a rectangle.
    int DarkerThan(int x1, int y1, int x2, int y2, TColor grey) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const QColor p = platform::ToQColor(Px(Img(), x, y));
                n += std::min({p.red(), p.green(), p.blue()}) < int(grey & 0xFFu);
            }
        return n;
    }
};

TEST_F(DrawFixture, FrameHeaderAndColumnSeparators)
{
    list.Redraw();
    struct Case {
        int x, y;
        TColor colour;
        const char *what;
    };
    const Case cases[] = {
        {400, 10, Face(), "header band"},
        {400, 20, tc::clSilver, "header's lower edge"},
        {1, 10, tc::clWhite, "header's left edge"},
        {2, 10, Face(), "header band at its left end"},
        {400, 1, tc::clWhite, "header's top edge"},
        {200, 10, tc::clSilver, "title separator"},
        {201, 10, tc::clWhite, "title separator's light side"},
        {450, 200, tc::clWhite, "empty rows area"},
        {200, 200, Face(), "column line in the rows area"},
        {250, 300, Face(), "column line in the rows area"},
        {300, 338, Face(), "column line ends above the frame"},
        {0, 100, tc::clSilver, "outer frame, left"},
        {100, 0, tc::clSilver, "outer frame, top"},
        {559, 100, tc::clWhite, "outer frame, right"},
        {100, 341, tc::clWhite, "outer frame, bottom"},
        {1, 100, tc::clGray, "inner frame, left"},
        {558, 100, Face(), "inner frame, right"},
        {100, 340, Face(), "inner frame, bottom"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Px(Img(), c.x, c.y), c.colour) << c.what << " at " << c.x << "," << c.y;
    // The titles are written in black inside the header.
    EXPECT_GT(Strokes(60, 3, 140, 19, tc::clBlack, Face()), 0);
    EXPECT_GT(Strokes(300, 3, 350, 19, tc::clBlack, Face()), 0);
    EXPECT_EQ(Strokes(360, 3, 550, 19, tc::clBlack, Face()), 0);
}

TEST_F(DrawFixture, TheFocusedRowsBarShowsWhetherTheListHasTheFocus)
{
    list.SetFocusedNode(&Node(1020)); // row 2, y 59, depth 1: bar from x 20 to 545, y 60 to 75
    list.SetFocusFlag(true);
    list.Redraw();
    EXPECT_EQ(Px(Img(), 400, 65), TColor(0xFF8888));
    EXPECT_EQ(Px(Img(), 545, 60), TColor(0xFF8888));
    EXPECT_EQ(Px(Img(), 546, 65), tc::clWhite);
    EXPECT_EQ(Px(Img(), 400, 76), tc::clWhite);
    EXPECT_EQ(Px(Img(), 19, 65), tc::clWhite);
    list.SetFocusFlag(false);
    list.Redraw();
    EXPECT_EQ(Px(Img(), 400, 65), tc::clSilver);
    EXPECT_EQ(Px(Img(), 400, 45), tc::clWhite);
}

TEST_F(DrawFixture, ExpandBoxesShowMinusOrPlus)
{
    list.Redraw();
    // "Basic", row 0: box 10..20 x 27..37, the minus at y 32 from x 12 to 18.
    EXPECT_EQ(Px(Img(), 10, 30), tc::clGray);
    EXPECT_EQ(Px(Img(), 20, 30), tc::clGray);
    EXPECT_EQ(Px(Img(), 15, 27), tc::clGray);
    EXPECT_EQ(Px(Img(), 12, 32), tc::clBlack);
    EXPECT_EQ(Px(Img(), 18, 32), tc::clBlack);
    EXPECT_EQ(Px(Img(), 19, 32), tc::clWhite);
    EXPECT_EQ(Px(Img(), 15, 30), tc::clWhite);
    // Rows without children have no box.
    EXPECT_EQ(Px(Img(), 20, 48), tc::clWhite); // RPM, row 1, depth 1: x0 = 20

    Node(1000).SetExpanded(0);
    list.Redraw();
    EXPECT_EQ(Px(Img(), 15, 29), tc::clBlack);
    EXPECT_EQ(Px(Img(), 15, 35), tc::clBlack);
    EXPECT_EQ(Px(Img(), 15, 36), tc::clWhite);
    // The next row is now "System connection", a top-level row without box.
    EXPECT_EQ(Px(Img(), 10, 48), tc::clWhite);
}

TEST_F(DrawFixture, TickBoxesWithTheirBordersAndMarks)
{
    Node(1010).SetTicks({0, 0, 1, 0});
    Node(1000).SetTicks({0, 1, 2, 0});
    list.Redraw();
    // Group row 0, cy 32: the Label box has a double border, Value and
    // Indicator a single one.
    EXPECT_EQ(Px(Img(), 203, 32), tc::clBlack);
    EXPECT_EQ(Px(Img(), 204, 32), tc::clBlack);
    EXPECT_EQ(Px(Img(), 253, 32), tc::clWhite);
    EXPECT_EQ(Px(Img(), 254, 32), tc::clBlack);
    EXPECT_EQ(Px(Img(), 303, 32), tc::clWhite);
    EXPECT_EQ(Px(Img(), 304, 32), tc::clBlack);
    EXPECT_EQ(Px(Img(), 315, 32), tc::clBlack);
    EXPECT_EQ(Px(Img(), 316, 32), tc::clWhite);
    EXPECT_TRUE(SamePicture(205, 27, *list.CheckBitmap()));
    EXPECT_TRUE(SamePicture(255, 27, *list.PartialBitmap()));
    EXPECT_EQ(Count(305, 27, 315, 37, tc::clWhite), 100); // off: empty
    // Leaf row 1 (RPM, depth 1), cy 50: every box double, 10 px further right.
    for (int cx : {220, 270, 320}) {
        EXPECT_EQ(Px(Img(), cx - 7, 50), tc::clBlack) << cx;
        EXPECT_EQ(Px(Img(), cx + 6, 50), tc::clBlack) << cx;
        EXPECT_EQ(Px(Img(), cx + 7, 50), tc::clWhite) << cx;
        EXPECT_EQ(Px(Img(), cx, 43), tc::clBlack) << cx;
    }
    EXPECT_TRUE(SamePicture(265, 45, *list.CheckBitmap()));
    EXPECT_EQ(Count(215, 45, 225, 55, tc::clWhite), 100);
}

TEST_F(DrawFixture, DottedTreeLines)
{
    list.Redraw();
    // RPM (row 1, y 41): the parent level's line at x 15 runs on (Basic has
    // a later sibling), its own at x 25 too, the branch at y 50 to x 32.
    EXPECT_EQ(Px(Img(), 15, 41), tc::clGray);
    EXPECT_EQ(Px(Img(), 15, 42), tc::clWhite);
    EXPECT_EQ(Px(Img(), 15, 57), tc::clGray);
    EXPECT_EQ(Px(Img(), 25, 43), tc::clGray);
    EXPECT_EQ(Px(Img(), 25, 44), tc::clWhite);
    EXPECT_EQ(Px(Img(), 31, 50), tc::clGray);
    EXPECT_EQ(Px(Img(), 32, 50), tc::clWhite);
    EXPECT_EQ(Px(Img(), 33, 50), tc::clWhite);
    // LAMBDA2 (row 4, y 95) is the last in its group: its own line stops at y 104.
    EXPECT_EQ(Px(Img(), 25, 103), tc::clGray);
    EXPECT_EQ(Px(Img(), 25, 105), tc::clWhite);
    EXPECT_EQ(Px(Img(), 15, 105), tc::clGray);
    // The last top-level row's line stops at its branch: nothing runs on
    // below "Advance" (row 35), scrolled into view.
    list.ScrollBarMoved(21);
    list.Tick();
    ASSERT_EQ(list.ScrollTop(), 21);
    const int y = 23 + 18 * (35 - 21);
    EXPECT_EQ(Px(Img(), 15, y), tc::clGray);
    EXPECT_EQ(Px(Img(), 15, y + 2), tc::clGray);
    EXPECT_EQ(Px(Img(), 15, y + 16), tc::clWhite);
    EXPECT_EQ(Px(Img(), 15, y + 20), tc::clWhite);
    EXPECT_EQ(Px(Img(), 25, y + 20), tc::clGray); // its child "1" has a later sibling
}

TEST_F(DrawFixture, ASwitchedOffValueIsNamedInSilver)
{
    GetDef(1010)->Flags = 0;
    list.Redraw();
    // RPM's name starts at x 35 on row 1 (y 41..58); TPS's on row 2 is black.
    // (A glyph's edges are shades of its colour over the white rows: a
    // silver name has nothing darker than silver.)
    EXPECT_GT(Strokes(35, 41, 150, 59, tc::clSilver, tc::clWhite), 0);
    EXPECT_EQ(DarkerThan(35, 41, 150, 59, tc::clSilver), 0);
    EXPECT_GT(Strokes(35, 59, 150, 77, tc::clBlack, tc::clWhite), 0);
    EXPECT_GT(DarkerThan(35, 59, 150, 77, tc::clSilver), 0);
    // It can be ticked like any other.
    list.HandleMouse(CIDMouseMessage::LeftDown, 270, 50);
    EXPECT_EQ(Node(1010).Ticks()[2], CIDTickOn);
}

TEST_F(DrawFixture, RowsBelowTheListAreNotDrawn)
{
    list.SetListSize(560, 100);
    QImage picture(CIDListCore::kOffScreenWidth, CIDListCore::kOffScreenHeight, QImage::Format_RGB32);
    picture.fill(Qt::red);
    {
        TCanvas canvas(picture);
        list.Draw(canvas);
    }
    EXPECT_EQ(Px(picture, 450, 90), tc::clWhite);
    EXPECT_EQ(Px(picture, 270, 150), tc::clRed);  // where row 7's box would be
    EXPECT_EQ(Px(picture, 450, 99), tc::clWhite); // the frame's bottom edge
    EXPECT_EQ(Px(picture, 450, 100), tc::clRed);
}

} // namespace

// The picker's black names, white and silver frames and tick marks were made
// for a light face: on a dark desktop palette it draws them on the same
// light face, pixel for pixel as on a light palette.
TEST_F(DrawFixture, TheSamePictureOnADarkDesktopPalette)
{
    list.Redraw();
    const QImage light = Img().copy();
    const testsupport::PaletteScope dark(testsupport::DarkPalette());
    list.Redraw();
    EXPECT_GT(qGray(Img().pixel(400, 10)), 200);
    EXPECT_TRUE(Img() == light);
}
