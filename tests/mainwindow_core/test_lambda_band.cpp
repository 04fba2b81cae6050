/*
 * Checks LambdaBandLayout, which splits a gauge into blue, green and red bands from four scale
 * points, and LambdaBarPoints, which reads those points from a device image. Table cases give the
 * points, the gauge and each band's expected left and width.
 */
#include "mainwindow/core/lambda_band.h"
#include "params/device_image.h"

#include <gtest/gtest.h>

namespace {

struct BandCase {
    const char *what;
    // Begin, blue/green border, green/red border and end; the length from first to last divides
    // every band width.
    std::array<uint8_t, 4> points;
    int gaugeLeft, gaugeWidth;
    int blueLeft, blueWidth, greenLeft, greenWidth, redLeft, redWidth;
};

TEST(LambdaBands, LayoutUnderTheGauge)
{
    // For the default scale the length is 200-100 = 100, so blue is 33*220/100 = 72 from 13 and
    // green 72 from 85, and red takes the rest, 233-157 = 76.
    const BandCase cases[] = {
        {"default scale", {100, 133, 166, 200}, 13, 220, 13, 72, 85, 72, 157, 76},
        {"equal thirds", {100, 150, 200, 250}, 0, 300, 0, 100, 100, 100, 200, 100},
        {"scale of no length is taken as 1 long", {150, 150, 150, 150}, 13, 220, 13, 0, 13, 0, 13, 220},
        // Shown before any clamp: a falling border gives a band of negative
        // width, truncated toward zero (-2.2 gives -2, not -3).
        {"falling first border", {100, 99, 200, 200}, 13, 220, 13, -2, 11, 222, 233, 0},
        // A falling scale divides by a negative length.
        {"falling scale", {200, 166, 133, 100}, 13, 220, 13, 74, 87, 72, 159, 74},
        // With the end below the beginning by one, d is -1, not taken as 1.
        {"end one below the beginning", {101, 101, 101, 100}, 13, 220, 13, 0, 13, 0, 13, 220},
        {"narrowest clamped scale", {0, 1, 2, 3}, 10, 100, 10, 33, 43, 33, 76, 34},
        {"widest scale", {0, 1, 249, 250}, 0, 250, 0, 1, 1, 248, 249, 1},
        {"zero-width gauge", {100, 133, 166, 200}, 40, 0, 40, 0, 40, 0, 40, 0},
    };
    for (const auto &c : cases) {
        // The last argument is the check box state; the next test shows it picks ProgHnedColour.
        const LambdaBands b = LambdaBandLayout(c.points, c.gaugeLeft, c.gaugeWidth, false);
        EXPECT_EQ(b.Blue.Left, c.blueLeft) << c.what;
        EXPECT_EQ(b.Blue.Width, c.blueWidth) << c.what;
        EXPECT_EQ(b.Green.Left, c.greenLeft) << c.what;
        EXPECT_EQ(b.Green.Width, c.greenWidth) << c.what;
        EXPECT_EQ(b.Red.Left, c.redLeft) << c.what;
        EXPECT_EQ(b.Red.Width, c.redWidth) << c.what;
        // The red band always ends at the gauge's end.
        EXPECT_EQ(b.Red.Left + b.Red.Width, c.gaugeLeft + c.gaugeWidth) << c.what;
        EXPECT_TRUE(b.LabelSnimacCmpsVisible) << c.what;
    }
}

TEST(LambdaBands, CheckBoxColourFollowsItsState)
{
    const std::array<uint8_t, 4> points{100, 133, 166, 200};
    EXPECT_EQ(LambdaBandLayout(points, 13, 220, true).ProgHnedColour, tc::clRed);
    EXPECT_EQ(LambdaBandLayout(points, 13, 220, false).ProgHnedColour, tc::clBtnFace);
}

TEST(LambdaBands, PointsComeFromTheImage)
{
    DeviceImage image;
    // The bytes just before and after the four points are set to 7 and 9, so a read one place off
    // would show.
    image.SetByte(AdrbLambda1Bar - 1, 7);
    image.SetByte(AdrbLambda1Bar, 110);
    image.SetByte(AdrbLambda1Bar + 1, 140);
    image.SetByte(AdrbLambda1Bar + 2, 180);
    image.SetByte(AdrbLambda1Bar + 3, 190);
    image.SetByte(AdrbLambda1Bar + 4, 9);
    EXPECT_EQ(AdrbLambda1Bar, 1111);
    EXPECT_EQ(LambdaBarPoints(image), (std::array<uint8_t, 4>{110, 140, 180, 190}));
    const LambdaBands b = LambdaBandLayout(image, 13, 220, false);
    EXPECT_EQ(b.Blue.Width, 30 * 220 / 80);
    EXPECT_EQ(b.Green.Width, 40 * 220 / 80);
    // Bytes above 127 are unsigned.
    image.SetByte(AdrbLambda1Bar + 3, 250);
    // With 250 the length is 250-110 = 140, so blue is 30*140/140 = 30; read as signed, 250 would
    // make the length negative.
    EXPECT_EQ(LambdaBandLayout(image, 0, 140, false).Blue.Width, 30 * 140 / 140);
}

} // namespace
