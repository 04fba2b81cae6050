// The typed codes of the map editor control: how a control is made, which
// views it shows and what a redraw must do. Each is a set of flags (QFlags),
// so that a set of one kind cannot be given where another is asked for (the
// dimension masks are the tables' own: DimMask in mapdata/sheet.h).
#pragma once

#include <QFlags>

// Creation flags of a control (TTabCore::CreateFlags).
enum class CreateFlag : int {
    None = 0,
    HotZones = 0x1,
    TableView = 0x10,
    Graph2D = 0x20,
    Graph3D = 0x40,
    TitleLine = 0x100,
    PositionButtons = 0x1000,
    // Hot zones and all three views: the parameter pages' map editors.
    AllViews = HotZones | TableView | Graph2D | Graph3D, // 0x71
};
Q_DECLARE_FLAGS(TabCreateFlags, CreateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TabCreateFlags)

// The views, as bits of ViewMode (the chosen one), ShownViews (those drawn
// now) and a SetViewMode mask.
enum class TabView : int {
    None = 0,
    Table = 1,
    Graph2D = 2,
    Graph3D = 4,
    Graphs = Graph2D | Graph3D,
};
Q_DECLARE_FLAGS(TabViews, TabView)
Q_DECLARE_OPERATORS_FOR_FLAGS(TabViews)

// What a pending redraw of a control must do.
enum class RedrawFlag : int {
    None = 0,
    Picture = 1, // render the picture again
    Scales = 2,  // values, axes or view changed: graphs recompute scales and layout
    // Only the areas asked for with it changed (the live marks moved): the
    // table view draws them again and keeps the rest of the picture; any
    // other view, or Picture with it, draws the whole picture.
    Areas = 4,
};
Q_DECLARE_FLAGS(RedrawFlags, RedrawFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(RedrawFlags)
