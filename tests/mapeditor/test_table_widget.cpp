// The map editor widget under the offscreen platform: real Qt input events,
// the tick, and the rendered picture.
#include "mapeditor/core/tab_host.h"
#include "mapeditor/draw_prims.h"
#include "mapeditor/tab.h"
#include "mapeditor/zone_draw.h"
#include "platform/key_codes.h"
#include "platform/tcanvas.h"
#include "support/lib/screen_scale_runs.h"
#include "support/desktop_look.h"
#include "texts/lngstr.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QWindow>
#include <QGuiApplication>
#include <QTest>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

struct CountingHost : TabHost {
    int changed = 0;
    void TabChanged(TTabCore *) override { ++changed; }
    void TabSelected(TTabCore *) override {}
};

struct Fixture {
    CountingHost host;
    std::unique_ptr<TTab> tab;

    explicit Fixture(int columns = 15, int rows = 10, int sheets = 1, QSize size = QSize(640, 400))
    {
        tab = std::make_unique<TTab>(size.width(), size.height(), CreateFlag::AllViews);
        tab->SetHost(&host);
        for (int k = 0; k < sheets; ++k) {
            tab->AddTable(QStringLiteral("Map %1").arg(k), "RPM", "TPS", "Advance", columns, rows, SheetFlag::LiveCursor);
            CSheet &s = tab->Sheet(size_t(k));
            s.Y().SetMin(0);
            s.X().SetMin(0);
            s.Y().SetMax(100000);
            s.X().SetMax(100000);
            s.Data().SetMin(-1000);
            s.Data().SetMax(1000);
            for (int i = 0; i < 50; ++i)
                s.X().Values()[size_t(i)] = 100 * (i + 1);
            for (int j = 0; j < 30; ++j)
                s.Y().Values()[size_t(j)] = 10 * (j + 1);
            for (int j = 0; j < 30; ++j)
                for (int i = 0; i < 50; ++i)
                    s.Data().Values()[size_t(j * 50 + i)] = j + i;
        }
        tab->SelectTable(0);
        tab->show();
        tab->activateWindow();
        tab->setFocus();
        QApplication::processEvents();
        tab->Render();
    }

    QPoint Centre(int column, int row) const
    {
        const TTab &t = *tab;
        const CSheet &s = *t.Current();
        const int x = column == -1 ? t.Table().Layout().TableLeft + t.Table().Layout().HeadColumnWidth / 2
                                   : int(t.Table().Layout().CellsLeft +
                                         (column - s.X().FirstVisible() + 0.5) * t.Table().Layout().ColumnWidth);
        const int y =
            row == -1
                ? t.Table().Layout().TableTop + t.Table().Layout().HeadRowHeight / 2
                : int(t.Table().Layout().CellsTop +
                      (row - s.Y().FirstVisible() + 0.5) * t.Table().Layout().RowHeight);
        return QPoint(x, y);
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tab->Tick();
    }

    TColor Pixel(int x, int y) const { return platform::FromQColor(tab->OffScreen().pixelColor(x, y)); }
};

} // namespace

TEST(TableWidget, ClickSelectsAndTypingChangesTheCell)
{
    Fixture f;
    QTest::mouseMove(f.tab.get(), f.Centre(3, 2));
    QTest::mouseClick(f.tab.get(), Qt::LeftButton, Qt::NoModifier, f.Centre(3, 2));
    const TSel &sel = f.tab->Current()->Sel();
    EXPECT_EQ(sel.SelCount(), 1);
    EXPECT_TRUE(sel.GetFlags(3, 2) & TSel::FlagSelected);

    QTest::keyClicks(f.tab.get(), "42");
    EXPECT_EQ(f.tab->Editor().EditOpen(), 1);
    EXPECT_EQ(f.tab->Editor().EditText(), QStringLiteral("42"));
    QTest::keyClick(f.tab.get(), Qt::Key_Return);
    EXPECT_EQ(f.tab->Editor().EditOpen(), 0);
    EXPECT_EQ(f.tab->Current()->Data().Values()[2 * 50 + 3], 42);
    EXPECT_EQ(f.host.changed, 1);
    f.Ticks(10);
    EXPECT_EQ(f.host.changed, 1) << "one change, reported once";

    // The arrow keys move the cursor; Shift extends.
    QTest::keyClick(f.tab.get(), Qt::Key_Right);
    QTest::keyClick(f.tab.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(sel.SelCount(), 2);
    EXPECT_TRUE(sel.GetFlags(4, 2) & TSel::FlagSelected);
    EXPECT_TRUE(sel.GetFlags(4, 3) & TSel::FlagSelected);
}

TEST(TableWidget, DoubleClickEditsWithSelectedText)
{
    Fixture f;
    const QPoint p = f.Centre(5, 5);
    QTest::mouseMove(f.tab.get(), p);
    QTest::mouseDClick(f.tab.get(), Qt::LeftButton, Qt::NoModifier, p);
    ASSERT_EQ(f.tab->Editor().EditOpen(), 1);
    EXPECT_EQ(f.tab->Editor().EditText(), QStringLiteral("10"));
    QTest::keyClick(f.tab.get(), Qt::Key_7); // replaces the selected text
    EXPECT_EQ(f.tab->Editor().EditText(), QStringLiteral("7"));
    QTest::keyClick(f.tab.get(), Qt::Key_Minus);
    EXPECT_EQ(f.tab->Editor().EditText(), QStringLiteral("7-")) << "'-' goes into the open editor";
    QTest::keyClick(f.tab.get(), Qt::Key_Backspace);
    QTest::keyClick(f.tab.get(), Qt::Key_Escape);
    EXPECT_EQ(f.tab->Editor().EditOpen(), 0);
    EXPECT_EQ(f.tab->Current()->Data().Values()[5 * 50 + 5], 10) << "Escape stores nothing";
    EXPECT_EQ(f.host.changed, 0);
}

TEST(TableWidget, TabSwitchesSheetsBeforeTheFocusChain)
{
    Fixture f(15, 10, 3);
    ASSERT_EQ(f.tab->CurrentIndex(), 0);
    QTest::keyClick(f.tab.get(), Qt::Key_Tab);
    EXPECT_EQ(f.tab->CurrentIndex(), 1);
    QTest::keyClick(f.tab.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(f.tab->CurrentIndex(), 0);
    QTest::keyClick(f.tab.get(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(f.tab->CurrentIndex(), 2) << "Shift+Tab wraps to the last sheet";
}

TEST(TableWidget, WheelDeltasAreSummedToNotches)
{
    Fixture f(15, 30);
    ASSERT_EQ(f.tab->Zones().VScroll().Enabled(), 1);
    const QPoint p(5, 5); // over nothing: the wheel scrolls the table
    const auto wheel = [&](int delta, Qt::MouseButtons buttons) {
        QWheelEvent e(QPointF(p), QPointF(f.tab->mapToGlobal(p)), QPoint(), QPoint(0, delta),
                      buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.tab.get(), &e);
    };
    wheel(-40, Qt::NoButton);
    wheel(-40, Qt::NoButton);
    EXPECT_EQ(f.tab->Current()->Y().FirstVisible(), 0);
    wheel(-40, Qt::NoButton);
    EXPECT_EQ(f.tab->Current()->Y().FirstVisible(), 1) << "three small deltas make one notch";
    wheel(-120, Qt::LeftButton);
    EXPECT_EQ(f.tab->Current()->Y().FirstVisible(), 1) << "a turn with a button held is swallowed";
    wheel(240, Qt::NoButton);
    EXPECT_EQ(f.tab->Current()->Y().FirstVisible(), 0);
}

TEST(TableWidget, PushZoneFiresOnlyWhenReleasedOverIt)
{
    Fixture f;
    // Zone 3 (+) steps the selection; it is enabled by an editable selection.
    QTest::mouseMove(f.tab.get(), f.Centre(2, 2));
    QTest::mouseClick(f.tab.get(), Qt::LeftButton, Qt::NoModifier, f.Centre(2, 2));
    f.tab->Zones().UpdateCornerButtons(1);
    const HotZone &z = f.tab->Zones().Zone(3);
    ASSERT_EQ(z.Enabled(), 1);
    const int before = f.tab->Current()->Data().Values()[2 * 50 + 2];
    const QPoint inside((z.Left() + z.Right()) / 2, (z.Top() + z.Bottom()) / 2);
    QTest::mouseMove(f.tab.get(), inside);
    QTest::mousePress(f.tab.get(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(z.Down(), 1);
    QTest::mouseMove(f.tab.get(), QPoint(5, 390));
    EXPECT_EQ(z.Down(), 0) << "leaving a pressed button cancels it";
    QTest::mouseRelease(f.tab.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 390));
    EXPECT_EQ(f.tab->Current()->Data().Values()[2 * 50 + 2], before) << "a cancelled press fires nothing";

    QTest::mouseMove(f.tab.get(), inside);
    QTest::mouseClick(f.tab.get(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(z.Down(), 0);
    EXPECT_EQ(f.tab->Current()->Data().Values()[2 * 50 + 2], before + 1) << "press and release fire once";
    f.Ticks(6);
    EXPECT_EQ(f.host.changed, 1);
}

TEST(TableWidget, ViewButtonTogglesTheView)
{
    Fixture f;
    const HotZone &z = f.tab->Zones().Zone(6);
    ASSERT_EQ(z.Enabled(), 1);
    const QPoint inside((z.Left() + z.Right()) / 2, (z.Top() + z.Bottom()) / 2);
    QTest::mouseMove(f.tab.get(), inside);
    QTest::mouseClick(f.tab.get(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(static_cast<const TabCoreFace &>(*f.tab).ViewMode(), 2);
    EXPECT_EQ(f.tab->Zones().Zone(6).Down(), 1);
    EXPECT_EQ(f.tab->Zones().Zone(5).Down(), 0);
}

TEST(TableWidget, RenderDrawsGridSelectionAndCellColour)
{
    Fixture f;
    TTab &t = *f.tab;
    t.Current()->Data().SetColour(0xC0FFFF); // light yellow
    t.Current()->Sel().SelectOne(t.Table().TableHits(), 2, 2);
    t.Current()->Sel().ExtendTo(t.Table().TableHits(), 4, 3);
    t.Render();
    const TabTableLayout &layout = t.Table().Layout();
    const auto col = [&](int i) { return int(layout.CellsLeft + i * layout.ColumnWidth); };
    const auto row = [&](int j) { return int(layout.CellsTop + j * layout.RowHeight); };

    // A grid line between columns 7 and 8, away from any text.
    EXPECT_EQ(f.Pixel(col(8), row(7) + 2), t.Colours()[2]);
    // A cell's own colour at its top-left inside corner.
    EXPECT_EQ(f.Pixel(col(8) + 2, row(7) + 2), 0xC0FFFFu);
    // The selection frame's left edge (2 or 3 pixels wide, black).
    EXPECT_EQ(f.Pixel(col(2), (row(2) + row(3)) / 2), 0x000000u);
    // The fill handle: a black square at the frame's bottom-right corner.
    EXPECT_EQ(f.Pixel(col(5) + 1, row(4) + 1), 0x000000u);
    // The stipple of the selected cells: every other pixel in the marked colour.
    const int sx = col(3) + 3, sy = row(2) + 3;
    const TColor a = f.Pixel(sx, sy), b = f.Pixel(sx + 1, sy);
    EXPECT_TRUE((a == t.Colours()[3]) != (b == t.Colours()[3])) << std::hex << a << " " << b;
}

TEST(DrawPrims, CornerMarksStippleAndShade)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas c(image);
        DrawCornerMarks(c, 0, 0, 30, 10, 0, 0x0000FF);
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "mask 0 draws nothing";
    {
        TCanvas c(image);
        DrawCornerMarks(c, 0, 0, 30, 10, 15, 0x0000FF);
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(29, 9), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(15, 5), qRgb(255, 255, 255)) << "10-pixel legs leave the middle";

    QImage stipple(20, 4, QImage::Format_RGB32);
    stipple.fill(Qt::black);
    DrawStippleRect(stipple, -5, 0, 10, 2, 0x00FF0000u);
    EXPECT_EQ(stipple.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(stipple.pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(stipple.pixel(1, 1), 0xFFFF0000u) << "row 1 starts one pixel further";
    EXPECT_EQ(stipple.pixel(9, 1), 0xFFFF0000u);
    EXPECT_EQ(stipple.pixel(11, 1), 0xFF000000u) << "w is kept after clamping x";
    QImage rgb24(8, 8, QImage::Format_RGB888);
    rgb24.fill(Qt::black);
    DrawStippleRect(rgb24, 0, 0, 8, 8, 0x00FF0000u);
    EXPECT_EQ(rgb24.pixel(0, 0), qRgb(0, 0, 0)) << "only 32-bit pictures";

    // The canvas form lays the same pattern.
    QImage viaCanvas(20, 4, QImage::Format_RGB32);
    viaCanvas.fill(Qt::black);
    {
        TCanvas c(viaCanvas);
        DrawStippleRect(c, 3, 1, 6, 2, 0x0000FF);
    }
    QImage direct(20, 4, QImage::Format_RGB32);
    direct.fill(Qt::black);
    DrawStippleRect(direct, 3, 1, 6, 2, 0x00FF0000u);
    EXPECT_EQ(viaCanvas, direct);

    QImage ring(30, 30, QImage::Format_RGB32);
    ring.fill(Qt::white);
    {
        TCanvas c(ring);
        DrawShadeFrame(c, 0, 0, 30, 30, 0x44F444);
    }
    bool shadow = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            shadow = shadow || platform::FromQColor(ring.pixelColor(x, y)) == 0x227A22u;
    EXPECT_TRUE(shadow) << "the shadow ring has each channel halved";
}

// The rings laid over the canvas as a picture are, pixel for pixel, the
// rings stroked on it: at every size the table's cells and heads and the
// step buttons' ring take, at odd and even places, partly off the canvas,
// over a ground of many colours, and inside an area being drawn again.
TEST(DrawPrims, ShadeFramePictureIsTheStrokedRings)
{
    QImage ground(140, 90, QImage::Format_RGB32);
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x)
            ground.setPixel(x, y, qRgb((x * 37) & 255, (y * 53) & 255, ((x + y) * 11) & 255));
    const TColor colours[] = {0x44F444, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    const QRegion areas[] = {QRegion(), QRegion(20, 10, 17, 23) + QRegion(60, 40, 9, 30)};
    int compared = 0;
    for (const QRegion &area : areas)
        for (int w = 3; w <= 70; w += 3)
            for (int h = 3; h <= 40; h += 2)
                for (const QPoint at : {QPoint(10, 7), QPoint(41, 30), QPoint(-5, -3), QPoint(120, 70)}) {
                    const TColor colour = colours[size_t(w + h) % std::size(colours)];
                    QImage laid = ground.copy(), stroked = ground.copy();
                    {
                        TCanvas c(laid);
                        if (!area.isEmpty())
                            c.SetClip(area);
                        DrawShadeFrame(c, at.x(), at.y(), w, h, colour);
                    }
                    {
                        TCanvas c(stroked);
                        if (!area.isEmpty())
                            c.SetClip(area);
                        DrawShadeFrameStrokes(c, at.x(), at.y(), w, h, colour);
                    }
                    ASSERT_TRUE(laid == stroked) << w << " x " << h << " at " << at.x() << "," << at.y()
                                                 << (area.isEmpty() ? "" : " in an area");
                    ++compared;
                }
    EXPECT_GT(compared, 1000);
}

TEST(DrawPrims, TiledBitmapKeepsItsPhase)
{
    QImage tile(4, 2, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            tile.setPixel(x, y, qRgb(x * 60, y * 100, 0));
    QImage out(10, 4, QImage::Format_RGB32);
    out.fill(Qt::black);
    {
        TCanvas c(out);
        DrawTiledBitmap(c, tile, 0, 0, 10, 4, -3, 0);
    }
    EXPECT_EQ(out.pixel(0, 0), tile.pixel(1, 0)) << "ox -3 starts with column W - 3";
    EXPECT_EQ(out.pixel(3, 1), tile.pixel(0, 1));
    out.fill(Qt::black);
    {
        TCanvas c(out);
        DrawTiledBitmap(c, tile, 2, 0, 10, 4, 0, 0);
    }
    EXPECT_EQ(out.pixel(2, 0), tile.pixel(2, 0)) << "ox 0 starts with column x0 mod W";
    EXPECT_EQ(out.pixel(1, 0), qRgb(0, 0, 0)) << "left of x0 nothing is drawn";
}

TEST(DrawPrims, CanvasRulesOfRectanglesAndLines)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas c(image);
        c.SetPenColour(0x0000FF);
        c.SetBrushColour(0x00FF00);
        c.Rectangle(1, 1, 5, 5);
        c.MoveTo(0, 8);
        c.LineTo(6, 8);
    }
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4, 4), qRgb(255, 0, 0)) << "outline on x2 - 1, y2 - 1";
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255)) << "right and bottom edge excluded";
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(5, 8), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(6, 8), qRgb(255, 255, 255)) << "a line stops before its end point";
}

TEST(DrawPrims, PlusZoneAndDisabledZones)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    HotZone z;
    z.SetEnabled(1);
    z.Place(0, 0, 24, 24);
    z.SetBackColour(0xC0C0C0);
    z.SetCaption(QStringLiteral("+"));
    {
        TCanvas c(image);
        DrawHotZone(z, c);
    }
    // Pen width 24 / 10 + 1 = 3: the stroke at mid height covers rows 11..13.
    EXPECT_EQ(image.pixel(12, 12), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(8, 11), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(8, 13), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(8, 15), qRgb(0, 0, 0));
    EXPECT_NE(image.pixel(3, 12), qRgb(0, 0, 0)) << "strokes run from 20 % to 80 %";

    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(Qt::red);
    image.fill(Qt::white);
    HotZone g;
    g.Place(0, 0, 20, 20);
    g.SetGreyGlyph(&grey);
    g.SetGlyph(&grey);
    {
        TCanvas c(image);
        DrawHotZone(g, c);
    }
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255)) << "disabled without style 0x2: not drawn";
    g.SetStyle(HotZone::StyleGreyed);
    {
        TCanvas c(image);
        DrawHotZone(g, c);
    }
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0)) << "greyed: the grey glyph";
}

TEST(TableWidget, RendersEveryShapeOfTable)
{
    struct Case {
        const char *name;
        int columns, rows;
        bool xCollapsed, yCollapsed, locked, textIds, editor;
    };
    const Case cases[] = {
        {"both axes collapsed", 15, 10, true, true, false, false, false},
        {"X collapsed", 9, 10, true, false, false, false, true},
        {"Y collapsed", 15, 10, false, true, false, false, true},
        {"largest, locked", 50, 30, false, false, true, false, false},
        {"temperature columns", 2, 10, false, false, false, true, true},
        {"one by one", 1, 1, false, false, false, false, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f(k.columns, k.rows);
        TTab &t = *f.tab;
        CSheet &s = *t.Current();
        s.X().SetCollapsed(k.xCollapsed);
        s.Y().SetCollapsed(k.yCollapsed);
        s.Data().SetEditable(k.locked ? 0 : 1);
        if (k.textIds) {
            s.X().SetTextIds(1);
            s.X().Values()[0] = 10010;
            s.X().Values()[1] = 10020;
            s.SetLiveState(1);
            s.SetLiveRowCoolant(2);
            s.SetLiveRowAir(3);
        }
        if (k.xCollapsed)
            s.Data().SetName(QString(120, QLatin1Char('W'))); // shrinks the font towards 1
        t.LayoutControls();
        s.Sel().SelectOne(t.Table().TableHits(), s.X().CursorIndex(), s.Y().CursorIndex());
        s.Sel().ExtendTo(t.Table().TableHits(), std::min(k.columns - 1, 3), std::min(k.rows - 1, 3));
        if (k.editor) {
            t.Editor().BeginCellEdit(s.X().CursorIndex(), s.Y().CursorIndex(), 0);
            t.Editor().Select(0, int(t.Editor().EditText().size()));
        }
        static_cast<TabCoreFace &>(t).HoverState().HoverInterpolation = s.Sel().IsRect();
        t.Table().PlaceSpinButtons(s.X().CursorIndex(), s.Y().CursorIndex());
        t.ClearRedrawRequest();
        t.RequestRedraw(RedrawFlag::Picture | RedrawFlag::Scales);
        t.Render();
        EXPECT_EQ(t.RedrawRequest(), 0);
        EXPECT_EQ(t.Rendering(), 0);
    }
}

TEST(TableWidget, PreviewOnlyForARectangleSelection)
{
    Fixture f;
    TTab &t = *f.tab;
    TSel &sel = t.Current()->Sel();
    // Two separate X values: no rectangle, and its fields hold the defaults.
    sel.Clear();
    sel.SetKind(TSel::KindX);
    sel.XFlag(1) |= TSel::FlagPending;
    sel.XFlag(5) |= TSel::FlagPending;
    sel.Bounds();
    sel.Commit(t.Table().TableHits());
    ASSERT_EQ(sel.IsRect(), 0);
    const std::vector<int32_t> before = t.WorkBuffer();
    static_cast<TabCoreFace &>(t).HoverState().HoverInterpolation = 1;
    t.Render();
    EXPECT_EQ(t.WorkBuffer(), before) << "no preview is built without a rectangle";

    // A rectangle of cells gets its preview.
    sel.SelectOne(t.Table().TableHits(), 1, 1);
    sel.ExtendTo(t.Table().TableHits(), 3, 3);
    ASSERT_EQ(sel.IsRect(), 1);
    t.Current()->Data().Values()[2 * 50 + 2] = 500; // the middle differs from the plane
    t.Render();
    EXPECT_EQ(t.WorkBuffer()[2 * 50 + 2], 4) << "the interpolated middle of the block";
    EXPECT_EQ(t.WorkBuffer()[1 * 50 + 1], 2) << "corners keep their values";
}

TEST(TableWidget, HandlersRequestAndTheTickRenders)
{
    Fixture f;
    const QImage before = f.tab->OffScreen().copy();
    f.tab->ClearRedrawRequest();
    QTest::mouseMove(f.tab.get(), f.Centre(6, 6));
    QTest::mouseClick(f.tab.get(), Qt::LeftButton, Qt::NoModifier, f.Centre(6, 6));
    EXPECT_NE(f.tab->RedrawRequest(), 0);
    EXPECT_EQ(f.tab->OffScreen(), before) << "handlers draw nothing themselves";
    f.tab->Tick();
    EXPECT_EQ(f.tab->RedrawRequest(), 0);
    EXPECT_NE(f.tab->OffScreen(), before);
}

namespace {

// A map as the Advance page has it: advance over rpm and throttle, its live
// cursor on, drawn with every view's buttons and shown on the screen. It
// counts its pictures and the areas copied to the screen.
struct LiveMap : TTab {
    int renders = 0;
    QRegion painted;
    int autoscroll = 0;

    LiveMap(int columns, TColor cells, int visibleColumns = 15) : TTab(800, 470, CreateFlag::AllViews)
    {
        Table().SetVisibleCells(visibleColumns, 10);
        const int t = AddTable(QStringLiteral("Advance"), QStringLiteral("RPM"), QStringLiteral("TPS"),
                               QStringLiteral("Advance"), columns, 10,
                               SheetFlag::LiveCursor | SheetFlag::BaseAdvanceLine);
        SetDimension(t, DimFlag::X, {.Code = "RPM", .Min = 1, .Max = 250, .Scale = 100.0, .Editable = 1,
                                     .NumericAxis = true, .Count = columns, .CursorStart = -1, .Colour = 0xFCE2F4});
        SetDimension(t, DimFlag::Y, {.Code = "TPS", .Unit = "%", .Max = 100, .NumericAxis = true, .Count = 10,
                                     .UseOption = 1, .CursorStart = -2, .Colour = 0xFCE2F4});
        SetDimension(t, DimFlag::Data, {.Code = "ADV", .Unit = "°", .Min = -20, .Max = 60, .Editable = 1,
                                        .Colour = cells});
        CSheet &s = Sheet(0);
        for (int i = 0; i < columns; ++i)
            s.X().Values()[size_t(i)] = 10 + i * 90 / std::max(1, columns - 1);
        for (int j = 0; j < 10; ++j)
            s.Y().Values()[size_t(j)] = j * 11;
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < columns; ++i)
                s.Data().Values()[size_t(j * 50 + i)] = (i * 7 + j * 5) % 81 - 20;
        SetAutoscroll(&autoscroll);
        SelectTable(0);
        show();
        QApplication::processEvents();
        RequestRedraw(RedrawFlag::Picture | RedrawFlag::Scales);
        Render();
    }

    void Render() override
    {
        ++renders;
        TTab::Render();
    }

    // Hands over one frame's live values and runs the ticks until the live
    // cursor has followed them.
    void Frame(int rpm, int tps, int missing)
    {
        TabLiveValues v;
        v.Rpm = rpm;
        v.Tps = tps;
        v.TpsShare = 100;
        v.Missing = missing;
        v.PrevRpm = LiveCursor().Live().PrevRpm;
        LiveCursor().SetLive(v);
        Tick();
        Tick();
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        painted += e->region();
        TTab::paintEvent(e);
    }
};

using testsupport::LogicalPixelOf;

// The live values of a run: the rpm swings over the map and past both its
// ends, the engine stops once, and the throttle goes missing for a while.
struct LiveFrame {
    int rpm, tps, missing;
};
std::vector<LiveFrame> LiveRun()
{
    std::vector<LiveFrame> run;
    for (int k = 0; k < 60; ++k) {
        if (k == 20) {
            run.push_back({0, 40, 0});
            run.push_back({0, 40, 0});
            run.push_back({2500, 40, livemissing::Tps});
            run.push_back({2600, 45, livemissing::All});
            run.push_back({2600, 45, 0});
        }
        const double wave = 0.5 + 0.5 * std::sin(k / 4.0);
        run.push_back({int(300 + 10500 * wave), int(100 * wave * wave), 0});
    }
    return run;
}

} // namespace

// On every screen's scale: at 1.5 the picture's pixels of one of the
// control's are 1 or 2 wide, and the texts' glyphs are laid out afresh.
TEST(TableWidget, LiveMarksDrawnAgainWhereTheyMovedGiveTheWholePicture)
{
    testsupport::AlsoOnScaledScreens();
    struct Case {
        const char *name;
        int columns, visible;
        TColor cells;
        int autoscroll;
    };
    // Dark cells take white texts; on grey cells just light enough for
    // black ones the texts turn white over a few dark pixels more, and
    // narrow cells bring the neighbours' texts up to the rings; more columns
    // than shown scroll the live cell into view.
    const Case cases[] = {
        {"as the Advance page", 15, 15, 0xFCE2F4, 0},
        {"dark cells", 15, 15, 0x402010, 0},
        {"narrow cells at the texts' contrast limit", 50, 50, 0x5A5A5A, 0},
        {"scrolled to the live cell", 25, 15, 0xFCE2F4, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        LiveMap drawn(k.columns, k.cells, k.visible), whole(k.columns, k.cells, k.visible);
        drawn.autoscroll = whole.autoscroll = k.autoscroll;
        int partial = 0;
        for (const LiveFrame &f : LiveRun()) {
            const QImage before = drawn.OffScreen().copy();
            drawn.painted = QRegion();
            drawn.Frame(f.rpm, f.tps, f.missing);
            whole.Frame(f.rpm, f.tps, f.missing);
            whole.RequestRedraw(RedrawFlag::Picture);
            whole.Render();
            SCOPED_TRACE(testing::Message() << "rpm " << f.rpm << " tps " << f.tps << " missing " << f.missing);
            ASSERT_EQ(drawn.Current()->LiveColumn(), whole.Current()->LiveColumn());
            ASSERT_EQ(drawn.PictureRatio(), drawn.ScreenRatio());
            ASSERT_TRUE(drawn.OffScreen() == whole.OffScreen()) << "the picture is the whole picture's";
            // What changed reached the screen.
            const QImage &after = drawn.OffScreen();
            const double ratio = drawn.PictureRatio();
            for (int y = 0; y < after.height(); ++y) {
                if (std::memcmp(after.constScanLine(y), before.constScanLine(y), size_t(after.bytesPerLine())) == 0)
                    continue;
                for (int x = 0; x < after.width(); ++x) {
                    if (after.pixel(x, y) != before.pixel(x, y)) {
                        ASSERT_TRUE(drawn.painted.contains(QPoint(LogicalPixelOf(x, ratio), LogicalPixelOf(y, ratio))))
                            << x << "," << y;
                    }
                }
            }
            if (!drawn.painted.isEmpty() && drawn.painted.boundingRect() != drawn.rect())
                ++partial;
        }
        EXPECT_GT(partial, 10) << "the moved marks alone were drawn again";
    }
}

using testsupport::EnlargedFrom;

// On a scaled screen the map is drawn at the screen's resolution, in the
// control's own coordinates as at scale 1, and shown pixel for pixel: as
// sharp as what the style draws beside it, not the picture of scale 1
// enlarged. A paint into a picture of another resolution (a print) gets the
// map drawn at that one, the screen's picture staying as it is.
TEST(TableWidget, ThePictureHasTheResolutionOfWhatItIsDrawnOn)
{
    testsupport::AlsoOnScaledScreens();
    Fixture f;
    TTab &t = *f.tab;
    t.Current()->Sel().SelectOne(t.Table().TableHits(), 2, 2);
    t.Current()->Sel().ExtendTo(t.Table().TableHits(), 4, 3);
    t.Render();
    const double ratio = std::max(1.0, qApp->devicePixelRatio());
    ASSERT_EQ(t.ScreenRatio(), ratio);
    const QImage &picture = t.OffScreen();
    EXPECT_EQ(picture.devicePixelRatio(), ratio);
    EXPECT_EQ(picture.size(), QSize(DevicePixel(640, ratio), DevicePixel(400, ratio)));
    const QImage one = t.PictureAt(1.0);
    if (ratio > 1.0)
        EXPECT_FALSE(EnlargedFrom(picture, one));
    else
        EXPECT_EQ(picture, one);
    // Shown as it is.
    const QImage shown = t.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), picture.size());
    EXPECT_EQ(shown.copy(), picture.copy()) << "copied to the screen pixel for pixel";

    // Drawn into a picture of three pixels for each of the control's.
    QImage print = MakeCanvasPicture(640, 400, 3.0, QImage::Format_RGB32, Qt::red);
    t.render(&print);
    const QImage three = t.PictureAt(3.0);
    EXPECT_EQ(three.size(), QSize(1920, 1200));
    EXPECT_EQ(print, three);
    EXPECT_FALSE(EnlargedFrom(three, one));
    EXPECT_EQ(t.OffScreen().devicePixelRatio(), ratio);
    EXPECT_EQ(t.OffScreen(), picture);
}

// A window moved to a screen of another scale draws its map anew for it, and
// again when it comes back.
TEST(TableWidget, AWindowMovedToAScreenOfAnotherScaleDrawsItsPictureAnew)
{
    if (!testsupport::OnAPlainAndAScaledScreen())
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens[0]->devicePixelRatio(), 1.0);
    ASSERT_EQ(screens[1]->devicePixelRatio(), 2.0);
    Fixture f;
    TTab &t = *f.tab;
    ASSERT_EQ(t.PictureRatio(), 1.0);
    const QImage plain = t.OffScreen().copy();
    const auto moveTo = [&](QScreen *screen) {
        t.windowHandle()->setScreen(screen);
        QApplication::processEvents();
    };
    moveTo(screens[1]);
    EXPECT_EQ(t.devicePixelRatioF(), 2.0);
    EXPECT_EQ(t.PictureRatio(), 2.0);
    EXPECT_EQ(t.OffScreen(), t.PictureAt(2.0));
    EXPECT_EQ(t.grab().toImage().convertToFormat(QImage::Format_RGB32), t.OffScreen().copy());
    moveTo(screens[0]);
    EXPECT_EQ(t.PictureRatio(), 1.0);
    EXPECT_EQ(t.OffScreen(), plain);
}

TEST(TableWidget, ALiveFrameThatMovesNoMarkDrawsNothing)
{
    LiveMap map(15, 0xFCE2F4);
    map.Frame(4200, 35, 0);
    ASSERT_EQ(map.Current()->LiveState(), 1);
    ASSERT_EQ(map.Current()->LiveColumn(), 5);
    ASSERT_EQ(map.Current()->LiveRow(), 3);
    const int renders = map.renders;
    const QImage picture = map.OffScreen().copy();
    map.painted = QRegion();
    // The same values again, and values on the same cell.
    for (int rpm : {4200, 4200, 4230, 4180, 4449})
        map.Frame(rpm, 35, 0);
    // Ticks without new values (the buttons' and the clipboard's turns).
    for (int i = 0; i < 16; ++i)
        map.Tick();
    EXPECT_EQ(map.renders, renders);
    EXPECT_TRUE(map.painted.isEmpty());
    EXPECT_TRUE(map.OffScreen() == picture);
    // The next cell is drawn again.
    map.Frame(4500, 35, 0);
    EXPECT_EQ(map.renders, renders + 1);
}

TEST(TableWidget, KeysMapToOneCodeEach)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
        int vk, ch;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, "", KeyNumber(Key::Left), 0},
        {Qt::Key_Insert, Qt::ControlModifier, "", KeyNumber(Key::Insert), 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", KeyNumber(Key::Tab), 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", KeyNumber(Key::Enter), 0},
        {Qt::Key_Space, Qt::NoModifier, " ", KeyNumber(Key::Space), 0},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 0, KeyNumber(Key::CtrlC)},
        {Qt::Key_V, Qt::ControlModifier, "", 0, KeyNumber(Key::CtrlV)},
        {Qt::Key_X, Qt::ControlModifier, "\x18", 0, 0},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 0, KeyNumber(Key::Backspace)},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 0, KeyNumber(Key::Escape)},
        {Qt::Key_5, Qt::NoModifier, "5", 0, '5'},
        {Qt::Key_5, Qt::AltModifier, "5", 0, 0},
        {Qt::Key_Comma, Qt::NoModifier, ",", 0, ','},
        {Qt::Key_F5, Qt::NoModifier, "", 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.key);
        int vk = -1, ch = -1;
        TTab::MapKey(k.key, k.modifiers, QString::fromLatin1(k.text), vk, ch);
        EXPECT_EQ(vk, k.vk);
        EXPECT_EQ(ch, k.ch);
    }
}

// Shift and Ctrl are what the event being handled carries: a mouse move, a
// wheel turn, a key, and the press and release of the modifier key itself
// (whose event carries the state from before it, as X11 delivers it); a tick
// keeps them.
TEST(TableWidget, EveryEventHandsOverItsOwnModifiers)
{
    Fixture f;
    TTab &t = *f.tab;
    const QPoint p(5, 395); // over nothing
    const auto move = [&](Qt::KeyboardModifiers m) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(t.mapToGlobal(p)), Qt::NoButton, Qt::NoButton, m);
        QApplication::sendEvent(&t, &e);
    };
    const auto wheel = [&](Qt::KeyboardModifiers m) {
        QWheelEvent e(QPointF(p), QPointF(t.mapToGlobal(p)), QPoint(), QPoint(0, 120), Qt::NoButton, m,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&t, &e);
    };
    const auto key = [&](QEvent::Type type, int k, Qt::KeyboardModifiers m) {
        QKeyEvent e(type, k, m);
        QApplication::sendEvent(&t, &e);
    };
    struct Case {
        const char *what;
        std::function<void()> send;
        int shift, ctrl;
    };
    const Case cases[] = {
        {"move with Shift", [&] { move(Qt::ShiftModifier); }, 1, 0},
        {"move", [&] { move(Qt::NoModifier); }, 0, 0},
        {"wheel with Ctrl", [&] { wheel(Qt::ControlModifier); }, 0, 1},
        {"wheel", [&] { wheel(Qt::NoModifier); }, 0, 0},
        {"F5 with Ctrl+Shift", [&] { key(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier); }, 1, 1},
        {"F5", [&] { key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier); }, 0, 0},
        {"Shift goes down", [&] { key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier); }, 1, 0},
        {"Ctrl goes down", [&] { key(QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier); }, 1, 1},
        {"Shift goes up", [&] { key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier); }, 0, 1},
        {"Ctrl goes up", [&] { key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier); }, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        EXPECT_EQ(t.Pointer().ShiftDown, c.shift);
        EXPECT_EQ(t.Pointer().CtrlDown, c.ctrl);
        f.Ticks(1);
        EXPECT_EQ(t.Pointer().ShiftDown, c.shift) << "after a tick";
        EXPECT_EQ(t.Pointer().CtrlDown, c.ctrl) << "after a tick";
    }
}

TEST(TableWidget, SheetTabsAndHints)
{
    Fixture f(15, 10, 3);
    TTab &t = *f.tab;
    ASSERT_GT(t.Sheet(0).TabWidth(), 0);
    // The middle of the second tab.
    const int x = 2 + t.Sheet(0).TabWidth() + t.Sheet(1).TabWidth() / 2;
    QTest::mouseMove(f.tab.get(), QPoint(x, 10));
    EXPECT_EQ(t.Hover().HoverTab, 2);
    QTest::mouseClick(f.tab.get(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
    EXPECT_EQ(t.CurrentIndex(), 1);

    // A hot zone under the mouse shows its translated hint.
    const HotZone &z = t.Zones().Zone(1);
    QTest::mouseMove(f.tab.get(), QPoint((z.Left() + z.Right()) / 2, (z.Top() + z.Bottom()) / 2));
    EXPECT_EQ(t.ShowHint(), 1);
    EXPECT_EQ(t.toolTip(), TranslateText(3, "Copy table"));
    QTest::mouseMove(f.tab.get(), QPoint(5, 395));
    EXPECT_EQ(t.ShowHint(), 0);
    EXPECT_TRUE(t.toolTip().isEmpty());
}

TEST(TableWidget, PressOnNothingClearsTheSelection)
{
    Fixture f;
    f.tab->Current()->Sel().SelectOne(f.tab->Table().TableHits(), 2, 2);
    QTest::mouseMove(f.tab.get(), QPoint(5, 395));
    QTest::mouseClick(f.tab.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 395));
    EXPECT_EQ(f.tab->Current()->Sel().SelCount(), 0);
    EXPECT_EQ(f.tab->Current()->Sel().SelKind(), 0u);
}

TEST(TableWidget, WheelOverACellStepsItWhileItsButtonsShow)
{
    Fixture f;
    const QPoint p = f.Centre(4, 4);
    QTest::mouseMove(f.tab.get(), p);
    ASSERT_EQ(f.tab->Spin().SpinShown(), 1);
    ASSERT_EQ(f.tab->Spin().SpinColumn(), 4);
    const int before = f.tab->Current()->Data().Values()[4 * 50 + 4];
    QWheelEvent e(QPointF(p), QPointF(f.tab->mapToGlobal(p)), QPoint(), QPoint(0, 120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.tab.get(), &e);
    EXPECT_EQ(f.tab->Current()->Data().Values()[4 * 50 + 4], before + 1);

    // A locked cell shows no buttons, so the wheel scrolls instead.
    f.tab->Current()->Data().SetEditable(0);
    QTest::mouseMove(f.tab.get(), f.Centre(5, 5));
    EXPECT_EQ(f.tab->Spin().SpinShown(), 0);
}

TEST(TableWidget, MoveDragPastTheEdgeScrollsWithTheTick)
{
    Fixture f(50, 10);
    TTab &t = *f.tab;
    t.Current()->Sel().SelectOne(t.Table().TableHits(), 2, 2);
    int L, T, R, B, cut[4];
    ASSERT_TRUE(t.Table().SelectionFrame(2, 2, 2, 2, L, T, R, B, cut));
    QTest::mouseMove(f.tab.get(), QPoint(L, (T + B) / 2));
    ASSERT_EQ(t.Hover().HoverDrag, 2);
    QTest::mousePress(f.tab.get(), Qt::LeftButton, Qt::NoModifier, QPoint(L, (T + B) / 2));
    ASSERT_EQ(t.Drag().TableDrag(), TabTableDrag::Mode::Move);
    const TabTableLayout &layout = t.Table().Layout();
    const int right = int(layout.CellsLeft + layout.ShownColumns * layout.ColumnWidth);
    QTest::mouseMove(f.tab.get(), QPoint(right + 95, (T + B) / 2));
    const int block = t.Drag().DragBlock()[0];
    f.Ticks(4);
    EXPECT_GT(t.Current()->X().FirstVisible(), 0) << "the table scrolls under the drag";
    EXPECT_GT(t.Drag().DragBlock()[0], block) << "and the block follows";
    QTest::mouseRelease(f.tab.get(), Qt::LeftButton, Qt::NoModifier, QPoint(right + 95, (T + B) / 2));
    EXPECT_EQ(t.Drag().TableDrag(), TabTableDrag::Mode::None);
}

TEST(TableWidget, TheCaretStandsRightAfterTheEditedTextAsItIsDrawn)
{
    // Short and long texts: a long one is drawn smaller to stay in its cell,
    // and the caret follows it.
    for (const char *typed : {"12", "1234567890"}) {
        SCOPED_TRACE(typed);
        Fixture f;
        TTab &t = *f.tab;
        t.Editor().BeginCellEdit(2, 3, 1);
        t.Editor().SetText(QString::fromLatin1(typed));
        t.Editor().SetCaret(int(t.Editor().EditText().size()));
        t.Editor().PlaceEditCaret();
        t.Render();
        const std::vector<TabText> texts = t.Table().TableTexts(false);
        const auto it = std::find_if(texts.begin(), texts.end(), [](const TabText &x) {
            return x.Kind == tabtext::Kind::Cell && x.Column == 2 && x.Row == 3;
        });
        ASSERT_NE(it, texts.end());
        EXPECT_EQ(it->Text, t.Editor().EditText());
        EXPECT_EQ(it->X, t.Editor().EditTextLeft());
        EXPECT_EQ(it->FontSize, t.Editor().EditFontSize());
        EXPECT_EQ(it->Box.Right, t.Editor().CaretX());
        EXPECT_TRUE(it->Fits());

        // In the picture on the screen: the text's last dark pixel lies left
        // of the caret's first pixel, and the caret is next to it.
        const QImage screen = t.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = t.OffScreen().convertToFormat(QImage::Format_RGB32);
        int lastInk = -1, firstCaret = -1;
        for (int y = t.Editor().CaretY(); y < t.Editor().CaretY() + t.Editor().CaretHeight(); ++y)
            for (int x = it->Box.Left; x < it->Box.Right + 6; ++x) {
                if (qGray(picture.pixel(x, y)) < 128)
                    lastInk = std::max(lastInk, x);
                if (screen.pixel(x, y) != picture.pixel(x, y) && (firstCaret < 0 || x < firstCaret))
                    firstCaret = x;
            }
        ASSERT_GE(lastInk, 0);
        ASSERT_GE(firstCaret, 0);
        EXPECT_GT(firstCaret, lastInk);
        EXPECT_LE(firstCaret - lastInk, 3);
    }
}

TEST(TableWidget, BesideItsButtonsTheEditedTextItsCaretAndSelectionAreDrawnAsOne)
{
    // Typed into an X head and into cells while the mouse over the item
    // shows its +/- buttons: the text makes way for them at its size or one
    // below, and the caret and the selected characters stand where its
    // characters are drawn. A text too wide beside them even then runs over
    // its neighbour, drawn after it.
    enum class Goes { KeepingItsSize, OverItsNeighbour, EitherWay };
    struct Case {
        int columns, column, row;
        const char *typed;
        Goes goes;
    };
    for (const Case c : {Case{6, 2, -1, "2700", Goes::KeepingItsSize}, Case{15, 2, -1, "2700", Goes::OverItsNeighbour},
                         Case{15, 2, 3, "12", Goes::EitherWay}, Case{15, 0, 3, "123.45", Goes::OverItsNeighbour},
                         Case{15, 6, 4, "1234567890", Goes::OverItsNeighbour}}) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, " + c.typed);
        Fixture f(c.columns);
        TTab &t = *f.tab;
        const QPoint p = f.Centre(c.column, c.row);
        QTest::mouseMove(f.tab.get(), p);
        QTest::mouseClick(f.tab.get(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::keyClicks(f.tab.get(), QString::fromLatin1(c.typed));
        ASSERT_EQ(t.Editor().EditOpen(), 1);
        ASSERT_EQ(t.Editor().EditText(), QString::fromLatin1(c.typed));
        // The size the text has without the buttons.
        t.Spin().Hide();
        t.Editor().PlaceEditCaret();
        const int alone = t.Editor().EditFontSize();
        QTest::mouseMove(f.tab.get(), p + QPoint(1, 0));
        ASSERT_EQ(t.Spin().SpinShown(), 1);
        ASSERT_EQ(t.Spin().SpinColumn(), c.column);
        ASSERT_EQ(t.Spin().SpinRow(), c.row);
        const int buttons = t.Spin().SpinPlusRect().Left;
        t.Render();

        const std::vector<TabText> texts = t.Table().TableTexts(false);
        const auto it = std::find_if(texts.begin(), texts.end(), [&](const TabText &x) {
            return x.Kind != tabtext::Kind::PointCount && x.Column == c.column && x.Row == c.row;
        });
        ASSERT_NE(it, texts.end());
        EXPECT_EQ(it->Text, t.Editor().EditText());
        EXPECT_EQ(it->X, t.Editor().EditTextLeft());
        EXPECT_EQ(it->FontSize, t.Editor().EditFontSize());
        EXPECT_GE(it->FontSize, alone - 1);
        EXPECT_LE(it->FontSize, alone);
        EXPECT_EQ(it->Box.Right, t.Editor().CaretX());
        EXPECT_LT(t.Editor().CaretX() + TabCellEditor::kCaretWidth, buttons) << "the caret ends before the buttons";
        if (c.goes == Goes::KeepingItsSize) {
            EXPECT_EQ(it->FontSize, alone);
        } else if (c.goes == Goes::OverItsNeighbour) {
            EXPECT_TRUE(it->OwnGround);
        }
        if (it->OwnGround) {
            EXPECT_LT(it->Box.Left, it->Room.Left);
            EXPECT_EQ(&*it, &texts.back()) << "drawn after its neighbour";
        } else {
            EXPECT_TRUE(it->Fits());
        }

        // On the screen: the text's last dark pixel (of its strokes, the
        // glyphs' edges being shades of them) lies left of the caret's first
        // pixel, next to it, and the caret's last one left of the buttons.
        const QImage screen = t.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = t.OffScreen().convertToFormat(QImage::Format_RGB32);
        int lastInk = -1, firstCaret = -1, lastCaret = -1;
        for (int y = t.Editor().CaretY(); y < t.Editor().CaretY() + t.Editor().CaretHeight(); ++y)
            for (int x = it->Box.Left; x < buttons; ++x) {
                if (qGray(picture.pixel(x, y)) < 128)
                    lastInk = std::max(lastInk, x);
                if (screen.pixel(x, y) != picture.pixel(x, y)) {
                    firstCaret = firstCaret < 0 ? x : std::min(firstCaret, x);
                    lastCaret = std::max(lastCaret, x);
                }
            }
        ASSERT_GE(lastInk, 0);
        ASSERT_GE(firstCaret, 0);
        EXPECT_GT(firstCaret, lastInk);
        EXPECT_LE(firstCaret - lastInk, 3);
        EXPECT_LT(lastCaret, buttons);
        if (it->OwnGround) {
            // Over the neighbour, the ground of its own items, a grid line
            // before it.
            const CSheet &s = *t.Current();
            const QRgb ground = platform::ToQColor(c.row == -1 ? s.X().Colour() : s.Data().Colour()).rgb();
            for (int x = it->Box.Left; x < it->Box.Right; ++x)
                EXPECT_EQ(picture.pixel(x, it->Box.Top - 1), ground) << "at x " << x;
            const QRgb line = platform::ToQColor(t.Colours()[2]).rgb();
            for (int y = it->Box.Top - 1; y <= it->Box.Bottom; ++y)
                EXPECT_EQ(picture.pixel(it->Box.Left - 1, y), line) << "at y " << y;
        }

        // All characters selected: the highlight runs from the text's first
        // pixel to its last.
        QTest::keyClick(f.tab.get(), Qt::Key_Home);
        QTest::keyClick(f.tab.get(), Qt::Key_End, Qt::ShiftModifier);
        ASSERT_TRUE(t.Editor().HasSelection());
        t.Render();
        const QImage marked = t.OffScreen().convertToFormat(QImage::Format_RGB32);
        const QRgb highlight = platform::ToQColor(t.Colours()[4]).rgb();
        int first = -1, last = -1;
        for (int y = t.Editor().CaretY(); y < t.Editor().CaretY() + t.Editor().CaretHeight(); ++y)
            for (int x = std::max(0, it->Box.Left - 20); x < buttons + 16; ++x)
                if (marked.pixel(x, y) == highlight) {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                }
        EXPECT_EQ(first, it->Box.Left);
        EXPECT_EQ(last, it->Box.Right - 1);
    }
}

// The table view's picture and in-table buttons in the cases where a box
// stands for a collapsed axis, where the column width has a fraction, and
// where a double click lands on an in-table button.
namespace table_boxes_and_buttons {

struct Control {
    std::unique_ptr<TTab> tab;

    Control(int columns, int rows, int width = 640, int height = 400)
    {
        tab = std::make_unique<TTab>(width, height, CreateFlag::AllViews);
        tab->AddTable(QStringLiteral("Map"), "RPM", "TPS", "Advance", columns, rows, SheetFlag::LiveCursor);
        CSheet &s = tab->Sheet(0);
        s.Y().SetMax(100000);
        s.X().SetMax(100000);
        s.Data().SetMin(-1000);
        s.Data().SetMax(1000);
        for (int i = 0; i < 50; ++i)
            s.X().Values()[size_t(i)] = 100 * (i + 1);
        for (int j = 0; j < 30; ++j)
            s.Y().Values()[size_t(j)] = 10 * (j + 1);
        tab->SelectTable(0);
    }

    CSheet &Sheet() { return *tab->Current(); }
    TColor Pixel(int x, int y) const
    {
        return platform::FromQColor(tab->OffScreen().pixelColor(x, y));
    }
};


// With both axes collapsed the two data-name boxes stand for the single
// column and the single row of the whole table: a box is fully selected only
// when all cells of that column (or row) are, not when the one shown cell is.
TEST(TablePicture, CollapsedAxisBoxesCountTheWholeColumnOrRow)
{
    enum class Pick { Nothing, ShownCell, ShownColumn, Everything };
    struct Case {
        const char *name;
        Pick pick;
        int aboveFill; // 0 control colour, 5 partly, 6 all (Colours index)
        int leftFill;
    };
    const Case cases[] = {
        {"nothing selected", Pick::Nothing, 0, 0},
        {"the one shown cell", Pick::ShownCell, 5, 5},
        {"the shown column over all rows", Pick::ShownColumn, 6, 5},
        {"every cell", Pick::Everything, 6, 6},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Control c(6, 4);
        TTab &t = *c.tab;
        const TabTableLayout &layout = t.Table().Layout();
        CSheet &s = c.Sheet();
        s.Y().SetCollapsed(1);
        s.X().SetCollapsed(1);
        s.X().SetCursorStart(2);
        s.Y().SetCursorStart(1);
        t.LayoutControls();
        ASSERT_EQ(s.X().CursorIndex(), 2);
        ASSERT_EQ(s.Y().CursorIndex(), 1);
        TSel &sel = s.Sel();
        sel.Clear();
        if (k.pick != Pick::Nothing) {
            sel.SetKind(TSel::KindCells);
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 6; ++i) {
                    const bool on = k.pick == Pick::Everything ||
                                    (k.pick == Pick::ShownColumn && i == 2) ||
                                    (i == 2 && j == 1);
                    if (on)
                        sel.CellFlag(i, j) |= TSel::FlagPending;
                }
            sel.Bounds();
            sel.Commit(t.Table().TableHits());
        }
        t.Render();
        const auto expected = [&](int index) { return index == 0 ? t.Color() : t.Colours()[size_t(index)]; };
        // Inside the box above the single column, clear of its bevel, of its
        // text and of the box left of the row, which is drawn after it.
        const int ax = int(layout.CellsLeft + layout.ColumnWidth) - 3,
                  ay = layout.CellsTop - 30 + 2;
        EXPECT_EQ(c.Pixel(ax, ay), expected(k.aboveFill)) << "box above the column";
        // Inside the box left of the single row.
        const int lx = layout.TableLeft + 2,
                  ly = layout.TableTop + layout.HeadRowHeight + 2 + 2;
        EXPECT_EQ(c.Pixel(lx, ly), expected(k.leftFill)) << "box left of the row";
    }
}

// The two white lines inside a marked cell's bottom and right edges end one
// and two pixels before the next column and row, however the fractions of
// the column width and row height fall.
TEST(TablePicture, SelectionMarkLinesFollowFractionalCellEdges)
{
    Control c(15, 10, 638, 403);
    TTab &t = *c.tab;
    CSheet &s = c.Sheet();
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 50; ++i)
            s.Data().Values()[size_t(j * 50 + i)] = 0;
    s.Data().SetColour(0x000080); // neither white nor the stipple colour
    // Select columns 0..5 of rows 0..1 so that every inner right edge has a
    // selected neighbour and no outline covers it.
    TSel &sel = s.Sel();
    sel.SelectOne(t.Table().TableHits(), 0, 0);
    sel.ExtendTo(t.Table().TableHits(), 5, 1);
    ASSERT_EQ(sel.SelCount(), 12);
    // A control of 638 x 403 pixels gives cells of 34.73 x 29.6 pixels.
    const TabTableLayout &layout = t.Table().Layout();
    ASSERT_GT(layout.ColumnWidth - std::floor(layout.ColumnWidth), 0.7f);
    ASSERT_GT(layout.RowHeight - std::floor(layout.RowHeight), 0.55f);
    t.Render();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const double left = layout.CellsLeft + i * double(layout.ColumnWidth);
        const double top = layout.CellsTop; // row 0, whose bottom neighbour is selected
        const int r1 = int(left + layout.ColumnWidth - 1),
                  r2 = int(left + layout.ColumnWidth - 2);
        const int b1 = int(top + layout.RowHeight - 1), b2 = int(top + layout.RowHeight - 2);
        const int yMid = int(top + 3); // clear of the centred value text
        EXPECT_EQ(c.Pixel(r1, yMid), 0xFFFFFFu) << "outer right line";
        EXPECT_EQ(c.Pixel(r2, yMid), 0xFFFFFFu) << "inner right line";
        const int xLeft = int(left) + 3;
        EXPECT_EQ(c.Pixel(xLeft, b1), 0xFFFFFFu) << "outer bottom line";
        EXPECT_EQ(c.Pixel(xLeft, b2), 0xFFFFFFu) << "inner bottom line";
    }
}

// A double click on an in-table button presses it exactly like a click: a
// fresh hold (even after an earlier hold had auto-repeated), shown pressed
// at the next render, and one step on release.
TEST(InTableButtons, DoubleClickIsAFreshPress)
{
    Control c(15, 10);
    TTab &t = *c.tab;
    CSheet &s = c.Sheet();
    s.Data().Values()[2 * 50 + 3] = 7;
    s.Sel().SelectOne(t.Table().TableHits(), 3, 2);
    t.Table().PlaceSpinButtons(3, 2);
    ASSERT_EQ(t.Spin().SpinShown(), 1);
    t.Spin().SetHover(1);
    t.Spin().SetRepeating(1); // left over from an earlier, repeated hold
    t.ClearRedrawRequest();
    EXPECT_NE(t.Table().TableDblClick(), 0);
    EXPECT_EQ(t.Spin().SpinPlusHeld(), 1);
    EXPECT_EQ(t.Spin().SpinRepeating(), 0);
    EXPECT_NE(t.RedrawRequest() & 1, 0) << "the pressed look needs a new picture";
    EXPECT_NE(t.Table().TableMouseUp(), 0);
    EXPECT_EQ(t.Spin().SpinPlusHeld(), 0);
    EXPECT_EQ(s.Data().Values()[2 * 50 + 3], 8) << "the release steps once";
}

} // namespace table_boxes_and_buttons

// A map's own colours and black texts were made for a light face: on a dark
// desktop palette its picture (two sheets, so the sheet tabs and their
// captions show) is the one a light palette gives, pixel for pixel.
TEST(TableWidget, TheSamePictureOnADarkDesktopPalette)
{
    QImage light;
    {
        Fixture f(15, 10, 2);
        light = f.tab->OffScreen().copy();
    }
    const testsupport::PaletteScope dark(testsupport::DarkPalette());
    Fixture f(15, 10, 2);
    EXPECT_TRUE(f.tab->OffScreen() == light);
    EXPECT_GT(qGray(f.tab->OffScreen().pixel(f.tab->width() - 3, f.tab->height() - 3)), 200);
}

// A control given another size shows what one made at that size shows: its
// widget, layout and picture, smaller and larger, on its first sheet and
// after a switch to the second.
TEST(TableWidget, ANewSizeGivesWhatAControlMadeAtItShows)
{
    const QSize sizes[] = {{500, 300}, {900, 520}, {260, 180}};
    for (const QSize &size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        Fixture resized(15, 10, 2);
        resized.tab->SetClientSize(size.width(), size.height());
        QApplication::processEvents();
        Fixture made(15, 10, 2, size);
        EXPECT_EQ(resized.tab->size(), size);
        EXPECT_EQ(resized.tab->OffScreen().size(), size);
        const TabTableLayout &a = resized.tab->Table().Layout();
        const TabTableLayout &b = made.tab->Table().Layout();
        EXPECT_EQ(a.CellsLeft, b.CellsLeft);
        EXPECT_EQ(a.CellsTop, b.CellsTop);
        EXPECT_FLOAT_EQ(a.ColumnWidth, b.ColumnWidth);
        EXPECT_FLOAT_EQ(a.RowHeight, b.RowHeight);
        EXPECT_EQ(resized.tab->Table().Layout().ShownColumns, made.tab->Table().Layout().ShownColumns);
        EXPECT_TRUE(resized.tab->OffScreen() == made.tab->OffScreen());
        for (Fixture *f : {&resized, &made}) {
            f->tab->SelectTable(1);
            f->tab->Render();
        }
        EXPECT_TRUE(resized.tab->OffScreen() == made.tab->OffScreen());
    }
}
