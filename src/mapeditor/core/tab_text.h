// One text of the control's picture as the views lay it out: what it says,
// the font it is drawn in, where it stands and the room it was given. The
// views draw from these records, and tests read them to check that every
// text has its room.
#pragma once

#include "mapeditor/core/trect.h"
#include "platform/tcolor.h"

#include <QString>

namespace tabtext {
enum class Kind : int {
    None = 0,       // none given
    Cell = 1,       // a value cell
    XHead,          // an X value (row -1)
    YHead,          // a Y value (column -1)
    XName,          // the X name in the corner
    YName,          // the Y name in the corner
    ColumnName,     // the data name over the single column of a collapsed X axis
    RowName,        // the data name left of the single row of a collapsed Y axis
    PointCount,     // "(n)" of a resizable axis
    Title,          // the title line
    HorizontalTick, // a tick label under the 2-D plot
    ValueTick,      // a tick label beside the 2-D plot
    CurveLabel,     // the name of a curve left of the 2-D plot
    AxisName,       // the name box at the end of a 3-D axis
    SheetTab,       // the caption of a sheet tab
    ZoneCaption,    // the caption of a button of the control
};
} // namespace tabtext

// Font sizes below this are not used for words: a word that does not fit at
// this size is abbreviated instead. Numbers are never abbreviated.
constexpr int kMinTextFontSize = 6;

struct TabText {
    tabtext::Kind Kind = tabtext::Kind::None;
    int Column = -2; // the item shown: a cell, an X head (row -1), a Y head (column -1)
    int Row = -2;
    QString Text;
    int FontSize = 8;
    bool Bold = false;
    bool Italic = false;
    int Orientation = 0; // tenths of a degree, counter-clockwise
    TColor Colour = 0x000000;
    int X = 0; // where the text is drawn from (its top-left corner before rotation)
    int Y = 0;
    TRect Box;  // the pixels the text covers
    TRect Room; // the space it has to stay in
    // It runs out of its room over its neighbour and is drawn on a ground of
    // its item's colour.
    bool OwnGround = false;

    bool Fits() const
    {
        return Box.Left >= Room.Left && Box.Top >= Room.Top && Box.Right <= Room.Right &&
               Box.Bottom <= Room.Bottom;
    }
};

// How far two boxes run into each other: the smaller of the horizontal and
// vertical overlap in pixels, 0 when they do not touch.
inline int BoxOverlap(const TRect &a, const TRect &b)
{
    const int w = (a.Right < b.Right ? a.Right : b.Right) - (a.Left > b.Left ? a.Left : b.Left);
    const int h = (a.Bottom < b.Bottom ? a.Bottom : b.Bottom) - (a.Top > b.Top ? a.Top : b.Top);
    if (w <= 0 || h <= 0)
        return 0;
    return w < h ? w : h;
}

// The mark a word abbreviated to fit its box ends with.
inline const QString kEllipsis = QStringLiteral("\u2026");

// Steps the control, its table view and its graphs share while laying out
// their texts.
namespace tabtext {
inline TRect Rect(int left, int top, int right, int bottom)
{
    return TRect{left, top, right, bottom};
}

// Whether two boxes share a pixel.
inline bool Meet(const TRect &a, const TRect &b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The text's box when drawn from (x, y) unrotated.
inline void PlaceAt(TabText &t, int x, int y, int w, int h)
{
    t.X = x;
    t.Y = y;
    t.Box = Rect(x, y, x + w, y + h);
}
} // namespace tabtext
