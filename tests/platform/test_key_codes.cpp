// The one way from a Qt key to the keys the controls act on.
#include "platform/key_codes.h"

#include <gtest/gtest.h>

namespace {

// Each row gives a Qt key, its modifiers and the Key that KeyFromQt must return. Ctrl makes a key
// only of C and V, with or without Shift. Ctrl+X, Alt+V, plain C, Alt, F5 and digits all give
// Key::None.
TEST(KeyCodes, EachQtKeyHasOneKeyAndCtrlMakesOnlyCAndVCharacters)
{
    struct Case {
        int qtKey;
        // Modifiers are in each row to show where they change nothing: Shift+Backtab is still Tab,
        // and Ctrl+Space is still Space.
        Qt::KeyboardModifiers modifiers;
        Key key;
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, Key::Tab},
        {Qt::Key_Backtab, Qt::ShiftModifier, Key::Tab},
        {Qt::Key_Return, Qt::NoModifier, Key::Enter},
        {Qt::Key_Enter, Qt::KeypadModifier, Key::Enter},
        {Qt::Key_Space, Qt::ControlModifier, Key::Space},
        {Qt::Key_PageUp, Qt::NoModifier, Key::PageUp},
        {Qt::Key_Down, Qt::ShiftModifier, Key::Down},
        {Qt::Key_Delete, Qt::NoModifier, Key::Delete},
        {Qt::Key_Shift, Qt::NoModifier, Key::Shift},
        {Qt::Key_Control, Qt::ShiftModifier, Key::Ctrl},
        {Qt::Key_Escape, Qt::NoModifier, Key::Escape},
        {Qt::Key_Backspace, Qt::NoModifier, Key::Backspace},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, Key::CtrlC},
        {Qt::Key_V, Qt::ControlModifier, Key::CtrlV},
        {Qt::Key_C, Qt::NoModifier, Key::None},
        {Qt::Key_V, Qt::AltModifier, Key::None},
        {Qt::Key_X, Qt::ControlModifier, Key::None},
        {Qt::Key_Alt, Qt::NoModifier, Key::None},
        {Qt::Key_F5, Qt::NoModifier, Key::None},
        {Qt::Key_5, Qt::NoModifier, Key::None},
    };
    // On a failure, the Qt key code is printed in hex so the row can be found.
    for (const Case &c : cases)
        EXPECT_EQ(platform::KeyFromQt(c.qtKey, c.modifiers), c.key) << std::hex << c.qtKey;
}

} // namespace
