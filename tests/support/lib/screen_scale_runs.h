#pragma once
// Tests of the program's own pictures run on a screen of each scale a user
// has: the scaled screens in child runs of the test (QT_SCALE_FACTOR 2 and
// 1.5, set before the application starts, as a desktop sets it), the plain
// one in this run. And what a picture drawn at a ratio is made of.
#include <QImage>

#include <gtest/gtest.h>

namespace testsupport {

// The scale factors of the child runs.
inline constexpr const char *kScreenScales[] = {"2", "1.5"};

// In a child run: true, the test goes on at its screen's scale. Otherwise
// runs the test once on a screen of each scale of kScreenScales (a failure
// there fails this test, with the child's output) and returns true: the
// test goes on here, at scale 1.
bool AlsoOnScaledScreens();

// In a child run: true, the test goes on with two screens side by side, the
// first ("plain", 1366 x 768) of scale 1, the second ("scaled", 1280 x 800)
// of scale 2. Otherwise runs the test so in a child (a failure there fails
// this test) and returns false: the test ends here.
bool OnAPlainAndAScaledScreen();

// The logical pixel that the device pixel d lies in, at a ratio (see
// DevicePixel).
int LogicalPixelOf(int d, double ratio);

// The picture (of its devicePixelRatio) is the one of ratio 1 enlarged: each
// of its pixels the colour of the pixel of ratio 1 it lies in.
bool EnlargedFrom(const QImage &picture, const QImage &one);

} // namespace testsupport
