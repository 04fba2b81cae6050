/*
 * Keeps the process-wide live value table as a working copy of a constant start table, which the
 * copy can always be put back to. Lookups by id or by English name search from row 1 on and fall
 * back to row 0, so callers always get a row. Full names are built by following ParentId up to a
 * top-level row. InitSmoothing runs once at start, and UpdateLiveValues runs for each good frame.
 * Each update reads every row that has a source from the frame bytes, frame words or the derived
 * values, scales the value, smooths it and sets its alarm flags. ResetLiveValueTable restores
 * everything.
 */
#include "link/live_values.h"

#include "link/link_context.h"
#include "link/live.h"
#include "params/device_image.h"

#include <cmath>

namespace {

// The table as it stands at start. The rows with an empty source are the
// picker's group rows (and "System connection"); their values never change.
const std::array<LiveValueDef, kLiveValueRows> kLiveValueTableAtStart = {{
    {{0, "?ID not found?", nullptr, nullptr, nullptr}, 0, nullptr, 0, LiveSourceKind::Byte, 0, 0, 0.0, 0.0, 100.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1000, "Basic", nullptr, nullptr, "Základní"}, 0, nullptr, 0, LiveSourceKind::Byte, 0, 0, 0.0, 0.0, 100.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1010, "RPM", nullptr, nullptr, nullptr}, 1000, nullptr, 1, LiveSourceKind::Word, 0, 5, 1.0, 0.0, 20000.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1020, "TPS", nullptr, nullptr, nullptr}, 1000, "[%]", 3, LiveSourceKind::Word, 1, 5, 0.1, 0.0, 100.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1030, "LAMBDA1", nullptr, nullptr, nullptr}, 1000, "[AFR]", 132, LiveSourceKind::Byte, 1, 4, 0.1, 10.0, 18.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1031, "LAMBDA2", nullptr, nullptr, nullptr}, 1000, "[AFR]", 133, LiveSourceKind::Byte, 1, 4, 0.1, 10.0, 18.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1090, "System connection", nullptr, nullptr, "Připojení systému"}, 0, nullptr, 0, LiveSourceKind::Byte, 0, 0, 0.0, 0.0, 1.0, 15, 1, 0.0, LiveDisplayKind::Running, SmoothUnprimed},
    {{1100, "Extended", nullptr, nullptr, "Rozšířené"}, 0, nullptr, 0, LiveSourceKind::Byte, 0, 0, 0.0, 0.0, 100.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1110, "TW", nullptr, nullptr, nullptr}, 1100, "[V]", 9, LiveSourceKind::Word, 1, 4, 0.001, 0.0, 5.0, 15, 1, 0.0, LiveDisplayKind::Number, 0.0},
    {{1120, "TA", nullptr, nullptr, nullptr}, 1100, "[V]", 10, LiveSourceKind::Word, 1, 4, 0.001, 0.0, 5.0, 15, 1, 0.0, LiveDisplayKind::Number, 0.0},
    {{1130, "AP", nullptr, nullptr, nullptr}, 1100, "[kPa]", 6, LiveSourceKind::Word, 1, 4, 0.1, 80.0, 120.0, 15, 1, 0.0, LiveDisplayKind::Number, 0.0},
    {{1150, "U", nullptr, nullptr, nullptr}, 1100, "[V]", 11, LiveSourceKind::Word, 1, 4, 0.001, 0.0, 20.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1160, "Speed", "Geschwindigkeit", "Vitesse", "Rychlost"}, 1100, "[km/h]", 28, LiveSourceKind::Word, 0, 3, 1.0, 0.0, 200.0, 15, 1, 0.0, LiveDisplayKind::Number, 0.0},
    {{1170, "Gear", "Gang", "Gear", "Rychl. stupeň"}, 1100, nullptr, 129, LiveSourceKind::Byte, 0, 1, 1.0, 0.0, 9.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1200, "Summary Adv.+Inj.", "Resümee Vorzünd.+Einspritz.", nullptr, "Souhrn předstih+vstřik"}, 0, nullptr, 0, LiveSourceKind::Byte, 0, 0, 0.0, 0.0, 100.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1210, "Advance", "Vorzündung", nullptr, "Předstih"}, 1200, "[°]", 20, LiveSourceKind::Derived, 0, 2, 1.0, 0.0, 60.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1220, "Max.Inj.", "Max.Einspritz", nullptr, "Max.vstřik"}, 1200, "[%]", 8, LiveSourceKind::Derived, 0, 3, 1.0, 0.0, 100.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1230, "Inj. Time A", "Einspritzzeit A", nullptr, "Čas vstřiku A"}, 1200, "[ms]", 10, LiveSourceKind::Derived, 1, 4, 0.001, 0.0, 20.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{1240, "Inj. Time B", "Einspritzzeit B", nullptr, "Čas vstřiku B"}, 1200, "[ms]", 11, LiveSourceKind::Derived, 1, 4, 0.001, 0.0, 20.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{3000, "More Sensors", nullptr, nullptr, "Další senzory"}, 0, nullptr, 0, LiveSourceKind::Byte, 0, 0, 0.0, 0.0, 100.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{3010, "Pick-up (CKPS)", "Geber (CKPS)", nullptr, "Snímač CKPS"}, 3000, nullptr, 2, LiveSourceKind::Derived, 0, 1, 1.0, 0.0, 1.0, 15, 1, 0.0, LiveDisplayKind::Running, 0.0},
    {{3020, "Pick-up (CMPS)", "Geber (CMPS)", nullptr, "Snímač CMPS"}, 3000, nullptr, 3, LiveSourceKind::Derived, 0, 1, 1.0, 0.0, 1.0, 15, 1, 0.0, LiveDisplayKind::Running, 0.0},
    {{3030, "Fall Sensor", "Not Aus Sensor", nullptr, "Pádový senzor"}, 3000, nullptr, 4, LiveSourceKind::Derived, 0, 1, 1.0, 0.0, 1.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{3040, "Blocking", "Blockierung", nullptr, "Blokování"}, 3000, nullptr, 5, LiveSourceKind::Derived, 0, 1, 1.0, 0.0, 1.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{3050, "Cooling", "Kühlung", nullptr, "Chlazení"}, 3000, nullptr, 6, LiveSourceKind::Derived, 0, 1, 1.0, 0.0, 1.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{3060, "Potentiometer", nullptr, nullptr, "Potenciometr"}, 3000, "[mV]", 16, LiveSourceKind::Word, 0, 4, 1.0, 0.0, 5000.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{3070, "Retard Limiter", "Spätzündungsbegrenzer", nullptr, "Omezovač zpožděním zážehu"}, 3000, nullptr, 7, LiveSourceKind::Derived, 0, 1, 1.0, 0.0, 1.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{9000, "Injection", "Einspritzung", nullptr, "Vstřikování"}, 0, nullptr, 0, LiveSourceKind::Byte, 0, 0, 0.0, 0.0, 100.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{9010, "Inj. time A", "Einspritzzeit A", nullptr, "Vstřik. čas A"}, 9000, "[ms]", 0, LiveSourceKind::Byte, 0, 0, 0.0, 0.0, 100.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{9011, "1A", nullptr, nullptr, nullptr}, 9010, nullptr, 123, LiveSourceKind::Byte, 1, 4, 0.1, 0.0, 20.0, 1, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{9012, "2A", nullptr, nullptr, nullptr}, 9010, nullptr, 124, LiveSourceKind::Byte, 1, 4, 0.1, 0.0, 20.0, 2, 1, 0.0, LiveDisplayKind::Number, 0.0},
    {{9020, "Inj. time B", "Einspritzzeit B", nullptr, "Vstřik. čas B"}, 9000, "[ms]", 0, LiveSourceKind::Byte, 0, 0, 0.0, 0.0, 0.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{9021, "1B", nullptr, nullptr, nullptr}, 9020, nullptr, 125, LiveSourceKind::Byte, 1, 4, 0.1, 0.0, 20.0, 1, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{9022, "2B", nullptr, nullptr, nullptr}, 9020, nullptr, 126, LiveSourceKind::Byte, 1, 4, 0.1, 0.0, 20.0, 2, 1, 0.0, LiveDisplayKind::Number, 0.0},
    {{9030, "Position A", "Lage A", nullptr, "Poloha A"}, 9000, "[°]", 18, LiveSourceKind::Word, 0, 3, 1.0, 0.0, 720.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{9040, "Position B", "Lage B", nullptr, "Poloha B"}, 9000, "[°]", 19, LiveSourceKind::Word, 0, 3, 1.0, 0.0, 720.0, 15, 1, 0.0, LiveDisplayKind::Number, 0.0},
    {{9200, "Advance", "Vorzündung", nullptr, "Předstih"}, 0, "[°]", 0, LiveSourceKind::Byte, 0, 0, 0.0, 0.0, 100.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{9211, "1", nullptr, nullptr, nullptr}, 9200, nullptr, 21, LiveSourceKind::Derived, 0, 2, 1.0, 0.0, 60.0, 15, 1, 0.0, LiveDisplayKind::Number, SmoothUnprimed},
    {{9212, "2", nullptr, nullptr, nullptr}, 9200, nullptr, 22, LiveSourceKind::Derived, 0, 2, 1.0, 0.0, 60.0, 15, 1, 0.0, LiveDisplayKind::Number, 0.0},
}};

// Ids of the only two rows whose alarm flags are recomputed on each update.
constexpr uint32_t kIdRpm = 1010;
constexpr uint32_t kIdInjectorDuty = 1220;

// Deepest path of the table is three levels; anything deeper would be a
// cycle in the parent ids.
constexpr int kMaxPathDepth = 8;

// Recursion goes to the parent first, so the top level is written first. For example, id 9011 with
// units gives "/Injection/Inj. time A [ms]/1A". An unknown id falls back to row 0, whose ParentId
// is 0, so it yields "/?ID not found?". Past kMaxPathDepth the upper levels are left out instead
// of recursing forever.
void AppendFullName(QString &text, uint32_t id, int language, bool withUnits, int depth)
{
    const LiveValueDef *r = GetDef(id);
    if (r->ParentId != 0 && depth < kMaxPathDepth)
        AppendFullName(text, r->ParentId, language, withUnits, depth + 1);
    text += QLatin1Char('/');
    text += GetDefName(r, language);
    if (withUnits && r->Units != nullptr) {
        text += QLatin1Char(' ');
        text += QString::fromUtf8(r->Units);
    }
}

} // namespace

// All updates write into this copy; kLiveValueTableAtStart stays as the source for both reset
// functions.
std::array<LiveValueDef, kLiveValueRows> LiveValueTable = kLiveValueTableAtStart;

LiveValueDef *GetDef(uint32_t id)
{
    // The finder returns a const row, but the table itself is mutable, so handing out a writable
    // pointer is allowed.
    const LiveValueDef *r = FindRowById(LiveValueTable.data(), kLiveValueRows, id);
    return const_cast<LiveValueDef *>(r);
}

QString GetDefName(const LiveValueDef *row, int language)
{
    if (row == nullptr)
        return QString();
    return PickLanguageText(&row->Lng, unsigned(language));
}

LiveValueDef *FindDefByName(const char *text)
{
    // Matching is exact, so a renamed English name makes callers get row 0 instead.
    const LiveValueDef *r = FindRowByText(LiveValueTable.data(), kLiveValueRows, text);
    return const_cast<LiveValueDef *>(r);
}

LiveValueDef *FindDefByName(const QString &text)
{
    // The UTF-8 bytes stay alive until FindDefByName returns, because utf8 outlives the call.
    const QByteArray utf8 = text.toUtf8();
    return FindDefByName(utf8.constData());
}

void GetDefFullName(QString &text, uint32_t id, int language, bool withUnits)
{
    // The text is appended to, not replaced, so callers clear it first if they want only the path.
    AppendFullName(text, id, language, withUnits, 0);
}

void InitSmoothing()
{
    // Only the smoothing state is restored; values, flags and ranges keep what the last update
    // left.
    for (int i = 0; i < kLiveValueRows; ++i)
        LiveValueTable[i].SmoothState = kLiveValueTableAtStart[i].SmoothState;
}

void ResetLiveValueTable()
{
    // Whole-row copy: ranges, flags, values and smoothing all return to their start state.
    LiveValueTable = kLiveValueTableAtStart;
}

bool UpdateLiveValues(const uint8_t *frame, const DeviceImage &image, const LiveMembers &live,
                      LinkHost *host)
{
    // The row is found by its English name "RPM"; if no row has that name, row 0's Max would be
    // overwritten instead.
    LiveValueDef *rpmRow = FindDefByName("RPM");
    int limit = image.Bytes[AdrbLimiterIgnition];
    if (image.Bytes[AdrbLimiterInjection] > limit)
        limit = image.Bytes[AdrbLimiterInjection];
    if (image.Bytes[AdrbLimiterRetard] > limit)
        limit = image.Bytes[AdrbLimiterRetard];
    // The highest of the three limiter bytes, times 100, sets the range. For example, bytes 95,
    // 110 and 100 give Max 11000.
    rpmRow->Max = 100.0 * limit;

    bool changed = false;
    // Row 0 is the not-found row and is never updated; rows with SourceIndex 0 are group rows and
    // keep their values.
    for (int i = 1; i < kLiveValueRows; ++i) {
        LiveValueDef &r = LiveValueTable[i];
        if (r.SourceIndex == 0)
            continue;

        double v = 0;
        switch (r.SourceKind) {
        case LiveSourceKind::Byte:
            // Bounds keep reads inside the 152-byte frame; an out-of-range index leaves v at 0.
            if (r.SourceIndex > 0 && r.SourceIndex < 152)
                v = GetMonb(frame, r.SourceIndex) * r.Scale;
            break;
        case LiveSourceKind::Word:
            // A word index i covers bytes 2i and 2i+1, so 76 words fill the 152 bytes.
            if (r.SourceIndex > 0 && r.SourceIndex < 76)
                v = GetMonw(frame, r.SourceIndex) * r.Scale;
            break;
        case LiveSourceKind::Derived:
            if (r.SourceIndex > 0 && r.SourceIndex < kLiveDerivedCount)
                v = live.LiveDerived[r.SourceIndex] * r.Scale;
            break;
        default:
            break;
        }

        // Only number rows are smoothed; Running and YesNo rows show the raw scaled value.
        if (r.DisplayKind == LiveDisplayKind::Number) {
            // SmoothState holds five times the shown value. The first value primes it and is shown
            // as it is: 600 makes the state 3000 and shows 600.
            if (r.SmoothState == SmoothUnprimed) {
                r.SmoothState = 5 * v;
            } else {
                r.SmoothState += v;
                v = r.SmoothState / 6;
                r.SmoothState -= v;
            }
        }

        // Rows with Flags 0 never get alarms. The two handled rows have their Flags rebuilt from
        // LiveFlagEnabled on every frame, so an old alarm clears when its cause goes.
        if (r.Flags != 0) {
            if (r.Id() == kIdRpm) {
                // Magenta is set as soon as one limiter is active; red is added only when all
                // three are. For example, two active limiters give 0x41 and three give 0xC1.
                const int active = (live.IgnLimiterActive ? 1 : 0) + (live.JetLimiterActive ? 1 : 0)
                    + (live.RetardLimiterActive ? 1 : 0);
                r.Flags = LiveFlagEnabled;
                if (active >= 1)
                    r.Flags |= LiveAlarmMagenta;
                if (active == 3)
                    r.Flags |= LiveAlarmRed;
            } else if (r.Id() == kIdInjectorDuty) {
                r.Flags = LiveFlagEnabled;
                // The alarm tests the smoothed value, so a single frame at 100 starting from a
                // lower smoothed value does not trip it.
                if (v >= 100)
                    r.Flags |= LiveAlarmYellow;
            }
        }

        // Written as a negated equality, so a NaN value also counts as a change.
        if (!(v == r.Value))
            changed = true;
        r.Value = v;
    }
    // The host is told only once per frame, however many rows changed.
    if (changed && host != nullptr)
        host->MarkMonitorData();
    return changed;
}

void UpdateLiveValues(LinkContext &ctx, const uint8_t *frame)
{
    // The context's own host is always passed, so the host pointer is never null on this path.
    UpdateLiveValues(frame, ctx.Image, ctx.Live, &ctx.Host);
}
