// A step that has to wait until a window is on the screen: a window manager
// frames a window only once it is shown, and the frame's size is known from
// then on, so a place that must hold the frame too is taken only then.
#pragma once

#include <functional>

class QWidget;

namespace platform {

// Runs action once, from the event loop, when window is first exposed after
// this call (it is then shown, framed where a window manager frames it, and
// has its final size). Nothing runs when the window goes first.
void RunWhenFirstExposed(QWidget *window, std::function<void()> action);

} // namespace platform
