/*
 * Checks how the tab control lays out a table and what surrounds it. MakeTab from the fixture
 * builds a control from a TableShape, and each test reads back the resulting layout numbers, hit
 * grids, zones, sheet tabs, spin buttons and scroll bars. When a test changes an axis's first
 * visible column or cursor start, it calls LayoutTable before reading results. Zones are read only
 * after UpdateCornerButtons or LayoutControls has run. The last tests drive a TabScrollBar on its
 * own, in the order Place, SetRange, SetMouse, Layout, then MouseDown, Tick and MouseUp, which is
 * how hover, presses and repeats are worked out.
 */
#include "mapeditor/core/tab_scrollbar.h"
#include "test_table_fixture.h"

#include <gtest/gtest.h>

// All three shapes expect the same margins, cell origin and cell size. The column width is 523 /
// 15 even for a single column, so the width is split over the fifteen visible columns and not over
// the table's own count.
TEST(LayoutTable, GeometryOfTheTypicalTables)
{
    // shownViews is a bit set of views. Bit 2 means a graph is shown next to the table, and only
    // then is the area checked.
    struct Case {
        const char *name;
        TableShape shape;
        int shownColumns, shownRows, shownViews;
        int area[4]; // left, right margin, top, bottom margin when a graph is shown
    };
    // The last two shape booleans mark X and Y as collapsed, the same way the collapsed-axis tests
    // below use them. The 15 x 10 case shows only the table, so its zero area is never compared.
    const Case cases[] = {
        {"15 x 10 fills the control", {15, 10}, 15, 10, 1, {0, 0, 0, 0}},
        {"15 x 1 leaves room below", {15, 1, CreateFlag::AllViews, SheetFlag::LiveCursor, false, true}, 15, 1, 3, {10, 27, 114, 27}},
        {"1 x 9 leaves room beside", {1, 9, CreateFlag::AllViews, SheetFlag::LiveCursor, true, false}, 1, 9, 3, {129, 27, 36, 27}},
    };
    for (const Case &k : cases) {
        // Names the case in any failure message from the loop body.
        SCOPED_TRACE(k.name);
        auto tab = MakeTab(k.shape);
        const TabTableLayout &layout = tab->Table().Layout();
        EXPECT_EQ(layout.MarginTop, 36) << "hot-zone row";
        EXPECT_EQ(layout.HeadRowHeight, 29);
        EXPECT_EQ(layout.CellsLeft, 90);
        EXPECT_EQ(layout.CellsTop, 80);
        // 523 / 15 is about 34.87 pixels per column, with no rounding to whole pixels.
        EXPECT_FLOAT_EQ(layout.ColumnWidth, 523.0f / 15.0f);
        EXPECT_FLOAT_EQ(layout.RowHeight, 29.3f);
        EXPECT_EQ(layout.ShownColumns, k.shownColumns);
        EXPECT_EQ(layout.ShownRows, k.shownRows);
        EXPECT_EQ(tab->ShownViews(), k.shownViews);
        // Every case fits inside 15 columns and 10 rows, so neither scroll bar is enabled.
        EXPECT_EQ(tab->Zones().HScroll().Enabled(), 0);
        EXPECT_EQ(tab->Zones().VScroll().Enabled(), 0);
        // Only when the graph bit is set are the four GraphArea margins compared in order: left,
        // right, top, bottom.
        if (k.shownViews & 2) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(tab->Graph().GraphArea()[i], k.area[i]) << i;
        }
    }
}

// Twenty columns are more than the fifteen visible ones, so the horizontal bar is enabled with a
// total of 20 and a page of 15. The vertical bar stays off because all 10 rows fit.
TEST(LayoutTable, ScrollBarsAndScrollPositions)
{
    auto tab = MakeTab({20, 10});
    EXPECT_EQ(tab->Zones().HScroll().Enabled(), 1);
    EXPECT_EQ(tab->Zones().HScroll().Total(), 20);
    EXPECT_EQ(tab->Zones().HScroll().Page(), 15);
    EXPECT_EQ(tab->Zones().VScroll().Enabled(), 0);
    // The bar starts one pixel below the last row: int(80 + 293 + 1) = 374.
    EXPECT_EQ(tab->Zones().HScroll().Top(), int(80 + 10 * 29.3f + 1.0));
    // The bar is 15 pixels thick, the band size the 96-ppi defaults give.
    EXPECT_EQ(tab->Zones().HScroll().Bottom(), tab->Zones().HScroll().Top() + 15);

    // Asking for first column 10 is over the limit. LayoutTable cuts it to count minus shown, 20 -
    // 15 = 5, and the bar position follows.
    tab->Current()->X().SetFirstVisible(10);
    tab->Table().LayoutTable();
    EXPECT_EQ(tab->Current()->X().FirstVisible(), 5);
    EXPECT_EQ(tab->Zones().HScroll().Position(), 5);

    // The hit grid of the shown part starts at the first shown column.
    int c = 0, r = 0, x = 0, y = 0;
    // CentreOf gives the pixel centre of column 5, row 0, which is now the first shown column.
    CentreOf(*tab, 5, 0, x, y);
    // HitTest returns 1 on a hit and reports the table's own column number, 5, not the shown
    // position 0.
    EXPECT_EQ(tab->Table().TableHits().HitTest(x, y, c, r), 1);
    EXPECT_EQ(c, 5);
    // TableHits holds only laid-out cells. FullHitGrid keeps rectangles for every cell, including
    // scrolled-out ones.
    EXPECT_EQ(tab->Table().TableHits().Cell(0, 0).Left, 65535) << "scrolled-out cells are not laid out";
    EXPECT_NE(tab->Table().FullHitGrid().Cell(0, 0).Left, 65535);

    // Back to column 0 and lay out again, so the ScrollBy steps below start from the left edge.
    tab->Current()->X().SetFirstVisible(0);
    tab->Table().LayoutTable();
    // ScrollBy adds to the first visible column and keeps it within 0..5: 0 + 5 = 5, then 5 + 5 is
    // cut back to 5, then 5 - 50 stops at 0.
    tab->Table().ScrollBy(5, 0);
    EXPECT_EQ(tab->Current()->X().FirstVisible(), 5);
    tab->Table().ScrollBy(5, 0);
    EXPECT_EQ(tab->Current()->X().FirstVisible(), 5) << "cut to count - shown";
    tab->Table().ScrollBy(-50, 3);
    EXPECT_EQ(tab->Current()->X().FirstVisible(), 0);
    // A row step of 3 is ignored because no row is scrolled out.
    EXPECT_EQ(tab->Current()->Y().FirstVisible(), 0) << "all rows are shown";
}

// With 18 columns the limit is 18 - 15 = 3, so a step of 5 stops at 3. The move sets bit 1 of the
// redraw request.
TEST(LayoutTable, ScrollByOnEighteenColumns)
{
    auto tab = MakeTab({18, 10});
    tab->Table().ScrollBy(5, 0);
    EXPECT_EQ(tab->Current()->X().FirstVisible(), 3);
    EXPECT_TRUE(tab->RedrawRequest() & 1);
}

// X is collapsed over 9 points (0..8). Each cursor start maps to a cursor index: -3 gives 4, the
// middle; -2 gives 8; 12, past the end, gives the last point 8; -1 gives 0; and 3 stays 3.
TEST(LayoutTable, CollapsedAxisShowsItsCursorPoint)
{
    struct Case {
        int start, expected;
    };
    // Each case is copied by value from the braced list.
    for (const Case k : {Case{-3, 4}, Case{-2, 8}, Case{12, 8}, Case{-1, 0}, Case{3, 3}}) {
        SCOPED_TRACE(k.start);
        auto tab = MakeTab({9, 10, CreateFlag::AllViews, SheetFlag::LiveCursor, true, false});
        tab->Current()->X().SetCursorStart(k.start);
        tab->Table().LayoutTable();
        EXPECT_EQ(tab->Current()->X().CursorIndex(), k.expected);
        // The cells of the single shown column are those of the cursor point.
        int c = 0, r = 0;
        const TabTableLayout &layout = tab->Table().Layout();
        // A point 3 pixels inside the top-left cell hits the single shown column. Its column
        // number is the cursor index, not 0.
        EXPECT_EQ(tab->Table().TableHits().HitTest(layout.CellsLeft + 3, layout.CellsTop + 3, c, r), 1);
        EXPECT_EQ(c, k.expected);
        EXPECT_EQ(r, 0);
    }
}

// With Y collapsed and cursor start 4, only row 4 of the hit grid is laid out, and it is placed at
// CellsTop. Every cell of the other nine rows keeps a Left of 65535.
TEST(LayoutTable, CollapsedYAxisHitGridHoldsOneRow)
{
    auto tab = MakeTab({15, 10, CreateFlag::AllViews, SheetFlag::LiveCursor, false, true});
    tab->Current()->Y().SetCursorStart(4);
    tab->Table().LayoutTable();
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 15; ++i) {
            // Cell takes the column first, then the row.
            const HitRect &cell = tab->Table().TableHits().Cell(i, j);
            if (j == 4) {
                EXPECT_EQ(cell.Top, tab->Table().Layout().CellsTop);
            } else {
                EXPECT_EQ(cell.Left, 65535) << i << "," << j;
            }
        }
}

// A requested view that the create flags do not allow falls back to an allowed one. Table is
// refused without the table flag, 3D without the 3D flag, and 2D with only table and 3D allowed
// gives 3D. With no view flags at all the result is None.
TEST(LayoutTable, ViewFallsBackToAnAllowedView)
{
    struct Case {
        TabCreateFlags flags;
        TabView request, expected;
    };
    const CreateFlag table = CreateFlag::TableView, graph2d = CreateFlag::Graph2D,
                     graph3d = CreateFlag::Graph3D;
    for (const Case k : {Case{graph2d | graph3d, TabView::Table, TabView::Graph2D},
                         Case{table, TabView::Graph3D, TabView::Table},
                         Case{graph3d, TabView::Table, TabView::Graph3D},
                         Case{table | graph3d, TabView::Graph2D, TabView::Graph3D},
                         Case{graph2d | graph3d, TabView::Graph3D, TabView::Graph3D},
                         Case{CreateFlag::HotZones, TabView::Table, TabView::None}}) {
        SCOPED_TRACE(k.flags);
        auto tab = MakeTab({15, 10, k.flags});
        tab->SetViewMode(k.request);
        // The view mode is read through the TabCoreFace interface.
        EXPECT_EQ(static_cast<const TabCoreFace &>(*tab).ViewMode(), k.expected);
        // Masked to the table and graph bits, the shown views equal the chosen view, so TabView
        // values act as bits.
        EXPECT_EQ(tab->ShownViews() & (TabView::Table | TabView::Graphs), k.expected);
        // Zone 16 is enabled exactly when the 3-D view is in effect.
        EXPECT_EQ(tab->Zones().Zone(16).Enabled(), k.expected == TabView::Graph3D ? 1 : 0);
    }
}

// In the 3-D view, zone 16 sits at the table's top-left margin corner and zone 17 starts 50 pixels
// to its right. Zone 18 is 35 pixels wide.
TEST(LayoutTable, ThreeDimensionalPresetsFollowTheGraphArea)
{
    auto tab = MakeTab({15, 10, CreateFlag::AllViews});
    tab->SetViewMode(TabView::Graph3D);
    EXPECT_EQ(tab->Zones().Zone(16).Left(), tab->Table().Layout().MarginLeft);
    EXPECT_EQ(tab->Zones().Zone(16).Top(), tab->Table().Layout().MarginTop);
    EXPECT_EQ(tab->Zones().Zone(17).Left() - tab->Zones().Zone(16).Left(), 50);
    EXPECT_EQ(tab->Zones().Zone(18).Right() - tab->Zones().Zone(18).Left(), 35);
}

// Two 200-pixel tabs move both the zone row and the table top down by 20 pixels: 5 to 25 and 36 to
// 56. Narrow 20-pixel tabs bring them back.
TEST(LayoutTable, SheetTabsPushTheZoneRowDown)
{
    auto tab = std::make_unique<TestTab>(640, 400, CreateFlag::AllViews, 96);
    tab->AddTable("A", "RPM", "TPS", "Adv", 15, 10, SheetFlag::LiveCursor);
    tab->AddTable("B", "RPM", "TPS", "Adv", 15, 10, SheetFlag::LiveCursor);
    tab->Sheet(0).SetTabWidth(200);
    tab->Sheet(1).SetTabWidth(200);
    tab->SelectTable(0);
    EXPECT_EQ(tab->Table().Layout().MarginTop, 56);
    EXPECT_EQ(tab->Zones().Zone(0).Top(), 25);

    tab->Sheet(0).SetTabWidth(20);
    tab->Sheet(1).SetTabWidth(20);
    // The tests relayout so the new tab widths are measured again.
    tab->LayoutControls();
    EXPECT_EQ(tab->Table().Layout().MarginTop, 36);
    EXPECT_EQ(tab->Zones().Zone(0).Top(), 5);
}

// The first tab starts at 2 and spans its width of 40, ending at 42 with a bottom of 18. Sheet 2
// would span 43..103 right after it. Being current, it becomes 41..105 and reaches down to 20.
TEST(LayoutTable, SheetTabBoxesSkipHiddenSheetsAndWidenTheCurrentOne)
{
    auto tab = std::make_unique<TestTab>(640, 400, CreateFlag::AllViews, 96);
    tab->AddTable("A", "RPM", "TPS", "Adv", 15, 10, SheetFlag::LiveCursor);
    // A single sheet yields no boxes at all.
    EXPECT_TRUE(SheetTabBoxes(*tab).empty()) << "one sheet shows no tabs";
    tab->AddTable("B", "RPM", "TPS", "Adv", 15, 10, SheetFlag::LiveCursor);
    tab->AddTable("C", "RPM", "TPS", "Adv", 15, 10, SheetFlag::LiveCursor);
    tab->Sheet(0).SetTabWidth(40);
    tab->Sheet(1).SetTabWidth(50);
    tab->Sheet(2).SetTabWidth(60);
    tab->Sheet(1).SetHidden(1);
    tab->SelectTable(2);

    const std::vector<SheetTabBox> boxes = SheetTabBoxes(*tab);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Index, 0);
    EXPECT_EQ(boxes[0].Left, 2);
    EXPECT_EQ(boxes[0].Right, 42);
    EXPECT_EQ(boxes[0].Bottom, 18);
    EXPECT_FALSE(boxes[0].Current);
    // The hidden sheet takes no room; the current tab grows by 2 each side.
    EXPECT_EQ(boxes[1].Index, 2);
    EXPECT_EQ(boxes[1].Left, 41);
    EXPECT_EQ(boxes[1].Right, 105);
    EXPECT_EQ(boxes[1].Bottom, 20);
    EXPECT_TRUE(boxes[1].Current);

    // The captions are centred in the same boxes.
    const std::vector<TabText> texts = tab->SheetTabTexts();
    ASSERT_EQ(texts.size(), 2u);
    // Each caption's room is its box narrowed by one pixel on both sides. Column carries the sheet
    // index of the box.
    for (std::size_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ(texts[k].Column, boxes[k].Index);
        EXPECT_EQ(texts[k].Room.Left, boxes[k].Left + 1);
        EXPECT_EQ(texts[k].Room.Right, boxes[k].Right - 1);
        EXPECT_EQ(texts[k].Room.Bottom, boxes[k].Bottom);
    }
}

// Tabs that together are wider than a narrow control take what their
// captions need in the language shown, in a smaller size where need be, and
// end within the control with every caption inside its tab.
TEST(LayoutTable, SheetTabsWiderThanTheControlShrinkToFit)
{
    // Each case builds a control of the given width with two long captions and checks the font
    // size chosen and where the tabs end.
    struct Case {
        const char *what;
        int width;
        int largestSize; // the captions' size is at most this
        bool whole;      // every caption fits its tab
    };
    const Case cases[] = {
        {"wide enough", 900, 9, true},
        {"a little narrow", 380, 8, true},
        {"narrow", 330, 7, true},
        {"narrower, with narrower margins", 310, 7, true},
        {"far too narrow", 90, 7, false},
    };
    // Captions two thirds of their size wide per character.
    struct SizedTab : TestTab {
        using TestTab::TestTab;
        // Both the override and the measure set below use the same rule, so layout and captions
        // agree. For example, 27 characters at size 9 measure 27 * 9 * 2 / 3 = 162.
        int MeasureStyledWidth(const QString &text, int size, bool, bool) override
        {
            return int(text.size()) * size * 2 / 3;
        }
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        auto tab = std::make_unique<SizedTab>(k.width, 300, CreateFlag::AllViews, 96);
        tab->SetTextMeasure([](const QString &text, int size) { return int(text.size()) * size * 2 / 3; });
        tab->AddTable("TPS min [in steps of servo]", "T", "U", "Steps", 1, 9, SheetFlag::LiveCursor);
        tab->AddTable("TPS min - START [in steps of servo]", "T", "U", "Steps", 1, 9, SheetFlag::LiveCursor);
        tab->SelectTable(1);
        const std::vector<SheetTabBox> boxes = SheetTabBoxes(*tab);
        ASSERT_EQ(boxes.size(), 2u);
        // The right edge of the last tab is always kept within the control, at width - 1 or less.
        EXPECT_LE(boxes.back().Right, k.width - 1);
        EXPECT_LE(boxes.front().FontSize, k.largestSize);
        // In the "far too narrow" case the captions may overflow, so only the right edge and the
        // size bound are checked there.
        if (k.whole)
            for (const TabText &t : tab->SheetTabTexts()) {
                EXPECT_GE(t.Box.Left, t.Room.Left) << t.Text.toStdString();
                EXPECT_LE(t.Box.Right, t.Room.Right) << t.Text.toStdString();
            }
    }
}

// Three use buttons of 75 and three view buttons of 63, plus 123, give a block of 537.
// Right-aligned with a 27-pixel margin, it starts at hx = 640 - 27 - 537 = 76.
TEST(LayoutTable, ZoneBlockAndViewButtons)
{
    auto tab = MakeTab({15, 10, CreateFlag::AllViews});
    // Use buttons: X and Y both optional -> 3 buttons; 3 views.
    const int block = 3 * 75 + 3 * 63 + 123;
    const int hx = 640 - 27 - block;
    EXPECT_EQ(tab->Zones().Zone(0).Left(), hx);
    // Zone 3 ends 112 pixels in and zone 13 starts 128 pixels in.
    EXPECT_EQ(tab->Zones().Zone(3).Right(), hx + 112);
    EXPECT_EQ(tab->Zones().Zone(13).Left(), hx + 128);
    EXPECT_EQ(tab->Zones().Zone(15).Down(), 1);
    // Zone 5 is the first view button, 5 pixels into the view group: 640 - 27 - 189 + 5 = 429. It
    // is down because the table view is in effect.
    EXPECT_EQ(tab->Zones().Zone(5).Left(), 640 - 27 - 63 * 3 + 5);
    EXPECT_EQ(tab->Zones().Zone(5).Down(), 1);
    EXPECT_EQ(tab->Zones().Zone(1).Enabled(), 1);
    EXPECT_EQ(tab->Zones().ZoneCount(), 30);

    // Without the hot-zones flag no zones are made. The title line takes 25 pixels of top margin
    // instead of the zone row's 36.
    auto plain = MakeTab({15, 10, CreateFlag::TableView | CreateFlag::Graph2D | CreateFlag::TitleLine});
    EXPECT_EQ(plain->Zones().ZoneCount(), 0);
    EXPECT_EQ(plain->Table().Layout().MarginTop, 25) << "title line";
}

// Whether the corner zones are enabled follows the selection, the editable state and the live
// cursor. The test calls UpdateCornerButtons after each change before reading them.
TEST(LayoutTable, CornerButtonsFollowTheSelection)
{
    auto tab = MakeTab({15, 10, CreateFlag::AllViews, SheetFlag::None});
    EXPECT_EQ(tab->Zones().Zone(3).Enabled(), 0);
    EXPECT_EQ(tab->Zones().Zone(0).Enabled(), 0);
    // Selects the single cell at column 2, row 2 through the laid-out hit grid.
    tab->Current()->Sel().SelectOne(tab->Table().TableHits(), 2, 2);
    tab->Zones().UpdateCornerButtons(1);
    EXPECT_EQ(tab->Zones().Zone(3).Enabled(), 1);
    EXPECT_EQ(tab->Zones().Zone(4).Enabled(), 1);
    EXPECT_EQ(tab->Zones().Zone(0).Enabled(), 1);
    EXPECT_EQ(tab->Zones().StepsSelection(), 1);

    // Locking the data turns off zone 3 but leaves zone 0 on.
    tab->Current()->Data().SetEditable(0);
    tab->Zones().UpdateCornerButtons(1);
    EXPECT_EQ(tab->Zones().Zone(3).Enabled(), 0) << "a locked selection cannot be stepped";
    EXPECT_EQ(tab->Zones().Zone(0).Enabled(), 1) << "but it can be copied";

    tab->Current()->Sel().Clear();
    // With the selection cleared, a live-cursor sheet in live state 1 turns zone 3 back on.
    tab->Current()->SetFlags(SheetFlag::LiveCursor);
    tab->Current()->SetLiveState(1);
    tab->Zones().UpdateCornerButtons(1);
    EXPECT_EQ(tab->Zones().Zone(3).Enabled(), 1) << "live cursor sheets step the live cell";
}

TEST(LayoutTable, SpinButtonsPlacement)
{
    auto tab = MakeTab({15, 10});
    // Buttons for column 2, row 3. They sit inside that cell against its right edge.
    tab->Table().PlaceSpinButtons(2, 3);
    ASSERT_EQ(tab->Spin().SpinShown(), 1);
    // Inside the cell against its right edge: the next cell's text stays free.
    const TabTableLayout &layout = tab->Table().Layout();
    // Column 3 starts at int(90 + 3 * 34.87) = 194, so the plus button ends at 193 and is 15
    // pixels wide.
    const int nextCell = int(layout.CellsLeft + 3 * layout.ColumnWidth);
    const int top = int(layout.CellsTop + 3 * layout.RowHeight);
    // The row height is 29, so h / 2 = 14. Plus covers top..top+14 and minus covers
    // top+15..top+29.
    const int h = int(layout.RowHeight);
    EXPECT_EQ(tab->Spin().SpinPlusRect().Right, nextCell - 1);
    EXPECT_EQ(tab->Spin().SpinPlusRect().Right - tab->Spin().SpinPlusRect().Left, 15);
    EXPECT_EQ(tab->Spin().SpinPlusRect().Top, top);
    EXPECT_EQ(tab->Spin().SpinPlusRect().Bottom, top + h / 2);
    EXPECT_EQ(tab->Spin().SpinMinusRect().Top, top + h / 2 + 1);
    EXPECT_EQ(tab->Spin().SpinMinusRect().Bottom, top + h);

    // Column -1 puts the buttons in the row heads, starting right after the head column.
    tab->Table().PlaceSpinButtons(-1, 0);
    EXPECT_EQ(tab->Spin().SpinPlusRect().Left, layout.TableLeft + layout.HeadColumnWidth);
    // Row -1 puts them in the column head row. The plus button is half that row tall.
    tab->Table().PlaceSpinButtons(4, -1);
    EXPECT_EQ(tab->Spin().SpinPlusRect().Top, layout.TableTop);
    EXPECT_EQ(tab->Spin().SpinPlusRect().Bottom - tab->Spin().SpinPlusRect().Top,
              layout.HeadRowHeight / 2);

    // Only columns 0..14 of the 20 are shown at start, so column 17 gets no buttons.
    auto wide = MakeTab({20, 10});
    wide->Table().PlaceSpinButtons(17, 0);
    EXPECT_EQ(wide->Spin().SpinShown(), 0) << "a scrolled-out cell gets no buttons";
}

TEST(ScrollBar, ThumbGeometry)
{
    // The bar is 230 long and 15 thick. It is set to a total of 50 and a page of 15.
    TabScrollBar bar;
    bar.Place(0, 0, 230, 15, 1); // arrows of 15, track of 200
    bar.SetEnabled(1);
    bar.SetRange(50, 15, 0);
    EXPECT_EQ(bar.TrackLength(), 200);
    // The thumb length is page times track over total: 15 * 200 / 50 = 60.
    EXPECT_EQ(bar.ThumbLength(), 60);
    // 35 is the highest position, 50 - 15. The thumb offset then reaches (200 - 60) * 35 / 35 =
    // 140, so its end lies on the track's end.
    bar.SetPosition(35);
    EXPECT_EQ(bar.ThumbOffset() + bar.ThumbLength(), 200);
    bar.SetPosition(0);
    EXPECT_EQ(bar.ThumbOffset(), 0);

    bar.Place(0, 0, 50, 15, 1); // track of 20: 15 * 20 / 50 = 6, raised to 10
    EXPECT_EQ(bar.ThumbLength(), 10);
}

namespace {

// Builds the same bar as ThumbGeometry, at position 0, with the mouse first placed at 0, 7. It is
// returned by value, so each test starts from an unpressed bar.
TabScrollBar MakeBar()
{
    TabScrollBar bar;
    bar.Place(0, 0, 230, 15, 1);
    bar.SetEnabled(1);
    bar.SetRange(50, 15, 0);
    bar.SetMouse(0, 7);
    return bar;
}

} // namespace

// At 165 along the bar the mouse is 150 into the track, past the thumb, which spans track 0..60 at
// position 0.
TEST(ScrollBar, HeldTrackPagesUntilTheThumbArrives)
{
    TabScrollBar bar = MakeBar();
    bar.SetMouse(15 + 150, 7); // on the track after the thumb
    // Layout works out the part under the mouse and asks for a redraw because the hover part
    // changed.
    EXPECT_EQ(bar.Layout(), TabScrollBar::ResultRedraw);
    EXPECT_EQ(bar.HoverPart(), TabScrollBar::PartPageForward);
    EXPECT_EQ(bar.MouseDown(), TabScrollBar::ResultPressScrolled);
    EXPECT_EQ(bar.Position(), 14) << "a page is Page - 1";
    // The first two ticks of a press are a delay. The third repeats the page step: 14 + 14 = 28.
    EXPECT_EQ(bar.Tick(), TabScrollBar::ResultNothing);
    EXPECT_EQ(bar.Tick(), TabScrollBar::ResultNothing);
    EXPECT_EQ(bar.Tick(), TabScrollBar::ResultScrolled) << "repeats from the third tick";
    EXPECT_EQ(bar.Position(), 28);
    // The thumb (offset (200-60)*28/35 = 112 .. 172) is now under the mouse (150).
    EXPECT_EQ(bar.Tick(), TabScrollBar::ResultRedraw);
    EXPECT_EQ(bar.Pressed(), 0);
    EXPECT_EQ(bar.Tick(), TabScrollBar::ResultNothing);
    EXPECT_EQ(bar.Position(), 28);
}

TEST(ScrollBar, ArrowsAndThumbDrag)
{
    TabScrollBar bar = MakeBar();
    // At 5 the mouse is on the back arrow, which covers the first 15 pixels.
    bar.SetMouse(5, 7);
    bar.Layout();
    EXPECT_EQ(bar.MouseDown(), TabScrollBar::ResultPressed)
        << "line back at position 0 does not move";
    // The first MouseUp releases the press. The second finds nothing pressed and only reports the
    // mouse over the bar.
    EXPECT_EQ(bar.MouseUp(), TabScrollBar::ResultPressed);
    EXPECT_EQ(bar.MouseUp(), TabScrollBar::ResultOverBar);

    // At 225 the mouse is on the forward arrow. The press steps one line at once, and the third
    // tick steps once more, to 2.
    bar.SetMouse(225, 7);
    bar.Layout();
    EXPECT_EQ(bar.MouseDown(), TabScrollBar::ResultPressScrolled);
    EXPECT_EQ(bar.Position(), 1);
    bar.Tick();
    bar.Tick();
    bar.Tick();
    EXPECT_EQ(bar.Position(), 2);
    bar.MouseUp();

    bar.SetPosition(0);
    // At position 0 the thumb spans bar pixels 15..75, so 30 is on it and the press starts a drag.
    bar.SetMouse(30, 7);
    bar.Layout();
    ASSERT_EQ(bar.HoverPart(), TabScrollBar::PartThumb);
    EXPECT_EQ(bar.MouseDown(), TabScrollBar::ResultPressed);
    EXPECT_EQ(bar.ThumbDragging(), 1);
    // Dragging far past either end cuts the position to the range 0..35. Layout reports the move
    // as a scroll.
    bar.SetMouse(5000, 7);
    EXPECT_EQ(bar.Layout(), TabScrollBar::ResultScrolled);
    EXPECT_EQ(bar.Position(), 35);
    bar.SetMouse(-5000, 7);
    bar.Layout();
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.MouseUp(), TabScrollBar::ResultPressed);
    EXPECT_EQ(bar.ThumbDragging(), 0);

    // Leaving the bar ends a press.
    bar.SetMouse(225, 7);
    bar.Layout();
    bar.MouseDown();
    // A y of 100 is outside the 15-pixel thickness. Layout drops the press and asks for a redraw.
    bar.SetMouse(225, 100);
    EXPECT_EQ(bar.Layout(), TabScrollBar::ResultRedraw);
    EXPECT_EQ(bar.Pressed(), 0);
}
