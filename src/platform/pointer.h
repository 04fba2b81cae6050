// The system mouse pointer: moving it, and whether a button of it is held.
// Some window systems (Wayland, the offscreen platform) do not let a program
// place the pointer; the call then reports that the pointer stayed where it
// was, so callers never rely on a move that did not happen.
#pragma once

#include <QPoint>

namespace platform {

// Puts the pointer at the given global (screen) position. Returns true only
// when the pointer is afterwards really at that position.
bool MovePointer(const QPoint &global);

// A mouse button is held down, wherever the pointer is. While the user drags
// a window's frame the window manager holds the pointer and the program's
// own windows see neither the press nor the release, so the window system is
// asked: the X server on X11; elsewhere (Wayland, the offscreen platform)
// the answer is false.
bool PointerButtonHeld();

} // namespace platform
