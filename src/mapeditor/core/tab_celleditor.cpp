// The in-place cell editor: opening it on an item of the current sheet,
// laying it out, committing its text into the sheet, and editing the text.
#include "mapeditor/core/tab_celleditor.h"

#include "mapeditor/core/format_number.h"
#include "mapdata/sheet.h"
#include "mapeditor/core/tab_change.h"
#include "mapeditor/core/tab_core_face.h"
#include "mapeditor/core/tab_table.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2; BeginCellEdit uses it to show a data
// value in whole quanta, and PlaceEditCaret uses it to get the font size.
int Trunc(double v)
{
    return int(v);
}

// Reads the number at the start of text the way the C library's "%lf" does
// in the C locale (optional sign, digits, point, exponent), so that the
// decimal separator never depends on the locale the process runs in.
bool ReadLeadingNumber(const QByteArray &bytes, double &number)
{
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    bool negative = false;
    // The sign is read here because std::from_chars accepts a leading '-' but never a '+'. A
    // second sign right after it, as in "+-3", is refused.
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || *p == '+' || *p == '-')
        return false;
    double v = 0.0;
    std::from_chars_result result{p, std::errc()};
    // A hex number is only taken when "0x" is followed by a hex digit or a point, because
    // std::from_chars in hex format reads no "0x" prefix. Anything else goes to the general
    // format.
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        (std::isxdigit(static_cast<unsigned char>(p[2])) || p[2] == '.'))
        result = std::from_chars(p + 2, end, v, std::chars_format::hex);
    else
        result = std::from_chars(p, end, v, std::chars_format::general);
    // The parse stops at the first character it cannot use, so "12.5kg" gives 12.5. A text with no
    // number at all, an out-of-range number, or an infinity or NaN is refused.
    if (result.ec != std::errc() || result.ptr == p || !std::isfinite(v))
        return false;
    number = negative ? -v : v;
    return true;
}

// Data cells are shown as plain percentages, with no scale or quantum, only when the sheet has a
// mode, the Percent flag and some base values.
bool PercentCells(const CSheet &s)
{
    return s.Mode() != 0 && (s.Flags() & SheetFlag::Percent) && !s.BaseValues().empty();
}

} // namespace

void TabCellEditor::CloseCellEditor()
{
    // The open text is committed before the picture is redrawn. The keyboard stop then stays on
    // the table (1) only when cells are selected and the table view is showing.
    CommitCellEdit();
    core_.RequestRedraw(RedrawFlag::Picture);
    const CSheet *s = core_.Current();
    core_.SetTabStop((s && s->Sel().SelCount() != 0 && core_.ViewMode() == TabView::Table) ? 1 : 0);
}

void TabCellEditor::BeginCellEdit(int column, int row, int empty)
{
    if (!core_.Current())
        return;
    const CSheet &s = *core_.Current();
    QString text;
    // With empty set the editor opens on "", and typing replaces the value instead of editing it.
    if (empty) {
    } else if (row == -1) {
        text = FormatNumber(s.X().ValueAt(column), s.X().Scale());
    } else if (column == -1) {
        text = FormatNumber(s.Y().ValueAt(row), s.Y().Scale());
    } else {
        const int32_t v = s.Data().ValueAt(row * kRowStride + column);
        if (PercentCells(s)) {
            text = FormatNumber(v, 1.0);
        } else {
            // A zero quantum is read as 1. Example: with v = 250 and quantum 100, the text is
            // Trunc(2.5) = 2, formatted with the scale multiplied by 100.
            const double q = s.Data().Quantum() != 0.0 ? s.Data().Quantum() : 1.0;
            text = FormatNumber(Trunc(v / q), s.Data().Scale() * q);
        }
    }
    // Open resets the caret and selection. PlaceEditCaret then measures the new text, so the caret
    // offsets match it before the host is told.
    Open(column, row, text);
    PlaceEditCaret();
    core_.NotifyHostChangeWaiting();
}

void TabCellEditor::PlaceEditCaret()
{
    if (!EditOpen() || !core_.Current())
        return;
    // The text is drawn bold at 1.4 times the base size, or smaller when
    // that does not fit the cell, centred in the cell's room, and makes way
    // for the +/- buttons with its caret; the table view draws it exactly
    // here.
    TabText t;
    // Row -1 marks an X head and column -1 marks a Y head; both -1 gives an X head.
    t.Kind = EditRow() == -1 ? tabtext::Kind::XHead
                             : (EditColumn() == -1 ? tabtext::Kind::YHead : tabtext::Kind::Cell);
    t.Column = EditColumn();
    t.Row = EditRow();
    t.Text = EditText();
    t.Bold = true;
    t.Room = core_.Table().ItemTextRoom(EditColumn(), EditRow());
    t.FontSize = core_.FitFontSize(t.Text, Trunc(core_.BaseFontSize() * 1.4), true, false, t.Room.Width(),
                                   t.Room.Height());
    const int w = core_.MeasureStyledWidth(t.Text, t.FontSize, true);
    const int h = core_.MeasureStyledHeight(t.FontSize, true);
    tabtext::PlaceAt(t, t.Room.Left + (t.Room.Width() - w) / 2, t.Room.Top + (t.Room.Height() - h) / 2, w, h);
    // The spin buttons may narrow or shift t.Box. The caret and character offsets are measured
    // from the box as it is after that.
    core_.Table().MakeWayForSpinButtons(t, kCaretWidth);
    const int size = t.FontSize;
    Place(size, t.Box.Left, t.Box.Top, t.Box.Width(), t.Box.Height(),
          [this, size](const QString &part) { return core_.MeasureStyledWidth(part, size, true); });
}

void TabCellEditor::FollowItem()
{
    // Place always restarts the blink at 0. Saving the phase and putting it back keeps the caret
    // blinking evenly while the layout follows a moved item.
    const int phase = blinkPhase_;
    PlaceEditCaret();
    blinkPhase_ = phase;
}

void TabCellEditor::CommitCellEdit()
{
    if (!EditOpen())
        return;
    // The editor is closed before any check, so a text that cannot be read, or an item that is not
    // editable, is dropped and not kept open.
    Close();
    if (!core_.Current())
        return;
    CSheet &s = *core_.Current();
    QString text = EditText();
    // Only the first comma becomes a point, so "1,5" reads as 1.5. Spaces and tabs are removed
    // anywhere, so "1 000" reads as 1000.
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    double number = 0.0;
    if (!ReadLeadingNumber(text.toLatin1(), number))
        return;
    // Adding ±0.5 before the truncating int conversion rounds half away from zero. With scale 1,
    // 2.5 gives 3.0, stored as 3, and -2.5 gives -3.0, stored as -3.
    const double half = number < 0 ? -0.5 : 0.5;

    CAxe *axis;
    DimMask mask;
    int index;
    double stored;
    if (EditRow() == -1) {
        axis = &s.X();
        mask = DimFlag::X;
        index = EditColumn();
        stored = number / (axis->Scale() != 0.0 ? axis->Scale() : 1.0) + half;
    } else if (EditColumn() == -1) {
        axis = &s.Y();
        mask = DimFlag::Y;
        index = EditRow();
        stored = number / (axis->Scale() != 0.0 ? axis->Scale() : 1.0) + half;
    } else {
        axis = &s.Data();
        mask = DimFlag::Data;
        index = EditRow() * kRowStride + EditColumn();
        // Percent cells store the typed number as it is, matching how BeginCellEdit shows them
        // without scale.
        stored = PercentCells(s) ? number + half
                                 : number / (axis->Scale() != 0.0 ? axis->Scale() : 1.0) + half;
    }
    if (!axis->Editable())
        return;
    if (index < 0 || index >= int(axis->Values().size()))
        return;
    // A number of many digits is brought into the dimension's range while it
    // is still a double, so that the conversion to int cannot overflow.
    double lo = double(INT32_MIN), hi = double(INT32_MAX);
    // The axis range is used only when it is well formed (Min ≤ Max) and the item is not a percent
    // cell. Otherwise the clamp only guards the int32 limits.
    if (axis->Min() <= axis->Max() && !(axis == &s.Data() && PercentCells(s))) {
        lo = axis->Min();
        hi = axis->Max();
    }
    stored = std::clamp(stored, lo, hi);
    // The Open call comes before the write, and EndNow afterwards reports the mask. The change
    // bracket thus sees the value before and after the change.
    core_.Change().BeginEndChange(DimFlag::None, changekind::Open);
    axis->Values()[std::size_t(index)] = int32_t(stored);
    core_.Change().BeginEndChange(mask, changekind::EndNow);
    core_.RequestRedraw(RedrawFlag::Scales);
}

void TabCellEditor::ClearTextSelection(int redraw)
{
    if (ClearSelection() && redraw)
        core_.RequestRedraw(RedrawFlag::Picture);
}

int TabCellEditor::CaretFromMouse() const
{
    // n is capped at the array's last index. Positions past 127 characters cannot be hit.
    const int n = std::min(int(EditText().size()), int(EditCharX().size()) - 1);
    if (core_.Pointer().MouseX < EditTextLeft())
        return 0;
    // Position i-1 is chosen when the pointer is left of the middle of character i-1. Example:
    // with offsets 0, 8, 16 and the pointer 5 px into the text, the middle 4 is passed, but 5 is
    // below 12, so the result is 1.
    for (int i = 1; i <= n; ++i)
        if (core_.Pointer().MouseX <
            EditTextLeft() +
                (EditCharX()[std::size_t(i - 1)] + EditCharX()[std::size_t(i)]) / 2)
            return i - 1;
    return n;
}

void TabCellEditor::Open(int column, int row, const QString &text)
{
    editColumn_ = column;
    editRow_ = row;
    editText_ = text;
    if (editText_.size() > kMaxText)
        editText_.truncate(kMaxText);
    // The selection is set to 0..0, which counts as none because its ends are equal.
    caretPos_ = int(editText_.size());
    editSelStart_ = editSelEnd_ = 0;
    editOpen_ = 1;
}

void TabCellEditor::Place(int fontSize, int left, int top, int width, int height,
                          const std::function<int(const QString &)> &widthOf)
{
    editFontSize_ = fontSize;
    editTextLeft_ = left;
    editTextTop_ = top;
    editTextWidth_ = width;
    editTextHeight_ = height;
    // The caret is clamped here because SetCaret can leave it out of range. caretX_ then sits
    // after the text before the caret.
    caretPos_ = std::clamp(caretPos_, 0, int(editText_.size()));
    caretX_ = editTextLeft_ + widthOf(editText_.left(caretPos_));
    caretY_ = editTextTop_;
    caretHeight_ = height;
    caretWidth_ = kCaretWidth;
    // The offset of every character is the width of the text before it, as
    // the text is drawn in one piece.
    const int n = std::min(int(editText_.size()), int(editCharX_.size()) - 1);
    editCharX_[0] = 0;
    for (int i = 1; i <= n; ++i)
        editCharX_[std::size_t(i)] = widthOf(editText_.left(i));
    blinkPhase_ = 0;
}

bool TabCellEditor::ClearSelection()
{
    // Equal ends, including the -1/-1 state, count as no selection, so false is returned.
    if (editSelStart_ == editSelEnd_)
        return false;
    editSelStart_ = editSelEnd_ = -1;
    return true;
}

void TabCellEditor::DeleteSelection()
{
    const int n = int(editText_.size());
    // The ends may run either way round and lie outside the text. Both are clamped before the
    // range is removed.
    const int lo = std::clamp(std::min(editSelStart_, editSelEnd_), 0, n);
    const int hi = std::clamp(std::max(editSelStart_, editSelEnd_), 0, n);
    editText_.remove(lo, hi - lo);
    caretPos_ = lo;
    editSelStart_ = editSelEnd_ = -1;
}

void TabCellEditor::MoveCaret(int to, bool extend)
{
    // The anchor is taken at the caret only when both ends are -1. An existing anchor is kept, so
    // repeated extends grow one selection.
    if (extend && editSelStart_ == -1 && editSelEnd_ == -1)
        editSelStart_ = caretPos_;
    caretPos_ = std::clamp(to, 0, int(editText_.size()));
    if (extend)
        editSelEnd_ = caretPos_;
    else
        editSelStart_ = editSelEnd_ = -1;
}

void TabCellEditor::Type(QChar c)
{
    if (HasSelection())
        DeleteSelection();
    // Typing never checks a length limit. Only Open and Insert cut the text.
    caretPos_ = std::clamp(caretPos_, 0, int(editText_.size()));
    editText_.insert(caretPos_, c);
    caretPos_ += 1;
}

void TabCellEditor::Insert(const QString &text, int limit)
{
    // The room is measured after any selection has been removed by the caller. Example: limit 16
    // with 14 characters lets only 2 characters of the pasted text in.
    const int room = limit - int(editText_.size());
    if (room <= 0)
        return;
    const QString cut = text.left(room);
    caretPos_ = std::clamp(caretPos_, 0, int(editText_.size()));
    editText_.insert(caretPos_, cut);
    caretPos_ += int(cut.size());
}

void TabCellEditor::DeleteBackward()
{
    if (HasSelection()) {
        DeleteSelection();
    } else if (caretPos_ > 0 && caretPos_ <= int(editText_.size())) {
        editText_.remove(caretPos_ - 1, 1);
        caretPos_ -= 1;
    }
}

void TabCellEditor::DeleteForward()
{
    if (HasSelection())
        DeleteSelection();
    else if (caretPos_ >= 0 && caretPos_ < int(editText_.size()))
        editText_.remove(caretPos_, 1);
}
