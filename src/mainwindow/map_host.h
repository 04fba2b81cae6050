// The main window as host of the map editors: the controls it makes for the
// pages, the live values and host lines every control receives, the host
// lines a control changed taken back into the record, the keys and tools
// commands routed to the focused control, the glyphs' recolouring and the
// names of the glyphs.
#pragma once

#include "link/live.h"
#include "mapeditor/core/tab_flags.h"
#include "mapeditor/core/tab_host.h"
#include "platform/tcolor.h"

#include <QtCore/qnamespace.h>

#include <array>
#include <functional>
#include <utility>

class QImage;
class QWidget;
class TTab;
class TTabCore;
struct ParamRecord;
struct TabLiveValues;

// The glyph resources of a new map editor, in slot order; the first
// kRecolouredGlyphs of them get the button face in place of 0xCCD2D4.
inline constexpr std::array<const char *, 13> TabGlyphNames{
    "CLBRD_COPY", "CLBRD_PAST", "CLBRD_COPY0", "CLBRD_PAST0", "CLBRD_COPYSHEET",
    "CLBRD_PASTSHEET", "BTTAB", "BT2D", "BT3D", "BTCHK0", "BTCHK1", "BT_G", "BT_T"};
inline constexpr int kRecolouredGlyphs = 9;
inline constexpr TColor kGlyphBackground = 0xCCD2D4;
// The 3-D colouring a new map editor starts with ("Height colors (grain 2)").
inline constexpr int kNewTabGraphQuality = 4;

// The live values for the map editors, worked out once per push: throttle
// and time since start in tenths truncated, temperatures less the offset of
// 100, and the missing flags (throttle error; everything while the link is
// lost).
TabLiveValues MakeTabLiveValues(const LiveMembers &live, bool linkLost);

// Every pixel of oldColour becomes newColour (a system colour is resolved to
// its current RGB); nothing for a null bitmap.
void ReplaceBitmapColour(QImage *bitmap, TColor oldColour, TColor newColour);

// True when the current table's data code contains "INJ" (the limiter line
// is then the injection limiter).
bool TabShowsInjectionTable(const TTabCore &tab);

// The keys that go to the focused map editor before the window handles them:
// Tab, Enter, Space and the four arrows (virtual key codes).
bool IsMapEditorShortCutKey(int key);

// The map editors of the main window: at most twenty, made on the pages'
// sheets; each reports to this host (TabCount, TabList, TabsChanged,
// TabAutoscroll and TabSyncEnabled are its members). The controls must not
// outlive it while they point to it.
class MapEditorHost : public TabHost {
public:
    static constexpr int kMaxTabs = 20;

    // record: the parameter record whose host lines (base advance, the
    // limiters) the controls show and change; window: the parent of a
    // control made without one.
    MapEditorHost(ParamRecord &record, QWidget *window);
    ~MapEditorHost() override;
    MapEditorHost(const MapEditorHost &) = delete;
    MapEditorHost &operator=(const MapEditorHost &) = delete;

    // The pages' step after a control changed or selected a table (changed
    // false); TabSyncEnabled is 0 while it runs.
    void SetRefreshPage(std::function<void(TTab *tab, bool changed)> refreshPage)
    {
        RefreshPage = std::move(refreshPage);
    }
    // Called when a change of a control waits to be reported.
    void SetChangeWaiting(std::function<void()> changeWaiting) { ChangeWaiting = std::move(changeWaiting); }

    // A new control on parent (the window when null) at the given dpi, or
    // null when twenty exist.
    TTab *CreateTab(int width, int height, TabCreateFlags createFlags, QWidget *parent, int dpi);
    // The live values and, while TabsChanged is set, the record's host lines
    // into every control; the active ones tick.
    void PushLiveValues(const LiveMembers &live, bool linkLost);
    // Tab, Enter, Space and the arrows go to the focused control, with the
    // modifiers of their key event; true when it took the key (the virtual
    // key code).
    bool ShortCut(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The control a tools command acts on: pageTab (the Advance or Injection
    // page's own) takes the focus first when given; then the focused one,
    // or null.
    TTab *FocusPageTab(TTab *pageTab);

    int TabCount() const { return TabCount_; }
    TTab *Tab(int i) const;
    // Only a smaller count is taken: the controls made stay in the list.
    void SetTabCount(int count);
    int TabsChanged() const { return TabsChanged_; }
    void SetTabsChanged(int value) { TabsChanged_ = value; }
    bool TabSyncEnabled() const { return TabSyncEnabled_ != 0; }
    void SetTabSyncEnabled(int value) { TabSyncEnabled_ = value; }

    // TabHost: the controls' way up.
    void TabChanged(TTabCore *tab) override;
    void TabSelected(TTabCore *tab) override;
    void TabChangeWaiting(TTabCore *tab) override;

private:
    // A control's host lines into the record (bit 2 of TabsChanged where the
    // record changed), then the page's step.
    void TakeHostLines(const TTab &tab);
    void RefreshTabPage(TTab *tab, bool changed);

    std::function<void(TTab *tab, bool changed)> RefreshPage;
    std::function<void()> ChangeWaiting;
    ParamRecord &Record;
    QWidget *Window;
    int TabCount_ = 0;
    std::array<TTab *, kMaxTabs> TabList{};
    int TabsChanged_ = 0;
    int TabAutoscroll = 1;  // every control's Autoscroll points here
    int TabSyncEnabled_ = 0;
};
