// The captions of the main window's menu items and transfer buttons, and the
// hints of its toolbar buttons, menu items and a few controls, in the four
// interface languages. The tables are plain data; the window walks them in
// order and sets each named component.
#pragma once

#include "platform/language.h"

#include <QString>
#include <array>
#include <vector>

// One caption: the menu item, optionally a button that shows the same text
// (set right after the item), and the text per Language. An ampersand
// marks the accelerator letter.
struct MenuCaptionRow {
    const char *Item;
    const char *Button; // null when no button shares the caption
    std::array<const char *, kLanguageCount> Texts;
};

// One hint for one or two components (the first one's hint is set first).
struct HintRow {
    const char *First;
    const char *Second; // null when the row names one component
    std::array<const char *, kLanguageCount> Texts;
};

// Every caption, in the order in which they are set. The language menu and
// the help menu come last, after the language check marks.
const std::vector<MenuCaptionRow> &MenuCaptionRows();
// Every hint, in the order in which they are set.
const std::vector<HintRow> &HintRows();

// The text of a row in a language; English for a language out of range.
QString MenuRowText(const std::array<const char *, kLanguageCount> &texts, int language);

// The language items and the LanguageIndex each stands for.
inline constexpr std::array<const char *, kLanguageCount> kLanguageMenuItems{
    "MenuEnglish", "MenuGerman", "MenuFrench", "MenuCzech"};
// The language item that is hidden on every language switch.
inline constexpr const char *kHiddenLanguageItem = "MenuFrench";
// Rows from this name on are set after the language check marks.
inline constexpr const char *kFirstCaptionAfterChecks = "MenuLanguage";

// A hint with a bar: the text before it is the short hint (the tool tip),
// the text after it the long hint (the status bar). Without a bar both are
// the whole text.
QString ShortHint(const QString &hint);
QString LongHint(const QString &hint);
