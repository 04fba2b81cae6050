/*
 * Maps Qt key codes onto the Key table through one switch. Only the listed keys map, and C and V
 * count only with Control held, so typing those letters alone gives Key::None.
 */
#include "platform/key_codes.h"

namespace platform {

Key KeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_End: return Key::End;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Shift: return Key::Shift;
    case Qt::Key_Control: return Key::Ctrl;
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Escape: return Key::Escape;
    // Only the Control bit is tested, so Ctrl+Shift+C still gives Ctrl+C.
    case Qt::Key_C: return (modifiers & Qt::ControlModifier) ? Key::CtrlC : Key::None;
    case Qt::Key_V: return (modifiers & Qt::ControlModifier) ? Key::CtrlV : Key::None;
    default: return Key::None;
    }
}

} // namespace platform
