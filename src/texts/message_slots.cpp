/*
 * Fills the main window's message slots for the current LanguageIndex from a constant table of
 * four-language texts, plus a few slots joined from other slots, and rewrites three Monitor labels
 * on a language switch. Every text passes through LanguageStep, which refills the four-entry
 * LanguageScratch and returns a reference into it. Each result must therefore be copied before the
 * next step overwrites it. FillMessageSlots walks kSlotTexts in order and sends rows without an
 * English text to JoinedSlot, which reads slots already filled in the same pass. ApplyLanguage
 * runs the fill, then the labels, then the optional callback.
 */
#include "texts/message_slots.h"

#include "texts/lngstr.h"

namespace {

// Used only by the Title slot, unchanged in every language.
constexpr char kProgramTitle[] = "Torvik";

// One row of the slot table: the slot and its English, German, French and
// Czech texts (null: the English text). A row without an English text is a
// slot joined from other texts, built in FillMessageSlots.
struct SlotTexts {
    // Index into MessageSlots that this row's result is assigned to.
    int slot;
    // Null marks a joined slot; FillMessageSlots tests only this field to choose the path.
    const char *english;
    // A null here, or in french or czech, makes LanguageStep copy the English text into that
    // language.
    const char *german;
    const char *french;
    const char *czech;
};

// In slot order, so that a joined slot comes after the slots it contains.
// The live tuning states (85 to 110) begin with "T: " in English and French,
// "E: " in German and "L: " in Czech.
const SlotTexts kSlotTexts[] = {
    {0, nullptr, nullptr, nullptr, nullptr},
    {2, nullptr, nullptr, nullptr, nullptr},
    {3, "Torvik_en.pdf", "Torvik_de.pdf", "Torvik_fr.pdf", "Torvik_cz.pdf"},
    {4, "Program error!", "Programmierfehler!", "Erreur de programmation!", "Chyba programování"},
    {5, "Verify error!", "Verifizierungsfehler!", "Erreur de vérification!", "Chyba verifikace"},
    {6, "Read error!", "Lesefehler!", "Erreur de lecture!", "Chyba čtení"},
    {7, "Program device:", "Programmieren:", "Programmer:", "Programování:"},
    {8, "Unmatched version of PC and Ignition programs!",
     "Programm der Zündung ist nicht kompatibel mit dem Programm am PC!",
     "Programme du boîtier d'allumage non compatible avec programme PC!",
     "Neshodné verze programu v PC a v zapalování!"},
    {9, "Verify:", "Verifizieren:", "Vérification:", "Verifikace:"},
    {10, "Read:", "Lesen:", "Lecture:", "Čtení:"},
    {11, "Advance", "Vorzündung", "Avance", "Předstih"},
    {12, "Number of programmings = ", "Anzahl der Programmierungen = ", "Nombre de programmations = ",
     "Počet programování = "},
    {13, "Blocking ", "Sperre ", "Blocage ", "Blokování "},
    {14, "Start limiter", "Startbegrenzer", "Limiteur de démarrage", "Startovací omezovač"},
    {15, "Limiter by ignition", "Begrenzer durch Zündung", "Limiteur par allumage", "Omezovač zapalováním"},
    {16, "Limiter by injection", "Begrenzer durch Einspritzung", "Limiteur par injection", "Omezovač vstřikem"},
    {17, "Limiter by retard", "Begrenzer durch Spätzündung", "Limiteur par retard", "Omezovač zpožděním"},
    {18, "YES", "JA", "Oui", "ANO"},
    {19, "NO", "NEIN", "Non", "NE"},
    {20, "Twinkle", "Blinken", "Clignotement", "Blikání"},
    {21, "Polarity of CPS - ", "Polarität des CPS - ", "Polarité du CPS - ", "Polarita CPS - "},
    {22, "Positive", "Positiv", "Positive", "Kladná"},
    {23, "Negative", "Negativ", "Négative", "Záporná"},
    {24, "Com opening error!", "Fehler beim Öffnen des COM-Ports!", "Erreur d'ouverture du port COM!",
     "Chyba při otevírání portu COM!"},
    {25, "Open file error!", "Fehler beim Öffnen der Datei!", "Erreur d'ouverture du fichier!",
     "Chyba při otevírání souboru!"},
    {26, "Do you want default setting?", "Wollen Sie die Grundeinstellung laden?",
     "Voulez-vous le réglage par défaut?", "Chcete výchozí nastavení?"},
    {27, "Do you want default setting for this page?", "Wollen Sie die Grundeinstellung für diese Seite laden?",
     "Voulez-vous le réglage par défaut pour cette page?", "Chcete výchozí nastavení pro tuto stránku?"},
    {28,
     "Older version of *.vrt file!\n\nSome parameters won't be changed or will be set to default value.\n"
     "They are parameters which are not in older version or have another structure.",
     "Ältere Version der *.vrt Datei!\n\nEinige Parameter werden nicht geändert oder auf den Grundwert "
     "gesetzt.\nEs sind Parameter, die es in der älteren Version nicht gibt oder die eine andere Struktur "
     "haben.",
     "Ancienne version du fichier *.vrt!\n\nCertains réglages ne seront pas changés ou seront remis par "
     "défaut.\nCe sont les réglages absents de l'ancienne version ou de structure différente.",
     "Starší verze souboru *.vrt!\n\nNěkteré parametry nebudou změněny nebo budou nastaveny na výchozí "
     "hodnotu.\nJsou to parametry, které ve starší verzi nejsou nebo mají jinou strukturu."},
    {29, "Unmatched version of *.vrt file!", "Nicht passende Version der *.vrt Datei!",
     "Version du fichier *.vrt non compatible!", "Neshodná verze souboru *.vrt!"},
    {31, "Date and time of printing:  ", "Datum und Uhrzeit des Drucks:  ", "Date et heure d'impression:  ",
     "Datum a čas tisku:  "},
    {32, nullptr, nullptr, nullptr, nullptr},
    {33, "Pick-up (CKPS)", "Geber (CKPS)", "Capteur (CKPS)", "Snímač (CKPS)"},
    {34, "Pick-up (CMPS)", "Geber (CMPS)", "Capteur (CMPS)", "Snímač (CMPS)"},
    {35, " is running", " läuft", " fonctionne", " pracuje"},
    {36, " no signal", " kein Signal", " pas de signal", " bez signálu"},
    {37, "This Ignition is not for required motorbike!", "Diese Zündung ist nicht für das gewählte Motorrad!",
     "Ce boîtier d'allumage n'est pas pour la moto choisie!", "Toto zapalování není pro zvolený motocykl!"},
    {38, "This version of program Kalmorra_Max_Power.exe is not for required bike!",
     "Diese Version des Programms Kalmorra_Max_Power.exe ist nicht für das gewählte Motorrad!",
     "Cette version du programme Kalmorra_Max_Power.exe n'est pas pour la moto choisie!",
     "Tato verze programu Kalmorra_Max_Power.exe není pro zvolený motocykl!"},
    {39, "Base advance [°]", "Grundvorzündung [°]", "Avance de base [°]", "Základní předstih [°]"},
    {40, "Saving:", "Speichern:", "Sauvegarde:", "Ukládání:"},
    {41, "Injection time", "Einspritzzeit", "Temps d'injection", "Doba vstřiku"},
    {42, "Max injection", "Max. Einspritzung", "Injection max", "Max. vstřik"},
    {43, "Position", "Lage", "Position", "Poloha"},
    {46, "Potentiometer", "Potentiometer", "Potentiomètre", "Potenciometr"},
    {47, "Cooling", "Kühlung", "Refroidissement", "Chlazení"},
    {48, "Gear", "Gang", "Rapport", "Převod"},
    {49, "Speed", "Geschwindigkeit", "Vitesse", "Rychlost"},
    {50, "Gear shift light", "Schaltlicht", "Voyant de changement de rapport", "Kontrolka řazení"},
    {51, "Choke", "Choke", "Starter", "Sytič"},
    {53, "Width of Lobe [°]", "Breite des Nockens [°]", "Largeur de came [°]", "Šířka vačky [°]"},
    {55, "TPS min", nullptr, nullptr, nullptr},
    {56, "TPS max", nullptr, nullptr, nullptr},
    {57, "RPM min", nullptr, nullptr, nullptr},
    {58, "RPM max", nullptr, nullptr, nullptr},
    {59, "Clutch master", "Kupplungsschalter", "Contacteur d'embrayage", "Spínač spojky"},
    {60, "Tacho", nullptr, nullptr, nullptr},
    {61, "Lambda", nullptr, nullptr, nullptr},
    {62, nullptr, nullptr, nullptr, nullptr},
    {63, "Inj. according TPS", "Einspr. nach TPS", "Inj. selon TPS", "Vstřik podle TPS"},
    {64, "Period [ms]", "Periode [ms]", "Période [ms]", "Perioda [ms]"},
    {66, "Coolant", "Kühlflüssigkeit", "T. moteur", "Voda"},
    {67, "Switch start", "Startschalter", "Contacteur de démarrage", "Spínač startu"},
    {68, "Clutch", "Kupplung", "Embrayage", "Spojka"},
    {69, "Idle", "Leerlauf", "Ralenti", "Volnoběh"},
    {70, "Side stand", "Kippständer", "Béquille", "Boční stojan"},
    {71, "Oil OK", "Öl OK", "Huile OK", "Olej OK"},
    {72, "Lambda 1 heat", "Lambda 1 Heizung", "Chauffage lambda 1", "Ohřev lambda 1"},
    {73, "Lambda 2 heat", "Lambda 2 Heizung", "Chauffage lambda 2", "Ohřev lambda 2"},
    {74, "Fan", "Lüfter", "Ventilateur", "Ventilátor"},
    {75, "Fuel", "Kraftstoff", "Carburant", "Palivo"},
    {76, "Intake servo must be enabled", "Ansaugservo muss zugelassen sein", "Il faut activer le servo d'admission",
     "Sací servo musí být povoleno"},
    {77, "Intake servo must be disabled", "Ansaugservo muss gesperrt sein",
     "Il faut désactiver le servo d'admission", "Sací servo musí být zakázáno"},
    {78, "Intake servo must be enabled without step loss", "Ansaugservo muss ohne Schrittverlust zugelassen sein",
     "Il faut activer le servo d'admission sans perte de pas", "Sací servo musí být povoleno bez ztráty kroku"},
    {79, "Idle", "Leerlauf", "Ralenti", "Volnoběh"},
    {80, "Desired RPM", "Gewünschte RPM", "RPM désiré", "Požadované RPM"},
    {81, "Start position of intake servo", "Startlage des Ansaugservo", "Position de départ du servo d'admission",
     "Start. poloha sacího serva"},
    {82, "...set bike type...", "...Motorradtyp wählen...", "...choisir le type de moto...",
     "...zvolte typ motocyklu..."},
    {83,
     "Are you sure to transfer compensation values to jet table ?\nTable will be multiplied by compensation "
     "and that will be then cleared.",
     "Wollen Sie die Kompensationswerte wirklich in die Einspritztabelle übertragen ?\nDie Tabelle wird mit "
     "der Kompensation multipliziert und diese dann gelöscht.",
     "Voulez-vous vraiment transférer les valeurs de compensation dans la table d'injection ?\nLa table sera "
     "multipliée par la compensation, qui sera ensuite effacée.",
     "Opravdu chcete přenést hodnoty kompenzace do tabulky vstřiku ?\nTabulka bude vynásobena kompenzací "
     "a ta pak bude vymazána."},
    {84, "TPS min [in steps of servo]", "TPS min [in Schritten des Servos]", "TPS min [en pas du servo]",
     "TPS min [kroků serva]"},
    {85, "T: rpm=0", "E: rpm=0", "T: rpm=0", "L: rpm=0"},
    {86, "T: Coupled", "E: Gekoppelt", "T: Couplé", "L: Spřaženo"},
    {87, "T: no TPS, no IAP", "E: kein TPS, kein IAP", "T: pas de TPS, pas de IAP", "L: bez TPS, bez IAP"},
    {88, "T: Tuning is off", "E: Tuning ist aus", "T: Réglage désactivé", "L: Ladění je vypnuto"},
    {89, "T: Acceleration is too high", "E: Beschleunigung ist zu hoch", "T: Accélération trop forte",
     "L: Příliš velké zrychlení"},
    {90, "T: Lambda is too low", "E: Lambda ist zu niedrig", "T: Lambda trop bas", "L: Lambda je příliš nízká"},
    {91, "T: Lambda is too high", "E: Lambda ist zu hoch", "T: Lambda trop haut", "L: Lambda je příliš vysoká"},
    {92, "T: TPS is too low", "E: TPS ist zu niedrig", "T: TPS trop bas", "L: TPS je příliš nízké"},
    {93, "T: RPM too low", "E: RPM zu niedrig", "T: RPM trop bas", "L: RPM příliš nízké"},
    {94, "T: Temperature is too low", "E: Temperatur ist zu niedrig", "T: Température trop basse",
     "L: Teplota je příliš nízká"},
    {95, "T: Temperature is too high", "E: Temperatur ist zu hoch", "T: Température trop haute",
     "L: Teplota je příliš vysoká"},
    {96, "T: Jet from TPS and IAP map", "E: Einspritzung aus TPS und IAP Kennfeld",
     "T: Injection selon carte TPS et IAP", "L: Vstřik z mapy TPS a IAP"},
    {97, "T: It is not in point-RPM low", "E: Es ist nicht in Punkt-RPM klein", nullptr,
     "L: Není v bodě-RPM malé"},
    {98, "T: It is not in point-RPM high", "E: Es ist nicht in Punkt-RPM hoch", nullptr,
     "L: Není v bodě-RPM velké"},
    {99, "T: It is not in point-TPS low", "E: Es ist nicht in Punkt-TPS klein", nullptr,
     "L: Není v bodě-TPS malé"},
    {100, "T: It is not in point-TPS high", "E: Es ist nicht in Punkt-TPS hoch", nullptr,
     "L: Není v bodě-TPS velké"},
    {101, "T: Lambda voltage error", "E: Lambda Spannungsfehler", "T: Erreur de tension lambda",
     "L: Chyba napětí lambda"},
    {102, "T: RPM too low (before first point)", "E: RPM zu niedrig (vor dem ersten Punkt)",
     "T: RPM trop bas (avant le premier point)", "L: Malé RPM - před prvním bodem"},
    {103, "T: RPM high (after last point)", "E: RPM hoch (hinter dem letzten Punkt)",
     "T: RPM haut (passé le dernier point)", "L: Velké RPM - za posledním bodem"},
    {104, "T: TPS or IAP too low (before first point)", "E: TPS oder IAP zu niedrig (vor dem ersten Punkt)",
     nullptr, "L: Malé TPS nebo IAP - před prvním bodem"},
    {105, "T: TPS or IAP high (after last point)", "E: TPS oder IAP hoch (hinter dem letzten Punkt)",
     "T: TPS ou IAP haut (passé le dernier point)", "L: Velké TPS nebo IAP - za posledním bodem"},
    {106, "T: Adding", "E: Erhöhen", "T: Ajout", "L: Přidávání"},
    {107, "T: Decrease", "E: Verringern", "T: Diminution", "L: Ubírání"},
    {108, "T: OK", "E: OK", "T: OK", "L: OK"},
    {109, "T: Starting delay", "E: Startverzögerung", "T: Délai de démarrage", "L: Zpoždění po startu"},
    {110, "T: No injection or ignition", "E: Keine Einspritzung oder Zündung", "T: Pas d'injection ni d'allumage",
     "L: Bez vstřiku nebo zapalování"},
    {111, "Gear voltage", "Gangspannung", "Tension du rapport", "Napětí převodu"},
    {112, "Step servo position", "Lage des Schrittservo", "Position du servo pas-pas", "Poloha krokového serva"},
    {113, "Pit speed control no ignition", "Boxengassenbegrenzer ohne Zündung", "Limiteur de stand sans allumage",
     "Omezovač rychlosti v boxech - bez zapalování"},
    {114, "Pit speed no injection", "Boxengassenbegrenzer ohne Einspritzung", "Limiteur de stand sans injection",
     "Omezovač rychlosti v boxech - bez vstřiku"},
    {115, "Pit speed control retard", "Boxengassenbegrenzer mit Spätzündung", "Limiteur de stand par retard",
     "Omezovač rychlosti v boxech - zpoždění"},
    {116, "Gas handle", "Gasgriff", "Poignée de gaz", "Plynová rukojeť"},
    {117, "Warning", "Warnung", "Avertissement", "Varování"},
    {118,
     "Attention! Current values of the compensation maps will be transferred to the injection map TPS and IAP",
     "Achtung! Die aktuellen Werte der Kompensationskennfelder werden in das Einspritzkennfeld TPS und IAP "
     "übertragen",
     nullptr,
     "Pozor! Aktuální hodnoty map kompenzace budou přeneseny do mapy vstřiku TPS a IAP"},
    {119, "COM &offline", "COM &offline", nullptr, "COM &odpojen"},
    {120, "COM &auto", "COM &auto", nullptr, "COM &automaticky"},
    {121, "Off", "Aus", nullptr, "Vypnuto"},
};

unsigned ScratchIndex()
{
    // LanguageIndex is a uint8_t and may hold any value; anything from kLanguageCount up, for
    // example 9, falls back to LangEnglish, the English entry of LanguageScratch.
    if (LanguageIndex >= kLanguageCount)
        return LangEnglish;
    return LanguageIndex;
}

QString Text(const char *text, const char *english)
{
    // A null translation becomes a copy of the English text, as in rows 97 to 100, whose French is
    // null.
    return QString::fromUtf8(text ? text : english);
}

// The slots joined from other texts.
const QString &JoinedSlot(LanguageState &state, int slot)
{
    // The two leading blanks shared by the Title and BootloaderNote slots.
    const QString blanks = QStringLiteral("  ");
    // Joined slots read MessageSlots as they stand in the middle of the fill, so their parts must
    // come earlier in kSlotTexts to carry the new language.
    const auto &texts = state.MessageSlots;
    switch (slot) {
    case msg::Title: {
        const QString title = blanks + QString::fromUtf8(kProgramTitle);
        // The same text in all four languages; LanguageStep is still used so the result comes from
        // LanguageScratch like every other slot.
        return LanguageStep(state, title, title, title, title);
    }
    case msg::BootloaderNote: {
        const QString note = blanks + QStringLiteral("(Disconnected by bootloader)");
        // Only the Czech note differs; the other three languages share the English text.
        return LanguageStep(state, note, note, note, blanks + QStringLiteral("(Dočasně odpojeno bootloaderem)"));
    }
    case msg::ManualOpenError: {
        // Slot 3 is filled from its table row earlier in the same pass, so the manual file name is
        // already in the new language, e.g. "Torvik_de.pdf" for German.
        const QString &manual = texts[msg::Manual];
        const QString end = QStringLiteral(" !");
        return LanguageStep(state, QStringLiteral("Error by opening file ") + manual + end,
                            QStringLiteral("Fehler beim Öffnen der Datei ") + manual + end,
                            QStringLiteral("Erreur à l'ouverture du fichier ") + manual + end,
                            QStringLiteral("Chyba při otevírání souboru ") + manual + end);
    }
    // Slot 62 and any other slot without its own case land here. Slots 60 and 61 are filled just
    // before, so the English result is "Tacho/Lambda".
    case msg::TachoLambda:
    default: {
        const QString joined = texts[msg::Tacho] + QLatin1Char('/') + texts[msg::Lambda];
        return LanguageStep(state, joined, joined, joined, joined);
    }
    }
}

} // namespace

const QString &LanguageStep(LanguageState &state, const char *english, const char *german, const char *french,
                            const char *czech)
{
    // A null English becomes an empty text, so fromUtf8 never gets a null pointer, and the null
    // translations copy that empty text.
    const char *en = english ? english : "";
    auto &scratch = state.LanguageScratch;
    // All four entries are rewritten on every call, so nothing from an earlier step shows through.
    scratch[0] = QString::fromUtf8(en);
    scratch[1] = Text(german, en);
    scratch[2] = Text(french, en);
    scratch[3] = Text(czech, en);
    // Returns a reference into state, valid only until the next LanguageStep on the same state.
    return scratch[ScratchIndex()];
}

const QString &LanguageStep(LanguageState &state, const QString &english, const QString &german,
                            const QString &french, const QString &czech)
{
    // No fallback here: callers build all four variants themselves, already joined.
    auto &scratch = state.LanguageScratch;
    scratch[0] = english;
    scratch[1] = german;
    scratch[2] = french;
    scratch[3] = czech;
    return scratch[ScratchIndex()];
}

void FillMessageSlots(LanguageState &state)
{
    // Slots without a row in the table, such as slot 1, keep whatever they held.
    for (const SlotTexts &row : kSlotTexts) {
        // The assignment copies the referenced scratch text into the slot before the next row
        // refills LanguageScratch. Slot 79 takes the same texts as slot 69 through its own row.
        if (row.english)
            state.MessageSlots[row.slot] = LanguageStep(state, row.english, row.german, row.french, row.czech);
        else
            state.MessageSlots[row.slot] = JoinedSlot(state, row.slot);
    }
}

void ApplyLanguage(LanguageState &state, bool labelSpojeniVisible, MonitorLinkDownLabels &labels,
                   const std::function<void()> &menusHintsCaptions)
{
    // Filled first, so the labels below read texts in the new language.
    FillMessageSlots(state);
    // The labels are rewritten only while the link-down label shows; otherwise the captions are
    // left as they are.
    if (labelSpojeniVisible) {
        // Appended to each caption; in English, the start labels read "Switch start - ---".
        const QString placeholder = QStringLiteral(" - ---");
        // Both start-switch labels, in and out, get the same caption.
        labels.LabelMonTlStartIn = state.MessageSlots[msg::SwitchStart] + placeholder;
        labels.LabelMonTlStartOut = state.MessageSlots[msg::SwitchStart] + placeholder;
        labels.LabelMonSideStand = state.MessageSlots[msg::SideStand] + placeholder;
    }
    // An empty std::function, the default argument, is skipped, so callers that pass nothing get
    // no menu, hint or caption update.
    if (menusHintsCaptions)
        menusHintsCaptions();
}
