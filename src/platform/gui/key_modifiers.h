// Shift, Ctrl and Alt as the input being handled carries them. The window
// system's own idea of the keys may lag behind its events (on X11 it does),
// so the program never asks it: every handler takes the modifiers from its
// event.
#pragma once

#include <Qt>

class QKeyEvent;

namespace platform {

// The modifiers after a key event. A press or release of Shift, Ctrl or Alt
// itself changes them; the window system may report them as they were
// before that key (X11 does), so the key's own change is applied here.
Qt::KeyboardModifiers ModifiersAfter(const QKeyEvent &event);

} // namespace platform
