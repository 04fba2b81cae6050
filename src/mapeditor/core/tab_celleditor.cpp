#include "mapeditor/core/tab_celleditor.h"

#include <algorithm>

void TabCellEditor::Open(int column, int row, const QString &text)
{
    editColumn_ = column;
    editRow_ = row;
    editText_ = text;
    if (editText_.size() > kMaxText)
        editText_.truncate(kMaxText);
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
    caretPos_ = std::clamp(caretPos_, 0, int(editText_.size()));
    caretX_ = editTextLeft_ + widthOf(editText_.left(caretPos_));
    caretY_ = editTextTop_;
    caretHeight_ = height;
    caretWidth_ = 2;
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
    if (editSelStart_ == editSelEnd_)
        return false;
    editSelStart_ = editSelEnd_ = -1;
    return true;
}

void TabCellEditor::DeleteSelection()
{
    const int n = int(editText_.size());
    const int lo = std::clamp(std::min(editSelStart_, editSelEnd_), 0, n);
    const int hi = std::clamp(std::max(editSelStart_, editSelEnd_), 0, n);
    editText_.remove(lo, hi - lo);
    caretPos_ = lo;
    editSelStart_ = editSelEnd_ = -1;
}

void TabCellEditor::MoveCaret(int to, bool extend)
{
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
    caretPos_ = std::clamp(caretPos_, 0, int(editText_.size()));
    editText_.insert(caretPos_, c);
    caretPos_ += 1;
}

void TabCellEditor::Insert(const QString &text, int limit)
{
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
