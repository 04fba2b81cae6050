#include "platform/tcanvas.h"
