/*
 * Checks how RefreshComMenuItems fills the COM menu from the chosen port, the automatic port, the
 * link state and a 256-entry table of present ports, and how ComMenuChoice turns a clicked item
 * back into a choice. Item 0 is offline, item 1 automatic and item 2 a separator; port items
 * follow from kComMenuFirstPort. A choice of -2 means offline, -1 automatic, and any other number
 * a port, the same encoding Input passes as ComPort. Refreshing the same items twice shows that
 * items a shorter list no longer needs are hidden.
 */
#include "mainwindow/core/com_menu_items.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One port item as the tests compare it, copied out of the menu so expected and actual lists can
// be checked field by field.
struct Shown {
    QString caption;
    bool checked;
    bool enabled;
    bool radio;
};

// The visible port items (index 3 on) as caption/checked/enabled/radio.
std::vector<Shown> PortItems(const ComMenuItems &items)
{
    std::vector<Shown> out;
    for (int i = kComMenuFirstPort; i < kComMenuItemCount; ++i)
        if (items[size_t(i)].Visible)
            out.push_back({items[size_t(i)].Caption, items[size_t(i)].Checked, items[size_t(i)].Enabled,
                           items[size_t(i)].Radio});
    return out;
}

// Only the captions, for tests that check which ports are listed and in what order.
std::vector<QString> VisiblePortCaptions(const ComMenuItems &items)
{
    std::vector<QString> out;
    for (int i = kComMenuFirstPort; i < kComMenuItemCount; ++i)
        if (items[size_t(i)].Visible)
            out.push_back(items[size_t(i)].Caption);
    return out;
}

// Items holding the captions they start with, so a test sees that a refresh overwrites them.
ComMenuItems Fresh()
{
    ComMenuItems items;
    for (int i = 0; i < kComMenuItemCount; ++i)
        items[size_t(i)].Caption = InitialComItemCaption(i);
    return items;
}

// present is kept by pointer, so the table must outlive the returned input until
// RefreshComMenuItems has used it. The two fixed captions are given here so the tests can check
// them verbatim.
ComMenuInput Input(int comPort, int autoPort, int connected, const std::array<uint8_t, 256> &present)
{
    ComMenuInput in;
    in.ComPort = comPort;
    in.ComPortAuto = autoPort;
    in.Connected = connected;
    in.PortPresent = &present;
    in.OfflineCaption = QStringLiteral("COM &offline");
    in.AutoCaption = QStringLiteral("COM &auto");
    return in;
}

} // namespace

// Ports are listed in rising order, and the chosen port is shown checked even when absent, but
// disabled. Port items are radio items only in automatic mode, where the automatic port is checked
// only while the link is connected.
TEST(ComMenu, FixedItemsAndPortListForPresenceTables)
{
    struct Case {
        const char *what;
        std::vector<int> present;
        int comPort, autoPort, connected;
        bool offlineChecked, autoChecked;
        std::vector<Shown> ports;
    };
    const std::vector<Case> cases = {
        {"nothing present, automatic", {}, -1, 0, 0, false, true, {}},
        {"absent chosen port between present ones", {1, 3, 7}, 5, 0, 1, false, false,
         {{"COM&1", false, true, false}, {"COM&3", false, true, false}, {"COM&5", true, false, false},
          {"COM&7", false, true, false}}},
        {"automatic, link alive on 3", {1, 3}, -1, 3, 1, false, true,
         {{"COM&1", false, true, true}, {"COM&3", true, true, true}}},
        {"automatic, link lost", {1, 3}, -1, 3, 0, false, true,
         {{"COM&1", false, true, true}, {"COM&3", false, true, true}}},
        {"offline", {2}, -2, 0, 0, true, false, {{"COM&2", false, true, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Zeroed, so only the case's ports count as present.
        std::array<uint8_t, 256> present{};
        for (int p : c.present)
            present[size_t(p)] = 1;
        ComMenuItems items = Fresh();
        RefreshComMenuItems(items, Input(c.comPort, c.autoPort, c.connected, present));
        EXPECT_TRUE(items[0].Visible);
        EXPECT_EQ(items[0].Caption, "COM &offline");
        EXPECT_EQ(items[0].Checked, c.offlineChecked);
        EXPECT_TRUE(items[1].Visible);
        EXPECT_EQ(items[1].Caption, "COM &auto");
        EXPECT_EQ(items[1].Checked, c.autoChecked);
        EXPECT_TRUE(items[2].Visible);
        EXPECT_TRUE(items[2].Separator);
        const auto got = PortItems(items);
        ASSERT_EQ(got.size(), c.ports.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].caption, c.ports[i].caption) << i;
            EXPECT_EQ(got[i].checked, c.ports[i].checked) << i;
            EXPECT_EQ(got[i].enabled, c.ports[i].enabled) << i;
            EXPECT_EQ(got[i].radio, c.ports[i].radio) << i;
        }
    }
}

// With ports 1 to 40 present and 27 port items, the first 26 list ports 1 to 26 and the last is
// given to port 200.
TEST(ComMenu, AtMost27PortsAndTheChosenOneAlwaysShown)
{
    std::array<uint8_t, 256> present{};
    for (int p = 1; p <= 40; ++p)
        present[size_t(p)] = 1;
    ComMenuItems items = Fresh();
    // Port 200 (absent) is beyond the 27 listed: the last item shows it.
    RefreshComMenuItems(items, Input(200, 0, 0, present));
    const auto got = PortItems(items);
    ASSERT_EQ(got.size(), 27u);
    EXPECT_EQ(got.front().caption, "COM&1");
    EXPECT_EQ(got[25].caption, "COM&26");
    EXPECT_EQ(got.back().caption, "COM&200");
    EXPECT_TRUE(got.back().checked);
    EXPECT_FALSE(got.back().enabled);

    // A shorter list later hides the items it no longer needs.
    std::array<uint8_t, 256> few{};
    few[4] = 1;
    // The same items refreshed again: 26 of the 27 must be hidden, leaving only port 4, checked.
    RefreshComMenuItems(items, Input(4, 0, 0, few));
    const auto after = PortItems(items);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].caption, "COM&4");
    EXPECT_TRUE(after[0].checked);
}

// Items 0 and 1 give the offline and automatic choices, and a port item gives the number after
// "COM&". A caption with no digits, the separator, and indices 30 and -1 give no choice, even with
// a port caption.
TEST(ComMenu, ClickChoices)
{
    struct Case {
        int index;
        const char *caption;
        std::optional<int> choice;
    };
    const std::vector<Case> cases = {
        {0, "COM &offline", -2}, {1, "COM &auto", -1}, {3, "COM&7", 7}, {4, "COM&12", 12},
        {5, "COM&", std::nullopt}, {2, "-", std::nullopt}, {30, "COM&3", std::nullopt},
        {-1, "COM&3", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ComMenuChoice(c.index, QString::fromLatin1(c.caption)), c.choice) << c.index << c.caption;
    // Initial captions number the items from 1 with no ampersand, so item 0 is COM1.
    EXPECT_EQ(InitialComItemCaption(0), "COM1");
    EXPECT_EQ(InitialComItemCaption(29), "COM30");
}

// The last port item is taken over for the chosen port only when the items
// ran out before the walk reached it; a chosen number beyond the port table
// with room to spare must not push a present port out of the menu.
TEST(ComMenu, ChosenPortBeyondTheTableKeepsEveryPresentPort)
{
    std::array<uint8_t, 256> present{};
    present[1] = present[3] = 1;
    // Default-built items and input, with only ComPort and the table set.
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
    // Ports 0 to 39 now fill all 27 items before the walk reaches 50, so the last item is taken
    // for it.
    in.ComPort = 50;
    RefreshComMenuItems(items, in);
    const auto captions = VisiblePortCaptions(items);
    ASSERT_EQ(captions.size(), size_t(kComMenuItemCount - kComMenuFirstPort));
    EXPECT_EQ(captions.back(), QStringLiteral("COM&50"));
    EXPECT_TRUE(items[kComMenuItemCount - 1].Checked);
    EXPECT_FALSE(items[kComMenuItemCount - 1].Enabled);
}
