// The four interface languages, numbered as LanguageIndex holds them, as the
// settings store the language and as every table of texts orders its
// columns (English, German, French, Czech).
#pragma once

#include <cstdint>

enum Language : uint8_t {
    LangEnglish = 0,
    LangGerman = 1,
    LangFrench = 2,
    LangCzech = 3,
};

// How many languages there are: the languages are 0 .. kLanguageCount - 1.
constexpr int kLanguageCount = 4;
