#pragma once
// Tests of the program's own pictures run on a screen of each scale a user
// has: the scaled screens in child runs of the test (QT_SCALE_FACTOR 2 and
// 1.5, set before the application starts, as a desktop sets it), the plain
// one in this run.
#include <gtest/gtest.h>

namespace testsupport {

// The scale factors of the child runs.
inline constexpr const char *kScreenScales[] = {"2", "1.5"};

// In a child run: true, the test goes on at its screen's scale. Otherwise
// runs the test once on a screen of each scale of kScreenScales (a failure
// there fails this test, with the child's output) and returns true: the
// test goes on here, at scale 1.
bool AlsoOnScaledScreens();

} // namespace testsupport
