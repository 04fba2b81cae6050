// What the parts of a map editor control (the graphs, the table view, the
// cell editor, the popup menu, the zones, the change bracket, the live cursor
// and the value steps) need of their control: its sheets, the pointer and
// what it hovers, the host, its lines and flags, its views and size, asking
// for a redraw, measuring texts, its other parts and the few handlers they
// run. TTabCore implements it and hands itself to each part it builds; the
// parts hold this face and nothing of the control's state. The functions
// only the parts need (and the host, which only the calls up to it in
// tab_host.h read) are private in TTabCore, so that its own callers do not
// see them; the others are the control's public accessors of the same name.
#pragma once

#include "mapdata/sheet_flags.h"
#include "mapeditor/core/tab_flags.h"
#include "platform/tcolor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CSheet;
class QImage;
class TabCellEditor;
class TabChangeBracket;
class TabLiveCursor;
class TabPopupMenu;
class TabSpinButtons;
class TabTableDrag;
class TabTableView;
class TabValueSteps;
class TabZones;
class TTabGraph;
struct TabHost;
struct TRect;

// The codes DoCommand runs. Hot zone n fires code n (0 to 22), the popup
// menu's items carry them, the scroll bars send the two scroll codes.
enum class TabCommand : int {
    Copy = 0,
    CopyTable = 1,
    Paste = 2,
    StepUp = 3,
    StepDown = 4,
    ViewTable = 5,
    ViewGraph2D = 6,
    ViewGraph3D = 7,
    UseOnlyX = 13,
    UseOnlyY = 14,
    UseBoth = 15,
    PresetTop = 16,
    PresetIso1 = 17,
    PresetIso2 = 18,
    ToggleEnabled = 19,
    PositionBeginning = 20, // PositionRef 0; 21 centre (1), 22 end (2)
    PositionCentre = 21,
    PositionEnd = 22,
    CopyGraph = 40,
    Interpolate = 101,
    ScrollColumns = 1001, // X FirstVisible follows the horizontal bar
    ScrollRows = 1002,    // Y FirstVisible follows the vertical bar
};

// The three values the control shares with the main window: base advance in
// the data dimension's stored units; limiter (injection limiter on a table
// whose data code contains "INJ") and start limiter in rpm / 100.
struct HostLine {
    int32_t BaseAdvance = 0;
    int32_t Limiter = 0;
    int32_t StartLimiter = 0;
};

// What the mouse is over in the table and on the sheet tabs.
struct TabHover {
    int HoverDrag = 0;  // an edge of the selection frame: 1 top, 2 left, 4 right, 8 bottom
    int HoverCross = 0; // the fill handle
    int HoverInterpolation = 0;
    int PrevHoverInterpolation = 0;
    int HoverTab = 0; // sheet tab + 1
    int PopupTab = 0; // the sheet tab the popup menu was opened over, + 1
    int HoverEdit = 0; // the open cell editor
};

// Where the mouse is and what it is over, and the modifier keys of the
// input being handled.
struct TabPointer {
    int MouseX = 0; // last mouse position in client pixels
    int MouseY = 0;
    int PopupX = 0; // where the popup menu was last built
    int PopupY = 0;
    int OverTable = 0;     // inside the table's cell area
    int OverGraph = 0;     // inside the graph area
    int SkipMouseMove = 0; // the next mouse move only clears this flag
    int ShiftDown = 0;
    int CtrlDown = 0;
};

class TabCoreFace {
public:
    static constexpr int kMaxSheets = 8;
    // The bits of KeyState.
    static constexpr int KeyShift = 1;
    static constexpr int KeyCtrl = 2;
    static constexpr int KeyLButton = 4;
    static constexpr int KeyRButton = 8;
    // The sheet's graphs show its cells as percents of its base table.
    static bool PercentDisplay(const CSheet *sheet);

    // ---- the sheets: the one shown (null before the first table is
    // selected) and all of them by index ----
    virtual CSheet *Current() const = 0;
    virtual CSheet &Sheet(int index) = 0;
    virtual int SheetCount() const = 0;
    virtual int CurrentIndex() const = 0;
    // The first step of SelectTable: table index (-1: none) becomes
    // current, nothing laid out, drawn or told.
    virtual void MakeCurrent(int index) = 0;
    virtual void SelectTable(int index) = 0;
    virtual void ValidateSheet(CSheet *sheet, DimMask mask) = 0;

    // ---- the pointer and what it is over ----
    virtual const TabPointer &Pointer() const = 0;
    virtual TabPointer &PointerState() = 0;
    virtual const TabHover &Hover() const = 0;
    virtual TabHover &HoverState() = 0;
    // Puts the system pointer at a client position; true when it moved there.
    virtual bool MovePointerTo(int clientX, int clientY) = 0;
    // The modifier keys and mouse buttons of the input being handled.
    virtual int KeyState() const = 0;
    virtual int Focused() const = 0;
    // Whether the focus chain reaches the control.
    virtual void SetTabStop(int tabStop) = 0;

    // ---- what the host hands over ----
    // The main window the control tells of its changes and selections
    // (tab_host.h); null: no one hears.
    virtual TabHost *Host() const = 0;
    virtual const HostLine &HostLines() const = 0;
    virtual HostLine &HostLineState() = 0;
    // The host's autoscroll flag, shared by its controls; null: none.
    virtual int *Autoscroll() const = 0;
    virtual int PositionRef() const = 0;
    virtual unsigned int ClipboardFormat() const = 0;
    // Bit 0 text, bit 1 the sheet format on the clipboard.
    virtual int ProbeClipboardFormats() = 0;
    virtual int TickCount() const = 0;
    // Tell the host that a change has ended, or that one waits to be
    // reported.
    virtual void NotifyHostChanged() = 0;
    virtual void NotifyHostChangeWaiting() = 0;

    // ---- views, size and colours ----
    virtual const TabCreateFlags &CreateFlags() const = 0;
    virtual const TabViews &ViewMode() const = 0;
    virtual const TabViews &ShownViews() const = 0;
    virtual TabViews SetViewMode(TabViews mask) = 0;
    virtual int AllowedViewCount() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int Ppi() const = 0;
    virtual const std::array<TColor, 11> &Colours() const = 0;
    virtual TColor Color() const = 0;
    // The glyphs, which belong to the host's image cache.
    virtual const std::array<QImage *, 13> &Glyphs() const = 0;
    // The scratch buffer the interpolation previews are computed into.
    virtual const std::vector<int32_t> &WorkBuffer() const = 0;
    virtual std::vector<int32_t> &WorkBufferState() = 0;

    // ---- the picture ----
    virtual const RedrawFlags &RedrawRequest() const = 0;
    virtual void RequestRedraw(RedrawFlags what = RedrawFlag::Picture) = 0;
    // Asks for an area of the picture to be drawn again, where nothing but
    // the live marks changed (RedrawFlag::Areas); many areas pending make it
    // a whole picture.
    virtual void RequestRedrawOf(const TRect &area) = 0;
    // Rebuilds the picture now.
    virtual void Render() = 0;

    // ---- texts, in the fonts of the picture ----
    virtual int BaseFontSize() const = 0;
    virtual int MeasureStyledWidth(const QString &text, int fontSize, bool bold, bool italic = false) = 0;
    virtual int MeasureStyledHeight(int fontSize, bool bold) = 0;
    // The largest font size from size down to 1 at which text fits into
    // width x height pixels.
    virtual int FitFontSize(const QString &text, int size, bool bold, bool italic, int width, int height) = 0;
    // A word (a name, a translated head) fitted into width x height:
    // a smaller font down to kMinTextFontSize, then abbreviated with an
    // ellipsis until it fits.
    virtual void FitWord(QString &text, int &size, bool bold, int width, int height) = 0;

    // ---- the handlers the parts run ----
    virtual int DoCommand(TabCommand code) = 0;
    virtual void MouseMove() = 0;
    virtual void UpdateCursor() = 0;
    // Whether the dimension of an item (cell, X value at row -1, Y value at
    // column -1) may be edited.
    virtual bool ItemEditable(int column, int row) const = 0;

    // ---- the other parts ----
    virtual TTabGraph &Graph() = 0;
    virtual const TTabGraph &Graph() const = 0;
    virtual TabTableView &Table() = 0;
    virtual const TabTableView &Table() const = 0;
    virtual TabZones &Zones() = 0;
    virtual TabCellEditor &Editor() = 0;
    virtual TabSpinButtons &Spin() = 0;
    virtual TabTableDrag &Drag() = 0;
    virtual TabChangeBracket &Change() = 0;
    virtual TabValueSteps &ValueSteps() = 0;
    virtual TabPopupMenu &Popup() = 0;

protected:
    TabCoreFace() = default;
    virtual ~TabCoreFace() = default;
    TabCoreFace(const TabCoreFace &) = delete;
    TabCoreFace &operator=(const TabCoreFace &) = delete;
};
