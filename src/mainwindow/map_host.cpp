/*
 * Implements MapEditorHost, which keeps up to kMaxTabs map editors, together with the window's
 * wrappers around it. CreateTab sets up each new editor (host, autoscroll, clipboard format,
 * glyphs, graph quality, host lines from the record) and appends it to TabList. PushLiveValues
 * then gives every editor the converted live values; when TabsChanged_ is non-zero it also sends
 * fresh host lines and a redraw, and it clears the value afterwards. In the other direction,
 * TabChanged writes an editor's host lines back into the record and adds 2 to TabsChanged_ on any
 * difference, so the next push spreads them to the other editors.
 */
#include "mainwindow/map_host.h"

#include "mainwindow/hlav_p.h"
#include "mapeditor/core/sheet_text.h"
#include "params/param_record.h"
#include "mapeditor/tab.h"
#include "platform/gui/tab_clipboard.h"
#include "platform/key_codes.h"
#include "texts/image_cache.h"

#include <QImage>

TabLiveValues MakeTabLiveValues(const LiveMembers &live, bool linkLost)
{
    TabLiveValues v;
    v.Rpm = live.LiveRpm;
    // Integer division truncates toward zero: a LiveTps10 of 457 gives 45.
    v.Tps = int32_t(live.LiveTps10) / 10;
    v.Iap = 0;
    v.TpsShare = 100;
    // The offset of 100 is removed: a stored 125 gives 25, a stored 60 gives -40.
    v.AirTemp = int32_t(live.LiveAirTemp) - 100;
    v.CoolantTemp = int32_t(live.LiveCoolantTemp) - 100;
    v.SinceStart = int32_t(live.LiveTimeSinceStart) / 10;
    v.Lambda = live.LiveAfr1;
    // The flags are OR-ed, so a throttle error and a lost link can both be set.
    v.Missing = (live.TpsSensorError ? livemissing::Tps : 0) | (linkLost ? livemissing::All : 0);
    return v;
}

void ReplaceBitmapColour(QImage *bitmap, TColor oldColour, TColor newColour)
{
    if (!bitmap || bitmap->isNull())
        return;
    const QRgb from = platform::ToQColor(oldColour).rgb();
    const QRgb to = platform::ToQColor(newColour).rgb();
    // Only the RGB part is compared and replaced, and each pixel keeps its alpha byte: 0x80CCD2D4
    // with old colour 0xCCD2D4 becomes 0x80 followed by the new RGB.
    for (int x = 0; x < bitmap->width(); ++x)
        for (int y = 0; y < bitmap->height(); ++y)
            if ((bitmap->pixel(x, y) & 0xFFFFFFu) == (from & 0xFFFFFFu))
                bitmap->setPixel(x, y, (bitmap->pixel(x, y) & 0xFF000000u) | (to & 0xFFFFFFu));
}

bool TabShowsInjectionTable(const TTabCore &tab)
{
    return tab.Current() && tab.Current()->Data().Code().contains(QStringLiteral("INJ"));
}

bool IsMapEditorShortCutKey(int key)
{
    // The arrows are matched as the range Left..Down, which holds because their virtual key codes
    // are consecutive.
    return key == KeyNumber(Key::Tab) || key == KeyNumber(Key::Enter) || key == KeyNumber(Key::Space) ||
           (key >= KeyNumber(Key::Left) && key <= KeyNumber(Key::Down));
}

MapEditorHost::MapEditorHost(ParamRecord &record, QWidget *window) : Record(record), Window(window) {}

MapEditorHost::~MapEditorHost() = default;

TTab *MapEditorHost::Tab(int i) const
{
    // A negative index, one at or past the count, or one past kMaxTabs gives null.
    return i >= 0 && i < TabCount_ && i < kMaxTabs ? TabList[size_t(i)] : nullptr;
}

void MapEditorHost::SetTabCount(int count)
{
    // Growing is refused. With 3 editors, SetTabCount(5) is ignored and SetTabCount(2) hides the
    // third from every loop while it stays in TabList.
    if (count >= 0 && count <= TabCount_)
        TabCount_ = count;
}

TTab *MapEditorHost::CreateTab(int width, int height, TabCreateFlags createFlags, QWidget *parent, int dpi)
{
    // At kMaxTabs no editor is made and null is returned, so callers must check the result.
    if (TabCount_ >= kMaxTabs)
        return nullptr;
    InstallTabClipboard();
    auto *tab = new TTab(width, height, createFlags, parent ? parent : Window, dpi);
    tab->SetHost(this);
    tab->SetAutoscroll(&TabAutoscroll);
    tab->SetClipboardFormat(RegisterTabClipboardFormat(QString::fromLatin1(kSheetClipboardFormat)));
    for (size_t i = 0; i < TabGlyphNames.size(); ++i) {
        tab->SetGlyph(int(i), LoadBitmapResource(TabGlyphNames[i]));
        // Only the first kRecolouredGlyphs slots have their background colour replaced with the
        // button face.
        if (int(i) < kRecolouredGlyphs)
            ReplaceBitmapColour(tab->Glyphs()[i], kGlyphBackground, tc::clBtnFace);
    }
    tab->Graph().SetGraphQuality(kNewTabGraphQuality);
    HostLine lines;
    lines.BaseAdvance = Record.AdvanceBase;
    // The record holds rpm and the lines hold hundreds: 9500 gives 95, and 9550 also gives 95.
    lines.Limiter = Record.IgnitionLimiterRpm / 100;
    lines.StartLimiter = Record.StartLimiterRpm / 100;
    tab->SetHostLines(lines);
    // The editor is stored before the count grows, so it sits at the old count's index.
    // TabsChanged_ = 1 makes the next push send host lines and a redraw to every editor.
    TabList[size_t(TabCount_)] = tab;
    ++TabCount_;
    TabsChanged_ = 1;
    return tab;
}

void MapEditorHost::PushLiveValues(const LiveMembers &liveMembers, bool linkLost)
{
    const TabLiveValues live = MakeTabLiveValues(liveMembers, linkLost);
    const ParamRecord &rec = Record;
    // A control on a page not shown in the shown window takes the values and
    // the tick of a control out of sight: shown, it catches up at once.
    const bool windowShown = Window && Window->isVisible();
    for (int i = 0; i < TabCount_ && i < kMaxTabs; ++i) {
        TTab *tab = TabList[size_t(i)];
        if (!tab)
            continue;
        // While TabsChanged_ is non-zero, every editor, active or not, gets the record's lines and
        // a redraw with TabsChanged_ as its flags.
        if (TabsChanged_ != 0) {
            HostLine lines;
            lines.BaseAdvance = rec.AdvanceBase;
            // Each editor gets the limiter of its own table kind, injection or ignition, in
            // hundreds.
            lines.Limiter = (TabShowsInjectionTable(*tab) ? rec.InjectionLimiterRpm
                                                          : rec.IgnitionLimiterRpm)
                          / 100;
            lines.StartLimiter = rec.StartLimiterRpm / 100;
            tab->SetHostLines(lines);
            tab->RequestRedraw(RedrawFlags::fromInt(TabsChanged_));
        }
        if (tab->Active()) {
            // The "previous" slots are the control's own.
            TabLiveValues next = live;
            // The previous readings stay the ones held by the editor's live cursor; the push
            // overwrites only the current ones.
            next.PrevRpm = tab->LiveCursor().Live().PrevRpm;
            next.PrevAirTemp = tab->LiveCursor().Live().PrevAirTemp;
            next.PrevCoolantTemp = tab->LiveCursor().Live().PrevCoolantTemp;
            tab->LiveCursor().SetLive(next);
            if (windowShown && !tab->isVisible())
                tab->TickOutOfSight();
            else
                tab->Tick();
        }
    }
    // Cleared once every editor has had the lines, so they are sent only on the push that follows
    // a change.
    TabsChanged_ = 0;
}

void MapEditorHost::TabChanged(TTabCore *core)
{
    auto *tab = dynamic_cast<TTab *>(core);
    if (!tab)
        return;
    // The record is updated before the page step, so the page refresh sees the editor's lines
    // already in the record.
    TakeHostLines(*tab);
    RefreshTabPage(tab, true);
}

void MapEditorHost::TabSelected(TTabCore *core)
{
    if (auto *tab = dynamic_cast<TTab *>(core))
        RefreshTabPage(tab, false);
}

// With no callback set, the report is dropped.
void MapEditorHost::TabChangeWaiting(TTabCore *)
{
    if (ChangeWaiting)
        ChangeWaiting();
}

void MapEditorHost::TakeHostLines(const TTab &tab)
{
    ParamRecord &rec = Record;
    const HostLine &h = tab.HostLines();
    // Each of the three values adds 2 to TabsChanged_ only when it differs from the record, but
    // the record is written every time. A limiter line of 95 against a record of 9500 adds
    // nothing.
    if (rec.AdvanceBase != h.BaseAdvance)
        TabsChanged_ |= 2;
    rec.AdvanceBase = h.BaseAdvance;
    if (rec.StartLimiterRpm != h.StartLimiter * 100)
        TabsChanged_ |= 2;
    rec.StartLimiterRpm = h.StartLimiter * 100;
    // A reference to the limiter matching the editor's table, so only an injection table changes
    // the injection limiter.
    int &limiter = TabShowsInjectionTable(tab) ? rec.InjectionLimiterRpm : rec.IgnitionLimiterRpm;
    if (limiter != h.Limiter * 100)
        TabsChanged_ |= 2;
    limiter = h.Limiter * 100;
}

void MapEditorHost::RefreshTabPage(TTab *tab, bool changed)
{
    // The pages run the map step and the commit (which waits while the
    // program works).
    TabSyncEnabled_ = 0;
    if (RefreshPage)
        RefreshPage(tab, changed);
    TabSyncEnabled_ = 1;
}

bool MapEditorHost::ShortCut(int key, Qt::KeyboardModifiers modifiers)
{
    if (!IsMapEditorShortCutKey(key))
        return false;
    // The first focused editor gets the key, and the result says whether it took it.
    for (int i = 0; i < TabCount_ && i < kMaxTabs; ++i) {
        TTab *tab = TabList[size_t(i)];
        if (tab && tab->Focused())
            return tab->ShortCutKey(key, modifiers) != 0;
    }
    return false;
}

TTab *MapEditorHost::FocusPageTab(TTab *target)
{
    // The Advance and Injection pages act on their own map editor: it takes
    // the focus first (and no other control keeps it).
    if (target) {
        // Every other editor loses the focus before the target takes it, so the search below finds
        // only the target, if FocusControl gave it the focus.
        for (int i = 0; i < TabCount_; ++i)
            if (TTab *t = TabList[size_t(i)]; t && t != target)
                t->SetFocused(0);
        target->FocusControl();
    }
    for (int i = 0; i < TabCount_ && i < kMaxTabs; ++i)
        if (TTab *t = TabList[size_t(i)]; t && t->Focused())
            return t;
    return nullptr;
}

// ---- the window's side ----

TTab *FormHlavPrivate::CreateTab(int width, int height, TabCreateFlags createFlags, QWidget *parent)
{
    // A logical dpi of 0 or less falls back to 96.
    return MapHost.CreateTab(width, height, createFlags, parent, q.logicalDpiY() > 0 ? q.logicalDpiY() : 96);
}

void TFormHlav::PushLiveValues()
{
    // The link counts as lost while LabelSpojeniVisible is set.
    d->MapHost.PushLiveValues(d->Comms.Live, d->Comms.Labels.LabelSpojeniVisible);
}

void FormHlavPrivate::PushLiveValues()
{
    q.PushLiveValues();
}

bool TFormHlav::ShortCut(int key, Qt::KeyboardModifiers modifiers)
{
    return d->MapHost.ShortCut(key, modifiers);
}

TTab *FormHlavPrivate::FocusPageTab()
{
    // Page 1 focuses the Advance editor and page 2 the Injection editor; other pages only look for
    // an editor that already has the focus.
    if (Params.CurrentPage == 1)
        return MapHost.FocusPageTab(q.TabAdvance());
    if (Params.CurrentPage == 2)
        return MapHost.FocusPageTab(q.TabInjection());
    return MapHost.FocusPageTab(nullptr);
}

void FormHlavPrivate::InterpolateFocusedTab()
{
    // Does nothing when no editor has the focus.
    if (TTab *tab = FocusPageTab())
        tab->DoCommand(TabCommand::Interpolate);
}

void FormHlavPrivate::StepFocusedTab(int dir)
{
    if (TTab *tab = FocusPageTab())
        tab->ValueSteps().StepValue(dir);
}
