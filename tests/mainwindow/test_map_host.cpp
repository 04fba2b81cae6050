#include "mainwindow/map_host.h"
#include "params/param_record.h"
#include "pages/pages.h"
#include "mapeditor/core/tab_host.h"
#include "mapeditor/tab.h"
#include "platform/key_codes.h"
#include "test_menus_rig.h"
#include "texts/image_cache.h"
#include "support/with_field.h"

#include <QAction>
#include <QImage>
#include <QTabWidget>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

using MapHostWindow = MainFormTest;

// A host without a window around it: its controls on one sheet, the record
// it reads and writes.
struct HostRig {
    ParamRecord record;
    QWidget window;
    MapEditorHost host{record, &window};
    QWidget sheet;
    TTab *Make()
    {
        TTab *tab = host.CreateTab(640, 400, CreateFlag::AllViews, &sheet, 96);
        if (tab)
            tab->AddTable(QStringLiteral("Ignition"), QStringLiteral("RPM"), QStringLiteral("TPS"),
                          QStringLiteral("Advance"), 5, 3, SheetFlag::LiveCursor);
        if (tab)
            tab->SelectTable(0);
        return tab;
    }
};

bool HasColour(const QImage &img, QRgb rgb)
{
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if ((img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

TEST(MapHost, CreateTabSetsThePointersAndGlyphsAndStopsAtTwenty)
{
    HostRig rig;
    rig.record.AdvanceBase = 12;
    rig.record.StartLimiterRpm = 4500;
    rig.record.IgnitionLimiterRpm = 9800;
    TTab *first = rig.Make();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<const TabCoreFace &>(*first).Host(), &rig.host);
    EXPECT_EQ(rig.host.TabsChanged(), 1);
    EXPECT_EQ(first->parentWidget(), &rig.sheet);
    // The parts read the host's autoscroll flag through the control's face.
    const TabCoreFace &parts = *first;
    ASSERT_NE(parts.Autoscroll(), nullptr);
    EXPECT_EQ(*parts.Autoscroll(), 1);
    EXPECT_NE(first->ClipboardFormat(), 0u);
    EXPECT_EQ(first->Graph().GraphQuality(), 4);
    EXPECT_EQ(first->HostLines().BaseAdvance, 12);
    EXPECT_EQ(first->HostLines().StartLimiter, 45);
    EXPECT_EQ(first->HostLines().Limiter, 98);
    for (size_t i = 0; i < TabGlyphNames.size(); ++i)
        EXPECT_EQ(first->Glyphs()[i], LoadBitmapResource(TabGlyphNames[i])) << TabGlyphNames[i];
    const QRgb face = platform::ToQColor(kGlyphBackground).rgb();
    for (int i = 0; i < kRecolouredGlyphs; ++i) {
        if (first->Glyphs()[size_t(i)]) {
            EXPECT_FALSE(HasColour(*first->Glyphs()[size_t(i)], face)) << i;
        }
    }

    int made = 1;
    while (rig.Make())
        ++made;
    EXPECT_EQ(made, 20);
    EXPECT_EQ(rig.host.TabCount(), 20);
    EXPECT_EQ(rig.host.Tab(19)->ClipboardFormat(), first->ClipboardFormat());
    // Every control shares the host's one Autoscroll flag.
    EXPECT_EQ(static_cast<const TabCoreFace &>(*rig.host.Tab(19)).Autoscroll(), parts.Autoscroll());
    rig.host.SetTabsChanged(0);
    EXPECT_EQ(rig.Make(), nullptr);
    EXPECT_EQ(rig.host.TabCount(), 20);
    EXPECT_EQ(rig.host.TabsChanged(), 0);
}

TEST(MapHostColours, ReplaceBitmapColourTouchesOnlyTheOldColour)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(platform::ToQColor(kGlyphBackground));
    img.setPixel(1, 1, qRgb(1, 2, 3));
    ReplaceBitmapColour(&img, kGlyphBackground, tc::clRed);
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(img.pixel(2, 1) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
    ReplaceBitmapColour(nullptr, kGlyphBackground, tc::clRed); // nothing
}

TEST(MapHostLive, LiveValuesAreConvertedOnce)
{
    struct Case {
        uint16_t tps10, coolant, air, since;
        uint8_t tpsError;
        bool linkLost;
        int tps, coolantC, airC, sinceOut, missing;
    };
    const Case cases[] = {
        {995, 90, 125, 1234, 0, false, 99, -10, 25, 123, 0},
        {0, 100, 0, 9, 1, false, 0, 0, -100, 0, 0x2},
        {1000, 200, 100, 10, 0, true, 100, 100, 0, 1, 0x100},
        {5, 0, 0, 0, 1, true, 0, -100, -100, 0, 0x102},
    };
    for (const Case &c : cases) {
        LiveMembers live;
        live.LiveRpm = 4321;
        live.LiveTps10 = c.tps10;
        live.LiveCoolantTemp = c.coolant;
        live.LiveAirTemp = c.air;
        live.LiveTimeSinceStart = c.since;
        live.LiveAfr1 = 147;
        live.TpsSensorError = c.tpsError;
        const TabLiveValues v = MakeTabLiveValues(live, c.linkLost);
        EXPECT_EQ(v.Rpm, 4321);
        EXPECT_EQ(v.Tps, c.tps);
        EXPECT_EQ(v.Iap, 0);
        EXPECT_EQ(v.TpsShare, 100);
        EXPECT_EQ(v.CoolantTemp, c.coolantC);
        EXPECT_EQ(v.AirTemp, c.airC);
        EXPECT_EQ(v.SinceStart, c.sinceOut);
        EXPECT_EQ(v.Lambda, 147);
        EXPECT_EQ(v.Missing, c.missing);
    }
}

TEST(MapHost, PushWritesLiveValuesAndHostLinesOnlyWhileFlagged)
{
    HostRig rig;
    TTab *a = rig.Make();
    TTab *b = rig.Make();
    ASSERT_TRUE(a && b);
    b->Sheet(0).Data().SetCode(QStringLiteral("INJ"));
    rig.record.AdvanceBase = 7;
    rig.record.StartLimiterRpm = 3000;
    rig.record.IgnitionLimiterRpm = 9000;
    rig.record.InjectionLimiterRpm = 11000;
    LiveMembers live;
    live.LiveTps10 = 995;
    live.LiveCoolantTemp = 90;
    a->LiveCursor().SetLive(With(a->LiveCursor().Live(), &TabLiveValues::PrevRpm, 1111));
    rig.host.PushLiveValues(live, true);
    EXPECT_EQ(rig.host.TabsChanged(), 0);
    EXPECT_EQ(a->HostLines().BaseAdvance, 7);
    EXPECT_EQ(a->HostLines().StartLimiter, 30);
    EXPECT_EQ(a->HostLines().Limiter, 90);
    EXPECT_EQ(b->HostLines().Limiter, 110);
    EXPECT_EQ(a->LiveCursor().Live().Tps, 99);
    EXPECT_EQ(b->LiveCursor().Live().CoolantTemp, -10);
    EXPECT_EQ(a->LiveCursor().Live().Missing, 0x100);
    EXPECT_EQ(a->LiveCursor().Live().PrevRpm, 1111);

    // Without the flag the host lines stay as the map editors have them.
    rig.record.StartLimiterRpm = 5000;
    rig.host.PushLiveValues(live, true);
    EXPECT_EQ(a->HostLines().StartLimiter, 30);
    rig.host.SetTabsChanged(1);
    rig.host.PushLiveValues(live, true);
    EXPECT_EQ(a->HostLines().StartLimiter, 50);
}

TEST(MapHost, ChangedHostLineGoesBackIntoTheRecordAndReachesEveryMap)
{
    HostRig rig;
    TTab *a = rig.Make();
    TTab *b = rig.Make();
    ASSERT_TRUE(a && b);
    rig.record.StartLimiterRpm = 3000;
    rig.record.IgnitionLimiterRpm = 9000;
    rig.record.InjectionLimiterRpm = 11000;
    const LiveMembers live;
    rig.host.PushLiveValues(live, false);
    // The page's step follows each report, with the sync off while it runs.
    std::vector<std::pair<TTab *, bool>> steps;
    rig.host.SetRefreshPage([&](TTab *tab, bool changed) {
        EXPECT_FALSE(rig.host.TabSyncEnabled());
        steps.emplace_back(tab, changed);
    });

    // Dragging the start-limiter line of one map to 45.
    a->SetHostLines(With(a->HostLines(), &HostLine::StartLimiter, 45));
    rig.host.TabChanged(a);
    EXPECT_EQ(rig.record.StartLimiterRpm, 4500);
    EXPECT_EQ(rig.host.TabsChanged() & 2, 2);
    EXPECT_TRUE(rig.host.TabSyncEnabled());
    EXPECT_EQ(steps, (std::vector<std::pair<TTab *, bool>>{{a, true}}));
    rig.host.PushLiveValues(live, false);
    EXPECT_EQ(b->HostLines().StartLimiter, 45);
    EXPECT_EQ(rig.host.TabsChanged(), 0);

    // The limiter line of an "INJ" table is the injection limiter.
    b->Sheet(0).Data().SetCode(QStringLiteral("INJ"));
    b->SetHostLines(With(b->HostLines(), &HostLine::Limiter, 120));
    rig.host.TabChanged(b);
    EXPECT_EQ(rig.record.InjectionLimiterRpm, 12000);
    EXPECT_EQ(rig.record.IgnitionLimiterRpm, 9000);
    a->SetHostLines(With(a->HostLines(), &HostLine::Limiter, 95));
    rig.host.TabChanged(a);
    EXPECT_EQ(rig.record.IgnitionLimiterRpm, 9500);

    // Reporting what the record already holds sets no bit.
    rig.host.SetTabsChanged(0);
    rig.host.TabChanged(a);
    EXPECT_EQ(rig.host.TabsChanged(), 0);

    // Selecting a table is the page's step without a change.
    steps.clear();
    rig.host.TabSelected(b);
    EXPECT_EQ(steps, (std::vector<std::pair<TTab *, bool>>{{b, false}}));
}

TEST(MapHost, ShortCutRoutesOnlyItsKeysToTheFocusedMap)
{
    HostRig rig;
    TTab *a = rig.Make();
    TTab *b = rig.Make();
    ASSERT_TRUE(a && b);
    // No map editor has the focus: an arrow is not handled.
    EXPECT_FALSE(rig.host.ShortCut(KeyNumber(Key::Right)));
    // With one focused, the answer is exactly the map editor's: a twin
    // control that gets the same keys directly answers alike.
    HostRig twinRig;
    twinRig.Make();
    TTab *twin = twinRig.Make();
    ASSERT_NE(twin, nullptr);
    for (TTab *t : {b, twin}) {
        t->SetFocused(1);
        t->Render();
        t->Current()->Sel().SelectOne(t->Table().TableHits(), 1, 1);
    }
    int handled = 0;
    for (Key k : {Key::Right, Key::Down, Key::Left, Key::Up, Key::Enter, Key::Space, Key::Tab}) {
        const int key = KeyNumber(k);
        const bool got = rig.host.ShortCut(key);
        const bool want = twin->KeyDown(key, 0) != 0;
        EXPECT_EQ(got, want) << key;
        handled += got ? 1 : 0;
    }
    EXPECT_GT(handled, 0);
    // Letters, function keys and other keys never reach a map editor.
    for (int key : {65, 112, 8, KeyNumber(Key::Delete)})
        EXPECT_FALSE(rig.host.ShortCut(key)) << key;
    for (Key k : {Key::Tab, Key::Enter, Key::Space, Key::Left, Key::Up, Key::Right, Key::Down})
        EXPECT_TRUE(IsMapEditorShortCutKey(KeyNumber(k))) << KeyNumber(k);
    EXPECT_FALSE(IsMapEditorShortCutKey(KeyNumber(Key::Home)));
    EXPECT_FALSE(IsMapEditorShortCutKey(41));
}

TEST(MapHost, ThePagesMapTakesTheFocusForAToolsCommand)
{
    HostRig rig;
    TTab *a = rig.Make();
    TTab *b = rig.Make();
    TTab *c = rig.Make();
    ASSERT_TRUE(a && b && c);
    for (TTab *t : {a, b, c})
        t->SetFocused(0);
    // A page without its own map and no map focused: nothing to act on.
    EXPECT_EQ(rig.host.FocusPageTab(nullptr), nullptr);
    EXPECT_EQ(a->Focused(), 0);
    // Without a map of the page, the focused one acts.
    b->SetFocused(1);
    EXPECT_EQ(rig.host.FocusPageTab(nullptr), b);
    // The page's own map takes the focus first, whatever had it.
    EXPECT_EQ(rig.host.FocusPageTab(a), a);
    EXPECT_EQ(a->Focused(), 1);
    EXPECT_EQ(b->Focused(), 0);
    EXPECT_EQ(c->Focused(), 0);
}

TEST_F(MapHostWindow, ToolsCommandsActOnThePagesMap)
{
    auto form = Start();
    TTab *advance = form->TabAdvance();
    ASSERT_NE(advance, nullptr);
    QTabWidget *pages = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    auto *plus = form->findChild<QAction *>(QStringLiteral("MenuToolsPlus"));
    ASSERT_TRUE(pages && plus);
    const QList<TTab *> tabs = form->findChildren<TTab *>();
    ASSERT_GT(tabs.size(), 1);
    // On a page without its own map and with no map focused: nothing.
    pages->setCurrentIndex(PgSensors);
    for (TTab *t : tabs)
        t->SetFocused(0);
    plus->trigger();
    EXPECT_EQ(advance->Focused(), 0);
    // On the Advance page its map takes the focus first, whatever had it.
    pages->setCurrentIndex(PgAdvance);
    TTab *other = tabs[0] != advance ? tabs[0] : tabs[1];
    other->SetFocused(1);
    plus->trigger();
    EXPECT_EQ(advance->Focused(), 1);
    for (TTab *t : tabs) {
        if (t != advance) {
            EXPECT_EQ(t->Focused(), 0) << t->objectName().toStdString();
        }
    }
}
