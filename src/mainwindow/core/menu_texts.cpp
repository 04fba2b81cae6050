/*
 * Holds the main window's menu captions and control hints, one text per language in each row, and
 * picks one language's text out of a row. In every row the first name is the control that takes
 * the texts and the second, when not null, is a control that takes the same ones. The texts of
 * each row read as English, German, French and Czech, in that order. A hint may hold a '|', which
 * ShortHint and LongHint split into its short and long parts.
 */
#include "mainwindow/core/menu_texts.h"

const std::vector<MenuCaptionRow> &MenuCaptionRows()
{
    // A function-local static, built on the first call and kept for the rest of the run, so the
    // returned reference stays valid. Some rows repeat another column's text where a language has
    // none of its own; it is shown as it stands. For example, the MenuRead row captions ButtonRead
    // as well, and MenuCom has no second control.
    static const std::vector<MenuCaptionRow> rows{
        {"MenuFile", nullptr, {"&File", "&Datei", "&Fichier", "&Soubor"}},
        {"MenuNew", nullptr, {"&New", "&Neu", "&Nouveau", "&Nový"}},
        {"MenuNewActPage", nullptr, {"New for actual page", "Neu für aktuelle Seite", "New for actual page", "&Nový pro aktuální záložku"}},
        {"MenuOpen", nullptr, {"&Open", "&Öffnen", "&Ouvrir", "&Otevřít"}},
        {"MenuOpenExeDir", nullptr, {"Open from exe dir", "&Öffnen aus exe dir", "Open from exe dir", "&Otevřít z exe dir"}},
        {"MenuOpenActPage", nullptr, {"Open for actual page", "Öffnen für aktuelle Seite", "Open for actual page", "&Otevřít pro aktuální záložku"}},
        {"MenuSave", nullptr, {"&Save", "&Speichern", "&Mémoriser", "&Uložit"}},
        {"MenuSaveExeDir", nullptr, {"Save to exe dir", "Speichern in exe dir", "Save to exe dir", "Uložit do exe dir"}},
        {"MenuPrint", nullptr, {"&Print", "&Drucken", "&Imprimer", "&Tisk"}},
        {"MenuExit", nullptr, {"E&xit", "&Beenden", "&Sortir", "&Konec"}},
        {"MenuCom", nullptr, {"&Com", "&COM-Anschluß", "&Connection com", "&Port"}},
        {"MenuDevice", nullptr, {"&Ignition", "&Zündung", "&Allumage", "&Zapalování"}},
        {"MenuRead", "ButtonRead", {"&Read", "&Lesen", "&Lire", "Cí&st"}},
        {"MenuVerify", "ButtonVerify", {"&Verify", "&Vergleichen", "&Vérifier", "&Verifikace"}},
        {"MenuProgram", "ButtonProgram", {"&Program", "&Programmieren", "&Programer", "&Programovat"}},
        {"Menu_Jet123Mode", nullptr, {"Jet 1234", "Einspritzung 1234", "inject 1234", "Vstřik 1234"}},
        {"Menu_Jet123Normal", nullptr, {"Separate", "Getrennt", "Séparé", "Oddělený"}},
        {"Menu_Jet123Coupled", nullptr, {"Coupled", "Gekoppelt", "couplé", "Spřažený"}},
        {"MenuTools", nullptr, {"Tools", "Werkzeuge", "Outillage", "Pomůcky"}},
        {"MenuZpet", nullptr, {"Undo", "Zurück", "Undo", "Zpět"}},
        {"MenuZnovu", nullptr, {"Redo", "Wieder", "Redo", "Znovu"}},
        {"MenuLadeniOn", nullptr, {"Tuning On-Off", "Tuning On-Off", "Tuning On-Off", "Ladění Zap-Vyp"}},
        {"MenuInterpol", nullptr, {"Interpolation", "Interpolation", "Interpolation", "Interpolace"}},
        {"MenuExternalMonitor", nullptr, {"External monitor", "External monitor", "External monitor", "Externí monitor"}},
        {"MenuMonitorLoad", nullptr, {"Load monitor", "Load monitor", "Load monitor", "Načti monitor"}},
        {"MenuMonitorStore", nullptr, {"Store monitor", "Store monitor", "Store monitor", "Ulož monitor"}},
        {"MenuMonitorView", nullptr, {"View monitor", "View monitor", "View monitor", "Zobraz monitor"}},
        {"MenuMonitorSet1", nullptr, {"Sada 1", "Sada 1", "Sada 1", "Sada 1"}},
        {"MenuMonitorSet2", nullptr, {"Sada 2", "Sada 2", "Sada 2", "Sada 2"}},
        {"MenuMonitorSet3", nullptr, {"Sada 3", "Sada 3", "Sada 3", "Sada 3"}},
        {"MenuMonitorSet0", nullptr, {"Empty...", "Empty...", "Empty...", "Prázdný..."}},
        {"MenuLanguage", nullptr, {"&Language", "&Sprache", "&Langue", "&Jazyk"}},
        {"MenuEnglish", nullptr, {"&English", "&Englisch - English", "&Anglais - English", "&Anglicky - English"}},
        {"MenuGerman", nullptr, {"&German - Deutsch", "&Deutsch", "&Allemand - Deutsch", "&Německy - Deutsch"}},
        {"MenuFrench", nullptr, {"&French - Francais", "&Französisch - Francais", "&Français", "Francouzky - Francais"}},
        {"MenuCzech", nullptr, {"&Czech - Česky", "&Tschechisch - Česky", "&Tchèque - Česky", "Če&sky"}},
        {"MenuHelp", nullptr, {"&Help", "&Hilfe", "&Aide", "Nápověda"}},
        {"MenuContens", nullptr, {"&Contents...", "&Inhalt...", "&Contenu", "Obsah"}},
        {"MenuAbout", nullptr, {"&About...", "&Über Programm...", "&Information", "&O programu..."}},
    };
    return rows;
}

const std::vector<HintRow> &HintRows()
{
    // Built once and kept, like MenuCaptionRows. Here the second name is the menu item that shares
    // the control's hint: the SpeedButtonOpen row also gives MenuOpen its hint. Of these rows only
    // MenuLanguage's English hint holds a '|'; every other hint is one part, which ShortHint and
    // LongHint both give whole.
    static const std::vector<HintRow> rows{
        {"LabelVerze1", nullptr, {"Version of program in ignition", "Version des Programms der Zündung", "Variantes de courbe d'avance", "Verze programu v zapalování"}},
        {"LabelVerze2", nullptr, {"Date of program in ignition", "Datum des Programms der Zündung", "Date de programmation de la courbe d'avance", "Datum zhotovení programu v zapalování"}},
        {"LabelVerze3", nullptr, {"Time of program in ignition", "Programmierzeitpunkt der Zündung", "Temps de programmation de la courbe d'avance", "Čas zhotovení programu v zapalování"}},
        {"SpeedButtonOpen", "MenuOpen", {"Open file with parameters", "Kenndatendatei öffnen", "Ouvrir fichier avec paramètres", "Otevření souboru s parametry"}},
        {"SpeedButtonNew", "MenuNew", {"Set default parameters", "Neue Kenndatendaten erstellen", "Reprogrammation des paramètres initiaux d'origine", "Nastavení výchozích parametrů"}},
        {"SpeedButtonSave", "MenuSave", {"Save parameters to file", "Kenndaten in Datei speichern", "Sauvegarder les paramètres", "Uložení parametrů do souboru"}},
        {"SpeedButtonPrint", "MenuPrint", {"Print parameters", "Druck der Kenndaten", "Imprimer paramètres", "Tisk parametrů"}},
        {"ButtonProgram", "MenuProgram", {"Programming set parameters to ignition", "Programmieren der Kenndaten auf die Zündbox", "Programer les paramètres dans ECU", "Programování nastavených parametrů do zapalování"}},
        {"ButtonVerify", "MenuVerify", {"Compare set parameters with parameters of ignition", "Vergleich der Kenndaten mit Zündboxkenndaten", "Comparer les paramètres de ECU", "Ověření zda  nastavené parametry souhlasí s parametry naprogramovanými do zapalování"}},
        {"ButtonRead", "MenuRead", {"Reading parameters from ignition", "Kenndaten aus Zündung lesen", "Lire paramètres ECU", "Čtení parametrů ze zapalování"}},
        {"MenuExit", nullptr, {"End of program", "Programm beenden", "Sortir du programme", "Ukončení programu"}},
        {"MenuLanguage", nullptr, {"Language|Set English or German or French", "Sprache", "Sélection de la langue", "Nastavení jazyka na angličtinu, češtinu nebo němčinu"}},
        {"CheckBoxProgHned", nullptr, {"Programming at once after change", "Programmierung gleich nach der Änderung", "Programmation instantanée des modifications", "Programování ihned po změně"}},
        {"GroupBoxActivation", nullptr, {"Checked items mean activation by closing to ground", "Angekreuzte Punkte bedeuten Aktivierung durch Verbindung mit Masse", "Les points cochés sont activés par contact à la masse", "Zaškrtnutí znamená aktivaci připojením na zem"}},
        {"MenuCom", nullptr, {"Set number of com", "Com-Anschluß festlegen", "installer nombre de com", "Nastavení čísla sériového portu (Com) "}},
    };
    return rows;
}

QString MenuRowText(const std::array<const char *, kLanguageCount> &texts, int language)
{
    // A language outside 0..kLanguageCount-1, such as -1 or 7, falls back to the LangEnglish
    // column, so the texts array is never indexed out of its bounds.
    int lang = LangEnglish;
    if (language >= 0 && language < kLanguageCount)
        lang = language;
    // The texts are read as UTF-8, which keeps characters such as "ü", "é" or "ř" in the
    // non-English columns.
    return QString::fromUtf8(texts[size_t(lang)]);
}

QString ShortHint(const QString &hint)
{
    // Only the first '|' counts. "Language|Set English or German or French" gives "Language"; a
    // hint with no bar is given whole.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString &hint)
{
    // The part after the first '|': "Language|Set English or German or French" gives "Set English
    // or German or French". A hint that ends with '|' gives an empty text, and a hint with no bar
    // is given whole, so one text can serve as both hints.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}
