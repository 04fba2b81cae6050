// The buttons and scroll bars the map editor control draws and hit-tests
// itself: the row of hot zones above the table (copy, paste, the +/- steps,
// the use options, the views), the 3-D view presets, the position buttons,
// and the table's two scroll bars. The index of a zone is the command it
// fires.
#pragma once

#include "mapeditor/core/hot_zone.h"
#include "mapeditor/core/tab_flags.h"
#include "mapeditor/core/tab_scrollbar.h"
#include "mapeditor/core/tab_text.h"
#include "mapeditor/core/trect.h"

#include <QString>

#include <array>
#include <vector>

class CSheet;
class TabCoreFace;

constexpr int kTabZoneCount = 30;

// How many of the use-only buttons ("only X", "only Y") a sheet offers: none
// when one of its axes is fixed (UseOption 2).
int UseOptionCount(const CSheet &s);

class TabZones {
public:
    explicit TabZones(TabCoreFace &tab) : tab_(tab) {}
    TabZones(const TabZones &) = delete;
    TabZones &operator=(const TabZones &) = delete;

    const HotZone &Zone(int index) const { return zones_[std::size_t(index)]; }
    int ZoneCount() const { return zoneCount_; } // zones in use
    // Captions of the use-only zones 13 to 15.
    const std::array<QString, 3> &ZoneCaptions() const { return zoneCaptions_; }
    // The step zones 3 and 4 act on the selection (else on the live cell).
    int StepsSelection() const { return stepsSelection_; }
    // The area the step zones 3 and 4 are drawn in with the frame or the
    // ring round them (the ring takes the live state's colour).
    TRect StepButtonsBox() const;

    TabScrollBar &HScroll() { return hScroll_; }
    const TabScrollBar &HScroll() const { return hScroll_; }
    TabScrollBar &VScroll() { return vScroll_; }
    const TabScrollBar &VScroll() const { return vScroll_; }

    // All zones in use (a control with the row of zones) or none.
    void SetZoneCount(int count) { zoneCount_ = count; }
    // Places and styles every zone; the row of zones starts at hx, y0
    // (LayoutControls). The scroll bars take the control's colour.
    void LayoutZones(int hx, int y0);
    // The zones and the scroll bars take the control's colour where they
    // are (the control's colour changed).
    void TakeBackColour(TColor colour);
    // Enables copy, paste and the steps by the selection, the clipboard and
    // the live cell; force does it now, else on the ticks they wait for.
    void UpdateCornerButtons(int force);
    // The position buttons show PositionRef.
    void SyncPositionButtons();
    // The 3-D preset buttons show which preset the view angles are.
    void Update3DPresetFlags();
    // The view buttons show the views shown.
    void ShowViews(TabViews shown);
    // The 3-D preset buttons are enabled, with the first at (left, top), or
    // disabled where they are.
    void PlacePresets(bool shown, int left, int top);
    // The three zones from first on are down as a, b and c say.
    void SetDown(int first, int a, int b, int c);

    // Presses the hovered zone (a toggle flips and fires its command); false
    // when the mouse is over no enabled zone.
    bool PressHoveredZone();
    // The first enabled zone under (x, y) is hovered, the others not; a
    // pressed push zone the mouse has left comes up. True when one came up.
    bool HoverAt(int x, int y);
    // Lets go of the push zone held down: its index, or -1 for none.
    int ReleasePressed();
    // The last zone hovered in index order, or -1.
    int HoveredZone() const;

    // The captions of the zones drawn with a caption (not the + and - steps
    // or a glyph), each centred on its zone in the control's measures.
    std::vector<TabText> CaptionTexts();

private:
    TabCoreFace &tab_;
    std::array<HotZone, kTabZoneCount> zones_{};
    int zoneCount_ = 0;
    std::array<QString, 3> zoneCaptions_;
    int stepsSelection_ = 0;
    TabScrollBar hScroll_;
    TabScrollBar vScroll_;
};
