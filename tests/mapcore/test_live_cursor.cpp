// The live cursor cell: which point of an axis a live value falls on.
#include "mapeditor/core/tab_core.h"
#include "support/axis_setup.h"
#include "support/with_field.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LiveTab {
    explicit LiveTab(SheetFlags flags)
    {
        tab.AddTable("T", "RPM", "TPS", "D", 3, 3, flags);
        static_cast<TabCoreFace &>(tab).MakeCurrent(0);
    }
    CSheet &s() { return tab.Sheet(0); }
    // Hands the control its live values with one of them changed.
    void Live(int32_t TabLiveValues::*field, int32_t value) { tab.LiveCursor().SetLive(With(tab.LiveCursor().Live(), field, value)); }
    TTabCore tab{400, 300, CreateFlag::AllViews};
};

} // namespace

TEST(LiveCursor, AxisIndexByMidpoints)
{
    LiveTab t(SheetFlag::LiveCursor);
    SetAxis(t.s().X(), "RPM", 100.0, {10, 20, 30});
    struct Case {
        int rpm, want;
    };
    for (const Case &c : {Case{2500, 2}, Case{2449, 1}, Case{1000, 0}, Case{1449, 0}, Case{1499, 1},
                          Case{1500, 1}, Case{9000, 2}, Case{500, 0}}) {
        t.Live(&TabLiveValues::Rpm, c.rpm);
        EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&t.s().X()), c.want) << c.rpm;
    }
}

TEST(LiveCursor, AxisIndexBelowFirstPoint)
{
    LiveTab base(SheetFlag::LiveCursor | SheetFlag::BaseAdvanceLine);
    SetAxis(base.s().X(), "RPM", 100.0, {10, 20, 30});
    base.Live(&TabLiveValues::Rpm, 500);
    EXPECT_EQ(base.tab.LiveCursor().LiveAxisIndex(&base.s().X()), -1);
    // A throttle axis below its first point of the same table: row 0.
    SetAxis(base.s().Y(), "TPS", 1.0, {5, 10, 20});
    base.Live(&TabLiveValues::Tps, 2);
    EXPECT_EQ(base.tab.LiveCursor().LiveAxisIndex(&base.s().Y()), 0);
}

TEST(LiveCursor, AxisIndexMissingAndCodes)
{
    LiveTab t(SheetFlag::LiveCursor);
    CAxe &a = t.s().Y();
    SetAxis(a, "TPS", 1.0, {0, 10, 20});
    t.Live(&TabLiveValues::Tps, 12);
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), 1);
    t.Live(&TabLiveValues::Missing, livemissing::Tps);
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), -2);
    t.Live(&TabLiveValues::Missing, livemissing::Iap); // not this axis's flag
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), 1);
    t.Live(&TabLiveValues::Missing, livemissing::All);
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), -2);
    t.Live(&TabLiveValues::Missing, 0);

    SetAxis(a, "XYZ", 1.0, {0, 10, 20});
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), -2);

    // Lambda is taken unscaled: 1300 on 1000, 1400, 1500 is point 1 even
    // though the axis scale is 0.1.
    SetAxis(a, "AFR", 0.1, {1000, 1400, 1500});
    t.Live(&TabLiveValues::Lambda, 1300);
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), 1);

    // Time since start: the last point not above the value, not the midpoint.
    SetAxis(a, "Tst", 1.0, {0, 10, 20});
    t.Live(&TabLiveValues::SinceStart, 15);
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), 1);
    t.Live(&TabLiveValues::SinceStart, 25); // beyond: the midpoint rule's last point
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), 2);

    // Temperatures are offset values, scaled like the others.
    SetAxis(a, "TW", 1.0, {-20, 0, 40});
    t.Live(&TabLiveValues::CoolantTemp, 21);
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), 2);
    SetAxis(a, "TA", 1.0, {-20, 0, 40});
    t.Live(&TabLiveValues::AirTemp, 19);
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), 1);

    // A dimension whose scale is 0 has no live point.
    SetAxis(a, "TPS", 0.0, {0, 10, 20});
    EXPECT_EQ(t.tab.LiveCursor().LiveAxisIndex(&a), -2);
}

TEST(LiveCursor, RpmChangeRedrawsTheHorizontalGraphAxis)
{
    LiveTab t(SheetFlag::LiveCursor);
    SetAxis(t.s().X(), "RPM", 100.0, {10, 20, 30});
    t.Live(&TabLiveValues::Rpm, 2000);
    t.Live(&TabLiveValues::PrevRpm, 2000);
    t.tab.SetViewMode(TabView::Graph2D);
    t.tab.Graph().ComputeGraphScales(); // the 2-D graph runs over X
    ASSERT_EQ(t.tab.Graph().HorizontalAxis(), &t.s().X());
    t.tab.ClearRedrawRequest();
    t.tab.LiveCursor().LiveAxisIndex(&t.s().X());
    EXPECT_EQ(t.tab.RedrawRequest() & 1, 0);
    t.Live(&TabLiveValues::Rpm, 2100);
    t.tab.LiveCursor().LiveAxisIndex(&t.s().X());
    EXPECT_EQ(t.tab.RedrawRequest() & 1, 1);
    // Over Y, X is not the graph's horizontal axis.
    t.s().SetFlags(t.s().Flags() | SheetFlag::GraphOverY);
    t.tab.Graph().TakeSheetAxes();
    t.tab.Graph().ComputeGraphScales();
    ASSERT_EQ(t.tab.Graph().HorizontalAxis(), &t.s().Y());
    t.tab.ClearRedrawRequest();
    t.tab.LiveCursor().LiveAxisIndex(&t.s().X());
    EXPECT_EQ(t.tab.RedrawRequest() & 1, 0);
}

TEST(LiveCursor, PositionOnRpmTable)
{
    LiveTab t(SheetFlag::LiveCursor | SheetFlag::BaseAdvanceLine);
    SetAxis(t.s().X(), "RPM", 100.0, {10, 20, 30});
    SetAxis(t.s().Y(), "TPS", 1.0, {0, 50, 100});
    t.Live(&TabLiveValues::Rpm, 2500);
    t.Live(&TabLiveValues::Tps, 60);
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_EQ(t.s().LiveState(), 1);
    EXPECT_EQ(t.s().LiveColumn(), 2);
    EXPECT_EQ(t.s().LiveRow(), 1);
    EXPECT_EQ(t.tab.LiveCursor().Live().PrevRpm, 2500);
    EXPECT_NE(t.tab.RedrawRequest(), 0);

    // Nothing moved: no redraw.
    t.tab.ClearRedrawRequest();
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_EQ(t.tab.RedrawRequest(), 0);

    // Below the first point of a base-advance table.
    t.Live(&TabLiveValues::Rpm, 800);
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_EQ(t.s().LiveColumn(), -1);
    EXPECT_EQ(t.s().LiveState(), 1);

    // A stopped engine hides the cursor.
    t.Live(&TabLiveValues::Rpm, 0);
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_EQ(t.s().LiveState(), 0);

    // Throttle not valid: no row on an axis in use, so no cursor.
    t.Live(&TabLiveValues::Rpm, 2500);
    t.Live(&TabLiveValues::Missing, livemissing::Tps);
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_EQ(t.s().LiveState(), 0);
    EXPECT_EQ(t.s().LiveRow(), -2);

    // ... unless the throttle axis is collapsed: its cursor point stands in.
    t.s().Y().SetCollapsed(1);
    t.s().Y().SetCursorIndex(2);
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_EQ(t.s().LiveState(), 1);
    EXPECT_EQ(t.s().LiveRow(), 2);
}

TEST(LiveCursor, AMoveAsksForTheRingsItLeavesAndReachesAloneWhereTheTableIsAllThatShows)
{
    LiveTab t(SheetFlag::LiveCursor);
    SetAxis(t.s().X(), "RPM", 100.0, {10, 20, 30});
    SetAxis(t.s().Y(), "TPS", 1.0, {0, 50, 100});
    t.tab.LayoutControls();
    t.Live(&TabLiveValues::Rpm, 1000);
    t.Live(&TabLiveValues::Tps, 0);
    t.tab.LiveCursor().UpdateLivePosition();
    const std::vector<TabLiveRing> from = t.tab.Table().LiveRings();
    ASSERT_EQ(from.size(), 3u); // the cell and its two heads
    t.tab.ClearRedrawRequest();

    t.Live(&TabLiveValues::Rpm, 3000);
    t.Live(&TabLiveValues::Tps, 100);
    t.tab.LiveCursor().UpdateLivePosition();
    const std::vector<TabLiveRing> to = t.tab.Table().LiveRings();
    ASSERT_EQ(to.size(), 3u);
    EXPECT_EQ(t.tab.RedrawRequest(), RedrawFlags(RedrawFlag::Areas));
    const auto asked = [&](const TRect &box) {
        for (const TRect &a : t.tab.RedrawAreas())
            if (a.Left <= box.Left && a.Top <= box.Top && a.Right >= box.Right && a.Bottom >= box.Bottom)
                return true;
        return false;
    };
    for (const TabLiveRing &r : from)
        EXPECT_TRUE(asked(r.Box)) << "left: " << int(r.TextKind);
    for (const TabLiveRing &r : to)
        EXPECT_TRUE(asked(r.Box)) << "reached: " << int(r.TextKind);
    // The live state stayed: the ring round the +/- buttons keeps its colour.
    EXPECT_FALSE(asked(t.tab.Zones().StepButtonsBox()));

    // The engine stops: the rings go and the +/- ring loses the live colour.
    t.tab.ClearRedrawRequest();
    t.Live(&TabLiveValues::Rpm, 0);
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_TRUE(t.tab.Table().LiveRings().empty());
    for (const TabLiveRing &r : to)
        EXPECT_TRUE(asked(r.Box));
    EXPECT_TRUE(asked(t.tab.Zones().StepButtonsBox()));

    // A graph shows the live point too: the whole picture is drawn.
    t.tab.SetViewMode(TabView::Graph2D);
    t.tab.ClearRedrawRequest();
    t.Live(&TabLiveValues::Rpm, 2000);
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_TRUE(t.tab.RedrawRequest() & RedrawFlag::Picture);
}

TEST(LiveCursor, TableWithoutLiveFlagHasNoCursor)
{
    LiveTab t(SheetFlag::None);
    SetAxis(t.s().X(), "RPM", 100.0, {10, 20, 30});
    t.s().SetLiveState(1); // left from before
    t.Live(&TabLiveValues::Rpm, 2000);
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_EQ(t.s().LiveState(), 0);
    EXPECT_EQ(t.s().LiveColumn(), -2);
    // The ring round the +/- buttons loses the live colour.
    EXPECT_NE(t.tab.RedrawRequest(), 0);
}

TEST(LiveCursor, InjectionBlendStates)
{
    struct Case {
        const char *yCode;
        int share, want;
    };
    for (const Case &c : {Case{"TPS", 0, -1}, Case{"TPS", 40, 2}, Case{"TPS", 100, 1},
                          Case{"IAP", 100, -1}, Case{"IAP", 40, 2}, Case{"IAP", 0, 1}}) {
        LiveTab t(SheetFlag::LiveCursor);
        SetAxis(t.s().X(), "RPM", 100.0, {10, 20, 30});
        SetAxis(t.s().Y(), c.yCode, 1.0, {0, 50, 100});
        t.s().Data().SetCode("INJ");
        t.Live(&TabLiveValues::Rpm, 2000);
        t.Live(&TabLiveValues::TpsShare, c.share);
        t.tab.LiveCursor().UpdateLivePosition();
        EXPECT_EQ(t.s().LiveState(), c.want) << c.yCode << " " << c.share;
    }
}

TEST(LiveCursor, TemperatureTableRows)
{
    LiveTab t(SheetFlag::LiveCursor);
    CSheet &s = t.s();
    s.X().SetTextIds(1);
    s.X().SetCount(2);
    s.X().Values()[0] = 10010;
    s.X().Values()[1] = 10020;
    SetAxis(s.Y(), "", 1.0, {-20, 0, 20, 40, 60});
    t.tab.LayoutControls();
    t.tab.ClearRedrawRequest();
    t.Live(&TabLiveValues::CoolantTemp, 100); // above the last midpoint
    t.Live(&TabLiveValues::AirTemp, -30);     // below the first point
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_EQ(s.LiveRowCoolant(), 4);
    EXPECT_EQ(s.LiveRowAir(), 0);
    EXPECT_EQ(t.tab.LiveCursor().Live().PrevCoolantTemp, 100);
    EXPECT_EQ(t.tab.LiveCursor().Live().PrevAirTemp, -30);
    EXPECT_NE(t.tab.RedrawRequest(), 0);

    t.Live(&TabLiveValues::AirTemp, 15);
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_EQ(s.LiveRowAir(), 2);

    t.Live(&TabLiveValues::Missing, livemissing::All);
    t.tab.LiveCursor().UpdateLivePosition();
    EXPECT_EQ(s.LiveRowCoolant(), -1);
    EXPECT_EQ(s.LiveRowAir(), -1);
}
