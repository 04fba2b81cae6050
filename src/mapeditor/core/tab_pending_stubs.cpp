// Stand-ins for the commands, the value stepping and the popup menu, so that
// the input and the table view can call them by their names. Their owners
// replace these bodies; until then only the commands that move the table and
// switch the view do anything.
#include "mapeditor/core/tab_core.h"

int TTabCore::DoCommand(int code)
{
    if (!Current)
        return 0;
    switch (code) {
    case 5:
        SetViewMode(1);
        break;
    case 6:
        SetViewMode(2);
        break;
    case 7:
        SetViewMode(4);
        break;
    case 1001:
        Current->X.FirstVisible = HScroll.Position;
        LayoutTable();
        SpinShown = 0;
        RedrawRequest |= redraw::Picture;
        break;
    case 1002:
        Current->Y.FirstVisible = VScroll.Position;
        LayoutTable();
        SpinShown = 0;
        RedrawRequest |= redraw::Picture;
        break;
    default:
        break;
    }
    return 0;
}

void TTabCore::StepValue(int dir)
{
    (void)dir;
}

void TTabCore::StepSelection(int dir)
{
    (void)dir;
}

int TTabCore::SelectionKind(int *count, int *editableCount)
{
    if (count)
        *count = 0;
    if (editableCount)
        *editableCount = 0;
    if (!Current)
        return 0;
    const CSheet &s = *Current;
    const TSel &sel = s.Sel;
    const uint32_t kind = sel.SelKind ? sel.SelKind : sel.Kind;
    if (sel.SelCount == 0 || kind == 0)
        return 0;
    int n = 0;
    if (kind == TSel::KindX || kind == TSel::KindY) {
        const CAxe &axis = kind == TSel::KindX ? s.X : s.Y;
        if (axis.Collapsed)
            return 0;
        n = sel.SelCount;
        if (count)
            *count = n;
        if (editableCount)
            *editableCount = axis.Editable ? n : 0;
        return int(kind);
    }
    if (s.Y.Collapsed) {
        for (int c = 0; c < s.X.Count && c < kMaxColumns; ++c)
            if (sel.GetFlags(c, s.Y.CursorIndex))
                ++n;
    } else if (s.X.Collapsed) {
        for (int r = 0; r < s.Y.Count && r < kMaxRows; ++r)
            if (sel.GetFlags(s.X.CursorIndex, r))
                ++n;
    } else {
        n = sel.SelCount;
    }
    if (n == 0)
        return 0;
    if (count)
        *count = n;
    if (editableCount)
        *editableCount = s.Data.Editable ? n : 0;
    return 1;
}

void TTabCore::BuildPopupMenu()
{
    PopupX = MouseX;
    PopupY = MouseY;
}
