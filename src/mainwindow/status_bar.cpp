#include "mainwindow/status_bar.h"

#include "mainwindow/core/menu_texts.h"
#include "platform/gui/plain_texts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QStatusTipEvent>
#include <QWidget>
#include <algorithm>

namespace {

struct PanelLayout {
    int width;
    const char *fixedText;
    bool rightAligned;
};

constexpr PanelLayout kPanels[TStatusBar1::kPanelCount] = {
    {400, nullptr, false},
    {30, "EXE", true},
    {380, nullptr, false},
    {30, "HEX", true},
    {300, nullptr, false},
};

// The least width the hint panel keeps, and the width it asks for (so that
// a window opens with it, the value being dragged on a 2-D graph in sight).
constexpr int kHintPanelMinimum = 100;
constexpr int kHintPanelWidth = 400;

// A panel: it tells when its measure changed (a larger desktop font,
// another style), once it has taken the change itself. A panel that shows
// its text cut to its width (the hint, the unit's status) asks for what the
// whole text needs; the hint panel asks for its layout width whatever hint
// it shows.
class StatusPanel : public QLabel {
public:
    StatusPanel(QWidget *parent, bool hint, std::function<void()> measureChanged)
        : QLabel(parent), Hint(hint), MeasureChanged(std::move(measureChanged))
    {
    }
    QSize sizeHint() const override
    {
        QSize own = QLabel::sizeHint();
        if (Hint)
            return QSize(kHintPanelWidth, own.height());
        if (!Shown.isNull() && text() == Shown)
            own.rwidth() += fontMetrics().horizontalAdvance(Whole) - fontMetrics().horizontalAdvance(Shown);
        return own;
    }
    // The whole text and the line shown for it (cut to the panel's width).
    void SetCutText(const QString &whole, const QString &shown)
    {
        const bool measure = whole != Whole;
        Whole = whole;
        Shown = shown;
        if (text() != shown)
            setText(shown);
        if (measure)
            updateGeometry();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && MeasureChanged)
            MeasureChanged();
    }

private:
    bool Hint;
    std::function<void()> MeasureChanged;
    QString Whole;
    QString Shown;
};

// A hint on one line: its line breaks become blanks.
QString OneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

// The width a label has for its text: its contents less its margins and the
// indent a framed label keeps.
int TextRoom(const QLabel &label)
{
    const int indent = label.indent() >= 0
                           ? label.indent()
                           : (label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    return std::max(0, label.contentsRect().width() - 2 * label.margin() - indent);
}

// The hint of a menu: that of the item that opens it, else that of the menu
// it sits in ("" for a menu of the menu bar or a popup without one).
QString OwnMenuHint(const QMenu *menu)
{
    for (const QMenu *m = menu; m; m = qobject_cast<const QMenu *>(m->parentWidget()))
        if (!m->menuAction()->statusTip().isEmpty())
            return m->menuAction()->statusTip();
    return QString();
}

// The hint of a menu's highlighted item: its own, else its menu's; the menu's
// when no item is highlighted.
QString MenuHint(const QMenu *menu)
{
    const QAction *item = menu->activeAction();
    if (item && !item->statusTip().isEmpty())
        return item->statusTip();
    return OwnMenuHint(menu);
}

// The open menu whose item the keys or the mouse highlight now, if any.
const QMenu *MenuWithHighlightedItem()
{
    for (const QWidget *w : {QApplication::activePopupWidget(), QApplication::widgetAt(QCursor::pos())})
        if (const auto *menu = qobject_cast<const QMenu *>(w); menu && menu->activeAction())
            return menu;
    return nullptr;
}

// Whether a menu is open and the widget is none of the menus or the menu
// bar: the widgets under an open menu get enter and leave events as the
// menu takes the mouse and gives it back, which are no hints (the menu's
// hints stand while it is open).
// (A menu being opened is visible before it is the active popup, and the
// widget under the mouse gets its leave event in between.)
bool UnderAnOpenMenu(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QMenu *>(w) || qobject_cast<const QMenuBar *>(w))
            return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget *w) { return qobject_cast<const QMenu *>(w) && w->isVisible(); });
}

} // namespace

TStatusBar1::TStatusBar1(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < kPanelCount; ++i) {
        QLabel *label = new StatusPanel(this, i == PanelHint, [this, i] {
            if (IsCutToWidth(i))
                ShowCutLine(i);
            else
                FitPanel(i);
        });
        platform::ShowAsPlainText(*label);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // The hint panel takes the room the others leave, and gives it up
        // when their texts need more than their widths: a hint keeps to its
        // panel, cut there, and shows whole as the panel's tool tip. The
        // unit's status (its name and identity, which the unit gives) asks
        // for the room it needs and keeps its layout width at least, but
        // never widens the window: what the window has no room for is cut
        // in the same way.
        if (IsCutToWidth(i)) {
            label->setMinimumWidth(i == PanelHint ? kHintPanelMinimum : kPanels[size_t(i)].width);
            label->installEventFilter(this);
        }
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment((kPanels[i].rightAligned ? Qt::AlignRight : Qt::AlignLeft)
                            | Qt::AlignVCenter);
        if (kPanels[i].fixedText)
            label->setText(QLatin1String(kPanels[i].fixedText));
        addWidget(label, i == PanelHint ? 1 : 0);
        Panels[size_t(i)] = label;
        if (!IsCutToWidth(i))
            FitPanel(i);
    }
}

void TStatusBar1::FitPanel(int index)
{
    // A panel is as wide as the layout makes it, or as its text needs (the
    // label's own measure, free of the width it was held at). The version
    // line, fixed for a build, takes just the room it needs, which leaves
    // the status text its room in a narrower window.
    QLabel *label = PanelLabel(index);
    if (!label || IsCutToWidth(index))
        return;
    label->setMinimumWidth(0);
    label->setMaximumWidth(QWIDGETSIZE_MAX);
    const int need = label->sizeHint().width();
    if (index == PanelVersion && !label->text().isEmpty())
        label->setFixedWidth(need);
    else
        label->setFixedWidth(std::max(kPanels[size_t(index)].width, need));
}


QLabel *TStatusBar1::PanelLabel(int index) const
{
    if (index < 0 || index >= kPanelCount)
        return nullptr;
    return Panels[size_t(index)];
}

void TStatusBar1::SetPanelText(int index, const QString &text)
{
    QLabel *label = PanelLabel(index);
    if (IsCutToWidth(index)) {
        if (text == WholeTexts[size_t(index)])
            return;
        WholeTexts[size_t(index)] = text;
        ShowCutLine(index);
        return;
    }
    if (!label || label->text() == text)
        return;
    label->setText(text);
    FitPanel(index);
}

bool TStatusBar1::IsCutToWidth(int index)
{
    return index == PanelHint || index == PanelStatus;
}

void TStatusBar1::ShowCutLine(int index)
{
    auto *panel = static_cast<StatusPanel *>(Panels[size_t(index)]);
    const QString &whole = WholeTexts[size_t(index)];
    const QString one = OneLine(whole);
    // The width the panel will get once the layout has taken a new measure
    // is not known yet: the line is cut anew when it is resized.
    const QString line = panel->fontMetrics().elidedText(one, Qt::ElideRight, TextRoom(*panel));
    panel->SetCutText(one, line);
    const QString tip = line == whole ? QString() : platform::ToolTipAsIs(whole);
    if (panel->toolTip() != tip)
        panel->setToolTip(tip);
}

bool TStatusBar1::eventFilter(QObject *watched, QEvent *event)
{
    // The hint panel's width follows the window and the other panels: its
    // line is cut anew.
    if (event->type() == QEvent::Resize)
        for (int i : {int(PanelHint), int(PanelStatus)})
            if (watched == Panels[size_t(i)])
                ShowCutLine(i);
    return QStatusBar::eventFilter(watched, event);
}

QString TStatusBar1::PanelText(int index) const
{
    if (IsCutToWidth(index))
        return WholeTexts[size_t(index)];
    const QLabel *label = PanelLabel(index);
    return label ? label->text() : QString();
}

void TStatusBar1::OnHint(const QString &hint)
{
    SetPanelText(PanelHint, hint);
}

HintRoute::HintRoute(QObject *parent, Handler onHint) : QObject(parent), OnHint(std::move(onHint))
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

HintRoute::~HintRoute()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QString HintRoute::HintOf(const QWidget *widget)
{
    if (const auto *menu = qobject_cast<const QMenu *>(widget))
        return MenuHint(menu);
    // A highlighted title of the menu bar has its menu's hint.
    if (const auto *bar = qobject_cast<const QMenuBar *>(widget); bar && bar->activeAction())
        return bar->activeAction()->statusTip();
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // The status tip holds the long hint already; a tool tip may still
        // hold both parts.
        if (!w->statusTip().isEmpty())
            return w->statusTip();
        if (!w->toolTip().isEmpty())
            return LongHint(w->toolTip());
    }
    return QString();
}

void HintRoute::Report(const QString &hint)
{
    if (Reported && hint == Last)
        return;
    Reported = true;
    Last = hint;
    if (OnHint)
        OnHint(hint);
}

bool HintRoute::IsHintDisplay(const QObject *watched)
{
    for (const QObject *o = watched; o; o = o->parent())
        if (o->inherits("QStatusBar"))
            return true;
    return false;
}

bool HintRoute::eventFilter(QObject *watched, QEvent *event)
{
    // The status bar shows the hints and is no source of them: the panels
    // it shows or hides for a long hint send enter and leave events under
    // a standing mouse, and the hint panel's tool tip is the hint itself.
    // Taken as hints, they would wipe the hint or feed it back.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Enter || type == QEvent::Leave || type == QEvent::StatusTip) && IsHintDisplay(watched)) {
        if (type == QEvent::StatusTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
    switch (type) {
    case QEvent::StatusTip:
        // Menu items announce their hints this way, the menu bar's titles
        // too; an item without a hint of its own has its menu's. For other
        // widgets the route reports hints from the enter and leave events
        // itself, and when a widget under the mouse announces that its hint
        // changed.
        if (watched->inherits("QMenu") || watched->inherits("QMenuBar")) {
            const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
            const QMenu *menu = tip.isEmpty() ? MenuWithHighlightedItem() : nullptr;
            Report(menu ? MenuHint(menu) : tip);
        } else if (watched->isWidgetType() && static_cast<QWidget *>(watched)->underMouse())
            Report(HintOf(static_cast<QWidget *>(watched)));
        return true;
    case QEvent::Hide:
        // A menu item's hint goes with its menu: once the last menu has
        // closed, the hint is that of the widget under the mouse.
        if (watched->inherits("QMenu"))
            QTimer::singleShot(0, this, [this] {
                if (!QApplication::activePopupWidget())
                    Report(HintOf(QApplication::widgetAt(QCursor::pos())));
            });
        break;
    case QEvent::Enter:
        if (watched->isWidgetType() && !UnderAnOpenMenu(static_cast<QWidget *>(watched)))
            Report(HintOf(static_cast<QWidget *>(watched)));
        break;
    case QEvent::Leave:
        if (watched->isWidgetType() && !UnderAnOpenMenu(static_cast<QWidget *>(watched))) {
            const auto *w = static_cast<QWidget *>(watched);
            Report(w->isWindow() ? QString() : HintOf(w->parentWidget()));
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
