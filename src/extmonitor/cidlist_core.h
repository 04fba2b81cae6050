// The live-value picker's list without its widget: the tree, the focused
// row, scrolling, the mouse and keyboard handling and the drawing of the
// whole list into its off-screen picture. The widget (TCIDList) feeds it
// events, tells it about the input focus and copies the picture to screen.
#pragma once

#include "extmonitor/core/cidlist_model.h"
#include "platform/key_codes.h"
#include "platform/tcolor.h"

#include <QImage>
#include <QString>

#include <array>

class TCanvas;

// Mouse messages the list reacts to.
enum class CIDMouseMessage : int {
    Move = 512,
    LeftDown = 513,
    LeftUp = 514,
    LeftDouble = 515,
    Wheel = 522,
};

// The vertical scroll bar beside the list as the list sees it. Max is the
// highest position the bar offers, that is the first row of the last page;
// SetPosition holds Position within Min .. Max.
class CIDScrollBarState {
public:
    int Min() const { return min_; }
    int Max() const { return max_; }
    int PageSize() const { return pageSize_; }
    int Position() const { return position_; }
    int SmallChange() const { return smallChange_; }
    int LargeChange() const { return largeChange_; }
    bool Enabled() const { return enabled_; }

    void SetPosition(int p);
    // The bar for a list of rows visible rows of which page fit at once,
    // scrolled to scrollTop; disabled at position 0 when there are none.
    void Fit(int rows, int page, int scrollTop);

private:
    int min_ = 0;
    int max_ = 0;
    int pageSize_ = 0;
    int position_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    bool enabled_ = true;
};

class CIDListCore {
public:
    // The off-screen picture's size; the list is never made larger.
    static constexpr int kOffScreenWidth = 600;
    static constexpr int kOffScreenHeight = 800;

    // Builds the tree from the live-value table.
    CIDListCore();
    // Builds the tree from the given rows (row 0 skipped).
    CIDListCore(const LiveValueDef *rows, int count);
    virtual ~CIDListCore();
    CIDListCore(const CIDListCore &) = delete;
    CIDListCore &operator=(const CIDListCore &) = delete;

    // The list's size; held to 0 .. the off-screen size. Sets Dirty and the
    // geometry that follows from it (RowRight, RowsHeight).
    void SetListSize(int width, int height);

    // The mouse: x, y in the list; wheelDelta for Wheel; buttonHeld when
    // the left or the right button is down. Returns 1 for a wheel message
    // (handled), else 0.
    int HandleMouse(CIDMouseMessage message, int x, int y, int wheelDelta = 0, bool buttonHeld = false);
    void PointerAt(int x, int y);
    void ClickAt();
    // The keys the list acts on: the arrows, Page Up and Down, Home, End,
    // Insert, Delete and Space.
    static bool IsListKey(Key key);
    // The list's keys act, every other one is ignored. Returns whether the
    // key is one of the list's keys.
    bool HandleKey(Key key);
    void Wheel(int delta);
    void UpdateScrollBar();
    // The picker's 100 ms tick: a moved scroll bar scrolls the list (and
    // the list takes the focus); then the list is redrawn when dirty. The
    // list is redrawn only here.
    void Tick();
    // Draws the whole list into OffScreen and presents it.
    void Redraw();
    // Draws the whole list into OffScreen, at the screen's ratio.
    void DrawPicture();
    // The whole list, and its rows alone, drawn into a canvas.
    void Draw(TCanvas &canvas);
    void DrawRows(TCanvas &canvas);

    // The input focus, as the widget knows it.
    virtual bool HasInputFocus() const { return focus_; }
    // Takes the input focus when the list does not have it and can take it.
    virtual void TakeFocus() { focus_ = true; }
    // The scroll bar state changed: the widget mirrors it on its bar.
    virtual void ScrollBarChanged() {}
    // OffScreen was redrawn: the widget copies it to the screen.
    virtual void Present() {}
    // The device pixel ratio of the screen the list shows on (1 without
    // one); OffScreen is drawn at it.
    virtual double ScreenRatio() const { return 1.0; }

    // For a list without a widget (tests): its input focus.
    void SetFocusFlag(bool on) { focus_ = on; }

    // Geometry of the visible row numbered k at depth d.
    int RowTop(int k) const { return firstRowTop_ + (k - scrollTop_) * rowHeight_; }
    static int RowIndent(int depth) { return 10 + 10 * depth; }
    int BoxCentreX(int depth, int column) const;
    static int BoxCentreY(int rowTop) { return rowTop + 9; }

    // The tree the list shows; its rows keep their ticks and expanded
    // state between showings.
    CIDNode &Root() { return root_; }
    const CIDNode &Root() const { return root_; }
    // The row the keys act on (null: none).
    CIDNode *FocusedNode() const { return focusedNode_; }
    // Puts the focus on row (null: none) and marks the list for redrawing.
    void SetFocusedNode(CIDNode *row);

    // The list needs redrawing at the next tick.
    int Dirty() const { return dirty_; }
    void MarkDirty() { dirty_ = 1; }

    // The whole list as last drawn, kOffScreenWidth x kOffScreenHeight of
    // the list's pixels at PictureRatio (see TCanvas).
    const QImage &OffScreen() const { return offScreen_; }
    double PictureRatio() const { return offScreen_.devicePixelRatio(); }
    // A ratio (below 1 taken as 1) other than the picture's makes a new
    // picture and marks the list for redrawing.
    void SetPictureRatio(double ratio);
    // The tick marks drawn in the boxes (not owned; none: empty boxes).
    void SetTickBitmaps(const QImage *check, const QImage *partial);
    const QImage *CheckBitmap() const { return checkBitmap_; }
    const QImage *PartialBitmap() const { return partialBitmap_; }

    // The scroll bar as the list keeps it, and the user's move of the bar
    // (the list follows at the next tick).
    const CIDScrollBarState &ScrollBar() const { return scrollBar_; }
    void ScrollBarMoved(int position) { scrollBar_.SetPosition(position); }
    // The first visible row shown at the top.
    int ScrollTop() const { return scrollTop_; }

    // The pointer as the last mouse message left it.
    int PointerX() const { return pointerX_; }
    int PointerY() const { return pointerY_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The control's colour (the dialog's face).
    TColor Color() const { return color_; }
    int HeaderHeight() const { return headerHeight_; }
    int RowHeight() const { return rowHeight_; }
    int FirstRowTop() const { return firstRowTop_; }
    int RowRight() const { return rowRight_; }
    int RowsHeight() const { return rowsHeight_; }
    const std::array<QString, kCIDColumns> &Titles() const { return titles_; }
    const std::array<int, kCIDColumns> &ColumnWidth() const { return columnWidth_; }

private:
    void Init();
    int PageRows() const;

    QImage offScreen_;
    int dirty_ = 0;
    int pointerX_ = 0;
    int pointerY_ = 0;
    int rowRight_ = 0;
    int rowsHeight_ = 0;
    int firstRowTop_ = 0;
    int scrollTop_ = 0;
    int rowHeight_ = 18;
    CIDScrollBarState scrollBar_;
    int headerHeight_ = 20;
    CIDNode *focusedNode_ = nullptr;
    std::array<QString, kCIDColumns> titles_;
    std::array<int, kCIDColumns> columnWidth_{};
    const QImage *checkBitmap_ = nullptr;
    const QImage *partialBitmap_ = nullptr;
    CIDNode root_;
    int width_ = 0;
    int height_ = 0;
    TColor color_ = tc::clBtnFace;
    bool focus_ = false;
};
