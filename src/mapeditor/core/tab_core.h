// The widget-free core of the map editor control: every member of the
// control by its name, and the handlers that need no window. The widget
// (TTab) derives from QWidget and from this class; it turns Qt events into
// the handlers below, owns nothing of the state and draws OffScreen.
//
// The host (main window and pages) builds its tables with AddTable,
// SetDimension, SelectTable and ValidateSheet, fills the sheets (Current,
// Sheet) and hands over SetHostLines and LiveCursor().SetLive before each
// Tick. The state is private: the drawing and the tests read it through the
// accessors below and change it only through the named operations.
//
// Parts that keep their state to themselves, reached through an accessor.
// Each holds the control's face (tab_core_face.h), which TTabCore
// implements, and nothing else of the control; the control reaches a part
// only through the part's operations:
//   tab_zones.h       Zones(): the hot zones above the table, the 3-D view
//                     presets, the position buttons and the two scroll bars
//                     (hot_zone.h, tab_scrollbar.h), and the zones' captions
//   tab_celleditor.h  Editor(): the in-place editor: its item, text and caret,
//                     opening it on an item, placing it and committing it
//                     (tab_celleditor.cpp)
//   tab_spin.h        Spin(): the +/- buttons beside the hovered item
//   tab_drag.h        Drag(): a fill or move drag in the table
//   tab_change.h      Change(): the bracket around a change the host hears of
//   tab_popup_menu.h  Popup(): the popup menu: the entries the place under
//                     the pointer offers and running the one chosen
//   tab_live_cursor.h LiveCursor(): the live values and the cell of the
//                     current table they fall on (tab_live_cursor.cpp)
//   tab_value_steps.h ValueSteps(): what a + or - step is and what it
//                     applies to, the selection's kind (tab_value_steps.cpp)
//   tab_table.h       Table(): the table view: its place and cell sizes, hit
//                     grids, live rings (tab_table_layout.cpp), scrolling, the
//                     cursor and drags (tab_table_cursor.cpp), its mouse and
//                     keys (tab_table_input.cpp, tab_table_keys.cpp), its texts
//                     (tab_table_texts.cpp) and its rows and columns
//                     (tab_table_insert.cpp)
//   tab_graph.h       Graph(): the 2-D and 3-D graphs: their state, scales
//                     (graph_scales.cpp), layout and input (graph2d_layout.cpp,
//                     graph2d_input.cpp, graph3d_input.cpp) and texts
//                     (tab_graph_texts.cpp); the dispatch hands them the input
//                     while a graph is shown
// Where the handlers below live (the steps a file's handlers share are
// nested structs, declared in the class they serve and defined there):
//   tab_core.cpp          construction; the host's table operations, whether
//                         an item may be edited, the pointer hook and whether
//                         a sheet's graphs show percents
//   tab_core_layout.cpp   views and layout (SetViewMode, LayoutControls)
//   tab_core_input.cpp    input dispatch, cursor, hint and the Tick
//   tab_core_commands.cpp DoCommand, interpolation, copy and paste
//   tab_core_texts.cpp    fitting texts, the title and sheet tab texts
#pragma once

#include "mapdata/hit_grid.h"
#include "mapeditor/core/tab_celleditor.h"
#include "mapeditor/core/tab_change.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_drag.h"
#include "mapeditor/core/tab_spin.h"
#include "mapeditor/core/tab_table.h"
#include "mapeditor/core/tab_flags.h"
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_graph.h"
#include "mapeditor/core/tab_host.h"
#include "mapeditor/core/tab_live_cursor.h"
#include "mapeditor/core/tab_popup_menu.h"
#include "mapeditor/core/tab_text.h"
#include "mapeditor/core/tab_value_steps.h"
#include "mapeditor/core/tab_zones.h"
#include "mapeditor/core/trect.h"
#include "mapdata/tsel.h"
#include "platform/tcolor.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The cursors the control switches between (the widget maps each onto a Qt
// cursor shape).
enum class TabCursor : int {
    Arrow = 0,
    IBeam = -4,
    Cross = -3,
    SizeAll = -22,
};

struct PasteField;
struct SheetTabStrip;

class TTabCore : public TabCoreFace {
public:
    static constexpr int kZoneCount = kTabZoneCount;
    static constexpr int kGlyphCount = 13;
    static constexpr int kWorkBufferSize = 1500;

    // Builds the control's state for a client area of width x height pixels
    // and the owner form's pixels per inch.
    TTabCore(int width, int height, TabCreateFlags createFlags, int ppi = 96);
    virtual ~TTabCore();
    TTabCore(const TTabCore &) = delete;
    TTabCore &operator=(const TTabCore &) = delete;

    using TextMeasure = std::function<int(const QString &text, int fontSize)>;

    // ---- host interface: tables, dimensions, selection, clamping ----
    // Returns the new table's index, or -1 when 8 tables exist.
    int AddTable(const QString &title, const QString &xName, const QString &yName,
                 const QString &dataName, int xCount, int yCount, SheetFlags sheetFlags);
    void SetTableTitle(int index, const QString &title);
    // One dimension for SetDimension, named field by field (designated
    // initializers); a field not given is off, zero or null, with a unit
    // scale, a gap of 1, one point and white. MinGap, NumericAxis and
    // MinCount to CursorStart apply to the axes only (data is numeric).
    struct Dimension {
        const char *Code = nullptr; // null keeps the text there
        const char *Unit = nullptr;
        int Min = 0;
        int Max = 0;
        double Scale = 1.0;
        int MinGap = 1;
        const StepEntry *StepTable = nullptr;
        int Editable = 0;
        bool NumericAxis = false;
        bool FullRange3D = false;
        int MinCount = 1;
        int Count = 1;
        int UseOption = 0;
        int Collapsed = 0;
        int Resizable = 0;
        int CursorStart = 0;
        int ScaleGroup = 0;
        TColor Colour = 0xFFFFFF;
        QImage *Background = nullptr;
    };
    // Sets the dimensions of table index that mask names to d.
    void SetDimension(int index, DimMask mask, const Dimension &d);
    void SelectTable(int index) override;
    // mask: 1 X, 2 Y, 4 data, 0x100 all points of the axes.
    void ValidateSheet(CSheet *sheet, DimMask mask) override;

    // ---- the sheets ----
    int SheetCount() const override { return sheetCount_; }
    int CurrentIndex() const override { return currentIndex_; }
    // The sheet shown (null before the first SelectTable); the host fills
    // the values of every sheet.
    CSheet *Current() const override { return current_; }
    CSheet &Sheet(int index) override { return sheets_[std::size_t(index)]; }
    const CSheet &Sheet(int index) const { return sheets_[std::size_t(index)]; }
    // Shows the first count tables only; with one, the first is current.
    void ShowFirstSheets(int count);

    // ---- what the host hands over ----
    const HostLine &HostLines() const override { return hostLines_; }
    void SetHostLines(const HostLine &lines) { hostLines_ = lines; }
    void SetBaseAdvance(int32_t advance) { hostLines_.BaseAdvance = advance; }
    // The main window, set by its control factory; null: no one hears.
    void SetHost(TabHost *host) { host_ = host; }
    // The host's autoscroll flag, shared by its controls (the parts read it).
    void SetAutoscroll(int *flag) { autoscroll_ = flag; }
    int PositionRef() const override { return positionRef_; }
    void SetPositionRef(int ref) { positionRef_ = ref; }
    unsigned int ClipboardFormat() const override { return clipboardFormat_; }
    void SetClipboardFormat(unsigned int format) { clipboardFormat_ = format; }
    // The glyphs belong to the host's image cache.
    const std::array<QImage *, kGlyphCount> &Glyphs() const override { return glyphs_; }
    void SetGlyph(int index, QImage *glyph) { glyphs_[std::size_t(index)] = glyph; }
    // The host ticks only active controls; nothing clears it.
    int Active() const { return active_; }

    // ---- the picture, its size and the window state the host sets ----
    // The picture: the control's size in pixels of the screen it shows on
    // (its device pixel ratio, PictureRatio; see TCanvas).
    const QImage &OffScreen() const { return offScreen_; }
    double PictureRatio() const { return pictureRatio_; }
    // A ratio (below 1 taken as 1) other than the picture's makes a new,
    // blank picture and asks for it whole.
    void SetPictureRatio(double ratio);
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // A new client size: a blank picture of it (of the picture's device
    // pixel ratio), the layout made for it and the whole picture asked for.
    virtual void SetClientSize(int width, int height);
    int Focused() const override { return focused_; }
    void SetFocused(int focused) { focused_ = focused; }
    // Asks for the parts of the picture to be rebuilt at the next tick; the
    // picture drawn clears the request.
    void RequestRedraw(RedrawFlags what = RedrawFlag::Picture) override { redrawRequest_ |= what; }
    void ClearRedrawRequest()
    {
        redrawRequest_ = {};
        redrawAreas_.clear();
    }
    // Hooks the widget overrides that the host and the tests call too.
    virtual void PaintNow() {}                  // copy the picture and the caret to the screen now

    // ---- the parts the host reaches ----
    // The 2-D and 3-D graphs (tab_graph.h): their layout, scales and input;
    // the dispatch calls their handlers while a graph is shown.
    TTabGraph &Graph() override { return graph_; }
    // The table view (tab_table.h): its layout, hit grids, cursor and input;
    // the dispatch calls its handlers while the table is shown.
    TabTableView &Table() override { return table_; }
    // Hot zones and scroll bars (tab_zones.h).
    TabZones &Zones() override { return zones_; }
    // The cell editor (tab_celleditor.h).
    TabCellEditor &Editor() override { return editor_; }
    const TabCellEditor &Editor() const { return editor_; }
    // The change bracket (tab_change.h).
    TabChangeBracket &Change() override { return change_; }
    const TabChangeBracket &Change() const { return change_; }
    // The live cursor (tab_live_cursor.h).
    TabLiveCursor &LiveCursor() { return liveCursor_; }
    // Value steps (tab_value_steps.h).
    TabValueSteps &ValueSteps() override { return valueSteps_; }

    // ---- views, commands and the tick ----
    void LayoutControls();
    TabViews SetViewMode(TabViews mask) override;
    // Runs a command.
    int DoCommand(TabCommand code) override;
    void Tick();
    // The tick of a control whose page is not shown in a shown window: only
    // what goes on out of sight (the language it is laid out in, a change
    // waiting to be recorded), the rest is left to the moment its page is
    // shown (CatchUpOutOfSight).
    void TickOutOfSight();
    // Brings up to date what the ticks left while the control's page was
    // not shown (the page is being shown).
    void CatchUpOutOfSight();

    // ---- what the widget uses ----
    // The picture being drawn and what it shows.
    int Rendering() const { return rendering_; }
    const RedrawFlags &RedrawRequest() const override { return redrawRequest_; }
    // The areas of a redraw of RedrawFlag::Areas, in client pixels.
    const std::vector<TRect> &RedrawAreas() const { return redrawAreas_; }
    const TabCreateFlags &CreateFlags() const override { return createFlags_; }
    const TabViews &ShownViews() const override { return shownViews_; }
    const std::vector<int32_t> &WorkBuffer() const override { return workBuffer_; }
    const std::array<TColor, 11> &Colours() const override { return colours_; }
    TColor Color() const override { return color_; }
    int BaseFontSize() const override { return baseFontSize_; }
    // What the pointer is over, as the handlers find it.
    const TabHover &Hover() const override { return hover_; }
    // The modifier keys and mouse buttons of the input being handled
    // (KeyShift | KeyCtrl | KeyLButton | KeyRButton): the widget hands over
    // each event's own before it calls a handler, and the handlers read
    // Shift and Ctrl from here (Pointer().ShiftDown, CtrlDown). Nothing
    // else changes them, the tick included.
    void SetKeyState(int state);
    const TabPointer &Pointer() const override { return pointer_; }
    // Pixel width of a text at a font size. The widget installs a measurer
    // over its font; without one a font-free estimate is used, so that the
    // core runs without a GUI application.
    void SetTextMeasure(TextMeasure measure) { measureText_ = std::move(measure); }
    int ShowHint() const { return showHint_; }
    // The parts it draws.
    const TTabGraph &Graph() const override { return graph_; }
    const TabTableView &Table() const override { return table_; }
    // The in-table +/- buttons (tab_spin.h).
    TabSpinButtons &Spin() override { return spin_; }
    // A drag in the table (tab_drag.h).
    TabTableDrag &Drag() override { return drag_; }
    // The popup menu (tab_popup_menu.h).
    TabPopupMenu &Popup() override { return popup_; }
    const TabLiveCursor &LiveCursor() const { return liveCursor_; }
    // The graphs use both axes of the current sheet, or only the one of a
    // sheet whose other axis is collapsed (the picture does it before the
    // graphs are drawn).
    void UseSheetAxes();
    // Its input.
    void SetMousePos(int x, int y);
    void LButtonDown();
    void LButtonUp();
    int KeyDown(int virtualKey, int character);
    // Texts of the picture, in the fonts of the measuring hooks: the table
    // view, the graphs and the hot zones lay theirs out with the face's
    // fitting steps, the control its title and sheet tabs; the drawing draws
    // them from these records.
    // The title line of a control with one table and a title line; false
    // when there is none.
    bool TitleText(TabText &text);
    // The whole title where the title line shows it cut and (x, y) lies on
    // it; empty elsewhere.
    QString CutTitleUnder(int x, int y);
    // The captions of the sheet tabs that are drawn.
    std::vector<TabText> SheetTabTexts();

protected:
    // Hooks the widget overrides; the core's own forms need no window.
    virtual void FocusControl() { focused_ = 1; } // give the control the focus
    virtual void ApplyCursor() {}               // CursorId changed
    virtual void ApplyHint() {}                 // Hint or ShowHint changed
    virtual void ShowPopupMenu(int x, int y) { (void)x; (void)y; } // at a client point
    void Render() override;                      // rebuild the picture (the core only clears the request)
    // Whether a picture drawn now would be seen: false while the control
    // sits on a hidden page. The tick keeps a redraw request of a control
    // out of sight until it is shown.
    virtual bool OnScreen() const { return true; }
    // Whether the page the control sits on is shown (the control itself may
    // be hidden): off a shown page the tick leaves the live cursor and the
    // corner buttons until the page is shown (CatchUpOutOfSight).
    virtual bool PageShown() const { return true; }
    // Puts the system pointer at a client position; true only when it really
    // moved there. The core has no pointer; the widget overrides this.
    bool MovePointerTo(int clientX, int clientY) override;

    // The widget's side: its colour, the picture it draws and the bracket
    // around drawing it.
    void SetColor(TColor colour) { color_ = colour; }
    QImage &OffScreenImage() { return offScreen_; }
    void SetRendering(int rendering) { rendering_ = rendering; }

    // The widget's events (the host and the tests use the ones above) and
    // the window state it applies: focus, cursor and hint.
    void TakeFocus();
    void FocusIn();
    void FocusOut();
    void RButtonDown();
    void RButtonUp();
    void LButtonDblClk();
    void MouseWheelMessage(int delta); // the message form: swallowed while a button is held
    int KeyState() const override { return keyState_; }
    int TabStop() const { return tabStop_; }
    TabCursor CursorId() const { return cursorId_; }
    const QString &Hint() const { return hint_; }

private:
    // The sheet tabs' widths are their captions' widths (tab_core_texts.cpp).
    friend SheetTabStrip SheetTabWidths(const TTabCore &tab);

    // Pixel width of a text at a font size, by the measurer installed
    // (SetTextMeasure) or the font-free estimate.
    int TextWidth(const QString &text, int fontSize) const;

    // Laid out again, and drawn, in a language switched to since the last tick.
    void FollowLanguage();

    // The handlers' own steps.
    void MouseWheel(int delta);
    int HandleCommonKey(int key);
    void UpdateCursor() override;
    void UpdateHint();
    // Whether the view-switch glyph area contains the mouse (no hot-zone row).
    bool OverViewSwitchGlyph() const;
    void Interpolate();           // command 101
    void CopySelection();         // command 0
    void CopyTable();             // command 1
    void Paste();                 // command 2
    void CopyGraph();             // command 40
    void PasteIntoEditor(const QString &text);
    void PasteIntoTable(const QString &text);
    // The cells of the table's own copy as plain text, each into its cell.
    void PasteOwnTable(const std::vector<PasteField> &cells);
    void PasteSheet(const QString &sheetText);

    // What only the parts need of the control (tab_core_face.h).
    void MakeCurrent(int index) override;
    int Ppi() const override { return ppi_; }
    const TabViews &ViewMode() const override { return viewMode_; }
    int TickCount() const override { return tickCount_; }
    int ProbeClipboardFormats() override { return 0; }
    int MeasureStyledWidth(const QString &text, int fontSize, bool bold, bool italic = false) override;
    int MeasureStyledHeight(int fontSize, bool bold) override;
    void RequestRedrawOf(const TRect &area) override;
    void MouseMove() override;
    int AllowedViewCount() const override;
    bool ItemEditable(int column, int row) const override;
    int FitFontSize(const QString &text, int size, bool bold, bool italic, int width, int height) override;
    void FitWord(QString &text, int &size, bool bold, int width, int height) override;
    TabPointer &PointerState() override { return pointer_; }
    int *Autoscroll() const override { return autoscroll_; }
    TabHover &HoverState() override { return hover_; }
    void SetTabStop(int tabStop) override { tabStop_ = tabStop; }
    HostLine &HostLineState() override { return hostLines_; }
    std::vector<int32_t> &WorkBufferState() override { return workBuffer_; }
    TabHost *Host() const override { return host_; }
    void NotifyHostChanged() override { NotifyTabChanged(this); }
    void NotifyHostChangeWaiting() override { NotifyTabChangeWaiting(this); }

    // ---- state (in the order of the control's data model) ----
    QImage offScreen_; // 32-bit picture of the whole control; Render draws, Paint copies
    double pictureRatio_ = 1.0;
    int rendering_ = 0;
    RedrawFlags redrawRequest_;
    std::vector<TRect> redrawAreas_;
    int lastLanguage_ = 0;
    int ppi_ = 96;
    TTabGraph graph_{*this};
    TabViews viewMode_ = TabView::Table;
    TabViews shownViews_ = TabView::Table;
    TabPointer pointer_;
    std::array<QImage *, kGlyphCount> glyphs_{}; // belong to the image cache
    int tickCount_ = 0;
    bool outOfSightBehind_ = false; // ticks left the live cursor and corner buttons behind
    unsigned int clipboardFormat_ = 0;
    TabCreateFlags createFlags_;
    int sheetCount_ = 0;
    int currentIndex_ = -1;
    int previousIndex_ = 0;
    std::array<CSheet, kMaxSheets> sheets_;
    CSheet *current_ = nullptr;
    std::vector<int32_t> workBuffer_; // kWorkBufferSize entries
    HostLine hostLines_;
    int positionRef_ = 0;
    std::array<TColor, 11> colours_{};
    TabHover hover_;
    int *autoscroll_ = nullptr; // points to the host's TabAutoscroll flag, shared by its controls
    TabHost *host_ = nullptr;   // the main window, set by its control factory; null: no one hears

    // ---- control-wide state not in the table above ----
    int active_ = 1;  // the host ticks only active controls; nothing clears it
    int width_ = 0;   // client size; the widget keeps them in step with its size
    int height_ = 0;

    TextMeasure measureText_;

    // Window state that the handlers read and write; the widget keeps it in
    // step with Qt (focus, buttons, keys) and applies cursor and hint.
    int focused_ = 0;        // the control has the keyboard focus
    int tabStop_ = 1;        // the control is reached by the focus chain
    int keyState_ = 0;       // keyboard and mouse state: KeyShift | KeyCtrl | KeyLButton | KeyRButton
    TabCursor cursorId_ = TabCursor::Arrow; // the control's cursor property
    QString hint_;           // the control's hint text
    int showHint_ = 0;       // hints are on
    TColor color_ = tc::clBtnFace; // the control's own colour
    int baseFontSize_ = 8;   // the canvas font size on entry to a render

    TabCellEditor editor_{*this};
    TabSpinButtons spin_;
    TabTableDrag drag_;
    TabChangeBracket change_{*this};
    TabZones zones_{*this};
    TabTableView table_{*this};
    TabPopupMenu popup_{*this};
    TabLiveCursor liveCursor_{*this};
    TabValueSteps valueSteps_{*this};
};

// The box of a shown sheet tab on the strip at the top of the control, in
// client pixels: the current tab stands two pixels wider on either side and
// two lower than the others.
struct SheetTabBox {
    int Index = 0; // the sheet
    int Left = 0;
    int Right = 0;
    int Bottom = 0;
    bool Current = false;
    int FontSize = 9; // of its caption
};
// The boxes of the shown sheet tabs from left to right; none while the
// control has fewer than two sheets.
std::vector<SheetTabBox> SheetTabBoxes(const TTabCore &tab);

// The widths of the shown sheet tabs (by sheet, from left to right) and the
// font size of their captions. A tab is as wide as the widest of its
// caption's four languages (TabWidth) while the tabs together fit the
// control's width; else each is as wide as its caption in the language
// shown, at the largest size from 9 down to 7 points at which they fit
// (at 7 points with narrower margins, and shared out as a last resort).
struct SheetTabStrip {
    int FontSize = 9;
    std::vector<std::pair<int, int>> Tabs; // sheet index, width
};
SheetTabStrip SheetTabWidths(const TTabCore &tab);
