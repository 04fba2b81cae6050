// The table view of a map editor control: its hit grids (the shown cells
// and heads, and every cell of the sheet), its layout inside the control,
// the +/- buttons placed by the hovered item, scrolling and the table
// cursor, its texts, inserting and deleting rows and columns, and the
// table's mouse and keys, which the control's dispatch hands it while the
// table is shown. It works over its control's sheets, pointer, editor and
// redraw requests.
#pragma once

#include "mapdata/hit_grid.h"
#include "mapeditor/core/tab_text.h"
#include "mapeditor/core/trect.h"
#include "platform/tcolor.h"

#include <vector>

class TabCoreFace;

// Where the table view lies in the control, as LayoutControls and
// LayoutTable place it.
struct TabTableLayout {
    int ShownColumns = 0; // columns and rows shown for the current sheet
    int ShownRows = 0;
    int Margin = 10;
    int MarginLeft = 0; // margins around the table
    int MarginTop = 0;
    int MarginRight = 0;
    int MarginBottom = 0;
    int BandSize = 0; // the band between the value heads and the cells
    int TableLeft = 0;
    int TableTop = 0;
    int HeadColumnWidth = 0; // the column of Y values
    int HeadRowHeight = 0;   // the row of X values
    int CellsLeft = 0;       // the first visible value cell
    int CellsTop = 0;
    float ColumnWidth = 0.0f; // pixels per value column and row
    float RowHeight = 0.0f;
};

// A ring the table view draws round a live item: the live cell and its two
// heads, or a live temperature row's cell. The ring lies inside Box, in
// Colour; the text of the item (TextKind at Column, Row) decides its shape.
struct TabLiveRing {
    TRect Box;
    TColor Colour = 0;
    tabtext::Kind TextKind = tabtext::Kind::None;
    int Column = -2;
    int Row = -2;
};

class TabTableView {
public:
    explicit TabTableView(TabCoreFace &core) : core_(core) {}
    TabTableView(const TabTableView &) = delete;
    TabTableView &operator=(const TabTableView &) = delete;

    // Columns and rows of cells the view shows at most; the host sets them.
    int VisibleColumns() const { return visibleColumns_; }
    int VisibleRows() const { return visibleRows_; }
    void SetVisibleCells(int columns, int rows)
    {
        visibleColumns_ = columns;
        visibleRows_ = rows;
    }
    const TabTableLayout &Layout() const { return layout_; }
    // The control places the view (its margins and head sizes) and sizes its
    // cells; LayoutTable lays it out from there.
    void SetLayout(const TabTableLayout &layout) { layout_ = layout; }

    // The shown cells and heads as LayoutTable leaves them, and every cell of
    // the current sheet on the same grid.
    const HitGrid &TableHits() const { return tableHits_; }
    // Hit-tests a client point against the items (HitGrid::HitTestAll); the
    // column and row hit are then in TableHits().
    int HitTestItems(int x, int y) { return tableHits_.HitTestAll(x, y); }
    const HitGrid &FullHitGrid() const { return fullHitGrid_; }

    // Layout (tab_layout.cpp): the table's place, cell sizes and hit grids;
    // the +/- buttons beside an item.
    void LayoutTable();
    void PlaceSpinButtons(int column, int row);

    // Scrolling and the table cursor (tab_celledit.cpp).
    void ScrollBy(int dx, int dy);
    int GetCursorCell(int &column, int &row);
    int MoveCursorCell(int dx, int dy, int extend);
    void ApplySelection();

    // The table's mouse (tab_table_input.cpp).
    void TableMouseMove();
    int TableMouseDown();
    int TableMouseUp();
    int TableRightDown();
    int TableDblClick();
    // The frame of the pending bounds in pixels (false when none is shown).
    // The hover tests use the edges unclipped (clip false).
    bool SelectionFrame(int c0, int r0, int c1, int r1, int &left, int &top, int &right,
                        int &bottom, int cut[4], bool clip = true) const;

    // Its texts (tab_texts.cpp), in the control's fonts. Fills the control's
    // work buffer with the interpolation preview of the selection rectangle;
    // true when the preview is shown.
    bool FillTablePreview();
    // The rings round the live items of the current sheet, as the table
    // view draws them now (tab_live_cursor.cpp).
    std::vector<TabLiveRing> LiveRings() const;

    // The space the text of a cell or head of the current sheet stays in
    // (column -1: a Y head, row -1: an X head): inside its grid lines and two
    // pixels clear of the next column's text.
    TRect ItemTextRoom(int column, int row) const;
    // A text of the item the +/- buttons stand in, laid out for its room,
    // makes way for them; tail: pixels it needs after its end (the editor's
    // caret). It keeps its size and moves left beside them while it fits
    // there, else it is one size smaller, centred left of them; when even
    // that is too wide it ends beside them and runs out of its room to the
    // left, on a ground of its own (TabText::OwnGround).
    void MakeWayForSpinButtons(TabText &t, int tail = 0) const;
    // Every text of the view: cells, heads, dimension names and point
    // counts, in the fonts they are drawn in. preview: the interpolation
    // preview in the work buffer is shown.
    std::vector<TabText> TableTexts(bool preview);

    // Rows and columns of the current table (tab_table_insert.cpp); axis 0 rows
    // (Y), 1 columns (X). A new one takes the means of its neighbours; a
    // table that leads a link group repeats each change on its followers.
    void InsertRowCol(int axis, int position);
    void DeleteAt(int axis, int position);
    void DeleteSelected(int axis);
    // The row (axis 0) or column (axis 1) boundary nearest to the point the
    // popup menu was opened at, in 0..Count (tab_table_layout.cpp).
    int PopupInsertPosition(int axis) const;

    // Scrolls so that an item, or the cursor, is shown.
    void EnsureVisible(int column, int row);
    void EnsureCursorVisible();
    // The table's wheel and keys (tab_table_keys.cpp), from the control's dispatch.
    int TableWheel(int dir);
    int TableKey(int key);

private:
    void BuildTableHitGrid();
    // Width of the widest cell or X head of the current sheet's shown
    // columns in its own font size.
    int WidestColumnText();

    // The steps the mouse handlers share (tab_table_input.cpp).
    struct TableMouseSteps;

    TabCoreFace &core_;
    int visibleColumns_ = 15;
    int visibleRows_ = 10;
    TabTableLayout layout_;
    HitGrid tableHits_;
    HitGrid fullHitGrid_;
    int linkDepth_ = 0; // nesting of link-group repeats (guards cyclic groups)
};
