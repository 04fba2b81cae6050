/*
 * Converts a parameter set between its raw device image and its record and on-screen tables.
 * ImageToRecord walks the page areas in a fixed order: it copies plain fields with AreaToRecord
 * and map and curve tables with the helpers here, then asks the host to lay out and redraw each
 * tab. RecordToImage takes the reverse path in the same order. A table whose arrays are not
 * allocated is skipped, and the image bytes behind it keep their previous contents. Injection map
 * cells hold ten times the image word, and the advance, correction, choke and idle values each
 * have their own offset or scaling.
 */
#include "params/param_convert.h"

#include "mapdata/sheet.h"
#include "params/defaults.h"
#include "params/param_fields.h"
#include "params/param_host.h"
#include "params/param_set.h"
#include "params/validate.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The image stores every 15 x 10 map row by row, so stored cell (c, r) sits at r * 15 + c. Tables
// instead index their cells with kRowStride.
constexpr int kCols = 15;  // rpm columns of a stored map
constexpr int kRows = 10;  // throttle rows of a stored map

// Only the low bits survive, so out-of-range table values wrap rather than clamp: 300 is stored as
// 44, and -1 as 255.
uint8_t LowByte(int v) { return static_cast<uint8_t>(v & 0xFF); }
uint16_t LowWord(int v) { return static_cast<uint16_t>(v & 0xFFFF); }
// The word is read as two's complement, so 0xFFFF gives -1 and 0x8000 gives -32768.
int SignedWord(uint16_t w) { return static_cast<int16_t>(w); }

// Truncates toward zero, saturating at the int range (a zero scale in a
// table must not turn a division into undefined behaviour).
int TruncSat(double v)
{
    // NaN arises from 0/0, for example a zero image value divided by a zero scale; a non-zero
    // value over a zero scale gives an infinity, which the checks below saturate.
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// A table whose arrays the page has allocated; the others are skipped.
bool Usable(const CSheet *s)
{
    // Compares each array's size with the maximum column, row and cell counts, not with the
    // table's current counts, so a table showing fewer columns still passes. A null pointer fails.
    return s && s->X().Values().size() >= std::size_t(kMaxColumns) &&
           s->Y().Values().size() >= std::size_t(kMaxRows) &&
           s->Data().Values().size() >= std::size_t(kMaxCells);
}

// Column c of row r is at r * kRowStride + c.
int &Cell(CSheet &s, int c, int r) { return s.Data().Values()[r * kRowStride + c]; }
int Cell(const CSheet &s, int c, int r) { return s.Data().Values()[r * kRowStride + c]; }

// The throttle rows are never read from the image: every stored map uses the fixed ten points from
// 0 to 100 %.
void SetThrottlePoints(CSheet &s)
{
    for (int r = 0; r < kRows; ++r)
        s.Y().Values()[r] = defaults::kThrottlePoints[r];
}

// 15 x 10 map layout with the rpm axis from the image.
void SetMapAxes(CSheet &s, const DeviceImage &img, int rpmOffset, int xCollapsed, int yCollapsed)
{
    // The column count is always reset to 15 here. Callers that keep a smaller stored count set it
    // again after this call.
    s.X().SetCount(kCols);
    s.Y().SetCount(kRows);
    s.X().SetCollapsed(xCollapsed);
    s.Y().SetCollapsed(yCollapsed);
    for (int c = 0; c < kCols; ++c)
        s.X().Values()[c] = img.Byte(rpmOffset + c);
    SetThrottlePoints(s);
}

// The column whose cell a stored column takes: columns at or beyond the
// table's count repeat its last used column.
int SourceColumn(const CSheet &s, int c)
{
    // With 12 columns in use, stored columns 12, 13 and 14 all take column 11, so the image always
    // holds 15 columns padded with the last used one. A count below 1 is treated as 1.
    const int count = std::clamp(s.X().Count(), 1, kCols);
    return c < count ? c : count - 1;
}

// All 15 axis values are written whatever the table's column count, each cut to its low byte.
void RpmAxisToImage(const CSheet &s, DeviceImage &img, int rpmOffset)
{
    for (int c = 0; c < kCols; ++c)
        img.SetByte(rpmOffset + c, LowByte(s.X().Values()[c]));
}

// Table column count as stored in the image: 1..15.
int StoredColumnCount(const CSheet &s) { return std::clamp(s.X().Count(), 1, kCols); }

// Both wrappers only forward to the set's host, for one tab at a time.
void Layout(ParamSet &set, PageTab tab) { HostOf(set).LayoutTab(set, tab); }
void Redraw(ParamSet &set, PageTab tab) { HostOf(set).RequestRedraw(set, tab, kRedrawValues); }

} // namespace

// The factor between image words and cells of the first two idle curves. A percent table keeps the
// values as stored, and a volt table divides by 5 on load and multiplies by 5 on save. Any other
// unit uses the table's own scale, which TruncSat must guard when it is zero.
double IdleTableFactor(const CSheet &sheet)
{
    if (sheet.Data().Unit() == QStringLiteral("%"))
        return 1.0;
    if (sheet.Data().Unit() == QStringLiteral("V"))
        return 5.0;
    return sheet.Data().Scale();
}

// Rewrites only the axes of both injection map tables from the image. The cells stay untouched,
// and SetMapAxes leaves each column count at 15.
void FillInjMapTables(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    const int rpm[2] = {AdrbRpmJet1A, AdrbRpmJet2A};
    for (int k = 0; k < 2; ++k) {
        CSheet *s = set.Record.InjTables[k];
        if (Usable(s))
            SetMapAxes(*s, img, rpm[k], 0, 0);
    }
}

namespace {

// The name and the memo always end in NUL. The bike code heads the file's
// BIKE section and the name is text, so neither is a plain field.
void BikeNameToRecord(ParamSet &set)
{
    DeviceImage &img = set.Image;
    ParamRecord &rec = set.Record;
    // Zeroing the last name and memo bytes in the image before copying makes the 32 copied name
    // characters a terminated string, even when the source filled every byte.
    img.SetByte(AdrbBikeNameLast, 0);
    img.SetByte(AdrbMemoLast, 0);
    rec.CylinderCount = 2;  // the unit always drives two cylinders
    rec.BikeCode = img.Byte(AdrbBikeCode);
    for (int i = 0; i < 32; ++i)
        rec.BikeName[i] = static_cast<char>(img.Byte(AdrbBikeName + i));
}

// The Y axis is passed as collapsed (1) unless AdvanceUsesTps is set in the record.
void AdvanceMapToTable(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    CSheet *s = set.Record.AdvanceTable;
    if (!Usable(s))
        return;
    // The image keeps no column count for this map: the table always shows
    // its 15 points, also right after the user deleted a column (the image
    // repeats the last one), so what the screen shows is what the image and
    // its undo steps hold.
    SetMapAxes(*s, img, AdrbRpmAdv, 0, set.Record.AdvanceUsesTps ? 0 : 1);
    // Cells are signed bytes, so a stored 0xF6 loads as -10.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            Cell(*s, c, r) = img.Signed(AdrbAdvanceMap + r * kCols + c);
}

// Injection maps, cells in tenths of the image unit, and the copy of map 1.
void InjectionMapsToTables(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    ParamRecord &rec = set.Record;
    const int injRpm[2] = {AdrbRpmJet1A, AdrbRpmJet2A};
    const int injWords[2] = {AdrwJet1A, AdrwJet2A};
    // The snapshot of map 1 comes straight from the image and is filled even when table 1 is not
    // usable; unused stride slots stay zero.
    rec.Inj1Copy.fill(0);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            rec.Inj1Copy[r * kRowStride + c] = img.Word(AdrwJet1A + r * kCols + c) * 10;
    rec.Inj1CopyRows = kRows;
    for (int k = 0; k < 2; ++k) {
        CSheet *s = rec.InjTables[k];
        if (!Usable(s))
            continue;
        SetMapAxes(*s, img, injRpm[k], 0, 0);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                Cell(*s, c, r) = img.Word(injWords[k] + r * kCols + c) * 10;
    }
}

void CompensationMapToTable(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    ParamRecord &rec = set.Record;
    // This copy is also taken from the image whether or not the compensation table is usable.
    rec.CompCopy.fill(0);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            rec.CompCopy[r * kRowStride + c] = img.Byte(AdrbJetKomp1 + r * kCols + c);
    rec.CompCopyColumns = kCols;
    rec.CompCopyRows = kRows;
    if (CSheet *s = rec.CompTable; Usable(s)) {
        // The compensation map has no rpm axis of its own in the image; it shows map 1's axis at
        // AdrbRpmJet1A.
        SetMapAxes(*s, img, AdrbRpmJet1A, 0, 0);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                Cell(*s, c, r) = img.Byte(AdrbJetKomp1 + r * kCols + c);
    }
}

// The counts come from files and the unit: anything outside 1..15 (0 stands
// for 15) is read as 15. The compensation map follows map 1.
void InjectionColumnCountsToTables(ParamSet &set)
{
    DeviceImage &img = set.Image;
    ParamRecord &rec = set.Record;
    // The normalised counts are written back into the image itself, not only into the tables. The
    // compensation count is then overwritten with map 1's whatever was stored.
    img.SetByte(AdrbJetN1, LowByte(MapColumnCount(img.Byte(AdrbJetN1))));
    img.SetByte(AdrbJetN2, LowByte(MapColumnCount(img.Byte(AdrbJetN2))));
    img.SetByte(AdrbJetNComp, img.Byte(AdrbJetN1));
    if (Usable(rec.InjTables[0]))
        rec.InjTables[0]->X().SetCount(img.Byte(AdrbJetN1));
    if (Usable(rec.InjTables[1]))
        rec.InjTables[1]->X().SetCount(img.Byte(AdrbJetN2));
    if (Usable(rec.CompTable))
        rec.CompTable->X().SetCount(img.Byte(AdrbJetN1));
    // The copy of map 1 carries the count that map 1 was loaded with, so the
    // coupled map compares like with like.
    rec.Inj1CopyColumns = img.Byte(AdrbJetN1);
}

void PositionCurveToTable(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    CSheet *s = set.Record.PositionTable;
    if (!Usable(s))
        return;
    // The position curve is a single row: 15 rpm bytes on X and one value byte in row 0 for each.
    s->X().SetCount(kCols);
    for (int c = 0; c < kCols; ++c) {
        s->X().Values()[c] = img.Byte(AdrbPositionRpm + c);
        Cell(*s, c, 0) = img.Byte(AdrbPositionValue + c);
    }
}

// The three Corrections tables, which the page hands out through the host.
void CorrectionsToTables(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    ParamHost &host = HostOf(set);
    // Corrections table 0 takes coolant in column 0 and inlet air in column 1, five rows each, as
    // raw bytes.
    if (CSheet *s = host.CorrectionsTable(set, 0); Usable(s)) {
        for (int r = 0; r < 5; ++r) {
            Cell(*s, 0, r) = img.Byte(AdrbInjCorrWater + r);
            Cell(*s, 1, r) = img.Byte(AdrbInjCorrAir + r);
        }
    }
    if (CSheet *s = host.CorrectionsTable(set, 1); Usable(s)) {
        for (int r = 0; r < 5; ++r)
            Cell(*s, 0, r) = img.Byte(AdrbAdvanceCorr + r) - 100;
    }
    if (CSheet *s = host.CorrectionsTable(set, 2); Usable(s)) {
        // The four choke times fill Y values 1 to 4 and leave Y value 0 as the table has it. The
        // choke values gain 100 here and lose it on save, so a byte of 20 shows as 120.
        for (int i = 1; i <= 4; ++i)
            s->Y().Values()[i] = img.Byte(AdrbChokeTime + i - 1);
        for (int r = 0; r < 4; ++r)
            Cell(*s, 0, r) = img.Byte(AdrbChokeValue + r) + 100;
    }
}

void SensorCurvesToTables(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    ParamRecord &rec = set.Record;
    if (CSheet *s = rec.TempSensorTable; Usable(s)) {
        for (int r = 0; r < 9; ++r) {
            // The sensor characteristics are words read as signed, so values above 32767 show as
            // negative.
            Cell(*s, 0, r) = SignedWord(img.Word(AdrwWaterTempSensor + r));
            Cell(*s, 1, r) = SignedWord(img.Word(AdrwAirTempSensor + r));
        }
    }
    if (CSheet *s = rec.Lambda1Table; Usable(s)) {
        for (int r = 0; r < 6; ++r) {
            s->Y().Values()[r] = img.Byte(AdrbLambda1Afr + r);
            Cell(*s, 0, r) = SignedWord(img.Word(AdrwLambda1Mv + r));
        }
    }
    if (CSheet *s = rec.PressureTable; Usable(s)) {
        // The four APS words alternate point and reading: words 0 and 2 go to the Y axis, and
        // words 1 and 3 to the two cells.
        s->Y().Values()[0] = SignedWord(img.Word(AdrwAps));
        s->Y().Values()[1] = SignedWord(img.Word(AdrwAps + 2));
        Cell(*s, 0, 0) = SignedWord(img.Word(AdrwAps + 1));
        Cell(*s, 0, 1) = SignedWord(img.Word(AdrwAps + 3));
    }
    if (CSheet *s = rec.FuelSensorTable; Usable(s)) {
        // The fuel sensor curve runs along X: five AdrbFuelU bytes form the axis, with five
        // AdrbFuelPerc bytes in row 0.
        for (int c = 0; c < 5; ++c) {
            s->X().Values()[c] = img.Byte(AdrbFuelU + c);
            Cell(*s, c, 0) = img.Byte(AdrbFuelPerc + c);
        }
    }
}

// The servo map; its column count is bounded like the injection maps'.
void ServoMapToTable(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const ParamRecord &rec = set.Record;
    // The count is normalised in the image even when the servo table is not usable.
    img.SetByte(AdrbServoN, LowByte(MapColumnCount(img.Byte(AdrbServoN))));
    CSheet *s = rec.ServoTable;
    if (!Usable(s))
        return;
    s->SetEnabled(rec.ServoEnabled);
    // ServoAxes 2 collapses X and ServoAxes 1 collapses Y; any other value leaves both open.
    SetMapAxes(*s, img, AdrbRpmServo, rec.ServoAxes == 2 ? 1 : 0, rec.ServoAxes == 1 ? 1 : 0);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            Cell(*s, c, r) = img.Byte(AdrbServoVal + r * kCols + c);
    // Set after SetMapAxes, which would otherwise leave the count at 15.
    s->X().SetCount(img.Byte(AdrbServoN));
}

// The idle page lays its tables out for the mode first; the units it leaves
// choose the factor of the first two tables.
void IdleCurvesToTables(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    ParamRecord &rec = set.Record;
    // The third curve uses its scale as it stands before the host relabels the tables: byte x 50 /
    // scale. A byte of 30 with scale 10 shows as 150.
    if (CSheet *s = rec.IdleTables[2]; Usable(s)) {
        for (int r = 0; r < 9; ++r)
            Cell(*s, 0, r) = TruncSat(img.Byte(AdrbIdleCurve3 + r) * 50 / s->Data().Scale());
    }
    HostOf(set).UpdateIdleLabels(set);
    const int idleWords[2] = {AdrwIdleCurve1, AdrwIdleServoPozStart};
    for (int k = 0; k < 2; ++k) {
        CSheet *s = rec.IdleTables[k];
        if (!Usable(s))
            continue;
        const double factor = IdleTableFactor(*s);
        for (int r = 0; r < 9; ++r)
            Cell(*s, 0, r) = TruncSat(img.Word(idleWords[k] + r) / factor);
    }
}

void LambdaTargetToTable(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    CSheet *s = set.Record.LambdaTargetTable;
    if (!Usable(s))
        return;
    // The target map is 5 x 5, with its rpm points as bytes. The Y axis values are not taken from
    // the image.
    s->X().SetCount(5);
    s->Y().SetCount(5);
    for (int c = 0; c < 5; ++c)
        s->X().Values()[c] = img.Byte(AdrbTuningLambdaRpm + c);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            Cell(*s, c, r) = img.Byte(AdrbTuningLambda + r * 5 + c);
}

} // namespace

// Each area's plain fields are copied before its tables, and the table helpers read record fields
// such as AdvanceUsesTps, ServoEnabled and ServoAxes.
void ImageToRecord(ParamSet &set)
{
    const DeviceImage &img = set.Image;
    ParamRecord &rec = set.Record;
    ParamHost &host = HostOf(set);

    BikeNameToRecord(set);
    AreaToRecord(img, rec, PfBike);

    AreaToRecord(img, rec, PfAdvance);
    AdvanceMapToTable(set);
    Layout(set, PageTab::Advance);
    Redraw(set, PageTab::Advance);

    AreaToRecord(img, rec, PfInjMap1);
    InjectionMapsToTables(set);
    CompensationMapToTable(set);
    // Must follow the map loaders: SetMapAxes left every column count at 15, and this step then
    // applies the stored counts.
    InjectionColumnCountsToTables(set);
    Layout(set, PageTab::Injection);
    Redraw(set, PageTab::Injection);
    host.LoadInjectionMapsForBike(set);

    AreaToRecord(img, rec, PfCompMap);
    AreaToRecord(img, rec, PfInjPosition);
    PositionCurveToTable(set);
    host.ValidateTabSheet(set, PageTab::InjPosition, 0, DimFlag::AllMoved);
    Redraw(set, PageTab::InjPosition);

    AreaToRecord(img, rec, PfCorrections);
    CorrectionsToTables(set);
    Redraw(set, PageTab::Corrections1);
    Redraw(set, PageTab::Corrections2);
    Redraw(set, PageTab::Corrections3);

    AreaToRecord(img, rec, PfSensors);
    SensorCurvesToTables(set);
    Redraw(set, PageTab::Sensors);

    AreaToRecord(img, rec, PfServo);
    ServoMapToTable(set);
    Redraw(set, PageTab::Servo);

    AreaToRecord(img, rec, PfPowerOut);
    AreaToRecord(img, rec, PfRace);
    AreaToRecord(img, rec, PfGear);

    AreaToRecord(img, rec, PfIdle);
    IdleCurvesToTables(set);
    Redraw(set, PageTab::Idle1);
    Redraw(set, PageTab::Idle2);

    AreaToRecord(img, rec, PfN2O);
    AreaToRecord(img, rec, PfTuning);
    LambdaTargetToTable(set);
    Layout(set, PageTab::Tuning);
    Redraw(set, PageTab::Tuning);

    AreaToRecord(img, rec, PfTest);
    AreaToRecord(img, rec, PfMonitor);

    // The map editors take the host lines and the live values anew.
    host.SetTabsChanged(set, 1);
    host.PushLiveValues(set);
}

namespace {

void BikeNameToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const ParamRecord &rec = set.Record;
    // Only 31 name characters are copied and the 32nd byte is forced to zero, so a name that fills
    // all 32 loses its last character.
    img.SetByte(AdrbBikeCode, LowByte(rec.BikeCode));
    for (int i = 0; i < 31; ++i)
        img.SetByte(AdrbBikeName + i, static_cast<uint8_t>(rec.BikeName[i]));
    img.SetByte(AdrbBikeNameLast, 0);
    img.SetByte(AdrbMemoLast, 0);
}

// A map of one byte a cell on the rpm axis: the axis, then the cells row by
// row in the image's column order.
void RpmMapToImage(const CSheet &s, DeviceImage &img, int rpmAxisAddress, int mapAddress)
{
    // Each stored column takes the cell that SourceColumn picks, so unused columns repeat the last
    // used one. Cells are cut to their low byte, so an advance of -10 is stored as 0xF6.
    RpmAxisToImage(s, img, rpmAxisAddress);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            img.SetByte(mapAddress + r * kCols + c, LowByte(Cell(s, SourceColumn(s, c), r)));
}

void AdvanceTableToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const CSheet *s = set.Record.AdvanceTable;
    if (!Usable(s))
        return;
    RpmMapToImage(*s, img, AdrbRpmAdv, AdrbAdvanceMap);
}

// Both injection maps and the compensation map.
void InjectionTablesToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const ParamRecord &rec = set.Record;
    const int injRpm[2] = {AdrbRpmJet1A, AdrbRpmJet2A};
    const int injWords[2] = {AdrwJet1A, AdrwJet2A};
    for (int k = 0; k < 2; ++k) {
        const CSheet *s = rec.InjTables[k];
        if (!Usable(s))
            continue;
        // All 15 rpm axis values are written, including those beyond the table's count.
        RpmAxisToImage(*s, img, injRpm[k]);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                img.SetWord(injWords[k] + r * kCols + c,
                            LowWord(Cell(*s, SourceColumn(*s, c), r) / 10));
    }
    if (const CSheet *s = rec.CompTable; Usable(s)) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                img.SetByte(AdrbJetKomp1 + r * kCols + c, LowByte(Cell(*s, SourceColumn(*s, c), r)));
    }
}

// The column counts in use; the compensation map follows map 1.
void InjectionColumnCountsToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const ParamRecord &rec = set.Record;
    if (Usable(rec.InjTables[0]))
        img.SetByte(AdrbJetN1, LowByte(StoredColumnCount(*rec.InjTables[0])));
    if (Usable(rec.InjTables[1]))
        img.SetByte(AdrbJetN2, LowByte(StoredColumnCount(*rec.InjTables[1])));
    // The compensation table's count is set from map 1 only after InjectionTablesToImage wrote its
    // cells with the count that table had at that time.
    if (Usable(rec.InjTables[0]) && Usable(rec.CompTable))
        rec.CompTable->X().SetCount(img.Byte(AdrbJetN1));
    if (Usable(rec.InjTables[0]))
        img.SetByte(AdrbJetNComp, img.Byte(AdrbJetN1));
}

void PositionTableToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const CSheet *s = set.Record.PositionTable;
    if (!Usable(s))
        return;
    for (int c = 0; c < kCols; ++c) {
        img.SetByte(AdrbPositionRpm + c, LowByte(s->X().Values()[c]));
        img.SetByte(AdrbPositionValue + c, LowByte(Cell(*s, c, 0)));
    }
}

void CorrectionTablesToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    ParamHost &host = HostOf(set);
    if (const CSheet *s = host.CorrectionsTable(set, 0); Usable(s)) {
        for (int r = 0; r < 5; ++r) {
            img.SetByte(AdrbInjCorrWater + r, LowByte(Cell(*s, 0, r)));
            img.SetByte(AdrbInjCorrAir + r, LowByte(Cell(*s, 1, r)));
        }
    }
    if (const CSheet *s = host.CorrectionsTable(set, 1); Usable(s)) {
        // Adds back the load offset of 100, so -5 is stored as 95.
        for (int r = 0; r < 5; ++r)
            img.SetByte(AdrbAdvanceCorr + r, LowByte(Cell(*s, 0, r) + 100));
    }
    if (const CSheet *s = host.CorrectionsTable(set, 2); Usable(s)) {
        for (int i = 1; i <= 4; ++i)
            img.SetByte(AdrbChokeTime + i - 1, LowByte(s->Y().Values()[i]));
        for (int r = 0; r < 4; ++r)
            img.SetByte(AdrbChokeValue + r, LowByte(Cell(*s, 0, r) - 100));
    }
}

// The three throttle calibration values, ordered in the record.
void OrderThrottleCalibration(ParamRecord &rec)
{
    // Afterwards Tps0 is at most 2490, Tps100 is at least 2510, and TpsMid lies strictly between
    // them. Example: Tps0 2600, Tps100 2400 and TpsMid 2000 become 2490, 2510 and 2500.
    if (rec.Tps0 > 2490)
        rec.Tps0 = 2490;
    if (rec.Tps100 < 2510)
        rec.Tps100 = 2510;
    if (rec.TpsMid <= rec.Tps0)
        rec.TpsMid = rec.Tps0 + 10;
    if (rec.TpsMid >= rec.Tps100)
        rec.TpsMid = rec.Tps100 - 10;
}

void SensorTablesToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const ParamRecord &rec = set.Record;
    if (const CSheet *s = rec.TempSensorTable; Usable(s)) {
        for (int r = 0; r < 9; ++r) {
            img.SetWord(AdrwWaterTempSensor + r, LowWord(Cell(*s, 0, r)));
            img.SetWord(AdrwAirTempSensor + r, LowWord(Cell(*s, 1, r)));
        }
    }
    if (const CSheet *s = rec.Lambda1Table; Usable(s)) {
        for (int r = 0; r < 6; ++r) {
            img.SetByte(AdrbLambda1Afr + r, LowByte(s->Y().Values()[r]));
            img.SetWord(AdrwLambda1Mv + r, LowWord(Cell(*s, 0, r)));
        }
    }
    if (const CSheet *s = rec.PressureTable; Usable(s)) {
        img.SetWord(AdrwAps, LowWord(s->Y().Values()[0]));
        img.SetWord(AdrwAps + 2, LowWord(s->Y().Values()[1]));
        img.SetWord(AdrwAps + 1, LowWord(Cell(*s, 0, 0)));
        img.SetWord(AdrwAps + 3, LowWord(Cell(*s, 0, 1)));
    }
    if (const CSheet *s = rec.FuelSensorTable; Usable(s)) {
        for (int c = 0; c < 5; ++c) {
            img.SetByte(AdrbFuelU + c, LowByte(s->X().Values()[c]));
            img.SetByte(AdrbFuelPerc + c, LowByte(Cell(*s, c, 0)));
        }
    }
}

void ServoTableToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const CSheet *s = set.Record.ServoTable;
    if (!Usable(s))
        return;
    RpmMapToImage(*s, img, AdrbRpmServo, AdrbServoVal);
    // The stored count is the table's count clamped to 1..15.
    img.SetByte(AdrbServoN, LowByte(StoredColumnCount(*s)));
}

void IdleTablesToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const ParamRecord &rec = set.Record;
    const int idleWords[2] = {AdrwIdleCurve1, AdrwIdleServoPozStart};
    for (int k = 0; k < 2; ++k) {
        const CSheet *s = rec.IdleTables[k];
        if (!Usable(s))
            continue;
        const double factor = IdleTableFactor(*s);
        for (int r = 0; r < 9; ++r)
            img.SetWord(idleWords[k] + r, LowWord(TruncSat(Cell(*s, 0, r) * factor)));
    }
    if (const CSheet *s = rec.IdleTables[2]; Usable(s)) {
        for (int r = 0; r < 9; ++r)
            img.SetByte(AdrbIdleCurve3 + r, LowByte(TruncSat(Cell(*s, 0, r) * s->Data().Scale() * 0.02)));
    }
}

void LambdaTargetTableToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    const CSheet *s = set.Record.LambdaTargetTable;
    if (!Usable(s))
        return;
    // Only the rpm axis and the 25 cells are written, the same bytes that LambdaTargetToTable
    // reads.
    for (int c = 0; c < 5; ++c)
        img.SetByte(AdrbTuningLambdaRpm + c, LowByte(s->X().Values()[c]));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            img.SetByte(AdrbTuningLambda + r * 5 + c, LowByte(Cell(*s, c, r)));
}

} // namespace

// Mirrors ImageToRecord in the same area order, but requests no layout or redraw. It also changes
// the record itself, because the throttle calibration is reordered on the way.
void RecordToImage(ParamSet &set)
{
    DeviceImage &img = set.Image;
    ParamRecord &rec = set.Record;

    BikeNameToImage(set);
    AreaToImage(rec, img, PfBike);
    AreaToImage(rec, img, PfAdvance);
    AdvanceTableToImage(set);

    AreaToImage(rec, img, PfInjMap1);
    InjectionTablesToImage(set);
    InjectionColumnCountsToImage(set);

    AreaToImage(rec, img, PfCompMap);
    AreaToImage(rec, img, PfInjPosition);
    PositionTableToImage(set);

    AreaToImage(rec, img, PfCorrections);
    CorrectionTablesToImage(set);

    // Runs before the sensor area is written and adjusts the record in place, so the record keeps
    // the reordered values.
    OrderThrottleCalibration(rec);
    AreaToImage(rec, img, PfSensors);
    SensorTablesToImage(set);

    AreaToImage(rec, img, PfServo);
    ServoTableToImage(set);

    AreaToImage(rec, img, PfPowerOut);
    AreaToImage(rec, img, PfRace);
    AreaToImage(rec, img, PfGear);
    AreaToImage(rec, img, PfIdle);
    IdleTablesToImage(set);

    AreaToImage(rec, img, PfN2O);
    AreaToImage(rec, img, PfTuning);
    LambdaTargetTableToImage(set);
    AreaToImage(rec, img, PfTest);
    AreaToImage(rec, img, PfMonitor);
}
