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

} // namespace

int TTabCore::TableKey(int key)
{
    if (!Current)
        return 0;
    CSheet &s = *Current;
    int column = -2, row = -2;
    const bool hasCursor = GetCursorCell(column, row) != 0;

    if (!Editor.EditOpen && OpensEditor(key)) {
        if (!hasCursor || !ItemEditable(column, row))
            return 0;
        BeginCellEdit(column, row, 1);
        PlaceEditCaret();
    }

    if (Editor.EditOpen) {
        const auto hasSelection = [this] {
            return Editor.EditSelStart != Editor.EditSelEnd && Editor.EditSelStart >= 0 && Editor.EditSelEnd >= 0;
        };
        const auto deleteSelection = [this] {
            const int n = int(Editor.EditText.size());
            const int lo = std::clamp(std::min(Editor.EditSelStart, Editor.EditSelEnd), 0, n);
            const int hi = std::clamp(std::max(Editor.EditSelStart, Editor.EditSelEnd), 0, n);
            Editor.EditText.remove(lo, hi - lo);
            Editor.CaretPos = lo;
            Editor.EditSelStart = Editor.EditSelEnd = -1;
        };
        const auto moveCaret = [this](int to) {
            if (Pointer.ShiftDown && Editor.EditSelStart == -1 && Editor.EditSelEnd == -1)
                Editor.EditSelStart = Editor.CaretPos;
            Editor.CaretPos = std::clamp(to, 0, int(Editor.EditText.size()));
            if (Pointer.ShiftDown) {
                Editor.EditSelEnd = Editor.CaretPos;
            } else {
                Editor.EditSelStart = Editor.EditSelEnd = -1;
            }
            RedrawRequest |= RedrawFlag::Picture;
        };
        if (TypedIntoEditor(key)) {
            if (Editor.EditText.size() >= kMaxTyped)
                return 1;
            if (hasSelection())
                deleteSelection();
            Editor.CaretPos = std::clamp(Editor.CaretPos, 0, int(Editor.EditText.size()));
            Editor.EditText.insert(Editor.CaretPos, QChar(key));
            Editor.CaretPos += 1;
        } else if (key == CodeHome) {
            moveCaret(0);
        } else if (key == CodeEnd) {
            moveCaret(int(Editor.EditText.size()));
        } else if (key == CodeLeft) {
            moveCaret(Editor.CaretPos - 1);
        } else if (key == CodeRight) {
            moveCaret(Editor.CaretPos + 1);
        } else if (key == CodeBackspace) {
            if (hasSelection()) {
                deleteSelection();
            } else if (Editor.CaretPos > 0 && Editor.CaretPos <= int(Editor.EditText.size())) {
                Editor.EditText.remove(Editor.CaretPos - 1, 1);
                Editor.CaretPos -= 1;
            }
        } else if (key == CodeDelete) {
            if (hasSelection())
                deleteSelection();
            else if (Editor.CaretPos >= 0 && Editor.CaretPos < int(Editor.EditText.size()))
                Editor.EditText.remove(Editor.CaretPos, 1);
        } else if (key == CodeEnter || key == CodeUp || key == CodeDown || key == CodePageUp ||
                   key == CodePageDown) {
            CommitCellEdit();
        } else if (key == CodeEscape) {
            Editor.EditOpen = 0;
        } else {
            return 0;
        }
        RedrawRequest |= RedrawFlag::Picture;
        PlaceEditCaret();
        return 1;
    }

    switch (key) {
    case CodeLeft:
        MoveCursorCell(-1, 0, Pointer.ShiftDown);
        return 1;
    case CodeUp:
        MoveCursorCell(0, -1, Pointer.ShiftDown);
        return 1;
    case CodeRight:
        MoveCursorCell(1, 0, Pointer.ShiftDown);
        return 1;
    case CodeDown:
        MoveCursorCell(0, 1, Pointer.ShiftDown);
        return 1;
    case CodeHome:
        MoveCursorCell(10000 + (s.X.Collapsed ? s.X.CursorIndex : 0), 0, Pointer.ShiftDown);
        return 1;
    case CodeEnd:
        MoveCursorCell(10000 + (s.X.Collapsed ? s.X.CursorIndex : s.X.Count - 1), 0,
                       Pointer.ShiftDown);
        return 1;
    case CodePageUp:
        MoveCursorCell(0, 10000 + (s.Y.Collapsed ? s.Y.CursorIndex : 0), Pointer.ShiftDown);
        return 1;
    case CodePageDown:
        MoveCursorCell(0, 10000 + (s.Y.Collapsed ? s.Y.CursorIndex : s.Y.Count - 1),
                       Pointer.ShiftDown);
        return 1;
    case CodeEnter:
        if (hasCursor) {
            if (row != s.Y.Count - 1)
                MoveCursorCell((s.Y.Collapsed && row != -1) ? 1 : 0, 1, 0);
            else
                MoveCursorCell(1, 1, 0);
        }
        return 1;
    case CodeEscape:
        if (s.Sel.SelCount != 0 || s.Sel.Kind != 0 || s.Sel.SelKind != 0) {
            s.Sel.Clear();
            RedrawRequest |= RedrawFlag::Picture;
            return 1;
        }
        return 0;
    case CodeInsert:
        if (!hasCursor)
            return 0;
        if (ItemEditable(column, row)) {
            BeginCellEdit(column, row, 0);
            PlaceEditCaret();
            RedrawRequest |= RedrawFlag::Picture;
        }
        return 1;
    case CodeDelete:
    case CodeBackspace:
        if (!hasCursor)
            return 0;
        if (ItemEditable(column, row)) {
            BeginCellEdit(column, row, 1);
            PlaceEditCaret();
            RedrawRequest |= RedrawFlag::Picture;
        }
        return 1;
    default:
        return 0;
    }
}
