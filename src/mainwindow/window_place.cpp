#include "mainwindow/window_place.h"

#include "extmonitor/core/mon_window_geometry.h"
#include "platform/gui/first_exposure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <vector>

namespace {

// Runs the layout requests still waiting (captions changed since the last
// layout, say), so that the window has the size its layout asks for now. A
// window not shown yet gets no layout passes of its own: its layouts are run
// from the innermost out, so that a control's new least size reaches the
// window.
void SettleLayout(QWidget *window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!window->isVisible()) {
        const QList<QWidget *> inside = window->findChildren<QWidget *>();
        for (auto it = inside.crbegin(); it != inside.crend(); ++it)
            if (QLayout *layout = (*it)->layout()) {
                layout->invalidate();
                layout->activate();
            }
    }
    if (QLayout *layout = window->layout())
        layout->activate();
}

} // namespace

void ApplyWindowBounds(QWidget *window, const QRect &bounds)
{
    if (!window || bounds.width() <= 0 || bounds.height() <= 0)
        return;
    SettleLayout(window);
    window->setGeometry(bounds);
}

void FitWindowToScreen(QWidget *window)
{
    if (!window)
        return;
    SettleLayout(window);
    // The screens' work areas: a desktop's panels are no room for the
    // window. A window larger than the work area it goes to takes the work
    // area's size, as far as its layout lets it shrink.
    std::vector<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens.push_back(s->availableGeometry());
    const QRect outer = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(),
                         outer.right() - client.right(), outer.bottom() - client.bottom());
    QRect placed = outer;
    PlaceRectOnDisplays(placed, screens);
    if (placed == outer)
        return;
    window->setGeometry(placed.marginsRemoved(frame));
}

QSize LayoutNeed(QWidget *window)
{
    if (!window)
        return {};
    // Measured as shown: with the style's fonts and margins, which a window
    // not shown yet has only once it is polished.
    window->ensurePolished();
    SettleLayout(window);
    return window->sizeHint().expandedTo(window->minimumSizeHint());
}

WindowLayoutState TakeLayoutState(QWidget *window)
{
    if (!window)
        return {};
    const QSize need = LayoutNeed(window);
    return WindowLayoutState{need, window->size()};
}

void FollowLayoutNeed(QWidget *window, const WindowLayoutState &before)
{
    if (!window || window->isMaximized() || window->isFullScreen() || !before.Need.isValid())
        return;
    const QSize now = LayoutNeed(window);
    QSize size = window->size();
    // Only a side whose need changed, and that was no larger than the need
    // before (the layout, not the user, had made it so).
    if (now.width() != before.Need.width() && before.Size.width() <= before.Need.width())
        size.setWidth(now.width());
    if (now.height() != before.Need.height() && before.Size.height() <= before.Need.height())
        size.setHeight(now.height());
    size = size.expandedTo(window->minimumSizeHint());
    // A window not shown yet (the start-up's language) keeps its centre, so
    // that a centred window stays centred; a shown one keeps its place.
    QRect target(window->geometry().topLeft(), size);
    if (!window->isVisible())
        target.translate(-(size.width() - before.Size.width()) / 2, -(size.height() - before.Size.height()) / 2);
    if (target != window->geometry())
        window->setGeometry(target);
    // A window the layout widened may reach past its screen now.
    if (window->isVisible())
        FitWindowToScreen(window);
}

void FitOnScreenWhenExposed(QWidget *window)
{
    platform::RunWhenFirstExposed(window, [window] { FitWindowToScreen(window); });
}
