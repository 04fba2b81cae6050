// Opening the external monitor: which layout it shows (the last one, one
// chosen in the load dialog, a built-in one, the empty one), placed on a
// display and shown; and placing a window's bounds on the displays.
#pragma once

#include "extmonitor/core/mon_builtin.h"

#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QWidget;
class TFormEM;

// What opening the monitor needs of the main window.
struct ExtMonOpenContext {
    // The monitor is to be shown at start; cleared by every opening.
    int &ExtMonVisible;
    // A layout has been loaded or built in this run.
    int &MonitorLayoutLoaded;
    // The data folder's "monitor.ini".
    QString MonitorIniPath;
    // The main window's link-lost label's visibility; the caption follows it.
    const bool *LabelSpojeniVisible = nullptr;
    // Enables the main menu's "store monitor" item.
    std::function<void()> EnableMenuMonitorStore;
};

// What OpenExternalMonitor brings on screen. A built-in layout's mode is its
// number (LoadBuiltInMonitorSet) negated.
enum MonitorOpening : int {
    MonOpenLastLayout = 0, // the last layout (read from "monitor.ini" once per run)
    MonOpenLoadDialog = 1, // the layout chosen in the load dialog
    MonOpenBuiltIn1 = -1,  // the built-in layouts
    MonOpenBuiltIn2 = -2,
    MonOpenBuiltIn3 = -3,
    MonOpenEmptyLayout = -kEmptyMonitorSet, // the empty layout, in edit mode
};

// Brings the monitor on screen as mode (a MonitorOpening) says; other modes
// only take the label and the logo.
void OpenExternalMonitor(TFormEM &form, ExtMonOpenContext &ctx, int mode);

// A layout just read: placed on a display while it still loads, shown, and
// in read-only mode scaled to the window at once (the read left the scale as
// it was).
void ShowLoadedLayout(TFormEM &form);
// A layout just read in edit mode: placed while it still loads (so that
// placing changes no reference size), then edited at its own size, its frame
// on the screen.
void ShowLoadedLayoutForEditing(TFormEM &form);

// Moves a rectangle {left, top, left + width, top + height} onto the display
// that needs the least movement; form is not used.
void PlaceRectOnScreen(QWidget *form, QRect &rect);
// The same for a window's outer bounds, applied as Left, Width, Top, Height.
void FitFormToScreen(QWidget *form);
// The full bounds of each display, in the system's order.
std::vector<QRect> DisplayBounds();
