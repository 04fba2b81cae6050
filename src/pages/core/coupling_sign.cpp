/*
 * Picks the coupling sign: modes 1 and 2 with more than one cylinder show it in the mode's colour,
 * with a text for two to four cylinders.
 */
#include "pages/core/coupling_sign.h"

namespace {

constexpr TColor kCoupledColour = 0x00FFFF; // yellow
constexpr TColor kSameColour = 0xFFFF00;    // aqua

} // namespace

CouplingSign CouplingSignFor(int injectionMode, int cylinders)
{
    CouplingSign sign;
    if ((injectionMode != 1 && injectionMode != 2) || cylinders <= 1)
        return sign;
    static const char *const kCoupled[3] = {"1 -> 2", "1 -> 2,3", "1 -> 2,3,4"};
    static const char *const kSame[3] = {"1 = 2", "1 = 2 = 3", "1 = 2 = 3 = 4"};
    // Five cylinders give k = 3, so the sign is shown and coloured but has no text.
    const int k = cylinders - 2;
    const bool known = k >= 0 && k < 3;
    sign.Shown = true;
    sign.Colour = injectionMode == 1 ? kCoupledColour : kSameColour;
    sign.Text = known ? QString::fromLatin1(injectionMode == 1 ? kCoupled[k] : kSame[k]) : QString();
    return sign;
}
