#include "platform/gui/caption_button.h"

#include "platform/gui/fit_controls.h"

#include <algorithm>

namespace platform {

QSize CaptionButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    if (!text().isEmpty()) {
        // The room the caption needs at the button's present size, as wide
        // as it stays at any size.
        hint.setWidth(std::max(hint.width(), TextRoom(this).width()));
    }
    return hint;
}

} // namespace platform
