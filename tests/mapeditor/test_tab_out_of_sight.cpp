// A map editor on a page that is not shown keeps its redraw request until
// the page is shown, and draws before it is seen.
#include "mapeditor/tab.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Window, OutOfSight, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Shown" : "NotShown"; });
