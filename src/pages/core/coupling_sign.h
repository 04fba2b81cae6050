// What the Injection page's coupling sign says of the injection mode: how
// the injection maps of the cylinders are tied ("1 -> 2": the others follow
// "Inj. 1", "1 = 2": one map for all), on the mode's colour.
#pragma once

#include "platform/tcolor.h"

#include <QString>

struct CouplingSign {
    // The normal mode, a mode the unit does not know and a single cylinder
    // show no sign.
    bool Shown = false;
    // Empty for a cylinder count the sign has no text for.
    QString Text;
    TColor Colour = 0;
};

CouplingSign CouplingSignFor(int injectionMode, int cylinders);
