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

// Windows virtual-key codes the monitor reacts to.
namespace vk {
constexpr int Tab = 9;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
} // namespace vk

// Mouse cursor codes a group asks the window to show (the class library's
// cursor numbers).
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
    uint32_t ltframe = 0;
    uint32_t dkframe = 0;
    int32_t Down = 0;
    uint32_t TextColor = 0;
    int32_t AlignV = 0;
    int32_t AlignH = 0;
    int32_t rszable = 0;
    int32_t nprable = 0;
    int32_t ow = 0;
    int32_t oh = 0;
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
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int focusable = 0;
    TColor Color = 0xFFFFFF;
    TColor ltframe = 0xFFFFFF;
    TColor dkframe = 0xC0C0C0;
    int Down = 0;
    int hot = 0;
    int mouseX = 0, mouseY = 0;
    int button = 0;
    int shift = 0, ctrl = 0;
    CMyGroup *group = nullptr;
    MonCanvas *canvas = nullptr;
    int dirty = 0;
    TColor TextColor = 0;
    int AlignV = 0;  // horizontal placement: <0 left, 0 centred, >0 right
    int AlignH = 0;  // vertical placement: <0 top, 0 centred, >0 bottom
    const CLngStr *s = nullptr;
    int selected = 0;
    int rszable = 1;
    int nprable = 1;
    int hoverHandle = 0;
    int moving = 0;
    int sizingHandle = 0;
    int grabX = 0, grabY = 0;
    int startTop = 0, startLeft = 0, startWidth = 0, startHeight = 0;
    int ow = 0, oh = 0;
    int minw = 4, minh = 4;
    int maxw = 1000, maxh = 1000;
    int id = 0;
    int kind = 0;
    float scale = 1.0f;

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
    int Sc(int v) const { return int(float(v) * scale); }

    // The MonitorDataArrived of the monitor whose group holds the item; 0
    // for an item outside a group or in a group without a monitor.
    int DataArrived() const;
};

// Base of the five layout item kinds: marker colour, selection frame and
// the eight resize handles (1 top, clockwise, to 8 top-left).
class CMyObj : public CMyComponent {
public:
    CMyObj();

    TColor ColorMk = 0;

    void Draw() override;
    void MouseDown() override {}
    void MouseUp() override {}
    void MouseMove() override;
    void MouseLeave() override { hoverHandle = 0; }
    void MouseWheel(int delta) override { (void)delta; }
    void DblClick() override {}
    void KeyDown(int key) override { (void)key; }
    void GotFocus() override { Invalidate(DirtyItem); }
    void LostFocus() override { Invalidate(DirtyItem); }

    // The handle under (x, y), unscaled, whatever the focus: 0 when none.
    int HandleAt(int x, int y) const;
};
