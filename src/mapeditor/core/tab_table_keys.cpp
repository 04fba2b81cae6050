// Keys of the table view: the cursor, the selection by keyboard, and the
// cell editor's text.
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_celleditor.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_table.h"
#include "mapeditor/core/tab_key.h"

#include <algorithm>

namespace {

constexpr int kMaxTyped = 16;

bool OpensEditor(int key)
{
    return key == KeyCode(Key::Space) || key == ',' || key == '.' || (key >= '0' && key <= '9');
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
    } else if (key == KeyCode(Key::Home)) {
        moveCaret(0);
    } else if (key == KeyCode(Key::End)) {
        moveCaret(int(e.EditText().size()));
    } else if (key == KeyCode(Key::Left)) {
        moveCaret(e.CaretPos() - 1);
    } else if (key == KeyCode(Key::Right)) {
        moveCaret(e.CaretPos() + 1);
    } else if (key == KeyCode(Key::Backspace)) {
        e.DeleteBackward();
    } else if (key == KeyCode(Key::Delete)) {
        e.DeleteForward();
    } else if (key == KeyCode(Key::Enter) || key == KeyCode(Key::Up) || key == KeyCode(Key::Down) ||
               key == KeyCode(Key::PageUp) || key == KeyCode(Key::PageDown)) {
        t.Editor().CommitCellEdit();
    } else if (key == KeyCode(Key::Escape)) {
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
    case KeyCode(Key::Left):
        t.Table().MoveCursorCell(-1, 0, shift);
        return 1;
    case KeyCode(Key::Up):
        t.Table().MoveCursorCell(0, -1, shift);
        return 1;
    case KeyCode(Key::Right):
        t.Table().MoveCursorCell(1, 0, shift);
        return 1;
    case KeyCode(Key::Down):
        t.Table().MoveCursorCell(0, 1, shift);
        return 1;
    case KeyCode(Key::Home):
        t.Table().MoveCursorCell(10000 + (s.X().Collapsed() ? s.X().CursorIndex() : 0), 0, shift);
        return 1;
    case KeyCode(Key::End):
        t.Table().MoveCursorCell(10000 + (s.X().Collapsed() ? s.X().CursorIndex() : s.X().Count() - 1), 0, shift);
        return 1;
    case KeyCode(Key::PageUp):
        t.Table().MoveCursorCell(0, 10000 + (s.Y().Collapsed() ? s.Y().CursorIndex() : 0), shift);
        return 1;
    case KeyCode(Key::PageDown):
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
    case KeyCode(Key::Enter):
        if (hasCursor)
            EnterKey(core_, s, row);
        return 1;
    case KeyCode(Key::Escape):
        return EscapeKey(core_, s);
    case KeyCode(Key::Insert):
        return OpenEditorKey(core_, hasCursor, column, row, 0);
    case KeyCode(Key::Delete):
    case KeyCode(Key::Backspace):
        return OpenEditorKey(core_, hasCursor, column, row, 1);
    default:
        return CursorKey(core_, s, key);
    }
}
