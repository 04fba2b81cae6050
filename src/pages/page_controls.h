// The controls of the pages and the helpers every page uses to make, bind
// and fill them. The edits, up-downs, check boxes and radio groups report
// their events to the page framework's shared handlers (TPages), which turn
// them into commits.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QRadioButton;
class QToolButton;
class TPages;

// A page edit: reports leaving it (OnExit) and key presses (OnKeyPress).
// An Enter that the handler swallows does not reach the line edit.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

signals:
    void Exit();
    // key: the character code (Key::Enter for Enter). Set *swallow to drop
    // the key.
    void KeyPress(int key, bool *swallow);
    // The undo key (Ctrl+Z): the program's Undo, not the edit's own, which
    // would only take back typing that the commit rule records anyway.
    void UndoKey();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // The focus came in by a key (Tab, Shift+Tab, Enter), which selects the
    // whole text, and the user has not acted in the edit since: a text the
    // program writes meanwhile (the refresh after a commit) is selected
    // whole again, so that what the user types replaces it.
    void KeepWholeSelection();
    bool wholeByKey_ = false;
};

// An up-down button pair associated with an edit. Position is the value:
// clicks, and Up and Down in the edit, step it by Increment within Min..Max
// and write it into the edit, its thousands grouped as the desktop's
// regional settings group them; reading Position takes a value typed into
// the edit, with that grouping or without it (clamped to the range; text
// that is no number leaves Position as it was).
class TUpDown : public QWidget {
    Q_OBJECT
    // The texts its edit must hold: the range's ends as the up-down writes
    // them (the layout fitting widens the edit to them).
    Q_PROPERTY(QStringList fitAnchorTexts READ FitAnchorTexts)
public:
    explicit TUpDown(QWidget *parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Increment() const { return increment_; }
    void SetMin(int v);
    void SetMax(int v);
    void SetRange(int min, int max);
    void SetIncrement(int v) { increment_ = v; }
    // Thousands separators in the text written into the edit (on by default).
    bool Thousands() const { return thousands_; }
    void SetThousands(bool on) { thousands_ = on; }

    QLineEdit *Associate() const { return associate_; }
    void SetAssociate(QLineEdit *edit);

    // The value, after taking what was typed into the associated edit.
    int Position();
    // Sets the value (held inside Min..Max) and writes it into the edit.
    void SetPosition(int v);
    // The value as last set, without looking at the edit.
    int StoredPosition() const { return position_; }

    // The text the up-down writes for a value.
    QString FormatPosition(int v) const;

    // What a click on the up (+1) or down (-1) button does.
    void ClickStep(int direction);

    QStringList FitAnchorTexts() const;

signals:
    // A click on one of the buttons or an arrow key in the edit (OnClick),
    // after Position has moved.
    void Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void WriteAssociate();
    int min_ = 0;
    int max_ = 100;
    int increment_ = 1;
    int position_ = 0;
    bool thousands_ = true;
    // Cleared when the edit goes; compared by address only, as the edit's
    // last events arrive while it is being destroyed.
    QLineEdit *associate_ = nullptr;
    QMetaObject::Connection associateGone_;
    QToolButton *up_ = nullptr;
    QToolButton *down_ = nullptr;
};

// A group box of radio buttons, one per item. Setting ItemIndex to another
// value, like a click on an item, reports Click (the framework's Updating
// tells the program's own settings apart).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    QStringList Items() const { return items_; }
    // Replaces the item list (the checked index is kept when still valid).
    void SetItems(const QStringList &items);
    // Renames one item; an index outside the list is ignored.
    void SetItem(int index, const QString &text);
    // The checked item; while none is checked, the value last set (-1 when
    // cleared). A value that names no item, as a file or the unit may give
    // it, checks no button and stays what the group holds until the user
    // clicks an item, so that storing the page does not change it.
    int ItemIndex() const { return itemIndex_ >= 0 ? itemIndex_ : heldIndex_; }
    // The title and every item whole, the items in their columns.
    QSize minimumSizeHint() const override;
    // -1 clears the choice; any other index outside the list checks none.
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    QRadioButton *Button(int index) const;

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Rebuild();
    void LayoutButtons();
    int Rows() const;
    int ItemHeight() const;
    // The top of the first item: below the caption, as low as its font
    // puts the group's contents.
    int ItemsTop() const;
    // The width each column's widest item needs.
    std::vector<int> ColumnNeeds() const;
    QStringList items_;
    std::vector<QRadioButton *> buttons_;
    QButtonGroup *group_ = nullptr;
    int itemIndex_ = -1;
    int heldIndex_ = -1;  // a value outside the list, while none is checked
    int columns_ = 1;
};

// Binding of a control to the shared handlers of the pages.
void BindEdit(TPages &pages, TEdit *edit);
void BindUpDown(TPages &pages, TUpDown *upDown);
void BindCheckBox(TPages &pages, QCheckBox *checkBox);
void BindRadioGroup(TPages &pages, TRadioGroup *group);
// Enter in any other control (a combo box): swallowed, the focus moves on
// and the edit is committed.
void BindEnterKey(TPages &pages, QWidget *control);

// Position = value; the edit shows the Position the up-down took (after its
// own limits) as a plain decimal; then ReseatUpDown.
void SetUpDownValue(TUpDown *upDown, QLineEdit *edit, int value);
// At 1000 or more, steps the Position down and up again so the up-down
// writes the edit's text in its own format.
void ReseatUpDown(TUpDown *upDown);
// Sets a check box's or radio button's state without a repaint glitch;
// nothing when it already has that state.
void SetCheckedSilently(QAbstractButton *control, int value);
// Sets a radio group's ItemIndex, then disables and enables the group.
void SetRadioIndex(TRadioGroup *group, int index);

// An edit of the given width at left/top on the parent with its up-down
// right of it (16 x 21), range min..max and increment, both bound to the
// shared handlers. objectName gives the edit's name (the up-down's is the
// same with "UpDown" for "Edit" when it begins with "Edit").
void CreateEditUpDown(TPages &pages, TEdit *&edit, TUpDown *&upDown, QWidget *parent, int left,
                      int top, int min, int max, int increment, int width,
                      const QString &objectName = QString());
// A label at left/top on the parent with that caption, sized to its text.
void CreateCaptionLabel(QLabel *&label, QWidget *parent, int left, int top,
                        const QString &caption, const QString &objectName = QString());
// A label or check box sized for the longest of the four translations of a
// text of a dictionary, so that every language fits.
void SizeToLongestTranslation(QWidget *control, unsigned dictionary, const char *english,
                              const QString &suffix = QString());
