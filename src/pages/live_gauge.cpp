#include "pages/live_gauge.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionProgressBar>
#include <algorithm>

LiveGauge::LiveGauge(QWidget *parent) : QProgressBar(parent) {}

LiveGauge::Look LiveGauge::LookOf(const QStyleOptionProgressBar &option) const
{
    Look look;
    look.Size = option.rect.size();
    look.Ratio = devicePixelRatioF();
    look.State = option.state;
    look.Direction = option.direction;
    look.Palette = option.palette.cacheKey();
    look.Group = option.palette.currentColorGroup();
    look.Style = style();
    look.Minimum = option.minimum;
    look.Maximum = option.maximum;
    look.Inverted = option.invertedAppearance;
    look.BottomToTop = option.bottomToTop;
    look.Font = font();
    return look;
}

QImage LiveGauge::Blank() const
{
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    return image;
}

void LiveGauge::Paint(const QStyleOptionProgressBar &option, QImage &image, const QRegion &clip) const
{
    // The painter starts as a painter on the gauge would.
    QPainter painter(&image);
    painter.setClipRegion(clip);
    painter.setPen(palette().color(foregroundRole()));
    painter.setBrush(palette().brush(backgroundRole()));
    painter.setBackground(palette().brush(backgroundRole()));
    painter.setFont(font());
    painter.setLayoutDirection(layoutDirection());
    style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
}

void LiveGauge::Draw(const QStyleOptionProgressBar &option, QImage &image, const QRegion &area) const
{
    // The style sets clips of its own, which reach past the area: it draws
    // on a blank, and only the area is taken from there.
    QImage drawn = Blank();
    Paint(option, drawn, area);
    QPainter copy(&image);
    copy.setClipRegion(area);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    copy.drawImage(QPoint(0, 0), drawn);
}

QRegion LiveGauge::GroundOf(const QStyleOptionProgressBar &option) const
{
    // Drawn on black and on white: a pixel that comes out the same on both
    // covers its ground whole, one that differs lets it show.
    const QRegion all(rect());
    std::vector<bool> shows;
    int width = 0;
    for (int value : {option.minimum, option.maximum}) {
        QStyleOptionProgressBar at = option;
        at.progress = value;
        QImage grounds[2] = {Blank(), Blank()};
        grounds[1].fill(Qt::white);
        for (QImage &image : grounds)
            Paint(at, image, all);
        width = grounds[0].width();
        shows.resize(size_t(width));
        for (int y = 0; y < grounds[0].height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(grounds[0].constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(grounds[1].constScanLine(y));
            for (int x = 0; x < width; ++x)
                if (a[x] != b[x])
                    shows[size_t(x)] = true;
        }
    }
    const qreal ratio = devicePixelRatioF();
    QRegion ground;
    for (int x = 0; x < width; ++x)
        if (shows[size_t(x)])
            ground += QRectF(x / ratio, 0, 1 / ratio, height()).toAlignedRect();
    return ground;
}

void LiveGauge::paintEvent(QPaintEvent *event)
{
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // A busy gauge (no range) moves by itself; one with its text shows more
    // than its value.
    const bool keep = option.maximum > option.minimum && qint64(option.maximum) - option.minimum < kMostValues &&
                      !option.textVisible && option.progress >= option.minimum && option.progress <= option.maximum &&
                      option.rect == rect() && !option.rect.isEmpty();
    if (!keep) {
        QProgressBar::paintEvent(event);
        return;
    }
    const Look look = LookOf(option);
    auto it = std::find_if(looks_.begin(), looks_.end(), [&](const Pictures &p) { return p.Of == look; });
    if (it == looks_.end()) {
        if (looks_.size() >= kMostLooks)
            looks_.erase(looks_.begin());
        looks_.push_back(Pictures{look, GroundOf(option), std::vector<Picture>(size_t(option.maximum - option.minimum) + 1)});
        it = looks_.end() - 1;
    } else if (it != looks_.end() - 1) {
        std::rotate(it, it + 1, looks_.end());
        it = looks_.end() - 1;
    }
    const QRegion &area = event->region();
    if (area.intersects(it->Ground)) {
        QProgressBar::paintEvent(event);
        return;
    }
    Picture &picture = it->ByValue[size_t(option.progress - option.minimum)];
    if (picture.Image.isNull())
        picture.Image = Blank();
    const QRegion missing = area - picture.Drawn;
    if (!missing.isEmpty()) {
        Draw(option, picture.Image, missing);
        picture.Drawn += missing;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture.Image);
}
