// The cell editor's number reading and the release of a dragged scroll-bar
// thumb, the two places where the table view relied on its surroundings.
#include "test_table_fixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Commits text into cell (2, 3) of a fresh table; returns the stored value
// and whether the host heard of a change.
struct CommitResult {
    int value;
    int changes;
};

CommitResult CommitText(const char *text, double scale = 1.0)
{
    CountingHost guard;
    auto tab = MakeTab({}, &guard);
    tab->Current->Data.Scale = scale;
    tab->BeginCellEdit(2, 3, 1);
    tab->EditText = QString::fromLatin1(text);
    tab->CommitCellEdit();
    EXPECT_EQ(tab->EditOpen, 0);
    return {tab->Current->Data.Values[3 * 50 + 2], guard.changed};
}

// Switches the C library's number locale for a test's life.
class NumericLocale {
public:
    explicit NumericLocale(const char *name)
    {
        const char *old = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = old ? old : "C";
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

} // namespace

TEST(CellEditorNumber, ReadsALeadingNumberLikePercentLf)
{
    struct Case {
        const char *text;
        int expected;
    };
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
    const int before = 3 * 100 + 2; // the fixture's value of cell (2, 3)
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
        NumericLocale candidate(name);
        if (!candidate.Active())
            continue;
        if (std::localeconv()->decimal_point[0] != ',')
            continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(CommitText("1.5", 0.1).value, 15);
        EXPECT_EQ(CommitText("1,5", 0.1).value, 15);
        EXPECT_EQ(CommitText("-2.25", 0.5).value, -5);
        return;
    }
    // Without such a locale installed the same texts still read in the C locale.
    EXPECT_EQ(CommitText("1.5", 0.1).value, 15);
    EXPECT_EQ(CommitText("-2.25", 0.5).value, -5);
}

TEST(ScrollThumb, ReleasedOutsideTheTableTheDragEnds)
{
    CountingHost guard;
    TableShape shape;
    shape.columns = 40; // 15 of 40 shown: the horizontal bar is enabled
    auto tab = MakeTab(shape, &guard);
    TTabCore &t = *tab;
    ASSERT_EQ(t.HScroll.Enabled, 1);

    // Press on the thumb (at the start of the track).
    const int a = t.HScroll.Thickness();
    const int y = (t.HScroll.Top + t.HScroll.Bottom) / 2;
    const int x = t.HScroll.Left + a + t.HScroll.ThumbLength() / 2;
    t.KeyState = 0;
    t.SetMousePos(x, y);
    ASSERT_EQ(t.HScroll.HoverPart, TabScrollBar::PartThumb);
    t.KeyState = TTabCore::KeyLButton;
    t.LButtonDown();
    ASSERT_EQ(t.HScroll.ThumbDragging, 1);

    // Drag to the right and down out of the table's area, release there.
    const int farX = x + 120, farY = t.Height - 2;
    t.SetMousePos(farX, farY);
    const int dragged = t.Current->X.FirstVisible;
    EXPECT_GT(dragged, 0) << "the drag moves the table";
    EXPECT_EQ(t.OverTable, 0);
    t.KeyState = 0;
    t.LButtonUp();
    EXPECT_EQ(t.HScroll.ThumbDragging, 0) << "the release ends the drag";
    EXPECT_EQ(t.HScroll.Pressed, 0);

    // Moving on without a button no longer scrolls.
    t.SetMousePos(x, farY);
    t.SetMousePos(x - 50, y);
    EXPECT_EQ(t.Current->X.FirstVisible, dragged);
}
