// Ground colours of the program's own on controls, each with the text colour
// that reads on it, so that a mark stays readable on every desktop palette
// (a white label on a dark desktop has black text, not the desktop's white).
#pragma once

#include "platform/tcolor.h"

class QWidget;

namespace platform {

// Gives a control the ground colour and the text colour that reads on it:
// a label, check box, radio button or button its face (filled), an edit its
// field. The control's own ground (the face for the first, the window colour
// for an edit) gives it back the palette it had before, so that its ground
// and text follow the desktop's palette (or a print's) again. Another system
// colour is taken from the light palette, with its text colour.
void SetGroundColour(QWidget *control, TColor ground);

} // namespace platform
