#include "pages/live_gauge.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionProgressBar>
#include <QTimerEvent>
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

void LiveGauge::Paint(const QStyleOptionProgressBar &option, Part part, QImage &image, const QRegion &clip) const
{
    // The painter starts as a painter on the gauge would.
    QPainter painter(&image);
    painter.setClipRegion(clip);
    painter.setPen(palette().color(foregroundRole()));
    painter.setBrush(palette().brush(backgroundRole()));
    painter.setBackground(palette().brush(backgroundRole()));
    painter.setFont(font());
    painter.setLayoutDirection(layoutDirection());
    if (part == Part::Whole) {
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        return;
    }
    // The parts as the whole is drawn of them: the groove, then the bar in it.
    QStyleOptionProgressBar sub = option;
    const bool groove = part == Part::Groove;
    sub.rect = style()->subElementRect(groove ? QStyle::SE_ProgressBarGroove : QStyle::SE_ProgressBarContents, &option, this);
    style()->drawControl(groove ? QStyle::CE_ProgressBarGroove : QStyle::CE_ProgressBarContents, &sub, &painter, this);
}

void LiveGauge::Draw(const Pictures &look, const QStyleOptionProgressBar &option, QImage &image, const QRegion &area) const
{
    // The style sets clips of its own, which reach past the area: it draws
    // on a picture of its own, and only the area is taken from there. The
    // groove is the same at every value: the bar is drawn into a copy of it.
    QImage drawn = look.Groove.isNull() ? Blank() : look.Groove;
    Paint(option, look.Groove.isNull() ? Part::Whole : Part::Contents, drawn, area);
    QPainter copy(&image);
    copy.setClipRegion(area);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    copy.drawImage(QPoint(0, 0), drawn);
}

QImage LiveGauge::GrooveOf(const QStyleOptionProgressBar &option) const
{
    // The style the program draws with draws a progress bar as its groove
    // and then its contents; another may draw it otherwise.
    if (qstrcmp(style()->metaObject()->className(), "QFusionStyle") != 0)
        return QImage();
    QImage groove = Blank();
    Paint(option, Part::Groove, groove, QRegion(rect()));
    return groove;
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
            Paint(at, Part::Whole, image, all);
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

bool LiveGauge::Keeps(const QStyleOptionProgressBar &option) const
{
    // A busy gauge (no range) moves by itself; one with its text shows more
    // than its value.
    return option.maximum > option.minimum && qint64(option.maximum) - option.minimum < kMostValues &&
           !option.textVisible && option.progress >= option.minimum && option.progress <= option.maximum &&
           option.rect == rect() && !option.rect.isEmpty();
}

LiveGauge::Pictures &LiveGauge::PicturesOf(const QStyleOptionProgressBar &option)
{
    const Look look = LookOf(option);
    auto it = std::find_if(looks_.begin(), looks_.end(), [&](const Pictures &p) { return p.Of == look; });
    if (it == looks_.end()) {
        if (looks_.size() >= kMostLooks)
            looks_.erase(looks_.begin());
        looks_.push_back(Pictures{look, GroundOf(option), GrooveOf(option),
                                  std::vector<Picture>(size_t(option.maximum - option.minimum) + 1), 0});
    } else if (it != looks_.end() - 1) {
        std::rotate(it, it + 1, looks_.end());
    }
    return looks_.back();
}

void LiveGauge::paintEvent(QPaintEvent *event)
{
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    if (!Keeps(option)) {
        QProgressBar::paintEvent(event);
        return;
    }
    Pictures &look = PicturesOf(option);
    // The pictures of the other values are drawn ahead, a few at a time
    // while nothing else waits, so that a value met for the first time is
    // copied too.
    if (look.Ahead < look.ByValue.size() && !ahead_.isActive())
        ahead_.start(0, this);
    const QRegion &area = event->region();
    if (area.intersects(look.Ground)) {
        QProgressBar::paintEvent(event);
        return;
    }
    Picture &picture = look.ByValue[size_t(option.progress - option.minimum)];
    DrawWhere(look, option, picture, area);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture.Image);
}

void LiveGauge::DrawWhere(const Pictures &look, const QStyleOptionProgressBar &option, Picture &picture,
                          const QRegion &area) const
{
    if (picture.Image.isNull())
        picture.Image = Blank();
    const QRegion missing = area - picture.Drawn;
    if (missing.isEmpty())
        return;
    Draw(look, option, picture.Image, missing);
    picture.Drawn += missing;
}

void LiveGauge::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != ahead_.timerId()) {
        QProgressBar::timerEvent(event);
        return;
    }
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // Only for the look the gauge shows now, and while it is shown.
    if (!isVisible() || !Keeps(option) || looks_.empty() || !(looks_.back().Of == LookOf(option))) {
        ahead_.stop();
        return;
    }
    Pictures &look = looks_.back();
    const QRegion all = QRegion(rect()) - look.Ground;
    constexpr int kEachTime = 4;
    for (int n = 0; n < kEachTime && look.Ahead < look.ByValue.size(); ++look.Ahead) {
        Picture &picture = look.ByValue[look.Ahead];
        if (!(all - picture.Drawn).isEmpty()) {
            option.progress = option.minimum + int(look.Ahead);
            DrawWhere(look, option, picture, all);
            ++n;
        }
    }
    if (look.Ahead >= look.ByValue.size())
        ahead_.stop();
}
