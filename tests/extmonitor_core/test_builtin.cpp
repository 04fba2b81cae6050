// The built-in layouts: the window and reference size each sets, its items
// in creation order with the values common to their kind, the logo copies,
// the empty layout and the numbers that are no layout.
#include "mon_test_support.h"
#include "test_monfile_support.h"

#include "extmonitor/core/mon_builtin.h"
#include "link/live_values.h"
#include "platform/tcolor.h"
#include "support/desktop_look.h"

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>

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
        {1, 405, 236, "INNTNLVVLVNLV", {1812, 1190, 1123, 581, 855, 338}, 11920, "rrrrhrrr"},
        {2, 301, 499, "INNNNNVVVNNNLLNLVLLLVNLVVLLVVVLLV",
         {3725, 7851, 2226, 1032, 2578, 810}, 36260, "rrrrvrvrvrhrhrhrhrrr"},
        {3, 442, 554, "ILLNVLNLVNLVNLVNLVNVNLVNVNVNLVLLLLL",
         {5484, 7359, 3049, 1160, 975, 390}, 259997, "hrhrhrrrhrhrhrhrhbhb"},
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
    EXPECT_EQ(img->Left(), 168);
    EXPECT_EQ(img->Top(), 125);
    EXPECT_EQ(img->Width(), 60);
    EXPECT_EQ(img->Height(), 30);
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

std::string Describe(const CMyComponent &item)
{
    return QStringLiteral("kind %1 id %2 at %3,%4 %5x%6")
        .arg(item.kind()).arg(item.id()).arg(item.Left()).arg(item.Top()).arg(item.Width()).arg(item.Height())
        .toStdString();
}

std::string Describe(const CMyComponent &item, const MonTextBox &t)
{
    return Describe(item) + QStringLiteral(": \"%1\" %2,%3 %4x%5 at %6")
                                .arg(t.text).arg(t.box.x()).arg(t.box.y()).arg(t.box.width()).arg(t.box.height())
                                .arg(t.fontSize)
                                .toStdString();
}

// The largest value a live value's source can give, in its unit.
double LargestValue(const LiveValueDef &d)
{
    return (d.SourceKind == LiveSourceKind::Byte ? 255.0 : 65535.0) * d.Scale;
}

enum class Values { BeforeData, AtTheRangesMaximum, LargestTheUnitSends };

bool ShowsText(const CMyComponent &item)
{
    return item.kind() == monkind::Label || item.kind() == monkind::Value || item.kind() == monkind::Text;
}

// The pixels an item paints, as the eye sees them on a white ground: a
// dial's ellipse, ticks, tick labels, needle and hub, a bar's box and bar,
// each glyph of a text at its full height.
struct Ink {
    QRect rect;
    std::vector<uint8_t> on;
    bool At(int x, int y) const
    {
        return rect.contains(x, y) && on[size_t((y - rect.y()) * rect.width() + (x - rect.x()))] != 0;
    }
    void Add(const Ink &other)
    {
        for (int y = other.rect.top(); y <= other.rect.bottom(); ++y)
            for (int x = other.rect.left(); x <= other.rect.right(); ++x)
                if (other.At(x, y))
                    on[size_t((y - rect.y()) * rect.width() + (x - rect.x()))] = 1;
    }
};

// The ink of item drawn alone into its rectangle on c, which the layout's
// items draw on.
Ink DrawnAlone(CMyComponent &item, MonCanvas &c)
{
    const QRect scaled(item.Sc(item.Left()), item.Sc(item.Top()), item.Sc(item.Left() + item.Width()) - item.Sc(item.Left()),
                       item.Sc(item.Top() + item.Height()) - item.Sc(item.Top()));
    Ink ink;
    ink.rect = scaled.adjusted(-2, -2, 3, 3).intersected(QRect(0, 0, c.Width(), c.Height()));
    ink.on.assign(size_t(std::max(ink.rect.width() * ink.rect.height(), 0)), 0);
    if (ink.rect.isEmpty())
        return ink;
    c.SetBrushStyle(MonCanvas::BrushStyle::Solid);
    c.SetBrushColour(0xFFFFFF);
    c.FillRect(ink.rect.left(), ink.rect.top(), ink.rect.right() + 1, ink.rect.bottom() + 1);
    item.Draw();
    const QImage &image = c.Image();
    for (int y = ink.rect.top(); y <= ink.rect.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = ink.rect.left(); x <= ink.rect.right(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF)
                ink.on[size_t((y - ink.rect.y()) * ink.rect.width() + (x - ink.rect.x()))] = 1;
    }
    return ink;
}

// Whether some ink of b lies within gap pixels (across, down or aslant) of
// ink of a.
bool Near(const Ink &a, const Ink &b, int gap)
{
    const QRect both = a.rect.adjusted(-gap, -gap, gap, gap).intersected(b.rect);
    for (int y = both.top(); y <= both.bottom(); ++y)
        for (int x = both.left(); x <= both.right(); ++x) {
            if (!b.At(x, y))
                continue;
            for (int v = y - gap; v <= y + gap; ++v)
                for (int u = x - gap; u <= x + gap; ++u)
                    if (a.At(u, v))
                        return true;
        }
    return false;
}

// What the indicators of a layout paint at every reading a live value can
// take (the needle of a dial swept over its scale, a bar from empty to full),
// by the items' place in the list.
using SweptInk = std::vector<std::optional<Ink>>;

SweptInk SweepIndicators(TMonImg &monitor, MonCanvas &c)
{
    auto &items = monitor.Place().items();
    SweptInk out(items.size());
    const int arrived = monitor.Monitor().MonitorDataArrived;
    monitor.Monitor().MonitorDataArrived = 1;
    for (size_t i = 0; i < items.size(); ++i) {
        auto *in = dynamic_cast<CMyIndicator *>(items[i]);
        if (!in)
            continue;
        LiveValueDef &d = *GetDef(uint32_t(in->id()));
        const double kept = d.Value;
        const int steps = in->Style() == CMyIndicator::Round ? 24 : 1;
        for (int k = 0; k <= steps; ++k) {
            d.Value = d.Min + (d.Max - d.Min) * k / steps;
            const Ink ink = DrawnAlone(*in, c);
            if (!out[i])
                out[i] = ink;
            else
                out[i]->Add(ink);
        }
        d.Value = kept;
    }
    monitor.Monitor().MonitorDataArrived = arrived;
    return out;
}

// A built-in layout shown read-only at zoom times its size.
struct ShownLayout {
    QImage logo = TestPicture(160, 80);
    RecordingHost host;
    MonitorMembers members;
    TMonImg monitor{members, &host};
    std::unique_ptr<Surface> surface;

    ShownLayout(int number, double zoom)
    {
        monitor.SetLogo(&logo);
        EXPECT_EQ(LoadBuiltInMonitorSet(monitor, number), 1);
        monitor.SetMode(MonMode::ReadOnly);
        monitor.SetSize(int(monitor.Place().origWidth() * zoom),
                        int(monitor.Place().origHeight() * zoom) + monitor.StripHeight());
        monitor.LayoutAndScale();
        surface = std::make_unique<Surface>(monitor.Width(), monitor.Height(), 0xFFFFFF);
        monitor.Place().SetCanvas(&surface->canvas);
    }
};

// The width of a blank at a text's size.
int BlankWidth(int fontSize)
{
    return MeasureTextWidth(QStringLiteral(" "), fontSize, false);
}

// Built-in layout number shown read-only at zoom times its size, in the
// current language: every live value it shows is in the table; every text
// stays in its item, is drawn at a size at which its glyphs keep their
// shapes (at the layout's own size 9 points, 12 pixels, for a caption and 8
// for a number within its range), keeps two pixels
// from every other text, and a blank and a half beside one on the same line;
// no picture lies over a text or that close beside it; no dial or bar,
// at any reading, paints within two pixels of a text's glyphs; and no dial
// or bar drawn after a text covers it.
void ExpectLayoutReads(ShownLayout &shown, Values values, double zoom, const SweptInk &swept)
{
    TMonImg &monitor = shown.monitor;
    shown.members.MonitorDataArrived = values == Values::BeforeData ? 0 : 1;
    const auto &items = monitor.Place().items();
    std::vector<std::vector<MonTextBox>> texts;
    std::vector<std::optional<Ink>> glyphs(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        CMyComponent *item = items[i];
        if (item->kind() == monkind::Label || item->kind() == monkind::Value ||
            item->kind() == monkind::Indicator) {
            EXPECT_NE(item->Def(), &LiveValueTable[0]) << "id " << item->id() << " is not in the table";
        }
        texts.push_back(item->TextBoxes());
        const QRect own(item->Sc(item->Left()), item->Sc(item->Top()),
                        item->Sc(item->Left() + item->Width()) - item->Sc(item->Left()) + 1,
                        item->Sc(item->Top() + item->Height()) - item->Sc(item->Top()) + 1);
        for (const MonTextBox &t : texts.back()) {
            EXPECT_TRUE(own.contains(t.box)) << "leaves its item: " << Describe(*item, t);
            // A caption keeps its glyphs' shapes (the serifs of its
            // brackets) from 9 points on; a number is read from 8 on, up to
            // the largest of its range.
            const int least = item->kind() == monkind::Value ? 8 : 9;
            const bool inRange = item->kind() != monkind::Value || values != Values::LargestTheUnitSends;
            if (ShowsText(*item) && inRange) {
                EXPECT_GE(t.fontSize, int(least * zoom)) << "too small to keep its glyphs' shapes: "
                                                         << Describe(*item, t);
            }
        }
        if (ShowsText(*item))
            glyphs[i] = DrawnAlone(*item, shown.surface->canvas);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        for (const MonTextBox &t : texts[i]) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                for (const MonTextBox &u : texts[j]) {
                    EXPECT_FALSE(t.box.adjusted(-1, -1, 1, 1).intersects(u.box.adjusted(-1, -1, 1, 1)))
                        << Describe(*items[i], t) << "\n  runs into " << Describe(*items[j], u);
                    // Two texts on one line read as one phrase when less than
                    // a blank and a half lies between them.
                    const bool oneLine = t.box.top() <= u.box.bottom() && u.box.top() <= t.box.bottom();
                    const int gap = std::max(u.box.left() - t.box.right(), t.box.left() - u.box.right()) - 1;
                    const int blank = BlankWidth(std::max(t.fontSize, u.fontSize));
                    if (oneLine && gap >= 0) {
                        EXPECT_GE(2 * gap, 3 * blank) << Describe(*items[i], t) << "\n  reads on into "
                                                      << Describe(*items[j], u);
                    }
                }
            }
            for (size_t j = 0; j < items.size(); ++j) {
                const bool later = j > i && items[j]->kind() == monkind::Indicator;
                if (items[j]->kind() == monkind::Image) {
                    const QRect pic(items[j]->Sc(items[j]->Left()), items[j]->Sc(items[j]->Top()),
                                    items[j]->Sc(items[j]->Left() + items[j]->Width()) - items[j]->Sc(items[j]->Left()),
                                    items[j]->Sc(items[j]->Top() + items[j]->Height()) - items[j]->Sc(items[j]->Top()));
                    const int blank = (3 * BlankWidth(t.fontSize) + 1) / 2;
                    EXPECT_FALSE(pic.intersects(t.box.adjusted(-blank, -1, blank, 1)))
                        << Describe(*items[i], t) << "\n  against the picture " << Describe(*items[j]);
                } else if (later) {
                    EXPECT_FALSE(Covers(*items[j], t.box))
                        << Describe(*items[i], t) << "\n  under " << Describe(*items[j]);
                }
            }
        }
        if (!glyphs[i])
            continue;
        for (size_t j = 0; j < items.size(); ++j) {
            if (j != i && swept[j] && Near(*glyphs[i], *swept[j], 2)) {
                ADD_FAILURE() << "the glyphs of " << Describe(*items[i])
                              << (texts[i].empty() ? std::string() : " \"" + texts[i][0].text.toStdString() + "\"")
                              << "\n  are touched by what " << Describe(*items[j]) << " paints";
            }
        }
    }
}

} // namespace

TEST(BuiltInLayouts, ReadCleanlyInEveryLanguage)
{
    LiveStateGuard guard;
    for (int number : {1, 2, 3}) {
        for (double zoom : {1.0, 1.5, 2.5}) {
            ShownLayout shown(number, zoom);
            // The rpm dial's scale follows the bike's rev limits.
            for (double rpmMax : {20000.0, 14000.0, 11100.0, 9000.0, 6000.0}) {
                ResetLiveValueTable();
                GetDef(1010)->Max = rpmMax;
                const SweptInk swept = SweepIndicators(shown.monitor, shown.surface->canvas);
                for (unsigned language = 0; language < 4; ++language) {
                    for (Values values : {Values::BeforeData, Values::AtTheRangesMaximum, Values::LargestTheUnitSends}) {
                        SCOPED_TRACE(testing::Message() << "layout " << number << ", language " << language
                                                        << ", values " << int(values) << ", rpm to "
                                                        << rpmMax << ", zoom " << zoom);
                        for (LiveValueDef &d : LiveValueTable)
                            d.Value = values == Values::LargestTheUnitSends ? LargestValue(d) : d.Max;
                        LanguageIndex = uint8_t(language);
                        ExpectLayoutReads(shown, values, zoom, swept);
                    }
                }
            }
        }
    }
}

// A dial's caption is read as its own: its glyphs stand a few pixels from
// the dial's ink, or from its value that stands so beside the dial; a bar's
// caption stands on the bar's rows or just above or below it.
TEST(BuiltInLayouts, EachCaptionStandsBesideItsDial)
{
    LiveStateGuard guard;
    constexpr int kBeside = 12;
    // The smallest gap (up to kBeside + 1) between ink of a and of b.
    const auto gapBetween = [](const Ink &a, const Ink &b) {
        int gap = 0;
        while (gap <= kBeside && !Near(a, b, gap))
            ++gap;
        return gap;
    };
    for (int number : {1, 2, 3}) {
        ShownLayout shown(number, 1.0);
        ResetLiveValueTable();
        const SweptInk swept = SweepIndicators(shown.monitor, shown.surface->canvas);
        const auto &items = shown.monitor.Place().items();
        const auto find = [&](int kind, int id) {
            const auto it = std::find_if(items.begin(), items.end(), [&](const CMyComponent *item) {
                return item->kind() == kind && item->id() == id;
            });
            return it == items.end() ? -1 : int(it - items.begin());
        };
        for (unsigned language : {0u, 3u}) {
            LanguageIndex = uint8_t(language);
            for (CMyComponent *label : items) {
                const int own = label->kind() == monkind::Label ? find(monkind::Indicator, label->id()) : -1;
                if (own < 0)
                    continue;
                auto *dial = static_cast<CMyIndicator *>(items[size_t(own)]);
                SCOPED_TRACE(testing::Message() << "layout " << number << ", language " << language << ", "
                                                << Describe(*label) << " of " << Describe(*dial));
                if (dial->Style() != CMyIndicator::Round) {
                    const QRect bar(dial->Left(), dial->Top(), dial->Width(), dial->Height());
                    const QRect caption(label->Left(), label->Top(), label->Width(), label->Height());
                    const bool onItsRows = caption.top() <= bar.bottom() && bar.top() <= caption.bottom();
                    const bool overIt = caption.left() <= bar.right() && bar.left() <= caption.right() &&
                                        caption.adjusted(0, -kBeside, 0, kBeside).intersects(bar);
                    EXPECT_TRUE(onItsRows || overIt) << "neither on the bar's rows nor just above or below it";
                    continue;
                }
                const Ink glyphs = DrawnAlone(*label, shown.surface->canvas);
                const Ink &dialInk = *swept[size_t(own)];
                bool beside = gapBetween(dialInk, glyphs) <= kBeside;
                const int value = find(monkind::Value, label->id());
                if (!beside && value >= 0) {
                    const Ink valueGlyphs = DrawnAlone(*items[size_t(value)], shown.surface->canvas);
                    beside = gapBetween(dialInk, valueGlyphs) <= kBeside && gapBetween(valueGlyphs, glyphs) <= kBeside;
                }
                EXPECT_TRUE(beside) << "more than " << kBeside << " pixels from its dial and its value";
            }
        }
    }
}

namespace {

// The picture of a built-in layout as the read-only window draws it whole,
// at the layout's own size.
QImage WholePicture(int number)
{
    ResetLiveValueTable();
    QImage logo = TestPicture(160, 80);
    RecordingHost host;
    MonitorMembers members;
    members.MonitorDataArrived = 1;
    TMonImg monitor(members, &host);
    monitor.SetLogo(&logo);
    EXPECT_EQ(LoadBuiltInMonitorSet(monitor, number), 1);
    monitor.SetMode(MonMode::ReadOnly);
    monitor.SetSize(monitor.Place().origWidth(), monitor.Place().origHeight() + monitor.StripHeight());
    monitor.LayoutAndScale();
    monitor.Redraw();
    return monitor.Picture().copy();
}

} // namespace

// The layouts' black texts, white frames and coloured bars were made for a
// light face: on a dark desktop palette the window draws them on the same
// light face, pixel for pixel as on a light palette.
TEST(BuiltInLayouts, EachDrawsTheSameOnADarkDesktopPalette)
{
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        const QImage light = WholePicture(number);
        QImage dark;
        {
            const testsupport::PaletteScope scope(testsupport::DarkPalette());
            dark = WholePicture(number);
        }
        ASSERT_FALSE(light.isNull());
        EXPECT_GT(qGray(dark.pixel(1, 1)), 200);
        EXPECT_TRUE(dark == light);
    }
}
