// How well a drawn text reads: the contrast of two colours as the sRGB
// standard weighs their luminance (1 the same, 21 black on white), and the
// ground of a drawn area with the strongest contrast of any pixel on it,
// which is where its text is drawn.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace testsupport {

inline double Luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct DrawnText {
    QColor ground;            // the colour most pixels of the area have
    double textContrast = 0;  // the strongest contrast of a pixel against it
};

inline DrawnText LookAt(const QImage &image, QRect area)
{
    area &= image.rect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    DrawnText d{QColor(most)};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            d.textContrast = std::max(d.textContrast, Contrast(d.ground, QColor(image.pixel(x, y))));
    return d;
}

} // namespace testsupport
