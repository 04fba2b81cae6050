// A map editor on a page that is not shown keeps its redraw request until
// the page is shown, and draws before it is seen; its live cursor and
// corner buttons are brought up to date then too.
#include "mapeditor/tab.h"
#include "support/axis_setup.h"
#include "texts/lngstr.h"
#include "support/with_field.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct CountingTab : TTab {
    using TTab::TTab;
    int renders = 0;
    void Render() override
    {
        ++renders;
        TTab::Render();
    }
};

CountingTab *MakeTab(QWidget *page)
{
    auto *tab = new CountingTab(320, 200, CreateFlag::AllViews, page);
    tab->AddTable(QStringLiteral("Map"), "RPM", "TPS", "Advance", 4, 3, SheetFlag::LiveCursor);
    tab->SelectTable(0);
    tab->LayoutControls();
    return tab;
}

// The live cursor where the control shows it, and the step buttons' state
// that follows it.
struct LiveMark {
    int state, column, row, steps;
    bool operator==(const LiveMark &) const = default;
};

LiveMark MarkOf(TTab &tab)
{
    const CSheet &s = *tab.Current();
    return {s.LiveState(), s.LiveColumn(), s.LiveRow(), tab.Zones().Zone(3).Enabled()};
}

class OutOfSight : public ::testing::TestWithParam<bool> {
protected:
};

} // namespace

TEST_P(OutOfSight, AHiddenPageDrawsNothingUntilItIsShown)
{
    const bool windowShown = GetParam();
    QWidget window;
    auto *front = new QWidget(&window);
    auto *back = new QWidget(&window);
    back->hide();
    CountingTab *seen = MakeTab(front);
    CountingTab *unseen = MakeTab(back);
    if (windowShown) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    seen->renders = unseen->renders = 0;

    // A window not (yet) shown still gets the pictures of what it shows.
    for (TTab *t : {seen, unseen}) {
        t->ClearRedrawRequest();
        t->RequestRedraw(RedrawFlag::Picture);
    }
    for (int i = 0; i < 3; ++i) {
        seen->Tick();
        unseen->Tick();
    }
    EXPECT_EQ(seen->renders, 1);
    EXPECT_EQ(seen->RedrawRequest(), 0);
    EXPECT_EQ(unseen->renders, 0);
    EXPECT_EQ(unseen->RedrawRequest(), 1);

    // Its page comes to the front: the picture asked for is drawn, once,
    // when it is shown (a shown window) or at the next tick.
    front->hide();
    back->show();
    if (!windowShown)
        unseen->Tick();
    EXPECT_EQ(unseen->renders, 1);
    EXPECT_EQ(unseen->RedrawRequest(), 0);
    unseen->Tick();
    EXPECT_EQ(unseen->renders, 1);
}

// The main window ticks a map whose page it does not show with the tick of
// a map out of sight, or with the whole tick.
class OutOfSightLive : public ::testing::TestWithParam<bool> {};

TEST_P(OutOfSightLive, AMapShownAgainShowsTheLiveCursorOfTheLastValuesAtOnce)
{
    const bool outOfSightTick = GetParam();
    QWidget window;
    auto *front = new QWidget(&window);
    auto *back = new QWidget(&window);
    back->hide();
    CountingTab *seen = MakeTab(front);
    CountingTab *unseen = MakeTab(back);
    for (TTab *t : {seen, unseen}) {
        SetAxis(t->Current()->X(), "RPM", 100.0, {10, 20, 30, 40});
        SetAxis(t->Current()->Y(), "TPS", 1.0, {0, 50, 100});
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The engine runs while the map is out of sight, the values changing
    // at every phase of the ticks at which the live cursor follows.
    const int rpms[] = {2500, 3900, 1200, 0, 3100};
    for (int phase = 0; phase < 5; ++phase) {
        SCOPED_TRACE(phase);
        for (TTab *t : {seen, unseen}) {
            const auto tick = [&] {
                if (t == unseen && outOfSightTick)
                    t->TickOutOfSight();
                else
                    t->Tick();
            };
            for (int i = 0; i < phase; ++i)
                tick();
            t->LiveCursor().SetLive(With(With(t->LiveCursor().Live(), &TabLiveValues::Rpm, rpms[phase]), &TabLiveValues::Tps, 60));
            for (int i = 0; i < 4; ++i)
                tick();
        }
        // Shown, it has the cursor of the map in sight before it is painted
        // (without a tick), and has drawn it.
        front->hide();
        back->show();
        EXPECT_EQ(MarkOf(*unseen), MarkOf(*seen));
        EXPECT_EQ(unseen->RedrawRequest(), 0);
        back->hide();
        front->show();
    }
}

// A map out of sight follows a language switch: shown, it is laid out and
// drawn anew before it is seen.
TEST(OutOfSightLanguage, AMapOutOfSightIsLaidOutInTheLanguageSwitchedTo)
{
    QWidget window;
    auto *back = new QWidget(&window);
    back->hide();
    CountingTab *unseen = MakeTab(back);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    unseen->TickOutOfSight();
    unseen->ClearRedrawRequest();
    const auto language = LanguageIndex;
    LanguageIndex = language == 0 ? 1 : 0;
    unseen->TickOutOfSight();
    EXPECT_NE(unseen->RedrawRequest(), 0);
    unseen->renders = 0;
    back->show();
    EXPECT_EQ(unseen->renders, 1);
    LanguageIndex = language;
}

INSTANTIATE_TEST_SUITE_P(Window, OutOfSight, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Shown" : "NotShown"; });
INSTANTIATE_TEST_SUITE_P(Tick, OutOfSightLive, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "OutOfSight" : "Whole"; });
