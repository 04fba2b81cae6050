// Commands of the map editor control: the dispatcher, interpolation, the
// copy and paste commands over an in-memory clipboard, and the popup
// menu's items for typical selections.
#include "test_commands_support.h"
#include "test_table_fixture.h"

#include "platform/cp1250.h"
#include "texts/lngstr.h"

#include <gtest/gtest.h>

namespace {

// Copies the values into a vector of their own, so a later comparison sees them as they were at
// this point and not as later edits leave them.
std::vector<int32_t> CopyOf(std::span<const int32_t> values)
{
    return {values.begin(), values.end()};
}

// Lists the popup captions in menu order, with each separator shown as "-", so a test can check
// positions such as the separator right after the first item.
QStringList Captions(TTabCore &tab)
{
    QStringList out;
    // Separators are mapped to "-" whatever caption they carry.
    for (const auto &item : tab.Popup().PopupItems())
        out << (item.Action == TabPopupMenu::PopupAction::Separator ? QStringLiteral("-") : item.Caption);
    return out;
}

// Returns the first item whose caption matches, or nullptr when none does. The tests read the item
// before the menu is built again.
const TabPopupMenu::PopupItem *FindItem(TTabCore &tab, const QString &caption)
{
    for (const auto &item : tab.Popup().PopupItems())
        if (item.Caption == caption)
            return &item;
    return nullptr;
}

// Puts the mouse at the centre of the given cell before building, because the items offered depend
// on what lies under the pointer.
void PopupAt(TTabCore &tab, int column, int row)
{
    int x = 0, y = 0;
    CentreOf(tab, column, row, x, y);
    tab.SetMousePos(x, y);
    tab.Popup().BuildPopupMenu();
}

// ---- dispatcher ----

TEST(DoCommand, UseOnlyRespectsTheUseOptions)
{
    // With use option 2, UseOnlyX is refused: Y stays expanded and the host hears nothing. With
    // option 1 it collapses Y, zone 13 goes down, zone 15 comes up and one change is reported;
    // UseBoth expands Y and turns zone 15 down again.
    CountingHost host;
    auto tab = MakeTab({}, &host);
    CSheet &s = *tab->Current();
    s.X().SetUseOption(2);
    tab->DoCommand(TabCommand::UseOnlyX);
    EXPECT_EQ(s.Y().Collapsed(), 0);
    EXPECT_EQ(host.changed, 0);
    s.X().SetUseOption(1);
    tab->DoCommand(TabCommand::UseOnlyX);
    EXPECT_EQ(s.X().Collapsed(), 0);
    EXPECT_EQ(s.Y().Collapsed(), 1);
    EXPECT_EQ(tab->Zones().Zone(13).Down(), 1);
    EXPECT_EQ(tab->Zones().Zone(15).Down(), 0);
    EXPECT_EQ(host.changed, 1);
    tab->DoCommand(TabCommand::UseBoth);
    EXPECT_EQ(s.Y().Collapsed(), 0);
    EXPECT_EQ(tab->Zones().Zone(15).Down(), 1);
}

// The reference starts at 1, and PositionCentre reports nothing, so it leaves the reference as it
// is. PositionEnd sets 2, swaps the down state of zones 21 and 22, and is reported once.
TEST(DoCommand, PositionReferenceOnlyOnAChange)
{
    CountingHost host;
    auto tab = MakeTab({}, &host);
    tab->SetPositionRef(1);
    tab->DoCommand(TabCommand::PositionCentre);
    EXPECT_EQ(host.changed, 0);
    tab->DoCommand(TabCommand::PositionEnd);
    EXPECT_EQ(tab->PositionRef(), 2);
    EXPECT_EQ(tab->Zones().Zone(22).Down(), 1);
    EXPECT_EQ(tab->Zones().Zone(21).Down(), 0);
    EXPECT_EQ(host.changed, 1);
}

TEST(DoCommand, PresetsEnableAndUnknownCodes)
{
    CountingHost host;
    auto tab = MakeTab({}, &host);
    // Each preset sets the graph angles and presses its own zone, releasing the zone of the preset
    // before it.
    tab->DoCommand(TabCommand::PresetTop);
    EXPECT_EQ(tab->Graph().AngleX(), -18);
    EXPECT_EQ(tab->Graph().AngleXY(), 0);
    EXPECT_EQ(tab->Zones().Zone(16).Down(), 1);
    tab->DoCommand(TabCommand::PresetIso1);
    EXPECT_EQ(tab->Graph().AngleXY(), 4);
    EXPECT_EQ(tab->Zones().Zone(16).Down(), 0);
    EXPECT_EQ(tab->Zones().Zone(17).Down(), 1);
    // Each toggle of the enabled flag counts as a change, so two toggles leave host.changed at 2.
    tab->DoCommand(TabCommand::ToggleEnabled);
    EXPECT_EQ(tab->Current()->Enabled(), 0);
    EXPECT_EQ(host.changed, 1);
    tab->DoCommand(TabCommand::ToggleEnabled);
    EXPECT_EQ(tab->Current()->Enabled(), 1);

    const int before = Cell(*tab, 0, 0);
    tab->ClearRedrawRequest();
    // Codes 8 to 12 must do nothing at all: no redraw request, no cell change and no report beyond
    // the two toggles.
    for (int code = 8; code <= 12; ++code)
        tab->DoCommand(TabCommand(code));
    EXPECT_EQ(tab->RedrawRequest(), 0);
    EXPECT_EQ(Cell(*tab, 0, 0), before);
    EXPECT_EQ(host.changed, 2);
}

// ---- interpolation ----

TEST(Interpolate, BlockOfCellsFromItsCorners)
{
    CountingHost host;
    auto tab = MakeTab({}, &host);
    CSheet &s = *tab->Current();
    // With both axes non-numeric, each column and row counts as one equal step, whatever the axis
    // values are.
    s.X().SetNumericAxis(0);
    s.Y().SetNumericAxis(0);
    Cell(*tab, 1, 1) = 0;
    Cell(*tab, 3, 1) = 100;
    Cell(*tab, 1, 3) = 100;
    Cell(*tab, 3, 3) = 200;
    SelectCells(*tab, 1, 1, 3, 3);
    ASSERT_EQ(s.Sel().IsRect(), 1);
    tab->DoCommand(TabCommand::Interpolate);
    // Bilinear from the corners 0, 100, 100 and 200: the centre is their mean, 100, and (2,1),
    // halfway between 0 and 100 on row 1, is 50.
    EXPECT_EQ(Cell(*tab, 2, 2), 100);
    EXPECT_EQ(Cell(*tab, 2, 1), 50);
    // A completed interpolation clears the selection and reports one change.
    EXPECT_EQ(s.Sel().SelCount(), 0);
    EXPECT_EQ(host.changed, 1);
}

TEST(Interpolate, NumericPositionsAndAxisRuns)
{
    auto tab = MakeTab();
    CSheet &s = *tab->Current();
    s.X().Values()[0] = 1000;
    s.X().Values()[1] = 1500;
    s.X().Values()[2] = 4000;
    Cell(*tab, 0, 0) = 0;
    Cell(*tab, 2, 0) = 300;
    SelectCells(*tab, 0, 0, 2, 0);
    tab->DoCommand(TabCommand::Interpolate);
    // On a numeric axis the position is weighted by the axis values: (1500 - 1000) / (4000 - 1000)
    // = 1/6 of the way from 0 to 300 gives 50.
    EXPECT_EQ(Cell(*tab, 1, 0), 50);

    s.X().Values()[2] = 10;
    s.X().SetMin(0);
    for (int i = 0; i < 15; ++i)
        s.X().Values()[size_t(i)] = i < 2 ? i + 1 : (i < 7 ? 10 * (i - 1) : 100 * i);
    s.X().Values()[3] = 11; // disturb the run
    // Axis values 2 to 6 are interpolated between their ends, 10 and 50, so the disturbed 11
    // returns to 20 and its neighbours become 30 and 40.
    SelectAxis(*tab, true, 2, 6);
    tab->DoCommand(TabCommand::Interpolate);
    EXPECT_EQ(s.X().Values()[3], 20);
    EXPECT_EQ(s.X().Values()[4], 30);
    EXPECT_EQ(s.X().Values()[5], 40);
}

TEST(Interpolate, RefusedForTwoValuesNonRectanglesAndLocks)
{
    auto tab = MakeTab();
    CSheet &s = *tab->Current();
    const int before = Cell(*tab, 1, 1);
    // Two cells hold no value to interpolate between: the command is refused and the selection
    // stays.
    SelectCells(*tab, 0, 1, 1, 1);
    tab->DoCommand(TabCommand::Interpolate);
    EXPECT_EQ(s.Sel().SelCount(), 2);
    // A diagonal list is no rectangle, so it is refused too.
    SelectCellList(*tab, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    tab->DoCommand(TabCommand::Interpolate);
    EXPECT_EQ(s.Sel().SelCount(), 4);
    // Locked data leaves the cells unchanged. A refused interpolation, unlike a completed one,
    // keeps its selection of 9 cells.
    s.Data().SetEditable(0);
    SelectCells(*tab, 0, 0, 2, 2);
    tab->DoCommand(TabCommand::Interpolate);
    EXPECT_EQ(Cell(*tab, 1, 1), before);
    EXPECT_EQ(s.Sel().SelCount(), 9);
}

// ---- plain-text paste ----

struct PasteCase {
    const char *text;
    // The single cell selected on row 2 from which the text is pasted.
    int startColumn;
    // The fixture's cells hold 100 * row + column, so an untouched cell on row 2 reads 200 plus
    // its column.
    std::vector<std::pair<int, int>> cells; // (column, expected value) on row 2
};

class TablePaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(TablePaste, IntoARow)
{
    const PasteCase &k = GetParam();
    ClipboardGuard clip;
    auto tab = MakeTab();
    CSheet &s = *tab->Current();
    // At scale 0.1 a pasted 12.5 is stored as 125. The raised maximum keeps the cases free of
    // clamping.
    s.Data().SetScale(0.1);
    s.Data().SetMax(100000);
    SelectCells(*tab, k.startColumn, 2, k.startColumn, 2);
    clip.clip.SetText(QString::fromUtf8(k.text));
    tab->DoCommand(TabCommand::Paste);
    for (auto [c, v] : k.cells)
        EXPECT_EQ(Cell(*tab, c, 2), v) << k.text << " column " << c;
}

// Blanks and tabs both part fields. "ms" is no number, so its cell keeps 202. A blank followed by
// exactly three digits groups thousands, so "1 234" is one field and "1 2345" is two. A decimal
// comma reads as a point, and -0.25 is stored as -3. A field that is no number is skipped and the
// next field goes to the next cell.
INSTANTIATE_TEST_SUITE_P(
    Texts, TablePaste,
    ::testing::Values(PasteCase{"12.5 ms\t7", 1, {{1, 125}, {2, 202}, {3, 70}}},
                      PasteCase{"1 234", 0, {{0, 12340}, {1, 201}}},
                      PasteCase{"1 2345", 0, {{0, 10}, {1, 23450}}},
                      PasteCase{"1,5\t-0,25", 0, {{0, 15}, {1, -3}}},
                      PasteCase{"1\t2\t3\t4", 13, {{13, 10}, {14, 20}}},
                      // Blanks inside quotes part no fields.
                      PasteCase{"\"1\"\t\"2\"\r\n", 0, {{0, 10}, {1, 20}, {2, 202}}},
                      PasteCase{"\"1 5\"\t\"2\"", 0, {{0, 200}, {1, 20}, {2, 202}}}));

// One field pasted into a cell (scale 0.1, holding 200): stored, or skipped
// and the cell kept.
struct FieldPasteCase {
    const char *text;
    // The stored cell value, at scale 0.1.
    int stored; // kKept: the field is no number
};
// Cell (0,2) holds 100 * 2 + 0 in the fixture.
constexpr int kKept = 200;

class PastedField : public ::testing::TestWithParam<FieldPasteCase> {};

TEST_P(PastedField, IsOneNumberOrSkipped)
{
    const FieldPasteCase &k = GetParam();
    ClipboardGuard clip;
    auto tab = MakeTab();
    CSheet &s = *tab->Current();
    s.Data().SetScale(0.1);
    s.Data().SetMax(100000);
    ASSERT_EQ(Cell(*tab, 0, 2), kKept);
    SelectCells(*tab, 0, 2, 0, 2);
    clip.clip.SetText(QString::fromUtf8(k.text));
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(Cell(*tab, 0, 2), k.stored) << k.text;
    // The neighbour keeps 201, so a single field never spills into the next cell.
    EXPECT_EQ(Cell(*tab, 1, 2), 201) << k.text << ": the next cell";
}

// A number may carry a sign, a decimal point or comma, digit groups, surrounding blanks, a
// trailing CR or a unit suffix such as °, ms or %, and may be wrapped in quotes. An unmatched
// opening quote, an empty or doubly quoted field, exponents, hex, two separators, inner signs and
// leading letters all leave the cell as it was. A lone closing quote is accepted.
INSTANTIATE_TEST_SUITE_P(
    Fields, PastedField,
    ::testing::Values(FieldPasteCase{"36", 360}, FieldPasteCase{"-2.5", -25}, FieldPasteCase{"+4", 40},
                      FieldPasteCase{"1,5", 15}, FieldPasteCase{".5", 5}, FieldPasteCase{"3.", 30},
                      FieldPasteCase{"1 234,5", 12345},   // thousands blank, decimal comma
                      FieldPasteCase{"19°", 190}, FieldPasteCase{"12.5ms", 125}, FieldPasteCase{"50%", 500},
                      FieldPasteCase{"  7  ", 70}, FieldPasteCase{"7\r", 70},
                      // Quoted as CSV files and spreadsheets quote their cells.
                      FieldPasteCase{"\"3\"", 30}, FieldPasteCase{" \"-2,5\" ", -25},
                      FieldPasteCase{"\" 1 234 \"", 12340}, FieldPasteCase{"\"12.5ms\"", 125},
                      FieldPasteCase{"\"3", kKept}, FieldPasteCase{"3\"", 30}, FieldPasteCase{"\"\"", kKept},
                      FieldPasteCase{"\"\"\"3\"\"\"", kKept}, FieldPasteCase{"\"abc\"", kKept},
                      FieldPasteCase{"1e9", kKept}, FieldPasteCase{"2e1", kKept}, FieldPasteCase{"1E+3", kKept},
                      FieldPasteCase{"12abc3", kKept}, FieldPasteCase{"0x10", kKept},
                      FieldPasteCase{"1.2.3", kKept}, FieldPasteCase{"1,2.3", kKept}, FieldPasteCase{"5-3", kKept},
                      FieldPasteCase{"--5", kKept}, FieldPasteCase{"ms12", kKept}, FieldPasteCase{"abc", kKept},
                      FieldPasteCase{"-", kKept}));

TEST(TablePaste, ThousandfoldRuleAndClamping)
{
    ClipboardGuard clip;
    CountingHost host;
    auto tab = MakeTab({}, &host);
    CSheet &s = *tab->Current();
    s.Data().SetMin(0);
    s.Data().SetMax(900);
    SelectCells(*tab, 0, 0, 0, 0);
    // With a range of 0 to 900, 5000 is stored as 5 (read as thousandths), while 4500 is clamped
    // to 900. The huge values are clamped to the maximum and to the minimum of 0.
    clip.clip.SetText("5000\t4500\t99999999999999999999999\t-99999999999999999999999");
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(Cell(*tab, 0, 0), 5); // read as thousandths
    EXPECT_EQ(Cell(*tab, 1, 0), 900);
    EXPECT_EQ(Cell(*tab, 2, 0), 900); // huge: thousandths still beyond, clamped
    EXPECT_EQ(Cell(*tab, 3, 0), 0);
    Cell(*tab, 2, 0) = 0;
    s.Data().SetMax(1000000000);
    SelectCells(*tab, 2, 0, 2, 0);
    clip.clip.SetText("99999999999999999999999");
    tab->DoCommand(TabCommand::Paste);
    // Text far beyond the int range is still clamped to the maximum instead of wrapping.
    EXPECT_EQ(Cell(*tab, 2, 0), 1000000000); // never an int overflow
    // The pasted cells are the selection and the host heard of each paste.
    EXPECT_EQ(s.Sel().SelCount(), 1);
    // One report for each of the two pastes.
    EXPECT_EQ(host.changed, 2);
}

TEST(TablePaste, AxisValuesMultiLineAndRefusals)
{
    ClipboardGuard clip;
    auto tab = MakeTab();
    CSheet &s = *tab->Current();
    SelectAxis(*tab, true, 3, 3);
    // Pasted onto an axis, the first line's values fill X from the selected index, and the
    // selection becomes the two X values that were pasted.
    clip.clip.SetText("350\t450\n999");
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(s.X().Values()[3], 350);
    EXPECT_EQ(s.X().Values()[4], 450);
    EXPECT_EQ(s.Sel().SelKind(), TSel::KindX);
    EXPECT_EQ(s.Sel().SelCount(), 2);

    SelectCells(*tab, 1, 1, 1, 1);
    // Lines go to successive rows from the selected cell, so the 2 x 2 text fills (1,1) to (2,2).
    clip.clip.SetText("1\t2\n3\t4");
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(Cell(*tab, 1, 1), 1);
    EXPECT_EQ(Cell(*tab, 2, 2), 4);

    s.Data().SetEditable(0);
    SelectCells(*tab, 5, 5, 5, 5);
    // With data locked the paste is refused and (5,5) keeps 505.
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(Cell(*tab, 5, 5), 505);
    s.Data().SetEditable(1);
    s.Sel().Clear();
    // With no selection nothing is pasted, even though the clipboard still holds text.
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(Cell(*tab, 0, 0), 0);
}

TEST(TablePaste, CollapsedAxisTakesOnlyTheCursorRow)
{
    ClipboardGuard clip;
    TableShape shape;
    shape.yCollapsed = true;
    auto tab = MakeTab(shape);
    CSheet &s = *tab->Current();
    // With Y collapsed only the Y cursor row is shown, so it alone receives pasted cells.
    const int row = s.Y().CursorIndex();
    const int other = row == 0 ? 1 : 0;
    SelectCells(*tab, 2, 0, 2, 9);
    clip.clip.SetText("7\t8\n9");
    // The first line fills columns 2 and 3 of the cursor row. The second line reaches no other
    // row, which keeps its fixture value.
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(Cell(*tab, 2, row), 7);
    EXPECT_EQ(Cell(*tab, 3, row), 8);
    EXPECT_EQ(Cell(*tab, 2, other), other * 100 + 2);
    // A selection that misses the cursor row refuses the paste.
    SelectCells(*tab, 4, other, 4, other);
    clip.clip.SetText("55");
    // The refusal is checked only when the other row lies after the cursor row.
    if (other > row) {
        tab->DoCommand(TabCommand::Paste);
        EXPECT_EQ(Cell(*tab, 4, row), row * 100 + 4);
    }
}

// ---- a copied table pasted back as plain text ----

struct RoundTripCase {
    const char *name;
    // Collapsing an axis makes the copy carry only the heads of the other axis and the single
    // cursor column or row.
    bool xCollapsed, yCollapsed;
    // The value given to LanguageIndex while the case runs.
    uint8_t language;
    // What a text editor or a spreadsheet does to the text on the way back.
    QString (*through)(QString);
};

// The copied table, passed through the case's transform, is pasted back, and every cell and axis
// value must return to its own place.
class TableTextBack : public ::testing::TestWithParam<RoundTripCase> {};

// 6 x 4, X heads at scale 10 (1 000 rpm and up, digits grouped), cells at
// 0.1.
std::unique_ptr<TestTab> RoundTripTab(const RoundTripCase &k)
{
    TableShape shape;
    shape.columns = 6;
    shape.rows = 4;
    shape.xCollapsed = k.xCollapsed;
    shape.yCollapsed = k.yCollapsed;
    auto tab = MakeTab(shape);
    CSheet &s = *tab->Current();
    s.X().SetScale(10);
    s.Data().SetScale(0.1);
    // The cursors sit on (2,1), so the differing cell lies in the one column or row that a
    // collapsed copy carries.
    s.X().SetCursorIndex(2);
    s.Y().SetCursorIndex(1);
    return tab;
}

TEST_P(TableTextBack, PastesItsCellsIntoTheirCells)
{
    const RoundTripCase &k = GetParam();
    // LanguageIndex is global, so the old value is saved and restored at the end.
    const uint8_t oldLanguage = LanguageIndex;
    LanguageIndex = k.language;
    ClipboardGuard clip;
    auto tab = RoundTripTab(k);
    CSheet &s = *tab->Current();
    // The table as copied with one cell that differs (the edit on the way).
    const int32_t kept = Cell(*tab, 2, 1);
    // The cell is copied as -75 and then set back, so only the paste can bring -75 back; this
    // shows the paste really happened.
    Cell(*tab, 2, 1) = -75;
    tab->DoCommand(TabCommand::CopyTable);
    Cell(*tab, 2, 1) = kept;
    // Snapshots of every value after the restore, to be compared after the paste.
    const std::vector<int32_t> cells = CopyOf(s.Data().Values());
    const std::vector<int32_t> xs = CopyOf(s.X().Values());
    const std::vector<int32_t> ys = CopyOf(s.Y().Values());
    clip.clip.SetText(k.through(clip.clip.text));

    // Pasted from (0,0), the text still lands cell for cell, because its heads match the table's
    // own axis values.
    SelectCells(*tab, 0, 0, 0, 0);
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(Cell(*tab, 2, 1), -75) << k.name;
    for (int r = 0; r < s.Y().Count(); ++r) {
        for (int c = 0; c < s.X().Count(); ++c) {
            if (c != 2 || r != 1) {
                // Cell storage has a row stride of 50, as the index shows.
                EXPECT_EQ(Cell(*tab, c, r), cells[size_t(r * 50 + c)]) << k.name << " " << c << "," << r;
            }
        }
    }
    EXPECT_EQ(CopyOf(s.X().Values()), xs) << k.name;
    EXPECT_EQ(CopyOf(s.Y().Values()), ys) << k.name;
    LanguageIndex = oldLanguage;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TableTextBack,
    ::testing::Values(
        RoundTripCase{"as copied", false, false, 0, [](QString t) { return t; }},
        RoundTripCase{"Czech decimal comma", false, false, 3, [](QString t) { return t; }},
        RoundTripCase{"spreadsheet: no digit groups, CR LF, a last newline", false, false, 0,
                      [](QString t) { return t.remove(u' ').replace(u'\n', QStringLiteral("\r\n")) + "\r\n"; }},
        RoundTripCase{"X collapsed: Y heads and one column", true, false, 0, [](QString t) { return t; }},
        RoundTripCase{"Y collapsed: X heads and one row", false, true, 0, [](QString t) { return t; }}));

TEST(TableTextBack, OtherHeadsPasteFromTheSelectionAsAnyText)
{
    ClipboardGuard clip;
    auto tab = MakeTab();
    // Heads one off from the table's own (X 100, 200; Y 10, 20).
    clip.clip.SetText("\t100\t201\n10\t5\t6\n20\t7\t8");
    SelectCells(*tab, 1, 1, 1, 1);
    tab->DoCommand(TabCommand::Paste);
    // The empty first field leaves (1,1) as it was; 100 lands in (2,1) and the Y head 10 in (1,2).
    EXPECT_EQ(Cell(*tab, 2, 1), 100);
    EXPECT_EQ(Cell(*tab, 1, 2), 10);
    EXPECT_EQ(Cell(*tab, 2, 2), 5);
    // The table's axis is not touched by heads pasted as cells.
    EXPECT_EQ(tab->Current()->X().Values()[1], 200);
}

TEST(EditorPaste, CutToTheEditorsRoomAndReplacesTheSelection)
{
    ClipboardGuard clip;
    auto tab = MakeTab();
    tab->Editor().Open(0, 0, QString());
    tab->Editor().Select(-1, -1);
    // The editor takes at most 16 characters: the 20 digits are cut to 16, and the caret ends
    // after them.
    clip.clip.SetText("12345678901234567890");
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(tab->Editor().EditText(), "1234567890123456");
    EXPECT_EQ(tab->Editor().CaretPos(), 16);
    // A second paste into the full editor leaves the text as it is.
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(tab->Editor().EditText(), "1234567890123456");

    tab->Editor().SetText("1000");
    tab->Editor().Select(1, 3);
    tab->Editor().SetCaret(3);
    // Only the first field's number is pasted, with its comma turned into a point: "00" at 1 to 3
    // becomes "5.5", giving "15.50" with the caret right after the insertion.
    clip.clip.SetText("5,5x\t9");
    tab->DoCommand(TabCommand::Paste);
    EXPECT_EQ(tab->Editor().EditText(), "15.50");
    EXPECT_EQ(tab->Editor().CaretPos(), 4);
    EXPECT_EQ(tab->Editor().EditSelStart(), tab->Editor().EditSelEnd());
}

TEST(Copy, EditorSelectionOrNothing)
{
    ClipboardGuard clip;
    auto tab = MakeTab();
    tab->Editor().Open(0, 0, "12.5");
    // An empty editor selection copies nothing, leaving the clipboard without text.
    tab->Editor().Select(2, 2);
    tab->DoCommand(TabCommand::Copy);
    EXPECT_FALSE(clip.clip.hasText);
    // A reversed range works too: 3 to 1 of "12.5" copies "2.".
    tab->Editor().Select(3, 1);
    tab->DoCommand(TabCommand::Copy);
    EXPECT_EQ(clip.clip.text, "2.");
    tab->Editor().Close();
    // With the editor closed, the selected cells are copied tab-separated.
    SelectCells(*tab, 1, 1, 2, 1);
    tab->DoCommand(TabCommand::Copy);
    EXPECT_EQ(clip.clip.text, "101\t102");
}

// ---- sheet paste ----

std::unique_ptr<TestTab> CodedTab(int columns, int rows)
{
    TableShape shape;
    shape.columns = columns;
    shape.rows = rows;
    auto tab = MakeTab(shape);
    // Lets the axes of the table change their counts.
    AllowGrowth(*tab);
    CSheet &s = *tab->Current();
    // A sheet paste pairs axes and data by these codes.
    s.X().SetCode("RPM");
    s.Y().SetCode("TPS");
    s.Data().SetCode("ADV");
    return tab;
}

TEST(SheetPaste, ResizesWhenAllowed)
{
    ClipboardGuard clip;
    CountingHost host;
    auto from = CodedTab(20, 10);
    from->SetHost(&host);
    auto to = CodedTab(15, 10);
    to->SetHost(&host);
    from->DoCommand(TabCommand::CopyTable);
    to->DoCommand(TabCommand::Paste);
    CSheet &t = *to->Current();
    EXPECT_EQ(t.X().Count(), 20);
    // The X heads are 100 * (index + 1), so head 19 is 2000, and cell (19,9) brings its 919 from
    // the source.
    EXPECT_EQ(t.X().Values()[19], 2000);
    EXPECT_EQ(Cell(*to, 19, 9), 919);
    EXPECT_EQ(host.changed, 1);
}

TEST(SheetPaste, SizeThatCannotChangeShowsTheMessage)
{
    ClipboardGuard clip;
    MessageRecorder messages;
    CountingHost host;
    auto from = CodedTab(20, 10);
    from->SetHost(&host);
    auto to = CodedTab(15, 10);
    to->SetHost(&host);
    // A size that differs on a non-resizable axis cancels the whole paste with an error message:
    // nothing changes and nothing is reported.
    to->Current()->X().SetResizable(0);
    Cell(*to, 0, 0) = 42;
    from->DoCommand(TabCommand::CopyTable);
    to->DoCommand(TabCommand::Paste);
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].text,
              "Table dimensions are not equal and cannot be changed !\nInsertion canceled...");
    EXPECT_EQ(messages.seen[0].caption, "Error");
    EXPECT_EQ(to->Current()->X().Count(), 15);
    EXPECT_EQ(Cell(*to, 0, 0), 42);
    EXPECT_EQ(host.changed, 0);
}

// A size below 1 is no size: the paste is refused like one of size 0.
TEST(SheetPaste, NegativeSizeIsRefused)
{
    ClipboardGuard clip;
    CountingHost host;
    auto to = CodedTab(15, 30);
    to->SetHost(&host);
    for (const char *sizes : {"SizeX:\t15\nSizeY:\t-7\n", "SizeX:\t-1\nSizeY:\t30\n"}) {
        // Only the sheet format is put, with empty text, so plain text cannot take over once the
        // size is refused.
        clip.clip.PutTextAndFormat(QString(), TabClipboardFormatName(to->ClipboardFormat()),
                                   QByteArray("Label:\tTable\nLabelX:\tRPM\nLabelY:\tTPS\nLabelData:\tADV\n") +
                                       sizes + "OnlyXY:\t\n\t100\t200\n10\t5\t6");
        to->DoCommand(TabCommand::Paste);
        EXPECT_EQ(to->Current()->X().Count(), 15) << sizes;
        EXPECT_EQ(to->Current()->Y().Count(), 30) << sizes;
        EXPECT_EQ(Cell(*to, 0, 0), 0) << sizes;
    }
    EXPECT_EQ(host.changed, 0);
}

// The sheet data is read by its length: a NUL inside it reads as a blank,
// and the rest of the table still arrives.
TEST(SheetPaste, NulInsideTheDataReadsAsABlank)
{
    ClipboardGuard clip;
    auto from = CodedTab(15, 10);
    auto to = CodedTab(15, 10);
    Cell(*to, 14, 9) = 0;
    from->DoCommand(TabCommand::CopyTable);
    QByteArray &data = clip.clip.data;
    ASSERT_TRUE(data.endsWith("\t914"));
    // The NUL splits the last number, and the cell must still read 914.
    data.insert(data.size() - 2, '\0');  // "9\014"
    // A NUL placed after the tab that follows SizeY; the row count must still read 10.
    data.insert(data.indexOf('\t', data.indexOf("SizeY")) + 1, '\0');
    data.append('\0');                    // a terminating zero as some programs add
    to->DoCommand(TabCommand::Paste);
    EXPECT_EQ(Cell(*to, 14, 9), 914);
    EXPECT_EQ(to->Current()->Y().Count(), 10);
}

// Axes are taken when their codes match and the cells are not, because the data codes differ. With
// no code matching at all, nothing is taken.
TEST(SheetPaste, OnlyMatchingCodesAreTaken)
{
    ClipboardGuard clip;
    auto from = CodedTab(15, 10);
    auto to = CodedTab(15, 10);
    from->Current()->X().Values()[0] = 50;
    Cell(*from, 0, 0) = 77;
    to->Current()->Data().SetCode("INJ");
    from->DoCommand(TabCommand::CopyTable);
    to->DoCommand(TabCommand::Paste);
    EXPECT_EQ(to->Current()->X().Values()[0], 50);
    EXPECT_EQ(Cell(*to, 0, 0), 0);
    // No code matching at all: nothing happens.
    to->Current()->X().SetCode("TA");
    to->Current()->Y().SetCode("TW");
    to->Current()->X().Values()[0] = 60;
    to->DoCommand(TabCommand::Paste);
    EXPECT_EQ(to->Current()->X().Values()[0], 60);
}

TEST(SheetPaste, OnlyXYFollowsTheUseOptions)
{
    ClipboardGuard clip;
    auto from = CodedTab(15, 10);
    from->Current()->Y().SetCollapsed(0);
    from->Current()->X().SetCollapsed(1);
    from->DoCommand(TabCommand::CopyTable);
    // The copied sheet data is CP1250 text, so it is decoded before the OnlyXY line is searched
    // for.
    ASSERT_TRUE(platform::FromCp1250(clip.clip.data).contains("OnlyXY:\tX\n"));
    auto to = CodedTab(15, 10);
    // With use option 0 the target ignores the OnlyXY line, while option 1 takes the collapse from
    // it.
    to->Current()->X().SetUseOption(0);
    to->DoCommand(TabCommand::Paste);
    EXPECT_EQ(to->Current()->X().Collapsed(), 0);
    to->Current()->X().SetUseOption(1);
    to->DoCommand(TabCommand::Paste);
    EXPECT_EQ(to->Current()->X().Collapsed(), 1);
}

TEST(SheetPaste, BothAxesCollapsedTravelWithTheSheet)
{
    ClipboardGuard clip;
    auto from = CodedTab(15, 10);
    from->Current()->X().SetCollapsed(1);
    from->Current()->Y().SetCollapsed(1);
    from->DoCommand(TabCommand::CopyTable);
    EXPECT_TRUE(platform::FromCp1250(clip.clip.data).contains("OnlyXY:\tXY\n"));
    auto to = CodedTab(15, 10);
    to->DoCommand(TabCommand::Paste);
    EXPECT_EQ(to->Current()->X().Collapsed(), 1);
    EXPECT_EQ(to->Current()->Y().Collapsed(), 1);
}

// Pastes of 10, 1 and 10 rows: the last one leaves the Y axis as that text
// alone leaves a fresh table, in order, although only its last row differs
// from what the first paste left past the second's single row.
TEST(SheetPaste, ACountChangeSpacesTheWholeAxis)
{
    ClipboardGuard clip;
    // Builds sheet text with 15 X heads of 100 to 1500 and one row per Y head, each row holding
    // one cell of 5.
    auto paste = [&clip](TTabCore &to, const std::vector<int> &rows) {
        QByteArray text = "Label:\tTable\nLabelX:\tRPM\nLabelY:\tTPS\nLabelData:\tADV\nSizeX:\t15\nSizeY:\t" +
                          QByteArray::number(int(rows.size())) + "\nOnlyXY:\t\n";
        for (int c = 0; c < 15; ++c)
            text += '\t' + QByteArray::number(100 * (c + 1));
        for (int y : rows)
            text += '\n' + QByteArray::number(y) + "\t5";
        clip.clip.PutTextAndFormat(QString(), TabClipboardFormatName(to.ClipboardFormat()), text);
        to.DoCommand(TabCommand::Paste);
    };
    // The first head, 60, is out of order: the heads after it that are not above 60 are raised to
    // 61 to 65, giving the order below.
    const std::vector<int> last{60, 20, 30, 40, 50, 60, 70, 80, 90, 110};
    auto alone = CodedTab(15, 10);
    paste(*alone, last);
    const std::vector<int> expected{60, 61, 62, 63, 64, 65, 70, 80, 90, 110};
    EXPECT_EQ(std::vector<int>(alone->Current()->Y().Values().begin(), alone->Current()->Y().Values().begin() + 10),
              expected);

    auto tab = CodedTab(15, 10);
    paste(*tab, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    // One row: the Y count drops to 1.
    paste(*tab, {60});
    ASSERT_EQ(tab->Current()->Y().Count(), 1);
    // Going back to 10 rows must yield the same axis as the fresh paste, so the values left by the
    // first paste past the single row must not show through.
    paste(*tab, last);
    const CAxe &y = tab->Current()->Y();
    ASSERT_EQ(y.Count(), 10);
    EXPECT_EQ(std::vector<int>(y.Values().begin(), y.Values().begin() + 10), expected);
}

TEST(SheetPaste, ResizingALeaderResizesItsFollowers)
{
    ClipboardGuard clip;
    auto from = CodedTab(20, 12);
    auto to = CodedTab(15, 10);
    to->AddTable("Follower", "RPM", "TPS", "Advance", 15, 10, SheetFlag::None);
    AllowGrowth(*to);
    // Sheet 1 is linked as a follower of sheet 0's group.
    to->Sheet(0).SetLinkGroup(1);
    to->Sheet(1).SetLinkMember(1);
    to->Sheet(1).X().SetResizable(0);
    from->DoCommand(TabCommand::CopyTable);
    // Resizing the leader to 20 x 12 also resizes the follower, even though the follower's X is
    // not resizable, and sheet 0 stays current.
    to->DoCommand(TabCommand::Paste);
    EXPECT_EQ(to->Sheet(0).X().Count(), 20);
    EXPECT_EQ(to->Sheet(1).X().Count(), 20);
    EXPECT_EQ(to->Sheet(1).Y().Count(), 12);
    EXPECT_EQ(to->Current(), &to->Sheet(0));
}

// ---- popup menu ----

TEST(Popup, CellWithNothingSelected)
{
    ClipboardGuard clip;
    auto tab = MakeTab();
    PopupAt(*tab, 2, 2);
    const QStringList items = Captions(*tab);
    // With nothing selected there is nothing to copy, interpolate or paste into.
    EXPECT_FALSE(items.contains("Copy"));
    EXPECT_FALSE(items.contains("Interpolate"));
    EXPECT_FALSE(items.contains("Paste"));
    // Plain text alone needs an editable selection; the sheet format does not.
    clip.clip.SetText("1");
    PopupAt(*tab, 2, 2);
    EXPECT_FALSE(Captions(*tab).contains("Paste"));
    // The sheet format on the clipboard offers "Paste table" without any selection.
    tab->DoCommand(TabCommand::CopyTable);
    PopupAt(*tab, 2, 2);
    EXPECT_TRUE(Captions(*tab).contains("Paste table"));
    EXPECT_TRUE(Captions(*tab).contains("View as table"));
}

TEST(Popup, SelectionsOfferCopyInterpolateAndDeletes)
{
    ClipboardGuard clip;
    auto tab = MakeTab();
    // Three cells of one column are no full column, so no insertion is offered.
    SelectCells(*tab, 3, 0, 3, 2);
    PopupAt(*tab, 3, 1);
    QStringList items = Captions(*tab);
    EXPECT_TRUE(items.contains("Copy"));
    EXPECT_TRUE(items.contains("Copy table"));
    EXPECT_TRUE(items.contains("Interpolate"));
    EXPECT_FALSE(items.contains("Insert column here"));

    // Selecting every row offers no delete, since that would leave no row, but an insertion is
    // still offered.
    SelectAxis(*tab, false, 0, 9); // all 10 rows
    PopupAt(*tab, 1, 1);
    items = Captions(*tab);
    EXPECT_FALSE(items.contains("Delete row"));
    EXPECT_FALSE(items.filter("Delete rows").size());
    EXPECT_TRUE(items.contains("Insert row here"));
    SelectAxis(*tab, false, 2, 4);
    PopupAt(*tab, 1, 1);
    // Several rows show their count in the caption; a single row uses the singular.
    EXPECT_TRUE(Captions(*tab).contains("Delete rows (3)"));
    SelectAxis(*tab, false, 2, 2);
    PopupAt(*tab, 1, 1);
    EXPECT_TRUE(Captions(*tab).contains("Delete row"));

    // Full columns of cells: insert here and delete the columns.
    SelectCells(*tab, 4, 0, 5, 9);
    PopupAt(*tab, 4, 3);
    items = Captions(*tab);
    EXPECT_TRUE(items.contains("Insert column here"));
    EXPECT_TRUE(items.contains("Delete columns (2)"));
    // On a non-resizable X axis both the insertion and the deletion of columns disappear.
    tab->Current()->X().SetResizable(0);
    PopupAt(*tab, 4, 3);
    EXPECT_FALSE(Captions(*tab).contains("Insert column here"));
    EXPECT_FALSE(Captions(*tab).contains("Delete columns (2)"));
}

TEST(Popup, InsertHereUsesTheNearestBoundaryAndRunsTheInsertion)
{
    auto tab = MakeTab();
    AllowGrowth(*tab);
    CSheet &s = *tab->Current();
    SelectCells(*tab, 4, 0, 4, 9);
    int x = 0, y = 0;
    CentreOf(*tab, 4, 3, x, y);
    // the right half: the boundary after column 4
    tab->SetMousePos(x + int(tab->Table().Layout().ColumnWidth * 0.3), y);
    tab->Popup().BuildPopupMenu();
    EXPECT_EQ(tab->Table().PopupInsertPosition(1), 5);
    tab->Popup().RunPopupItem(TabPopupMenu::PopupAction::InsertColumn);
    EXPECT_EQ(s.X().Count(), 16);
    // Heads are 100 * (index + 1), so the inserted head lies between 500 and 600, at 550.
    EXPECT_EQ(s.X().Values()[5], 550);

    // Over the Y heads, left of the cells, the position would lie before the
    // first column: it is the first boundary instead.
    CentreOf(*tab, -1, 3, x, y);
    tab->SetMousePos(x, y);
    tab->Popup().BuildPopupMenu();
    EXPECT_EQ(tab->Table().PopupInsertPosition(1), 0);
    // Built far right of the last column, it is the last boundary.
    tab->SetMousePos(100000, y);
    tab->Popup().BuildPopupMenu();
    EXPECT_EQ(tab->Table().PopupInsertPosition(1), s.X().Count());
}

TEST(Popup, SheetTabOffersTheTableItems)
{
    ClipboardGuard clip;
    auto tab = MakeTab();
    SelectCells(*tab, 3, 0, 3, 2);
    tab->DoCommand(TabCommand::CopyTable);
    int x = 0, y = 0;
    CentreOf(*tab, 3, 1, x, y);
    tab->SetMousePos(x, y);
    // Hovering over sheet tab 1 makes the menu offer the table items instead of the cell items,
    // even with cells selected, and records that tab in PopupTab.
    static_cast<TabCoreFace &>(*tab).HoverState().HoverTab = 1;
    tab->Popup().BuildPopupMenu();
    const QStringList items = Captions(*tab);
    EXPECT_FALSE(items.contains("Copy"));
    EXPECT_TRUE(items.contains("Copy table"));
    EXPECT_TRUE(items.contains("Paste table"));
    EXPECT_FALSE(items.contains("Interpolate"));
    EXPECT_TRUE(items.contains("Use only RPM"));
    EXPECT_EQ(tab->Hover().PopupTab, 1);
}

TEST(Popup, EnableBoxAndDisabledSheet)
{
    TableShape shape;
    shape.sheetFlags = SheetFlag::LiveCursor | SheetFlag::EnableBox;
    // Twenty columns make the table scroll, which the autoscroll items need.
    shape.columns = 20; // more than the window shows: the table can scroll
    auto tab = MakeTab(shape);
    tab->SetTableTitle(0, "Servo");
    int flag = 1;
    // The control keeps this pointer: the item's tick reads the flag, and AutoscrollOff clears it
    // to 0.
    tab->SetAutoscroll(&flag);
    SelectCells(*tab, 3, 0, 3, 2);
    PopupAt(*tab, 3, 1);
    QStringList items = Captions(*tab);
    ASSERT_GE(items.size(), 2);
    // With EnableBox the first item toggles the sheet and names its title, followed by a
    // separator.
    EXPECT_EQ(items[0], "Disable Servo");
    EXPECT_EQ(items[1], "-");
    const auto *on = FindItem(*tab, "Autoscroll actual position");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->Checked, 1);
    tab->DoCommand(TabCommand::ToggleEnabled);
    PopupAt(*tab, 3, 1);
    items = Captions(*tab);
    EXPECT_EQ(items[0], "Enable Servo");
    // In every language one blank parts the word from the title.
    const uint8_t oldLanguage = LanguageIndex;
    for (uint8_t language = 0; language < 4; ++language) {
        LanguageIndex = language;
        PopupAt(*tab, 3, 1);
        const QString caption = Captions(*tab).value(0);
        EXPECT_FALSE(caption.contains(QStringLiteral("  "))) << caption.toStdString();
        // The title is compared in its translated form for each language.
        EXPECT_TRUE(caption.endsWith(u' ' + TranslateText(3, QStringLiteral("Servo")))) << caption.toStdString();
    }
    LanguageIndex = oldLanguage;
    PopupAt(*tab, 3, 1);
    items = Captions(*tab);
    // A disabled sheet drops the copy, view and use items, while the autoscroll item remains.
    EXPECT_FALSE(items.contains("Copy"));
    EXPECT_FALSE(items.contains("Copy table"));
    EXPECT_FALSE(items.contains("View as table"));
    EXPECT_FALSE(items.contains("Use only RPM"));
    EXPECT_TRUE(items.contains("Disable autoscroll"));
    tab->Popup().RunPopupItem(TabPopupMenu::PopupAction::AutoscrollOff);
    EXPECT_EQ(flag, 0);
}

TEST(Popup, UseOnlyAndViewItemsWithTicks)
{
    auto tab = MakeTab();
    CSheet &s = *tab->Current();
    s.Y().SetCollapsed(1);
    PopupAt(*tab, 0, s.Y().CursorIndex());
    const auto *onlyX = FindItem(*tab, "Use only RPM");
    const auto *both = FindItem(*tab, "Use RPM and TPS");
    const auto *table = FindItem(*tab, "View as table");
    ASSERT_TRUE(onlyX && both && table);
    // With Y collapsed, the ticks mark the use-only-X item and the table view.
    EXPECT_EQ(onlyX->Checked, 1);
    EXPECT_EQ(both->Checked, 0);
    EXPECT_EQ(table->Checked, 1);
    EXPECT_NE(FindItem(*tab, "Use only TPS"), nullptr);
    s.X().SetUseOption(2);
    PopupAt(*tab, 0, s.Y().CursorIndex());
    // Use option 2 removes the item that uses both axes.
    EXPECT_EQ(FindItem(*tab, "Use RPM and TPS"), nullptr);
    // The graph-quality items set their member.
    tab->Popup().RunPopupItem(TabPopupMenu::RangeAction(TabPopupMenu::PopupAction::QualityBase, 2));
    EXPECT_EQ(tab->Graph().GraphQuality(), 2);
    tab->Popup().RunPopupItem(TabPopupMenu::RangeAction(TabPopupMenu::PopupAction::ValueLabelBase, 3));
    EXPECT_EQ(tab->Graph().ValueLabelMode(), 3);
}

} // namespace

// What the popup menu and the corner buttons learn of a selection while a
// rubber band is still being dragged over the table.
namespace band_selection_kind {

// A band in progress carries the mark of the view that drags it; the kind of
// values it selects is still the one its own bits name.
TEST(SelectionKind, BandInProgressIsJudgedByTheValuesItMarks)
{
    struct Case {
        uint32_t kind;
        int first, last;
        // The value SelectionKind must return: 2 for X values, 4 for Y values, 1 for cells.
        int expectedKind;
    };
    const Case cases[] = {
        {TSel::KindX | TSel::BandInTable, 2, 5, 2},
        {TSel::KindY | TSel::BandInTable, 1, 3, 4},
        {TSel::KindX | TSel::BandInGraph, 0, 1, 2},
        {TSel::KindCells | TSel::BandInTable, 0, 0, 1},
    };
    for (const Case &k : cases) {
        auto tab = MakeTab();
        CSheet &s = *tab->Current();
        s.X().SetEditable(1);
        s.Y().SetEditable(1);
        // Axis values are left editable and the cells locked, so the editable count tells the two
        // apart.
        s.Data().SetEditable(0);
        TSel &sel = s.Sel();
        sel.Clear();
        sel.SetKind(k.kind);
        for (int i = k.first; i <= k.last; ++i) {
            if (k.kind & TSel::KindX)
                sel.XFlag(i) = TSel::FlagPending;
            else if (k.kind & TSel::KindY)
                sel.YFlag(i) = TSel::FlagPending;
            else
                sel.CellFlag(i, i) = TSel::FlagPending;
        }
        sel.Bounds();
        // While pending, SelKind reports no kind, yet SelectionKind must still judge the kind from
        // the band's own bits and count its marks.
        ASSERT_EQ(sel.SelKind(), 0u);
        int count = -1, editable = -1;
        EXPECT_EQ(tab->ValueSteps().SelectionKind(&count, &editable), k.expectedKind) << std::hex << k.kind;
        EXPECT_EQ(count, k.last - k.first + 1) << std::hex << k.kind;
        // Axis values are editable here, cells are not.
        EXPECT_EQ(editable, k.expectedKind == 1 ? 0 : count) << std::hex << k.kind;
    }
}

} // namespace band_selection_kind
