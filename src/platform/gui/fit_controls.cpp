#include "platform/gui/fit_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr char kBase[] = "fitBase";
constexpr char kDone[] = "fitDone";
constexpr char kTexts[] = "fitTexts";
constexpr char kAnchor[] = "fitAnchor";
constexpr char kAnchorTexts[] = "fitAnchorTexts";
constexpr char kLeaf[] = "fitLeaf";

// Widest gap kept between a grown control and the one it pushes.
constexpr int kGapRight = 6;
constexpr int kGapDown = 4;
// Least gap a column keeps to its left neighbour when it moves left.
constexpr int kGapCompressed = 2;
// The gap kept to a grown control when the sheet is tight.
constexpr int kGapSqueezed = 4;
// A height no layout reaches.
constexpr int kUnbounded = 1 << 20;
// A squeezed control keeps at least this width where it had it.
constexpr int kSqueezedWidth = 30;
// The tallest a control of one line (a caption, an edit, a button) is in
// the layout.
constexpr int kLineHeight = 30;
// The most a column's head stands above its first control in the layout.
constexpr int kHeadGap = 6;
// Where the contents of a group box start at the layout's font (below its
// title and the frame line).
constexpr int kLayoutContentsTop = 20;

// mnemonic: an ampersand marks the accelerator (buttons, group titles) and
// takes no room; elsewhere it is shown.
int TextWidth(const QFontMetrics &fm, const QString &text, bool mnemonic = false)
{
    const int flags = Qt::TextSingleLine | (mnemonic ? Qt::TextShowMnemonic : 0);
    const QRect r = fm.boundingRect(QRect(0, 0, 100000, 1000), flags, text);
    return std::max(r.width(), mnemonic ? 0 : fm.horizontalAdvance(text));
}

int WidestOf(const QFontMetrics &fm, const QStringList &texts)
{
    int widest = 0;
    for (const QString &t : texts)
        widest = std::max(widest, TextWidth(fm, t));
    return widest;
}

// The texts a sibling sitting at this control's right edge asks it to show.
QStringList AnchoredTexts(const QWidget *control)
{
    QStringList texts;
    const QWidget *parent = control->parentWidget();
    if (!parent)
        return texts;
    for (const QObject *o : parent->children()) {
        if (o == control)
            continue;
        if (o->property(kAnchor).value<QObject *>() == control)
            texts += o->property(kAnchorTexts).toStringList();
    }
    return texts;
}

QRect ButtonRoom(const QAbstractButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (b->inherits("QCheckBox"))
        element = QStyle::SE_CheckBoxContents;
    else if (b->inherits("QRadioButton"))
        element = QStyle::SE_RadioButtonContents;
    return b->style()->subElementRect(element, &opt, b);
}

// How much lower the children of a group box stand than the layout put
// them: as far as its contents start lower than at the layout's font.
int GroupContentsShift(const QWidget *container)
{
    const auto *g = qobject_cast<const QGroupBox *>(container);
    return g ? std::max(0, GroupContentsTop(g) - kLayoutContentsTop) : 0;
}

// How far right of a container's left edge its controls stay when they
// move or grow to the left: a group box's frame and a squeezed gap.
int GroupLeftEdge(const QWidget *container)
{
    const auto *g = qobject_cast<const QGroupBox *>(container);
    if (!g)
        return 0;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, g).left() +
           kGapSqueezed;
}

// The scroll area that sizes w as its widget (to its viewport, at least to
// its minimum size), if any.
QScrollArea *ScrollerOf(const QWidget *w)
{
    QWidget *viewport = w->parentWidget();
    auto *area = viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == w && area->widgetResizable() ? area : nullptr;
}

bool LaysOutItsChildren(const QWidget *w)
{
    return w->layout() != nullptr || w->property(kLeaf).toBool();
}

// A container whose children this fit places: a plain widget or a plain
// group box without a layout of its own.
bool IsContainer(const QWidget *w)
{
    if (LaysOutItsChildren(w))
        return false;
    const QMetaObject *m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QGroupBox::staticMetaObject;
}

bool GrowsWithText(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return !label->wordWrap() && (label->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return !button->text().isEmpty() && !qobject_cast<const QToolButton *>(w);
    return false;
}

struct Item {
    QWidget *w = nullptr;
    QRect base;
    // Where it stands for telling what is right of or below it: a control
    // that grows with its text counts from its left edge, as its layout
    // width was made for another font.
    QRect rel;
    QRect cur;
    QSize least;      // the smallest size its texts and children allow
    int anchor = -1;  // index of the sibling it sits beside
    bool autoSize = false;
};

// Where a control stands in the layout: where it was before the first fit,
// unless the program has moved it since (then where it is now).
QRect BaseOf(QWidget *w)
{
    const QRect now = w->geometry();
    // (A control of no width has a rect that is not valid, but a place.)
    const QVariant doneValue = w->property(kDone);
    const QVariant storedValue = w->property(kBase);
    const QRect done = doneValue.toRect();
    const QRect stored = storedValue.toRect();
    QRect base = now;
    if (doneValue.isValid() && storedValue.isValid() && now.topLeft() == done.topLeft())
        base = QRect(stored.topLeft(), now.size() == done.size() ? stored.size() : now.size());
    w->setProperty(kBase, base);
    return base;
}

// A unit is a control together with the controls that sit beside it.
struct Units {
    std::vector<Item> &items;
    std::vector<std::vector<int>> members; // per unit: the item, then its attached ones
    int leftEdge = kGapCompressed;          // no control moves left of it

    explicit Units(std::vector<Item> &all) : items(all)
    {
        std::vector<int> unitOf(items.size(), -1);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].anchor < 0) {
                unitOf[i] = int(members.size());
                members.push_back({int(i)});
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            // Follow a chain of anchors to its head.
            int head = int(i);
            for (int guard = 0; items[size_t(head)].anchor >= 0 && guard < 16; ++guard)
                head = items[size_t(head)].anchor;
            if (head != int(i) && unitOf[size_t(head)] >= 0)
                members[size_t(unitOf[size_t(head)])].push_back(int(i));
        }
    }
    size_t size() const { return members.size(); }
    QRect Cur(size_t u) const
    {
        QRect r;
        for (int i : members[u])
            r |= items[size_t(i)].cur;
        return r;
    }
    QRect Base(size_t u) const
    {
        QRect r;
        for (int i : members[u])
            r |= items[size_t(i)].rel;
        return r;
    }
    // Where it was in the layout, whole.
    QRect Laid(size_t u) const
    {
        QRect r;
        for (int i : members[u])
            r |= items[size_t(i)].base;
        return r;
    }
    void Move(size_t u, int dx, int dy)
    {
        for (int i : members[u])
            items[size_t(i)].cur.translate(dx, dy);
    }
};

// A control of no width or height (a band the program sizes later) counts
// as a pixel wide and high.
QRect Solid(const QRect &r) { return QRect(r.topLeft(), r.size().expandedTo(QSize(1, 1))); }
bool RowsMeet(const QRect &a, const QRect &b)
{
    return Solid(a).top() <= Solid(b).bottom() && Solid(b).top() <= Solid(a).bottom();
}
bool ColumnsMeet(const QRect &a, const QRect &b)
{
    return Solid(a).left() <= Solid(b).right() && Solid(b).left() <= Solid(a).right();
}

// Moves every unit of b's column (same left edge in the layout and now).
void ShiftColumn(Units &units, size_t b, int dx)
{
    const int baseLeft = units.Base(b).left();
    const int curLeft = units.Cur(b).left();
    for (size_t u = 0; u < units.size(); ++u)
        if (units.Base(u).left() == baseLeft && units.Cur(u).left() == curLeft)
            units.Move(u, dx, 0);
}

// A unit of one line (no container, no taller than a line of controls).
bool OneLine(const Units &units, size_t u)
{
    for (int i : units.members[u]) {
        const Item &item = units.items[size_t(i)];
        if (IsContainer(item.w) || LaysOutItsChildren(item.w) || qobject_cast<const QGroupBox *>(item.w) ||
            item.base.height() > kLineHeight)
            return false;
    }
    return true;
}

// Moves unit b down, and with it the other controls of its row that have
// moved alike so far: where it is one line, the lines of controls that met
// it in the layout; else those of its top and height there. A row stays
// aligned.
void ShiftRow(Units &units, size_t b, int dy)
{
    const bool line = OneLine(units, b);
    const QRect row = units.Base(b);
    const QRect laid = units.Laid(b);
    const int moved = units.Cur(b).top() - laid.top();
    for (size_t u = 0; u < units.size(); ++u) {
        if (u != b) {
            if (units.Cur(u).top() - units.Laid(u).top() != moved)
                continue;
            if (line ? !(OneLine(units, u) && RowsMeet(units.Base(u), row))
                     : !(units.Laid(u).top() == laid.top() && units.Laid(u).height() == laid.height()))
                continue;
        }
        units.Move(u, 0, dy);
    }
}

// The controls that stood just under caption b (a column's head) in the
// layout move right with it, and their columns with them: a head stays
// over its column.
void ShiftUnderCaption(Units &units, size_t b, int dx)
{
    // Only a plain caption heads a column.
    if (units.members[b].size() != 1 || !units.items[size_t(units.members[b][0])].autoSize || !OneLine(units, b))
        return;
    const QRect head = units.Laid(b);
    for (size_t c = 0; c < units.size(); ++c) {
        const QRect under = units.Laid(c);
        const int below = under.top() - head.bottom() - 1;
        if (c == b || below < 0 || below > kHeadGap || !ColumnsMeet(head, under) || !OneLine(units, c))
            continue;
        // Only as far as the head has moved past it.
        const int lag = (units.Cur(b).left() - head.left()) - (units.Cur(c).left() - under.left());
        if (lag > 0)
            ShiftColumn(units, c, std::min(lag, dx));
    }
}

// Pushes controls right and down until no grown control comes closer to a
// neighbour than the gap they had (at most the gaps above).
void Resolve(Units &units, bool squeeze)
{
    const int gapRight = squeeze ? kGapSqueezed : kGapRight;
    for (int round = 0; round < 64; ++round) {
        bool changed = false;
        for (size_t a = 0; a < units.size(); ++a) {
            for (size_t b = 0; b < units.size(); ++b) {
                if (a == b)
                    continue;
                const QRect aBase = units.Base(a);
                const QRect bBase = units.Base(b);
                const QRect aCur = units.Cur(a);
                const QRect bCur = units.Cur(b);
                if (bBase.left() > aBase.right() && RowsMeet(aCur, bCur)) {
                    const int gap = std::min(bBase.left() - aBase.right() - 1, gapRight);
                    const int want = aCur.right() + 1 + gap;
                    if (bCur.left() < want) {
                        const int dx = want - bCur.left();
                        ShiftColumn(units, b, dx);
                        ShiftUnderCaption(units, b, dx);
                        changed = true;
                    }
                } else if (bBase.top() > aBase.bottom() && (ColumnsMeet(aCur, bCur) || ColumnsMeet(aBase, bBase))) {
                    // What was under it in the layout stays under it, also
                    // where one of the two moved sideways.
                    const int gap = std::clamp(bBase.top() - units.Laid(a).bottom() - 1, 0, kGapDown);
                    const int want = aCur.bottom() + 1 + gap;
                    if (bCur.top() < want) {
                        ShiftRow(units, b, want - bCur.top());
                        changed = true;
                    }
                }
            }
        }
        if (!changed)
            return;
    }
}

QSize FitInside(QWidget *container, const QSize &bounds, const QRect &containerBase, bool squeeze);

// Moves the column of unit u left by up to amount, as far as the gaps to its
// left allow; a neighbour column in the way moves left first (depth: how
// many columns may still give way). Returns how far it moved.
int ShiftLeft(Units &units, size_t u, int amount, int depth)
{
    const int baseLeft = units.Base(u).left();
    const int curLeft = units.Cur(u).left();
    auto room = [&](size_t &blocker) {
        int r = curLeft - std::min(units.leftEdge, curLeft);
        blocker = units.size();
        for (size_t c = 0; c < units.size(); ++c) {
            if (units.Base(c).left() != baseLeft || units.Cur(c).left() != curLeft)
                continue;
            const QRect cCur = units.Cur(c);
            for (size_t v = 0; v < units.size(); ++v) {
                if (v == c || !(units.Base(v).right() < baseLeft))
                    continue;
                const QRect vCur = units.Cur(v);
                const int free = cCur.left() - (vCur.right() + 1 + kGapCompressed);
                if (RowsMeet(vCur, cCur) && free < r) {
                    r = free;
                    blocker = v;
                }
            }
        }
        return std::max(r, 0);
    };
    size_t blocker = 0;
    int r = room(blocker);
    if (r < amount && depth > 0 && blocker < units.size()) {
        ShiftLeft(units, blocker, amount - r, depth - 1);
        r = room(blocker);
    }
    const int shift = std::min(amount, r);
    if (shift > 0)
        ShiftColumn(units, u, -shift);
    return shift;
}

// Inside bounds: a unit that runs past the right edge first gives up the
// room it does not need, then its column moves left into the gaps.
void KeepInside(Units &units, const QSize &bounds)
{
    for (size_t u = 0; u < units.size(); ++u) {
        int over = units.Cur(u).right() + 1 - bounds.width();
        if (over <= 0)
            continue;
        if (units.members[u].size() == 1) {
            Item &item = units.items[size_t(units.members[u][0])];
            const int spare = item.cur.width() - item.least.width();
            if (spare > 0) {
                const int cut = std::min(spare, over);
                item.cur.setWidth(item.cur.width() - cut);
                over -= cut;
            }
        }
        if (over > 0)
            over -= ShiftLeft(units, u, over, 3);
        // Still too wide: a group box lays its own children out inside the
        // width left to it.
        if (over > 0 && units.members[u].size() == 1) {
            Item &item = units.items[size_t(units.members[u][0])];
            if (IsContainer(item.w)) {
                const int budget = item.cur.width() - over;
                // Its children end a squeezed margin before its edge.
                const QSize least =
                    FitInside(item.w, QSize(budget - kGapSqueezed, kUnbounded), item.base, true);
                item.cur.setWidth(std::max(least.width(), budget));
                item.least = least;
            }
        }
    }
}

// squeeze: the controls that hold measured texts take only the width they
// need (for a sheet that the layout's widths would overrun).
QSize FitInside(QWidget *container, const QSize &bounds, const QRect &containerBase, bool squeeze)
{
    std::vector<Item> items;
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        Item item;
        item.w = w;
        item.base = BaseOf(w);
        items.push_back(item);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        QObject *anchor = items[i].w->property(kAnchor).value<QObject *>();
        for (size_t k = 0; anchor && k < items.size(); ++k)
            if (k != i && items[k].w == anchor)
                items[i].anchor = int(k);
    }

    // In a group box the controls stand below its title: as far lower as
    // the title reaches lower than at the layout's font; and none moves
    // left onto its frame.
    const int titleShift = GroupContentsShift(container);
    const int leftEdge = GroupLeftEdge(container);

    // Each control at its layout place, at the size its texts and children
    // need.
    for (Item &item : items) {
        QWidget *w = item.w;
        QSize least;
        if (IsContainer(w)) {
            least = FitInside(w, QSize(), item.base, squeeze);
        } else {
            least = TextRoom(w);
            // Nothing to measure: the control keeps its size.
            if (least.isEmpty())
                least = item.base.size();
        }
        item.least = least;
        // A plain caption label takes the size of its text, as a label that
        // sizes itself does.
        const auto *label = qobject_cast<const QLabel *>(w);
        item.autoSize = label && !label->wordWrap() && !label->text().isEmpty() &&
                        (label->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
                        !label->autoFillBackground() && label->property(kTexts).isNull() &&
                        !label->property("liveText").toBool();
        QSize size = item.base.size().expandedTo(least);
        if (squeeze && qobject_cast<const QLineEdit *>(w) && least != item.base.size())
            size.setWidth(std::max(least.width(), std::min(item.base.width(), kSqueezedWidth)));
        if (item.autoSize)
            size = QSize(least.width(), std::max(item.base.height(), least.height()));
        item.cur = QRect(item.base.topLeft() + QPoint(0, titleShift), size);
        item.rel = item.base;
        // A text that grows counts from its left edge and its upper half:
        // what the layout put beside or under it, as near as it was, is
        // beside or under it still.
        if (GrowsWithText(w)) {
            item.rel.setWidth(1);
            item.rel.setHeight(std::max(1, item.base.height() / 2));
        }
        // A right-aligned label grows to the left while it has room.
        if (label && (label->alignment() & Qt::AlignRight) && size.width() > item.base.width())
            item.cur.moveLeft(std::max(std::min(leftEdge, item.base.left()), item.base.right() + 1 - size.width()));
    }
    // Edits, combo boxes, buttons and group boxes of one column, as wide as
    // each other in the layout, stay so: they take the widest one's width.
    auto keepsColumnWidth = [](const QWidget *w) {
        return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
               qobject_cast<const QGroupBox *>(w) || w->inherits("QPushButton");
    };
    for (Item &item : items) {
        if (!keepsColumnWidth(item.w))
            continue;
        for (const Item &other : items)
            if (other.w->metaObject() == item.w->metaObject() && other.base.left() == item.base.left() &&
                other.base.width() == item.base.width())
                item.cur.setWidth(std::max(item.cur.width(), other.cur.width()));
    }
    for (Item &item : items) {
        if (item.anchor < 0)
            continue;
        const Item &a = items[size_t(item.anchor)];
        item.cur.moveTo(a.cur.right() + 1 + (item.base.left() - a.base.right() - 1),
                        item.base.top() + (a.cur.top() - a.base.top()));
    }

    Units units(items);
    units.leftEdge = std::max(leftEdge, kGapCompressed);
    Resolve(units, squeeze);
    if (bounds.isValid())
        KeepInside(units, bounds);

    for (Item &item : items) {
        if (item.w->geometry() != item.cur)
            item.w->setGeometry(item.cur);
        item.w->setProperty(kDone, item.cur);
    }

    // What the container needs to hold its children, with the margins the
    // layout gave it.
    QRect content;
    QRect baseContent;
    for (const Item &item : items) {
        content |= item.cur;
        baseContent |= item.base;
    }
    QSize least(0, 0);
    if (!content.isNull()) {
        const int widest = squeeze ? kGapSqueezed : 10;
        auto margin = [widest](int m) { return m < 2 ? 4 : std::min(m, widest); };
        least = QSize(content.right() + 1 + margin(containerBase.width() - baseContent.right() - 1),
                      content.bottom() + 1 + margin(containerBase.height() - baseContent.bottom() - 1));
    }
    if (auto *group = qobject_cast<QGroupBox *>(container))
        least = least.expandedTo(group->minimumSizeHint());
    if (bounds.isValid())
        return least;
    const QSize size = containerBase.size().expandedTo(least);
    QWidget *parent = container->parentWidget();
    if (!container->isWindow() && parent && parent->layout() && parent->layout()->indexOf(container) >= 0) {
        container->setMinimumSize(least.boundedTo(container->maximumSize()));
    } else if (QScrollArea *area = ScrollerOf(container)) {
        container->setMinimumSize(least.boundedTo(container->maximumSize()));
        // Its scroller asks for the new room at once.
        area->updateGeometry();
    }
    else if (container->size() != size)
        container->resize(size);
    return least;
}

} // namespace

int GroupContentsTop(const QGroupBox *g)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | (g->title().isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    opt.textAlignment = g->alignment();
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, g).top();
}

QRect EditRoom(const QLineEdit *e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    r = r.marginsRemoved(e->textMargins());
    // Two pixels are kept left and right, one above and below, and one
    // more on the right for the caret.
    return r.adjusted(2, 1, -3, -1);
}


QSize TextRoom(const QWidget *w)
{
    if (LaysOutItsChildren(w))
        return w->minimumSizeHint();
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return QSize(0, 0);
        QStringList texts = label->property(kTexts).toStringList();
        texts.prepend(label->text());
        const QFontMetrics fm = label->fontMetrics();
        const QRect room = label->contentsRect();
        const int extraW = label->width() - room.width() + 2 * label->margin();
        const int extraH = label->height() - room.height() + 2 * label->margin();
        const int widest = WidestOf(fm, texts);
        if (widest == 0)
            return QSize(0, 0);
        return QSize(widest + extraW, fm.height() + extraH);
    }
    if (const auto *tool = qobject_cast<const QToolButton *>(w))
        return tool->text().isEmpty() ? QSize(0, 0) : tool->sizeHint();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        if (button->text().isEmpty())
            return QSize(0, 0);
        const QRect room = ButtonRoom(button);
        const QFontMetrics fm = button->fontMetrics();
        QSize need(TextWidth(fm, button->text(), true) + button->width() - room.width(),
                   fm.height() + button->height() - room.height());
        // A check box or radio button takes the size the style asks for (a
        // push button's style hint has a least width of its own, not needed
        // for its text); a push button's caption keeps the style's margin
        // to the frame on either side.
        if (button->inherits("QPushButton")) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            need.rwidth() += 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, button);
        } else {
            need = need.expandedTo(button->sizeHint());
        }
        return need;
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        QStringList texts = edit->property(kTexts).toStringList() + AnchoredTexts(edit);
        if (texts.isEmpty())
            return QSize(0, 0);
        const QRect room = EditRoom(edit);
        const QFontMetrics fm = edit->fontMetrics();
        return QSize(WidestOf(fm, texts) + edit->width() - room.width(),
                     fm.height() + edit->height() - room.height());
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        const QFontMetrics fm = combo->fontMetrics();
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            int need = TextWidth(fm, combo->itemText(i));
            if (!combo->itemIcon(i).isNull())
                need += combo->iconSize().width() + 4;
            widest = std::max(widest, need);
        }
        return QSize(widest + combo->width() - field.width(), fm.height() + combo->height() - field.height());
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(w))
        return group->minimumSizeHint();
    return QSize(0, 0);
}

void FitControls(QWidget *container, QSize bounds)
{
    if (!container)
        return;
    QRect base = container->rect();
    if (!bounds.isValid()) {
        // A container that a layout or a scroll area sizes keeps the size of
        // the layout before the first fit as its base: the size they gave it
        // since is not the program's.
        const QVariant stored = container->property(kBase);
        const QWidget *parent = container->parentWidget();
        const bool sized = !container->isWindow() && parent &&
                           ((parent->layout() && parent->layout()->indexOf(container) >= 0) || ScrollerOf(container));
        base = QRect(QPoint(0, 0), sized && stored.isValid() ? stored.toRect().size() : BaseOf(container).size());
    }
    FitInside(container, bounds, base, false);
    if (!bounds.isValid())
        return;
    // When the layout's widths run past the bounds, the texts take only the
    // room they need.
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && (w->geometry().right() >= bounds.width() || w->geometry().bottom() >= bounds.height())) {
            FitInside(container, bounds, base, true);
            return;
        }
    }
}

} // namespace platform
