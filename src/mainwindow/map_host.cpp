#include "mainwindow/map_host.h"

#include "mainwindow/hlav.h"
#include "mapeditor/core/sheet_text.h"
#include "mapeditor/tab.h"
#include "platform/gui/tab_clipboard.h"
#include "texts/image_cache.h"

#include <QImage>

TabLiveValues MakeTabLiveValues(const LiveMembers &live, bool linkLost)
{
    TabLiveValues v;
    v.Rpm = live.LiveRpm;
    v.Tps = int32_t(live.LiveTps10) / 10;
    v.Iap = 0;
    v.TpsShare = 100;
    v.AirTemp = int32_t(live.LiveAirTemp) - 100;
    v.CoolantTemp = int32_t(live.LiveCoolantTemp) - 100;
    v.SinceStart = int32_t(live.LiveTimeSinceStart) / 10;
    v.Lambda = live.LiveAfr1;
    v.Missing = (live.TpsSensorError ? livemissing::Tps : 0) | (linkLost ? livemissing::All : 0);
    return v;
}

void ReplaceBitmapColour(QImage *bitmap, TColor oldColour, TColor newColour)
{
    if (!bitmap || bitmap->isNull())
        return;
    const QRgb from = platform::ToQColor(oldColour).rgb();
    const QRgb to = platform::ToQColor(newColour).rgb();
    for (int x = 0; x < bitmap->width(); ++x)
        for (int y = 0; y < bitmap->height(); ++y)
            if ((bitmap->pixel(x, y) & 0xFFFFFFu) == (from & 0xFFFFFFu))
                bitmap->setPixel(x, y, (bitmap->pixel(x, y) & 0xFF000000u) | (to & 0xFFFFFFu));
}

bool TabShowsInjectionTable(const TTabCore &tab)
{
    return tab.Current && tab.Current->Data.Code.contains(QStringLiteral("INJ"));
}

bool IsMapEditorShortCutKey(int key)
{
    return key == 9 || key == 13 || key == 32 || (key >= 37 && key <= 40);
}

TTab *TFormHlav::CreateTab(int width, int height, TabCreateFlags createFlags, QWidget *parent)
{
    if (Tabs.TabCount >= MapTabs::kMaxTabs)
        return nullptr;
    InstallTabClipboard();
    auto *tab = new TTab(width, height, createFlags, parent ? parent : this,
                         logicalDpiY() > 0 ? logicalDpiY() : 96);
    tab->Host = &TabGlue;
    tab->Autoscroll = &Tabs.TabAutoscroll;
    tab->ClipboardFormat = RegisterTabClipboardFormat(QString::fromLatin1(kSheetClipboardFormat));
    for (size_t i = 0; i < TabGlyphNames.size(); ++i) {
        tab->Glyphs[i] = LoadBitmapResource(TabGlyphNames[i]);
        if (int(i) < kRecolouredGlyphs)
            ReplaceBitmapColour(tab->Glyphs[i], kGlyphBackground, tc::clBtnFace);
    }
    tab->Graph.GraphQuality = kNewTabGraphQuality;
    tab->HostLines.BaseAdvance = Params.Record.AdvanceBase;
    tab->HostLines.StartLimiter = Params.Record.StartLimiterRpm / 100;
    tab->HostLines.Limiter = Params.Record.IgnitionLimiterRpm / 100;
    Tabs.TabList[size_t(Tabs.TabCount)] = tab;
    ++Tabs.TabCount;
    Tabs.TabsChanged = 1;
    return tab;
}

void TFormHlav::PushLiveValues()
{
    const TabLiveValues live = MakeTabLiveValues(Comms.Live, Comms.Labels.LabelSpojeniVisible);
    const ParamRecord &rec = Params.Record;
    for (int i = 0; i < Tabs.TabCount && i < MapTabs::kMaxTabs; ++i) {
        TTab *tab = Tabs.TabList[size_t(i)];
        if (!tab)
            continue;
        if (Tabs.TabsChanged != 0) {
            tab->HostLines.BaseAdvance = rec.AdvanceBase;
            tab->HostLines.StartLimiter = rec.StartLimiterRpm / 100;
            tab->HostLines.Limiter = (TabShowsInjectionTable(*tab) ? rec.InjectionLimiterRpm
                                                                   : rec.IgnitionLimiterRpm)
                                     / 100;
            tab->RedrawRequest |= RedrawFlags::fromInt(Tabs.TabsChanged);
        }
        if (tab->Active) {
            // The "previous" slots are the control's own.
            const int32_t prevRpm = tab->Live.PrevRpm;
            const int32_t prevAir = tab->Live.PrevAirTemp;
            const int32_t prevCoolant = tab->Live.PrevCoolantTemp;
            tab->Live = live;
            tab->Live.PrevRpm = prevRpm;
            tab->Live.PrevAirTemp = prevAir;
            tab->Live.PrevCoolantTemp = prevCoolant;
            tab->Tick();
        }
    }
    Tabs.TabsChanged = 0;
}

void TFormHlav::TabChanged(TTab *tab)
{
    if (!tab)
        return;
    ParamRecord &rec = Params.Record;
    const HostLine &h = tab->HostLines;
    if (rec.AdvanceBase != h.BaseAdvance)
        Tabs.TabsChanged |= 2;
    rec.AdvanceBase = h.BaseAdvance;
    if (rec.StartLimiterRpm != h.StartLimiter * 100)
        Tabs.TabsChanged |= 2;
    rec.StartLimiterRpm = h.StartLimiter * 100;
    int &limiter = TabShowsInjectionTable(*tab) ? rec.InjectionLimiterRpm : rec.IgnitionLimiterRpm;
    if (limiter != h.Limiter * 100)
        Tabs.TabsChanged |= 2;
    limiter = h.Limiter * 100;
    RefreshTabPage(tab, true);
}

void TFormHlav::TabSelected(TTab *tab)
{
    RefreshTabPage(tab, false);
}

void TFormHlav::RefreshTabPage(TTab *tab, bool changed)
{
    // The pages run the map step and the commit (which waits while the
    // program works).
    Tabs.TabSyncEnabled = 0;
    if (Pages)
        Pages->RefreshTabPage(tab, changed);
    Tabs.TabSyncEnabled = 1;
}

bool TFormHlav::ShortCut(int key)
{
    if (!IsMapEditorShortCutKey(key))
        return false;
    for (int i = 0; i < Tabs.TabCount && i < MapTabs::kMaxTabs; ++i) {
        TTab *tab = Tabs.TabList[size_t(i)];
        if (tab && tab->Focused)
            return tab->KeyDown(key, 0) != 0;
    }
    return false;
}

namespace {

// The Advance and Injection pages act on their own map editor: it takes the
// focus first (and no other control keeps it).
TTab *FocusPageTab(TFormHlav &form)
{
    TTab *target = nullptr;
    if (form.Params.CurrentPage == 1)
        target = form.TabAdvance();
    else if (form.Params.CurrentPage == 2)
        target = form.TabInjection();
    if (target) {
        for (int i = 0; i < form.Tabs.TabCount; ++i)
            if (TTab *t = form.Tabs.TabList[size_t(i)]; t && t != target)
                t->Focused = 0;
        target->FocusControl();
    }
    for (int i = 0; i < form.Tabs.TabCount && i < MapTabs::kMaxTabs; ++i)
        if (TTab *t = form.Tabs.TabList[size_t(i)]; t && t->Focused)
            return t;
    return nullptr;
}

} // namespace

void TFormHlav::InterpolateFocusedTab()
{
    if (TTab *tab = FocusPageTab(*this))
        tab->DoCommand(TabCmdInterpolate);
}

void TFormHlav::StepFocusedTab(int dir)
{
    if (TTab *tab = FocusPageTab(*this))
        tab->StepValue(dir);
}
