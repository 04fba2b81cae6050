// The system mouse pointer: moving it, and whether a button of it is held.
// Some window systems (Wayland, the offscreen platform) do not let a program
// place the pointer; the call then leaves the pointer where it is, says
// nothing and reports that it stayed there, so callers never rely on a move
// that did not happen.
#pragma once

#include <QPoint>

#include <optional>

namespace platform {

// Puts the pointer at the given global (screen) position. Returns true only
// when the pointer is afterwards really at that position; where the window
// system lets no program place the pointer (Wayland, the offscreen
// platform) it is not asked to.
bool MovePointer(const QPoint &global);

// A mouse button is held down, wherever the pointer is. While the user drags
// a window's frame the window manager holds the pointer and the program's
// own windows see neither the press nor the release, so the window system is
// asked: the X server on X11. The offscreen platform has no pointer whose
// button could be held (false). Where the window system does not tell
// (Wayland), there is no answer.
std::optional<bool> PointerButtonHeld();

} // namespace platform
