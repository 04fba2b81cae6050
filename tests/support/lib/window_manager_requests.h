// What a pager, a task bar or the window's own menu asks of the window
// manager for a window, sent as they send it: a client message to the root
// window of the program's X display (the window manager then acts as its
// own menu or buttons would have it act).
#pragma once

class QWindow;

namespace testsupport {

// Maximizes the window across only, down only or both ways (on), or takes
// that maximize back (off): _NET_WM_STATE. False where it cannot be asked
// (no X11 platform, no xcb).
bool AskToMaximize(const QWindow *window, bool across, bool down, bool on);

// Starts the window manager's resize of the window by keys (arrows, Return
// or Escape to end), as its menu's "Resize" does: _NET_WM_MOVERESIZE with
// the keyboard as the source. False where it cannot be asked.
bool AskToResizeByKeys(const QWindow *window);

} // namespace testsupport
