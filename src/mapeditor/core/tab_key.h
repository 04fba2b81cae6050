// The keys as the map editor's views take them. KeyDown is given a key's
// number as its virtual key (the navigation keys, Tab, Enter, Space) or as
// its character (Ctrl+C, Backspace, Ctrl+V, Escape, and what is typed).
#pragma once

#include "platform/key_codes.h"

// Whether a virtual key is one of those that move about the table (Page Up
// to Down, Insert, Delete).
constexpr bool IsNavigationKey(int virtualKey)
{
    return (virtualKey >= KeyNumber(Key::PageUp) && virtualKey <= KeyNumber(Key::Down)) ||
           virtualKey == KeyNumber(Key::Insert) || virtualKey == KeyNumber(Key::Delete);
}

// The code the views are given for a key: a navigation key moved up a byte,
// so that it meets no character; Tab, Enter, Space and the control
// characters as they are. Any other code is the character typed.
constexpr int KeyCode(Key key)
{
    return IsNavigationKey(KeyNumber(key)) ? KeyNumber(key) * 256 : KeyNumber(key);
}
