/*
 * Gives a control a ground colour by writing palette roles onto a copy of the palette it had
 * before its first call, which two dynamic properties keep so that later calls never build on an
 * earlier colour. Passing the control's default ground puts that palette back instead.
 */
#include "platform/gui/ground_colour.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace platform {
namespace {

constexpr char kSavedPalette[] = "groundSavedPalette";
constexpr char kHadPalette[] = "groundHadPalette";

// Halfway between two colours: a disabled control's text on its ground.
QColor Between(const QColor &a, const QColor &b)
{
    // Each channel is halved with integer division, so black and white give (127, 127, 127).
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

void SetText(QPalette &pal, QPalette::ColorRole role, const QColor &text, const QColor &ground)
{
    pal.setColor(QPalette::Active, role, text);
    pal.setColor(QPalette::Inactive, role, text);
    pal.setColor(QPalette::Disabled, role, Between(text, ground));
}

} // namespace

void SetGroundColour(QWidget *control, TColor ground)
{
    if (!control)
        return;
    const bool edit = qobject_cast<QLineEdit *>(control) != nullptr;
    // The palette the control had before its first colour of its own.
    if (!control->property(kHadPalette).isValid()) {
        const bool own = control->testAttribute(Qt::WA_SetPalette);
        control->setProperty(kHadPalette, own);
        control->setProperty(kSavedPalette, own ? control->palette() : QPalette());
    }
    const bool hadPalette = control->property(kHadPalette).toBool();
    const QPalette saved = control->property(kSavedPalette).value<QPalette>();
    if (ground == (edit ? tc::clWindow : tc::clBtnFace)) {
        control->setPalette(saved);
        // Clearing the attribute lets the parent's palette reach the control again.
        if (!hadPalette)
            control->setAttribute(Qt::WA_SetPalette, false);
        if (!edit)
            control->setAutoFillBackground(false);
        return;
    }
    // Only the roles set here are the control's own; the others follow its
    // parent.
    QPalette pal = saved;
    const QColor g = ToQColor(ground);
    const QColor text = TextColourOn(g);
    if (edit) {
        pal.setColor(QPalette::Base, g);
        SetText(pal, QPalette::Text, text, g);
    } else {
        pal.setColor(QPalette::Window, g);
        SetText(pal, QPalette::WindowText, text, g);
        // A label keeps its Button roles from the saved palette.
        if (!qobject_cast<QLabel *>(control)) {
            pal.setColor(QPalette::Button, g);
            SetText(pal, QPalette::ButtonText, text, g);
        }
        // Without auto fill, the Window role would not paint the ground.
        control->setAutoFillBackground(true);
    }
    control->setPalette(pal);
}

} // namespace platform
