/*
 * Serialises an item's 27-word file record and implements the behaviour shared by all monitor
 * items. ToBytes and FromBytes both walk the words through ForEachWord, so the byte order and the
 * field order are the same in both directions. CMyComponent draws the framed box, finds its
 * live-value row, and passes focus and dirty bits through its group. CMyObj adds the selection
 * frame, the resize handles and the hit test that MouseMove uses to track which handle is under
 * the pointer.
 */
#include "extmonitor/core/mon_component.h"

#include "extmonitor/core/mon_group.h"
#include "link/live_values.h"

#include <type_traits>

namespace {

// The record's 27 words in file order.
template <class Rec, class F>
void ForEachWord(Rec &r, F f)
{
    // This order is the file's field order; 27 words of 4 bytes give kSize 108, and changing the
    // order changes the file format for reading and writing alike.
    f(r.kind), f(r.index), f(r.ColorMk), f(r.reserved1), f(r.reserved2);
    f(r.Left), f(r.Top), f(r.Width), f(r.Height), f(r.focusable);
    f(r.Color), f(r.ltframe), f(r.dkframe), f(r.Down), f(r.TextColor);
    f(r.AlignV), f(r.AlignH), f(r.rszable), f(r.nprable), f(r.ow), f(r.oh);
    f(r.minw), f(r.minh), f(r.maxw), f(r.maxh), f(r.id), f(r.itemKind);
}

} // namespace

std::array<uint8_t, MonitorItemRecord::kSize> MonitorItemRecord::ToBytes() const
{
    std::array<uint8_t, kSize> out{};
    int pos = 0;
    ForEachWord(*this, [&](const auto &w) {
        // Signed words go out as their two's-complement bits, least significant byte first: −1
        // becomes FF FF FF FF.
        const uint32_t v = uint32_t(w);
        out[size_t(pos) + 0] = uint8_t(v);
        out[size_t(pos) + 1] = uint8_t(v >> 8);
        out[size_t(pos) + 2] = uint8_t(v >> 16);
        out[size_t(pos) + 3] = uint8_t(v >> 24);
        pos += 4;
    });
    return out;
}

MonitorItemRecord MonitorItemRecord::FromBytes(const uint8_t *bytes)
{
    MonitorItemRecord r;
    int pos = 0;
    ForEachWord(r, [&](auto &w) {
        const uint32_t v = uint32_t(bytes[pos]) | uint32_t(bytes[pos + 1]) << 8 |
                           uint32_t(bytes[pos + 2]) << 16 | uint32_t(bytes[pos + 3]) << 24;
        // Each word is cast back to its own field type, so those bits read back as −1 in an
        // int32_t field.
        w = static_cast<std::remove_reference_t<decltype(w)>>(v);
        pos += 4;
    });
    return r;
}

TColor BlendColor(TColor a, TColor b)
{
    TColor out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // Per channel (a + 3b) / 4 truncated: a 255, b 0 gives 63; only the low three bytes are
        // read or written.
        out |= ((ca + 3 * cb) / 4) << shift;
    }
    return out;
}

CMyComponent::CMyComponent() : s_(FindCLngStr(0, ""))
{
}

CMyComponent::~CMyComponent() = default;

void CMyComponent::Draw()
{
    if (!canvas_)
        return;
    MonCanvas &c = *canvas_;
    // Each edge is scaled from the unscaled sum: at scale 1.5, left 3 and width 5 give l = 4 and r
    // = 12.
    const int l = Sc(left_), t = Sc(top_), r = Sc(left_ + width_), b = Sc(top_ + height_);
    c.SetPenColour(color_);
    c.SetBrushColour(color_);
    // The fill covers l to r − 1; the dark lines below then lie on row b and column r, so the box
    // spans Width + 1 by Height + 1 scaled pixels.
    c.Rectangle(l, t, r, b);

    // Down swaps the light and dark colours, making the box look pressed in.
    c.SetPenColour(down_ ? dkframe_ : ltframe_);
    c.MoveTo(l, t);
    c.LineTo(Sc(left_ + width_ - 1), t);
    c.MoveTo(l, t);
    c.LineTo(l, Sc(top_ + height_ - 1));

    c.SetPenColour(down_ ? ltframe_ : dkframe_);
    c.MoveTo(l, b);
    c.LineTo(r, b);
    c.MoveTo(r, t);
    c.LineTo(r, b);
}

void CMyComponent::SetCanvas(MonCanvas *c)
{
    canvas_ = c;
}

void CMyComponent::SetColor(TColor c)
{
    color_ = c;
}

void CMyComponent::SetScale(float factor)
{
    scale_ = factor;
}

void CMyComponent::JoinGroup(CMyGroup *group)
{
    // group must not be null; the item takes the group's canvas and loses any selection.
    group_ = group;
    canvas_ = group->canvas();
    selected_ = 0;
}

int CMyComponent::IsFocused()
{
    // An item without a group counts as focused; in a group it is focused only when it is the
    // group's focused item and the group itself reports focus.
    if (!group_)
        return 1;
    if (group_->focused() == this)
        return group_->IsFocused();
    return 0;
}

void CMyComponent::Invalidate(int flags)
{
    // Both the group's and the item's dirty bits get the flags; an item without a group gets
    // DirtyGroup whatever flags were asked for.
    if (group_) {
        group_->dirty_ |= flags;
        dirty_ |= flags;
    } else {
        dirty_ |= DirtyGroup;
    }
}

void CMyComponent::ReadRecord(const MonitorItemRecord &r)
{
    // Only the 22 words from Left to itemKind are read; kind, index, ColorMk and the reserved
    // words are left to the caller.
    left_ = r.Left;
    top_ = r.Top;
    width_ = r.Width;
    height_ = r.Height;
    focusable_ = r.focusable;
    color_ = r.Color;
    ltframe_ = r.ltframe;
    dkframe_ = r.dkframe;
    down_ = r.Down;
    textColor_ = r.TextColor;
    alignV_ = r.AlignV;
    alignH_ = r.AlignH;
    rszable_ = r.rszable;
    nprable_ = r.nprable;
    ow_ = r.ow;
    oh_ = r.oh;
    minw_ = r.minw;
    minh_ = r.minh;
    maxw_ = r.maxw;
    maxh_ = r.maxh;
    id_ = r.id;
    kind_ = r.itemKind;
}

void CMyComponent::WriteRecord(MonitorItemRecord &r) const
{
    r.Left = left_;
    r.Top = top_;
    r.Width = width_;
    r.Height = height_;
    r.focusable = focusable_;
    r.Color = color_;
    r.ltframe = ltframe_;
    r.dkframe = dkframe_;
    r.Down = down_;
    r.TextColor = textColor_;
    r.AlignV = alignV_;
    r.AlignH = alignH_;
    r.rszable = rszable_;
    r.nprable = nprable_;
    r.ow = ow_;
    r.oh = oh_;
    r.minw = minw_;
    r.minh = minh_;
    r.maxw = maxw_;
    r.maxh = maxh_;
    r.id = id_;
    r.itemKind = kind_;
}

void CMyComponent::SetId(int value)
{
    id_ = value;
    // s is pointed at the Lng of the row that GetDef returns for the id.
    s_ = &GetDef(uint32_t(value))->Lng;
}

const LiveValueDef *CMyComponent::Def() const
{
    // s may point at a dictionary row (a text or image item, or an item whose
    // creator never set it); only a row of the table is read as a definition.
    for (const LiveValueDef &row : LiveValueTable)
        if (&row.Lng == s_)
            return &row;
    return &LiveValueTable[0];
}

int CMyComponent::DataArrived() const
{
    return group_ != nullptr && group_->monitor() != nullptr ? group_->monitor()->MonitorDataArrived : 0;
}

CMyObj::CMyObj()
{
    // Layout items take focus by default.
    SetFocusable(1);
}

void CMyObj::Draw()
{
    // Unselected items draw nothing here.
    if (!selected() || !canvas())
        return;
    MonCanvas &c = *canvas();
    const int L = Left(), T = Top(), W = Width(), H = Height();
    c.SetBrushStyle(MonCanvas::BrushStyle::Clear);
    c.SetPenColour(0);
    c.SetPenStyle(MonCanvas::PenStyle::Dot);
    // The dotted frame is drawn in scaled coordinates, while the 5-pixel handles below use
    // unscaled ones, matching HandleAt.
    c.Rectangle(Sc(L), Sc(T), Sc(L + W), Sc(T + H));

    c.SetPenStyle(MonCanvas::PenStyle::Solid);
    c.SetBrushStyle(MonCanvas::BrushStyle::Solid);
    c.SetPenColour(0);
    // Handles are filled black while the item has focus and in the item's colour otherwise.
    c.SetBrushColour(IsFocused() ? 0 : Color());
    if (rszable()) {
        c.Rectangle(L, T, L + 5, T + 5);
        c.Rectangle(L + W - 5, T, L + W, T + 5);
        c.Rectangle(L + W - 5, T + H - 5, L + W, T + H);
        c.Rectangle(L, T + H - 5, L + 5, T + H);
        if (nprable()) {
            // Middle handles are centred by halving: W 40 at L 0 spans 17 to 22.
            c.Rectangle((W - 5) / 2 + L, T, (W + 5) / 2 + L, T + 5);
            c.Rectangle((W - 5) / 2 + L, T + H - 5, (W + 5) / 2 + L, T + H);
            c.Rectangle(L, (H - 5) / 2 + T, L + 5, (H + 5) / 2 + T);
            c.Rectangle(L + W - 5, (H - 5) / 2 + T, L + W, (H + 5) / 2 + T);
        }
    }
}

int CMyObj::HandleAt(int x, int y) const
{
    if (!rszable())
        return 0;
    const int L = Left(), T = Top(), W = Width(), H = Height();
    // Ranges include both ends, so each handle's hit area is 6 pixels across.
    auto in = [](int v, int lo, int hi) { return lo <= v && v <= hi; };
    int h = 0;
    if (nprable()) {
        const bool midX = in(x, (W - 5) / 2 + L, (W + 5) / 2 + L);
        const bool midY = in(y, (H - 5) / 2 + T, (H + 5) / 2 + T);
        if (midX && in(y, T, T + 5))
            h = 1;
        if (midX && in(y, T + H - 5, T + H))
            h = 5;
        if (in(x, L, L + 5) && midY)
            h = 7;
        if (in(x, L + W - 5, L + W) && midY)
            h = 3;
    }
    const bool left = in(x, L, L + 5), right = in(x, L + W - 5, L + W);
    const bool top = in(y, T, T + 5), bottom = in(y, T + H - 5, T + H);
    // Corners are checked after the edge midpoints and override them; on an item 8 wide and high
    // at 0,0, the point (4,4) lies in all four corners and the last check gives 6.
    if (left && top)
        h = 8;
    if (right && top)
        h = 2;
    if (right && bottom)
        h = 4;
    if (left && bottom)
        h = 6;
    return h;
}

void CMyObj::MouseMove()
{
    // The hover handle is cleared first, so it only shows while the item has focus and can be
    // resized.
    PointAtHandle(0);
    if (IsFocused() && rszable())
        PointAtHandle(HandleAt(mouseX(), mouseY()));
}
