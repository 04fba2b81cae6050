#include "params/scan.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

TEST(ParamFileScan, IntegersReadLikeCFormat)
{
    struct Case {
        const char *text;
        bool ok;
        int value;
        const char *next;  // the token that follows
    };
    const std::vector<Case> cases = {
        {"  42 x", true, 42, "x"},
        {"\r\n\t-12\n", true, -12, ""},
        {"+7", true, 7, ""},
        {"0x1F y", true, 31, "y"},
        {"0X1f", true, 31, ""},
        {"-0x10", true, -16, ""},
        {"010", true, 8, ""},
        {"0", true, 0, ""},
        {"08", true, 0, "8"},      // octal stops at 8
        {"0x", true, 0, "x"},      // no hex digit: the 0 alone
        {"0xg", true, 0, "xg"},
        {"12abc", true, 12, "abc"},
        {"99999999999", true, INT_MAX, ""},
        {"-99999999999", true, INT_MIN, ""},
        {"0xFFFFFFFFFF", true, INT_MAX, ""},
        {"abc 1", false, 0, "abc"},  // the text stays for the next token
        {"- 1", false, 0, "-"},
        {"+x", false, 0, "+x"},
        {"", false, 0, ""},
        {"   ", false, 0, ""},
    };
    for (const Case &c : cases) {
        TextScanner in(c.text);
        int v = -777;
        EXPECT_EQ(in.ReadInt(&v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -777) << c.text;
        EXPECT_EQ(std::string(in.ReadToken()), c.next) << c.text;
    }
}

TEST(ParamFileScan, TokensLinesAndCharacters)
{
    TextScanner in("\r\n  MARVOLEN_KEY   90 \r\nBIKE\t1\r\n   name here  \r\nlast");
    EXPECT_EQ(in.ReadToken(), "MARVOLEN_KEY");
    int v = 0;
    EXPECT_TRUE(in.ReadInt(&v));
    EXPECT_EQ(v, 90);
    EXPECT_EQ(in.ReadToken(), "BIKE");
    EXPECT_TRUE(in.ReadInt(&v));
    in.SkipBlanks();
    EXPECT_TRUE(in.SkipLineEnd());  // the CR LF is one line end
    EXPECT_EQ(in.ReadRestOfLine(), "   name here  ");
    EXPECT_EQ(in.Peek(), 'l');
    EXPECT_EQ(in.ReadChar(), 'l');
    EXPECT_EQ(in.ReadToken(), "ast");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(in.ReadToken(), "");
    EXPECT_EQ(in.ReadChar(), -1);
    EXPECT_EQ(in.Peek(), -1);
    EXPECT_EQ(in.ReadRestOfLine(), "");

    // A lone carriage return separates words like any white space; bytes
    // above 127 and NUL are parts of words.
    TextScanner raw(std::string("a\rb \xE8\0x", 7));
    EXPECT_EQ(raw.ReadToken(), "a");
    EXPECT_EQ(raw.ReadToken(), "b");
    EXPECT_EQ(raw.ReadToken(), std::string("\xE8\0x", 3));
}
