/*
 * Looks up four-language text rows in the LngDictionary tables, by English text or by id, and
 * turns a found row into the text of one language or its longest variant. Every search walks rows
 * through RowAt with a byte stride, so tables whose rows only begin with a CLngStr can use the
 * same code. Each search skips row 0 and returns it on a miss, so a non-null table never yields
 * null. The dictionary helpers send out-of-range indexes to dictionary 0. Wrappers without a
 * language read LanguageIndex at call time, and QString overloads search with a UTF-8 copy.
 */
#include "texts/lngstr.h"

#include "platform/cp1250.h"

#include <cstring>

// Starts as English until the language is set, so lookups made before then give English texts.
uint8_t LanguageIndex = LangEnglish;

namespace {

// Row address is table plus index times stride bytes; with a stride of 48, row 2 starts 96 bytes
// in. The cast reads the CLngStr at the start of that row.
const CLngStr &RowAt(const void *table, int index, std::size_t stride)
{
    return *reinterpret_cast<const CLngStr *>(static_cast<const unsigned char *>(table) +
                                              std::size_t(index) * stride);
}

// The table and row count of a dictionary index; dictionary 0 for anything
// outside 1..maxIndex.
const LngTable &Dictionary(unsigned dictionary, unsigned maxIndex)
{
    // Index 0 and anything above maxIndex both land here; dictionary 5 with maxIndex 4 searches
    // dictionary 0, whose only row is the not-found row.
    if (dictionary >= 1 && dictionary <= maxIndex)
        return LngDictionary[dictionary];
    return LngDictionary[0];
}

const CLngStr *FindInDictionary(unsigned dictionary, unsigned maxIndex, const char *text)
{
    const LngTable &t = Dictionary(dictionary, maxIndex);
    // Dictionary rows are plain CLngStr, so the stride is its own size.
    return FindCLngStrByText(t.rows, t.count, sizeof(CLngStr), text);
}

const CLngStr *FindInDictionaryById(unsigned dictionary, uint32_t id)
{
    // Id searches always accept dictionaries 1 to 4.
    const LngTable &t = Dictionary(dictionary, 4);
    return FindCLngStrById(t.rows, t.count, sizeof(CLngStr), id);
}

} // namespace

const char *PickLanguageTextUtf8(const CLngStr *row, unsigned language)
{
    if (!row)
        return "";
    const char *text = nullptr;
    // An unknown language such as 7 leaves text null and falls through to English.
    switch (language) {
    case LangEnglish: text = row->English; break;
    case LangGerman: text = row->German; break;
    case LangFrench: text = row->French; break;
    case LangCzech: text = row->Czech; break;
    default: break;
    }
    if (text)
        return text;
    if (row->English)
        return row->English;
    // A literal, so callers never get null, even for a null row or a row without English.
    return "";
}

QString PickLanguageText(const CLngStr *row, unsigned language)
{
    return QString::fromUtf8(PickLanguageTextUtf8(row, language));
}

QString PickLanguageText(const CLngStr &row, unsigned language)
{
    return PickLanguageText(&row, language);
}

QString LongestRowText(const CLngStr *row)
{
    if (!row)
        return QString();
    QString best = QString::fromUtf8(row->English ? row->English : "");
    int bestLength = platform::Cp1250Length(best);
    // Lengths are Windows-1250 bytes, not UTF-16 units, so accented letters count as one byte
    // each.
    for (const char *variant : {row->German, row->French, row->Czech}) {
        if (!variant)
            continue;
        QString candidate = QString::fromUtf8(variant);
        const int length = platform::Cp1250Length(candidate);
        // Strict greater-than keeps the earlier language on a tie; for "NO" and "NEIN", the German
        // text (4) replaces English (2).
        if (length > bestLength) {
            best = candidate;
            bestLength = length;
        }
    }
    return best;
}

const CLngStr *FindCLngStrByText(const void *table, int count, std::size_t stride, const char *text)
{
    if (!table)
        return nullptr;
    // A count of 1 or less, or a null text, skips the search and returns row 0.
    if (count > 1 && text) {
        for (int i = 1; i < count; ++i) {
            const CLngStr &row = RowAt(table, i, stride);
            // Rows without English are skipped; strcmp needs an exact byte match, including case.
            if (row.English && std::strcmp(row.English, text) == 0)
                return &row;
        }
    }
    return &RowAt(table, 0, stride);
}

const CLngStr *FindCLngStrByText(const void *table, int count, std::size_t stride, const QString &text)
{
    // The temporary UTF-8 buffer lives until the end of this full expression, so the pointer stays
    // valid for the whole search.
    return FindCLngStrByText(table, count, stride, text.toUtf8().constData());
}

const CLngStr *FindCLngStrById(const void *table, int count, std::size_t stride, uint32_t id)
{
    if (!table)
        return nullptr;
    // When count is 1 or less, the loop does not run and row 0 is returned.
    for (int i = 1; i < count; ++i) {
        const CLngStr &row = RowAt(table, i, stride);
        if (row.id == id)
            return &row;
    }
    return &RowAt(table, 0, stride);
}

const CLngStr *FindCLngStr(unsigned dictionary, const char *text)
{
    // The limit is 3 here, so dictionary 4 falls back to dictionary 0.
    return FindInDictionary(dictionary, 3, text);
}

const CLngStr *FindCLngStr(unsigned dictionary, const QString &text)
{
    return FindCLngStr(dictionary, text.toUtf8().constData());
}

QString TranslateText(unsigned dictionary, const char *text, unsigned language)
{
    return PickLanguageText(FindInDictionary(dictionary, 4, text), language);
}

QString TranslateText(unsigned dictionary, const QString &text, unsigned language)
{
    return TranslateText(dictionary, text.toUtf8().constData(), language);
}

QString TranslateTextById(unsigned dictionary, uint32_t id, unsigned language)
{
    return PickLanguageText(FindInDictionaryById(dictionary, id), language);
}

QString TranslateText(unsigned dictionary, const char *text)
{
    // LanguageIndex is read on every call, so a language switch affects the next translation.
    return TranslateText(dictionary, text, LanguageIndex);
}

QString TranslateText(unsigned dictionary, const QString &text)
{
    return TranslateText(dictionary, text, LanguageIndex);
}

QString TranslateTextById(unsigned dictionary, uint32_t id)
{
    return TranslateTextById(dictionary, id, LanguageIndex);
}

QString LongestTranslation(unsigned dictionary, const char *text)
{
    return LongestRowText(FindInDictionary(dictionary, 4, text));
}

QString LongestTranslation(unsigned dictionary, const QString &text)
{
    return LongestTranslation(dictionary, text.toUtf8().constData());
}
