#include "mainwindow/click_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Holds the modifiers for the time the event is handled (clicked() is
// emitted from inside it), then forgets them.
class HeldFor {
public:
    HeldFor(Qt::KeyboardModifiers &slot, Qt::KeyboardModifiers modifiers) : slot_(slot) { slot_ = modifiers; }
    ~HeldFor() { slot_ = Qt::NoModifier; }
    HeldFor(const HeldFor &) = delete;
    HeldFor &operator=(const HeldFor &) = delete;

private:
    Qt::KeyboardModifiers &slot_;
};

} // namespace

void ClickModifierButton::mouseReleaseEvent(QMouseEvent *event)
{
    HeldFor held(modifiers_, event->modifiers());
    QToolButton::mouseReleaseEvent(event);
}

void ClickModifierButton::keyPressEvent(QKeyEvent *event)
{
    HeldFor held(modifiers_, event->modifiers());
    QToolButton::keyPressEvent(event);
}

void ClickModifierButton::keyReleaseEvent(QKeyEvent *event)
{
    HeldFor held(modifiers_, event->modifiers());
    QToolButton::keyReleaseEvent(event);
}
