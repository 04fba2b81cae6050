// The desktops the program meets besides the tests' light one: a dark
// palette (light texts on dark faces, as a dark theme gives them) and a
// large general font, each set for the application while a scope lives and
// taken back when it ends.
#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>

namespace testsupport {

// A dark desktop palette: every face and field dark, every text light.
inline QPalette DarkPalette()
{
    QPalette p;
    const QColor face(53, 53, 56), field(30, 30, 32), text(232, 232, 232), off(128, 128, 128);
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, face);
        p.setColor(g, QPalette::Button, face);
        p.setColor(g, QPalette::Base, field);
        p.setColor(g, QPalette::AlternateBase, face);
        p.setColor(g, QPalette::ToolTipBase, face);
        p.setColor(g, QPalette::WindowText, disabled ? off : text);
        p.setColor(g, QPalette::ButtonText, disabled ? off : text);
        p.setColor(g, QPalette::Text, disabled ? off : text);
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::BrightText, Qt::white);
        p.setColor(g, QPalette::PlaceholderText, off);
        p.setColor(g, QPalette::Light, QColor(80, 80, 84));
        p.setColor(g, QPalette::Midlight, QColor(66, 66, 70));
        p.setColor(g, QPalette::Mid, QColor(40, 40, 42));
        p.setColor(g, QPalette::Dark, QColor(25, 25, 26));
        p.setColor(g, QPalette::Shadow, Qt::black);
        p.setColor(g, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::Link, QColor(90, 160, 255));
    }
    return p;
}

// The application's palette while the scope lives.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette &palette) : before_(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(before_); }
    PaletteScope(const PaletteScope &) = delete;
    PaletteScope &operator=(const PaletteScope &) = delete;

private:
    QPalette before_;
};

// The application's general font at the given point size while the scope
// lives (16 points: a large system font).
class FontScope {
public:
    explicit FontScope(int pointSize) : before_(QApplication::font())
    {
        QFont large = before_;
        large.setPointSize(pointSize);
        QApplication::setFont(large);
    }
    ~FontScope() { QApplication::setFont(before_); }
    FontScope(const FontScope &) = delete;
    FontScope &operator=(const FontScope &) = delete;

private:
    QFont before_;
};

} // namespace testsupport
