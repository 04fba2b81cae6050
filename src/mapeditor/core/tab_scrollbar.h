// A scroll bar that the map editor control draws and hit-tests itself.
#pragma once

#include "platform/tcolor.h"

class TCanvas;

struct TabScrollBar {
    // Part bits (Pressed, HoverPart).
    static constexpr int PartLineBack = 1;
    static constexpr int PartLineForward = 2;
    static constexpr int PartThumb = 4;
    static constexpr int PartPageBack = 8;
    static constexpr int PartPageForward = 16;

    int Horizontal = 0;
    int Enabled = 0;
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Pressed = 0;
    int HoverPart = 0;
    int ThumbDragging = 0;
    TColor BackColour = 0;
    int Total = 0;
    int Page = 0;
    int Position = 0;
    int MouseX = 0;
    int MouseY = 0;
    int DragMouseX = 0;
    int DragMouseY = 0;
    int DragPosition = 0;
    int PressTick = 0;
    int TickCount = 0;

    TabScrollBar() = default;

    // Results: 0 nothing, 1 redraw, 2 Position changed, 4 over the bar with
    // nothing pressed, 5 press or release without a move, 6 press that moved.
    int Layout();
    int MouseDown();
    int MouseUp();
    int Tick();
    void Draw(TCanvas &canvas);

    // Geometry: thickness a, track length L, thumb length t and offset s.
    int Thickness() const;
    int TrackLength() const;
    int ThumbLength() const;
    int ThumbOffset() const;
};
