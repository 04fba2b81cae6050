#include "mapeditor/core/tab_scrollbar.h"

#include <algorithm>

int TabScrollBar::Thickness() const
{
    return Horizontal ? Bottom - Top : Right - Left;
}

int TabScrollBar::TrackLength() const
{
    const int length = Horizontal ? Right - Left : Bottom - Top;
    return length - 2 * Thickness();
}

int TabScrollBar::ThumbLength() const
{
    if (Total <= 0)
        return 10;
    const int t = Page * TrackLength() / Total;
    return t < 10 ? 10 : t;
}

int TabScrollBar::ThumbOffset() const
{
    const int L = TrackLength();
    const int t = ThumbLength();
    const int range = Total - Page;
    int s = range > 0 ? (L - t) * Position / range : 0;
    if (s > L - t)
        s = L - t;
    if (s < 0)
        s = 0;
    return s;
}

namespace {

int ClampPosition(int position, int total, int page)
{
    const int hi = std::max(0, total - page);
    return std::clamp(position, 0, hi);
}

} // namespace

int TabScrollBar::Layout()
{
    if (Total == 0 || !Enabled)
        return ResultNothing;
    const int a = Thickness();
    const int L = TrackLength();
    const int start = Horizontal ? Left : Top;
    const int along = Horizontal ? MouseX : MouseY;
    if (ThumbDragging) {
        const int d = along - (start + a);
        const int d0 = (Horizontal ? DragMouseX : DragMouseY) - (start + a);
        const int before = Position;
        Position = ClampPosition(L > 0 ? (d - d0) * Total / L + DragPosition : DragPosition, Total,
                                 Page);
        return Position != before ? ResultScrolled : ResultNothing;
    }
    if (MouseX >= Left && MouseX <= Right && MouseY >= Top && MouseY <= Bottom) {
        const int q = along - start - a;
        const int s = ThumbOffset(), t = ThumbLength();
        int part;
        if (q < 0)
            part = PartLineBack;
        else if (q >= L)
            part = PartLineForward;
        else if (q < s)
            part = PartPageBack;
        else if (q >= s + t)
            part = PartPageForward;
        else
            part = PartThumb;
        const int before = HoverPart;
        HoverPart = part;
        return part != before ? ResultRedraw : ResultNothing;
    }
    HoverPart = 0;
    if (Pressed) {
        Pressed = 0;
        return ResultRedraw;
    }
    return ResultNothing;
}

namespace {

int Apply(int part, int position, int page)
{
    const int p = std::max(1, page - 1);
    switch (part) {
    case TabScrollBar::PartLineBack:
        return position - 1;
    case TabScrollBar::PartLineForward:
        return position + 1;
    case TabScrollBar::PartPageBack:
        return position - p;
    case TabScrollBar::PartPageForward:
        return position + p;
    default:
        return position;
    }
}

} // namespace

int TabScrollBar::MouseDown()
{
    if (!HoverPart)
        return ResultNothing;
    Pressed = HoverPart;
    PressTick = TickCount;
    const int before = Position;
    Position = ClampPosition(Apply(Pressed, Position, Page), Total, Page);
    if (Pressed == PartThumb) {
        ThumbDragging = 1;
        DragMouseX = MouseX;
        DragMouseY = MouseY;
        DragPosition = Position;
    }
    return Position == before ? ResultPressed : ResultPressScrolled;
}

int TabScrollBar::MouseUp()
{
    if (ThumbDragging) {
        ThumbDragging = 0;
        Pressed = 0;
        return ResultPressed;
    }
    if (Pressed) {
        Pressed = 0;
        return ResultPressed;
    }
    return HoverPart ? ResultOverBar : ResultNothing;
}

int TabScrollBar::Tick()
{
    TickCount += 1;
    if (!Pressed || TickCount - PressTick < 3)
        return ResultNothing;
    if (Pressed == PartPageBack || Pressed == PartPageForward) {
        Layout();
        if (HoverPart == PartThumb) {
            Pressed = 0;
            return ResultRedraw;
        }
    }
    if (Pressed == PartThumb)
        return ResultNothing;
    const int before = Position;
    Position = ClampPosition(Apply(Pressed, Position, Page), Total, Page);
    return Position != before ? ResultScrolled : ResultNothing;
}
