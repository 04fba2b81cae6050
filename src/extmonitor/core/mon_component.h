// Monitor items: everything the external monitor shows is one of these. Items
// are plain objects without a window; they draw into the canvas their group
// hands them and get mouse and keyboard input from their group.
//
// Rectangles are kept in reference pixels (the layout's origWidth x
// origHeight); drawing multiplies each coordinate by the item's scale as a
// 32-bit float and truncates toward zero, the integer sum being formed first.
#pragma once

#include "extmonitor/core/mon_canvas.h"
#include "extmonitor/core/mon_members.h"
#include "platform/tcolor.h"
#include "texts/lngstr.h"

#include <QRect>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

struct LiveValueDef;
class CMyGroup;

// Mouse cursor codes a group asks the window to show (the numbers the
// window maps onto Qt's cursor shapes).
namespace moncursor {
constexpr int16_t Default = 0;
constexpr int16_t Cross = -3;
constexpr int16_t SizeAll = -22;
constexpr int16_t SizeNS = -7;
constexpr int16_t SizeNESW = -6;
constexpr int16_t SizeWE = -9;
constexpr int16_t SizeNWSE = -8;
} // namespace moncursor

// Item kinds, as stored in the monitor-set file.
namespace monkind {
constexpr int Image = 0;
constexpr int Text = 1;
constexpr int Label = 2;
constexpr int Value = 4;
constexpr int Indicator = 8;
} // namespace monkind

// Item coordinates and sizes stay within this many reference pixels either
// way: the file reader clamps what it reads to it and editing never takes an
// item beyond it, so that a layout written, read and written again gives the
// same bytes, and the sums and scaled values formed from the fields stay far
// inside an int.
constexpr int kMonCoordLimit = 65536;
inline int ClampMonCoord(long long v)
{
    return int(std::clamp<long long>(v, -kMonCoordLimit, kMonCoordLimit));
}

// The dirty bits: redraw the item / redraw the whole group.
constexpr int DirtyItem = 1;
constexpr int DirtyGroup = 2;

// One item record of the monitor-set file: 27 little-endian 32-bit words.
// Words 5 to 26 are the item's persistent fields; the file reader and writer
// fill kind, index and ColorMk themselves.
struct MonitorItemRecord {
    int32_t kind = 0;        // 0 image, 1 text, 2 label, 4 value, 8 indicator
    int32_t index = 0;       // image/text: section index; label: units; indicator: Style
    uint32_t ColorMk = 0;    // label, value, indicator
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t focusable = 0;
    uint32_t Color = 0;
    uint32_t ltframe = 0;    // the frame's light colour: top and left edge, bottom and right when Down
    uint32_t dkframe = 0;    // the frame's dark colour: bottom and right edge, top and left when Down
    int32_t Down = 0;
    uint32_t TextColor = 0;
    int32_t AlignV = 0;
    int32_t AlignH = 0;
    int32_t rszable = 0;     // not 0: selected, the item shows resize handles and is resized by them
    int32_t nprable = 0;     // not 0: width and height resize apart (edge handles too); 0: a resize
                             // keeps the aspect ow : oh, by the corner handles only
    int32_t ow = 0;          // the aspect reference: the width and height whose ratio a resize keeps
    int32_t oh = 0;          // when nprable is 0; a resize that finds either at 0 takes the size then
    int32_t minw = 0;
    int32_t minh = 0;
    int32_t maxw = 0;
    int32_t maxh = 0;
    int32_t id = 0;
    int32_t itemKind = 0;    // the item's kind again

    static constexpr int kSize = 108;
    // The record as it stands in the file, and back.
    std::array<uint8_t, kSize> ToBytes() const;
    static MonitorItemRecord FromBytes(const uint8_t *bytes);
};
static_assert(sizeof(MonitorItemRecord) == MonitorItemRecord::kSize);

// A text as an item draws it: its box in picture pixels (the top-left
// corner it is drawn at, its width and its font's height as the canvas
// measures them), the font size and the text.
struct MonTextBox {
    QRect box;
    int fontSize = 0;
    QString text;
    // Where the text is cut off (a text higher than its item at the least
    // readable size); empty when it is drawn whole.
    QRect clip;
};

// A colour a quarter of the way from b to a: each channel (a + 3 b) / 4,
// truncated; the top byte 0.
TColor BlendColor(TColor a, TColor b);

class CMyComponent {
public:
    CMyComponent();
    virtual ~CMyComponent();
    CMyComponent(const CMyComponent &) = delete;
    CMyComponent &operator=(const CMyComponent &) = delete;

    // Rectangle in reference coordinates; it includes its right and bottom
    // edge (x from Left to Left + Width).
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { left_ = v; }
    void SetTop(int v) { top_ = v; }
    void SetWidth(int v) { width_ = v; }
    void SetHeight(int v) { height_ = v; }
    void SetBounds(int left, int top, int width, int height)
    {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
    }

    // The look and the editing limits: the persistent fields besides the
    // rectangle, id and kind (MonitorItemRecord says what each holds).
    int focusable() const { return focusable_; }
    TColor Color() const { return color_; }
    TColor ltframe() const { return ltframe_; }
    TColor dkframe() const { return dkframe_; }
    int Down() const { return down_; }
    TColor TextColor() const { return textColor_; }
    int AlignV() const { return alignV_; }  // horizontal placement: <0 left, 0 centred, >0 right
    int AlignH() const { return alignH_; }  // vertical placement: <0 top, 0 centred, >0 bottom
    int rszable() const { return rszable_; }
    int nprable() const { return nprable_; }
    int ow() const { return ow_; }
    int oh() const { return oh_; }
    int minw() const { return minw_; }
    int minh() const { return minh_; }
    int maxw() const { return maxw_; }
    int maxh() const { return maxh_; }
    void SetFocusable(int v) { focusable_ = v; }
    void SetLtframe(TColor v) { ltframe_ = v; }
    void SetDkframe(TColor v) { dkframe_ = v; }
    void SetDown(int v) { down_ = v; }
    void SetTextColor(TColor v) { textColor_ = v; }
    void SetAlignV(int v) { alignV_ = v; }
    void SetAlignH(int v) { alignH_ = v; }
    void SetRszable(int v) { rszable_ = v; }
    void SetNprable(int v) { nprable_ = v; }
    void SetOw(int v) { ow_ = v; }
    void SetOh(int v) { oh_ = v; }
    void SetMinw(int v) { minw_ = v; }
    void SetMinh(int v) { minh_ = v; }
    void SetMaxw(int v) { maxw_ = v; }
    void SetMaxh(int v) { maxh_ = v; }

    // The id of the shown live value (SetId) and the item kind (monkind).
    int id() const { return id_; }
    int kind() const { return kind_; }
    void SetKind(int v) { kind_ = v; }
    // The caption: for label, value and indicator items the row of the
    // shown live value (SetId); strip buttons point it at a dictionary row.
    const CLngStr *s() const { return s_; }
    void SetS(const CLngStr *row) { s_ = row; }

    // The input the group passes on: the pointer is over the item, where it
    // is (in the coordinates of Left and Top), the button of a MouseDown (1
    // left, 2 right) and whether either Shift or Ctrl key is held.
    int hot() const { return hot_; }
    int mouseX() const { return mouseX_; }
    int mouseY() const { return mouseY_; }
    int button() const { return button_; }
    int shift() const { return shift_; }
    int ctrl() const { return ctrl_; }
    // The Shift and Ctrl keys as the input passed on carries them.
    void TakeKeys(int shift, int ctrl)
    {
        shift_ = shift;
        ctrl_ = ctrl;
    }
    // The pointer is at (x, y); PointerOver: and over the item.
    void TakePointer(int x, int y)
    {
        mouseX_ = x;
        mouseY_ = y;
    }
    void PointerOver(int x, int y)
    {
        hot_ = 1;
        TakePointer(x, y);
    }
    // The pointer leaves the item: an item it was over is told
    // (MouseLeave).
    void PointerLeaves()
    {
        if (!hot_)
            return;
        hot_ = 0;
        MouseLeave();
    }
    // A press of that button (1 left, 2 right) at the pointer (MouseDown).
    void Press(int button)
    {
        button_ = button;
        MouseDown();
    }

    // The group that holds the item (set by the group's Insert), the canvas
    // it draws into, the drawing scale, the dirty bits (Invalidate) and the
    // selection in edit mode.
    CMyGroup *group() const { return group_; }
    MonCanvas *canvas() const { return canvas_; }
    float scale() const { return scale_; }
    int dirty() const { return dirty_; }
    // The bits in the item's own dirty set, and none (the group clears them
    // when it draws).
    void MarkDirty(int flags) { dirty_ |= flags; }
    void ClearDirty() { dirty_ = 0; }
    // The item joins group (the group's Insert and AdoptItems): it draws
    // into the group's canvas and is not selected. The canvas is the item's
    // own; an item that is a group does not pass it on to its items.
    void JoinGroup(CMyGroup *group);
    // The item is taken out of its group (the group's Delete).
    void LeaveGroup() { group_ = nullptr; }
    // The drawing scale of the item itself (a group's SetScale passes the
    // scale on to its items instead).
    void SetOwnScale(float factor) { scale_ = factor; }
    int selected() const { return selected_; }
    void SetSelected(int v) { selected_ = v; }

    // The state of a move or resize by mouse in edit mode, kept by the
    // group: the resize handle under the pointer, the item is the anchor of
    // a move, the handle being dragged, the grab point and the rectangle at
    // the start of a resize.
    int hoverHandle() const { return hoverHandle_; }
    int moving() const { return moving_; }
    int sizingHandle() const { return sizingHandle_; }
    int grabX() const { return grabX_; }
    int grabY() const { return grabY_; }
    int startTop() const { return startTop_; }
    int startLeft() const { return startLeft_; }
    int startWidth() const { return startWidth_; }
    int startHeight() const { return startHeight_; }
    // The rectangle as it is now becomes the start of a resize (ResizeItem
    // of the group works from it).
    void TakeResizeStart()
    {
        startTop_ = top_;
        startLeft_ = left_;
        startWidth_ = width_;
        startHeight_ = height_;
    }
    // A resize by that handle starts with the pointer at (x, y); it ends.
    void BeginSizing(int handle, int x, int y)
    {
        sizingHandle_ = handle;
        grabX_ = x;
        grabY_ = y;
    }
    void EndSizing() { sizingHandle_ = 0; }
    // A move with the item as its anchor starts with the pointer at
    // (grabX, grabY) from the item's top left; it ends.
    void BeginMoving(int grabX, int grabY)
    {
        moving_ = 1;
        grabX_ = grabX;
        grabY_ = grabY;
    }
    void EndMoving() { moving_ = 0; }

    // The framed box: background and 3-D frame, covering Width + 1 by
    // Height + 1 scaled pixels.
    virtual void Draw();
    virtual void MouseDown() = 0;
    virtual void MouseUp() = 0;
    virtual void MouseMove() = 0;
    virtual void MouseLeave() = 0;
    virtual void MouseWheel(int delta) = 0;
    virtual void DblClick() = 0;
    virtual void KeyDown(int key) = 0;
    virtual void SetCanvas(MonCanvas *c);
    virtual void SetColor(TColor c);
    virtual int IsFocused();
    virtual void GotFocus() {}
    virtual void LostFocus() {}
    // Called during every resize with the pending size changes.
    virtual void AdjustResize(int &dw, int &dh) { (void)dw; (void)dh; }
    virtual void SetScale(float factor);
    // The texts the item draws as it stands now, where and how large (none
    // for the kinds that draw no text).
    virtual std::vector<MonTextBox> TextBoxes() const { return {}; }

    // Marks the item (and its group) for redrawing; an item without a group
    // asks for a whole redraw.
    void Invalidate(int flags);

    // The 22 persistent fields from or into a file record; nothing else.
    void ReadRecord(const MonitorItemRecord &rec);
    void WriteRecord(MonitorItemRecord &rec) const;

    // Shows the live value of that id: id and s = its row of the live-value
    // table (the not-found row for an id the table lacks).
    void SetId(int value);
    // The live-value row that s points to; the table's not-found row when s
    // is not a row of the live-value table.
    const LiveValueDef *Def() const;

    // v scaled and truncated toward zero.
    int Sc(int v) const { return int(float(v) * scale_); }

    // The MonitorDataArrived of the monitor whose group holds the item; 0
    // for an item outside a group or in a group without a monitor.
    int DataArrived() const;

protected:
    // The pointer is over that resize handle (0: over none).
    void PointAtHandle(int handle) { hoverHandle_ = handle; }

private:
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int focusable_ = 0;
    TColor color_ = 0xFFFFFF;
    TColor ltframe_ = 0xFFFFFF;
    TColor dkframe_ = 0xC0C0C0;
    int down_ = 0;
    int hot_ = 0;
    int mouseX_ = 0, mouseY_ = 0;
    int button_ = 0;
    int shift_ = 0, ctrl_ = 0;
    CMyGroup *group_ = nullptr;
    MonCanvas *canvas_ = nullptr;
    int dirty_ = 0;
    TColor textColor_ = 0;
    int alignV_ = 0;
    int alignH_ = 0;
    const CLngStr *s_ = nullptr;
    int selected_ = 0;
    int rszable_ = 1;
    int nprable_ = 1;
    int hoverHandle_ = 0;
    int moving_ = 0;
    int sizingHandle_ = 0;
    int grabX_ = 0, grabY_ = 0;
    int startTop_ = 0, startLeft_ = 0, startWidth_ = 0, startHeight_ = 0;
    int ow_ = 0, oh_ = 0;
    int minw_ = 4, minh_ = 4;
    int maxw_ = 1000, maxh_ = 1000;
    int id_ = 0;
    int kind_ = 0;
    float scale_ = 1.0f;
};

// Base of the five layout item kinds: marker colour, selection frame and
// the eight resize handles (1 top, clockwise, to 8 top-left).
class CMyObj : public CMyComponent {
public:
    CMyObj();

    // The marker colour: the indicator's bar and needle; stored for labels
    // and values too.
    TColor ColorMk() const { return colorMk_; }
    void SetColorMk(TColor v) { colorMk_ = v; }

    void Draw() override;
    void MouseDown() override {}
    void MouseUp() override {}
    void MouseMove() override;
    void MouseLeave() override { PointAtHandle(0); }
    void MouseWheel(int delta) override { (void)delta; }
    void DblClick() override {}
    void KeyDown(int key) override { (void)key; }
    void GotFocus() override { Invalidate(DirtyItem); }
    void LostFocus() override { Invalidate(DirtyItem); }

    // The handle under (x, y), unscaled, whatever the focus: 0 when none.
    int HandleAt(int x, int y) const;

private:
    TColor colorMk_ = 0;
};
