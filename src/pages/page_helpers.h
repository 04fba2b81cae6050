// Small building blocks several pages share: the step tables of the common
// map axes, the making of a page's map control, the plain group boxes and
// labels the pages place by hand, and fitting captions to their texts.
#pragma once

#include "mapdata/sheet.h"
#include "mapeditor/core/tab_flags.h"

#include <QString>

class QGroupBox;
class QLabel;
class QWidget;
class TPages;
class TTab;
enum class PageMap : int;

// Step tables of the map axes in display units: span threshold, rounding
// step, grid step, spare, label step; a row with grid step 0 ends a table.
namespace steps {

// Engine speed (the RPM axis of the throttle/speed maps).
inline constexpr StepEntry kRpm[] = {
    {4000, 2000, 1000, 200, 1000},
    {10000, 2000, 1000, 500, 1000},
    {25000, 2000, 1000, 1000, 2000},
    {0, 0, 0, 0, 0},
};
// Advance in degrees over a small range.
inline constexpr StepEntry kAdvance[] = {
    {10, 5, 1, 1, 2},
    {30, 5, 5, 5, 5},
    {0, 0, 0, 0, 0},
};
// Percentages, up to several hundred.
inline constexpr StepEntry kPercent[] = {
    {10, 5, 1, 1, 2},
    {30, 5, 5, 5, 5},
    {100, 20, 10, 5, 20},
    {500, 100, 50, 25, 100},
    {0, 0, 0, 0, 0},
};
// Values from a few units up to about a thousand (time, AFR, pressure).
inline constexpr StepEntry kWideRange[] = {
    {10, 2, 1, 1, 2},
    {100, 20, 20, 20, 20},
    {500, 100, 100, 100, 100},
    {1000, 200, 200, 200, 200},
    {0, 0, 0, 0, 0},
};
// Temperatures in °C.
inline constexpr StepEntry kTemperature[] = {
    {100, 10, 10, 10, 20},
    {0, 0, 0, 0, 0},
};
// Sensor voltages in V.
inline constexpr StepEntry kVoltage[] = {
    {2, 1, 0.2, 0.2, 1},
    {5, 1, 0.5, 0.5, 1},
    {0, 0, 0, 0, 0},
};

} // namespace steps

// The map control that fills the top of a page: made by the pages' host at
// width x height with the create flags on the sheet, put in the pages' slot
// for map, named, placed at the sheet's top left and shown. Null (the slot
// too) when the host makes none.
TTab *CreateSheetTab(TPages &pages, PageMap map, QWidget *sheet, int width, int height, TabCreateFlags flags,
                     const QString &name);

// A group box with that name and caption at x/y, w x h on the parent; shown
// at once when show is set (for a parent that is already on screen).
QGroupBox *NewGroupBox(QWidget *parent, const char *name, const char *caption, int x, int y,
                       int w, int h, bool show = false);
// The same with the English caption of the name's caption row.
QGroupBox *NewGroupBox(QWidget *parent, const char *name, int x, int y, int w, int h, bool show = false);

// A caption label sized to its text; it shows what lies under it (the
// sheet, a group box's face) until a live mark gives it a colour.
QLabel *NewCaptionLabel(QWidget *parent, const QString &name, const QString &caption, int x, int y);

// Gives every text on a page sheet the room it needs (see
// platform::FitControls), inside the sheet's client size. Labels marked with
// the "liveText" property keep their size unless they carry "fitTexts".
void FitCaptionControls(QWidget *sheet);
