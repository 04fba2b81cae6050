// A scroll bar that the map editor control draws (DrawScrollBar) and
// hit-tests itself.
#pragma once

#include "platform/tcolor.h"

class TabScrollBar {
public:
    // Part bits (Pressed, HoverPart).
    static constexpr int PartLineBack = 1;
    static constexpr int PartLineForward = 2;
    static constexpr int PartThumb = 4;
    static constexpr int PartPageBack = 8;
    static constexpr int PartPageForward = 16;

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

    // Where the bar lies (its edges belong to it) and which way it runs.
    void Place(int left, int top, int right, int bottom, int horizontal)
    {
        left_ = left;
        top_ = top;
        right_ = right;
        bottom_ = bottom;
        horizontal_ = horizontal;
    }
    // Total points, the points one page shows and the first point shown.
    void SetRange(int total, int page, int position)
    {
        total_ = total;
        page_ = page;
        position_ = position;
    }
    void SetPosition(int position) { position_ = position; }
    void SetEnabled(int enabled) { enabled_ = enabled; }
    void SetBackColour(TColor colour) { backColour_ = colour; }
    // The mouse position Layout hit-tests.
    void SetMouse(int x, int y)
    {
        mouseX_ = x;
        mouseY_ = y;
    }

    int Layout();
    int MouseDown();
    int MouseUp();
    int Tick();

    int Horizontal() const { return horizontal_; }
    int Enabled() const { return enabled_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Right() const { return right_; }
    int Bottom() const { return bottom_; }
    int Pressed() const { return pressed_; }
    int HoverPart() const { return hoverPart_; }
    int ThumbDragging() const { return thumbDragging_; }
    TColor BackColour() const { return backColour_; }
    int Total() const { return total_; }
    int Page() const { return page_; }
    int Position() const { return position_; }

    // Geometry: thickness a, track length L, thumb length t and offset s.
    int Thickness() const;
    int TrackLength() const;
    int ThumbLength() const;
    int ThumbOffset() const;

private:
    int horizontal_ = 0;
    int enabled_ = 0;
    int left_ = 0;
    int top_ = 0;
    int right_ = 0;
    int bottom_ = 0;
    int pressed_ = 0;
    int hoverPart_ = 0;
    int thumbDragging_ = 0;
    TColor backColour_ = 0;
    int total_ = 0;
    int page_ = 0;
    int position_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
    int dragMouseX_ = 0;
    int dragMouseY_ = 0;
    int dragPosition_ = 0;
    int pressTick_ = 0;
    int tickCount_ = 0;
};
