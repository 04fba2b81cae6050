#pragma once
// The table view's measures of the current sheet, which its drawing and its
// text layout both work from: pixels per column and row, the head sizes, the
// points shown and which axis is collapsed to its cursor point. They are
// taken over the control's face, which the control and its parts share.
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_table.h"

#include <algorithm>

struct TableMetrics {
    const CSheet &s;
    double cw, rh;      // pixels per column and row
    int xCount, yCount; // the sheet's points, clamped to the table's bounds
    bool xc, yc;        // X or Y collapsed to its cursor point
    int HC, HR;         // head column width, head row height

    explicit TableMetrics(const TabCoreFace &t)
        : s(*t.Current())
        , cw(t.Table().Layout().ColumnWidth)
        , rh(t.Table().Layout().RowHeight)
        , xCount(std::clamp(s.X().Count(), 0, kMaxColumns))
        , yCount(std::clamp(s.Y().Count(), 0, kMaxRows))
        , xc(s.X().Collapsed() != 0)
        , yc(s.Y().Collapsed() != 0)
        , HC(t.Table().Layout().HeadColumnWidth)
        , HR(t.Table().Layout().HeadRowHeight)
    {
    }
    // The X and the Y point shown in column i and row j.
    int XIndex(int i) const { return xc ? s.X().CursorIndex() : s.X().FirstVisible() + i; }
    int YIndex(int j) const { return yc ? s.Y().CursorIndex() : s.Y().FirstVisible() + j; }
};
