// Texts that come from the user (a file's name, a bike's name) shown as they
// stand where Qt reads marks in a text: an '&' in a menu item's or a
// button's caption marks its accelerator letter, a "[*]" in a window's
// caption stands for the mark of unsaved changes.
#pragma once

#include <QString>

namespace platform {

// The caption for a menu item or a button that shows text as it stands:
// every '&' doubled, so that none marks a letter.
QString MenuTextAsIs(const QString &text);

// The window caption that shows text as it stands: every "[*]" doubled, so
// that none is taken for the place of the changed mark.
QString CaptionAsIs(const QString &text);

} // namespace platform
