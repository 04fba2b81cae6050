// What a window manager holds of a top-level window's state that Qt does
// not tell: a window maximized along one side only, the keyboard held while
// it moves or resizes the window by keys.
#pragma once

class QWindow;

namespace platform {

// The window manager holds the window maximized across only or down only
// (a half maximize), which Qt counts as not maximized: the window manager
// sizes the window along that side and gives back its size and place when
// it restores it. Asked of the X server on X11 (the window's
// _NET_WM_STATE); false elsewhere, and for a window not on the screen.
bool MaximizedAlongOneSide(const QWindow *window);

// Starts following which of the program's windows have lost the keyboard to
// another program's hold while they had the focus (a window manager that
// moves or resizes the window by keys holds the keyboard until the user
// ends that with Return or Escape). Once for the program; on X11 only.
void FollowKeyboardHolds();
// Another program holds the keyboard that window had the focus of (on X11,
// as the X server's focus events tell it, once FollowKeyboardHolds runs);
// false elsewhere.
bool KeyboardHeldElsewhere(const QWindow *window);

} // namespace platform
