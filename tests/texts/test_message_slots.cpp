/*
 * Tests FillMessageSlots, which writes language-dependent texts into LanguageState::MessageSlots
 * for the language in the global LanguageIndex, together with LanguageStep and ApplyLanguage.
 * Filled builds a fresh state per language, and most tests compare slots across languages. They
 * check fixed texts, texts built from other slots, per-language prefixes, French falling back to
 * English, and a set of slots that are never written. ApplyLanguage fills the slots, rewrites the
 * monitor labels only when told the link is down, and then runs an optional caption step that sees
 * the filled slots.
 */
#include "texts/message_slots.h"

#include "platform/cp1250.h"
#include "texts/lngstr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Restores LanguageIndex at scope exit, even when an assertion returns early.
class LanguageGuard {
public:
    explicit LanguageGuard(uint8_t language) : saved_(LanguageIndex) { LanguageIndex = language; }
    ~LanguageGuard() { LanguageIndex = saved_; }

private:
    uint8_t saved_;
};

// The guard lives only inside this helper, so LanguageIndex is back to its earlier value by the
// time the filled state is returned.
LanguageState Filled(uint8_t language)
{
    LanguageGuard guard(language);
    LanguageState state;
    FillMessageSlots(state);
    return state;
}

// Slots that FillMessageSlots leaves alone. Slot 1 is one of them and keeps a value set by the
// caller across refills, as the file-name test shows.
const std::set<int> kNeverWritten = {1, 30, 44, 45, 52, 54, 65};

struct SlotCase {
    uint8_t language;
    int slot;
    const char *expected;
};

TEST(MessageSlots, TellingRowsInEveryLanguage)
{
    // Slot 0 is the same in every language. Slot 2 has its own text only in Czech, while German
    // and French show the English one. Slots 3 and 32 carry the language suffix in the file name.
    const SlotCase cases[] = {
        {0, 0, "  Torvik"}, {1, 0, "  Torvik"}, {2, 0, "  Torvik"}, {3, 0, "  Torvik"},
        {0, 2, "  (Disconnected by bootloader)"}, {1, 2, "  (Disconnected by bootloader)"},
        {2, 2, "  (Disconnected by bootloader)"}, {3, 2, "  (Dočasně odpojeno bootloaderem)"},
        {0, 3, "Torvik_en.pdf"}, {1, 3, "Torvik_de.pdf"}, {2, 3, "Torvik_fr.pdf"}, {3, 3, "Torvik_cz.pdf"},
        {0, 4, "Program error!"}, {1, 4, "Programmierfehler!"}, {2, 4, "Erreur de programmation!"},
        {3, 4, "Chyba programování"},
        {0, 7, "Program device:"}, {1, 7, "Programmieren:"}, {2, 7, "Programmer:"}, {3, 7, "Programování:"},
        {1, 8, "Programm der Zündung ist nicht kompatibel mit dem Programm am PC!"},
        {2, 8, "Programme du boîtier d'allumage non compatible avec programme PC!"},
        {3, 8, "Neshodné verze programu v PC a v zapalování!"},
        {1, 18, "JA"}, {2, 18, "Oui"}, {3, 18, "ANO"}, {1, 19, "NEIN"}, {2, 19, "Non"}, {3, 19, "NE"},
        {0, 32, "Error by opening file Torvik_en.pdf !"},
        {1, 32, "Fehler beim Öffnen der Datei Torvik_de.pdf !"},
        {2, 32, "Erreur à l'ouverture du fichier Torvik_fr.pdf !"},
        {3, 32, "Chyba při otevírání souboru Torvik_cz.pdf !"},
        {1, 85, "E: rpm=0"}, {2, 85, "T: rpm=0"}, {3, 85, "L: rpm=0"},
        {1, 97, "E: Es ist nicht in Punkt-RPM klein"}, {2, 97, "T: It is not in point-RPM low"},
        {3, 97, "L: Není v bodě-RPM malé"},
        {1, 104, "E: TPS oder IAP zu niedrig (vor dem ersten Punkt)"}, {2, 104, "T: TPS or IAP too low (before first point)"},
        {3, 104, "L: Malé TPS nebo IAP - před prvním bodem"},
        {1, 117, "Warnung"}, {2, 117, "Avertissement"}, {3, 117, "Varování"},
        {1, 119, "COM &offline"}, {2, 119, "COM &offline"}, {3, 119, "COM &odpojen"},
        {1, 121, "Aus"}, {2, 121, "Off"}, {3, 121, "Vypnuto"},
        {0, 72, "Lambda 1 heat"}, {0, 73, "Lambda 2 heat"}, {3, 72, "Ohřev lambda 1"}, {3, 73, "Ohřev lambda 2"},
        {1, 70, "Kippständer"},
        {0, 31, "Date and time of printing:  "},
        {0, 105, "T: TPS or IAP high (after last point)"},
        {0, 116, "Gas handle"},
        {0, 28, "Older version of *.vrt file!\n\nSome parameters won't be changed or will be set to default value.\n"
                "They are parameters which are not in older version or have another structure."},
    };
    for (const SlotCase &c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language) + " slot " + std::to_string(c.slot));
        EXPECT_EQ(Filled(c.language).MessageSlots[c.slot], QString::fromUtf8(c.expected));
    }
}

TEST(MessageSlots, JoinedSlotsInEveryLanguage)
{
    const char *prefixes[] = {"Error by opening file ", "Fehler beim Öffnen der Datei ",
                              "Erreur à l'ouverture du fichier ", "Chyba při otevírání souboru "};
    for (uint8_t lang = 0; lang < 4; ++lang) {
        SCOPED_TRACE(int(lang));
        const LanguageState s = Filled(lang);
        EXPECT_EQ(s.MessageSlots[62], QStringLiteral("Tacho/Lambda"));
        // Slot 62 is built from slot 60, a slash and slot 61. Slot 32 is a language prefix, then
        // slot 3, then " !". Changing those source slots changes these two.
        EXPECT_EQ(s.MessageSlots[62], s.MessageSlots[60] + QLatin1Char('/') + s.MessageSlots[61]);
        EXPECT_EQ(s.MessageSlots[32], QString::fromUtf8(prefixes[lang]) + s.MessageSlots[3] + QStringLiteral(" !"));
        EXPECT_TRUE(s.MessageSlots[0].startsWith(QStringLiteral("  ")));
        EXPECT_TRUE(s.MessageSlots[2].startsWith(QStringLiteral("  (")));
    }
}

TEST(MessageSlots, TuningStatePrefixes)
{
    const LanguageState en = Filled(0), de = Filled(1), fr = Filled(2), cz = Filled(3);
    // Slots 85 to 110 start with a state prefix: "T: " in English and French, "E: " in German, "L:
    // " in Czech.
    for (int slot = 85; slot <= 110; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(en.MessageSlots[slot].startsWith(QStringLiteral("T: ")));
        EXPECT_TRUE(fr.MessageSlots[slot].startsWith(QStringLiteral("T: ")));
        EXPECT_TRUE(de.MessageSlots[slot].startsWith(QStringLiteral("E: ")));
        EXPECT_TRUE(cz.MessageSlots[slot].startsWith(QStringLiteral("L: ")));
    }
}

TEST(MessageSlots, FrenchKeepsTheEnglishTextsWhereItHasNone)
{
    const LanguageState en = Filled(0), fr = Filled(2);
    // Slots where French has no text of its own; each must equal the English text exactly.
    for (int slot : {2, 97, 98, 99, 100, 104, 118, 119, 120, 121}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(fr.MessageSlots[slot], en.MessageSlots[slot]);
    }
    EXPECT_EQ(fr.MessageSlots[3], QStringLiteral("Torvik_fr.pdf"));
    EXPECT_EQ(fr.MessageSlots[32], QStringLiteral("Erreur à l'ouverture du fichier Torvik_fr.pdf !"));
    EXPECT_EQ(fr.MessageSlots[97], QStringLiteral("T: It is not in point-RPM low"));
    EXPECT_EQ(fr.MessageSlots[119], QStringLiteral("COM &offline"));
}

TEST(MessageSlots, EverySlotHasATextExceptTheUnusedOnes)
{
    for (uint8_t lang = 0; lang < 4; ++lang) {
        const LanguageState s = Filled(lang);
        for (int slot = 0; slot < MessageSlotCount; ++slot) {
            SCOPED_TRACE("language " + std::to_string(lang) + " slot " + std::to_string(slot));
            const QString &text = s.MessageSlots[slot];
            // A slot is empty exactly when it is in kNeverWritten, so every written slot must be
            // non-empty.
            EXPECT_EQ(text.isEmpty(), kNeverWritten.count(slot) == 1);
            // French writes a few letters that Windows-1250 lacks; only the
            // screen shows them.
            QString eightBit = text;
            if (lang == 2)
                for (const QChar c : QStringLiteral("àèêùûïœÀÈÊÙÛÏŒ"))
                    eightBit.remove(c);
            EXPECT_EQ(platform::FromCp1250(platform::ToCp1250(eightBit)), eightBit) << "not Windows-1250";
        }
        // The bike-type prompt goes into the image's bike name.
        const QString &prompt = s.MessageSlots[msg::SetBikeType];
        EXPECT_EQ(platform::FromCp1250(platform::ToCp1250(prompt)), prompt) << "language " << int(lang);
    }
}

// German and Czech have a text of their own for every slot whose English
// text is a word or a message (only names, units and the texts the two
// languages share stay English).
TEST(MessageSlots, GermanAndCzechAreTranslated)
{
    // Slots whose text is the same in all languages. In every other written slot, Czech must
    // differ from English, and German must differ in all but five.
    const std::set<int> shared = {0, 55, 56, 57, 58, 60, 61, 62};
    const LanguageState en = Filled(0), de = Filled(1), cz = Filled(3);
    int germanSame = 0;
    for (int slot = 0; slot < MessageSlotCount; ++slot) {
        if (kNeverWritten.count(slot) || shared.count(slot))
            continue;
        SCOPED_TRACE(slot);
        if (de.MessageSlots[slot] == en.MessageSlots[slot])
            ++germanSame;
        EXPECT_NE(cz.MessageSlots[slot], en.MessageSlots[slot]);
    }
    // German keeps the English note of slot 2, "COM &offline", "COM &auto",
    // "Potentiometer", "Choke".
    EXPECT_EQ(germanSame, 5);
}

TEST(MessageSlots, FileNameAndUnusedSlotsSurviveEverySwitch)
{
    LanguageGuard guard(0);
    LanguageState s;
    // The pre-set slot 1 must survive five refills in changing languages, the last one back in the
    // starting language.
    s.MessageSlots[1] = QStringLiteral("/home/tuner/bike.vrt");
    for (uint8_t lang : {0, 3, 1, 2, 0}) {
        LanguageIndex = lang;
        FillMessageSlots(s);
        EXPECT_EQ(s.MessageSlots[1], QStringLiteral("/home/tuner/bike.vrt"));
        for (int slot : kNeverWritten) {
            if (slot == 1)
                continue;
            EXPECT_TRUE(s.MessageSlots[slot].isEmpty()) << slot;
        }
    }
    // A second call leaves the same texts.
    LanguageIndex = LangCzech;
    FillMessageSlots(s);
    // A copy of the array, used to show that a second fill in the same language changes nothing.
    const auto once = s.MessageSlots;
    FillMessageSlots(s);
    EXPECT_EQ(s.MessageSlots, once);
}

TEST(MessageSlots, LanguageOutOfRangeReadsAsEnglish)
{
    const LanguageState en = Filled(0);
    // Index 7 lies outside 0 to 3, and every slot must match the English fill.
    const LanguageState odd = Filled(7);
    EXPECT_EQ(odd.MessageSlots, en.MessageSlots);
}

TEST(MessageSlots, LanguageStepFillsTheScratch)
{
    LanguageGuard guard(1);
    LanguageState s;
    // LanguageStep stores the four candidates in LanguageScratch, storing a null candidate as the
    // English text, and returns the one for LanguageIndex. An out-of-range index gives English.
    const QString &picked = LanguageStep(s, "File", "Datei", nullptr, "Soubor");
    EXPECT_EQ(picked, QStringLiteral("Datei"));
    EXPECT_EQ(s.LanguageScratch[0], QStringLiteral("File"));
    EXPECT_EQ(s.LanguageScratch[2], QStringLiteral("File"));
    EXPECT_EQ(s.LanguageScratch[3], QStringLiteral("Soubor"));
    LanguageIndex = LangFrench;
    EXPECT_EQ(LanguageStep(s, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")),
              QStringLiteral("c"));
    LanguageIndex = 9;
    EXPECT_EQ(LanguageStep(s, "x", "y", "z", "w"), QStringLiteral("x"));
}

TEST(ApplyLanguage, MonitorLabelsOnlyWhileTheLinkIsDown)
{
    LanguageGuard guard(1);
    LanguageState s;
    MonitorLinkDownLabels labels;
    // With the link down, each label becomes a translated name followed by " - ---" in the current
    // language.
    ApplyLanguage(s, true, labels);
    EXPECT_EQ(labels.LabelMonSideStand, QStringLiteral("Kippständer - ---"));
    EXPECT_EQ(labels.LabelMonTlStartIn, QStringLiteral("Startschalter - ---"));
    EXPECT_EQ(labels.LabelMonTlStartOut, QStringLiteral("Startschalter - ---"));

    LanguageIndex = LangEnglish;
    MonitorLinkDownLabels live{QStringLiteral("Switch start - ON"), QStringLiteral("Switch start - OFF"),
                               QStringLiteral("Side stand - ON")};
    // With the link up, the labels keep their live texts, while the slots are still refilled.
    ApplyLanguage(s, false, live);
    EXPECT_EQ(live.LabelMonTlStartIn, QStringLiteral("Switch start - ON"));
    EXPECT_EQ(live.LabelMonTlStartOut, QStringLiteral("Switch start - OFF"));
    EXPECT_EQ(live.LabelMonSideStand, QStringLiteral("Side stand - ON"));
    EXPECT_EQ(s.MessageSlots[70], QStringLiteral("Side stand"));
}

TEST(ApplyLanguage, RunsTheCaptionStepAfterTheSlots)
{
    LanguageGuard guard(3);
    LanguageState s;
    MonitorLinkDownLabels labels;
    QString seen;
    int calls = 0;
    // The caption callback runs exactly once, and only after the slots are filled, because it
    // already reads the Czech file name from slot 3.
    ApplyLanguage(s, false, labels, [&] {
        ++calls;
        seen = s.MessageSlots[3];
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, QStringLiteral("Torvik_cz.pdf"));
}

} // namespace
