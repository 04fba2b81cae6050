#include "mapdata/sheet.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

TEST(Interpolation, RoundHalfAway)
{
    struct Case {
        double v;
        int want;
    };
    for (const Case &c : {Case{1.5, 2}, Case{-1.5, -2}, Case{2.49, 2}, Case{-2.49, -2},
                          Case{0.0, 0}, Case{-0.5, -1}, Case{1e20, INT_MAX},
                          Case{-1e20, INT_MIN}})
        EXPECT_EQ(RoundHalfAway(c.v), c.want) << c.v;
}

TEST(Interpolation, BilinearPoint)
{
    struct Case {
        int x, y, x0, y0, x1, y1, q00, q01, q10, q11, want;
    };
    const Case cases[] = {
        {5, 0, 0, 0, 10, 10, 0, 0, 100, 100, 50},    // halfway along x
        {0, 5, 0, 0, 10, 10, 0, 100, 0, 100, 50},    // halfway along y
        {5, 5, 0, 0, 10, 10, 0, 100, 100, 200, 100}, // centre
        {30, 0, 0, 0, 10, 10, 0, 0, 100, 100, 100},  // beyond x1: the x1 column
        {-30, 0, 0, 0, 10, 10, 7, 0, 100, 100, 7},   // before x0: the x0 column
        {4, 0, 4, 0, 4, 10, 10, 0, 20, 0, 15},       // x0 == x1: fx 0.5
        {4, 3, 4, 3, 4, 3, -1, -1, -2, -2, -2},      // -1.5 rounds away from zero
        {INT_MAX, INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 10, 10, 10},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BilinearPoint(c.x, c.y, c.x0, c.y0, c.x1, c.y1, c.q00, c.q01, c.q10, c.q11),
                  c.want)
            << c.x << "," << c.y;
}

TEST(Interpolation, FillRowByIndex)
{
    std::vector<int> v(50, 0);
    v[0] = 10;
    v[2] = 20;
    v[1] = 999;
    BilinearFillBlock(v.data(), 50, nullptr, nullptr, 0, 0, 2, 0);
    EXPECT_EQ(v[1], 15);
    EXPECT_EQ(v[0], 10);
    EXPECT_EQ(v[2], 20);
}

TEST(Interpolation, FillBlockCentre)
{
    std::vector<int> v(1500, -1);
    v[0] = 0;            // (0, 0)
    v[2] = 100;          // (2, 0)
    v[2 * 50] = 100;     // (0, 2)
    v[2 * 50 + 2] = 200; // (2, 2)
    BilinearFillBlock(v.data(), 50, nullptr, nullptr, 0, 0, 2, 2);
    EXPECT_EQ(v[50 + 1], 100);
    EXPECT_EQ(v[1], 50);
    EXPECT_EQ(v[50], 50);
    EXPECT_EQ(v[50 + 2], 150);
    EXPECT_EQ(v[3], -1); // outside the block
    EXPECT_EQ(v[3 * 50], -1);
}

TEST(Interpolation, FillWithPositions)
{
    const int xs[] = {1000, 1500, 4000};
    std::vector<int> v(50, 0);
    v[2] = 300;
    BilinearFillBlock(v.data(), 50, xs, nullptr, 0, 0, 2, 0);
    EXPECT_EQ(v[1], 50);
}

TEST(Interpolation, FillRoundsNegativesAway)
{
    // A 2 x 1 block whose single row has one position: fx from the index,
    // dy 0 gives fy 0.5 (all corners of the row are the same row).
    std::vector<int> v(50, 0);
    v[0] = -1;
    v[2] = -2;
    BilinearFillBlock(v.data(), 50, nullptr, nullptr, 0, 0, 2, 0);
    EXPECT_EQ(v[1], -2); // -1.5
}

TEST(Interpolation, FillAxisRun)
{
    std::vector<int> x(50, 0);
    x[2] = 10;
    x[6] = 50;
    BilinearFillBlock(x.data(), 50, nullptr, nullptr, 2, 0, 6, 0);
    EXPECT_EQ(std::vector<int>(x.begin() + 2, x.begin() + 7), (std::vector<int>{10, 20, 30, 40, 50}));
}

TEST(Interpolation, FillNothingWhenReversed)
{
    std::vector<int> v(50, 7);
    BilinearFillBlock(v.data(), 50, nullptr, nullptr, 3, 0, 1, 0);
    EXPECT_EQ(v, std::vector<int>(50, 7));
    BilinearFillBlock(nullptr, 50, nullptr, nullptr, 0, 0, 1, 0);
}

TEST(Interpolation, FillEqualPositionsUsesHalf)
{
    // Two columns at the same position: fx is 0.5 for every column.
    const int xs[] = {5, 5};
    std::vector<int> v(50, 0);
    v[0] = 10;
    v[1] = 30;
    BilinearFillBlock(v.data(), 50, xs, nullptr, 0, 0, 1, 0);
    EXPECT_EQ(v[0], 20);
    EXPECT_EQ(v[1], 20);
}
