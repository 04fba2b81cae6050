/*
 * Tests of the table core's keyboard, cell editor and timer behaviour, each driven through a fresh
 * tab from the fixture. KeyDown takes a key number in its first argument and a typed character in
 * its second, and it returns 1 when the key was used. Typed characters, Enter and Escape pass
 * either through the open cell editor or through table navigation. Tick advances the caret blink,
 * the held spin-button repeat and the band-select autoscroll. The closing namespace checks the
 * editor's number reading against the C library's numeric locale.
 */
#include "mapeditor/core/format_number.h"
#include "platform/key_codes.h"
#include "test_table_fixture.h"
#include "support/with_field.h"

#include <gtest/gtest.h>
#include <clocale>
#include <string>

namespace {

// Feeds each character of a C string to KeyDown as a typed character with key number 0, as the
// tests do for keyboard text.
void Type(TTabCore &tab, const char *text)
{
    for (const char *p = text; *p; ++p)
        tab.KeyDown(0, *p);
}

} // namespace

TEST(CellEditor, CommitParsesAndRounds)
{
    struct Case {
        const char *text;
        double scale;
        int expected;
    };
    // Commas act as decimal points, spaces inside the number are dropped, and the result is text
    // divided by scale, rounded half away from zero: 1.25 / 0.5 = 2.5 gives 3, -2.5 gives -3, and
    // -0.4 gives 0. Trailing letters after a number are ignored.
    const Case cases[] = {
        {"1,5", 1.0, 2},      {"1.5", 0.1, 15},       {" 2 000 ", 1.0, 2000},
        {"1  234", 1.0, 1234}, {"1.25", 0.5, 3},       {"-1.25", 0.5, -3},
        {"-0.4", 1.0, 0},      {"12abc", 1.0, 12},     {"0,25", 0.25, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        CountingHost guard;
        auto tab = MakeTab({}, &guard);
        tab->Current()->Data().SetScale(k.scale);
        // Cell (2, 3) is read back at index 3 * 50 + 2, so data rows are laid out with a stride of
        // 50 whatever the shown column count.
        tab->Editor().BeginCellEdit(2, 3, 1);
        tab->Editor().SetText(QString::fromLatin1(k.text));
        tab->Editor().CommitCellEdit();
        EXPECT_EQ(tab->Editor().EditOpen(), 0);
        EXPECT_EQ(tab->Current()->Data().Values()[3 * 50 + 2], k.expected);
        EXPECT_EQ(guard.changed, 1) << "each committed value is one change";
    }
}

TEST(CellEditor, RefusedTextsChangeNothing)
{
    // Texts with no digits are refused: the editor still closes, but neither the value nor the
    // host's change count moves.
    for (const char *text : {"", "abc", "-", ",", "  "}) {
        SCOPED_TRACE(text);
        CountingHost guard;
        auto tab = MakeTab({}, &guard);
        const int before = tab->Current()->Data().Values()[0];
        tab->Editor().BeginCellEdit(0, 0, 1);
        tab->Editor().SetText(QString::fromLatin1(text));
        tab->Editor().CommitCellEdit();
        EXPECT_EQ(tab->Editor().EditOpen(), 0);
        EXPECT_EQ(tab->Current()->Data().Values()[0], before);
        EXPECT_EQ(guard.changed, 0);
    }
    CountingHost guard;
    auto tab = MakeTab({}, &guard);
    tab->Current()->X().SetEditable(0);
    // Row -1 addresses the X head of column 1, so this edits X value 1 (200) rather than a cell;
    // with X locked the commit is dropped without a message.
    tab->Editor().BeginCellEdit(1, -1, 1);
    tab->Editor().SetText(QStringLiteral("5"));
    tab->Editor().CommitCellEdit();
    EXPECT_EQ(tab->Current()->X().Values()[1], 200) << "a locked axis refuses quietly";
    EXPECT_EQ(guard.changed, 0);
}

TEST(CellEditor, HugeNumbersAreBroughtIntoRangeBeforeConversion)
{
    struct Case {
        const char *text;
        int expected;
    };
    // Out-of-range texts are expected at the 100000 bound rather than wrapped; 4294967296 is 2^32,
    // which would come out as 0 if it were narrowed to a 32-bit int before the limit was applied.
    for (const Case k : {Case{"9999999999999999", 100000}, Case{"-9999999999999999", -100000},
                         Case{"4294967296", 100000}}) {
        SCOPED_TRACE(k.text);
        auto tab = MakeTab();
        tab->Editor().BeginCellEdit(0, 0, 1);
        tab->Editor().SetText(QString::fromLatin1(k.text));
        tab->Editor().CommitCellEdit();
        EXPECT_EQ(tab->Current()->Data().Values()[0], k.expected);
    }
}

TEST(CellEditor, OpensWithTheValueText)
{
    auto tab = MakeTab();
    CSheet &s = *tab->Current();
    s.Data().Values()[2 * 50 + 1] = 1234;
    s.Data().SetScale(0.1);
    // With 0 as the last argument the editor opens holding the formatted value, with the caret
    // after its last character and both selection ends at 0. The test host's text measurement
    // gives 6 pixels per character, so the caret sits 6 * length pixels right of the text's left
    // edge.
    tab->Editor().BeginCellEdit(1, 2, 0);
    EXPECT_EQ(tab->Editor().EditText(), FormatNumber(1234, 0.1));
    EXPECT_EQ(tab->Editor().CaretPos(), tab->Editor().EditText().size());
    EXPECT_EQ(tab->Editor().EditSelStart(), 0);
    EXPECT_EQ(tab->Editor().EditSelEnd(), 0);
    EXPECT_EQ(tab->Editor().EditCharX()[size_t(tab->Editor().EditText().size())], 6 * int(tab->Editor().EditText().size()));
    EXPECT_EQ(tab->Editor().CaretX() - tab->Editor().EditTextLeft(), 6 * int(tab->Editor().EditText().size()));

    // Row -1 opens the X head of column 3, which holds 400 with scale 1.
    tab->Editor().BeginCellEdit(3, -1, 0);
    EXPECT_EQ(tab->Editor().EditText(), FormatNumber(400, 1.0));
}

TEST(CellEditor, PercentSheetEditsThePercentage)
{
    auto tab = std::make_unique<TestTab>(640, 400, CreateFlag::AllViews, 96);
    tab->AddTable("P", "RPM", "TPS", "Corr", 15, 10, SheetFlag::LiveCursor | SheetFlag::Percent);
    CSheet &s = tab->Sheet(0);
    for (int i = 0; i < 15; ++i)
        s.X().Values()[size_t(i)] = i + 1;
    for (int j = 0; j < 10; ++j)
        s.Y().Values()[size_t(j)] = j + 1;
    s.Data().SetMin(0);
    s.Data().SetMax(200);
    s.Data().SetScale(0.5);
    // In this percent sheet with mode 1 the editor shows 100 rather than the scaled 50, and
    // committing 105 stores 105, so the data scale of 0.5 is not applied in either direction.
    s.SetMode(1);
    s.Data().Values()[0] = 100;
    tab->SelectTable(0);
    tab->Editor().BeginCellEdit(0, 0, 0);
    EXPECT_EQ(tab->Editor().EditText(), QStringLiteral("100"));
    tab->Editor().SetText(QStringLiteral("105"));
    tab->Editor().CommitCellEdit();
    EXPECT_EQ(s.Data().Values()[0], 105);
}

TEST(CursorMoves, WrapAndClamp)
{
    struct Case {
        const char *name;
        TableShape shape;
        int startColumn, startRow, dx, dy, extend, column, row;
    };
    // Moves wrap past the last column to the Y head at column -1, and past the last row to the X
    // head at row -1; with extend set the cursor stays put and the extent clamps at the edge
    // instead. A dx of 10000 is expected to land on column 0.
    const Case cases[] = {
        {"right on the last column wraps to the Y head", {15, 10}, 14, 3, 1, 0, 0, -1, 3},
        {"left from the Y head wraps to the last column", {15, 10}, -1, 3, -1, 0, 0, 14, 3},
        {"an X head wraps to column 0", {15, 10}, 14, -1, 1, 0, 0, 0, -1},
        {"collapsed Y wraps to column 0", {15, 10, CreateFlag::AllViews, SheetFlag::LiveCursor, false, true}, 14, 0, 1, 0, 0, 0, 0},
        {"down on the last row wraps to the X head", {15, 10}, 2, 9, 0, 1, 0, 2, -1},
        {"shift+right stays on the last column", {15, 10}, 14, 3, 1, 0, 1, 14, 3},
        {"home goes to column 0", {15, 10}, 7, 3, 10000, 0, 0, 0, 3},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        auto tab = MakeTab(k.shape);
        TSel &sel = tab->Current()->Sel();
        // The selection is set directly on the table's hit map, bypassing mouse handling, so each
        // case starts from exactly one cell.
        sel.SelectOne(tab->Table().TableHits(), k.startColumn, k.startRow);
        tab->Table().MoveCursorCell(k.dx, k.dy, k.extend);
        int c = 0, r = 0;
        if (k.extend) {
            c = sel.ExtentColumn();
            r = sel.ExtentRow();
        } else {
            tab->Table().GetCursorCell(c, r);
        }
        EXPECT_EQ(c, k.column);
        EXPECT_EQ(r, k.row);
    }
}

TEST(CursorMoves, KeysOfTheTable)
{
    auto tab = MakeTab({20, 10});
    TSel &sel = tab->Current()->Sel();
    // Home returns 1 even with no cursor, but it changes no selection.
    EXPECT_EQ(tab->KeyDown(KeyNumber(Key::Home), 0), 1);
    EXPECT_EQ(sel.SelCount(), 0) << "Home with nothing selected does nothing";

    sel.SelectOne(tab->Table().TableHits(), 3, 2);
    tab->KeyDown(KeyNumber(Key::End), 0);
    int c = 0, r = 0;
    tab->Table().GetCursorCell(c, r);
    EXPECT_EQ(c, 19);
    // End puts the cursor on column 19, and with 15 columns shown the first visible column must
    // become 5 so that column 19 is on screen.
    EXPECT_EQ(tab->Current()->X().FirstVisible(), 5) << "the cursor is scrolled into view";
    tab->KeyDown(KeyNumber(Key::PageDown), 0);
    tab->Table().GetCursorCell(c, r);
    EXPECT_EQ(r, 9);
    tab->KeyDown(KeyNumber(Key::Enter), 0); // Enter on the last row: next column
    tab->Table().GetCursorCell(c, r);
    EXPECT_EQ(c, -1) << "past the last column wraps to the Y heads";
    EXPECT_EQ(r, 0) << "a Y head has no X head above it";

    sel.SelectOne(tab->Table().TableHits(), 2, 2);
    // Shift turns arrow keys into extends from the anchor at (2, 2), giving a 2-by-2 block of 4
    // cells while the cursor column stays 2.
    tab->SetKeyState(TTabCore::KeyShift);
    tab->KeyDown(KeyNumber(Key::Right), 0);
    tab->KeyDown(KeyNumber(Key::Down), 0);
    tab->SetKeyState(0);
    EXPECT_EQ(sel.SelCount(), 4);
    EXPECT_EQ(sel.CursorColumn(), 2);
    tab->KeyDown(KeyNumber(Key::Enter), 0); // Enter never extends
    EXPECT_EQ(sel.SelCount(), 1);

    // Escape arrives as a typed character: the first clears the selection and returns 1, the
    // second finds nothing to clear and returns 0.
    EXPECT_EQ(tab->KeyDown(0, KeyNumber(Key::Escape)), 1);
    EXPECT_EQ(sel.SelCount(), 0);
    EXPECT_EQ(tab->KeyDown(0, KeyNumber(Key::Escape)), 0) << "nothing left to clear";
}

TEST(TableKeys, TypingOpensTheEditorAndEditsItsText)
{
    CountingHost guard;
    auto tab = MakeTab({}, &guard);
    tab->Current()->Sel().SelectOne(tab->Table().TableHits(), 1, 1);
    // With the editor closed, '-' steps the value instead of opening the editor. The six ticks let
    // the step's merged change finish, so afterStep counts it and the commit below must add
    // exactly one.
    EXPECT_EQ(tab->KeyDown(0, '-'), 1);
    EXPECT_EQ(tab->Editor().EditOpen(), 0) << "'-' with the editor closed steps instead";
    for (int i = 0; i < 6; ++i)
        tab->Tick(); // the step's merged change ends
    const int afterStep = guard.changed;
    Type(*tab, "42");
    ASSERT_EQ(tab->Editor().EditOpen(), 1);
    EXPECT_EQ(tab->Editor().EditText(), QStringLiteral("42"));
    // Left moves the caret between 4 and 2, so the '-' is inserted there. Backspace then removes
    // that '-', and Home followed by '-' gives -42.
    tab->KeyDown(KeyNumber(Key::Left), 0);
    Type(*tab, "-");
    EXPECT_EQ(tab->Editor().EditText(), QStringLiteral("4-2"));
    tab->KeyDown(0, KeyNumber(Key::Backspace));
    tab->KeyDown(KeyNumber(Key::Home), 0);
    Type(*tab, "-");
    EXPECT_EQ(tab->Editor().EditText(), QStringLiteral("-42"));
    tab->KeyDown(KeyNumber(Key::Enter), 0);
    EXPECT_EQ(tab->Editor().EditOpen(), 0);
    // Index 51 is cell (1, 1) with the row stride of 50.
    EXPECT_EQ(tab->Current()->Data().Values()[51], -42);
    EXPECT_EQ(guard.changed, afterStep + 1);
    int c = 0, r = 0;
    tab->Table().GetCursorCell(c, r);
    EXPECT_EQ(r, 1) << "Enter in the editor commits without moving";
}

TEST(TableKeys, EditorLimitsAndSelection)
{
    auto tab = MakeTab();
    tab->Current()->Sel().SelectOne(tab->Table().TableHits(), 0, 0);
    tab->KeyDown(KeyNumber(Key::Delete), 0); // Delete: empty editor
    ASSERT_EQ(tab->Editor().EditOpen(), 1);
    EXPECT_TRUE(tab->Editor().EditText().isEmpty());
    // The editor text holds at most 16 characters. Once full, typed characters are refused even
    // when a selection would replace some of them.
    Type(*tab, "1234567890123456");
    EXPECT_EQ(tab->Editor().EditText().size(), 16);
    tab->Editor().Select(0, 4);
    Type(*tab, "7");
    EXPECT_EQ(tab->Editor().EditText().size(), 16) << "a full text takes nothing, even over a selection";

    // Insert opens with both ends 0: Shift+Left selects from the start.
    tab->KeyDown(0, KeyNumber(Key::Escape));
    EXPECT_EQ(tab->Editor().EditOpen(), 0);
    // Insert opens the editor with the current value, and the selection ends start at 0.
    // Shift+Left therefore keeps 0 as the anchor and moves the other end to len - 1.
    tab->Current()->Data().Values()[0] = 1234;
    tab->KeyDown(KeyNumber(Key::Insert), 0);
    ASSERT_EQ(tab->Editor().EditOpen(), 1);
    const int len = int(tab->Editor().EditText().size());
    tab->SetKeyState(TTabCore::KeyShift);
    tab->KeyDown(KeyNumber(Key::Left), 0);
    EXPECT_EQ(tab->Editor().EditSelStart(), 0);
    EXPECT_EQ(tab->Editor().EditSelEnd(), len - 1);
    tab->SetKeyState(0);
    tab->KeyDown(KeyNumber(Key::Right), 0);
    EXPECT_EQ(tab->Editor().EditSelStart(), -1) << "a move without Shift clears the selection";
    tab->KeyDown(KeyNumber(Key::Home), 0);
    tab->SetKeyState(TTabCore::KeyShift);
    tab->KeyDown(KeyNumber(Key::End), 0); // Shift+End from a cleared selection
    EXPECT_EQ(tab->Editor().EditSelStart(), 0);
    EXPECT_EQ(tab->Editor().EditSelEnd(), len);
    tab->SetKeyState(0);
    tab->KeyDown(KeyNumber(Key::Delete), 0); // Delete removes the selection
    EXPECT_TRUE(tab->Editor().EditText().isEmpty());

    // Escape drops the editor, a second Escape the selection.
    Type(*tab, "9");
    tab->KeyDown(0, KeyNumber(Key::Escape));
    EXPECT_EQ(tab->Editor().EditOpen(), 0);
    EXPECT_EQ(tab->Current()->Data().Values()[0], 1234);
    tab->KeyDown(0, KeyNumber(Key::Escape));
    EXPECT_EQ(tab->Current()->Sel().SelCount(), 0);
}

TEST(TableKeys, LockedValuesAndNoCursor)
{
    auto tab = MakeTab();
    // Without a cursor cell neither Insert nor a typed digit is used, and both return 0.
    EXPECT_EQ(tab->KeyDown(KeyNumber(Key::Insert), 0), 0) << "Insert without a cursor";
    EXPECT_EQ(tab->KeyDown(0, '5'), 0);
    tab->Current()->Data().SetEditable(0);
    tab->Current()->Sel().SelectOne(tab->Table().TableHits(), 0, 0);
    // On a locked value, Insert and Backspace still return 1, so the keys are consumed, but no
    // editor opens and a digit is not used.
    EXPECT_EQ(tab->KeyDown(KeyNumber(Key::Insert), 0), 1) << "used even on a locked value";
    EXPECT_EQ(tab->Editor().EditOpen(), 0);
    EXPECT_EQ(tab->KeyDown(0, KeyNumber(Key::Backspace)), 1);
    EXPECT_EQ(tab->Editor().EditOpen(), 0);
    EXPECT_EQ(tab->KeyDown(0, '5'), 0);
}

TEST(CommonKeys, TabWalksTheVisibleSheets)
{
    auto tab = std::make_unique<TestTab>(640, 400, CreateFlag::AllViews, 96);
    for (int i = 0; i < 4; ++i)
        tab->AddTable(QStringLiteral("S%1").arg(i), "RPM", "TPS", "A", 15, 10, SheetFlag::LiveCursor);
    // Tab cycles over visible sheets only, wrapping at both ends. Shift+Tab from sheet 0 wraps
    // back to 2, skipping hidden sheet 3, and Tab from 2 wraps to 0.
    tab->Sheet(3).SetHidden(1);
    tab->SelectTable(0);
    tab->SetKeyState(TTabCore::KeyShift);
    tab->KeyDown(KeyNumber(Key::Tab), 0);
    EXPECT_EQ(tab->CurrentIndex(), 2) << "Shift+Tab from the first skips the hidden last sheet";
    tab->SetKeyState(0);
    tab->KeyDown(KeyNumber(Key::Tab), 0);
    EXPECT_EQ(tab->CurrentIndex(), 0);
    tab->KeyDown(KeyNumber(Key::Tab), 0);
    EXPECT_EQ(tab->CurrentIndex(), 1);
    // Ctrl+Tab goes back to the sheet that was current before the last switch, here from 1 to 0,
    // rather than stepping in order.
    tab->SetKeyState(TTabCore::KeyCtrl);
    tab->KeyDown(KeyNumber(Key::Tab), 0);
    EXPECT_EQ(tab->CurrentIndex(), 0) << "Ctrl+Tab returns to the previous sheet";
    tab->SetKeyState(0);
    EXPECT_EQ(tab->KeyDown(65, 0), 0) << "other virtual keys are ignored";
}

TEST(Tick, CaretBlinksEightTicksOnEightOff)
{
    auto tab = MakeTab();
    tab->Current()->Sel().SelectOne(tab->Table().TableHits(), 0, 0);
    tab->KeyDown(KeyNumber(Key::Insert), 0);
    ASSERT_EQ(tab->Editor().EditOpen(), 1);
    int visible = 0;
    tab->paints = 0;
    // The blink phase runs through 16 ticks with the caret shown while it is below 8. Over 32
    // ticks that gives 16 visible ticks and four switches (at 8, 16, 24 and 32), one paint each.
    for (int i = 0; i < 32; ++i) {
        if (tab->Editor().BlinkPhase() < 8)
            ++visible;
        tab->Tick();
    }
    EXPECT_EQ(visible, 16);
    EXPECT_EQ(tab->paints, 4) << "painted at each change of the caret";
}

TEST(Tick, HeldSpinButtonRepeatsAndSpeedsUp)
{
    struct Case {
        SheetFlags sheetFlags;
        int ticks, added;
    };
    // Held counts 6..25 step by 1; from 26 on by 10 on even counts when the
    // sheet allows fast steps for cells, else still by 1.
    const SheetFlag live = SheetFlag::LiveCursor;
    // Checked against the rule above: 25 ticks give steps on counts 6 to 25, that is 20. With fast
    // cells, 30 ticks add counts 26, 28 and 30 at 10 each, 20 + 30 = 50; without it, 25.
    // FastRepeatX does not speed up cell steps.
    for (const Case k : {Case{live, 5, 0}, Case{live, 6, 1},
                         Case{live | SheetFlag::FastRepeatCells, 25, 20},
                         Case{live | SheetFlag::FastRepeatCells, 30, 50}, Case{live, 30, 25},
                         Case{live | SheetFlag::FastRepeatX, 30, 25}}) {
        SCOPED_TRACE(testing::Message() << k.sheetFlags << " " << k.ticks);
        auto tab = MakeTab({15, 10, CreateFlag::AllViews, k.sheetFlags});
        const int before = tab->Current()->Data().Values()[51];
        // The spin buttons sit on cell (1, 1), which is data index 51. Hold records the current
        // tick count so the repeat counts ticks from the press.
        tab->Table().PlaceSpinButtons(1, 1);
        tab->Spin().SetHover(1);
        tab->Spin().Hold(true, static_cast<const TabCoreFace &>(*tab).TickCount());
        for (int i = 0; i < k.ticks; ++i)
            tab->Tick();
        EXPECT_EQ(tab->Spin().SpinRepeating(), k.ticks >= 6 ? 1 : 0);
        EXPECT_EQ(tab->Current()->Data().Values()[51] - before, k.added);
    }
}

TEST(Tick, SpinRepeatPausesOffTheButtonAndAClickStepsOnce)
{
    auto tab = MakeTab();
    const int before = tab->Current()->Data().Values()[51];
    tab->Table().PlaceSpinButtons(1, 1);
    // With the mouse off the button, ticks while held add nothing, so the repeat pauses rather
    // than stops.
    tab->Spin().SetHover(0); // the mouse moved off
    tab->Spin().Hold(true, static_cast<const TabCoreFace &>(*tab).TickCount());
    for (int i = 0; i < 10; ++i)
        tab->Tick();
    EXPECT_EQ(tab->Current()->Data().Values()[51], before);

    // A short click steps once, on release.
    tab->Spin().Release();
    tab->Spin().SetHover(1);
    // A mouse-down on the button only marks plus as held; the single step comes on mouse-up, so a
    // short click adds exactly 1.
    ASSERT_EQ(tab->Table().TableMouseDown(), 1);
    EXPECT_EQ(tab->Spin().SpinPlusHeld(), 1);
    EXPECT_EQ(tab->Current()->Data().Values()[51], before);
    ASSERT_EQ(tab->Table().TableMouseUp(), 1);
    EXPECT_EQ(tab->Current()->Data().Values()[51], before + 1);
}

TEST(Tick, BandPastTheEdgeScrollsByDistance)
{
    struct Case {
        int pastEdge, ticks, columns;
    };
    // Scroll speed grows with distance past the edge: 5 pixels scrolls 2 columns over 18 ticks,
    // while 95 pixels scrolls 5 columns in 5 ticks.
    for (const Case k : {Case{5, 18, 2}, Case{95, 5, 5}}) {
        SCOPED_TRACE(k.pastEdge);
        auto tab = MakeTab({50, 10});
        const TabTableLayout &layout = tab->Table().Layout();
        TSel &sel = tab->Current()->Sel();
        int x = 0, y = 0;
        CentreOf(*tab, 2, 2, x, y);
        tab->SetMousePos(x, y);
        tab->Table().TableMouseDown();
        ASSERT_TRUE(sel.Kind() & TSel::BandInTable);
        // The right edge of the shown cells is their left edge plus shown columns times the column
        // width. Moving past it starts the autoscroll on the next ticks.
        const int right =
            int(layout.CellsLeft + layout.ShownColumns * layout.ColumnWidth);
        tab->SetMousePos(right + k.pastEdge, y);
        ASSERT_EQ(static_cast<const TabCoreFace &>(*tab).TickCount(), 0) << "the autoscroll steps count from the first tick";
        for (int i = 0; i < k.ticks; ++i)
            tab->Tick();
        EXPECT_EQ(tab->Current()->X().FirstVisible(), k.columns);
        tab->Table().TableMouseUp();
        EXPECT_EQ(sel.Kind(), 0u);
        EXPECT_EQ(sel.PendLeft(), 2) << "the anchor stayed on its cell";
        // After release the band spans from the anchor column 2 to the last shown column, 14 plus
        // the columns scrolled.
        EXPECT_EQ(sel.PendRight(), 14 + k.columns);
    }
}

// The cell editor's number reading and the release of a dragged scroll-bar
// thumb, the two places where the table view relied on its surroundings.
namespace cell_editor_number {

// Commits text into cell (2, 3) of a fresh table; returns the stored value
// and whether the host heard of a change.
struct CommitResult {
    // Stored cell value read back after the commit.
    int value;
    // How many changes the host counted, 0 or 1 here.
    int changes;
};

// Each call builds its own tab and host, so results from one text never leak into the next.
CommitResult CommitText(const char *text, double scale = 1.0)
{
    CountingHost guard;
    auto tab = MakeTab({}, &guard);
    tab->Current()->Data().SetScale(scale);
    tab->Editor().BeginCellEdit(2, 3, 1);
    tab->Editor().SetText(QString::fromLatin1(text));
    tab->Editor().CommitCellEdit();
    EXPECT_EQ(tab->Editor().EditOpen(), 0);
    return {tab->Current()->Data().Values()[3 * 50 + 2], guard.changed};
}

// Switches the C library's number locale for a test's life.
class NumericLocale {
public:
    explicit NumericLocale(const char *name)
    {
        // The current name is copied into a std::string because setlocale may reuse the storage
        // behind its returned pointer on a later call.
        const char *old = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = old ? old : "C";
        // Active is false when the named locale is not installed; the locale then stays as it was
        // and the destructor restores the same name.
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};


TEST(CellEditorNumber, ReadsALeadingNumberLikePercentLf)
{
    struct Case {
        const char *text;
        int expected;
    };
    // Readings follow C's number syntax after commas become points. Signs, exponents and leading
    // points are accepted, and so are hex forms like 0x1A = 26. Reading stops at the first
    // character that cannot continue the number, so 1,5,5 reads 1.5 and rounds to 2, and 0xg reads
    // only the 0.
    const Case cases[] = {
        {"+5", 5},     {"-7", -7},   {"1e2", 100}, {"2.5E1", 25}, {".5", 1},
        {"-.5", -1},   {"7,", 7},    {"3x4", 3},   {"0012", 12},  {"1,5,5", 2},
        {"0x1A", 26}, {"-0x10", -16}, {"0xg", 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        const CommitResult r = CommitText(k.text);
        EXPECT_EQ(r.value, k.expected);
        EXPECT_EQ(r.changes, 1);
    }
}

TEST(CellEditorNumber, TextsWithoutANumberLeaveTheValue)
{
    // The expected value 302 assumes the fixture fills cell (column, row) with 100 * row + column.
    const int before = 3 * 100 + 2; // the fixture's value of cell (2, 3)
    // Signs without digits, a bare exponent, inf, nan and 1e400, which is beyond a double's range,
    // are all refused, although plain C conversion would accept inf and nan.
    for (const char *text : {"+-5", "--5", "+", ".", "e5", "inf", "nan", "1e400", "x1"}) {
        SCOPED_TRACE(text);
        const CommitResult r = CommitText(text);
        EXPECT_EQ(r.value, before);
        EXPECT_EQ(r.changes, 0);
    }
}

TEST(CellEditorNumber, PointIsTheSeparatorWhateverTheLocale)
{
    // Desktop sessions often run with a locale whose decimal separator is a
    // comma; the editor must read "1.5" as one and a half all the same.
    NumericLocale locale("");
    for (const char *name : {"cs_CZ.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "cs_CZ.utf8",
                             "de_DE.utf8"}) {
        // Each candidate restores the environment locale when it goes out of scope, so a failed or
        // skipped name leaves no trace.
        NumericLocale candidate(name);
        if (!candidate.Active())
            continue;
        if (std::localeconv()->decimal_point[0] != ',')
            continue;
        SCOPED_TRACE(name);
        // The first comma locale found runs the checks and ends the test. -2.25 / 0.5 = -4.5
        // rounds away from zero to -5.
        EXPECT_EQ(CommitText("1.5", 0.1).value, 15);
        EXPECT_EQ(CommitText("1,5", 0.1).value, 15);
        EXPECT_EQ(CommitText("-2.25", 0.5).value, -5);
        return;
    }
    // Without such a locale installed the same texts still read in the C locale.
    EXPECT_EQ(CommitText("1.5", 0.1).value, 15);
    EXPECT_EQ(CommitText("-2.25", 0.5).value, -5);
}

} // namespace cell_editor_number
