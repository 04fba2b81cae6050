// The monitor items paint on the program's common off-screen canvas.
#pragma once

#include "platform/tcanvas.h"

using MonCanvas = TCanvas;
