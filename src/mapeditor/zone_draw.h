// Drawing of the control's own buttons and scroll bars into its off-screen
// picture, from the state the map editor's core keeps for them.
#pragma once

class HotZone;
class TabScrollBar;
class TCanvas;

// A zone as its state shows it: a glyph, a "+" or "-" sign, or a caption on
// a button box; nothing for a disabled zone unless it is drawn greyed.
void DrawHotZone(const HotZone &zone, TCanvas &canvas);
// The bar's track, end buttons and thumb; nothing while it is disabled or
// everything fits. A position past the last page is taken back to it first.
void DrawScrollBar(TabScrollBar &bar, TCanvas &canvas);
