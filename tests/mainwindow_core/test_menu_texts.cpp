/*
 * Checks the menu caption table from MenuCaptionRows and the hint table from HintRows. Each
 * caption row must have a unique, non-null item name and a text for every language, and
 * MenuRowText picks one language's text from a row. ShortHint and LongHint split a hint text into
 * its two parts. Rows are found by name, so the tests survive reordering, except where the row
 * count and the first and last rows are pinned.
 */
#include "mainwindow/core/menu_texts.h"

#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>

TEST(MenuTexts, CaptionRowsAreCompleteAndOrdered)
{
    const auto &rows = MenuCaptionRows();
    std::set<std::string> names;
    int languageRow = -1, englishRow = -1, helpRow = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuCaptionRow &r = rows[i];
        ASSERT_NE(r.Item, nullptr);
        // std::set::insert sets .second to false for a name it already holds, so a duplicate item
        // name fails here.
        EXPECT_TRUE(names.insert(r.Item).second) << "twice: " << r.Item;
        for (const char *t : r.Texts)
            EXPECT_NE(t, nullptr) << r.Item;
        if (std::strcmp(r.Item, "MenuLanguage") == 0)
            languageRow = int(i);
        if (std::strcmp(r.Item, "MenuEnglish") == 0)
            englishRow = int(i);
        if (std::strcmp(r.Item, "MenuHelp") == 0)
            helpRow = int(i);
    }
    // The count pins the table's length, so adding or removing a menu row means changing this
    // number too.
    EXPECT_EQ(rows.size(), 39u);
    EXPECT_EQ(rows.front().Item, std::string("MenuFile"));
    EXPECT_EQ(rows.back().Item, std::string("MenuAbout"));
    // Only the relative order is checked: the language row comes before its English entry, which
    // comes before the help menu.
    EXPECT_LT(languageRow, englishRow);
    EXPECT_LT(englishRow, helpRow);
}

TEST(MenuTexts, CaptionsInEachLanguage)
{
    struct Case {
        const char *item;
        int language;
        const char *text;
    };
    const Case cases[] = {
        {"MenuRead", 3, "Cí&st"},        {"MenuRead", 0, "&Read"},        {"MenuSave", 2, "&Mémoriser"},
        {"MenuCom", 1, "&COM-Anschluß"}, {"MenuMonitorSet2", 3, "Sada 2"}, {"MenuMonitorSet0", 3, "Prázdný..."},
        {"MenuCzech", 0, "&Czech - Česky"}, {"MenuHelp", 3, "Nápověda"}, {"MenuAbout", 1, "&Über Programm..."},
        {"MenuRead", 9, "&Read"},
    };
    for (const Case &c : cases) {
        const MenuCaptionRow *found = nullptr;
        for (const MenuCaptionRow &r : MenuCaptionRows())
            if (std::strcmp(r.Item, c.item) == 0)
                found = &r;
        ASSERT_NE(found, nullptr) << c.item;
        // The last case asks for language 9, which no row has a text for, and expects the English
        // caption back.
        EXPECT_EQ(MenuRowText(found->Texts, c.language), QString::fromUtf8(c.text)) << c.item << c.language;
    }
    // The three transfer items share their caption with their button.
    int withButton = 0;
    for (const MenuCaptionRow &r : MenuCaptionRows())
        if (r.Button) {
            ++withButton;
            // substr(6) and substr(4) drop fixed-length prefixes, so a button's name past its
            // sixth character must equal its item's name past the fourth. For example, MenuRead
            // gives Read. Each name must be at least that long, or substr throws
            // std::out_of_range.
            EXPECT_EQ(std::string(r.Button).substr(6), std::string(r.Item).substr(4));
        }
    EXPECT_EQ(withButton, 3);
}

TEST(MenuTexts, HintsAndTheirBar)
{
    const auto &rows = HintRows();
    EXPECT_EQ(rows.size(), 15u);
    const HintRow *language = nullptr;
    for (const HintRow &r : rows)
        if (std::strcmp(r.First, "MenuLanguage") == 0)
            language = &r;
    ASSERT_NE(language, nullptr);
    const QString english = MenuRowText(language->Texts, 0);
    EXPECT_EQ(ShortHint(english), "Language");
    EXPECT_EQ(LongHint(english), "Set English or German or French");
    // The German hint holds a single part, so ShortHint and LongHint both return the whole text.
    // The English hint splits into a short and a long part.
    const QString german = MenuRowText(language->Texts, 1);
    EXPECT_EQ(ShortHint(german), "Sprache");
    EXPECT_EQ(LongHint(german), "Sprache");
    // The trailing blank of the Czech COM hint is part of the text.
    EXPECT_EQ(MenuRowText(rows.back().Texts, 3), QString::fromUtf8("Nastavení čísla sériového portu (Com) "));
}
