// Text placement at fractional scales: every term is the field times the
// 32-bit scale, so a product that rounds up to a whole number in float must
// not lose a pixel to a wider intermediate.
#include "mon_test_support.h"

#include "extmonitor/core/mon_items.h"

#include <gtest/gtest.h>

namespace {

TEST(TextPlacementReview, ScaledTermsAreFloatProducts)
{
    // 0.7f is just below 0.7: 10 x 0.7f is 6.99999988 exactly but 7.0 as a
    // float, and the drawn coordinates follow the float.
    const float s = 0.7f;
    ASSERT_EQ(float(10) * s, 7.0f);
    ASSERT_LT(double(s) * 10, 7.0);

    struct Case {
        int alignV, alignH;
        int x, y;
    };
    // Item (10, 10) 10 x 10, a text 4 x 2.
    const Case cases[] = {
        {-1, -1, 10, 7},  // 7 + 3; top 7
        {1, 1, 8, 12},    // 7 + 7 - 4 - 2; 7 + 7 - 2
        {0, 0, 8, 9},     // (7 - 4) / 2 + 7; (7 - 2) / 2 + 7
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignV << "," << c.alignH);
        CMyText t;
        Place(t, 10, 10, 10, 10);
        t.AlignV = c.alignV;
        t.AlignH = c.alignH;
        t.scale = s;
        const QPoint p = montext::PlaceText(t, 4, 2);
        EXPECT_EQ(p.x(), c.x);
        EXPECT_EQ(p.y(), c.y);
    }
}

} // namespace
