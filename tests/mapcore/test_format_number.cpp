/*
 * Checks FormatNumber, which turns a stored integer times a scale into text, with thousands
 * grouped by blanks, trailing zeros dropped and the decimal count taken from the scale (0.25 gives
 * one, so 3 × 0.25 = 0.75 shows as "0.8"). A unit follows after a blank only when the last
 * argument is 1 and the unit is non-null.
 */
#include "mapeditor/core/format_number.h"

#include <gtest/gtest.h>

TEST(FormatNumber, Cases)
{
    struct Case {
        int value;
        double scale;
        const char *want;
    };
    const Case cases[] = {
        {12345, 0.0001, "1.2345"},
        {15000, 0.0001, "1.5"},
        {20000, 0.0001, "2"},
        {1000000, 1.0, "1 000 000"},
        {-12345, 1.0, "-12 345"},
        {-123, 1.0, "-123"},
        {-123456, 1.0, "-123 456"},
        {150, 0.1, "15"},
        {155, 0.1, "15.5"},
        {0, 0.1, "0"},
        {-5, 0.1, "-0.5"},
        {123456789, 0.01, "1 234 567.89"},
        {7, 0.5, "3.5"},
        {3, 0.25, "0.8"},   // one decimal for 0.25
        {3, 0.05, "0.15"},  // two for 0.05
        {1, 0.001, "0.001"},
        {12, 100.0, "1 200"},
        {1000, 1.0, "1 000"},
        {999, 1.0, "999"},
        {5, 0.0, "0"},
    };
    // A failing case reports its value and scale.
    for (const Case &c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.scale), QString::fromUtf8(c.want))
            << c.value << " x " << c.scale;
}

TEST(FormatNumber, Unit)
{
    const QString ms = "ms";
    const QString none;
    EXPECT_EQ(FormatNumber(12, 1.0, &ms, 1), "12 ms");
    EXPECT_EQ(FormatNumber(12, 1.0, &ms, 0), "12");
    EXPECT_EQ(FormatNumber(12, 1.0, nullptr, 1), "12");
    EXPECT_EQ(FormatNumber(4000, 1.0, &none, 1), "4 000"); // no unit, no blank
    EXPECT_EQ(FormatNumber(1500, 0.1, &ms, 1), "150 ms");
    // The buffer form replaces the old text rather than appending to it.
    QString buffer = "old";
    FormatNumber(buffer, 2500, 1.0, &ms, 1);
    EXPECT_EQ(buffer, "2 500 ms");
}
