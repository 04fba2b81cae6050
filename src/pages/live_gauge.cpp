#include "pages/live_gauge.h"

#include "pages/live_display.h"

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

QImage LiveGauge::Blank(QSize size) const
{
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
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

QImage LiveGauge::GrooveOf(const QStyleOptionProgressBar &option) const
{
    // The style the program draws with draws a progress bar as its groove
    // and then its contents; another may draw it otherwise.
    if (qstrcmp(style()->metaObject()->className(), "QFusionStyle") != 0)
        return QImage();
    QImage groove = Blank(size());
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
        QImage grounds[2] = {Blank(size()), Blank(size())};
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
        Pictures made;
        made.Of = look;
        made.Ground = GroundOf(option);
        made.Groove = GrooveOf(option);
        made.ByValue.resize(size_t(option.maximum - option.minimum) + 1);
        looks_.push_back(std::move(made));
    } else if (it != looks_.end() - 1) {
        std::rotate(it, it + 1, looks_.end());
    }
    return looks_.back();
}

void LiveGauge::DrawWhere(const Pictures &look, const QStyleOptionProgressBar &option, Picture &picture,
                          const QRect &part, const QRegion &area) const
{
    if (picture.Image.isNull()) {
        picture.Image = Blank(part.size());
        picture.At = part.topLeft();
    }
    const QRegion missing = (area & part) - picture.Drawn;
    if (missing.isEmpty())
        return;
    // The style sets clips of its own, which reach past the area: it draws
    // on a picture of its own, and only the area is taken from there. The
    // groove is the same at every value: the bar is drawn into a copy of it.
    QImage drawn = look.Groove.isNull() ? Blank(size()) : look.Groove;
    Paint(option, look.Groove.isNull() ? Part::Whole : Part::Contents, drawn, missing);
    QPainter copy(&picture.Image);
    copy.translate(-picture.At);
    copy.setClipRegion(missing);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    copy.drawImage(QPoint(0, 0), drawn);
    picture.Drawn += missing;
}

QRect LiveGauge::KeptOf(int value) const
{
    return GaugeChangeArea(*this, value, value) & rect();
}

void LiveGauge::Show(Pictures &look, const QStyleOptionProgressBar &option, const QRegion &area, QPainter &onto)
{
    const QRect kept = KeptOf(option.progress);
    Picture &at = look.ByValue[size_t(option.progress - option.minimum)];
    DrawWhere(look, option, at, kept, area);
    // Left of the kept columns the bar runs on as at the greatest value,
    // right of them the groove is empty as at the least.
    const QRect all = rect();
    const QRect left(QPoint(all.left(), all.top()), QPoint(kept.left() - 1, all.bottom()));
    const QRect right(QPoint(kept.right() + 1, all.top()), all.bottomRight());
    QStyleOptionProgressBar end = option;
    end.progress = option.maximum;
    if (!left.isEmpty() && area.intersects(left))
        DrawWhere(look, end, look.Greatest, all, area & left);
    end.progress = option.minimum;
    if (!right.isEmpty() && area.intersects(right))
        DrawWhere(look, end, look.Least, all, area & right);
    for (const auto &[part, picture] : {std::pair{kept, &at}, std::pair{left, &look.Greatest}, std::pair{right, &look.Least}}) {
        if (part.isEmpty() || !area.intersects(part))
            continue;
        onto.setClipRegion(area & part);
        onto.drawImage(picture->At, picture->Image);
    }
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
    if (look.Ahead < look.ByValue.size() && !ahead_.isActive())
        ahead_.start(0, this);
    const QRegion &area = event->region();
    if (area.intersects(look.Ground)) {
        QProgressBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    Show(look, option, area, painter);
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
    // The least and the greatest value whole first, then the columns
    // round the bar's end of each value.
    const QRegion all = QRegion(rect()) - look.Ground;
    QStyleOptionProgressBar end = option;
    end.progress = option.maximum;
    DrawWhere(look, end, look.Greatest, rect(), all);
    end.progress = option.minimum;
    DrawWhere(look, end, look.Least, rect(), all);
    constexpr int kEachTime = 4;
    for (int n = 0; n < kEachTime && look.Ahead < look.ByValue.size(); ++look.Ahead, ++n) {
        option.progress = option.minimum + int(look.Ahead);
        const QRect kept = KeptOf(option.progress);
        DrawWhere(look, option, look.ByValue[look.Ahead], kept, all & kept);
    }
    if (look.Ahead >= look.ByValue.size())
        ahead_.stop();
}
