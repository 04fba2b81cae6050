// Keys of the table view: the cursor, the selection by keyboard, and the
// cell editor's text.
#include "mapeditor/core/tab_core.h"

#include <algorithm>

namespace {

constexpr int CodeBackspace = 8;
constexpr int CodeEnter = 13;
constexpr int CodeEscape = 27;
constexpr int CodeSpace = 32;
constexpr int CodePageUp = 33 * 256;
constexpr int CodePageDown = 34 * 256;
constexpr int CodeEnd = 35 * 256;
constexpr int CodeHome = 36 * 256;
constexpr int CodeLeft = 37 * 256;
constexpr int CodeUp = 38 * 256;
constexpr int CodeRight = 39 * 256;
constexpr int CodeDown = 40 * 256;
constexpr int CodeInsert = 45 * 256;
constexpr int CodeDelete = 46 * 256;

constexpr int kMaxTyped = 16;

bool OpensEditor(int key)
{
    return key == CodeSpace || key == ',' || key == '.' || (key >= '0' && key <= '9');
}

bool TypedIntoEditor(int key)
{
    return OpensEditor(key) || key == '-';
}

// A key while the cell editor is open: 1 when the editor took it.
int EditorKey(TabCoreFace &t, int key)
{
    TabCellEditor &e = t.Editor();
    // The caret moves; with Shift held the selection follows it.
    const auto moveCaret = [&t, &e](int to) {
        e.MoveCaret(to, t.Pointer().ShiftDown != 0);
        t.RequestRedraw(RedrawFlag::Picture);
    };
    if (TypedIntoEditor(key)) {
        if (e.EditText().size() >= kMaxTyped)
            return 1;
        e.Type(QChar(key));
    } else if (key == CodeHome) {
        moveCaret(0);
    } else if (key == CodeEnd) {
        moveCaret(int(e.EditText().size()));
    } else if (key == CodeLeft) {
        moveCaret(e.CaretPos() - 1);
    } else if (key == CodeRight) {
        moveCaret(e.CaretPos() + 1);
    } else if (key == CodeBackspace) {
        e.DeleteBackward();
    } else if (key == CodeDelete) {
        e.DeleteForward();
    } else if (key == CodeEnter || key == CodeUp || key == CodeDown || key == CodePageUp ||
               key == CodePageDown) {
        t.Editor().CommitCellEdit();
    } else if (key == CodeEscape) {
        e.Close();
    } else {
        return 0;
    }
    t.RequestRedraw(RedrawFlag::Picture);
    t.Editor().PlaceEditCaret();
    return 1;
}

// Enter moves the cursor down a row, from the last row to the top of the
// next column (along the row when Y is collapsed).
void EnterKey(TabCoreFace &t, const CSheet &s, int row)
{
    if (row != s.Y().Count() - 1)
        t.Table().MoveCursorCell((s.Y().Collapsed() && row != -1) ? 1 : 0, 1, 0);
    else
        t.Table().MoveCursorCell(1, 1, 0);
}

// Escape clears a selection; 0 when there is none.
int EscapeKey(TabCoreFace &t, CSheet &s)
{
    if (s.Sel().SelCount() != 0 || s.Sel().Kind() != 0 || s.Sel().SelKind() != 0) {
        s.Sel().Clear();
        t.RequestRedraw(RedrawFlag::Picture);
        return 1;
    }
    return 0;
}

// Insert opens the editor on the cursor's text, Delete and Backspace open it
// empty; 0 without a cursor.
int OpenEditorKey(TabCoreFace &t, bool hasCursor, int column, int row, int empty)
{
    if (!hasCursor)
        return 0;
    if (t.ItemEditable(column, row)) {
        t.Editor().BeginCellEdit(column, row, empty);
        t.Editor().PlaceEditCaret();
        t.RequestRedraw(RedrawFlag::Picture);
    }
    return 1;
}

// The arrows, Home/End and Page Up/Down move the cursor (Shift extends the
// selection); 0 for any other key. Home/End go to the row's ends,
// Page Up/Down to the column's.
int CursorKey(TabCoreFace &t, const CSheet &s, int key)
{
    const int shift = t.Pointer().ShiftDown;
    switch (key) {
    case CodeLeft:
        t.Table().MoveCursorCell(-1, 0, shift);
        return 1;
    case CodeUp:
        t.Table().MoveCursorCell(0, -1, shift);
        return 1;
    case CodeRight:
        t.Table().MoveCursorCell(1, 0, shift);
        return 1;
    case CodeDown:
        t.Table().MoveCursorCell(0, 1, shift);
        return 1;
    case CodeHome:
        t.Table().MoveCursorCell(10000 + (s.X().Collapsed() ? s.X().CursorIndex() : 0), 0, shift);
        return 1;
    case CodeEnd:
        t.Table().MoveCursorCell(10000 + (s.X().Collapsed() ? s.X().CursorIndex() : s.X().Count() - 1), 0, shift);
        return 1;
    case CodePageUp:
        t.Table().MoveCursorCell(0, 10000 + (s.Y().Collapsed() ? s.Y().CursorIndex() : 0), shift);
        return 1;
    case CodePageDown:
        t.Table().MoveCursorCell(0, 10000 + (s.Y().Collapsed() ? s.Y().CursorIndex() : s.Y().Count() - 1), shift);
        return 1;
    default:
        return 0;
    }
}

} // namespace

int TabTableView::TableKey(int key)
{
    if (!core_.Current())
        return 0;
    CSheet &s = *core_.Current();
    int column = -2, row = -2;
    const bool hasCursor = GetCursorCell(column, row) != 0;

    if (!core_.Editor().EditOpen() && OpensEditor(key)) {
        if (!hasCursor || !core_.ItemEditable(column, row))
            return 0;
        core_.Editor().BeginCellEdit(column, row, 1);
        core_.Editor().PlaceEditCaret();
    }
    if (core_.Editor().EditOpen())
        return EditorKey(core_, key);

    switch (key) {
    case CodeEnter:
        if (hasCursor)
            EnterKey(core_, s, row);
        return 1;
    case CodeEscape:
        return EscapeKey(core_, s);
    case CodeInsert:
        return OpenEditorKey(core_, hasCursor, column, row, 0);
    case CodeDelete:
    case CodeBackspace:
        return OpenEditorKey(core_, hasCursor, column, row, 1);
    default:
        return CursorKey(core_, s, key);
    }
}
