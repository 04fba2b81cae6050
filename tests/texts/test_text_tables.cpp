// What the user reads is written as text, never as code: no text of a
// dictionary, the message boxes' own table, the message slots, the menus and
// hints, the caption tables or the live-value names holds a word shaped
// like an identifier with an underscore ("monitor_", "Torvik_Set"), as a
// mechanical rename of the code that strays into a string leaves one. The
// file names that texts name ("Torvik_en.pdf") are words of the text.
#include "link/live_values.h"
#include "mainwindow/core/menu_texts.h"
#include "pages/pages.h"
#include "texts/box_texts.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"
#include "texts/reasons.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The identifier-shaped words of a text that hold an underscore, file names
// (a word followed by a dot and an extension) left out.
QStringList IdentifierWords(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9_]*_[A-Za-z0-9_]*"));
    static const QRegularExpression extension(QStringLiteral("^\\.[A-Za-z]{2,4}\\b"));
    QStringList found;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            continue;
        if (extension.match(QStringView(text).mid(m.capturedEnd())).hasMatch())
            continue;
        found << m.captured();
    }
    return found;
}

using Texts = std::vector<std::pair<std::string, QString>>;

void AddRow(Texts &texts, const std::string &where, const CLngStr &row)
{
    for (const char *text : {row.English, row.German, row.French, row.Czech})
        if (text)
            texts.emplace_back(where + " \"" + (row.English ? row.English : "") + "\"", QString::fromUtf8(text));
}

// Every text of the tables above, in every language, with where it stands.
Texts AllTexts()
{
    Texts texts;
    for (int d = 0; d < 5; ++d)
        for (int i = 0; i < LngDictionary[d].count; ++i)
            AddRow(texts, "dictionary " + std::to_string(d), LngDictionary[d].rows[i]);
    for (int i = 0; i < BoxTexts.count; ++i)
        AddRow(texts, "message box", BoxTexts.rows[i]);
    for (int i = 0; i < ReasonTexts.count; ++i)
        AddRow(texts, "reason", ReasonTexts.rows[i]);
    for (const LiveValueDef &row : LiveValueTable)
        AddRow(texts, "live value", row.Lng);
    for (const MenuCaptionRow &row : MenuCaptionRows())
        for (int language = 0; language < 4; ++language)
            texts.emplace_back(std::string("menu ") + row.Item, MenuRowText(row.Texts, language));
    for (const HintRow &row : HintRows())
        for (int language = 0; language < 4; ++language)
            texts.emplace_back(std::string("hint of ") + row.First, MenuRowText(row.Texts, language));
    for (const QString &text : CaptionTableTexts())
        texts.emplace_back("caption table", text);
    const uint8_t saved = LanguageIndex;
    for (uint8_t language = 0; language < 4; ++language) {
        LanguageIndex = language;
        LanguageState lang;
        FillMessageSlots(lang);
        for (int slot = 0; slot < MessageSlotCount; ++slot)
            texts.emplace_back("message slot " + std::to_string(slot), lang.MessageSlots[size_t(slot)]);
    }
    LanguageIndex = saved;
    return texts;
}

} // namespace

TEST(TextTables, TheCheckSeesIdentifiersAndPassesFileNames)
{
    const struct {
        const char *text;
        QStringList words;
    } cases[] = {
        {"mehr als ein monitor_-Set fasst.", {QStringLiteral("monitor_")}},
        {"the Place_ holds m_items", {QStringLiteral("Place_"), QStringLiteral("m_items")}},
        {"Error opening Torvik_fr.pdf !", {}},
        {"Kalmorra_Max_Power.exe is not for this bike", {}},
        {"TPS [%] = ___ mV", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IdentifierWords(QString::fromUtf8(c.text)), c.words) << c.text;
}

TEST(TextTables, NoTextHoldsAnIdentifier)
{
    const Texts texts = AllTexts();
    ASSERT_GT(texts.size(), 1000u);

    std::string report;
    for (const auto &[where, text] : texts)
        if (const QStringList words = IdentifierWords(text); !words.isEmpty())
            report += where + ": \"" + text.toStdString() + "\" holds " + words.join(u' ').toStdString() + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

TEST(TextTables, NoTextHoldsAKnownMisspelling)
{
    // Words once garbled in the tables, as they stood; the texts read as
    // their language writes them. A French apostrophe is no acute accent.
    const char *const misspelt[] = {
        "acec",          "Funktion of",  "Programing",   "Parametrs",     "parametrs",     "aue exe",
        "Mottorad",      "Tunning",      "autotunning",  "Injectiion",    "corection",     "démarage",
        "Axessible",     "Perzent",      "abhacken",     "schritt des",   "Umgekehrt R",   "Einspritzes",
        "honot",         "Zbrazit",      "soboru",       "proramu",       "obdelník",      "Charakteriska",
        "alumage",       "klain",        "zu small",     "hnadle",        "Accelarition",  "multiplyed",
        "ohne step",     "interresting", "eqal",         "continuouse",   "arrea",         "form top",
        "Inverze d",     "Programmmier", "Gezeichnete",  "Englais",       "Nápoveda",      "aktual Seite",
        "serivého",      "Modrozelná",   "Sumary",       "Přestih",       "Ration ",       "Regulace advance",
        "Ausg Type",     "výkonoveho",   "Sonderstellung", "de la lange",  "rogramation",   "Temp ",
        "´",             " to low",      " to high",     "Spätzündungb",
    };
    std::string report;
    for (const auto &[where, text] : AllTexts())
        for (const char *word : misspelt)
            if (text.contains(QString::fromUtf8(word)))
                report += where + ": \"" + text.toStdString() + "\" holds \"" + word + "\"\n";
    EXPECT_TRUE(report.empty()) << report;
}
