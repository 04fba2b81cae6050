// Where the main window goes on the screens: its stored bounds at the size
// its layout allows, then moved, frame included, fully onto a screen: the one
// it is on, or the nearest when it is on none (the least movement).
//
// The bounds are always applied to the client area, the part the settings
// store. A window manager's frame is known only once the window is shown, so
// a move that named the frame's corner before then would put the client area
// lower by the frame at every start.
#pragma once

#include <QRect>

class QWidget;

// Sets the window's bounds (client area) with the layout's minimum size in
// force already, so that a window stored narrower than its layout gets its
// final size here and not only when it is shown.
void ApplyWindowBounds(QWidget *window, const QRect &bounds);

// Moves the window, with its frame when the frame is known, fully onto a
// screen; a window that is on one already is left exactly where it is.
void FitWindowToScreen(QWidget *window);

// Fits the window once more when it is first exposed: its layout has given
// it its final size and a window manager has framed it by then.
void FitOnScreenWhenExposed(QWidget *window);
