// The readability check of the tests that look at whole windows: every
// visible text fits its control (its width and height, as the style lays
// the control out), no two visible controls of one parent overlap, none runs
// past its parent or over a group box's frame line or title, no caption
// fills a box of the window's colour over a group box's face, and a page's
// controls stay inside its sheet. Offenders
// are collected, each line once, by object name, place and pixels.
#pragma once

#include "platform/gui/fit_controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace textsfit {

// How a person names a control in a report: its object name, or its class
// and text, followed by the named control it sits in.
inline QString TextOf(const QWidget *w);

inline QString NameOf(const QWidget *w)
{
    QString name = w->objectName();
    if (name.isEmpty()) {
        name = QString::fromLatin1(w->metaObject()->className());
        const QString text = TextOf(w);
        if (!text.isEmpty())
            name += QStringLiteral(" \"%1\"").arg(text);
    }
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) {
            name += QStringLiteral(" in ") + p->objectName();
            break;
        }
    }
    return name;
}

inline QString TextOf(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    return {};
}

// The text as the control draws it: "&&" is an ampersand, a single "&" marks
// the accelerator and takes no room.
inline QString Shown(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

class FitReport {
public:
    FitReport() = default;
    explicit FitReport(std::function<QStringList(QLineEdit *)> editTexts) : EditTexts(std::move(editTexts)) {}

    // Texts an edit must hold besides its own (the ends of its range).
    std::function<QStringList(QLineEdit *)> EditTexts;

    // Checks every visible control under root. sheet: a page's sheet, whose
    // controls must stay inside sheetBounds.
    void Check(QWidget *root, const QString &where, const QWidget *sheet = nullptr,
               QSize sheetBounds = QSize())
    {
        where_ = where;
        sheet_ = sheet;
        bounds_ = sheetBounds;
        Walk(root);
    }

    const std::vector<std::string> &Offences() const { return offences_; }

private:
    void Offend(const QWidget *w, const QString &what)
    {
        const QString line = where_ + QStringLiteral(": ") + NameOf(w) + QStringLiteral(": ") + what;
        if (seen_.insert(line).second)
            offences_.push_back(line.toStdString());
    }

    void NeedRoom(const QWidget *w, const QString &text, int needW, int hasW, int needH, int hasH)
    {
        if (needW > hasW)
            Offend(w, QStringLiteral("\"%1\" needs %2 px wide, has %3 (cut by %4)")
                          .arg(text)
                          .arg(needW)
                          .arg(hasW)
                          .arg(needW - hasW));
        if (needH > hasH)
            Offend(w, QStringLiteral("\"%1\" needs %2 px high, has %3 (cut by %4)")
                          .arg(text)
                          .arg(needH)
                          .arg(hasH)
                          .arg(needH - hasH));
    }

    void CheckLabel(QLabel *l)
    {
        const QString text = l->text();
        if (text.isEmpty() || l->textFormat() == Qt::RichText)
            return;
        const QFontMetrics fm = l->fontMetrics();
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
        const QRect need = fm.boundingRect(r, flags, text);
        NeedRoom(l, text, need.width(), r.width(), need.height(), r.height());
    }

    void CheckButton(QAbstractButton *b)
    {
        const QString text = b->text();
        if (text.isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = text;
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox *>(b))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(b))
            element = QStyle::SE_RadioButtonContents;
        else if (auto *tool = qobject_cast<QToolButton *>(b)) {
            // Tool buttons with a text are laid out by their tool bar.
            const QSize hint = tool->sizeHint();
            NeedRoom(b, text, hint.width(), b->width(), hint.height(), b->height());
            return;
        }
        QRect r = b->style()->subElementRect(element, &opt, b);
        // A push button's caption keeps the style's margin to the frame.
        if (element == QStyle::SE_PushButtonContents) {
            const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
            r.adjust(margin, 0, -margin, 0);
        }
        const QFontMetrics fm = b->fontMetrics();
        const QRect need = fm.boundingRect(QRect(0, 0, 10000, 1000), Qt::TextShowMnemonic, text);
        NeedRoom(b, Shown(text), need.width(), r.width(), fm.height(), r.height());
    }

    void CheckGroup(QGroupBox *g)
    {
        const QSize need = g->minimumSizeHint();
        NeedRoom(g, g->title(), need.width(), g->width(), need.height(), g->height());
    }

    void CheckEditText(QLineEdit *e, const QString &text)
    {
        if (text.isEmpty())
            return;
        const QRect r = platform::EditRoom(e);
        const QFontMetrics fm = e->fontMetrics();
        NeedRoom(e, text, fm.horizontalAdvance(text), r.width(), fm.height(), r.height());
    }

    void CheckEdit(QLineEdit *e)
    {
        CheckEditText(e, e->text());
        if (EditTexts)
            for (const QString &text : EditTexts(e))
                CheckEditText(e, text);
    }

    void CheckCombo(QComboBox *c)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const QFontMetrics fm = c->fontMetrics();
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            int need = fm.horizontalAdvance(text);
            if (!c->itemIcon(i).isNull())
                need += c->iconSize().width() + 4;
            NeedRoom(c, text, need, field.width(), fm.height(), field.height());
        }
    }

    void CheckTabs(QTabBar *bar)
    {
        const QSize hint = bar->sizeHint();
        if (hint.width() > bar->width())
            Offend(bar, QStringLiteral("the tabs need %1 px, the bar has %2 (cut by %3)")
                            .arg(hint.width())
                            .arg(bar->width())
                            .arg(hint.width() - bar->width()));
    }

    // A group box's frame and title, as the group draws them without its
    // children, must show the same with them: a child that paints over them
    // (its background, its text) breaks the frame line or hides part of the
    // title. A child that only lies over them and leaves them showing (a
    // radio button's empty room) does not.
    void CheckGroupFrame(QGroupBox *g, const std::vector<QWidget *> &kids)
    {
        if (kids.empty() || g->width() < 3 || g->height() < 3)
            return;
        const auto draw = [g](QWidget::RenderFlags flags) {
            QImage image(g->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            g->render(&image, QPoint(), QRegion(), flags);
            return image;
        };
        const QImage bare = draw(QWidget::RenderFlags());
        const QImage full = draw(QWidget::DrawChildren);
        // What the group paints where it is empty (clear, or its own face).
        const QRgb face = bare.pixel(g->width() / 2, g->height() / 2);
        std::vector<int> covered(kids.size(), 0);
        std::vector<QPoint> first(kids.size());
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x) {
                if (bare.pixel(x, y) == face || full.pixel(x, y) == bare.pixel(x, y))
                    continue;
                // The topmost child there painted it.
                for (size_t i = kids.size(); i-- > 0;)
                    if (kids[i]->geometry().contains(x, y)) {
                        if (covered[i]++ == 0)
                            first[i] = QPoint(x, y);
                        break;
                    }
            }
        for (size_t i = 0; i < kids.size(); ++i)
            if (covered[i] > 0)
                Offend(kids[i], QStringLiteral("paints over %1 px of the frame or title of %2, the first at %3,%4")
                                    .arg(covered[i])
                                    .arg(NameOf(g))
                                    .arg(first[i].x())
                                    .arg(first[i].y()));

        // Inside the frame a caption (a label, a check box's or a radio
        // button's text) shows the group's face: one that fills its box with
        // the window's colour there stands out as a box of another shade (a
        // mark in a colour of its own is meant to; a field or a button has
        // a face of its own).
        const QRgb windowFace = g->palette().color(QPalette::Window).rgba();
        std::vector<int> boxed(kids.size(), 0);
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x) {
                if (bare.pixel(x, y) != face || bare.pixel(x, y) == windowFace || full.pixel(x, y) != windowFace)
                    continue;
                for (size_t i = kids.size(); i-- > 0;)
                    if (kids[i]->geometry().contains(x, y)) {
                        ++boxed[i];
                        break;
                    }
            }
        for (size_t i = 0; i < kids.size(); ++i) {
            const bool caption = qobject_cast<QLabel *>(kids[i]) || qobject_cast<QCheckBox *>(kids[i])
                                 || qobject_cast<QRadioButton *>(kids[i]);
            const int area = kids[i]->width() * kids[i]->height();
            if (caption && area > 0 && 4 * boxed[i] >= area)
                Offend(kids[i], QStringLiteral("fills %1 of its %2 px with the window's colour over the face of %3")
                                    .arg(boxed[i])
                                    .arg(area)
                                    .arg(NameOf(g)));
        }
    }

    void CheckChildren(QWidget *parent)
    {
        std::vector<QWidget *> kids;
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow() || !w->isVisible())
                continue;
            kids.push_back(w);
        }
        if (auto *g = qobject_cast<QGroupBox *>(parent))
            CheckGroupFrame(g, kids);
        const QRect inside = parent->rect();
        for (size_t i = 0; i < kids.size(); ++i) {
            const QRect a = kids[i]->geometry();
            if (!inside.contains(a) && !parent->isWindow())
                Offend(kids[i], QStringLiteral("runs past %1 by %2 px right, %3 px down")
                                    .arg(NameOf(parent))
                                    .arg(std::max(0, a.right() - inside.right()))
                                    .arg(std::max(0, a.bottom() - inside.bottom())));
            if (parent == sheet_ && (a.right() >= bounds_.width() || a.bottom() >= bounds_.height()))
                Offend(kids[i], QStringLiteral("runs past the %1 x %2 sheet by %3 px right, %4 px down")
                                    .arg(bounds_.width())
                                    .arg(bounds_.height())
                                    .arg(std::max(0, a.right() + 1 - bounds_.width()))
                                    .arg(std::max(0, a.bottom() + 1 - bounds_.height())));
            for (size_t j = i + 1; j < kids.size(); ++j) {
                const QRect overlap = a & kids[j]->geometry();
                if (!overlap.isEmpty())
                    Offend(kids[i], QStringLiteral("overlaps %1 by %2 x %3 px")
                                        .arg(NameOf(kids[j]))
                                        .arg(overlap.width())
                                        .arg(overlap.height()));
            }
        }
    }

    void Walk(QWidget *w)
    {
        if (!w->isVisible())
            return;
        if (auto *l = qobject_cast<QLabel *>(w))
            CheckLabel(l);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            CheckButton(b);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            CheckGroup(g);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            CheckEdit(e);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            CheckCombo(c);
        else if (auto *t = qobject_cast<QTabBar *>(w))
            CheckTabs(t);
        if (qobject_cast<QComboBox *>(w))
            return; // its own parts
        CheckChildren(w);
        for (QObject *o : w->children())
            if (auto *child = qobject_cast<QWidget *>(o); child && !child->isWindow())
                Walk(child);
    }

    QString where_;
    const QWidget *sheet_ = nullptr;
    QSize bounds_;
    std::vector<std::string> offences_;
    std::set<QString> seen_;
};

// The folder the pictures of the checked windows go to (in the build
// folder, beside the test executables).
inline QString ShotFolder()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/texts_fit");
    QDir().mkpath(path);
    return path;
}

inline void SaveShot(QWidget *w, const QString &name)
{
    w->grab().save(ShotFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace textsfit
