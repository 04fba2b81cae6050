// Moving the system mouse pointer. Some window systems (Wayland, the
// offscreen platform) do not let a program place the pointer; the call then
// reports that the pointer stayed where it was, so callers never rely on a
// move that did not happen.
#pragma once

#include <QPoint>

namespace platform {

// Puts the pointer at the given global (screen) position. Returns true only
// when the pointer is afterwards really at that position.
bool MovePointer(const QPoint &global);

} // namespace platform
