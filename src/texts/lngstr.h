// Texts in four languages and the dictionaries that hold them.
//
// A CLngStr row carries one text in English, German, French and Czech. The
// English text is the key: callers look rows up by it (or by the numeric id)
// and pick the variant of the current language; a missing variant reads as
// the English text. The texts are constant UTF-8 literals here; they are
// measured as Windows-1250 bytes, the code page they have in files and on
// the wire. The keys themselves are the constants of lngkeys.h.
#pragma once

#include "platform/language.h"
#include "texts/lngkeys.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The interface language, a Language (LangEnglish, LangGerman, LangFrench,
// LangCzech). Every function that builds a text reads it at that moment.
extern uint8_t LanguageIndex;

// One text in four languages. Fields in the order of LanguageIndex after the
// id. English is never null in the tables; a null translation reads as the
// English text. Other tables (the live-value rows) begin with a CLngStr, so
// the searches below take the distance between rows.
struct CLngStr {
    uint32_t id;
    const char *English;
    const char *German;
    const char *French;
    const char *Czech;
};
static_assert(std::is_standard_layout_v<CLngStr>);

// One of the five dictionaries: its rows and their count.
struct LngTable {
    const CLngStr *rows;
    int count;
};

// 0 the not-found row only, 1 general words, 2 external monitor, 3 map
// editor, 4 run-time page controls.
extern const LngTable LngDictionary[5];

// The text of a row in a language (0..3); the English text when the row has
// none in that language or the language is out of range; empty when the
// English text is missing too (or the row is null).
QString PickLanguageText(const CLngStr *row, unsigned language);
QString PickLanguageText(const CLngStr &row, unsigned language);
// The same as a pointer into the constant UTF-8 data (never null).
const char *PickLanguageTextUtf8(const CLngStr *row, unsigned language);

// The longest of the row's four texts, measured in Windows-1250 bytes; on
// equal lengths the earlier language wins, English first.
QString LongestRowText(const CLngStr *row);

// First row from row 1 on whose English text equals text byte for byte (or
// whose id equals id); row 0 when none does or count is 1 or less. stride is
// the distance between rows in bytes, for tables whose rows begin with a
// CLngStr. A null table gives null; a null text finds nothing.
const CLngStr *FindCLngStrByText(const void *table, int count, std::size_t stride, const char *text);
const CLngStr *FindCLngStrByText(const void *table, int count, std::size_t stride, const QString &text);
const CLngStr *FindCLngStrById(const void *table, int count, std::size_t stride, uint32_t id);

// Typed forms for tables whose rows begin with a CLngStr member.
template <class Row>
const Row *FindRowByText(const Row *table, int count, const char *text)
{
    static_assert(std::is_standard_layout_v<Row>, "the row must begin with a CLngStr");
    return reinterpret_cast<const Row *>(FindCLngStrByText(table, count, sizeof(Row), text));
}
template <class Row>
const Row *FindRowById(const Row *table, int count, uint32_t id)
{
    static_assert(std::is_standard_layout_v<Row>, "the row must begin with a CLngStr");
    return reinterpret_cast<const Row *>(FindCLngStrById(table, count, sizeof(Row), id));
}

// The row of dictionary 1, 2 or 3 found by its English text; any other
// dictionary index searches dictionary 0 (the not-found row). Never null.
const CLngStr *FindCLngStr(unsigned dictionary, const char *text);
const CLngStr *FindCLngStr(unsigned dictionary, const QString &text);

// Dictionary 0..4 (any other index: dictionary 0), the row found by English
// text or by id, then its text in the language.
QString TranslateText(unsigned dictionary, const char *text, unsigned language);
QString TranslateText(unsigned dictionary, const QString &text, unsigned language);
QString TranslateTextById(unsigned dictionary, uint32_t id, unsigned language);
// Shorthands in the current LanguageIndex.
QString TranslateText(unsigned dictionary, const char *text);
QString TranslateText(unsigned dictionary, const QString &text);
QString TranslateTextById(unsigned dictionary, uint32_t id);

// LongestRowText of the row found by English text in dictionary 0..4.
QString LongestTranslation(unsigned dictionary, const char *text);
QString LongestTranslation(unsigned dictionary, const QString &text);

#include "texts/lngkeys.h"
