// Where the main window goes on the screens: its stored bounds at the size
// its layout allows, then moved, frame included, fully onto a screen's work
// area (the screen less its panels): the one it is on, or the nearest when it
// is on none (the least movement); made smaller where it is larger than that
// area, down to the least size its layout allows.
//
// The bounds are always applied to the client area, the part the settings
// store. A window manager's frame is known only once the window is shown, so
// a move that named the frame's corner before then would put the client area
// lower by the frame at every start.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Sets the window's bounds (client area) with the layout's minimum size in
// force already, so that a window stored narrower than its layout gets its
// final size here and not only when it is shown.
void ApplyWindowBounds(QWidget *window, const QRect &bounds);

// Moves the window, with its frame when the frame is known, fully onto a
// screen's work area, shrinking it where it is larger; a window that is on
// one already is left exactly where it is.
void FitWindowToScreen(QWidget *window);

// The size the window's layout asks for now (at least its least size).
QSize LayoutNeed(QWidget *window);

// What the layout asked for and what the window had, before its texts change.
struct WindowLayoutState {
    QSize Need;
    QSize Size;
};
WindowLayoutState TakeLayoutState(QWidget *window);

// After the layout's texts changed (a language switch): the window takes the
// size its layout needs now on each side whose need changed, where it was no
// larger than the need before (nothing the user widened), so that it grows
// for longer texts and gives the room back for shorter ones, round its
// centre while it is not shown yet; a shown window is then fitted to its
// screen again. A maximised window is left alone.
void FollowLayoutNeed(QWidget *window, const WindowLayoutState &before);

// Fits the window once more when it is first exposed: its layout has given
// it its final size and a window manager has framed it by then.
void FitOnScreenWhenExposed(QWidget *window);
