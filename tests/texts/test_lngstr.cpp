/*
 * Tests the language dictionaries. LngDictionary holds five tables, each starting with a not-found
 * row. Lookups find a row by English key or by id, then pick one of four language texts, falling
 * back to English. TranslateText and TranslateTextById combine lookup and pick. Their shorthand
 * forms read the global LanguageIndex, which tests change through LanguageGuard so the old value
 * is restored. Searches skip row 0 and return it when nothing matches, and the generic forms walk
 * wider tables whose rows start with a CLngStr. The file also checks that every text survives
 * Windows-1250 and that LongestTranslation measures length in that encoding.
 */
#include "texts/lngstr.h"

#include "platform/cp1250.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The English text of every dictionary's row 0, returned whenever a lookup finds nothing.
const QString kNotFound = QStringLiteral("?STR not found?");

// Sets LanguageIndex for one test and puts the old value back.
class LanguageGuard {
public:
    // Saves the value before overwriting it, so the destructor restores the global even when an
    // assertion ends the test early.
    explicit LanguageGuard(uint8_t language) : saved_(LanguageIndex) { LanguageIndex = language; }
    ~LanguageGuard() { LanguageIndex = saved_; }

private:
    uint8_t saved_;
};

// One lookup: the dictionary index, the English key, and the language index (0 English, 1 German,
// 2 French, 3 Czech, as the expected texts show), plus the expected UTF-8 text.
struct TranslateCase {
    unsigned dictionary;
    const char *key;
    unsigned language;
    const char *expected;
};

TEST(LngDictionary, TranslateTextByEnglishKey)
{
    // A language without a text of its own falls back to English, and so do indexes 4 and above.
    // Keys match exactly, so letter case and trailing blanks matter.
    const TranslateCase cases[] = {
        {3, lng3::kInterpolation, 3, "Interpolace"},
        {3, lng3::kInterpolation, 1, "Interpolation"}, // no German text
        {3, lng3::kInterpolation, 2, "Interpolation"},
        {3, "interpolation", 3, "?STR not found?"},     // case counts
        {3, "Disable", 3, "?STR not found?"},           // the key has a trailing blank
        {3, lng3::kDisable, 3, "Zakázat "},
        {3, "Interpolation ", 0, "?STR not found?"},
        {1, lng1::kYES, 1, "JA"},
        {1, lng1::kNO, 2, "Non"},
        {1, lng1::kCancel, 3, "Zpět"},
        {1, lng1::kResetError, 3, "Reset error"},
        {1, lng1::kYES, 4, "YES"},                      // language out of range
        {1, lng1::kYES, 255, "YES"},
        {2, lng2::kIsRunning, 1, "läuft"},
        {2, lng2::kExtMonNoConnection, 2, "External monitor   (!!! Pas de connexion avec le PC !!!)"},
        {2, lng2::kMonitorFileFilter, 3, "Marvolen - externí monitor|*.vmx"},
        {2, lng2::kMonitorFileFilter, 1, "Marvolen external monitor|*.vmx"},
        {3, lng3::kRotateHint, 0,
         "Rotate: drag mouse (X, XY) and wheel (XYZ)   \nGraph quality: CTRL+mouse wheel   \nView values: SHIFT + mouse wheel"},
        {3, lng3::kRotateHint, 3,
         "Otáčení - tažení myší (X a XY) a kolečkem (XYZ)  \nJemnost vykreslení grafu: CTRL+kolečko myši   \nZobrazení hodnot: SHIFT+kolečko myši"},
        {3, lng3::kCoolant, 2, "T. moteur"},
        {3, lng3::kTime, 2, "Temps"},
        {3, lng3::kIntakeServo, 2, "Intake servo"},     // German only
        {3, lng3::kIntakeServo, 1, "Ansaugservo"},
        {4, lng4::kServoEnable, 2, "Servo accessible"},
        {4, lng4::kPercent, 2, "Percent"},
        {4, lng4::kInverzeDirectionOfRegulation, 1, "Umgekehrte Richtung"},
        // The empty key finds row 1 of dictionaries 1 to 3; dictionary 4 has no such row.
        {1, lng::kEmpty, 2, ""},
        {2, lng::kEmpty, 3, ""},
        {3, lng::kEmpty, 1, ""},
        {4, lng::kEmpty, 0, "?STR not found?"},
        // Dictionary 0 and indices beyond 4 hold only the not-found row.
        {0, lng1::kYES, 1, "?STR not found?"},
        {5, lng1::kYES, 1, "?STR not found?"},
        {7, lng3::kCopy, 3, "?STR not found?"},
        {0, lng::kNotFound, 0, "?STR not found?"},
        {1, lng::kNotFound, 3, "?STR not found?"},      // row 0 is never searched, yet reads the same
    };
    // Each case runs through both the char* overload and the QString overload, and the two must
    // agree.
    for (const TranslateCase &c : cases) {
        SCOPED_TRACE(std::string("dictionary ") + std::to_string(c.dictionary) + " key \"" + c.key +
                     "\" language " + std::to_string(c.language));
        EXPECT_EQ(TranslateText(c.dictionary, c.key, c.language), QString::fromUtf8(c.expected));
        EXPECT_EQ(TranslateText(c.dictionary, QString::fromUtf8(c.key), c.language), QString::fromUtf8(c.expected));
    }
}

TEST(LngDictionary, TranslateTextById)
{
    struct Case {
        unsigned dictionary;
        uint32_t id;
        unsigned language;
        const char *expected;
    };
    // An unknown id or dictionary gives the not-found text. Because row 0 is skipped, id 0 matches
    // row 1 in each dictionary tried here.
    const Case cases[] = {
        {3, 10011, 2, "Mot."},
        {3, 10021, 3, "Vzduch"},
        {3, 10010, 1, "Kühlflüssigkeit"},
        {3, 10020, 0, "Inlet Air"},
        {3, 10020, 9, "Inlet Air"},
        {3, 10012, 0, "?STR not found?"},
        {3, 0, 3, ""},  // id 0 finds row 1, the empty text
        {1, 0, 0, ""},
        {4, 0, 1, "Servo zulassen"}, // row 1 of dictionary 4
        {0, 0, 0, "?STR not found?"},
        {9, 10010, 1, "?STR not found?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.dictionary) + "/" + std::to_string(c.id) + "/" + std::to_string(c.language));
        EXPECT_EQ(TranslateTextById(c.dictionary, c.id, c.language), QString::fromUtf8(c.expected));
    }
}

TEST(LngDictionary, FindCLngStrReturnsTheFirstOfDuplicateKeysAndTheNotFoundRows)
{
    // Row addresses in dictionary 3 show which of several duplicate keys is returned: the match
    // with the lowest index.
    const CLngStr *d3 = LngDictionary[3].rows;
    EXPECT_EQ(FindCLngStr(3, lng3::kCopy), &d3[10]);
    EXPECT_EQ(FindCLngStr(3, lng3::kPaste), &d3[12]);
    EXPECT_EQ(FindCLngStr(3, lng3::kAnd), &d3[3]);
    EXPECT_EQ(FindCLngStr(3, lng3::kViewAsTable), &d3[15]);
    EXPECT_EQ(FindCLngStr(3, lng3::kViewAsGraph2D), &d3[16]);
    EXPECT_EQ(FindCLngStr(3, lng3::kViewAsGraph3D), &d3[17]);
    EXPECT_EQ(FindCLngStr(3, lng3::kCopyAllTable), &d3[35]);

    EXPECT_EQ(FindCLngStr(2, lng::kEmpty), &LngDictionary[2].rows[1]);
    // No match returns that dictionary's own row 0, not null. A null key is treated the same way.
    EXPECT_EQ(FindCLngStr(1, "no such text"), &LngDictionary[1].rows[0]);
    // FindCLngStr knows dictionaries 1 to 3 only: 4 and 0 give dictionary 0's row.
    EXPECT_EQ(FindCLngStr(4, lng4::kServoEnable), &LngDictionary[0].rows[0]);
    EXPECT_EQ(FindCLngStr(0, lng::kEmpty), &LngDictionary[0].rows[0]);
    EXPECT_EQ(FindCLngStr(1, static_cast<const char *>(nullptr)), &LngDictionary[1].rows[0]);
    // Dictionary 0's row has only English, so any language picks the not-found text.
    EXPECT_EQ(PickLanguageText(FindCLngStr(0, lng::kEmpty), 3), kNotFound);
}

TEST(LngDictionary, EveryDictionaryStartsWithTheNotFoundRow)
{
    // Row counts per dictionary, including row 0. Adding or removing a row means updating these
    // numbers.
    const int counts[5] = {1, 45, 42, 132, 13};
    for (int d = 0; d < 5; ++d) {
        SCOPED_TRACE(d);
        ASSERT_EQ(LngDictionary[d].count, counts[d]);
        const CLngStr &row0 = LngDictionary[d].rows[0];
        // Row 0 carries id 0 and only an English text; its three other language pointers are null.
        EXPECT_EQ(row0.id, 0u);
        EXPECT_STREQ(row0.English, "?STR not found?");
        EXPECT_EQ(row0.German, nullptr);
        EXPECT_EQ(row0.French, nullptr);
        EXPECT_EQ(row0.Czech, nullptr);
    }
}

// Every text must survive the trip through the 8-bit code page of files and
// frames; a character outside it would come out as '?'.
TEST(LngDictionary, EveryTextIsWindows1250)
{
    // Null language texts are skipped, but every row must have English. Round-trip equality
    // catches any character that Windows-1250 can't hold.
    for (int d = 0; d < 5; ++d) {
        for (int r = 0; r < LngDictionary[d].count; ++r) {
            const CLngStr &row = LngDictionary[d].rows[r];
            ASSERT_NE(row.English, nullptr) << d << "/" << r;
            for (const char *text : {row.English, row.German, row.French, row.Czech}) {
                if (!text)
                    continue;
                const QString s = QString::fromUtf8(text);
                EXPECT_EQ(platform::FromCp1250(platform::ToCp1250(s)), s) << d << "/" << r << ": " << text;
            }
        }
    }
}

TEST(LngDictionary, LongestTranslationMeasuresWindows1250Bytes)
{
    struct Case {
        unsigned dictionary;
        const char *key;
        const char *expected;
    };
    // Length is counted in Windows-1250 bytes, one per character, so an accented letter counts
    // once. On a tie, the earlier language in the order English, German, French, Czech is kept.
    const Case cases[] = {
        {4, lng4::kServoEnable, "Servo accessible"}, // 16 bytes against 14
        {3, lng3::kCentre, "Centre"},               // ties with the French text: English wins
        // In UTF-8 the accented variant would be longer; in Windows-1250 it ties
        // or is shorter, so the earlier language stays.
        {4, lng4::kPeriodMs, "Periode [ms]"},
        {3, lng3::kPositionOfBeginning, "Position pour Commencement"},
        {3, lng3::kCool, "Cool."},
        {2, lng2::kNormalWindow, "Normal window"},
        {3, lng3::kDisable, "Disable "},
        {3, lng3::kIncrementSelection, "Zvětšit hodnotu vybraných buňek nebo aktuální hodnotu"},
        {1, "not a key", "?STR not found?"},
        {8, lng1::kYES, "?STR not found?"},
        {4, lng::kEmpty, "?STR not found?"},
        {1, lng::kEmpty, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LongestTranslation(c.dictionary, c.key), QString::fromUtf8(c.expected));
    }
    // "Servo accessible" has 16 characters, so it is 16 bytes in Windows-1250.
    EXPECT_EQ(platform::Cp1250Length(LongestTranslation(4, lng4::kServoEnable)), 16);
}

TEST(LngDictionary, LongestRowTextTieKeepsTheEarlierLanguage)
{
    // The initializer order is id, English, German, French, Czech. Here "äbcd" ties "abcd" at four
    // bytes, so English stays. In the next row, "abčd" has four bytes against three and wins.
    const CLngStr sameLength{0, "abcd", "äbcd", "xyzw", nullptr};
    EXPECT_EQ(LongestRowText(&sameLength), QStringLiteral("abcd"));
    const CLngStr czechLonger{0, "ab", nullptr, "abc", "abčd"};
    EXPECT_EQ(LongestRowText(&czechLonger), QStringLiteral("abčd"));
    // A row without English gives an empty string even when the other pointers are null, and a
    // null row does too.
    const CLngStr noEnglish{0, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(LongestRowText(&noEnglish), QString());
    EXPECT_EQ(LongestRowText(nullptr), QString());
}

TEST(LngDictionary, PickLanguageTextFallsBackToEnglishThenEmpty)
{
    // For languages 0 to 3 and two out-of-range values: a null text falls back to English, an
    // empty non-null text comes back empty (partial's French), and a row without English yields an
    // empty string.
    const CLngStr full{7, "en", "de", "fr", "cz"};
    const CLngStr partial{8, "en", nullptr, "", nullptr};
    const CLngStr none{9, nullptr, nullptr, nullptr, nullptr};
    const char *expectedFull[] = {"en", "de", "fr", "cz", "en", "en"};
    const char *expectedPartial[] = {"en", "en", "", "en", "en", "en"};
    const unsigned languages[] = {0, 1, 2, 3, 4, 200};
    for (int i = 0; i < 6; ++i) {
        // Exercises both the overload taking a reference and the one taking a pointer.
        EXPECT_EQ(PickLanguageText(full, languages[i]), QString::fromUtf8(expectedFull[i]));
        EXPECT_EQ(PickLanguageText(&partial, languages[i]), QString::fromUtf8(expectedPartial[i]));
        EXPECT_EQ(PickLanguageText(none, languages[i]), QString());
    }
    // The UTF-8 form returns an empty C string, not null, for a null row or a row without texts.
    EXPECT_STREQ(PickLanguageTextUtf8(nullptr, 0), "");
    EXPECT_STREQ(PickLanguageTextUtf8(&none, 1), "");
}

TEST(LngDictionary, ShorthandsFollowLanguageIndex)
{
    // The guard saved the value from before the test, so it also undoes the direct assignment
    // further down.
    LanguageGuard czech(3);
    EXPECT_EQ(TranslateText(1, lng1::kCancel), QStringLiteral("Zpět"));
    EXPECT_EQ(TranslateText(1, QString::fromUtf8(lng1::kWarning)), QStringLiteral("Varování"));
    EXPECT_EQ(TranslateTextById(3, 10010), QStringLiteral("Voda"));
    LanguageIndex = LangFrench;
    EXPECT_EQ(TranslateText(1, lng1::kYES), QStringLiteral("Oui"));
}

// A table whose rows begin with a CLngStr and carry more fields, as the
// live-value rows do.
struct WideRow {
    CLngStr name;
    int extra;
    double scale;
    const char *units;
};

TEST(LngDictionary, SearchesWalkRowsOfAnyStride)
{
    // Row 0 stands in for a dictionary's not-found row. Rows 1 and 3 share id 5, and rows 0 and 2
    // share key "A", so the first-match rule can be seen.
    const WideRow table[] = {
        {{0, "A", nullptr, nullptr, nullptr}, 0, 0.0, ""},
        {{5, "B", "Bde", nullptr, nullptr}, 1, 1.5, "rpm"},
        {{6, "A", nullptr, nullptr, "Acz"}, 2, 2.5, "%"},
        {{5, "C", nullptr, nullptr, nullptr}, 3, 3.5, "V"},
    };
    const int n = 4;
    // Row 0 is never compared: "A" finds row 2.
    EXPECT_EQ(FindRowByText(table, n, "A"), &table[2]);
    EXPECT_EQ(FindRowByText(table, n, "C"), &table[3]);
    // Text matching is case-sensitive: "c" finds nothing and returns row 0.
    EXPECT_EQ(FindRowByText(table, n, "c"), &table[0]);
    EXPECT_EQ(FindRowById(table, n, 5), &table[1]); // the first of two rows with id 5
    EXPECT_EQ(FindRowById(table, n, 6), &table[2]);
    // No row from 1 to 3 has id 0, so the search falls back to row 0.
    EXPECT_EQ(FindRowById(table, n, 0), &table[0]);
    // One row or fewer: row 0 at once.
    EXPECT_EQ(FindRowByText(table, 1, "A"), &table[0]);
    EXPECT_EQ(FindRowByText(table, 0, "B"), &table[0]);
    EXPECT_EQ(FindRowById(table, 1, 5), &table[0]);
    // The untyped form with an explicit stride; a row pointer serves as a CLngStr.
    const CLngStr *row = FindCLngStrByText(table, n, sizeof(WideRow), QStringLiteral("B"));
    EXPECT_EQ(static_cast<const void *>(row), static_cast<const void *>(&table[1]));
    EXPECT_EQ(PickLanguageText(row, 1), QStringLiteral("Bde"));
    // With a null table, the untyped searches return null instead of a row 0 pointer.
    EXPECT_EQ(FindCLngStrByText(nullptr, 3, sizeof(WideRow), "A"), nullptr);
    EXPECT_EQ(FindCLngStrById(nullptr, 3, sizeof(WideRow), 5), nullptr);
}

} // namespace
