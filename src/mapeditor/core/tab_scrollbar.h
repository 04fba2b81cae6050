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

    // What Layout, MouseDown, MouseUp and Tick report.
    static constexpr int ResultNothing = 0;
    static constexpr int ResultRedraw = 1;        // the bar looks different
    static constexpr int ResultScrolled = 2;      // Position changed
    static constexpr int ResultOverBar = 4;       // released over the bar, nothing pressed
    static constexpr int ResultPressed = 5;       // a press or release that did not scroll
    static constexpr int ResultPressScrolled = 6; // a press that changed Position
    // The press or release was the bar's (the table does not take it).
    static bool Pressing(int result)
    {
        return result == ResultPressed || result == ResultPressScrolled;
    }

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
