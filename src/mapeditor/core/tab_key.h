// The keys the map editor control handles, numbered as its key dispatch
// takes them: a virtual key (the navigation keys, Tab, Enter, Space) or a
// control character (Ctrl+C, Backspace, Ctrl+V, Escape).
#pragma once

enum class TabKey : int {
    None = 0,
    CtrlC = 3,     // character
    Backspace = 8, // character
    Tab = 9,
    Enter = 13,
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

// The number KeyDown takes for a key, as its virtual key or its character.
constexpr int KeyNumber(TabKey key)
{
    return static_cast<int>(key);
}

// Whether a virtual key is one of those that move about the table (Page Up
// to Down, Insert, Delete).
constexpr bool IsNavigationKey(int virtualKey)
{
    return (virtualKey >= KeyNumber(TabKey::PageUp) && virtualKey <= KeyNumber(TabKey::Down)) ||
           virtualKey == KeyNumber(TabKey::Insert) || virtualKey == KeyNumber(TabKey::Delete);
}

// The code the views are given for a key: a navigation key moved up a byte,
// so that it meets no character; Tab, Enter, Space and the control
// characters as they are. Any other code is the character typed.
constexpr int KeyCode(TabKey key)
{
    return IsNavigationKey(KeyNumber(key)) ? KeyNumber(key) * 256 : KeyNumber(key);
}
