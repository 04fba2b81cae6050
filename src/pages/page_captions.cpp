// The captions of the page controls (and of the few main-window controls
// that sit beside the pages) in the four languages. Controls are found by
// their object name in the window of the page control; a control that does
// not exist is skipped.
#include "pages/page_base.h"
#include "pages/live_fit.h"
#include "pages/page_controls.h"
#include "pages/page_helpers.h"
#include "pages/pages.h"

#include "link/live.h"
#include "params/param_set.h"
#include "platform/gui/plain_texts.h"
#include "texts/lngstr.h"
#include "texts/message_slots.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <cstring>

namespace {

// Each kind decides both where a row's text comes from and how it is put on the control: the Text,
// Items and Item rows take the language's text from the row itself, and the Slot rows take the
// current text of a message slot.
enum class Cap {
    Text,   // caption of a label, button, check box, group box or sheet
    Items,  // every item of a radio group, one per line
    Item,   // one item of a radio group (Index)
    Slot,   // the text of message slot Index
};

// Index is read only for Item rows, where it is the item's position in the radio group, and for
// Slot rows, where it is the message slot number; the other rows carry 0. Slot rows leave all four
// texts null because their text comes from the slot.
struct CaptionRow {
    const char *Name;
    Cap Kind;
    int Index;
    const char *En;
    const char *De;
    const char *Fr; // null: the English text
    const char *Cz;
};

// In the order they are set. Rows of the form "A" + "B" are written joined.
constexpr CaptionRow kCaptions[] = {
    {"LabelSpojeni", Cap::Text, 0, "No connection with PC", "Keine Verbindung zum PC", "Pas de connexion avec le PC", "Není spojení s PC"},
    {"CheckBoxProgHned", Cap::Text, 0, "Programming after change", "Programmierung nach Änderung", "Sauvegarde après modification", "Programování po změně"},
    {"TabSheet_Bike", Cap::Text, 0, "Bike", "Motorrad", "Bike", "Motocykl"},
    {"GroupBoxBike", Cap::Text, 0, "Motorbike type", "Motorradtyp", nullptr, "Typ motocyklu"},
    {"LabelMemo", Cap::Text, 0, "Memo sheet:", "Notizblatt:", nullptr, "Poznámky:"},
    {"LabelDwellTime", Cap::Text, 0, "Dwell [us]", "Schließzeit [us]", nullptr, "Doba sepnutí [us]"},
    {"CheckBoxNoFuelInd", Cap::Text, 0, "No fuel indication", "Keine Kraftstoffanzeige", nullptr, "Bez indikace paliva"},
    {"CheckBoxBlokEnable", Cap::Text, 0, "Blocking enable", "Sperre zulassen", nullptr, "Povolení blokování"},
    {"GroupBoxActivation", Cap::Text, 0, "Activation by Switch on", "Aktivierung durch Einschalten", nullptr, "Aktivace sepnutím"},
    {"GroupBoxOmez", Cap::Text, 0, "Limiters", "Begrenzer", nullptr, "Omezovače"},
    {"LabelStartLimiter1", Cap::Text, 0, "Start limiter 1 [rpm]", "Startbegrenzer 1 [rpm]", "Limitateur départ 1 [rpm]", "Startovací omezovač 1 [rpm]"},
    {"LabelStartLimiter2", Cap::Text, 0, "Start limiter 2 [rpm]", "Startbegrenzer 2 [rpm]", "Limitateur départ 2 [rpm]", "Startovací omezovač 2 [rpm]"},
    {"CheckBoxAktStartLimiter", Cap::Text, 0, "Start limiter", "Startbegrenzer", "Limitateur départ", "Startovací omezovač"},
    {"LabelJetLimiter", Cap::Text, 0, "Injection limiter [rpm]", "Einspritzbegrenzer [rpm]", nullptr, "Omezovač vstřiku [rpm]"},
    {"LabelIgnLimiter", Cap::Text, 0, "Ignition limiter [rpm]", "Zündbegrenzer [rpm]", nullptr, "Omezovač zapalování [rpm]"},
    {"LabelRetardLimiterRpm", Cap::Text, 0, "Retard limiter [rpm]", "Spätverstellungsbegrenzer [rpm]", nullptr, "Omezovač zpožděním [rpm]"},
    {"LabelRetardLimiterAdv", Cap::Text, 0, "Retard [°/100rpm]", "Spätverstellung [°/100rpm]", nullptr, "Zpoždění [°/100rpm]"},
    {"GroupBoxChlazeni", Cap::Slot, msg::Cooling, nullptr, nullptr, nullptr, nullptr},
    {"LabelFan1", Cap::Text, 0, "Fan 1 [°C]", "Lüfter 1 [°C]", nullptr, "Ventilátor 1 [°C]"},
    {"LabelFan2", Cap::Text, 0, "Fan 2 [°C]", "Lüfter 2 [°C]", nullptr, "Ventilátor 2 [°C]"},
    {"LabelRpmPulsu", Cap::Text, 0, "Pulses per revolution", "Impulse pro Umdrehung", nullptr, "Pulsů na otáčku"},
    {"LabelRpmKorekce", Cap::Text, 0, "Correction", "Korrektur", nullptr, "Korekce"},
    {"GroupBoxLambdaTacho", Cap::Text, 0, "Lambda on RPM", "Lambda am Drehzahlmesser", nullptr, "Lambda na otáčkoměru"},
    {"RadioGroupPinEngine23", Cap::Text, 0, "Function of pin Engine 23", "Funktion Pin Engine 23", nullptr, "Funkce pinu Engine 23"},
    {"RadioGroupPinEngine23", Cap::Items, 0, "Neutral\nOil", "Ruhestellung\nÖl", "Neutral\nOil", "Neutrál\nOlej"},
    {"RadioGroupPinEngine14", Cap::Text, 0, "Function of pin Engine 14", "Funktion Pin Engine 14", nullptr, "Funkce pinu Engine 14"},
    {"RadioGroupPinEngine14", Cap::Items, 0, "ATS\nNeutral", "ATS\nRuhestellung", nullptr, "ATS\nNeutrál"},
    {"RadioGroupPinBody11", Cap::Text, 0, "Function of pin Body 11", "Funktion Pin Body 11", nullptr, "Funkce pinu Body 11"},
    {"RadioGroupPinBody11", Cap::Items, 0, "Fan 1\nLambda 1 heat", "Lüfter 1\nLambda 1 Heizung", nullptr, "Ventilátor 1\nOhřev lambda 1"},
    {"RadioGroupPinEngine13", Cap::Text, 0, "Function of pin Engine 13", "Funktion Pin Engine 13", nullptr, "Funkce pinu Engine 13"},
    {"RadioGroupPinEngine13", Cap::Items, 0, "APS\nMin Tank", "APS\nTank Reserve", nullptr, "APS\nRezerva nádrže"},
    {"RadioGroupPinBody1", Cap::Text, 0, "Function of pin Body 1", "Funktion Pin Body 1", nullptr, "Funkce pinu Body 1"},
    {"RadioGroupPinBody1", Cap::Items, 0, "Start out\nLambda 2 heat", "Startausgang\nLambda 2 Heizung", nullptr, "Výstup start\nOhřev lambda 2"},
    {"RadioGroupPinBody35", Cap::Text, 0, "Function of pin Body 35", "Funktion Pin Body 35", nullptr, "Funkce pinu Body 35"},
    {"RadioGroupPinBody35", Cap::Items, 0, "Power mode\nFall sensor", "Leistungsmodus\nSturzsensor", nullptr, "Výkonový režim\nČidlo pádu"},
    {"CheckBoxAktBody35", Cap::Text, 0, "Body 35", "Body 35", nullptr, "Body 35"},
    {"CheckBoxInvInput", Cap::Text, 0, "Inverted input", "Invertierter Eingang", "Entrée inversée", "Inverzní vstup"},
    {"TabSheet_Advance", Cap::Text, 0, "Advance", "Zündverstellung", "Avance", "Předstih"},
    {"TabSheet_Injection", Cap::Text, 0, "Injection", "Einspritzung", "Injection", "Vstřik"},
    {"ButtonMoveCompensations", Cap::Text, 0, "Move compensations to Jet table", "Kompensationen in Einspritztabelle übernehmen", nullptr, "Přenést kompenzace do tabulky vstřiku"},
    {"TabSheet_Korekce", Cap::Text, 0, "Corrections", "Korrekturen", nullptr, "Korekce"},
    {"GroupBoxAccK", Cap::Text, 0, "Acceleration Enrichment/Enleanment", "Beschleunigung Anreicherung/Abmagerung", nullptr, "Akcelerační obohacení/ochuzení"},
    {"LabelAccKPlus", Cap::Text, 0, "Enrichment + [%/100%]", "Anreicherung + [%/100%]", nullptr, "Obohacení + [%/100%]"},
    {"LabelAccKMinus", Cap::Text, 0, "Enleanment - [%/100%]", "Abmagerung - [%/100%]", nullptr, "Ochuzení - [%/100%]"},
    {"LabelAccT0", Cap::Text, 0, "Time constant by TPS 0% [10ms]", "Zeitkonstante bei TPS 0% [10ms]", nullptr, "Časová konstanta při TPS 0% [10ms]"},
    {"LabelAccT100", Cap::Text, 0, "Time constant TPS 100% [10ms]", "Zeitkonstante TPS 100% [10ms]", nullptr, "Časová konstanta TPS 100% [10ms]"},
    {"GroupBoxAkcel", Cap::Text, 0, "Acceleration Injection", "Beschleunigungseinspritzung", nullptr, "Akcelerační vstřik"},
    {"LabelAkcelPrah", Cap::Text, 0, "Threshold [%/s]", "Schwelle [%/s]", nullptr, "Práh [%/s]"},
    {"LabelAkcelJet", Cap::Text, 0, "Size [us]", "Größe [us]", nullptr, "Velikost [us]"},
    {"GroupBoxStartJet", Cap::Text, 0, "Start Injection", "Starteinspritzung", nullptr, "Startovací vstřik"},
    {"TabSheet_Cidla", Cap::Text, 0, "Sensors", "Sensoren", nullptr, "Čidla"},
    {"RadioGroupCidloLambda1Mode", Cap::Text, 0, "Type of lambda sensor 1", "Typ der Lambdasonde 1", nullptr, "Typ lambda sondy 1"},
    {"LabelTPS2pt", Cap::Text, 0, "3 points", "3 Punkte", nullptr, "3 body"},
    {"GroupBoxPotenc", Cap::Text, 0, "Potentiometer", "Potentiometer", nullptr, "Potenciometr"},
    {"RadioGroupPotencMode", Cap::Text, 0, "Control of", "Steuerung von", nullptr, "Řízení"},
    {"RadioGroupPotencMode", Cap::Item, 0, "No", "Nein", nullptr, "Ne"},
    {"RadioGroupPotencMode", Cap::Item, 1, "Injection", "Einspritzung", nullptr, "Vstřik"},
    {"RadioGroupPotencMode", Cap::Item, 2, "Advance", "Zündverstellung", nullptr, "Předstih"},
    {"RadioGroupPotencMode", Cap::Item, 3, "Start Limiter", "Startbegrenzer", nullptr, "Startovací omezovač"},
    {"TabSheet_Servo", Cap::Text, 0, "Servo", "Servo", nullptr, "Servo"},
    // The two power-out groups of each output: see the loop below.
    {"RadioGroupClutchMode", Cap::Text, 0, "Clutch mode", "Kupplungsmodus", nullptr, "Režim spojky"},
    {"RadioGroupClutchMode", Cap::Item, 0, "No ignition", "Keine Zündung", nullptr, "Bez zapalování"},
    {"RadioGroupClutchMode", Cap::Item, 1, "Retard", "Spätverstellung", nullptr, "Zpoždění"},
    {"LabelClutchMinRpm", Cap::Text, 0, "Min Rpm for Clutch", "Min Drehzahl für Kupplung", nullptr, "Min otáčky pro spojku"},
    {"LabelClutchJet", Cap::Text, 0, "Clutch Inj. [%]", "Kupplung Einspr. [%]", nullptr, "Spojka vstřik [%]"},
    {"LabelClutchAdv", Cap::Text, 0, "Clutch advance [°]", "Kupplung Zündverst. [°]", nullptr, "Spojka předstih [°]"},
    {"GroupBoxClutch", Cap::Text, 0, "Setting according gear", "Einstellung nach Gang", nullptr, "Nastavení podle převodu"},
    {"LabelPilotLight", Cap::Text, 0, "Gear shift light [rpm]", "Schaltblitz [rpm]", "Voyant de changement de rapport [rpm]", "Kontrolka řazení [rpm]"},
    {"LabelClutchTime", Cap::Text, 0, "Clutch master time [ms]", "Schaltautomat Zeit [ms]", nullptr, "Doba řadicího automatu [ms]"},
    {"LabelClutchPause", Cap::Text, 0, "Clutch master pause [ms]", "Schaltautomat Pause [ms]", nullptr, "Pauza řadicího automatu [ms]"},
    {"GroupBoxPitControl", Cap::Text, 0, "Pit speed control", "Boxengassen-Begrenzer", nullptr, "Omezení rychlosti v boxech"},
    {"LabelPitSpeed", Cap::Text, 0, "Speed [km/h]", "Geschwindigkeit [km/h]", nullptr, "Rychlost [km/h]"},
    {"LabelPitRetardP", Cap::Text, 0, "Retard - P [°/km/h]", "Spätverstellung - P [°/km/h]", nullptr, "Zpoždění - P [°/km/h]"},
    {"LabelPitRetardI", Cap::Text, 0, "Retard - I [°/s]", "Spätverstellung - I [°/s]", nullptr, "Zpoždění - I [°/s]"},
    {"LabelPitMinAdv", Cap::Text, 0, "Min Advance [°]", "Min Zündverstellung [°]", nullptr, "Min předstih [°]"},
    {"LabelPitMinRpm", Cap::Text, 0, "Min Rpm", "Min Drehzahl", nullptr, "Min otáčky"},
    {"GroupBoxDisplay", Cap::Text, 0, "Display on Bike", "Anzeige am Motorrad", nullptr, "Displej na motocyklu"},
    {"CheckBoxTempDisplay", Cap::Text, 0, "Temperature instead of speed", "Temperatur statt Geschwindigkeit", nullptr, "Teplota místo rychlosti"},
    {"TabSheet_Gear", Cap::Text, 0, "Gear", "Gang", nullptr, "Převod"},
    {"RadioGroupGearSystem", Cap::Text, 0, "Determining of gear", "Gangerkennung", nullptr, "Určení převodu"},
    {"RadioGroupGearSystem", Cap::Item, 0, "Ratio Rpm Speed", "Verhältnis Drehzahl/Geschw.", nullptr, "Poměr otáčky rychlost"},
    {"RadioGroupGearSystem", Cap::Item, 1, "Automatic (Ratio Rpm Speed)", "Automatisch (Drehzahl/Geschw.)", nullptr, "Automaticky (poměr otáčky rychlost)"},
    {"RadioGroupGearSystem", Cap::Item, 2, "No", "Nein", nullptr, "Ne"},
    {"LabelPocetGear", Cap::Text, 0, "Number of gears", "Anzahl der Gänge", nullptr, "Počet převodů"},
    {"GroupBoxRpmSpeedProGear", Cap::Text, 0, "Ratio Rpm/Speed", "Verhältnis Drehzahl/Geschw.", nullptr, "Poměr otáčky/rychlost"},
    {"ButtonGear1", Cap::Text, 0, "<- Gear 1", "<- Gang 1", "<- Gear 1", "<- Převod 1"},
    {"ButtonGear2", Cap::Text, 0, "<- Gear 2", "<- Gang 2", "<- Gear 2", "<- Převod 2"},
    {"ButtonGear3", Cap::Text, 0, "<- Gear 3", "<- Gang 3", "<- Gear 3", "<- Převod 3"},
    {"ButtonGear4", Cap::Text, 0, "<- Gear 4", "<- Gang 4", "<- Gear 4", "<- Převod 4"},
    {"ButtonGear5", Cap::Text, 0, "<- Gear 5", "<- Gang 5", "<- Gear 5", "<- Převod 5"},
    {"ButtonGear6", Cap::Text, 0, "<- Gear 6", "<- Gang 6", "<- Gear 6", "<- Převod 6"},
    {"GroupBoxMonAutoGear", Cap::Text, 0, "Automatic from ratio rpm speed", "Automatisch aus Drehzahl/Geschw.", nullptr, "Automaticky z poměru otáčky rychlost"},
    {"LabelGearAutoTime", Cap::Text, 0, "Min Time [s]", "Min Zeit [s]", nullptr, "Min čas [s]"},
    {"LabelGearAutoBand", Cap::Text, 0, "Zone [0.1%]", "Zone [0.1%]", nullptr, "Pásmo [0.1%]"},
    {"GroupBoxGearKor", Cap::Text, 0, "Correction per gear", "Korrektur pro Gang", nullptr, "Korekce pro převod"},
    {"LabelGearKorAdvance", Cap::Text, 0, "Advance [°]", "Zündverst. [°]", nullptr, "Předstih [°]"},
    {"LabelGearKorInjection", Cap::Text, 0, "Injection [%]", "Einspritzung [%]", nullptr, "Vstřik [%]"},
    {"GroupBoxPulsuProSpeed", Cap::Text, 0, "Setting of speedometer", "Einstellung des Tachometers", nullptr, "Nastavení tachometru"},
    {"RadioGroupSpeedMode", Cap::Item, 0, "Pulse over 1s for 100 km/h", "Impulse in 1s bei 100 km/h", nullptr, "Pulsů za 1s při 100 km/h"},
    {"RadioGroupSpeedMode", Cap::Item, 1, "Distance for pulse [mm]", "Weg pro Impuls [mm]", nullptr, "Dráha na puls [mm]"},
    {"TabSheet_Idle", Cap::Slot, msg::IdlePage, nullptr, nullptr, nullptr, nullptr},
    {"RadioGroupIdleMode", Cap::Text, 0, "Idle control", "Leerlaufregelung", nullptr, "Regulace volnoběhu"},
    {"RadioGroupIdleMode", Cap::Item, 0, "No", "Nein", nullptr, "Ne"},
    {"RadioGroupIdleMode", Cap::Item, 1, "Step motor without potentiometer", "Schrittmotor ohne Potentiometer", nullptr, "Krokový motor bez potenciometru"},
    {"RadioGroupIdleMode", Cap::Item, 2, "Step motor set TPS min", "Schrittmotor stellt TPS min", nullptr, "Krokový motor nastavuje TPS min"},
    {"LabelIdleStepPerioda", Cap::Text, 0, "Step motor period [ms]", "Schrittmotor Periode [ms]", "Step motor period [ms]", "Perioda krokového motoru [ms]"},
    {"GroupBoxIdleAdv", Cap::Text, 0, "Advance control of Idle", "Zündverstellungsregelung im Leerlauf", nullptr, "Regulace volnoběhu předstihem"},
    {"LabelIdleAdvNaRpm", Cap::Text, 0, "Advance control[°/1000rpm]", "Zündverstellungsregelung[°/1000rpm]", nullptr, "Regulace předstihem[°/1000rpm]"},
    {"LabelIdleAdvNaCas", Cap::Text, 0, "Advance regulation [°/10s]", "Regelung Zündverstellung [°/10s]", nullptr, "Regulace předstihu [°/10s]"},
    {"LabelIdleMaxAdv", Cap::Text, 0, "Maximal advance [°]", "Maximale Zündverstellung [°]", nullptr, "Maximální předstih [°]"},
    {"LabelIdleRpmMez", Cap::Text, 0, "Control Range [rpm]", "Regelbereich [rpm]", nullptr, "Rozsah regulace [rpm]"},
    {"LabelIdleControlBand", Cap::Text, 0, "Control band [rpm]", "Regelband [rpm]", nullptr, "Pásmo regulace [rpm]"},
    {"LabelIdleHyster", Cap::Text, 0, "Hysteresis [rpm]", "Hysterese [rpm]", nullptr, "Hystereze [rpm]"},
    {"TabSheet_Gas", Cap::Text, 0, "N2O", "N2O", nullptr, "N2O"},
    {"GroupBoxGas", Cap::Text, 0, "N2O", "N2O", nullptr, "N2O"},
    {"LabelGas1", Cap::Text, 0, "N2O initial [%]", "N2O Anfang [%]", nullptr, "N2O počáteční [%]"},
    {"LabelGas2", Cap::Text, 0, "N2O final [%]", "N2O Ende [%]", nullptr, "N2O konečné [%]"},
    {"LabelGasD", Cap::Text, 0, "Delay [ms]", "Verzögerung [ms]", nullptr, "Zpoždění [ms]"},
    {"LabelRetardD", Cap::Text, 0, "Delay [ms]", "Verzögerung [ms]", nullptr, "Zpoždění [ms]"},
    {"LabelGasT", Cap::Text, 0, "Build up time [ms]", "Aufbauzeit [ms]", nullptr, "Doba náběhu [ms]"},
    {"LabelRetardT", Cap::Text, 0, "Build up time [ms]", "Aufbauzeit [ms]", nullptr, "Doba náběhu [ms]"},
    {"LabelGasJetKor1", Cap::Text, 0, "Correction Inj. initial [%]", "Korrektur Einspr. Anfang [%]", nullptr, "Korekce vstřiku počáteční [%]"},
    {"LabelGasJetKor2", Cap::Text, 0, "Correction Inj. final [%]", "Korrektur Einspr. Ende [%]", nullptr, "Korekce vstřiku konečná [%]"},
    {"GroupBoxRetard", Cap::Text, 0, "Retard", "Spätverstellung", nullptr, "Zpoždění"},
    {"LabelRetard1", Cap::Text, 0, "Retard initial [°]", "Spätverstellung Anfang [°]", nullptr, "Zpoždění počáteční [°]"},
    {"LabelRetard2", Cap::Text, 0, "Retard final [°]", "Spätverstellung Ende [°]", nullptr, "Zpoždění konečné [°]"},
    {"LabelEeDataErr", Cap::Text, 0, "Programmed data error!", "Fehler der programmierten Daten!", nullptr, "Chyba naprogramovaných dat!"},
    {"LabelN2O_RPMmin", Cap::Text, 0, "RPM min (if 0 - used default value 5000)", "Drehzahl min (bei 0 - Standardwert 5000)", nullptr, "Otáčky min (při 0 - výchozí hodnota 5000)"},
    {"LabelN2O_TPSmin", Cap::Text, 0, "TPS min [%] (if 0 - used default value 85%)", "TPS min [%] (bei 0 - Standardwert 85%)", nullptr, "TPS min [%] (při 0 - výchozí hodnota 85%)"},
    {"LabelN2O_Repeat", Cap::Text, 0, "Repetition rate [Hz]", "Wiederholrate [Hz]", nullptr, "Opakovací frekvence [Hz]"},
    {"TabSheet_Ladeni", Cap::Text, 0, "Tuning", "Abstimmung", nullptr, "Ladění"},
    {"LabelLadeniCaution", Cap::Text, 0, "Caution - For experienced user only!", "Achtung - Nur für erfahrene Benutzer!", nullptr, "Pozor - Pouze pro zkušené uživatele!"},
    {"GroupBoxLadeni", Cap::Text, 0, "Tuning", "Abstimmung", nullptr, "Ladění"},
    {"CheckBoxLadeniOn", Cap::Text, 0, "Tuning on", "Abstimmung ein", nullptr, "Ladění zapnuto"},
    {"RadioGroupLadeniOnByTLS", Cap::Text, 0, "Multifunctional switch", "Multifunctional switch", "Multifunctional switch", "Multifunkční spínač"},
    {"RadioGroupLadeniOnByTLS", Cap::Item, 0, "AFR", "AFR", nullptr, "AFR"},
    {"RadioGroupLadeniOnByTLS", Cap::Item, 1, "AFR+autotuning", "AFR+Autoabstimmung", nullptr, "AFR+autoladění"},
    {"RadioGroupLadeniOnByTLS", Cap::Item, 2, "Autotuning", "Autoabstimmung", nullptr, "Autoladění"},
    {"RadioGroupLadeniOnByTLS", Cap::Item, 3, "Blocking launch control", "Sperre Startkontrolle", nullptr, "Blokování startovací kontroly"},
    {"RadioGroupLadeniMode", Cap::Text, 0, "Tuning mode", "Abstimmungsmodus", nullptr, "Režim ladění"},
    {"RadioGroupLadeniMode", Cap::Item, 0, "Points", "Punkte", nullptr, "Body"},
    {"RadioGroupLadeniMode", Cap::Item, 1, "All", "Alle", nullptr, "Vše"},
    {"RadioGroupTunningSource", Cap::Text, 0, "Tuning source", "Abstimmungsquelle", nullptr, "Zdroj ladění"},
    {"RadioGroupTunningSource", Cap::Item, 0, "Tune directly in jet maps [ms]", "Direkt in Einspritzkennfeldern abstimmen [ms]", nullptr, "Ladit přímo v mapách vstřiku [ms]"},
    {"RadioGroupTunningSource", Cap::Item, 1, "Tune in comp. maps [%]", "In Kompensationskennfeldern abstimmen [%]", nullptr, "Ladit v mapách kompenzací [%]"},
    {"RadioGroupTunningSource", Cap::Item, 2, "Tune permanently in comp. maps [%]", "Dauerhaft in Kompensationskennfeldern abstimmen [%]", nullptr, "Ladit trvale v mapách kompenzací [%]"},
    {"LabelLadeniRpm", Cap::Text, 0, "Rpm tolerance", "Drehzahltoleranz", nullptr, "Tolerance otáček"},
    {"LabelLadeniTps", Cap::Text, 0, "Tps, Iap tolerance", "Tps, Iap Toleranz", nullptr, "Tolerance Tps, Iap"},
    {"GroupBoxLambdaPoz", Cap::Text, 0, "AFR", "AFR", nullptr, "AFR"},
    {"LabelLadeniHyster", Cap::Text, 0, "AFR tolerance [x10]", "AFR Toleranz [x10]", nullptr, "Tolerance AFR [x10]"},
    {"LabelLadeniCas", Cap::Text, 0, "Revolution for step", "Umdreh. pro Schritt", nullptr, "Otáček na krok"},
    {"LabelLadeniKrok", Cap::Text, 0, "Step [0,1%/AFR]", "Schritt [0,1%/AFR]", nullptr, "Krok [0,1%/AFR]"},
    {"LabelLadeniKanal", Cap::Text, 0, "Channel", "Kanal", nullptr, "Kanál"},
    {"LabelLadeniLimComp", Cap::Text, 0, "Limit of compensations", "Kompensationsgrenze", nullptr, "Mez kompenzací"},
    {"LabelMaxAcc", Cap::Text, 0, "Acc. E/E Corr. max [%]", "Beschl.korr. max [%]", nullptr, "Akc. O/O korekce max [%]"},
    {"LabelLadeniLambdaMin", Cap::Text, 0, "AFR min [x10]", "AFR min [x10]", nullptr, "AFR min [x10]"},
    {"LabelLadeniLambdaMax", Cap::Text, 0, "AFR max [x10]", "AFR max [x10]", nullptr, "AFR max [x10]"},
    {"LabelLadeniTpsMin", Cap::Text, 0, "TPS min", "TPS min", nullptr, "TPS min"},
    {"LabelLadeniRpmMin", Cap::Text, 0, "RPM min", "Drehzahl min", nullptr, "Otáčky min"},
    {"LabelLadeniTempMin", Cap::Text, 0, "Temperature min", "Temperatur min", nullptr, "Teplota min"},
    {"LabelLadeniTempMax", Cap::Text, 0, "Temperature max", "Temperatur max", nullptr, "Teplota max"},
    {"GroupBoxMonInj", Cap::Text, 0, "Injection", "Einspritzung", nullptr, "Vstřik"},
    {"TabSheet_InjPosition", Cap::Slot, msg::Position, nullptr, nullptr, nullptr, nullptr},
    {"GroupBoxMonInput", Cap::Text, 0, "Input to ground", "Eingang gegen Masse", nullptr, "Vstup na kostru"},
    {"GroupBoxMonAdvance", Cap::Slot, msg::Advance, nullptr, nullptr, nullptr, nullptr},
    {"LabelLambdaBar0", Cap::Text, 0, "Beginning", "Anfang", nullptr, "Začátek"},
    {"LabelLambdaBar3", Cap::Text, 0, "Ending", "Ende", nullptr, "Konec"},
    {"CheckBoxExtMonitor", Cap::Text, 0, "Detailed representation", "Detaillierte Darstellung", nullptr, "Podrobné zobrazení"},
    {"CheckBoxTestIgnFuelOn", Cap::Text, 0, "Fuel pump on", "Kraftstoffpumpe ein", "Fuel pump on", "Zapnutí palivové pumpy"},
    {"CheckBoxTestJetFuelOn", Cap::Text, 0, "Fuel pump on", "Kraftstoffpumpe ein", "Fuel pump on", "Zapnutí palivové pumpy"},
};

// The power-out groups of output n get "<text>" + n.
struct PowerOutCaption {
    const char *Name; // followed by the output number
    bool Items;
    const char *En;
    const char *De;
    const char *Cz;
};

// Both groups are captioned once per output, so the object names looked up are the name followed
// by 1 or 2, as in "RadioGroupPowerOutMode2", and the text gets the same number, as in "Mode power
// out 2".
constexpr PowerOutCaption kPowerOutCaptions[] = {
    {"RadioGroupPowerOutMode", false, "Mode power out ", "Lstg. Ausg. Typ ", "Typ výkonového výstupu "},
    {"GroupBoxPowerOutMap", false, "Setting power out ", "Lstg. Ausg Einstellung ", "Nastavení výkonového výstupu "},
};

// Items of the mode group of output 1; output 2 adds "N2O".
constexpr const char *kPowerOutItemsEn = "Off\nPilot light\nSpecial setting";
constexpr const char *kPowerOutItemsDe = "Off\nSchaltblitz\nSondereinstellung";
constexpr const char *kPowerOutItemsCz = "Off\nKontrolka řazení\nSpeciální nastavení";

// Placeholders of the live labels while the link is down: slot + text.
struct Placeholder {
    const char *Name;
    int Slot; // -1: the text alone
    const char *Text;
};

// LinkDownTexts turns these rows, in this order, into pairs of name and text. Rows with Slot -1
// give the text alone.
constexpr Placeholder kPlaceholders[] = {
    {"LabelSnimacCmps", msg::PickUp, " - ---"},
    {"LabelMonBlokOut", msg::Blocking, " - ---"},
    {"LabelMonSpeed", msg::Speed, " = --- [km/h]"},
    {"LabelLadeniMsg", -1, ""},
    {"LabelGear", msg::Gear, " = --- "},
    {"LabelPocetProgramovani", msg::ProgrammingCount, "---"},
    {"LabelMon_PolohaA", msg::Position, " A = ---"},
    {"LabelMonPilotLight", msg::GearShiftLight, " - ---"},
    {"LabelMon_Ign", msg::Advance, "= --- [°]"},
    {"LabelMon_Ign1", msg::Advance, "= --- [°]"},
    {"LabelMon_Ign2", msg::Advance, "= --- [°]"},
    {"LabelMon_Jet_A", msg::InjectionTime, " A = --- us"},
    {"LabelMon_Jet_1A", msg::InjectionTime, " 1A = --- us"},
    {"LabelMon_Jet_2A", msg::InjectionTime, " 2A = --- us"},
    {"LabelMaxInjProcent", msg::MaxInjection, " = --- %"},
    {"LabelMonStartLimiterIn", msg::StartLimiter, " - ---"},
    {"LabelMonClutchMasterIn", msg::ClutchMaster, " - ---"},
    {"LabelMonPotenc", msg::Potentiometer, " = --- mV"},
    {"LabelMonStartLimiterOut", msg::StartLimiter, " - ---"},
    {"LabelMonIgnLimiter", msg::LimiterByIgnition, " - ---"},
    {"LabelMonJetLimiter", msg::LimiterByInjection, " - ---"},
    {"LabelMonRetardLimiter", msg::LimiterByRetard, " - ---"},
    {"LabelMonClutchOut", msg::ClutchMaster, " - ---"},
    {"LabelMonSideStand", msg::SideStand, " - ---"},
    {"LabelOilOk", msg::OilOk, " - ---"},
    {"LabelMonLambda1Heat", msg::Lambda1Heat, " - ---"},
    {"LabelMonLambda2Heat", msg::Lambda2Heat, " - ---"},
    {"LabelMonFan1", msg::Fan, " 1 - ---"},
    {"LabelMonFan2", msg::Fan, " 2 - ---"},
    {"LabelMonFuelMv", msg::Fuel, " - ---"},
    {"LabelMonRpmLambdaIn", msg::TachoLambda, " - ---"},
    {"LabelMonClutchIn", msg::Clutch, " - ---"},
};

// Live labels without a placeholder that show no value before the first
// live frame: slot + text.
constexpr Placeholder kStartTexts[] = {
    {"LabelVoda", msg::Coolant, " = ---"},
};

// Each line of the text becomes one item, so "Neutral\nOil" gives the two items "Neutral" and
// "Oil". Empty parts are kept, so a trailing newline would add an empty item.
QStringList SplitItems(const QString &text) { return text.split(QLatin1Char('\n')); }

} // namespace

// Builds, for every placeholder row, the object name and its text, which is the slot's current
// text followed by the row's suffix. For example LabelMonSpeed becomes the Speed slot text
// followed by " = --- [km/h]". The caller gets the pairs in table order and applies them while the
// link is down.
std::vector<std::pair<QString, QString>> LinkDownTexts(const SlotTexts &slotTexts)
{
    std::vector<std::pair<QString, QString>> texts;
    for (const Placeholder &p : kPlaceholders) {
        QString text = QString::fromUtf8(p.Text);
        // A negative slot means the row has no slot text in front, so nothing is indexed and the
        // suffix stands alone.
        if (p.Slot >= 0)
            text.prepend(slotTexts[size_t(p.Slot)]);
        texts.emplace_back(QString::fromLatin1(p.Name), text);
    }
    return texts;
}

// Collects every object name this module may write a caption to, in the order the tables list
// them. Names that have both a Text row and an Items row appear more than once, because duplicates
// are not removed.
std::vector<QString> CaptionControlNames()
{
    std::vector<QString> names;
    for (const CaptionRow &row : kCaptions)
        names.push_back(QString::fromLatin1(row.Name));
    // The power-out names exist per output, so each table name is listed with 1 and then with 2,
    // giving four names in all.
    for (int n = 1; n <= 2; ++n)
        for (const PowerOutCaption &c : kPowerOutCaptions)
            names.push_back(QString::fromLatin1(c.Name) + QString::number(n));
    for (const Placeholder &p : kPlaceholders)
        names.push_back(QString::fromLatin1(p.Name));
    for (const Placeholder &p : kStartTexts)
        names.push_back(QString::fromLatin1(p.Name));
    // These controls get their text from code below rather than from a table, so they are added by
    // hand to complete the list.
    for (const char *name : {"CGaugeLambda2", "LabelCylinderCorr", "LabelBaseAdvance", "CheckBoxServoEnable"})
        names.push_back(QString::fromLatin1(name));
    return names;
}

namespace {

// A null name never matches, so every lookup made with a null object name finds no row.
bool NameIs(const CaptionRow &row, const char *name) { return name && std::strcmp(row.Name, name) == 0; }

} // namespace

// Returns the English text of the first Text row for the control. Slot, Items and Item rows are
// never returned. When no row matches, including for a null name, the result is an empty C string
// rather than null.
const char *EnglishCaption(const char *objectName)
{
    for (const CaptionRow &row : kCaptions)
        if (row.Kind == Cap::Text && NameIs(row, objectName))
            return row.En;
    return "";
}

// An Items row ends the search at once and returns its whole newline-separated list. Item rows are
// gathered by index instead. Any Item rows met before an Items row of the same name are dropped by
// that early return.
QStringList EnglishItems(const char *objectName)
{
    QStringList items;
    for (const CaptionRow &row : kCaptions) {
        if (!NameIs(row, objectName))
            continue;
        if (row.Kind == Cap::Items)
            return SplitItems(QString::fromUtf8(row.En));
        // Item rows may come in any order: the list grows to hold the highest index seen. An index
        // that no row fills stays an empty string. For example the four rows of
        // RadioGroupPotencMode, indices 0 to 3, give four items from "No" to "Start Limiter".
        if (row.Kind == Cap::Item) {
            if (items.size() <= row.Index)
                items.resize(row.Index + 1);
            items[row.Index] = QString::fromUtf8(row.En);
        }
    }
    // This is empty when the name has neither an Items row nor an Item row.
    return items;
}

// Gathers every text the tables hold in all languages. The power-out and item texts are taken once
// each, not once per output, and the "\nN2O" item added in code is not included.
std::vector<QString> CaptionTableTexts()
{
    std::vector<QString> texts;
    auto add = [&](const char *text) {
        // Null entries are skipped, so a French column left null, meaning English, and the four
        // null texts of each Slot row add nothing.
        if (text)
            texts.push_back(QString::fromUtf8(text));
    };
    for (const CaptionRow &row : kCaptions)
        for (const char *text : {row.En, row.De, row.Fr, row.Cz})
            add(text);
    for (const PowerOutCaption &c : kPowerOutCaptions)
        for (const char *text : {c.En, c.De, c.Cz})
            add(text);
    for (const char *text : {kPowerOutItemsEn, kPowerOutItemsDe, kPowerOutItemsCz})
        add(text);
    for (const Placeholder &p : kPlaceholders)
        add(p.Text);
    for (const Placeholder &p : kStartTexts)
        add(p.Text);
    return texts;
}

// Looks up a control by object name under the window that holds the page control. Qt's findChild
// searches all descendants and returns the first match, or null when none exists. Every caller
// below passes that result to SetControlCaption or checks it, so a missing control is skipped.
QWidget *TPages::FindControl(const QString &name) const
{
    QWidget *root = pageControl_->window();
    // findChild looks only at descendants, so the window itself is checked separately to let a row
    // name the window.
    if (root->objectName() == name)
        return root;
    return root->findChild<QWidget *>(name);
}

// Puts a caption on a control according to its type. A tab sheet gets its tab text, a group box
// its title, and a label or any button its text, which covers check boxes and radio buttons. Other
// types are left unchanged, and so is a null control.
void TPages::SetControlCaption(QWidget *control, const QString &text)
{
    if (!control)
        return;
    // Sheets are matched first, and the function returns even when the sheet has no tab index.
    // This way a sheet is never also given a caption through the widget-type casts below.
    for (int page = 0; page < PageCount; ++page) {
        if (sheets_[size_t(page)] == control) {
            const int tab = PageTabIndex(*pageControl_, control);
            if (tab >= 0)
                pageControl_->setTabText(tab, text);
            return;
        }
    }
    // The casts are tried in this order and only the first one that succeeds is used.
    if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
}

// Applies the current language to the window title, the caption table, the power-out groups, the
// live-label placeholders and the run-time captions, then lets each page add its own and resizes
// the sheets to the new texts. The steps run in this order because later steps read slots and
// captions that earlier steps set.
void TPages::ApplyLanguageCaptions()
{
    LanguageState &lang = ctx_.Lang;
    // This is a reference, so the slots written below change the shared language state. Those
    // texts are then seen by the table loop, by LinkDownTexts and by WidestLiveTexts.
    auto &slotTexts = lang.MessageSlots;

    // The window caption: the title, seven blanks, the file name.
    QWidget *window = pageControl_->window();
    // The title is set only when the page control sits inside another window, not when it is the
    // window itself.
    if (window != pageControl_)
        window->setWindowTitle(
            platform::CaptionAsIs(slotTexts[msg::Title] + QStringLiteral("       ") + slotTexts[msg::FileName]));
    Host().ApplyExternalMonitorCaption(
        LanguageStep(lang, "External monitor", "External monitor", "External monitor", "Externí monitor"));

    // The position and gear-shift-light slots, which the controls below show.
    slotTexts[msg::Position] = LanguageStep(lang, "Position", "Lage", "Position", "Poloha");
    slotTexts[msg::GearShiftLight] = LanguageStep(lang, "Gear shift light", "Schaltblitz", "Voyant de changement de rapport", "Kontrolka řazení");

    // The link counts as down when the host has lost it or no status has arrived yet (StatusState
    // 0). Only in that case are the placeholders written below.
    const bool linkDown = Host().LinkLost() || ctx_.Live.StatusState == 0;
    for (const CaptionRow &row : kCaptions) {
        QWidget *control = FindControl(QString::fromLatin1(row.Name));
        QString text;
        // The text is worked out before the control is looked up, so a row for a missing control
        // still costs its lookup and is then skipped.
        if (row.Kind == Cap::Slot) {
            // A slot number outside the slot table leaves the text empty instead of indexing past
            // the end.
            if (row.Index >= 0 && row.Index < MessageSlotCount)
                text = slotTexts[size_t(row.Index)];
        } else {
            text = LanguageStep(lang, row.En, row.De, row.Fr, row.Cz);
        }
        if (!control)
            continue;
        switch (row.Kind) {
        case Cap::Text:
        case Cap::Slot:
            SetControlCaption(control, text);
            break;
        case Cap::Items:
            // Items and Item rows only have an effect on a TRadioGroup. A control of another type
            // with the same name is left alone, and its Text row is what captions it.
            if (auto *group = qobject_cast<TRadioGroup *>(control))
                group->SetItems(SplitItems(text));
            break;
        case Cap::Item:
            if (auto *group = qobject_cast<TRadioGroup *>(control))
                group->SetItem(row.Index, text);
            break;
        }
    }

    // The power-out groups of outputs 1 and 2.
    for (int n = 1; n <= 2; ++n) {
        for (const PowerOutCaption &c : kPowerOutCaptions) {
            // French is passed as null, as with a null French text in the caption rows. The output
            // number is appended, for example English output 1 gives "Mode power out 1".
            const QString text = LanguageStep(lang, c.En, c.De, nullptr, c.Cz) + QString::number(n);
            SetControlCaption(FindControl(QString::fromLatin1(c.Name) + QString::number(n)), text);
        }
        QString items = LanguageStep(lang, kPowerOutItemsEn, kPowerOutItemsDe, nullptr, kPowerOutItemsCz);
        // Only output 2 offers N2O, so its mode group gets four items ("Off", "Pilot light",
        // "Special setting", "N2O") and output 1 gets three.
        if (n == 2)
            items += QStringLiteral("\nN2O");
        if (auto *group = qobject_cast<TRadioGroup *>(
                FindControl(QStringLiteral("RadioGroupPowerOutMode") + QString::number(n))))
            group->SetItems(SplitItems(items));
    }

    // Placeholders of the live labels while the link is down, and before
    // the first live frame has filled them.
    if (linkDown) {
        // The pairs are built from the slot texts as they stand after the updates above, so the
        // placeholders are in the new language.
        for (const auto &[name, text] : LinkDownTexts(slotTexts))
            SetControlCaption(FindControl(name), text);
        // The second lambda gauge is hidden while the link is down. Nothing in this function shows
        // it again.
        if (QWidget *gauge = FindControl(QStringLiteral("CGaugeLambda2")))
            gauge->hide();
    }
    // This checks the status alone, not a lost link. These labels therefore keep their live value
    // after the link drops, and only get the start text before the first status.
    if (ctx_.Live.StatusState == 0)
        for (const Placeholder &p : kStartTexts)
            SetControlCaption(FindControl(QString::fromLatin1(p.Name)),
                              slotTexts[size_t(p.Slot)] + QString::fromUtf8(p.Text));

    // Run-time controls with dictionary texts.
    QString cyl = TranslateText(4, "Correction for cylinder", LanguageIndex);
    // The caption lists the cylinders up to four. For example a count of 3 gives "Correction for
    // cylinder 1,2,3", a count of 0 or less adds no number, and any count above 4 stops at ",4".
    const int cylinders = params_.Record.CylinderCount;
    if (cylinders >= 1)
        cyl += QStringLiteral(" 1");
    if (cylinders >= 2)
        cyl += QStringLiteral(",2");
    if (cylinders >= 3)
        cyl += QStringLiteral(",3");
    if (cylinders >= 4)
        cyl += QStringLiteral(",4");
    SetControlCaption(FindControl(QStringLiteral("LabelCylinderCorr")), cyl);
    SetControlCaption(FindControl(QStringLiteral("LabelBaseAdvance")),
                      TranslateText(4, "Base advance (°)", LanguageIndex));
    SetControlCaption(FindControl(QStringLiteral("CheckBoxServoEnable")),
                      TranslateText(4, "Servo enable", LanguageIndex));

    // What a page sets itself.
    for (int page = 0; page < PageCount; ++page)
        if (PageBase *p = Page(page))
            p->ApplyCaptions();

    // Every text gets the room it needs, the live values theirs at their
    // widest.
    const LiveLabelTexts liveTexts = WidestLiveTexts(slotTexts);
    // This runs after every caption is set, so each sheet's sizes are based on its final texts. A
    // null sheet entry is skipped.
    for (QWidget *sheet : sheets_) {
        if (!sheet)
            continue;
        // The live labels are sized for the widest value texts built once above from the slot
        // texts, so a later live value fits without another resize.
        SetLiveLabelRoom(sheet, liveTexts);
        FitCaptionControls(sheet);
    }
}
