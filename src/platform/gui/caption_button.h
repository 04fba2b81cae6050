// A push button that asks a layout for room for its caption with the
// style's margin to the frame on either side (a push button's own size hint
// gives the caption half of it).
#pragma once

#include <QPushButton>

namespace platform {

class CaptionButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override;
};

} // namespace platform
