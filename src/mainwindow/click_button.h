// A tool button that knows the Shift, Ctrl and Alt state of the input that
// clicked it, as that input's own event carries it: the window system's
// idea of the keys may lag behind its events (on X11 it does).
#pragma once

#include <QToolButton>

class QKeyEvent;
class QMouseEvent;

class ClickModifierButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    // While the button's clicked() runs: the modifiers of the mouse release
    // or key that clicked it; none for a click that no event carries.
    Qt::KeyboardModifiers ClickModifiers() const { return modifiers_; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    Qt::KeyboardModifiers modifiers_;
};
