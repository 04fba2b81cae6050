// The in-place editor of one table item: its item, its text with the caret
// and the selected characters, and where the text and the caret are drawn.
// It opens on an item of its control's current sheet, lays itself out
// (PlaceEditCaret) and commits the text into the sheet; keys, paste and the
// mouse edit the text through it.
#pragma once

#include "platform/tcolor.h"

#include <QString>

#include <array>
#include <functional>

class TabCoreFace;

class TabCellEditor {
public:
    static constexpr int kMaxText = 127; // characters an opened text keeps
    static constexpr int kCaretWidth = 2; // pixels, from the end of the text before it

    explicit TabCellEditor(TabCoreFace &core) : core_(core) {}
    TabCellEditor(const TabCellEditor &) = delete;
    TabCellEditor &operator=(const TabCellEditor &) = delete;

    // The control's side (tab_celledit.cpp): opens on an item of the current
    // sheet (empty: with no text) and lays itself out; the caret and text
    // follow the item's room and font; commits the text into the sheet
    // through the change bracket; closes, committing what is open; forgets the
    // selected characters (redraw: asks for a picture when there were some);
    // the caret position under the pointer.
    void BeginCellEdit(int column, int row, int empty);
    void PlaceEditCaret();
    // Lays itself out again where its item's text goes now (the +/- buttons
    // came or went), the caret's blink going on.
    void FollowItem();
    void CommitCellEdit();
    void CloseCellEditor();
    void ClearTextSelection(int redraw);
    int CaretFromMouse() const;

    int EditOpen() const { return editOpen_; }
    int EditColumn() const { return editColumn_; } // -1: a Y value
    int EditRow() const { return editRow_; }       // -1: an X value
    const QString &EditText() const { return editText_; }
    int CaretPos() const { return caretPos_; }
    // The selected characters run between these (either way round); -1 or
    // equal: none.
    int EditSelStart() const { return editSelStart_; }
    int EditSelEnd() const { return editSelEnd_; }
    bool HasSelection() const
    {
        return editSelStart_ != editSelEnd_ && editSelStart_ >= 0 && editSelEnd_ >= 0;
    }
    // Where the text is drawn, in client pixels, and at which font size.
    int EditTextLeft() const { return editTextLeft_; }
    int EditTextTop() const { return editTextTop_; }
    int EditTextWidth() const { return editTextWidth_; }
    int EditTextHeight() const { return editTextHeight_; }
    int EditFontSize() const { return editFontSize_; }
    // The offset of character i from the left of the text.
    const std::array<int, 128> &EditCharX() const { return editCharX_; }
    int CaretX() const { return caretX_; }
    int CaretY() const { return caretY_; }
    int CaretHeight() const { return caretHeight_; }
    int CaretWidth() const { return caretWidth_; }
    TColor CaretColour() const { return caretColour_; }
    // 0 to 15; the caret shows in the first half.
    int BlinkPhase() const { return blinkPhase_; }

    // Opens on an item with a text (cut to kMaxText), the caret at its end.
    void Open(int column, int row, const QString &text);
    void Close() { editOpen_ = 0; }
    // Lays the text out at fontSize into the box given; widthOf measures a
    // text in that font. The caret is drawn after the text before it, and
    // starts a blink.
    void Place(int fontSize, int left, int top, int width, int height,
               const std::function<int(const QString &)> &widthOf);
    void StepBlink() { blinkPhase_ = blinkPhase_ + 1 >= 16 ? 0 : blinkPhase_ + 1; }

    // Text editing.
    void SetText(const QString &text) { editText_ = text; }
    void SetCaret(int pos) { caretPos_ = pos; }
    void Select(int start, int end)
    {
        editSelStart_ = start;
        editSelEnd_ = end;
    }
    // Forgets the selection; true when there was one (start and end apart).
    bool ClearSelection();
    // Removes the selected characters (the range clamped to the text); the
    // caret goes where they were.
    void DeleteSelection();
    // The caret goes to a position in the text; extend selects from where
    // it was (or from where the selection began), else the selection goes.
    void MoveCaret(int to, bool extend);
    // A character typed over the selection at the caret.
    void Type(QChar c);
    // Inserts at the caret as much of text as leaves at most limit characters.
    void Insert(const QString &text, int limit);
    void DeleteBackward(); // Backspace: the selection or the character before the caret
    void DeleteForward();  // Delete: the selection or the character after the caret

private:
    TabCoreFace &core_;
    int editOpen_ = 0;
    int caretX_ = 0;
    int caretY_ = 0;
    int caretHeight_ = 0;
    int caretWidth_ = 0;
    int caretPos_ = 0;
    int blinkPhase_ = 0;
    TColor caretColour_ = 0;
    int editColumn_ = 0;
    int editRow_ = 0;
    QString editText_;
    std::array<int, 128> editCharX_{};
    int editSelStart_ = 0;
    int editSelEnd_ = 0;
    int editTextLeft_ = 0;
    int editTextTop_ = 0;
    int editTextWidth_ = 0;
    int editTextHeight_ = 0;
    int editFontSize_ = 0;
};
