#include "hlav_test_access.h"
#include "mainwindow/map_host.h"
#include "mapeditor/core/tab_host.h"
#include "mapeditor/tab.h"
#include "test_menus_rig.h"
#include "texts/image_cache.h"

#include <QImage>
#include <QWidget>

namespace {

using MapHost = MainFormTest;

// A form without its start-up: no pages, so a map editor's notification
// ends in the host lines alone.
struct BareForm {
    TFormHlav form;
    QWidget sheet;
    TTab *Make()
    {
        TTab *tab = HlavTestAccess::CreateTab(form, 640, 400, CreateFlag::AllViews, &sheet);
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

TEST_F(MapHost, CreateTabSetsThePointersAndGlyphsAndStopsAtTwenty)
{
    BareForm bare;
    TFormHlav &form = bare.form;
    form.Params.Record.AdvanceBase = 12;
    form.Params.Record.StartLimiterRpm = 4500;
    form.Params.Record.IgnitionLimiterRpm = 9800;
    TTab *first = bare.Make();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Host, HlavTestAccess::TabGlue(form));
    EXPECT_EQ(form.Tabs.TabsChanged, 1);
    EXPECT_EQ(first->parentWidget(), &bare.sheet);
    EXPECT_EQ(first->Autoscroll, &form.Tabs.TabAutoscroll);
    EXPECT_NE(first->ClipboardFormat, 0u);
    EXPECT_EQ(first->Graph.GraphQuality, 4);
    EXPECT_EQ(first->HostLines.BaseAdvance, 12);
    EXPECT_EQ(first->HostLines.StartLimiter, 45);
    EXPECT_EQ(first->HostLines.Limiter, 98);
    for (size_t i = 0; i < TabGlyphNames.size(); ++i)
        EXPECT_EQ(first->Glyphs[i], LoadBitmapResource(TabGlyphNames[i])) << TabGlyphNames[i];
    const QRgb face = platform::ToQColor(kGlyphBackground).rgb();
    for (int i = 0; i < kRecolouredGlyphs; ++i) {
        if (first->Glyphs[size_t(i)]) {
            EXPECT_FALSE(HasColour(*first->Glyphs[size_t(i)], face)) << i;
        }
    }

    int made = 1;
    while (bare.Make())
        ++made;
    EXPECT_EQ(made, 20);
    EXPECT_EQ(form.Tabs.TabCount, 20);
    EXPECT_EQ(form.Tabs.TabList[19]->ClipboardFormat, first->ClipboardFormat);
    form.Tabs.TabsChanged = 0;
    EXPECT_EQ(bare.Make(), nullptr);
    EXPECT_EQ(form.Tabs.TabCount, 20);
    EXPECT_EQ(form.Tabs.TabsChanged, 0);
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

TEST_F(MapHost, PushWritesLiveValuesAndHostLinesOnlyWhileFlagged)
{
    BareForm bare;
    TFormHlav &form = bare.form;
    TTab *a = bare.Make();
    TTab *b = bare.Make();
    ASSERT_TRUE(a && b);
    b->Sheets[0].Data.Code = QStringLiteral("INJ");
    form.Params.Record.AdvanceBase = 7;
    form.Params.Record.StartLimiterRpm = 3000;
    form.Params.Record.IgnitionLimiterRpm = 9000;
    form.Params.Record.InjectionLimiterRpm = 11000;
    HlavTestAccess::Live(form).LiveTps10 = 995;
    HlavTestAccess::Live(form).LiveCoolantTemp = 90;
    HlavTestAccess::Labels(form).LabelSpojeniVisible = true;
    a->Live.PrevRpm = 1111;
    form.PushLiveValues();
    EXPECT_EQ(form.Tabs.TabsChanged, 0);
    EXPECT_EQ(a->HostLines.BaseAdvance, 7);
    EXPECT_EQ(a->HostLines.StartLimiter, 30);
    EXPECT_EQ(a->HostLines.Limiter, 90);
    EXPECT_EQ(b->HostLines.Limiter, 110);
    EXPECT_EQ(a->Live.Tps, 99);
    EXPECT_EQ(b->Live.CoolantTemp, -10);
    EXPECT_EQ(a->Live.Missing, 0x100);
    EXPECT_EQ(a->Live.PrevRpm, 1111);

    // Without the flag the host lines stay as the map editors have them.
    form.Params.Record.StartLimiterRpm = 5000;
    form.PushLiveValues();
    EXPECT_EQ(a->HostLines.StartLimiter, 30);
    form.Tabs.TabsChanged = 1;
    form.PushLiveValues();
    EXPECT_EQ(a->HostLines.StartLimiter, 50);
}

TEST_F(MapHost, ChangedHostLineGoesBackIntoTheRecordAndReachesEveryMap)
{
    BareForm bare;
    TFormHlav &form = bare.form;
    TTab *a = bare.Make();
    TTab *b = bare.Make();
    ASSERT_TRUE(a && b);
    form.Params.Record.StartLimiterRpm = 3000;
    form.Params.Record.IgnitionLimiterRpm = 9000;
    form.Params.Record.InjectionLimiterRpm = 11000;
    form.PushLiveValues();

    // Dragging the start-limiter line of one map to 45.
    a->HostLines.StartLimiter = 45;
    HlavTestAccess::TabChanged(form, a);
    EXPECT_EQ(form.Params.Record.StartLimiterRpm, 4500);
    EXPECT_EQ(form.Tabs.TabsChanged & 2, 2);
    EXPECT_EQ(form.Tabs.TabSyncEnabled, 1);
    form.PushLiveValues();
    EXPECT_EQ(b->HostLines.StartLimiter, 45);
    EXPECT_EQ(form.Tabs.TabsChanged, 0);

    // The limiter line of an "INJ" table is the injection limiter.
    b->Sheets[0].Data.Code = QStringLiteral("INJ");
    b->HostLines.Limiter = 120;
    HlavTestAccess::TabChanged(form, b);
    EXPECT_EQ(form.Params.Record.InjectionLimiterRpm, 12000);
    EXPECT_EQ(form.Params.Record.IgnitionLimiterRpm, 9000);
    a->HostLines.Limiter = 95;
    HlavTestAccess::TabChanged(form, a);
    EXPECT_EQ(form.Params.Record.IgnitionLimiterRpm, 9500);

    // Reporting what the record already holds sets no bit.
    form.Tabs.TabsChanged = 0;
    HlavTestAccess::TabChanged(form, a);
    EXPECT_EQ(form.Tabs.TabsChanged, 0);
}

TEST_F(MapHost, ShortCutRoutesOnlyItsKeysToTheFocusedMap)
{
    BareForm bare;
    TFormHlav &form = bare.form;
    TTab *a = bare.Make();
    TTab *b = bare.Make();
    ASSERT_TRUE(a && b);
    // No map editor has the focus: an arrow is not handled.
    EXPECT_FALSE(form.ShortCut(39));
    // With one focused, the answer is exactly the map editor's: a twin
    // control that gets the same keys directly answers alike.
    BareForm twinForm;
    twinForm.Make();
    TTab *twin = twinForm.Make();
    ASSERT_NE(twin, nullptr);
    for (TTab *t : {b, twin}) {
        t->Focused = 1;
        t->Render();
        t->Current->Sel.SelectOne(t->TableHits, 1, 1);
    }
    int handled = 0;
    for (int key : {39, 40, 37, 38, 13, 32, 9}) {
        const bool got = form.ShortCut(key);
        const bool want = twin->KeyDown(key, 0) != 0;
        EXPECT_EQ(got, want) << key;
        handled += got ? 1 : 0;
    }
    EXPECT_GT(handled, 0);
    // Letters, function keys and other keys never reach a map editor.
    for (int key : {65, 112, 8, 46})
        EXPECT_FALSE(form.ShortCut(key)) << key;
    for (int key : {9, 13, 32, 37, 38, 39, 40})
        EXPECT_TRUE(IsMapEditorShortCutKey(key)) << key;
    EXPECT_FALSE(IsMapEditorShortCutKey(36));
    EXPECT_FALSE(IsMapEditorShortCutKey(41));
}

TEST_F(MapHost, ToolsCommandsActOnThePagesMap)
{
    auto form = Start();
    TTab *advance = form->TabAdvance();
    if (!advance)
        GTEST_SKIP() << "the Advance page has no map editor yet";
    for (int i = 0; i < form->Tabs.TabCount; ++i)
        form->Tabs.TabList[size_t(i)]->Focused = 0;
    // On a page without its own map and with no map focused: nothing.
    form->Params.CurrentPage = 5;
    HlavTestAccess::StepFocusedTab(*form, 1);
    EXPECT_EQ(advance->Focused, 0);
    // On the Advance page its map takes the focus first, whatever had it.
    if (form->Tabs.TabCount > 1 && form->Tabs.TabList[1] != advance)
        form->Tabs.TabList[1]->Focused = 1;
    form->Params.CurrentPage = 1;
    HlavTestAccess::StepFocusedTab(*form, 1);
    EXPECT_EQ(advance->Focused, 1);
    for (int i = 0; i < form->Tabs.TabCount; ++i) {
        if (form->Tabs.TabList[size_t(i)] != advance) {
            EXPECT_EQ(form->Tabs.TabList[size_t(i)]->Focused, 0) << i;
        }
    }
}
