// The keys the controls act on, one table for the map editor, the pages, the
// external monitor and its live-value picker, and the one way from a Qt key
// to them. The numbers are those of the Windows virtual keys (the
// navigation keys, Tab, Enter, Space, Shift, Ctrl) or, for Ctrl+C, Ctrl+V,
// Backspace and Escape, the control character typed; the map editor's
// KeyDown and its tests take them as numbers.
#pragma once

#include <Qt>

enum class Key : int {
    None = 0,
    CtrlC = 3,     // character
    Backspace = 8, // character
    Tab = 9,
    Enter = 13,
    Shift = 16,
    Ctrl = 17,
    CtrlV = 22,  // character
    Escape = 27, // character
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
};

// The number of a key, as a virtual key or a character.
constexpr int KeyNumber(Key key)
{
    return static_cast<int>(key);
}

namespace platform {

// The key of a Qt key pressed with these modifiers: Tab and Shift+Tab (Qt's
// Backtab) are Tab, Return and the keypad's Enter are Enter, C and V with
// Ctrl held are Ctrl+C and Ctrl+V; Key::None for any other key. Each control
// takes the keys it acts on and leaves the rest.
Key KeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace platform
