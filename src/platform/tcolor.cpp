#include "platform/tcolor.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace platform {

QColor ToQColor(TColor c)
{
    if ((c & 0xFF000000u) == 0xFF000000u) {
        const QPalette pal = LightPalette();
        switch (c & 0xFFu) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x08: return pal.color(QPalette::Text);
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x0F: return pal.color(QPalette::Button);
        case 0x10: return pal.color(QPalette::Dark);
        case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x14: return pal.color(QPalette::Light);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor FromQColor(const QColor &c)
{
    return RGBToTColor(c.red(), c.green(), c.blue());
}

namespace {

// The relative luminance of a colour, as the sRGB standard weighs its
// channels (0 black, 1 white).
double Luminance(const QColor &c)
{
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

bool IsLightPalette(const QPalette &palette)
{
    return Luminance(palette.color(QPalette::Window)) > Luminance(palette.color(QPalette::WindowText));
}

QPalette LightPalette()
{
    const QPalette app = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    if (IsLightPalette(app))
        return app;
    // The face of a light desktop, black texts on it, white fields.
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    light.setColor(QPalette::HighlightedText, Qt::white);
    light.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    light.setColor(QPalette::ToolTipText, Qt::black);
    light.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    return light;
}

QColor TextColourOn(const QColor &ground)
{
    // The contrast of black with a ground is (L + 0.05) / 0.05, that of
    // white 1.05 / (L + 0.05); they are equal where L is about 0.179.
    const double l = Luminance(ground);
    return (l + 0.05) * (l + 0.05) > 0.05 * 1.05 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace platform
