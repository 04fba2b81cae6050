/*
 * Implements three page controls and ties them to TPages. TEdit keeps its whole text selected
 * after keyboard focus and reports Enter, typed characters, undo and focus loss as signals.
 * TUpDown steps a bounded integer and reads and writes it through an associated line edit,
 * optionally grouping thousands. TRadioGroup lays out its own radio buttons in columns and keeps
 * an index that is held back while it lies outside the list. The Bind functions route these
 * signals to TPages handlers, and the helpers create, set and size the controls.
 */
#include "pages/page_controls.h"

#include "pages/pages.h"
#include "platform/gui/fit_controls.h"
#include "platform/key_codes.h"
#include "texts/lngstr.h"
#include "platform/gui/plain_texts.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVariant>
#include <algorithm>

// ---- TEdit ----

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    // The program's setText deselects (with or without a change of text).
    connect(this, &QLineEdit::selectionChanged, this, &TEdit::KeepWholeSelection);
    // Both signals lead to KeepWholeSelection, so a selection lost either way is restored while
    // wholeByKey_ still holds.
    connect(this, &QLineEdit::textChanged, this, &TEdit::KeepWholeSelection);
}

void TEdit::KeepWholeSelection()
{
    // Acts only while focus came by keyboard and no mouse press, key or input-method event has
    // since cleared wholeByKey_.
    if (wholeByKey_ && hasFocus() && selectedText() != text())
        selectAll();
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Only Tab, Backtab and shortcut focus set the flag; focus by mouse leaves it false so the
    // caret stays where the user clicked.
    wholeByKey_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                  || reason == Qt::ShortcutFocusReason;
    // QLineEdit selects the whole text for these reasons.
    QLineEdit::focusInEvent(event);
    // Selecting again after the base handler leaves the whole text selected whatever that handler
    // did.
    if (wholeByKey_)
        selectAll();
}

bool TEdit::event(QEvent *event)
{
    // The edit keeps the undo key for itself (so that the window's shortcut
    // does not also run) and hands it on as UndoKey.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo)) {
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which
        // keyPressEvent turns into UndoKey instead of QLineEdit's own undo.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    // Cleared before Exit, so text a handler writes on leaving is not selected again.
    wholeByKey_ = false;
    QLineEdit::focusOutEvent(event);
    emit Exit();
}

void TEdit::mousePressEvent(QMouseEvent *event)
{
    wholeByKey_ = false;
    QLineEdit::mousePressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    wholeByKey_ = false;
    QLineEdit::inputMethodEvent(event);
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    // Any key the user presses in the edit is the user's word on its text
    // and selection (Enter too: it moves on and commits).
    wholeByKey_ = false;
    if (event->matches(QKeySequence::Undo)) {
        event->accept();
        emit UndoKey();
        return;
    }
    // Enter maps to KeyNumber(Key::Enter), other keys to the first UTF-16 unit of their text; keys
    // without text, such as arrows, give 0 and go straight to QLineEdit.
    int key = 0;
    if (platform::KeyFromQt(event->key()) == Key::Enter)
        key = KeyNumber(Key::Enter);
    else if (!event->text().isEmpty())
        key = event->text().at(0).unicode();
    if (key) {
        bool swallow = false;
        // A handler sets swallow to true to keep QLineEdit from processing the key.
        emit KeyPress(key, &swallow);
        if (swallow) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// ---- TUpDown ----

TUpDown::TUpDown(QWidget *parent) : QWidget(parent)
{
    // Fixed 16 by 21 pixels: the up arrow takes the top 10, the down arrow the lower 11.
    resize(16, 21);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    up_->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow repeats clicked, and each repeat steps once.
    up_->setAutoRepeat(true);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setFocusPolicy(Qt::NoFocus);
    down_->setAutoRepeat(true);
    up_->setGeometry(0, 0, 16, 10);
    down_->setGeometry(0, 10, 16, 11);
    connect(up_, &QToolButton::clicked, this, [this] { ClickStep(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { ClickStep(-1); });
}

void TUpDown::SetMin(int v) { SetRange(v, max_); }
void TUpDown::SetMax(int v) { SetRange(min_, v); }

// Min may exceed max; the clamp orders the bounds, so SetRange(10, 0) with position 15 gives 10.
// The edit is not rewritten here.
void TUpDown::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
    position_ = std::clamp(position_, std::min(min_, max_), std::max(min_, max_));
}

void TUpDown::SetAssociate(QLineEdit *edit)
{
    if (associate_) {
        associate_->removeEventFilter(this);
        disconnect(associateGone_);
    }
    associate_ = edit;
    if (associate_) {
        associate_->installEventFilter(this);
        // Clearing the pointer when the edit is destroyed keeps later calls from touching it.
        associateGone_ = connect(associate_, &QObject::destroyed, this, [this] { associate_ = nullptr; });
    }
    // The up-down sits at the edit's right edge and moves with it.
    setProperty("fitAnchor", QVariant::fromValue<QObject *>(edit));
    // Overwrites the new edit's text with the current position.
    WriteAssociate();
}

QStringList TUpDown::FitAnchorTexts() const
{
    // The formatted ends of the range, as texts the fitting code can measure.
    return {FormatPosition(min_), FormatPosition(max_)};
}

namespace {

// The thousands separator of the desktop's regional settings (the default
// locale, which is the system's unless the program sets another).
QString GroupSeparator()
{
    return QLocale().groupSeparator();
}

} // namespace

QString TUpDown::FormatPosition(int v) const
{
    QString digits = QString::number(v);
    if (!thousands_)
        return digits;
    // Latin digits in groups of three, as an up-down writes them, with the
    // separator the desktop groups thousands with.
    const QString group = GroupSeparator();
    const int first = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Inserts from the right every three digits and stops before index first, so no separator
    // follows the sign: -1234 becomes -1,234 with a comma separator, while -123 is left as it is.
    for (qsizetype i = digits.size() - 3; i > first; i -= 3)
        digits.insert(i, group);
    return digits;
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event)
{
    // Up and Down in the edit step the value as the arrows do; with Ctrl,
    // Alt or Shift held they are the edit's own keys.
    if (watched == associate_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Key k = platform::KeyFromQt(key->key());
        const int direction = k == Key::Up ? +1 : k == Key::Down ? -1 : 0;
        // The keypad modifier is ignored so that keypad arrows count as plain keys.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (direction && plain && isEnabled()) {
            ClickStep(direction);
            // Consuming the key keeps the edit from also moving its cursor.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int TUpDown::Position()
{
    // The position is read from the edit's text each time; text that does not parse leaves
    // position_ unchanged, and the edit is never rewritten here.
    if (associate_) {
        // Taken with the separators it is written with or without them; a
        // separator that is a kind of blank stands for any blank.
        QString text = associate_->text().trimmed();
        const QString group = GroupSeparator();
        if (!group.isEmpty())
            text.remove(group);
        // With a space-like separator, for example a space, typed ordinary spaces are removed as
        // well, so 1 234 parses as 1234.
        if (group.size() == 1 && group.at(0).isSpace())
            text.removeIf([](QChar c) { return c.isSpace(); });
        bool ok = false;
        // Parsing as a 64-bit value lets a typed 99999999999 clamp to the range's top instead of
        // failing as an int.
        const qlonglong v = text.toLongLong(&ok);
        if (ok) {
            const int lo = std::min(min_, max_);
            const int hi = std::max(min_, max_);
            position_ = int(std::clamp<qlonglong>(v, lo, hi));
        }
    }
    return position_;
}

void TUpDown::SetPosition(int v)
{
    position_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    // Writing through setText fires textChanged but not textEdited, so FormEditTyped is not
    // called.
    WriteAssociate();
}

void TUpDown::WriteAssociate()
{
    if (associate_)
        associate_->setText(FormatPosition(position_));
}

void TUpDown::ClickStep(int direction)
{
    // Starts from the edit's text, so a value the user typed is stepped from.
    const int from = Position();
    // Computed in 64 bits so stepping near the int limits cannot overflow; with range 0..10 and
    // increment 3, stepping up from 9 gives 12, clamped to 10.
    const qlonglong to = qlonglong(from) + qlonglong(direction) * increment_;
    const int lo = std::min(min_, max_);
    const int hi = std::max(min_, max_);
    SetPosition(int(std::clamp<qlonglong>(to, lo, hi)));
    // Click is emitted even when the clamp leaves the value unchanged.
    emit Click();
}

// ---- TRadioGroup ----

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent)
{
    // It places its items itself.
    setProperty("fitLeaf", true);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        // Button ids are item indices set in Rebuild; a user click drops any held index.
        itemIndex_ = id;
        heldIndex_ = -1;
        emit Click();
    });
}

void TRadioGroup::SetItems(const QStringList &items)
{
    items_ = items;
    // An index past the shortened list moves into heldIndex_ and the group shows no checked item.
    if (itemIndex_ >= items_.size()) {
        heldIndex_ = itemIndex_;
        itemIndex_ = -1;
    }
    Rebuild();
}

void TRadioGroup::SetItem(int index, const QString &text)
{
    if (index < 0 || index >= items_.size())
        return;
    items_[index] = text;
    // Rebuild keeps buttons_ the same length as items_, so the checked index is valid here.
    buttons_[size_t(index)]->setText(text);
    LayoutButtons();
}

QRadioButton *TRadioGroup::Button(int index) const
{
    return index >= 0 && size_t(index) < buttons_.size() ? buttons_[size_t(index)] : nullptr;
}

void TRadioGroup::SetItemIndex(int index)
{
    const bool inList = index >= 0 && index < items_.size();
    const bool changed = index != ItemIndex();
    // An index outside the list is held, and values below -1 become -1: with 5 items,
    // SetItemIndex(7) holds 7 and unchecks every button.
    heldIndex_ = inList ? -1 : std::max(index, -1);
    index = inList ? index : -1;
    itemIndex_ = index;
    // An exclusive group will not uncheck its last checked button, so exclusivity is off while all
    // can be cleared for -1.
    group_->setExclusive(false);
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(int(i) == index);
    group_->setExclusive(true);
    // Unlike a user click, the program's change reports only when the index differs from
    // ItemIndex() before the call.
    if (changed)
        emit Click();
}

void TRadioGroup::SetColumns(int columns)
{
    columns_ = std::max(1, columns);
    LayoutButtons();
}

void TRadioGroup::Rebuild()
{
    for (QRadioButton *b : buttons_) {
        // Each button leaves the group before deletion, so no stale id stays in group_.
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    for (int i = 0; i < items_.size(); ++i) {
        auto *b = new QRadioButton(items_[i], this);
        b->setChecked(i == itemIndex_);
        group_->addButton(b, i);
        // Buttons created after the group is shown stay hidden without show().
        b->show();
        buttons_.push_back(b);
    }
    LayoutButtons();
}

namespace {

// The top of the first item, below the caption and the frame line the style
// draws under it, and the margins around the items, as every radio group of
// the pages is laid out.
constexpr int kRadioTop = 20;
constexpr int kRadioSide = 8;
constexpr int kRadioBottom = 2;

} // namespace

int TRadioGroup::ItemsTop() const
{
    // The items start 20 pixels down, or lower when the style places its contents lower.
    return std::max(kRadioTop, platform::GroupContentsTop(this));
}

int TRadioGroup::Rows() const
{
    // Ceiling division: 7 items in 3 columns need 3 rows.
    return int((buttons_.size() + size_t(columns_) - 1) / size_t(columns_));
}

int TRadioGroup::ItemHeight() const
{
    int h = 17;
    for (const QRadioButton *b : buttons_)
        h = std::max(h, b->sizeHint().height());
    return h;
}

std::vector<int> TRadioGroup::ColumnNeeds() const
{
    std::vector<int> needs(size_t(columns_), 0);
    const int rows = std::max(1, Rows());
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // Items run down each column, so item i lands in column i / rows: 7 items in 3 rows fill
        // columns 0,0,0,1,1,1,2.
        const size_t col = std::min(i / size_t(rows), needs.size() - 1);
        needs[col] = std::max(needs[col], buttons_[i]->sizeHint().width());
    }
    return needs;
}

QSize TRadioGroup::minimumSizeHint() const
{
    QSize title = QGroupBox::minimumSizeHint();
    if (buttons_.empty())
        return title;
    int width = 2 * kRadioSide;
    for (int need : ColumnNeeds())
        width += need;
    // The height allows the caption area, one item height per row and the bottom margin, and never
    // falls below the base box's own hint.
    const int height = ItemsTop() + Rows() * ItemHeight() + kRadioBottom;
    return QSize(std::max(title.width(), width), std::max(title.height(), height));
}

void TRadioGroup::LayoutButtons()
{
    if (buttons_.empty())
        return;
    // The items fill the client area below the caption in columns, top to
    // bottom: columns of equal width
    // while every item fits them, else each as wide as its widest item with
    // the rest shared out.
    const int rows = Rows();
    const int itemHeight = ItemHeight();
    const int inner = std::max(1, width() - 2 * kRadioSide);
    const std::vector<int> needs = ColumnNeeds();
    std::vector<int> widths(needs.size(), inner / columns_);
    // With 300 pixels inside and 3 columns, each gets 100; if the needs are 150, 60 and 60, the 30
    // pixels left are shared as 10 each, giving 160, 70 and 70. If the needs exceed the inside
    // width, nothing extra is added.
    if (*std::max_element(needs.begin(), needs.end()) > inner / columns_) {
        int used = 0;
        for (int n : needs)
            used += n;
        const int extra = std::max(0, inner - used) / columns_;
        for (size_t c = 0; c < needs.size(); ++c)
            widths[c] = needs[c] + extra;
    }
    const int top = ItemsTop();
    // Rows spread over the height available but never closer than one item height.
    const int rowHeight = std::max(itemHeight, (height() - top - kRadioBottom) / std::max(1, rows));
    int left = kRadioSide;
    for (size_t c = 0; c < widths.size(); ++c) {
        for (int r = 0; r < rows; ++r) {
            // The same column-major order as ColumnNeeds, so widths match the items they were
            // measured from.
            const size_t i = c * size_t(rows) + size_t(r);
            if (i < buttons_.size())
                buttons_[i]->setGeometry(left, top + r * rowHeight, widths[c], itemHeight);
        }
        left += widths[c];
    }
}

void TRadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    LayoutButtons();
}

void TRadioGroup::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    // Another font or style puts the caption's foot elsewhere.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        LayoutButtons();
}

// ---- binding ----

void BindEdit(TPages &pages, TEdit *edit)
{
    // With pages as context, each connection ends when either the edit or pages is destroyed.
    QObject::connect(edit, &TEdit::Exit, &pages, [&pages, edit] { pages.FormEditLooseFocus(edit); });
    QObject::connect(edit, &TEdit::KeyPress, &pages, [&pages, edit](int key, bool *swallow) {
        *swallow = pages.FormKeyPress(edit, key);
    });
    // Undo goes to the host's Undo, not to QLineEdit's own undo history.
    QObject::connect(edit, &TEdit::UndoKey, &pages, [&pages] { pages.Context().Host.Undo(); });
    // Only the user's typing: the program's own setText does not report.
    QObject::connect(edit, &QLineEdit::textEdited, &pages, [&pages, edit] { pages.FormEditTyped(edit); });
}

void BindUpDown(TPages &pages, TUpDown *upDown)
{
    QObject::connect(upDown, &TUpDown::Click, &pages, [&pages, upDown] { pages.FormUpDownClick(upDown); });
}

void BindCheckBox(TPages &pages, QCheckBox *checkBox)
{
    // A change of state made by the program reports a click too; Updating
    // tells them apart.
    QObject::connect(checkBox, &QCheckBox::toggled, &pages, [&pages, checkBox] { pages.CheckBoxClick(checkBox); });
}

void BindRadioGroup(TPages &pages, TRadioGroup *group)
{
    QObject::connect(group, &TRadioGroup::Click, &pages, [&pages, group] { pages.RadioGroupClick(group); });
}

namespace {

class EnterKeyFilter : public QObject {
public:
    // Parented to the control, so the filter is deleted along with it.
    EnterKeyFilter(TPages &pages, QWidget *control) : QObject(control), pages_(pages) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (platform::KeyFromQt(key->key()) == Key::Enter)
                return pages_.FormKeyPress(watched, KeyNumber(Key::Enter));
        }
        return false;
    }

private:
    TPages &pages_;
};

} // namespace

void BindEnterKey(TPages &pages, QWidget *control)
{
    if (control)
        control->installEventFilter(new EnterKeyFilter(pages, control));
}

// ---- helpers ----

void SetUpDownValue(TUpDown *upDown, QLineEdit *edit, int value)
{
    if (!upDown)
        return;
    upDown->SetPosition(value);
    // The edit gets the stored position as plain digits without grouping.
    if (edit)
        edit->setText(QString::number(upDown->StoredPosition()));
    ReseatUpDown(upDown);
}

void ReseatUpDown(TUpDown *upDown)
{
    if (!upDown)
        return;
    const int p = upDown->StoredPosition();
    // Only positions of 1000 or more are moved one below and back; each SetPosition writes the
    // associate's text again, so it ends up grouped when grouping is on.
    if (p >= 1000) {
        upDown->SetPosition(p - 1);
        upDown->SetPosition(p);
    }
}

void SetCheckedSilently(QAbstractButton *control, int value)
{
    if (!control)
        return;
    const bool want = value != 0;
    // Returns when the state already matches, so no toggled is emitted then.
    if (control->isChecked() == want)
        return;
    control->setChecked(want);
    if (control->isVisible()) {
        control->hide();
        control->show();
    }
}

void SetRadioIndex(TRadioGroup *group, int index)
{
    if (!group)
        return;
    group->SetItemIndex(index);
    group->setEnabled(false);
    // Whatever its state before, the group ends enabled.
    group->setEnabled(true);
}

void CreateEditUpDown(TPages &pages, TEdit *&edit, TUpDown *&upDown, QWidget *parent, int left,
                      int top, int min, int max, int increment, int width,
                      const QString &objectName)
{
    edit = new TEdit(parent);
    edit->setGeometry(left, top, width, 21);
    upDown = new TUpDown(parent);
    // The edit is width pixels wide and the up-down sits 16 pixels wide at its right, both 21
    // tall.
    upDown->setGeometry(left + width, top, 16, 21);
    upDown->SetRange(min, max);
    upDown->SetIncrement(increment);
    // Coming after SetRange, this writes the position clamped to the new range into the edit.
    upDown->SetAssociate(edit);
    if (!objectName.isEmpty()) {
        edit->setObjectName(objectName);
        QString udName = objectName;
        // EditSize becomes UpDownSize; a name that does not start with Edit gets UpDown appended.
        if (udName.startsWith(QLatin1String("Edit")))
            udName.replace(0, 4, QStringLiteral("UpDown"));
        else
            udName += QStringLiteral("UpDown");
        upDown->setObjectName(udName);
    }
    BindEdit(pages, edit);
    BindUpDown(pages, upDown);
    edit->show();
    upDown->show();
}

void CreateCaptionLabel(QLabel *&label, QWidget *parent, int left, int top,
                        const QString &caption, const QString &objectName)
{
    label = platform::NewPlainLabel(parent, caption);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    label->move(left, top);
    // Sized after the caption is set, so the label fits its text.
    label->adjustSize();
    label->show();
}

void SizeToLongestTranslation(QWidget *control, unsigned dictionary, const char *english,
                              const QString &suffix)
{
    if (!control)
        return;
    // The control is given the text LongestTranslation returns plus the suffix, so adjustSize can
    // size it to that text; widgets other than labels and buttons are only resized.
    const QString text = LongestTranslation(dictionary, english) + suffix;
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    control->adjustSize();
}
