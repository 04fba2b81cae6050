/*
 * Checks the code page 1250 conversion functions. The first test runs each single byte through the
 * C library's iconv into UTF-16LE and compares the result with the platform's conversions in both
 * directions, skipping bytes iconv rejects. The second test round-trips a Czech sentence, checks
 * the encoded length, and checks how an unmappable character and byte 0x81 are handled.
 */
#include "platform/cp1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

// Cross-check the whole code page against the C library's converter.
TEST(Cp1250, MatchesIconvForEveryDefinedByte)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP1250");
    ASSERT_NE(cd, iconv_t(-1));
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char out[8] = {};
        char *ip = &in;
        char *op = out;
        size_t il = 1, ol = sizeof out;
        // Resets the converter's shift state so each byte is converted on its own.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1))
            continue; // undefined in glibc's table; ours maps it to the C1 control
        // Joins the two little-endian bytes into one unit, e.g. out {0x60, 0x01} gives 0x0160.
        const char16_t expected = char16_t(uint8_t(out[0]) | (uint8_t(out[1]) << 8));
        EXPECT_EQ(platform::Cp1250ToUnicode(uint8_t(b)), expected) << "byte " << b;
        EXPECT_EQ(platform::UnicodeToCp1250(expected), uint8_t(b)) << "byte " << b;
    }
    iconv_close(cd);
}

TEST(Cp1250, RoundTripsCzechAndMarksUnknownCharacters)
{
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    const QByteArray bytes = platform::ToCp1250(czech);
    // Every character of the sentence encodes to exactly one byte, so the sizes match.
    EXPECT_EQ(bytes.size(), czech.size());
    EXPECT_EQ(platform::FromCp1250(bytes), czech);
    EXPECT_EQ(platform::Cp1250Length(czech), czech.size());

    // U+4E2D has no byte in the code page and is written as '?'.
    EXPECT_EQ(platform::ToCp1250(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_EQ(platform::FromCp1250(QByteArray("\x81", 1)), QString(QChar(0x81)));
}
