#include "mainwindow/core/com_menu.h"

#include <gtest/gtest.h>

namespace {

std::vector<QString> VisiblePortCaptions(const ComMenuItems &items)
{
    std::vector<QString> out;
    for (int i = kComMenuFirstPort; i < kComMenuItemCount; ++i)
        if (items[size_t(i)].Visible)
            out.push_back(items[size_t(i)].Caption);
    return out;
}

} // namespace

// The last port item is taken over for the chosen port only when the items
// ran out before the walk reached it; a chosen number beyond the port table
// with room to spare must not push a present port out of the menu.
TEST(ComMenuReview, ChosenPortBeyondTheTableKeepsEveryPresentPort)
{
    std::array<uint8_t, 256> present{};
    present[1] = present[3] = 1;
    ComMenuItems items;
    ComMenuInput in;
    in.ComPort = 300;
    in.PortPresent = &present;
    RefreshComMenuItems(items, in);
    EXPECT_EQ(VisiblePortCaptions(items), (std::vector<QString>{"COM&1", "COM&3"}));
    EXPECT_FALSE(items[4].Checked);
    EXPECT_TRUE(items[4].Enabled);

    // With more ports than items the chosen one still shows on the last item.
    for (int p = 0; p < 40; ++p)
        present[size_t(p)] = 1;
    in.ComPort = 50;
    RefreshComMenuItems(items, in);
    const auto captions = VisiblePortCaptions(items);
    ASSERT_EQ(captions.size(), size_t(kComMenuItemCount - kComMenuFirstPort));
    EXPECT_EQ(captions.back(), QStringLiteral("COM&50"));
    EXPECT_TRUE(items[kComMenuItemCount - 1].Checked);
    EXPECT_FALSE(items[kComMenuItemCount - 1].Enabled);
}
