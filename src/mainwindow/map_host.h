// The main window as host of the map editors: the live values every control
// receives, the glyphs' recolouring and the names of the glyphs.
#pragma once

#include "link/live.h"
#include "mapeditor/core/tab_core.h"
#include "platform/tcolor.h"

#include <array>

class QImage;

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
