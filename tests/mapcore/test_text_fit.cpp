// Fitting a text into its room: a smaller font for any text, and for words
// at the smallest size an abbreviation; a title line keeps its size or one
// step below it and is abbreviated beyond that, its whole text the hint
// over it.
#include "mapeditor/core/tab_core.h"
#include "texts/lngstr.h"

#include <gtest/gtest.h>

namespace {

// A font whose characters are half the size wide and whose lines are the
// size plus four pixels high.
class ScaledTab : public TTabCore {
public:
    explicit ScaledTab(int width = 200, TabCreateFlags flags = CreateFlag::TableView) : TTabCore(width, 100, flags) {}
    using TTabCore::Hint;
    int MeasureStyledWidth(const QString &text, int size, bool, bool) override
    {
        return int(text.size()) * size / 2;
    }
    int MeasureStyledHeight(int size, bool) override { return size + 4; }
};

} // namespace

TEST(TextFit, ASmallerFontUntilWidthAndHeightFit)
{
    struct Case {
        const char *text;
        int size, width, height, expected;
    };
    const Case cases[] = {
        {"12", 10, 20, 20, 10},     // fits as it is
        {"1234", 10, 16, 20, 8},    // too wide
        {"1", 10, 100, 10, 6},      // too high
        {"123456", 10, 2, 20, 1},   // never fits: the smallest size
        {"", 10, 0, 0, 10},         // nothing to fit
    };
    ScaledTab tab;
    for (const Case &c : cases)
        EXPECT_EQ(static_cast<TabCoreFace &>(tab).FitFontSize(QString::fromLatin1(c.text), c.size, false, false, c.width, c.height),
                  c.expected)
            << c.text << " in " << c.width << " x " << c.height;
}

TEST(TextFit, AWordIsAbbreviatedOnlyBelowTheSmallestSize)
{
    struct Case {
        const char *text;
        int width;
        const char *shown;
        int size;
    };
    const Case cases[] = {
        {"Coolant", 40, "Coolant", 10},
        {"Coolant", 21, "Coolant", 6},      // the smallest size still fits
        {"Coolant", 14, "Coo\u2026", 6},    // abbreviated at the smallest size
        {"Inlet Air", 19, "Inlet\u2026", 6}, // no blank before the ellipsis
        {"Coolant", 2, "\u2026", 6},
    };
    ScaledTab tab;
    for (const Case &c : cases) {
        QString text = QString::fromLatin1(c.text);
        int size = 10;
        static_cast<TabCoreFace &>(tab).FitWord(text, size, false, c.width, 40);
        EXPECT_EQ(text, QString::fromUtf8(c.shown)) << c.text << " in " << c.width;
        EXPECT_EQ(size, c.size) << c.text << " in " << c.width;
    }
}

TEST(TextFit, ATitleKeepsItsSizeOrOneStepBelowAndIsElsewhereAbbreviatedWithItsHint)
{
    // 34 characters: 153 pixels at 9, 136 at 8; the title has the control's
    // width less 12 (less 2 in the narrowest).
    const QString key = QStringLiteral("Temperature corrections of advance");
    const QString whole = TranslateText(3, key);
    ASSERT_EQ(whole.size(), 34);
    struct Case {
        int width, size;
        bool whole;
    };
    const Case cases[] = {{170, 9, true}, {150, 8, true}, {120, 8, false}};
    for (const Case &c : cases) {
        ScaledTab tab(c.width, CreateFlag::TitleLine | CreateFlag::TableView);
        tab.AddTable(key, QString(), QString(), QStringLiteral("Data"), 2, 5, {});
        tab.Sheet(0).SetTitleFontSize(9);
        tab.SelectTable(0);
        tab.LayoutControls();
        TabText title;
        ASSERT_TRUE(tab.TitleText(title));
        EXPECT_EQ(title.FontSize, c.size) << c.width;
        EXPECT_TRUE(title.Fits()) << c.width;
        // Over the title the hint is its whole text where it is cut, and
        // there is none where it reads whole.
        tab.SetMousePos(title.Box.Left + 2, title.Box.Top + 2);
        if (c.whole) {
            EXPECT_EQ(title.Text, whole) << c.width;
            EXPECT_FALSE(tab.ShowHint()) << c.width;
        } else {
            EXPECT_TRUE(title.Text.endsWith(u'\u2026')) << c.width;
            EXPECT_TRUE(tab.ShowHint()) << c.width;
            EXPECT_EQ(tab.Hint(), whole) << c.width;
        }
        tab.SetMousePos(title.Box.Left + 2, 80); // away from the title
        EXPECT_FALSE(tab.ShowHint()) << c.width;
    }
}
