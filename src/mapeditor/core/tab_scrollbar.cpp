/*
 * Lays out and drives a scroll bar the control draws itself: two arrow squares of the bar's
 * thickness at the ends, a track between them, and a thumb sized by page against total. The mouse
 * given to SetMouse is hit-tested by Layout into hoverPart_, which MouseDown then presses; Tick
 * repeats a held arrow or page area, and MouseUp ends a press or a drag. The press, drag and
 * repeat steps keep Position in 0..Total-Page, and every step returns a Result code telling the
 * caller whether to redraw or whether Position moved.
 */
#include "mapeditor/core/tab_scrollbar.h"

#include <algorithm>

int TabScrollBar::Thickness() const
{
    return horizontal_ ? bottom_ - top_ : right_ - left_;
}

int TabScrollBar::TrackLength() const
{
    const int length = horizontal_ ? right_ - left_ : bottom_ - top_;
    // One square of the bar's thickness is kept at each end, so a bar 200 long and 16 thick has a
    // track of 168.
    return length - 2 * Thickness();
}

int TabScrollBar::ThumbLength() const
{
    // The thumb is at least 10 pixels: page 20 of total 100 on a 168 track gives 33, and page 2
    // would give 3, which becomes 10.
    if (total_ <= 0)
        return 10;
    const int t = page_ * TrackLength() / total_;
    return t < 10 ? 10 : t;
}

int TabScrollBar::ThumbOffset() const
{
    const int L = TrackLength();
    const int t = ThumbLength();
    const int range = total_ - page_;
    // The offset is proportional to position over total-page: L 168, thumb 33, range 80 and
    // position 40 give 67; with nothing to scroll the thumb sits at the start.
    int s = range > 0 ? (L - t) * position_ / range : 0;
    if (s > L - t)
        s = L - t;
    if (s < 0)
        s = 0;
    return s;
}

namespace {

int ClampPosition(int position, int total, int page)
{
    // hi is never negative, so a page larger than the total pins the position at 0.
    const int hi = std::max(0, total - page);
    return std::clamp(position, 0, hi);
}

} // namespace

int TabScrollBar::Layout()
{
    if (total_ == 0 || !enabled_)
        return ResultNothing;
    const int a = Thickness();
    const int L = TrackLength();
    const int start = horizontal_ ? left_ : top_;
    const int along = horizontal_ ? mouseX_ : mouseY_;
    // A drag converts the mouse travel since the press from track pixels to points: 34 pixels on a
    // 168 track with total 100 adds 20 to the position held at the press.
    if (thumbDragging_) {
        const int d = along - (start + a);
        const int d0 = (horizontal_ ? dragMouseX_ : dragMouseY_) - (start + a);
        const int before = position_;
        position_ = ClampPosition(L > 0 ? (d - d0) * total_ / L + dragPosition_ : dragPosition_, total_,
                                 page_);
        return position_ != before ? ResultScrolled : ResultNothing;
    }
    if (mouseX_ >= left_ && mouseX_ <= right_ && mouseY_ >= top_ && mouseY_ <= bottom_) {
        // q is the mouse offset along the track: below 0 lies the back arrow, from L on the
        // forward arrow, and on either side of the thumb the page areas.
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
        const int before = hoverPart_;
        hoverPart_ = part;
        return part != before ? ResultRedraw : ResultNothing;
    }
    // Outside the bar the hover is cleared and a held press ends.
    hoverPart_ = 0;
    if (pressed_) {
        pressed_ = 0;
        return ResultRedraw;
    }
    return ResultNothing;
}

namespace {

int Apply(int part, int position, int page)
{
    // A page step is one point less than the page and at least 1: page 10 steps 9, page 1 steps 1.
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
    if (!hoverPart_)
        return ResultNothing;
    // The press steps once at once; a thumb press does not move and only records where the drag
    // starts.
    pressed_ = hoverPart_;
    pressTick_ = tickCount_;
    const int before = position_;
    position_ = ClampPosition(Apply(pressed_, position_, page_), total_, page_);
    if (pressed_ == PartThumb) {
        thumbDragging_ = 1;
        dragMouseX_ = mouseX_;
        dragMouseY_ = mouseY_;
        dragPosition_ = position_;
    }
    return position_ == before ? ResultPressed : ResultPressScrolled;
}

int TabScrollBar::MouseUp()
{
    if (thumbDragging_) {
        thumbDragging_ = 0;
        pressed_ = 0;
        return ResultPressed;
    }
    if (pressed_) {
        pressed_ = 0;
        return ResultPressed;
    }
    return hoverPart_ ? ResultOverBar : ResultNothing;
}

int TabScrollBar::Tick()
{
    tickCount_ += 1;
    // Repeating starts on the third tick after the press: pressed at tick 5, it first repeats at
    // tick 8.
    if (!pressed_ || tickCount_ - pressTick_ < 3)
        return ResultNothing;
    if (pressed_ == PartPageBack || pressed_ == PartPageForward) {
        // Layout hit-tests the last mouse position again; once the thumb has reached the pointer,
        // the held page area stops repeating.
        Layout();
        if (hoverPart_ == PartThumb) {
            pressed_ = 0;
            return ResultRedraw;
        }
    }
    if (pressed_ == PartThumb)
        return ResultNothing;
    const int before = position_;
    position_ = ClampPosition(Apply(pressed_, position_, page_), total_, page_);
    return position_ != before ? ResultScrolled : ResultNothing;
}
