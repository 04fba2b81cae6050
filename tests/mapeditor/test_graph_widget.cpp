// The graph views of the control driven by real mouse and wheel events.
#include "mapeditor/core/tab_host.h"
#include "mapeditor/tab.h"
#include "platform/pointer.h"
#include "texts/lngkeys.h"
#include "texts/lngstr.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct CountingHost : TabHost {
    int changed = 0;
    void TabChanged(TTabCore *) override { ++changed; }
    void TabSelected(TTabCore *) override {}
};

class GraphWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        tab.SetHost(&host);
        tab.AddTable("Ignition", "RPM", "TPS", "Advance", 5, 1, SheetFlag::None);
        CSheet &s = tab.Sheet(0);
        s.X().SetMax(200);
        s.Data().SetMin(-20);
        s.Data().SetMax(80);
        for (int c = 0; c < 5; ++c) {
            s.X().Values()[size_t(c)] = 10 + 20 * c;
            s.Data().Values()[size_t(c)] = 10 + 5 * c;
        }
        tab.SelectTable(0);
        tab.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tab.Tick();
    }
    void Wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWheelEvent e(QPointF(at), QPointF(tab.mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&tab, &e);
    }

    CountingHost host;
    TTab tab{640, 400, CreateFlag::AllViews};
};

TEST_F(GraphWidget, DraggingAPointChangesItsValueInOneChange)
{
    tab.SetViewMode(TabView::Graph2D);
    tab.RequestRedraw(RedrawFlag::Picture | RedrawFlag::Scales);
    Ticks(1);
    ASSERT_EQ(tab.ShownViews(), 2);
    const TTabGraph &g = tab.Graph();
    ASSERT_EQ(g.CurveCount(), 1);
    const QPoint point(g.PixelX()[2], g.PixelY()[2]);
    const double vs = g.Scales()[1];
    CSheet &s = tab.Sheet(0);
    const int before = s.Data().Values()[2];
    host.changed = 0;

    QTest::mouseMove(&tab, point + QPoint(1, 1));
    QTest::mouseMove(&tab, point);
    ASSERT_EQ(g.Hover(), 2);
    QTest::mousePress(&tab, Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(g.Dragging(), 1);
    const int up = int(4 * vs + 0.5);
    QTest::mouseMove(&tab, point - QPoint(0, up / 2));
    QTest::mouseMove(&tab, point - QPoint(0, up));
    Ticks(1);
    EXPECT_EQ(host.changed, 0); // still dragging
    QTest::mouseRelease(&tab, Qt::LeftButton, Qt::NoModifier, point - QPoint(0, up));
    EXPECT_EQ(g.Dragging(), 0);
    Ticks(8);
    EXPECT_EQ(s.Data().Values()[2], before + 4);
    EXPECT_EQ(s.Data().Values()[1], 15);
    EXPECT_EQ(host.changed, 1);
}

TEST_F(GraphWidget, DragPastTheTopWithAPointerThatCannotMove)
{
    // The offscreen platform has no pointer to place.
    EXPECT_FALSE(platform::MovePointer(tab.mapToGlobal(QPoint(20, 20))));

    tab.SetViewMode(TabView::Graph2D);
    tab.RequestRedraw(RedrawFlag::Picture | RedrawFlag::Scales);
    Ticks(1);
    const TTabGraph &g = tab.Graph();
    CSheet &s = tab.Sheet(0);
    const QPoint point(g.PixelX()[4], g.PixelY()[4]);
    const int top = s.Data().GraphHigh();
    QTest::mouseMove(&tab, point + QPoint(1, 0));
    QTest::mouseMove(&tab, point);
    QTest::mousePress(&tab, Qt::LeftButton, Qt::NoModifier, point);
    ASSERT_EQ(g.Dragging(), 1);
    const int above = std::max(1, g.PlotBottom() - g.PlotHeight() - 30);
    QTest::mouseMove(&tab, QPoint(point.x(), above));
    EXPECT_GT(s.Data().GraphHigh(), top);
    EXPECT_EQ(tab.Pointer().SkipMouseMove, 0);
    const int high = s.Data().Values()[4];
    // The next real move is not swallowed and keeps dragging.
    QTest::mouseMove(&tab, QPoint(point.x(), 250));
    EXPECT_LT(s.Data().Values()[4], high);
    QTest::mouseRelease(&tab, Qt::LeftButton, Qt::NoModifier, QPoint(point.x(), 250));
    EXPECT_EQ(g.Dragging(), 0);
}

TEST_F(GraphWidget, DraggingTheSurfaceTurnsIt)
{
    tab.SetViewMode(TabView::Graph3D);
    tab.RequestRedraw(RedrawFlag::Picture | RedrawFlag::Scales);
    Ticks(1);
    ASSERT_EQ(tab.ShownViews(), 4);
    const TTabGraph &g = tab.Graph();
    const int x = g.GraphArea()[0] + g.ValueColumnWidth() + 100;
    const int y = 250;
    QTest::mouseMove(&tab, QPoint(x, y));
    QTest::mousePress(&tab, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    ASSERT_EQ(g.Dragging(), 1);
    QTest::mouseMove(&tab, QPoint(x + 25, y));
    EXPECT_EQ(g.AngleXY(), 26);
    QTest::mouseMove(&tab, QPoint(x + 25, y - 20));
    EXPECT_EQ(g.AngleX(), -3);
    QTest::mouseMove(&tab, QPoint(x - 25, y));
    EXPECT_EQ(g.AngleXY(), 22);
    EXPECT_EQ(g.AngleX(), -5);
    QTest::mouseRelease(&tab, Qt::LeftButton, Qt::NoModifier, QPoint(x - 25, y));
    EXPECT_EQ(g.Dragging(), 0);
    Ticks(1);
    EXPECT_EQ(tab.RedrawRequest(), 0);

}

// Each notch over the surface counts with the Ctrl and Shift of its own
// event, whatever the notch or the tick before it saw: the wheel turns the
// third angle, with Ctrl the colouring, with Shift the value labels.
TEST_F(GraphWidget, EachWheelNotchOverTheSurfaceTakesItsOwnModifiers)
{
    tab.SetViewMode(TabView::Graph3D);
    tab.RequestRedraw(RedrawFlag::Picture | RedrawFlag::Scales);
    Ticks(1);
    const TTabGraph &g = tab.Graph();
    const QPoint over(g.GraphArea()[0] + g.ValueColumnWidth() + 100, 250);
    QTest::mouseMove(&tab, over);
    const int quality = g.GraphQuality();
    ASSERT_GT(quality, 0);
    ASSERT_EQ(g.ValueLabelMode(), 0);
    ASSERT_EQ(g.AngleXYZ(), 0);
    struct Notch {
        Qt::KeyboardModifiers modifiers;
        int delta;
        int quality, labels, angle; // after the notch
    };
    const Notch notches[] = {
        {Qt::ControlModifier, -120, quality - 1, 0, 0},
        {Qt::NoModifier, 120, quality - 1, 0, 1},
        {Qt::ShiftModifier, 120, quality - 1, 1, 1},
        {Qt::NoModifier, -120, quality - 1, 1, 0},
        {Qt::ControlModifier | Qt::ShiftModifier, 120, quality, 1, 0},
        {Qt::ShiftModifier, -120, quality, 0, 0},
    };
    int n = 0;
    for (const Notch &k : notches) {
        SCOPED_TRACE(n);
        Wheel(over, k.delta, k.modifiers);
        EXPECT_EQ(g.GraphQuality(), k.quality);
        EXPECT_EQ(g.ValueLabelMode(), k.labels);
        EXPECT_EQ(g.AngleXYZ(), k.angle);
        if (++n % 2 == 0)
            Ticks(1);
    }
}

// A "short|long" hint of the view: the tool tip is the short part, the
// status line's hint (the status tip) the long one; once the wheel was used
// the short part is empty and only the status line shows it.
TEST_F(GraphWidget, TheSurfacesHintSplitsIntoToolTipAndStatusLine)
{
    tab.SetViewMode(TabView::Graph3D);
    tab.RequestRedraw(RedrawFlag::Picture | RedrawFlag::Scales);
    Ticks(1);
    const TTabGraph &g = tab.Graph();
    const QString rotate = TranslateText(3, lng3::kRotateHint);
    const QPoint over(g.GraphArea()[0] + g.ValueColumnWidth() + 100, 250);
    QTest::mouseMove(&tab, QPoint(5, 5)); // a move to where the pointer is would be dropped
    QTest::mouseMove(&tab, over);
    EXPECT_EQ(tab.toolTip(), rotate);
    EXPECT_EQ(tab.statusTip(), rotate);
    Wheel(over, 120);
    QTest::mouseMove(&tab, over + QPoint(5, 0));
    EXPECT_TRUE(tab.toolTip().isEmpty());
    EXPECT_EQ(tab.statusTip(), rotate);
    // Over nothing that has a hint, both go.
    QTest::mouseMove(&tab, QPoint(over.x(), g.GraphArea()[2] + 10));
    EXPECT_TRUE(tab.toolTip().isEmpty());
    EXPECT_TRUE(tab.statusTip().isEmpty());
}

} // namespace
