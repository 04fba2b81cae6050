// The built-in layouts: the window and reference size each sets, its items
// in creation order with the values common to their kind, the logo copies,
// the empty layout and the numbers that are no layout.
#include "mon_test_support.h"
#include "test_monfile_support.h"

#include "extmonitor/core/mon_builtin.h"
#include "link/live_values.h"
#include "platform/tcolor.h"

#include <QTemporaryDir>

namespace {

char KindLetter(int kind)
{
    switch (kind) {
    case monkind::Image: return 'I';
    case monkind::Text: return 'T';
    case monkind::Label: return 'L';
    case monkind::Value: return 'V';
    case monkind::Indicator: return 'N';
    default: return '?';
    }
}

} // namespace

TEST(BuiltInLayouts, EachBuildsItsWindowAndItemsInOrder)
{
    ResetLiveValueTable();
    struct Case {
        int number;
        int width, height;
        const char *kinds;  // creation order
        int sums[6];        // of Left, Top, Width, Height, ow, oh
        long idSum;
        const char *styles; // indicators: style and colour, in order
    };
    const Case cases[] = {
        {1, 405, 236, "INNTNLVVLVNLV", {1799, 1137, 1254, 695, 855, 338}, 11920, "rrrrhrrr"},
        {2, 301, 499, "INNNNNVNVVVNNNLLNLVLLLLVNLVVLLVVVLLV",
         {3869, 8988, 2382, 1201, 2775, 877}, 39680, "rrrrvrvrvrvrhrhrhrhrrr"},
        {3, 442, 554, "ILLNVNLVNLVLNLVNLVNLVNLVNLVNLVNVNLVNVNVNLVNLVNLVLLVLLLL",
         {8248, 13164, 4390, 1813, 1497, 617}, 441600, "hrhrhrhrhrrrhrhrhrhrhrhrhbhbhbhb"},
    };
    QImage logo = TestPicture(8, 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        RecordingHost host;
        MonitorMembers monitorMembers;
        TMonImg monitor(monitorMembers, &host);
        monitor.Logo = &logo;
        ASSERT_EQ(LoadBuiltInMonitorSet(monitor, c.number), 1);
        EXPECT_EQ(host.calls, (std::vector<std::string>{"Left=176", "Top=117",
                                                        "Width=" + std::to_string(c.width),
                                                        "Height=" + std::to_string(c.height)}));
        // The reference size is the client area less the 16-pixel strip.
        EXPECT_EQ(monitor.Place.origWidth, c.width - host.frameWidth);
        EXPECT_EQ(monitor.Place.origHeight, c.height - host.frameHeight - 16);

        std::string kinds, styles;
        int sums[6] = {};
        long idSum = 0;
        for (const CMyComponent *item : monitor.Place.items) {
            kinds += KindLetter(item->kind);
            const int v[6] = {item->Left, item->Top, item->Width, item->Height, item->ow, item->oh};
            for (int i = 0; i < 6; ++i)
                sums[i] += v[i];
            idSum += item->id;
            if (auto *in = dynamic_cast<const CMyIndicator *>(item)) {
                styles += "hvr"[in->Style];
                styles += in->ColorMk == tc::clRed ? 'r' : in->ColorMk == tc::clBlue ? 'b' : '?';
            }
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(monitor.Place.count, int(std::string(c.kinds).size()));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(sums[i], c.sums[i]) << "field " << i;
        EXPECT_EQ(idSum, c.idSum);
        EXPECT_EQ(styles, c.styles);
    }
}

TEST(BuiltInLayouts, ItemsGetTheValuesOfTheirKind)
{
    ResetLiveValueTable();
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);
    ASSERT_EQ(LoadBuiltInMonitorSet(monitor, 1), 1);
    const auto &items = monitor.Place.items;
    ASSERT_EQ(items.size(), 13u);

    for (const CMyComponent *item : items) {
        if (item->kind == monkind::Image)
            continue;
        SCOPED_TRACE(item->id);
        EXPECT_EQ(item->focusable, 1);
        EXPECT_EQ(item->Color, tc::clBtnFace);
        EXPECT_EQ(item->ltframe, 0xFFFFFFu);
        EXPECT_EQ(item->dkframe, 0xC0C0C0u);
        EXPECT_EQ(item->Down, 0);
        EXPECT_EQ(item->TextColor, 0u);
        EXPECT_EQ(item->AlignH, 0);
        EXPECT_EQ(item->rszable, 1);
        EXPECT_EQ(item->maxw, 1000);
        EXPECT_EQ(item->maxh, 1000);
        EXPECT_EQ(item->s, &GetDef(uint32_t(item->id))->Lng);
    }
    // Row 6: label of TPS.
    auto *label = dynamic_cast<const CMyLabel *>(items[5]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->id, 1020);
    EXPECT_EQ(label->AlignV, -1);
    EXPECT_EQ(label->nprable, 0);
    EXPECT_EQ(label->minw, 4);
    EXPECT_EQ(label->minh, 12);
    EXPECT_EQ(label->ColorMk, 0u);
    EXPECT_EQ(label->units, 1);
    EXPECT_EQ(label->ow, 105);
    EXPECT_EQ(label->oh, 35);
    EXPECT_EQ(label->GetText(0), QStringLiteral("TPS [%]"));
    // Row 7: value of TPS.
    auto *value = dynamic_cast<const CMyValue *>(items[6]);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->AlignV, 0);
    EXPECT_EQ(value->nprable, 0);
    EXPECT_EQ(value->minw, 4);
    EXPECT_EQ(value->minh, 4);
    EXPECT_EQ(value->ColorMk, 0u);
    EXPECT_EQ(value->Left, 72);
    EXPECT_EQ(value->Top, 162);
    // Row 3: the round speed indicator.
    auto *indicator = dynamic_cast<const CMyIndicator *>(items[2]);
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->id, 1160);
    EXPECT_EQ(indicator->Style, CMyIndicator::Round);
    EXPECT_EQ(indicator->ColorMk, tc::clRed);
    EXPECT_EQ(indicator->AlignV, 0);
    EXPECT_EQ(indicator->nprable, 1);
    EXPECT_EQ(indicator->minw, 10);
    EXPECT_EQ(indicator->minh, 4);
    EXPECT_EQ(indicator->ow, 80);
    EXPECT_EQ(indicator->oh, 32);
    // Row 4: the one text item.
    auto *text = dynamic_cast<const CMyText *>(items[3]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, QStringLiteral("[km/h]"));
    EXPECT_EQ(text->id, 0);
    EXPECT_EQ(text->s, &LiveValueTable[0].Lng);
    EXPECT_EQ(text->minh, 12);
    EXPECT_EQ(text->nprable, 0);
    EXPECT_EQ(text->ow, 87);
    EXPECT_EQ(text->oh, 35);
    // Row 1: the logo, with only its rectangle set; no logo, no bitmap.
    auto *img = dynamic_cast<const CMyImage *>(items[0]);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Left, 150);
    EXPECT_EQ(img->Width, 88);
    EXPECT_EQ(img->Height, 48);
    EXPECT_FALSE(img->bitmap);
    const CMyImage fresh;
    EXPECT_EQ(img->minw, fresh.minw);
    EXPECT_EQ(img->Color, fresh.Color);
    EXPECT_EQ(img->rszable, fresh.rszable);
}

TEST(BuiltInLayouts, LogoIsCopiedAndIdsMissingFromTheTableShowNotFound)
{
    ResetLiveValueTable();
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);
    QImage logo = TestPicture(6, 3);
    monitor.Logo = &logo;
    ASSERT_EQ(LoadBuiltInMonitorSet(monitor, 3), 1);
    auto *img = dynamic_cast<CMyImage *>(monitor.Place.items.at(0));
    ASSERT_TRUE(img && img->bitmap);
    EXPECT_EQ(*img->bitmap, logo);
    logo.fill(Qt::black);
    EXPECT_NE(*img->bitmap, logo) << "the item holds its own copy";

    int missing = 0;
    for (const CMyComponent *item : monitor.Place.items) {
        if (item->kind != monkind::Label)
            continue;
        const QString name = static_cast<const CMyLabel *>(item)->GetText(0);
        const bool known = GetDef(uint32_t(item->id)) != &LiveValueTable[0];
        EXPECT_EQ(name == QStringLiteral("?ID not found?"), !known) << item->id;
        missing += !known;
    }
    EXPECT_EQ(missing, 7);  // the labels of 9013, 9014, 9023, 9024, 9050, 9213 and 9214
}

TEST(BuiltInLayouts, InstallingReplacesEveryItemAndOtherNumbersChangeNothing)
{
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);
    int deaths = 0;
    for (int i = 0; i < 3; ++i)
        monitor.Place.Insert(new SpyItem(nullptr, &deaths));
    monitor.Place.origWidth = 321;
    monitor.Place.origHeight = 123;

    for (int number : {0, 4, -1, 999, 1001}) {
        EXPECT_EQ(LoadBuiltInMonitorSet(monitor, number), 0);
        EXPECT_EQ(monitor.Place.count, 3);
        EXPECT_TRUE(host.calls.empty());
    }
    EXPECT_TRUE(BuiltInMonitorLayout(4).items.empty());

    // The empty layout keeps the reference size of the one before.
    EXPECT_EQ(LoadBuiltInMonitorSet(monitor, 1000), 1);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(monitor.Place.count, 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Left=200", "Top=320", "Width=874", "Height=392"}));
    EXPECT_EQ(monitor.Place.origWidth, 321);
    EXPECT_EQ(monitor.Place.origHeight, 123);

    monitor.Place.Insert(new SpyItem(nullptr, &deaths));
    EXPECT_EQ(LoadBuiltInMonitorSet(monitor, 2), 1);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(monitor.Place.count, 36);
    for (const CMyComponent *item : monitor.Place.items)
        EXPECT_EQ(item->group, &monitor.Place);
}

TEST(BuiltInLayouts, SurviveTheMonitorSetFile)
{
    ResetLiveValueTable();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("monitor.ini");
    QImage logo = TestPicture(5, 5);
    for (int number : {1, 2, 3}) {
        SCOPED_TRACE(number);
        RecordingHost host;
        MonitorMembers monitorMembers;
        TMonImg monitor(monitorMembers, &host);
        monitor.Logo = &logo;
        ASSERT_EQ(LoadBuiltInMonitorSet(monitor, number), 1);
        ASSERT_EQ(WriteMonitorSetFile(monitor, path), MonSetOk);

        RecordingHost otherHost;
        MonitorMembers otherMembers;
        TMonImg other(otherMembers, &otherHost);
        ASSERT_EQ(ReadMonitorSetFile(other, path), MonSetOk);
        EXPECT_EQ(otherHost.bounds, host.bounds);
        EXPECT_EQ(other.Place.origWidth, monitor.Place.origWidth);
        EXPECT_EQ(other.Place.origHeight, monitor.Place.origHeight);
        ASSERT_EQ(other.Place.count, monitor.Place.count);
        for (size_t i = 0; i < monitor.Place.items.size(); ++i)
            ExpectSameStoredFields(*monitor.Place.items[i], *other.Place.items[i]);
    }
}
