// The change bracket: merging, ending, and what the host hears of it.
#include "mapeditor/core/tab_core.h"
#include "mapeditor/core/tab_host.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct FakeHost : TabHost {
    int changed = 0;
    int selected = 0;
    TTabCore *lastTab = nullptr;
    // Bracket state seen at each report.
    int sawMask = -1;
    int sawKind = -1;
    std::function<void(TTabCore *)> onChanged;

    void TabChanged(TTabCore *tab) override
    {
        ++changed;
        lastTab = tab;
        sawMask = tab->Change().ChangeMask();
        sawKind = tab->Change().PendingKind();
        if (onChanged)
            onChanged(tab);
    }
    void TabSelected(TTabCore *tab) override
    {
        ++selected;
        lastTab = tab;
    }
};

constexpr ChangeKind kStepA = 0x100;
constexpr ChangeKind kStepB = 0x200;

class ChangeBracket : public ::testing::Test {
protected:
    void SetUp() override
    {
        tab.SetHost(&host);
        tab.AddTable("T", "RPM", "TPS", "D", 3, 2, SheetFlag::Percent);
        tab.SetDimension(0, DimFlag::X | DimFlag::Y,
                         {.Max = 100, .Editable = 1, .NumericAxis = true, .Count = 3,
                          .Resizable = 1, .CursorStart = -1, .Colour = 0});
        tab.SetDimension(0, DimFlag::Data,
                         {.Max = 100, .Editable = 1, .NumericAxis = true, .Resizable = 1,
                          .Colour = 0});
        // Select directly: the bracket needs only a current table.
        static_cast<TabCoreFace &>(tab).MakeCurrent(0);
        CSheet &s = tab.Sheet(0);
        s.X().Values()[0] = 0;
        s.X().Values()[1] = 10;
        s.X().Values()[2] = 20;
        s.Y().Values()[0] = 0;
        s.Y().Values()[1] = 10;
        s.SetBaseXCount(1);
        s.SetBaseYCount(1);
        s.BaseValues()[0] = 42;
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            if (outOfSight)
                tab.TickOutOfSight();
            else
                tab.Tick();
        }
    }
    bool Idle() const
    {
        return tab.Change().PendingKind() == 0 && tab.Change().ChangeMask() == 0 &&
               tab.Change().ChangeDeadline() == 0;
    }
    // ResampleBase runs only for an ended change that touched an axis.
    bool Resampled() const { return tab.Sheet(0).BaseOnAxes()[0] == 42; }

    FakeHost host;
    TTabCore tab{400, 300, CreateFlag::AllViews};
    bool outOfSight = false; // the control's page not shown
};

} // namespace

TEST_F(ChangeBracket, SameKindMergesUntilFiveTicksAfterLast)
{
    for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    // Its page hidden meanwhile, a change waiting is recorded all the same.
    outOfSight = hidden;
    host.changed = 0;
    tab.Change().BeginEndChange(DimFlag::Data, kStepA);
    Tick(2);
    tab.Change().BeginEndChange(DimFlag::Data, kStepA);
    Tick(2);
    tab.Change().BeginEndChange(DimFlag::Data, kStepA); // at tick 4
    Tick(4);                                   // tick 8
    EXPECT_EQ(host.changed, 0);
    EXPECT_EQ(tab.Change().PendingKind(), kStepA);
    Tick(1); // tick 9 = 4 + 5
    EXPECT_EQ(host.changed, 1);
    EXPECT_EQ(host.lastTab, &tab);
    EXPECT_TRUE(Idle());
    Tick(20);
    EXPECT_EQ(host.changed, 1);
    }
}

TEST_F(ChangeBracket, OtherKindEndsEverythingAtOnceWithBothMasks)
{
    // Cells pending, then an axis edit of another kind: one report at once,
    // and the axis part of the merged mask makes the base resample.
    tab.Change().BeginEndChange(DimFlag::Data, kStepA);
    tab.Change().BeginEndChange(DimFlag::X, kStepB);
    EXPECT_EQ(host.changed, 1);
    EXPECT_TRUE(Resampled());
    EXPECT_TRUE(Idle());
    Tick(10);
    EXPECT_EQ(host.changed, 1);
}

TEST_F(ChangeBracket, PendingMaskCountsWhenOtherKindEnds)
{
    tab.Change().BeginEndChange(DimFlag::X, kStepA);
    EXPECT_FALSE(Resampled());
    tab.Change().BeginEndChange(DimFlag::Data, kStepB);
    EXPECT_EQ(host.changed, 1);
    EXPECT_TRUE(Resampled());
}

TEST_F(ChangeBracket, KindZeroEndsNowAndEmptyMaskReportsNothing)
{
    tab.Change().BeginEndChange(DimFlag::Data, changekind::EndNow);
    EXPECT_EQ(host.changed, 1);
    EXPECT_FALSE(Resampled());
    tab.Change().BeginEndChange(DimFlag::None, changekind::EndNow);
    EXPECT_EQ(host.changed, 1);
    EXPECT_TRUE(Idle());
}

TEST_F(ChangeBracket, CloseWithoutOpenRecordsNothingAndDoesNotClamp)
{
    tab.Sheet(0).Data().Values()[0] = 500;
    tab.Change().BeginEndChange(DimFlag::Data, changekind::Close);
    EXPECT_EQ(host.changed, 0);
    EXPECT_EQ(tab.Sheet(0).Data().Values()[0], 500);
    EXPECT_TRUE(Idle());

    // Also not while a step is pending.
    tab.Change().BeginEndChange(DimFlag::X, kStepA);
    tab.Change().BeginEndChange(DimFlag::Data, changekind::Close);
    EXPECT_EQ(tab.Sheet(0).Data().Values()[0], 500);
    EXPECT_EQ(tab.Change().PendingKind(), kStepA);
    EXPECT_EQ(tab.Change().ChangeMask(), DimFlag::X);
}

TEST_F(ChangeBracket, OpenCloseReportsOnceAtClose)
{
    tab.Change().BeginEndChange(DimFlag::None, changekind::Open);
    Tick(100); // an open bracket with an empty mask never times out
    EXPECT_EQ(host.changed, 0);
    EXPECT_EQ(tab.Change().PendingKind(), changekind::Open);
    tab.Sheet(0).Data().Values()[1] = 300;
    tab.Change().BeginEndChange(DimFlag::Data, changekind::Close);
    EXPECT_EQ(host.changed, 1);
    EXPECT_EQ(tab.Sheet(0).Data().Values()[1], 100); // validated
    EXPECT_TRUE(Idle());
}

TEST_F(ChangeBracket, OpenAfterPendingStepStillReportsItsOwnEdit)
{
    // A step, then within 5 ticks an insertion or paste that brackets its
    // edit with Open and Close: both are validated and reported.
    tab.Change().BeginEndChange(DimFlag::Data, kStepA);
    Tick(2);
    tab.Change().BeginEndChange(DimFlag::None, changekind::Open);
    EXPECT_EQ(host.changed, 1); // the step ended
    EXPECT_EQ(tab.Change().PendingKind(), changekind::Open);

    tab.Sheet(0).X().Values()[1] = 0; // the edit breaks the axis order
    tab.Sheet(0).Data().Values()[0] = -7;
    tab.Change().BeginEndChange(DimFlag::X | DimFlag::Data, changekind::Close);
    EXPECT_EQ(host.changed, 2);
    EXPECT_EQ(tab.Sheet(0).X().Values()[1], 1);
    EXPECT_EQ(tab.Sheet(0).Data().Values()[0], 0);
    EXPECT_TRUE(Resampled());
    EXPECT_TRUE(Idle());
}

TEST_F(ChangeBracket, HostSeesIdleBracketAndNestedTickReportsNothing)
{
    // The host's handling runs the control's tick again (the commit pushes
    // live values into every control); it must find nothing pending.
    int nested = 0;
    host.onChanged = [&](TTabCore *t) {
        ++nested;
        for (int i = 0; i < 10; ++i) {
            t->Tick();
        }
    };
    tab.Change().BeginEndChange(DimFlag::Data, kStepA);
    Tick(5);
    EXPECT_EQ(host.changed, 1);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(host.sawMask, 0);
    EXPECT_EQ(host.sawKind, 0);

    // The same from an immediate end.
    tab.Change().BeginEndChange(DimFlag::Data, changekind::EndNow);
    EXPECT_EQ(host.changed, 2);
    Tick(10);
    EXPECT_EQ(host.changed, 2);
}

TEST_F(ChangeBracket, EndConvertsPercentValues)
{
    CSheet &s = tab.Sheet(0);
    s.SetMode(1);
    s.BaseOnAxes()[0] = 200;
    s.Data().Values()[0] = 50;
    tab.Change().BeginEndChange(DimFlag::Data, changekind::EndNow);
    EXPECT_EQ(s.AbsValues()[0], 100);
}

TEST_F(ChangeBracket, WithoutHostNothingBreaks)
{
    tab.SetHost(nullptr);
    tab.Change().BeginEndChange(DimFlag::Data, kStepA);
    Tick(5);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(host.changed, 0);
}

TEST_F(ChangeBracket, WithoutCurrentTableEndsQuietly)
{
    static_cast<TabCoreFace &>(tab).MakeCurrent(-1);
    tab.Change().BeginEndChange(DimFlag::Data, changekind::EndNow);
    EXPECT_EQ(host.changed, 1);
    EXPECT_TRUE(Idle());
}

TEST_F(ChangeBracket, SelectTableNotifiesEvenForCurrentIndex)
{
    tab.AddTable("Second", "X", "Y", "D", 4, 4, SheetFlag::None);
    static_cast<TabCoreFace &>(tab).MakeCurrent(-1);
    tab.SelectTable(0);
    EXPECT_EQ(host.selected, 1);
    EXPECT_EQ(tab.Current(), &tab.Sheet(0));
    EXPECT_NE(tab.RedrawRequest() & RedrawFlag::Scales, 0);
    // Ctrl+Tab goes back to the table shown before; there was none, so it
    // selects the current one again.
    constexpr int kTab = 9;
    tab.SetKeyState(TTabCore::KeyCtrl);
    EXPECT_EQ(tab.KeyDown(kTab, 0), 1);
    EXPECT_EQ(host.selected, 2);
    EXPECT_EQ(tab.CurrentIndex(), 0);
    tab.SelectTable(0);
    EXPECT_EQ(host.selected, 3);
    tab.SelectTable(1);
    EXPECT_EQ(tab.CurrentIndex(), 1);
    EXPECT_EQ(host.selected, 4);
    for (int bad : {-1, 2, 8}) {
        tab.SelectTable(bad);
        EXPECT_EQ(host.selected, 4);
        EXPECT_EQ(tab.CurrentIndex(), 1);
    }
    // The tables refused left the one before in place.
    tab.KeyDown(kTab, 0);
    EXPECT_EQ(tab.CurrentIndex(), 0);
    EXPECT_EQ(host.selected, 5);
    tab.KeyDown(kTab, 0);
    EXPECT_EQ(tab.CurrentIndex(), 1);
    tab.SetKeyState(0);
    EXPECT_EQ(host.changed, 0);
}
