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
        {1, 405, 236, "INNTNLVVLVNLV", {1813, 1162, 1215, 682, 855, 338}, 11920, "rrrrhrrr"},
        {2, 301, 499, "INNNNNVVVNNNLLNLVLLLVNLVVLLVVVLLV",
         {3651, 7769, 2232, 1098, 2578, 810}, 36260, "rrrrvrvrvrhrhrhrhrrr"},
        {3, 442, 554, "ILLNVLNLVNLVNLVNLVNVNLVNVNVNLVLLLLL",
         {5436, 7277, 3101, 1194, 975, 390}, 259997, "hrhrhrrrhrhrhrhrhbhb"},
    };
    QImage logo = TestPicture(8, 4);
    for (const Case &c : cases) for (int frameWidth : {0, 8}) {
        SCOPED_TRACE(testing::Message() << "layout " << c.number << ", frame " << frameWidth);
        RecordingHost host;
        host.frameWidth = frameWidth;
        host.frameHeight = frameWidth * 4;
        MonitorMembers monitorMembers;
        TMonImg monitor(monitorMembers, &host);
        monitor.SetLogo(&logo);
        ASSERT_EQ(LoadBuiltInMonitorSet(monitor, c.number), 1);
        // The client area is the table's outer size less a frame of 2 x 25,
        // whatever frame the window has (or before it has one); the
        // reference size is that less the 16-pixel strip.
        const std::string client = std::to_string(c.width - 2) + "x" + std::to_string(c.height - 25);
        EXPECT_EQ(host.calls, (std::vector<std::string>{"Left=176", "Top=117", "Client=" + client}));
        EXPECT_EQ(monitor.Place().origWidth(), c.width - 2);
        EXPECT_EQ(monitor.Place().origHeight(), c.height - 25 - 16);

        std::string kinds, styles;
        int sums[6] = {};
        long idSum = 0;
        for (const CMyComponent *item : monitor.Place().items()) {
            kinds += KindLetter(item->kind());
            const int v[6] = {item->Left(), item->Top(), item->Width(), item->Height(), item->ow(), item->oh()};
            for (int i = 0; i < 6; ++i)
                sums[i] += v[i];
            idSum += item->id();
            if (auto *in = dynamic_cast<const CMyIndicator *>(item)) {
                styles += "hvr"[in->Style()];
                styles += in->ColorMk() == tc::clRed ? 'r' : in->ColorMk() == tc::clBlue ? 'b' : '?';
            }
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(monitor.Place().count(), int(std::string(c.kinds).size()));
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
    const auto &items = monitor.Place().items();
    ASSERT_EQ(items.size(), 13u);

    for (const CMyComponent *item : items) {
        if (item->kind() == monkind::Image)
            continue;
        SCOPED_TRACE(item->id());
        EXPECT_EQ(item->focusable(), 1);
        EXPECT_EQ(item->Color(), tc::clBtnFace);
        EXPECT_EQ(item->ltframe(), 0xFFFFFFu);
        EXPECT_EQ(item->dkframe(), 0xC0C0C0u);
        EXPECT_EQ(item->Down(), 0);
        EXPECT_EQ(item->TextColor(), 0u);
        EXPECT_EQ(item->AlignH(), 0);
        EXPECT_EQ(item->rszable(), 1);
        EXPECT_EQ(item->maxw(), 1000);
        EXPECT_EQ(item->maxh(), 1000);
        EXPECT_EQ(item->s(), &GetDef(uint32_t(item->id()))->Lng);
    }
    // Row 6: label of TPS.
    auto *label = dynamic_cast<const CMyLabel *>(items[5]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->id(), 1020);
    EXPECT_EQ(label->AlignV(), -1);
    EXPECT_EQ(label->nprable(), 0);
    EXPECT_EQ(label->minw(), 4);
    EXPECT_EQ(label->minh(), 12);
    EXPECT_EQ(label->ColorMk(), 0u);
    EXPECT_EQ(label->units(), 1);
    EXPECT_EQ(label->ow(), 105);
    EXPECT_EQ(label->oh(), 35);
    EXPECT_EQ(label->GetText(0), QStringLiteral("TPS [%]"));
    // Row 7: value of TPS.
    auto *value = dynamic_cast<const CMyValue *>(items[6]);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->AlignV(), 0);
    EXPECT_EQ(value->nprable(), 0);
    EXPECT_EQ(value->minw(), 4);
    EXPECT_EQ(value->minh(), 4);
    EXPECT_EQ(value->ColorMk(), 0u);
    EXPECT_EQ(value->Left(), 72);
    EXPECT_EQ(value->Top(), 162);
    // Row 3: the round speed indicator.
    auto *indicator = dynamic_cast<const CMyIndicator *>(items[2]);
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->id(), 1160);
    EXPECT_EQ(indicator->Style(), CMyIndicator::Round);
    EXPECT_EQ(indicator->ColorMk(), tc::clRed);
    EXPECT_EQ(indicator->AlignV(), 0);
    EXPECT_EQ(indicator->nprable(), 1);
    EXPECT_EQ(indicator->minw(), 10);
    EXPECT_EQ(indicator->minh(), 4);
    EXPECT_EQ(indicator->ow(), 80);
    EXPECT_EQ(indicator->oh(), 32);
    // Row 4: the one text item.
    auto *text = dynamic_cast<const CMyText *>(items[3]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("[km/h]"));
    EXPECT_EQ(text->id(), 0);
    EXPECT_EQ(text->s(), &LiveValueTable[0].Lng);
    EXPECT_EQ(text->minh(), 12);
    EXPECT_EQ(text->nprable(), 0);
    EXPECT_EQ(text->ow(), 87);
    EXPECT_EQ(text->oh(), 35);
    // Row 1: the logo, with only its rectangle set; no logo, no bitmap.
    auto *img = dynamic_cast<const CMyImage *>(items[0]);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Left(), 154);
    EXPECT_EQ(img->Width(), 84);
    EXPECT_EQ(img->Height(), 46);
    EXPECT_FALSE(img->bitmap());
    const CMyImage fresh;
    EXPECT_EQ(img->minw(), fresh.minw());
    EXPECT_EQ(img->Color(), fresh.Color());
    EXPECT_EQ(img->rszable(), fresh.rszable());
}

TEST(BuiltInLayouts, LogoIsCopiedAndIdsMissingFromTheTableAreLeftOut)
{
    ResetLiveValueTable();
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);
    QImage logo = TestPicture(6, 3);
    monitor.SetLogo(&logo);
    ASSERT_EQ(LoadBuiltInMonitorSet(monitor, 3), 1);
    auto *img = dynamic_cast<CMyImage *>(monitor.Place().items().at(0));
    ASSERT_TRUE(img && img->bitmap());
    EXPECT_EQ(*img->bitmap(), logo);
    logo.fill(Qt::black);
    EXPECT_NE(*img->bitmap(), logo) << "the item holds its own copy";

    // Layout 2 names 1140, layout 3 9013, 9014, 9023, 9024, 9050, 9213 and
    // 9214, which the live-value table lacks: their items are left out.
    const BuiltInLayout made = BuiltInMonitorLayout(3);
    int named = 0;
    for (const BuiltInItem &b : made.items)
        named += b.kind != monkind::Image && b.kind != monkind::Text &&
                 GetDef(uint32_t(b.id)) == &LiveValueTable[0];
    EXPECT_EQ(named, 20);
    EXPECT_EQ(monitor.Place().items().size(), made.items.size() - 20);
    for (const CMyComponent *item : monitor.Place().items()) {
        if (item->kind() != monkind::Label)
            continue;
        EXPECT_NE(static_cast<const CMyLabel *>(item)->GetText(0), QStringLiteral("?ID not found?"))
            << item->id();
    }
}

TEST(BuiltInLayouts, InstallingReplacesEveryItemAndOtherNumbersChangeNothing)
{
    RecordingHost host;
    MonitorMembers monitorMembers;
    TMonImg monitor(monitorMembers, &host);
    int deaths = 0;
    for (int i = 0; i < 3; ++i)
        monitor.Place().Insert(new SpyItem(nullptr, &deaths));
    monitor.Place().SetOrigWidth(321);
    monitor.Place().SetOrigHeight(123);

    for (int number : {0, 4, -1, 999, 1001}) {
        EXPECT_EQ(LoadBuiltInMonitorSet(monitor, number), 0);
        EXPECT_EQ(monitor.Place().count(), 3);
        EXPECT_TRUE(host.calls.empty());
    }
    EXPECT_TRUE(BuiltInMonitorLayout(4).items.empty());

    // The empty layout keeps the reference size of the one before.
    EXPECT_EQ(LoadBuiltInMonitorSet(monitor, 1000), 1);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(monitor.Place().count(), 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Left=200", "Top=320", "Width=874", "Height=392"}));
    EXPECT_EQ(monitor.Place().origWidth(), 321);
    EXPECT_EQ(monitor.Place().origHeight(), 123);

    monitor.Place().Insert(new SpyItem(nullptr, &deaths));
    EXPECT_EQ(LoadBuiltInMonitorSet(monitor, 2), 1);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(monitor.Place().count(), 33);
    for (const CMyComponent *item : monitor.Place().items())
        EXPECT_EQ(item->group(), &monitor.Place());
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
        monitor.SetLogo(&logo);
        ASSERT_EQ(LoadBuiltInMonitorSet(monitor, number), 1);
        ASSERT_EQ(WriteMonitorSetFile(monitor, path), MonSetOk);

        RecordingHost otherHost;
        MonitorMembers otherMembers;
        TMonImg other(otherMembers, &otherHost);
        ASSERT_EQ(ReadMonitorSetFile(other, path), MonSetOk);
        EXPECT_EQ(otherHost.bounds, host.bounds);
        EXPECT_EQ(other.Place().origWidth(), monitor.Place().origWidth());
        EXPECT_EQ(other.Place().origHeight(), monitor.Place().origHeight());
        ASSERT_EQ(other.Place().count(), monitor.Place().count());
        for (size_t i = 0; i < monitor.Place().items().size(); ++i)
            ExpectSameStoredFields(*monitor.Place().items()[i], *other.Place().items()[i]);
    }
}

namespace {

// Where an item paints over what was drawn before it: a dial its ellipse, a
// bar and a picture their rectangle; texts are drawn transparently.
bool Covers(const CMyComponent &item, const QRect &box)
{
    const QRect r(item.Sc(item.Left()), item.Sc(item.Top()), item.Sc(item.Left() + item.Width()) - item.Sc(item.Left()),
                  item.Sc(item.Top() + item.Height()) - item.Sc(item.Top()));
    if (!r.intersects(box))
        return false;
    const auto *in = dynamic_cast<const CMyIndicator *>(&item);
    if (!in || in->Style() != CMyIndicator::Round)
        return true;
    // The point of the box nearest the dial's centre lies inside its ellipse.
    const double cx = r.x() + r.width() / 2.0, cy = r.y() + r.height() / 2.0;
    const double rx = r.width() / 2.0, ry = r.height() / 2.0;
    const double nx = std::clamp(cx, double(box.left()), double(box.left() + box.width()));
    const double ny = std::clamp(cy, double(box.top()), double(box.top() + box.height()));
    const double dx = (nx - cx) / rx, dy = (ny - cy) / ry;
    return dx * dx + dy * dy < 1.0;
}

std::string Describe(const CMyComponent &item, const MonTextBox &t)
{
    return QStringLiteral("kind %1 id %2 at %3,%4 %5x%6: \"%7\" %8,%9 %10x%11")
        .arg(item.kind()).arg(item.id()).arg(item.Left()).arg(item.Top()).arg(item.Width()).arg(item.Height())
        .arg(t.text).arg(t.box.x()).arg(t.box.y()).arg(t.box.width()).arg(t.box.height())
        .toStdString();
}

// The largest value a live value's source can give, in its unit.
double LargestValue(const LiveValueDef &d)
{
    return (d.SourceKind == LiveSourceByte ? 255.0 : 65535.0) * d.Scale;
}

enum class Values { BeforeData, AtTheRangesMaximum, LargestTheUnitSends };

// Built-in layout number shown read-only at zoom times its size, in the
// current language: every live value it shows is in the table, every text
// stays in its item and two pixels clear of every other text, no picture
// lies over a text, and, where checkCovered, no dial or bar drawn after it.
void ExpectLayoutReads(int number, Values values, double zoom, bool checkCovered)
{
    QImage logo = TestPicture(160, 80);
    RecordingHost host;
    MonitorMembers members;
    members.MonitorDataArrived = values == Values::BeforeData ? 0 : 1;
    TMonImg monitor(members, &host);
    monitor.SetLogo(&logo);
    ASSERT_EQ(LoadBuiltInMonitorSet(monitor, number), 1);
    monitor.SetMode(TMonImg::ReadOnly);
    monitor.SetSize(int(monitor.Place().origWidth() * zoom),
                    int(monitor.Place().origHeight() * zoom) + monitor.StripHeight());
    monitor.LayoutAndScale();

    const auto &items = monitor.Place().items();
    std::vector<std::vector<MonTextBox>> texts;
    for (const CMyComponent *item : items) {
        if (item->kind() == monkind::Label || item->kind() == monkind::Value ||
            item->kind() == monkind::Indicator) {
            EXPECT_NE(item->Def(), &LiveValueTable[0]) << "id " << item->id() << " is not in the table";
        }
        texts.push_back(item->TextBoxes());
        const QRect own(item->Sc(item->Left()), item->Sc(item->Top()),
                        item->Sc(item->Left() + item->Width()) - item->Sc(item->Left()) + 1,
                        item->Sc(item->Top() + item->Height()) - item->Sc(item->Top()) + 1);
        for (const MonTextBox &t : texts.back())
            EXPECT_TRUE(own.contains(t.box)) << "leaves its item: " << Describe(*item, t);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        for (const MonTextBox &t : texts[i]) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                for (const MonTextBox &u : texts[j]) {
                    EXPECT_FALSE(t.box.adjusted(-1, -1, 1, 1).intersects(u.box.adjusted(-1, -1, 1, 1)))
                        << Describe(*items[i], t) << "\n  runs into " << Describe(*items[j], u);
                }
            }
            for (size_t j = 0; j < items.size(); ++j) {
                const bool picture = items[j]->kind() == monkind::Image;
                const bool later = checkCovered && j > i && items[j]->kind() == monkind::Indicator;
                if (picture || later) {
                    EXPECT_FALSE(Covers(*items[j], t.box))
                        << Describe(*items[i], t) << "\n  under kind " << items[j]->kind() << " id "
                        << items[j]->id();
                }
            }
        }
    }
}

} // namespace

TEST(BuiltInLayouts, ReadCleanlyInEveryLanguage)
{
    LiveStateGuard guard;
    for (int number : {1, 2, 3}) {
        for (unsigned language = 0; language < 4; ++language) {
            for (Values values : {Values::BeforeData, Values::AtTheRangesMaximum, Values::LargestTheUnitSends}) {
                // The rpm dial's scale follows the bike's rev limits.
                for (double rpmMax : {20000.0, 14000.0, 11100.0, 9000.0, 6000.0}) {
                    for (double zoom : {1.0, 1.5, 2.5}) {
                        SCOPED_TRACE(testing::Message() << "layout " << number << ", language " << language
                                                        << ", values " << int(values) << ", rpm to "
                                                        << rpmMax << ", zoom " << zoom);
                        ResetLiveValueTable();
                        GetDef(1010)->Max = rpmMax;
                        for (LiveValueDef &d : LiveValueTable)
                            d.Value = values == Values::LargestTheUnitSends ? LargestValue(d) : d.Max;
                        LanguageIndex = uint8_t(language);
                        // From about twice the size on, a small dial labels
                        // every tick, and the large dial laid over it hides
                        // the labels under it: only the texts are checked.
                        ExpectLayoutReads(number, values, zoom, zoom < 2.0);
                    }
                }
            }
        }
    }
}
