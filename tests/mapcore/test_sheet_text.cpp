// The clipboard texts of a table: the sheet exchange text and the plain
// text written exactly, read back, and the paste tokenizers' rules.
#include "test_commands_support.h"
#include "test_table_fixture.h"

#include "platform/cp1250.h"
#include "texts/lngstr.h"

#include <gtest/gtest.h>

namespace {

// Sets the global LanguageIndex for one scope and puts the old value back in the destructor, so a
// failing expectation cannot leave another language set for later tests; old is captured by its
// member initializer, which runs before the constructor body overwrites the global.
struct LanguageGuard {
    uint8_t old = LanguageIndex;
    explicit LanguageGuard(uint8_t l) { LanguageIndex = l; }
    ~LanguageGuard() { LanguageIndex = old; }
};

// 3 columns x 2 rows: X 10, 20, 30 at scale 100; Y 5, 10; cells at 0.1.
std::unique_ptr<TestTab> SmallSheet()
{
    TableShape shape;
    shape.columns = 3;
    shape.rows = 2;
    auto tab = MakeTab(shape);
    CSheet &s = *tab->Current();
    s.X().SetCode("RPM");
    s.Y().SetCode("TPS");
    s.Data().SetCode("ADV");
    s.X().SetScale(100);
    s.Data().SetScale(0.1);
    s.X().Values()[0] = 10;
    s.X().Values()[1] = 20;
    s.X().Values()[2] = 30;
    s.Y().Values()[0] = 5;
    s.Y().Values()[1] = 10;
    // Rows are listed first here, but Cell takes the column first; with the data scale 0.1, stored
    // 15 is written as 1.5, 1234 as 123.4 and -3 as -0.3.
    const int cells[2][3] = {{15, 100, -3}, {0, 1234, 7}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            Cell(*tab, c, r) = cells[r][c];
    return tab;
}

// Each header line is a key, a tab and a value; OnlyXY stays empty while neither axis is
// collapsed. The grid follows: a head line of X values after a leading tab, then one line per Y
// value with its cells. X 10 at scale 100 is written as 1 000 with a blank between thousands, and
// the last line has no newline.
const char *const kSmallSheetText = "Label:\tTable\nLabelX:\tRPM\nLabelY:\tTPS\nLabelData:\tADV\n"
                                    "SizeX:\t3\nSizeY:\t2\nOnlyXY:\t\n"
                                    "\t1 000\t2 000\t3 000\n5\t1.5\t10\t-0.3\n10\t0\t123.4\t0.7";

TEST(SheetText, WrittenExactly)
{
    auto tab = SmallSheet();
    // The whole string is compared, so any change in key order, separators or the missing final
    // newline fails here.
    EXPECT_EQ(WriteSheetText(*tab->Current()), QString::fromLatin1(kSmallSheetText));
}

TEST(SheetText, PercentAndCollapsedMarks)
{
    TableShape shape;
    shape.columns = 2;
    shape.rows = 1;
    shape.sheetFlags = SheetFlag::Percent;
    shape.yCollapsed = true;
    auto tab = MakeTab(shape);
    CSheet &s = *tab->Current();
    s.Data().SetCode("INJ");
    // With mode 1 the cell is written as its stored number, so stored 105 at scale 0.01 appears as
    // 105 rather than 1.05.
    s.SetMode(1);
    s.Data().SetScale(0.01);
    Cell(*tab, 0, 0) = 105;
    const QString text = WriteSheetText(s);
    // The Percent flag adds [%] to the data code, and a collapsed Y axis writes Y after OnlyXY.
    EXPECT_TRUE(text.contains("LabelData:\tINJ[%]\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("OnlyXY:\tY\n"));
    EXPECT_TRUE(text.endsWith("\n10\t105\t1")) << text.toStdString(); // the stored percent
}

struct TableTextCase {
    bool xCollapsed;
    bool yCollapsed;
    const char *expected;
};

class TableText : public ::testing::TestWithParam<TableTextCase> {};

TEST_P(TableText, CollapsedAxesLeaveOutTheirValues)
{
    const TableTextCase k = GetParam();
    auto tab = SmallSheet();
    CSheet &s = *tab->Current();
    s.X().SetCollapsed(k.xCollapsed);
    s.Y().SetCollapsed(k.yCollapsed);
    // Cursor index 1 on both axes picks the surviving column and row: with both axes collapsed
    // only cell (1,1), stored 1234, remains and is written as 123.4.
    s.X().SetCursorIndex(1);
    s.Y().SetCursorIndex(1);
    EXPECT_EQ(WriteTableText(s), QString::fromLatin1(k.expected));
}

// Unlike WriteSheetText, WriteTableText writes no header. A collapsed X axis drops the head line
// and keeps each Y value with its column-1 cell. A collapsed Y axis keeps the head line without
// its leading tab, then row 1 without its Y value.
INSTANTIATE_TEST_SUITE_P(
    Forms, TableText,
    ::testing::Values(TableTextCase{false, false, "\t1 000\t2 000\t3 000\n5\t1.5\t10\t-0.3\n10\t0\t123.4\t0.7"},
                      TableTextCase{true, false, "5\t10\n10\t123.4"},
                      TableTextCase{false, true, "1 000\t2 000\t3 000\n0\t123.4\t0.7"},
                      TableTextCase{true, true, "123.4"}));

TEST(SelectionText, CellsAxisRunsAndHoles)
{
    auto tab = SmallSheet();
    CSheet &s = *tab->Current();
    // Pairs are column then row. The text spans the bounding box of the selection, and unselected
    // cells inside it become empty fields between tabs.
    SelectCellList(*tab, {{0, 0}, {2, 0}, {1, 1}});
    EXPECT_EQ(WriteSelectionText(s), "1.5\t\t-0.3\n\t123.4\t");
    SelectAxis(*tab, true, 0, 2);
    // Clearing the flag of X value 1 leaves an empty field between its neighbours; Y values are
    // written one per line instead of one per column.
    s.Sel().XFlag(1) = 0;
    EXPECT_EQ(WriteSelectionText(s), "1 000\t\t3 000");
    SelectAxis(*tab, false, 0, 1);
    EXPECT_EQ(WriteSelectionText(s), "5\n10");
    s.Sel().Clear();
    EXPECT_TRUE(WriteSelectionText(s).isEmpty());
}

TEST(SheetText, CzechDecimalCommaOnCopyOnly)
{
    // The guard restores the index on scope exit, so the direct assignment to LangGerman below
    // does not leak either. Only the index this test calls czech turns the point into a comma.
    LanguageGuard czech(3);
    EXPECT_EQ(ApplyDecimalComma("1.5\t2"), "1,5\t2");
    LanguageIndex = LangGerman;
    EXPECT_EQ(ApplyDecimalComma("1.5"), "1.5");
}

// One input text and, in order, the expected fields as column, row and value.
struct FieldCase {
    const char *text;
    std::vector<PasteField> fields;
};

class PasteTokenizer : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PasteTokenizer, Fields)
{
    const FieldCase &k = GetParam();
    const auto got = TokenizePasteText(QString::fromUtf8(k.text));
    // ASSERT stops the test on a count mismatch, so the loop below never indexes past the expected
    // list.
    ASSERT_EQ(got.size(), k.fields.size()) << k.text;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Column, k.fields[i].Column) << k.text << " field " << i;
        EXPECT_EQ(got[i].Row, k.fields[i].Row) << k.text << " field " << i;
        EXPECT_DOUBLE_EQ(got[i].Value, k.fields[i].Value) << k.text << " field " << i;
    }
}

// Worked cases: a blank joins digits only when exactly three follow it, so 1 2345 splits into two
// fields. CR LF counts as one line break, while an empty line still uses up a row index, which
// puts 4 in row 3. A line of text alone produces no fields but advances the row, so 3 lands in row
// 1. A blank before letters ends the number.
INSTANTIATE_TEST_SUITE_P(
    Rules, PasteTokenizer,
    ::testing::Values(
        FieldCase{"1 234", {{0, 0, 1234}}},                       // thousands blank
        FieldCase{"1 234 567.5", {{0, 0, 1234567.5}}},
        FieldCase{"1 2345", {{0, 0, 1}, {1, 0, 2345}}},           // not a thousands group
        FieldCase{"12.5 ms\t7", {{0, 0, 12.5}, {2, 0, 7}}},       // the letters form an empty field
        FieldCase{"1,5\t-2,25", {{0, 0, 1.5}, {1, 0, -2.25}}},    // decimal comma
        FieldCase{"   7\t8", {{0, 0, 7}, {1, 0, 8}}},              // leading blanks ignored
        FieldCase{"1   2", {{0, 0, 1}, {1, 0, 2}}},                // a run of blanks is one
        FieldCase{"5%\t\t6 ms", {{0, 0, 5}, {2, 0, 6}}},
        FieldCase{"1\r\n2\t3\n\n4", {{0, 0, 1}, {0, 1, 2}, {1, 1, 3}, {0, 3, 4}}},
        FieldCase{"a\tb\n3", {{0, 1, 3}}},
        FieldCase{"-\t.\t1-2\t4", {{3, 0, 4}}}, // unreadable fields still take a column
        FieldCase{"1e9\t0x10\t12abc3\t2", {{3, 0, 2}}},  // no number: letters between digits
        FieldCase{"7 \t8  \n9 ", {{0, 0, 7}, {1, 0, 8}, {0, 1, 9}}}, // blanks at a field's end
        FieldCase{"1\t 2", {{0, 0, 1}, {1, 0, 2}}},                    // and at its start
        FieldCase{"19°\t12.5ms", {{0, 0, 19}, {1, 0, 12.5}}},         // units after the number
        FieldCase{"", {}}));

TEST(PasteTokenizer, LongTokensAreCutAt64Characters)
{
    // Seventy ones are cut to the first 64 digits, which read as about 1.1111111111e63.
    const QString digits = QString(70, u'1');
    const auto got = TokenizePasteText(digits);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].Value / 1e63, 1.1111111111, 1e-9);
}

// Head-line fields get row -1 and the first field of each later line gets column -1 as its Y
// value. The seven fields in order are 1000, 2000, Y 5, 1.5, 10 from x10 (leading letters
// dropped), Y 10 and 0.
TEST(SheetGridTokenizer, HeadLineYValuesAndBlanks)
{
    const QString text = "\t1 000\t2 000\n5\t1,5\tx10\n10\t0";
    const auto got = TokenizeSheetGrid(text, 0);
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0].Column, 0);
    EXPECT_EQ(got[0].Row, -1);
    EXPECT_DOUBLE_EQ(got[0].Value, 1000); // blanks are dropped in the grid
    EXPECT_EQ(got[2].Column, -1);
    EXPECT_EQ(got[2].Row, 0);
    EXPECT_DOUBLE_EQ(got[3].Value, 1.5);
    EXPECT_DOUBLE_EQ(got[4].Value, 10);
    EXPECT_EQ(got[6].Column, 0);
    EXPECT_EQ(got[6].Row, 1);
}

// ReadDoubleToken reads the leading number and stops at the first character that cannot continue
// it (1.2.3 gives 1.2, 1-2 gives 1); a lone sign, a lone point or empty text fails.
TEST(Readers, DoubleAndIntFields)
{
    double v = 0;
    EXPECT_FALSE(ReadDoubleToken("-", v));
    EXPECT_FALSE(ReadDoubleToken(".", v));
    EXPECT_FALSE(ReadDoubleToken("", v));
    ASSERT_TRUE(ReadDoubleToken("1.2.3", v));
    EXPECT_DOUBLE_EQ(v, 1.2);
    ASSERT_TRUE(ReadDoubleToken("-.5", v));
    EXPECT_DOUBLE_EQ(v, -0.5);
    ASSERT_TRUE(ReadDoubleToken("1-2", v));
    EXPECT_DOUBLE_EQ(v, 1);
    // ReadIntField skips a leading blank and stops at letters. A 0x prefix reads hex and a leading
    // 0 reads octal (015 gives 13), and an overflow ends at 2147483647.
    int i = 0;
    ASSERT_TRUE(ReadIntField("15", i));
    EXPECT_EQ(i, 15);
    ASSERT_TRUE(ReadIntField(" -3x", i));
    EXPECT_EQ(i, -3);
    ASSERT_TRUE(ReadIntField("0x10", i));
    EXPECT_EQ(i, 16);
    ASSERT_TRUE(ReadIntField("015", i));
    EXPECT_EQ(i, 13);
    ASSERT_TRUE(ReadIntField("99999999999999", i));
    EXPECT_EQ(i, 2147483647);
    EXPECT_FALSE(ReadIntField("abc", i));
}

TEST(EditorPaste, CleanedFirstField)
{
    // Only the first field is kept: its decimal comma becomes a point, the blank before the unit
    // stays, and leading letters before a sign are dropped.
    EXPECT_EQ(CleanEditorPaste("1,5 ms\t7"), "1.5 ");
    EXPECT_EQ(CleanEditorPaste("ab-12\n3"), "-12");
}

TEST(SheetHeader, KeysSizesAndWhereTheGridStarts)
{
    const QString text = QString::fromLatin1(kSmallSheetText);
    // GridStart is the offset of the head line's leading tab, right after the last header line.
    const SheetTextHeader h = ReadSheetHeader(text);
    EXPECT_EQ(h.XCode, "RPM");
    EXPECT_EQ(h.DataCode, "ADV");
    EXPECT_EQ(h.SizeX, 3);
    EXPECT_EQ(h.SizeY, 2);
    EXPECT_FALSE(h.OnlyX || h.OnlyY);
    EXPECT_EQ(text.mid(h.GridStart, 6), "\t1 000");

    auto tab = SmallSheet();
    // Changing only the data code drops the match from 7 to 3.
    EXPECT_EQ(MatchSheetHeader(h, *tab->Current()), 7);
    tab->Current()->Data().SetCode("INJ");
    EXPECT_EQ(MatchSheetHeader(h, *tab->Current()), 3);

    // A line of more than 64 characters, or a last line without its
    // newline, ends the header.
    const SheetTextHeader cut =
        ReadSheetHeader("SizeX:\t3\nLabel:\t" + QString(70, u'x') + "\nSizeY:\t2\n\t1");
    EXPECT_EQ(cut.SizeX, 3);
    EXPECT_EQ(cut.SizeY, 0);
    const SheetTextHeader open = ReadSheetHeader("SizeX:\t3\nSizeY:\t2");
    EXPECT_EQ(open.SizeY, 0);
    const SheetTextHeader only = ReadSheetHeader("OnlyXY:\tX\nnotab\n\t");
    EXPECT_TRUE(only.OnlyX);
    EXPECT_FALSE(only.OnlyY);
    const SheetTextHeader both = ReadSheetHeader("OnlyXY:\tXY\n\t");
    EXPECT_TRUE(both.OnlyX);
    EXPECT_TRUE(both.OnlyY);
}

// The pasted value is divided by the scale and rounded half away from zero (12.5 / 0.1 gives 125).
// It is clamped to the range before the int conversion, so 1e30 ends at 900 instead of
// overflowing.
TEST(PastedValues, ClampedIntoTheRangeBeforeConversion)
{
    int v = 0;
    ASSERT_TRUE(PastedToStored(12.5, 0.1, -1000, 1000, v));
    EXPECT_EQ(v, 125);
    ASSERT_TRUE(PastedToStored(-2.5, 1.0, -1000, 1000, v));
    EXPECT_EQ(v, -3); // half away from zero
    ASSERT_TRUE(PastedToStored(1e30, 1.0, -1000, 900, v));
    EXPECT_EQ(v, 900);
    ASSERT_TRUE(PastedToStored(-1e30, 0.001, -1000, 900, v));
    EXPECT_EQ(v, -1000);
    ASSERT_TRUE(PastedToStored(5, 0.0, 0, 900, v)); // a zero scale gives the top of the range
    EXPECT_EQ(v, 900);
    // Zero divided by a zero scale has no result, and the call returns false.
    EXPECT_FALSE(PastedToStored(0, 0.0, 0, 900, v));
}

TEST(SheetText, CopiedTableReadsBackExactly)
{
    ClipboardGuard clip;
    auto from = SmallSheet();
    auto to = SmallSheet();
    CSheet &t = *to->Current();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            Cell(*to, c, r) = 0;
    t.X().Values()[1] = 25;
    // The clipboard text carries only the grid, without the header lines.
    from->DoCommand(TabCommand::CopyTable);
    EXPECT_EQ(clip.clip.format, "CF_MARVOLEN_SHEET");
    EXPECT_EQ(clip.clip.text, "\t1 000\t2 000\t3 000\n5\t1.5\t10\t-0.3\n10\t0\t123.4\t0.7");
    // Pasting restores the axis values as well as the cells: the X value changed to 25 reads back
    // as 20.
    to->DoCommand(TabCommand::Paste);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Cell(*to, c, r), Cell(*from, c, r)) << c << "," << r;
    EXPECT_EQ(t.X().Values()[1], 20);
    EXPECT_EQ(WriteSheetText(t), QString::fromLatin1(kSmallSheetText));
}

TEST(SheetText, CzechCopyReadsBackInAnyLanguage)
{
    ClipboardGuard clip;
    auto from = SmallSheet();
    auto to = SmallSheet();
    Cell(*to, 0, 0) = 0;
    {
        LanguageGuard czech(3);
        // The copy is made while the guard holds the Czech index; the paste below runs after the
        // index is restored.
        from->DoCommand(TabCommand::CopyTable);
    }
    EXPECT_TRUE(clip.clip.text.contains("\t1,5\t"));
    // The byte form is Windows-1250, and it also keeps the decimal comma.
    EXPECT_TRUE(platform::FromCp1250(clip.clip.data).contains("\t1,5\t"));
    to->DoCommand(TabCommand::Paste);
    // The comma is read back as 1.5, which is stored as 15 at scale 0.1.
    EXPECT_EQ(Cell(*to, 0, 0), 15);
}

} // namespace

namespace {

TEST(SheetText, TextIdAxisCarriesItsWordsInTheCurrentLanguage)
{
    TableShape shape;
    shape.columns = 2;
    shape.rows = 1;
    auto tab = MakeTab(shape);
    CSheet &s = *tab->Current();
    // With text ids on, X values such as 10010 are written as words in the current language rather
    // than as numbers.
    s.X().SetTextIds(1);
    s.X().Values()[0] = 10010;
    s.X().Values()[1] = 10020;
    EXPECT_TRUE(WriteSheetText(s).contains("\n\tCoolant\tInlet Air\n"))
        << WriteSheetText(s).toStdString();
    LanguageGuard czech(3);
    EXPECT_EQ(SheetAxisText(s.X(), 0), "Voda");
    // The sheet text with its Windows-1250 words survives the byte form.
    const QString text = WriteSheetText(s);
    // Converting to Windows-1250 and back leaves the text unchanged.
    EXPECT_EQ(platform::FromCp1250(platform::ToCp1250(text)), text);
}

} // namespace
