// The table of live values that the external monitor shows and its picker
// lists as a tree: where each value comes from in the live frame, its scale,
// names in four languages, print format, indicator range, alarm state and
// smoothing. Process-wide; only the live update changes it.
#pragma once

#include "texts/lngstr.h"

#include <QString>
#include <array>
#include <cfloat>
#include <cstdint>

struct DeviceImage;
struct LinkContext;
struct LiveMembers;
struct LinkHost;

// Smoothing not primed yet: the next value is taken as it is.
constexpr double SmoothUnprimed = DBL_MAX;

// Where a row's value comes from.
enum class LiveSourceKind : int {
    Byte = 0,     // MonitorFrame byte at SourceIndex
    Word = 1,     // MonitorFrame word at SourceIndex
    Derived = 2,  // LiveDerived[SourceIndex]
};

// How a row's value is shown.
enum class LiveDisplayKind : int {
    Number = 0,
    YesNo = 1,
    Running = 3,  // "is running" / "no signal"
};

enum LiveAlarmFlags : int {
    LiveFlagEnabled = 0x1,
    LiveAlarmYellow = 0x10,
    LiveAlarmMagenta = 0x40,
    LiveAlarmRed = 0x80,
};

// One row. It begins with its CLngStr (id and the four names), so a pointer
// to a row serves wherever a CLngStr pointer is expected.
struct LiveValueDef {
    CLngStr Lng;            // Lng.id is the row's Id; 0 only in row 0
    uint32_t ParentId;      // group row above it; 0 for a top-level row
    const char *Units;      // with its brackets, or null
    int SourceIndex;        // 0: the row has no source
    LiveSourceKind SourceKind;
    int Decimals;
    int Width;
    double Scale;
    double Min;
    double Max;
    int Mask;
    int Flags;
    double Value;
    LiveDisplayKind DisplayKind;
    double SmoothState;

    uint32_t Id() const { return Lng.id; }
};

constexpr int kLiveValueRows = 39;
extern std::array<LiveValueDef, kLiveValueRows> LiveValueTable;

// The first row from row 1 on with that id; row 0 when none has it.
LiveValueDef *GetDef(uint32_t id);
// The name in a language (0..3), the English one when that is missing, the
// empty text when that is missing too.
QString GetDefName(const LiveValueDef *row, int language);
// The first row from row 1 on whose English name equals text exactly; row 0
// when none does.
LiveValueDef *FindDefByName(const char *text);
LiveValueDef *FindDefByName(const QString &text);
// Appends the path of the row of id: "/" and the name of every level from
// the top, each level's units after one blank when units are asked for.
void GetDefFullName(QString &text, uint32_t id, int language, bool withUnits);

// Once at start, before any frame: the smoothing state of each row as the
// table starts it (unprimed, or 0 for the rows that rise from 0).
void InitSmoothing();
// Puts the whole table back to its state at start (values, flags, ranges
// and smoothing).
void ResetLiveValueTable();

// After every good live frame: the rpm row's range from the rev limits of
// the image, then every row with a source: its value, smoothing and alarms.
// Returns true when any value changed; then host->MarkMonitorData() is
// called when a host is given.
bool UpdateLiveValues(const uint8_t *frame, const DeviceImage &image, const LiveMembers &live,
                      LinkHost *host);
void UpdateLiveValues(LinkContext &ctx, const uint8_t *frame);
