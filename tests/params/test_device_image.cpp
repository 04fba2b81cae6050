/*
 * Checks DeviceImage's views of its byte array: 16-bit words stored little-endian over byte pairs,
 * signed bytes as two's complement, and 150-byte blocks numbered from 1. It also checks that the
 * address enumerations fit the image. Each test builds a fresh image and checks results only
 * through Byte and Word.
 */
#include "params/device_image.h"

#include <gtest/gtest.h>

TEST(DeviceImage, WordsAreLittleEndianViewsOfTheBytes)
{
    DeviceImage img;
    // 2510 is 0x09CE, so word 384 covers bytes 768 and 769: the low byte 0xCE comes first.
    img.SetWord(384, 2510);
    EXPECT_EQ(img.Byte(768), 0xCE);
    EXPECT_EQ(img.Byte(769), 0x09);

    // Injection map 1, row 2, column 3: word 75 + 2*15 + 3 = 108.
    img.SetByte(216, 0x34);
    img.SetByte(217, 0x12);
    EXPECT_EQ(img.Word(AdrwJet1A + 2 * 15 + 3), 0x1234);

    img.SetWord(0, 0xFFFF);
    EXPECT_EQ(img.Byte(0), 0xFF);
    EXPECT_EQ(img.Byte(1), 0xFF);
    // A word write changes only its own two bytes.
    EXPECT_EQ(img.Byte(2), 0);
}

TEST(DeviceImage, SignedBytesAreTwosComplement)
{
    struct Case {
        uint8_t raw;
        int value;
    };
    // Each raw byte r reads as r - 256 when r >= 128, e.g. 251 - 256 = -5; 127 and 128 are the two
    // sides of the sign boundary.
    for (const Case c : {Case{251, -5}, Case{253, -3}, Case{236, -20}, Case{127, 127},
                         Case{128, -128}, Case{0, 0}}) {
        DeviceImage img;
        img.SetByte(AdrbAdvanceMap, c.raw);
        EXPECT_EQ(img.Signed(AdrbAdvanceMap), c.value) << int(c.raw);
        img.SetSigned(AdrbClutchAdvance, static_cast<int8_t>(c.value));
        EXPECT_EQ(img.Byte(AdrbClutchAdvance), c.raw) << c.value;
    }
}

TEST(DeviceImage, BlocksAreSlicesOfHundredFiftyBytes)
{
    DeviceImage img;
    // Multiplying by 7 gives every offset a distinct-looking value, so a wrong block base would
    // show.
    for (int i = 0; i < DeviceImage::kSize; ++i)
        img.SetByte(i, static_cast<uint8_t>(i * 7));
    EXPECT_EQ(img.Block(1), img.data());
    // Block n starts at byte (n - 1) * 150: block 8 starts at 1050, and 1050 + 147 = 1197.
    EXPECT_EQ(img.Block(8) + 147, img.data() + 1197);  // the rpm axis crosses into block 9
    EXPECT_EQ(img.Block(13) + 149, img.data() + 1949);
    // Only 1 to 13 are valid block numbers: 13 * 150 = 1950, the image size.
    EXPECT_EQ(img.Block(0), nullptr);
    EXPECT_EQ(img.Block(14), nullptr);
    EXPECT_EQ(DeviceImage::size(), 1950u);
}

TEST(DeviceImage, LayoutEnumerationsFitTheirStorage)
{
    EXPECT_EQ(AdrwOverrun(), 0);
    EXPECT_EQ(AdrbOverrun(), 0);
    EXPECT_EQ(MonwOverrun(), -16);
    EXPECT_EQ(MonbOverrun(), 0);
    // The byte-addressed fields start right after the last byte of the word-addressed ones.
    EXPECT_EQ(AdrwEnd * 2, AdrbFirst);
}
