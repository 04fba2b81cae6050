// The coupling sign of the injection modes, for every cylinder count.
#include "pages/core/coupling_sign.h"

#include <gtest/gtest.h>

namespace {

TEST(CouplingSign, SaysHowTheMapsAreTiedForEachModeAndCylinderCount)
{
    struct Case {
        int mode, cylinders;
        bool shown;
        const char *text;
        TColor colour;
    };
    const Case cases[] = {
        {0, 2, false, "", 0},
        {1, 2, true, "1 -> 2", tc::clYellow},
        {1, 3, true, "1 -> 2,3", tc::clYellow},
        {1, 4, true, "1 -> 2,3,4", tc::clYellow},
        {2, 2, true, "1 = 2", tc::clAqua},
        {2, 3, true, "1 = 2 = 3", tc::clAqua},
        {2, 4, true, "1 = 2 = 3 = 4", tc::clAqua},
        // One cylinder has nothing to tie; a mode the unit does not know
        // shows nothing.
        {1, 1, false, "", 0},
        {2, 0, false, "", 0},
        {3, 2, false, "", 0},
        {-1, 2, false, "", 0},
        // More cylinders than the sign names: its colour without a text.
        {1, 5, true, "", tc::clYellow},
        {2, 9, true, "", tc::clAqua},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.cylinders << " cylinders");
        const CouplingSign sign = CouplingSignFor(c.mode, c.cylinders);
        EXPECT_EQ(sign.Shown, c.shown);
        EXPECT_EQ(sign.Text, QString::fromLatin1(c.text));
        EXPECT_EQ(sign.Colour, c.colour);
    }
}

} // namespace
