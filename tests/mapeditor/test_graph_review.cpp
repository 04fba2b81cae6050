// The first picture of the 2-D graph, before the pointer was ever over it.
#include "mapeditor/core/tab_core.h"
#include "test_graph_scene.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphFirstPicture, NoHoverFrameBeforeThePointerCame)
{
    TTabCore tab{640, 400, 0x71};
    tab.Graph.ActiveCurve = 1; // curve 0 grey, so red there can only be a frame
    graphscene::Build(tab, 15, 4, 2);
    const TTabGraph &g = tab.Graph;
    ASSERT_EQ(g.ActiveCurve, 1);
    const QImage image = graphscene::Render(tab);
    // Around every point of curve 0 nothing is drawn in the frame colour.
    for (int i = 0; i < 15; ++i) {
        const int x = g.PixelX[size_t(i)], y = g.PixelY[size_t(i)];
        int red = 0;
        for (int py = y - 5; py <= y + 5; ++py)
            for (int px = x - 5; px <= x + 5; ++px)
                red += platform::FromQColor(image.pixelColor(px, py)) == 0x0000FFu;
        EXPECT_EQ(red, 0) << "point " << i;
    }
}

} // namespace
