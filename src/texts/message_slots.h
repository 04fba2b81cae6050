// The main window's translated message texts and the language switch.
//
// The 122 message slots hold the texts of the current language that the rest
// of the program shows (status messages, message boxes, the window caption,
// the live display). ApplyLanguage refills them whenever the language
// changes; whoever shows a slot reads it at that moment.
#pragma once

#include <QString>
#include <array>
#include <functional>

constexpr int MessageSlotCount = 122;

// The slots that code outside the slot table reads, by what they hold.
namespace msg {
constexpr int Title = 0;               // two blanks and the program title
constexpr int FileName = 1;            // current parameter file; never set by the language
constexpr int BootloaderNote = 2;      // two blanks and the hand-over note
constexpr int Manual = 3;              // manual file name of the language
constexpr int ProgramError = 4;        // "Program error!"
constexpr int VerifyError = 5;         // "Verify error!"
constexpr int ReadError = 6;           // "Read error!"
constexpr int ProgramDevice = 7;       // "Program device:"
constexpr int UnitVersionMismatch = 8; // "Unmatched version of PC and Ignition programs!"
constexpr int Verify = 9;              // "Verify:"
constexpr int Read = 10;               // "Read:"
constexpr int Advance = 11;            // "Advance"
constexpr int ProgrammingCount = 12;   // "Number of programmings = "
constexpr int Blocking = 13;           // "Blocking "
constexpr int StartLimiter = 14;       // "Start limiter"
constexpr int LimiterByIgnition = 15;  // "Limiter by ignition"
constexpr int LimiterByInjection = 16; // "Limiter by injection"
constexpr int LimiterByRetard = 17;    // "Limiter by retard"
constexpr int Yes = 18;                // "YES"
constexpr int No = 19;                 // "NO"
constexpr int Twinkle = 20;            // "Twinkle"
constexpr int ComOpeningError = 24;    // "Com opening error!"
constexpr int OpenFileError = 25;      // "Open file error!"
constexpr int AskDefaults = 26;        // "Do you want default setting?"
constexpr int AskPageDefaults = 27;    // "Do you want default setting for this page?"
constexpr int OlderFileVersion = 28;   // "Older version of *.vrt file! ..."
constexpr int FileVersionMismatch = 29; // "Unmatched version of *.vrt file!"
constexpr int PrintStamp = 31;         // "Date and time of printing:  "
constexpr int ManualOpenError = 32;    // "Error by opening file " + slot 3 + " !"
constexpr int PickUp = 34;             // "Pick-up (CMPS)"
constexpr int PickUpRunning = 35;      // " is running"
constexpr int PickUpNoSignal = 36;     // " no signal"
constexpr int WrongBikeProgram = 38;   // "This version of program ... is not for required bike!"
constexpr int Saving = 40;             // "Saving:"
constexpr int InjectionTime = 41;      // "Injection time"
constexpr int MaxInjection = 42;       // "Max injection"
constexpr int Position = 43;           // "Position"
constexpr int Potentiometer = 46;      // "Potentiometer"
constexpr int Cooling = 47;            // "Cooling"
constexpr int Gear = 48;               // "Gear"
constexpr int Speed = 49;              // "Speed"
constexpr int GearShiftLight = 50;     // "Gear shift light"
constexpr int ClutchMaster = 59;       // "Clutch master"
constexpr int Tacho = 60;              // "Tacho"
constexpr int Lambda = 61;             // "Lambda"
constexpr int TachoLambda = 62;        // slot 60 + "/" + slot 61
constexpr int Coolant = 66;            // "Coolant"
constexpr int SwitchStart = 67;        // "Switch start"
constexpr int Clutch = 68;             // "Clutch"
constexpr int Idle = 69;               // "Idle"
constexpr int SideStand = 70;          // "Side stand"
constexpr int OilOk = 71;              // "Oil OK"
constexpr int Lambda1Heat = 72;        // "Lambda 1 heat"
constexpr int Lambda2Heat = 73;        // "Lambda 2 heat"
constexpr int Fan = 74;                // "Fan"
constexpr int Fuel = 75;               // "Fuel"
constexpr int IdlePage = 79;           // "Idle", the Idle page's tab
constexpr int SetBikeType = 82;        // "...set bike type..."
constexpr int MoveCompensations = 83;  // "Are you sure to transfer compensation values to jet table ? ..."
// The live tuning states, shown by the unit's tuning message code.
constexpr int TuneRpmZero = 85;               // "T: rpm=0"
constexpr int TuneCoupled = 86;               // "T: Coupled"
constexpr int TuneNoTpsNoIap = 87;            // "T: no TPS, no IAP"
constexpr int TuneOff = 88;                   // "T: Tuning is off"
constexpr int TuneAccelerationHigh = 89;      // "T: Acceleration is too high"
constexpr int TuneLambdaLow = 90;             // "T: Lambda is too low"
constexpr int TuneLambdaHigh = 91;            // "T: Lambda is too high"
constexpr int TuneTpsLow = 92;                // "T: TPS is too low"
constexpr int TuneRpmLow = 93;                // "T: RPM too low"
constexpr int TuneTemperatureLow = 94;        // "T: Temperature is too low"
constexpr int TuneTemperatureHigh = 95;       // "T: Temperature is too high"
constexpr int TuneJetFromMap = 96;            // "T: Jet from TPS and IAP map"
constexpr int TuneNotInPointRpmLow = 97;      // "T: It is not in point-RPM low"
constexpr int TuneNotInPointRpmHigh = 98;     // "T: It is not in point-RPM high"
constexpr int TuneNotInPointTpsLow = 99;      // "T: It is not in point-TPS low"
constexpr int TuneNotInPointTpsHigh = 100;    // "T: It is not in point-TPS high"
constexpr int TuneLambdaVoltageError = 101;   // "T: Lambda voltage error"
constexpr int TuneRpmBeforeFirstPoint = 102;  // "T: RPM too low (before first point)"
constexpr int TuneRpmAfterLastPoint = 103;    // "T: RPM high (after last point)"
constexpr int TuneLoadBeforeFirstPoint = 104; // "T: TPS or IAP too low (before first point)"
constexpr int TuneLoadAfterLastPoint = 105;   // "T: TPS or IAP high ..."
constexpr int TuneAdding = 106;               // "T: Adding"
constexpr int TuneDecrease = 107;             // "T: Decrease"
constexpr int TuneOk = 108;                   // "T: OK"
constexpr int TuneStartingDelay = 109;        // "T: Starting delay"
constexpr int TuneNoInjectionOrIgnition = 110; // "T: No injection or ignition"
constexpr int StepServoPosition = 112; // "Step servo position"
constexpr int PitSpeedNoInjection = 114; // "Pit speed no injection"
constexpr int PitSpeedRetard = 115;    // "Pit speed control retard"
constexpr int Warning = 117;           // "Warning"
constexpr int PermanentTransfer = 118; // "Attention! Current values of the compensation maps ..."
constexpr int ComOffline = 119;        // "COM &offline"
constexpr int ComAuto = 120;           // "COM &auto"
constexpr int Off = 121;               // "Off"
} // namespace msg

// The main form's language members.
struct LanguageState {
    std::array<QString, MessageSlotCount> MessageSlots;
    // English, German, French, Czech: the working area of every language
    // step. Holds nothing lasting from one step to the next.
    std::array<QString, 4> LanguageScratch;
};

// The captions of the Monitor page's start-switch and side-stand labels. The
// main window keeps them in its labels; ApplyLanguage rewrites them only
// while the link to the unit is down.
struct MonitorLinkDownLabels {
    QString LabelMonTlStartIn;
    QString LabelMonTlStartOut;
    QString LabelMonSideStand;
};

// One language step: the four variants go into LanguageScratch (a null
// variant becomes a copy of the English text), and the variant of
// LanguageIndex is returned (English when LanguageIndex is out of range).
// Several targets may share one filling: assign the result to each.
const QString &LanguageStep(LanguageState &state, const char *english, const char *german,
                            const char *french, const char *czech);
// The same with texts already built (joined texts, numbers); all four given.
const QString &LanguageStep(LanguageState &state, const QString &english, const QString &german,
                            const QString &french, const QString &czech);

// Refills every message slot for LanguageIndex. Slot 1 is left alone; slots
// 30, 44, 45, 52, 54 and 65 are never written.
void FillMessageSlots(LanguageState &state);

// The whole switch: FillMessageSlots, then, only while the link-lost label
// is visible, the three Monitor page labels, then menusHintsCaptions (the
// main window's menus, hints and page captions, in that order) when given.
void ApplyLanguage(LanguageState &state, bool labelSpojeniVisible, MonitorLinkDownLabels &labels,
                   const std::function<void()> &menusHintsCaptions = {});
