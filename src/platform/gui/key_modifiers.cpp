/*
 * Works out the modifiers after a key event by applying the pressed or released modifier key to
 * the state the event reports.
 */
#include "platform/gui/key_modifiers.h"

#include <QKeyEvent>

namespace platform {

Qt::KeyboardModifiers ModifiersAfter(const QKeyEvent &event)
{
    Qt::KeyboardModifiers m = event.modifiers();
    Qt::KeyboardModifier own = Qt::NoModifier;
    if (event.key() == Qt::Key_Shift)
        own = Qt::ShiftModifier;
    else if (event.key() == Qt::Key_Control)
        own = Qt::ControlModifier;
    else if (event.key() == Qt::Key_Alt)
        own = Qt::AltModifier;
    if (own != Qt::NoModifier)
        m.setFlag(own, event.type() == QEvent::KeyPress);
    return m;
}

} // namespace platform
