#include "platform/tcanvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <climits>
#include <cmath>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

QFont MakeFont(const QString &family, int points, bool bold, bool italic)
{
    QFont f(family.isEmpty() ? QStringLiteral("DejaVu Sans Condensed") : family);
    f.setPixelSize(TCanvas::PointsToPixels(points));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// An opaque colour as a 32-bit picture stores it, alpha 255, in each of the
// three formats.
QRgb StoredRgb(TColor colour)
{
    return 0xFF000000u | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
}

// An opaque colour at a share of a pixel (0 to 255) over a 32-bit pixel, as
// the painter blends a glyph or a premultiplied picture: the colour times the
// share, over the pixel times what is left.
uint ByteMul(uint x, uint a)
{
    uint t = (x & 0xFF00FFu) * a;
    t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    x = ((x >> 8) & 0xFF00FFu) * a;
    x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return x | t;
}

QRgb Over(QRgb pixel, QRgb colour, uint share)
{
    const uint s = ByteMul(colour, share);
    return s + ByteMul(pixel, 255u - qAlpha(s));
}

// The face a text's glyphs take their pixels from: the font at its size,
// smoothed in grey, each outline fitted to the pixel rows only. The font's
// own fitting, which the layout keeps, puts some dots onto their stems (a
// bold i at 12 pixels reads as an l); the places of the glyphs stay those of
// the font as it is measured.
QRawFont GlyphFace(const QFont &font)
{
    QFont face = font;
    face.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    face.setHintingPreference(QFont::PreferVerticalHinting);
    return QRawFont::fromFont(face);
}

// The letters with a mark over a letter under them, with that letter: i and
// j over their dotless forms, and each letter of the Latin ranges made of a
// letter and one mark above it (a dot, a diaeresis, an accent, a ring, a
// caron), but for the carons that stand beside a tall letter as an
// apostrophe (ď, ť, ľ, Ľ).
const std::vector<std::pair<QChar, QChar>> &MarkedLetters()
{
    static const std::vector<std::pair<QChar, QChar>> letters = [] {
        constexpr char16_t kDotlessI = 0x0131, kDotlessJ = 0x0237, kCaron = 0x030C;
        std::vector<std::pair<QChar, QChar>> out{{QChar(u'i'), QChar(kDotlessI)}, {QChar(u'j'), QChar(kDotlessJ)}};
        for (char16_t c = 0x00C0; c < 0x0250; ++c) {
            const QString parts = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            if (parts.size() != 2 || parts[1].combiningClass() != 230)
                continue;
            if (parts[1] == QChar(kCaron) && QStringLiteral("dtlL").contains(parts[0]))
                continue;
            const QChar base = parts[0] == u'i' ? QChar(kDotlessI) : parts[0] == u'j' ? QChar(kDotlessJ) : parts[0];
            out.emplace_back(QChar(c), base);
        }
        return out;
    }();
    return letters;
}

// A marked letter drawn with its mark clear of the letter under it: the
// shares it covers (black in a premultiplied picture) and where that
// picture's top left lies from the glyph's place on the baseline.
struct ClearedGlyph {
    QImage Cover;
    QPoint Offset;
};

// One glyph of a face in black on a clear picture of the pixels room round
// its origin, the glyph moved right by shift (a fraction of a pixel).
QImage GlyphCover(const QRawFont &face, quint32 glyph, const QRect &room, double shift)
{
    QImage cover(room.size(), QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(shift, 0)});
    QPainter p(&cover);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::black);
    p.drawGlyphRun(QPointF(-room.topLeft()), run);
    return cover;
}

// Whether a glyph's picture has ink on its edge (its room was too small).
bool InkOnEdge(const QImage &cover)
{
    const int w = cover.width(), h = cover.height();
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(cover.constScanLine(y));
        if (y == 0 || y == h - 1) {
            if (std::any_of(line, line + w, [](QRgb p) { return qAlpha(p) != 0; }))
                return true;
        } else if (qAlpha(line[0]) != 0 || qAlpha(line[w - 1]) != 0) {
            return true;
        }
    }
    return false;
}

// The most a glyph covers of a pixel in row y of its picture.
int RowInk(const QImage &cover, int y)
{
    const auto *line = reinterpret_cast<const QRgb *>(cover.constScanLine(y));
    int most = 0;
    for (int x = 0; x < cover.width(); ++x)
        most = std::max(most, qAlpha(line[x]));
    return most;
}

// The glyphs of one face at one size as the canvas draws them.
class FaceGlyphs {
public:
    explicit FaceGlyphs(const QFont &font) : face_(GlyphFace(font))
    {
        em_ = std::max(1, int(std::ceil(face_.pixelSize())));
        // Larger, a stem is several pixels wide and a dot rows away from
        // its letter: the glyphs are drawn as the face gives them.
        fitted_ = face_.isValid() && em_ <= kFittedUpTo;
        if (!fitted_)
            return;
        for (const auto &[letter, base] : MarkedLetters()) {
            const QList<quint32> glyphs = face_.glyphIndexesForString(QString(letter) + base);
            if (glyphs.size() == 2 && glyphs[0] != 0 && glyphs[1] != 0 && glyphs[0] != glyphs[1])
                bases_.emplace(glyphs[0], glyphs[1]);
        }
    }

    const QRawFont &Face() const { return face_; }

    // How far right of its place a glyph is drawn: of the quarter pixels
    // from half a pixel left up to a quarter right, the one at which its
    // pixels are the sharpest (its ink in the fewest pixels), where that
    // sharpens it by a fifth or more, else its place. A thin stem so falls
    // on one column of pixels rather than on two half-covered ones; a round
    // letter, which no shift sharpens much, stays where the layout puts it.
    double Shift(quint32 glyph)
    {
        if (!fitted_)
            return 0.0;
        auto it = shifts_.find(glyph);
        if (it != shifts_.end())
            return it->second;
        const QRect room = RoomOf({glyph});
        const auto sharpness = [&](double shift) {
            const QImage cover = GlyphCover(face_, glyph, room, shift);
            long long sum = 0;
            for (int y = 0; y < cover.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(cover.constScanLine(y));
                for (int x = 0; x < cover.width(); ++x)
                    sum += (long long)qAlpha(line[x]) * qAlpha(line[x]);
            }
            return sum;
        };
        const long long atPlace = sharpness(0.0);
        double best = 0.0;
        long long sharpest = atPlace;
        for (const double shift : {0.25, -0.25, -0.5}) {
            const long long s = sharpness(shift);
            if (s > sharpest) {
                sharpest = s;
                best = shift;
            }
        }
        if (sharpest * 5 < atPlace * 6)
            best = 0.0;
        shifts_.emplace(glyph, best);
        return best;
    }

    // The glyph drawn with its mark cleared (at its shift); null for one
    // drawn as it is.
    const ClearedGlyph *Cleared(quint32 glyph)
    {
        const auto base = bases_.find(glyph);
        if (base == bases_.end())
            return nullptr;
        auto it = cleared_.find(glyph);
        if (it == cleared_.end())
            it = cleared_.emplace(glyph, ClearMarks(glyph, base->second)).first;
        return it->second ? &*it->second : nullptr;
    }

    static constexpr int kFittedUpTo = 200; // pixels to the em

private:
    // The pixels round the origin that the glyphs take, with a margin for
    // a shift and a mark moved up; four ems all round where the face's
    // measure of a glyph falls short of its ink.
    QRect RoomOf(std::initializer_list<quint32> glyphs, bool whole = false) const
    {
        if (whole)
            return QRect(-em_ - 4, -2 * em_ - 4, 4 * em_ + 8, 4 * em_ + 8);
        QRect room;
        for (const quint32 glyph : glyphs)
            room |= face_.boundingRect(glyph).toAlignedRect();
        const int margin = 3 + em_ / 8;
        room.adjust(-margin, -margin, margin, margin);
        for (const quint32 glyph : glyphs)
            if (InkOnEdge(GlyphCover(face_, glyph, room, 0.0)))
                return RoomOf(glyphs, true);
        return room;
    }

    // The letter glyph with the rows of its mark kept clear of the base
    // glyph under it, none where a clear row already parts them. The mark
    // is what the letter covers above the base's top row; where no row of
    // the ground parts it from the base, its lowest row goes, unless that
    // row is its darkest (a dot one row high, or a mark that sits on the
    // base): then it moves one row up. The base's rows are the base glyph's
    // own.
    std::optional<ClearedGlyph> ClearMarks(quint32 letter, quint32 base)
    {
        const double shift = Shift(letter);
        const QRect room = RoomOf({letter, base});
        const QImage whole = GlyphCover(face_, letter, room, shift);
        const QImage under = GlyphCover(face_, base, room, shift);
        const int rows = room.height();
        int top = 0; // the base's top row
        while (top < rows && RowInk(under, top) == 0)
            ++top;
        int markTop = 0;
        while (markTop < top && RowInk(whole, markTop) == 0)
            ++markTop;
        if (top == rows || markTop >= top)
            return std::nullopt;
        int darkest = markTop;
        for (int y = markTop; y < top; ++y) {
            const int ink = RowInk(whole, y);
            if (ink == 0)
                return std::nullopt; // a clear row parts them
            if (ink > RowInk(whole, darkest))
                darkest = y;
        }
        const bool lift = darkest == top - 1;
        QImage cleared(room.size(), QImage::Format_ARGB32_Premultiplied);
        cleared.fill(Qt::transparent);
        const size_t bytes = size_t(room.width()) * 4;
        for (int y = markTop; y < top - (lift ? 0 : 1); ++y)
            std::memcpy(cleared.scanLine(lift ? y - 1 : y), whole.constScanLine(y), bytes);
        for (int y = top; y < rows; ++y)
            std::memcpy(cleared.scanLine(y), under.constScanLine(y), bytes);
        QRect box;
        for (int y = 0; y < rows; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(cleared.constScanLine(y));
            for (int x = 0; x < room.width(); ++x)
                if (qAlpha(line[x]) != 0)
                    box |= QRect(x, y, 1, 1);
        }
        return ClearedGlyph{cleared.copy(box), box.topLeft() + room.topLeft()};
    }

    QRawFont face_;
    int em_ = 1;
    bool fitted_ = false;
    std::map<quint32, quint32> bases_;
    std::map<quint32, double> shifts_;
    std::map<quint32, std::optional<ClearedGlyph>> cleared_;
};

FaceGlyphs &FaceGlyphsOf(const QFont &font)
{
    // A few fonts and sizes come again and again; the store starts afresh
    // should many pile up.
    static std::map<QString, FaceGlyphs> faces;
    QString key = font.key();
    auto it = faces.find(key);
    if (it == faces.end()) {
        if (faces.size() >= 256)
            faces.clear();
        it = faces.emplace(std::move(key), FaceGlyphs(font)).first;
    }
    return it->second;
}

// A premultiplied picture of a glyph's shares in an opaque colour.
QImage Coloured(const QImage &cover, QRgb colour)
{
    QImage out(cover.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < cover.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(cover.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < cover.width(); ++x)
            to[x] = ByteMul(colour, uint(qAlpha(from[x])));
    }
    return out;
}

// Draws a text in font with its baseline starting at origin, in the pen's
// colour (colour, opaque, for the marked letters drawn cleared): each glyph
// where the font lays it out, its pixels from the glyph face, the marked
// letters with their marks cleared. Glyphs that another face stands in for
// come from that face as it is.
void DrawGlyphs(QPainter &p, const QFont &font, const QString &text, QPoint origin, QRgb colour)
{
    // One line, as the font measures it: a line or paragraph separator
    // breaks none.
    QString oneLine = text;
    oneLine.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
    QTextLayout layout(oneLine, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    FaceGlyphs &faceGlyphs = FaceGlyphsOf(font);
    const QRawFont &face = faceGlyphs.Face();
    for (QGlyphRun run : line.glyphRuns()) {
        QList<QPointF> places = run.positions();
        for (QPointF &q : places)
            q.ry() -= line.ascent();
        const QRawFont own = run.rawFont();
        const bool ours = face.isValid() && own.familyName() == face.familyName() &&
                          own.styleName() == face.styleName() && own.pixelSize() == face.pixelSize();
        if (!ours) {
            run.setPositions(places);
            p.drawGlyphRun(QPointF(origin), run);
            continue;
        }
        const QList<quint32> glyphs = run.glyphIndexes();
        QList<quint32> plain;
        QList<QPointF> plainPlaces;
        std::vector<std::pair<const ClearedGlyph *, QPointF>> cleared;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (const ClearedGlyph *c = faceGlyphs.Cleared(glyphs[i])) {
                cleared.emplace_back(c, places[i]);
            } else {
                plain.append(glyphs[i]);
                plainPlaces.append(places[i] + QPointF(faceGlyphs.Shift(glyphs[i]), 0));
            }
        }
        run.setRawFont(face);
        run.setGlyphIndexes(plain);
        run.setPositions(plainPlaces);
        if (!plain.isEmpty())
            p.drawGlyphRun(QPointF(origin), run);
        for (const auto &[c, at] : cleared) {
            const QPoint place(origin.x() + int(std::floor(at.x() + 0.5)), origin.y() + int(std::floor(at.y() + 0.5)));
            p.drawImage(place + c->Offset, colour == 0xFF000000u ? c->Cover : Coloured(c->Cover, colour));
        }
    }
}

// On and off runs of the two broken pen styles, in pixels.
constexpr int kDotOn = 3, kDotOff = 3;
constexpr int kDashOn = 18, kDashOff = 6;

// A pen's pattern: the pixels drawn of each period (a solid pen's 1 of 1).
struct PenPattern {
    int on = 1;
    int period = 1;
};

PenPattern PatternOf(TCanvas::PenStyle style)
{
    if (style == TCanvas::PenStyle::Dot)
        return {kDotOn, kDotOn + kDotOff};
    if (style == TCanvas::PenStyle::Dash)
        return {kDashOn, kDashOn + kDashOff};
    return {};
}

// A one-pixel line as Bresenham walks it from its start: pixel k (0 to
// Length()) lies k steps from the start along the longer axis and
// floor((2 k S + L) / (2 L)) steps along the shorter one, L and S being the
// line's extents along the two (a tie takes the step). So any stretch of it
// is found and walked without walking what lies before. In 64 bits: the ends
// may lie anywhere an int reaches.
class LineWalk {
public:
    LineWalk(QPoint from, QPoint to)
    {
        const int64_t dx = int64_t(to.x()) - from.x(), dy = int64_t(to.y()) - from.y();
        xMajor_ = std::abs(dx) >= std::abs(dy);
        const int64_t along = xMajor_ ? dx : dy, across = xMajor_ ? dy : dx;
        a0_ = xMajor_ ? from.x() : from.y();
        b0_ = xMajor_ ? from.y() : from.x();
        sa_ = along < 0 ? -1 : 1;
        sb_ = across < 0 ? -1 : 1;
        long_ = uint64_t(std::abs(along));
        short_ = uint64_t(std::abs(across));
    }

    uint64_t Length() const { return long_; }

    // The first and the last of pixels 0 .. last that lie inside the
    // rectangle (edges included), none when no pixel does.
    std::optional<std::pair<uint64_t, uint64_t>> Inside(int64_t left, int64_t top, int64_t right, int64_t bottom,
                                                        uint64_t last) const
    {
        const int64_t aLo = xMajor_ ? left : top, aHi = xMajor_ ? right : bottom;
        const int64_t bLo = xMajor_ ? top : left, bHi = xMajor_ ? bottom : right;
        int64_t first = std::max<int64_t>(sa_ > 0 ? aLo - a0_ : a0_ - aHi, 0);
        int64_t end = std::min<int64_t>(sa_ > 0 ? aHi - a0_ : a0_ - aLo, int64_t(last));
        const int64_t stepsLo = sb_ > 0 ? bLo - b0_ : b0_ - bHi;
        const int64_t stepsHi = sb_ > 0 ? bHi - b0_ : b0_ - bLo;
        if (stepsHi < 0 || stepsLo > int64_t(short_))
            return std::nullopt;
        if (stepsLo > 0)
            first = std::max(first, int64_t(FirstWith(uint64_t(stepsLo))));
        if (stepsHi < int64_t(short_))
            end = std::min(end, int64_t(FirstWith(uint64_t(stepsHi) + 1)) - 1);
        if (first > end)
            return std::nullopt;
        return std::pair(uint64_t(first), uint64_t(end));
    }

    // Calls plot(x, y) for pixels first to last in turn.
    template <class Plot>
    void Walk(uint64_t first, uint64_t last, Plot &&plot) const
    {
        int64_t a = a0_ + sa_ * int64_t(first);
        uint64_t steps = 0, rest = 0; // (2 k S + L) divided by 2 L, and what is left
        const uint64_t twice = 2 * long_;
        if (long_ > 0) {
            const uint64_t p = first * short_;
            const uint64_t t = 2 * (p % long_) + long_;
            steps = p / long_ + t / twice;
            rest = t % twice;
        }
        int64_t b = b0_ + sb_ * int64_t(steps);
        for (uint64_t k = first;; ++k) {
            if (xMajor_)
                plot(int(a), int(b));
            else
                plot(int(b), int(a));
            if (k == last)
                break;
            a += sa_;
            rest += 2 * short_;
            if (rest >= twice) {
                rest -= twice;
                b += sb_;
            }
        }
    }

private:
    // Steps along the shorter axis at pixel k.
    uint64_t Across(uint64_t k) const
    {
        if (long_ == 0)
            return 0;
        const uint64_t p = k * short_; // both below 2^32
        return p / long_ + (2 * (p % long_) >= long_ ? 1 : 0);
    }
    // The first pixel that lies at least `steps` (1 to S) along the shorter axis.
    uint64_t FirstWith(uint64_t steps) const
    {
        uint64_t lo = 0, hi = long_;
        while (lo < hi) {
            const uint64_t mid = lo + (hi - lo) / 2;
            if (Across(mid) >= steps)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

    bool xMajor_;
    int64_t a0_, b0_; // the start along the longer and the shorter axis
    int sa_, sb_;
    uint64_t long_, short_;
};

} // namespace

int TCanvas::PointsToPixels(int points)
{
    const long long pixels = (std::max<long long>(points, 1) * 96 + 36) / 72;
    return int(std::clamp<long long>(pixels, 1, kMaxFontPixels));
}

TCanvas::TCanvas(QImage &image) : image_(&image)
{
    const double ratio = image.devicePixelRatio();
    ratio_ = ratio > 1.0 ? ratio : 1.0;
    scaled_ = ratio_ != 1.0 && !image.isNull();
    QImage *target = &image;
    if (scaled_) {
        // The painter on the same pixels, at ratio 1: everything the canvas
        // draws there is placed on the picture's pixels by the canvas itself.
        uchar *pixels = image.bits();
        view_ = QImage(pixels, image.width(), image.height(), image.bytesPerLine(), image.format());
        view_.setDotsPerMeterX(image.dotsPerMeterX());
        view_.setDotsPerMeterY(image.dotsPerMeterY());
        target = &view_;
        width_ = int(std::lround(image.width() / ratio_));
        height_ = int(std::lround(image.height() / ratio_));
    } else {
        ratio_ = 1.0;
        width_ = image.width();
        height_ = image.height();
    }
    painter_.begin(target);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QImage::Format format = target->format();
    if (painter_.isActive() && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                                format == QImage::Format_ARGB32_Premultiplied)) {
        bits_ = target->bits(); // the buffer the painter began on
        bytesPerLine_ = target->bytesPerLine();
    }
}

int DevicePixel(int v, double ratio)
{
    if (!(ratio > 1.0))
        return v;
    const double d = std::floor(double(v) * ratio + 0.5);
    return int(std::clamp(d, -1073741824.0, 1073741823.0));
}

void DrawPicturePart(QPainter &painter, QPoint at, const QImage &picture, const QRect &part)
{
    const double ratio = std::max(1.0, picture.devicePixelRatio());
    const QRect device = QRect(QPoint(DevicePixel(part.left(), ratio), DevicePixel(part.top(), ratio)),
                               QPoint(DevicePixel(part.right() + 1, ratio) - 1, DevicePixel(part.bottom() + 1, ratio) - 1));
    const QRect source = device & picture.rect();
    if (source.isEmpty())
        return;
    // Where the part begins on the painter's pixels, the cut at the
    // picture's edges taken along.
    const double x = DevicePixel(at.x(), ratio) + (source.x() - device.x());
    const double y = DevicePixel(at.y(), ratio) + (source.y() - device.y());
    painter.drawImage(QRectF(x / ratio, y / ratio, source.width() / ratio, source.height() / ratio), picture,
                      QRectF(source));
}

QImage MakeCanvasPicture(int width, int height, double ratio, QImage::Format format, const QColor &fill)
{
    ratio = ratio > 1.0 ? ratio : 1.0;
    QImage picture(DevicePixel(std::max(width, 0), ratio), DevicePixel(std::max(height, 0), ratio), format);
    if (picture.isNull())
        return picture;
    picture.setDevicePixelRatio(ratio);
    picture.fill(fill);
    return picture;
}

int TCanvas::Device(int v) const
{
    return scaled_ ? DevicePixel(v, ratio_) : v;
}

QRect TCanvas::DeviceRect(const QRect &r) const
{
    if (!scaled_ || r.isEmpty())
        return r;
    const int x1 = Device(r.x()), y1 = Device(r.y());
    const int x2 = Device(int(std::min<long long>(qint64(r.x()) + r.width(), INT_MAX)));
    const int y2 = Device(int(std::min<long long>(qint64(r.y()) + r.height(), INT_MAX)));
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

QRegion TCanvas::DeviceRegion(const QRegion &area) const
{
    if (!scaled_)
        return area;
    QRegion out;
    for (const QRect &r : area)
        out += DeviceRect(r);
    return out;
}

int TCanvas::LogicalAt(int d) const
{
    if (!scaled_)
        return d;
    int v = int(std::floor(d / ratio_));
    while (Device(v + 1) <= d)
        ++v;
    while (Device(v) > d)
        --v;
    return v;
}

double TCanvas::StrokeAt(int v) const
{
    // A pen of an odd width runs through the middles of the pixels it
    // covers, one of an even width between two of them, as the painter
    // puts them at ratio 1.
    return (double(v) + (penWidth_ % 2 == 1 ? 0.5 : 0.0)) * ratio_;
}

QPen TCanvas::StrokePen() const
{
    if (penStyle_ == PenStyle::Clear)
        return QPen(Qt::NoPen);
    QPen pen(platform::ToQColor(penColour_));
    pen.setWidthF(std::max(penWidth_, 1) * ratio_);
    // As at ratio 1: round ends and joins on wide pens; a pen one pixel of
    // the canvas wide is to be as plain as the one-pixel pen there.
    pen.setCapStyle(penWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(penWidth_ > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    return pen;
}

void TCanvas::ScaledShape(const std::function<void(QPainter &, bool)> &path)
{
    TakePen();
    TakeBrush();
    const QPen pen = painter_.pen();
    const QBrush brush = painter_.brush();
    painter_.save();
    if (brush.style() != Qt::NoBrush) {
        painter_.setPen(Qt::NoPen);
        path(painter_, false);
    }
    if (pen.style() != Qt::NoPen) {
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        path(painter_, true);
    }
    painter_.restore();
}

TCanvas::~TCanvas()
{
    painter_.end();
}

// The painter's own pen, used for wide lines and the outlines of ellipses and
// polygons; broken styles are drawn pixel by pixel and only at one pixel.
QPen TCanvas::MakePen() const
{
    if (scaled_)
        return StrokePen();
    if (penStyle_ == PenStyle::Clear)
        return QPen(Qt::NoPen);
    QPen pen(platform::ToQColor(penColour_));
    if (penWidth_ <= 1) {
        pen.setWidth(0); // cosmetic one-pixel pen
    } else {
        pen.setWidth(penWidth_);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

void TCanvas::ApplyPen()
{
    painter_.setPen(MakePen());
    pen_.pending = false;
    pen_.held = true;
}

void TCanvas::ApplyBrush()
{
    switch (brushStyle_) {
    case BrushStyle::Solid:
        painter_.setBrush(QBrush(platform::ToQColor(brushColour_)));
        break;
    case BrushStyle::Clear:
        painter_.setBrush(Qt::NoBrush);
        break;
    case BrushStyle::Pattern:
        if (!patternImage_.isNull())
            painter_.setBrush(QBrush(patternImage_));
        else
            painter_.setBrush(QBrush(platform::ToQColor(brushColour_)));
        painter_.setBrushOrigin(0, 0);
        break;
    }
    brush_.pending = false;
    brush_.held = true;
}

void TCanvas::ApplyFont()
{
    painter_.setFont(DrawFont());
    font_.pending = false;
    font_.held = true;
}

QPainter &TCanvas::Painter()
{
    TakePen();
    TakeBrush();
    TakeFont();
    // What the caller sets on the painter stands until the canvas sets its
    // own again, even to what it had; its clip, transform and composition
    // are the painter's from now on.
    pen_.held = brush_.held = font_.held = false;
    bits_ = nullptr;
    return painter_;
}

const QFont &TCanvas::Font() const
{
    if (!currentFont_)
        currentFont_ = MakeFont(family_, fontSize_, bold_, italic_);
    return *currentFont_;
}

const QFontMetrics &TCanvas::Metrics() const
{
    if (!metrics_)
        metrics_.emplace(Font(), image_);
    return *metrics_;
}

const QFont &TCanvas::DrawFont() const
{
    if (!scaled_)
        return Font();
    if (!drawFont_) {
        drawFont_ = Font();
        drawFont_->setPixelSize(std::max(1, int(std::lround(PointsToPixels(fontSize_) * ratio_))));
    }
    return *drawFont_;
}

const QFontMetrics &TCanvas::DrawMetrics() const
{
    if (!scaled_)
        return Metrics();
    if (!drawMetrics_)
        drawMetrics_.emplace(DrawFont(), &view_);
    return *drawMetrics_;
}

int TCanvas::FontHeight() const
{
    if (!fontHeight_)
        fontHeight_ = Metrics().height();
    return *fontHeight_;
}

int TCanvas::FontMaxWidth() const
{
    if (!fontMaxWidth_)
        fontMaxWidth_ = Metrics().maxWidth();
    return *fontMaxWidth_;
}

bool TCanvas::TextKey::operator<(const TextKey &o) const
{
    return std::tie(Size, Scale, Bold, Italic, DpmX, DpmY, Family, Text) <
           std::tie(o.Size, o.Scale, o.Bold, o.Italic, o.DpmX, o.DpmY, o.Family, o.Text);
}

TCanvas::TextKey TCanvas::KeyOf(const QString &text, bool drawn) const
{
    const int scale = drawn ? int(std::lround(ratio_ * 1000.0)) : 1000;
    return TextKey{family_, fontSize_, image_->dotsPerMeterX(), image_->dotsPerMeterY(), scale, bold_, italic_, text};
}

int TCanvas::Advance(const QString &text) const
{
    // The texts measured are few (captions, a picture's labels): the store
    // starts afresh should many pile up.
    static std::map<TextKey, int> measured;
    TextKey key = KeyOf(text);
    auto it = measured.find(key);
    if (it == measured.end()) {
        if (measured.size() >= 4096)
            measured.clear();
        it = measured.emplace(std::move(key), Metrics().horizontalAdvance(text)).first;
    }
    return it->second;
}

QFont TCanvas::CurrentFont() const
{
    return Font();
}

void TCanvas::FontChanged(bool differs)
{
    if (differs) {
        currentFont_.reset();
        metrics_.reset();
        drawFont_.reset();
        drawMetrics_.reset();
        fontHeight_.reset();
        fontMaxWidth_.reset();
    }
    font_.Changed(differs);
}

void TCanvas::SetPenColour(TColor c)
{
    pen_.Changed(c != penColour_);
    penColour_ = c;
}

void TCanvas::SetPenWidth(int w)
{
    w = w < 1 ? 1 : w;
    pen_.Changed(w != penWidth_);
    penWidth_ = w;
}

void TCanvas::SetPenStyle(PenStyle s)
{
    pen_.Changed(s != penStyle_);
    penStyle_ = s;
    patternPos_ = 0;
}

// The painter takes the pattern as it is when the brush is set: a picture
// changed afterwards counts only once the brush is set again.
void TCanvas::BrushChanged(BrushStyle style, TColor colour, const QImage *pattern)
{
    const bool differs =
        style != brushStyle_ || colour != brushColour_ || pattern != pattern_ || style == BrushStyle::Pattern;
    brushStyle_ = style;
    brushColour_ = colour;
    pattern_ = pattern;
    if (style == BrushStyle::Pattern)
        patternImage_ = pattern_ ? *pattern_ : QImage();
    brush_.Changed(differs);
}

void TCanvas::SetBrushColour(TColor c)
{
    BrushChanged(brushStyle_ == BrushStyle::Pattern ? BrushStyle::Solid : brushStyle_, c, pattern_);
}

void TCanvas::SetBrushStyle(BrushStyle s)
{
    BrushChanged(s, brushColour_, pattern_);
}

void TCanvas::SetBrushPattern(const QImage *pattern)
{
    BrushChanged(pattern ? BrushStyle::Pattern : BrushStyle::Solid, brushColour_, pattern);
}

void TCanvas::SetFontSize(int points)
{
    points = std::clamp(points, 1, kMaxFontPoints);
    FontChanged(points != fontSize_);
    fontSize_ = points;
}

void TCanvas::SetFontBold(bool on)
{
    FontChanged(on != bold_);
    bold_ = on;
}

void TCanvas::SetFontItalic(bool on)
{
    FontChanged(on != italic_);
    italic_ = on;
}

void TCanvas::SetFontFamily(const QString &family)
{
    FontChanged(family != family_);
    family_ = family;
}

void TCanvas::SetClip(const QRegion &area)
{
    clipped_ = true;
    clip_ = area;
    deviceClip_ = DeviceRegion(area);
    painter_.setClipRegion(deviceClip_);
}

void TCanvas::ClearClip()
{
    clipped_ = false;
    clip_ = QRegion();
    deviceClip_ = QRegion();
    painter_.setClipping(false);
}

void TCanvas::Fill(int x, int y, int w, int h, TColor colour)
{
    FillDevice(scaled_ ? DeviceRect(QRect(x, y, w, h)) : QRect(x, y, w, h), colour);
}

// An opaque colour on a 32-bit picture is stored as it is, alpha 255, in
// each of the three formats.
void TCanvas::FillDevice(const QRect &r, TColor colour)
{
    if (!bits_ || (colour & 0xFF000000u) == 0xFF000000u) {
        painter_.fillRect(r, platform::ToQColor(colour));
        return;
    }
    const QRect box = r & QRect(0, 0, image_->width(), image_->height());
    if (box.isEmpty())
        return;
    const QRgb value = StoredRgb(colour);
    for (const QRect &r : ClipParts(box)) {
        for (int row = r.top(); row <= r.bottom(); ++row) {
            QRgb *line = reinterpret_cast<QRgb *>(bits_ + row * bytesPerLine_);
            std::fill(line + r.left(), line + r.right() + 1, value);
        }
    }
}

QVarLengthArray<QRect, 4> TCanvas::ClipParts(const QRect &box) const
{
    QVarLengthArray<QRect, 4> parts;
    if (!clipped_) {
        parts.append(box);
        return parts;
    }
    for (const QRect &r : scaled_ ? deviceClip_ : clip_) {
        const QRect part = r & box;
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts;
}

void TCanvas::MoveTo(int x, int y)
{
    pos_ = QPoint(x, y);
}

// A one-pixel line by Bresenham. A solid pen paints every pixel (straight
// runs as one fill); dotted and dashed pens go on with their pattern from
// the previous line drawn since the style was set. Only the pixels that can
// show are walked: the line is cut to the picture and its clip first, its
// pattern taken up where the whole walk from the start would have it.
void TCanvas::ThinLine(QPoint from, QPoint to, bool withEnd)
{
    if (scaled_) {
        ScaledThinLine(from, to, withEnd);
        return;
    }
    if (penStyle_ == PenStyle::Solid && (from.y() == to.y() || from.x() == to.x())) {
        const bool horizontal = from.y() == to.y();
        const int a = horizontal ? from.x() : from.y();
        const int b = horizontal ? to.x() : to.y();
        int lo, hi; // inclusive
        if (a <= b) {
            lo = a;
            hi = withEnd ? b : b - 1;
        } else {
            lo = withEnd ? b : b + 1;
            hi = a;
        }
        if (hi < lo)
            return;
        const QRect run = horizontal ? QRect(lo, from.y(), hi - lo + 1, 1) : QRect(from.x(), lo, 1, hi - lo + 1);
        if (Outside(run))
            return;
        Fill(run.x(), run.y(), run.width(), run.height(), penColour_);
        return;
    }
    const PenPattern pattern = PatternOf(penStyle_);
    const int on = pattern.on, period = pattern.period;
    const LineWalk walk(from, to);
    const uint64_t pixels = walk.Length() + (withEnd ? 1 : 0);
    const int phase = patternPos_;
    patternPos_ = int((uint64_t(patternPos_) + pixels) % uint64_t(period));
    if (pixels == 0)
        return;

    // Where the pixels can show: the picture's parts inside the clip while
    // only the canvas has set up the painter, else the picture and the
    // painter's own clip round it.
    QVarLengthArray<QRect, 4> parts;
    bool anywhere = false;
    const QRect picture = image_->rect();
    if (bits_) {
        parts = ClipParts(picture);
    } else if (painter_.combinedTransform().isIdentity()) {
        QRect bound = picture;
        if (painter_.hasClipping())
            bound &= painter_.clipBoundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        if (!bound.isEmpty())
            parts.append(bound);
    } else {
        anywhere = true; // a transform set on the painter: every pixel walked
    }
    // The stretches of the line inside them.
    QVarLengthArray<std::pair<uint64_t, uint64_t>, 4> stretches;
    uint64_t inside = 0;
    if (anywhere) {
        stretches.append({0, pixels - 1});
        inside = pixels;
    } else {
        for (const QRect &r : parts) {
            if (const auto s = walk.Inside(r.left(), r.top(), r.right(), r.bottom(), pixels - 1)) {
                stretches.append(*s);
                inside += s->second - s->first + 1;
            }
        }
    }
    if (inside == 0)
        return;
    // An opaque colour goes straight into the rows, as Fill writes it.
    const bool straight = bits_ && (penColour_ & 0xFF000000u) != 0xFF000000u;
    const QRgb value = StoredRgb(penColour_);
    points_.clear();
    if (!straight && !anywhere)
        points_.reserve(size_t(inside));
    for (const auto &[first, last] : stretches) {
        walk.Walk(first, last, [&, step = int((uint64_t(phase) + first) % uint64_t(period))](int x, int y) mutable {
            if (step < on) {
                if (straight)
                    reinterpret_cast<QRgb *>(bits_ + y * bytesPerLine_)[x] = value;
                else
                    points_.emplace_back(x, y);
            }
            if (++step == period)
                step = 0;
        });
    }
    if (points_.empty())
        return;
    // The points take the canvas's one-pixel pen: as the painter holds it,
    // or set for them alone where the painter holds one set on it directly.
    TakePen();
    if (pen_.held) {
        painter_.drawPoints(points_.data(), int(points_.size()));
    } else {
        QPen pen(platform::ToQColor(penColour_));
        pen.setWidth(0);
        painter_.save();
        painter_.setPen(pen);
        painter_.drawPoints(points_.data(), int(points_.size()));
        painter_.restore();
    }
    // The store stays for the next line unless a long line made it large.
    if (points_.capacity() > 1u << 16)
        std::vector<QPoint>().swap(points_);
}

// At a ratio above 1 a straight line covers its pixels at ratio 1, each
// the picture's pixels of it, so that it meets the boxes beside it as
// there. A slanted one is walked on the picture's pixels along its longer
// axis, from the first of the pixels of its start up to those of its end,
// one pixel of the canvas thick across, through the middles of its end
// pixels; its pattern counts the canvas's pixels along that axis.
void TCanvas::ScaledThinLine(QPoint from, QPoint to, bool withEnd)
{
    const PenPattern pattern = PatternOf(penStyle_);
    const int on = pattern.on, period = pattern.period;
    const int64_t dx = int64_t(to.x()) - from.x(), dy = int64_t(to.y()) - from.y();
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t length = std::max(std::abs(dx), std::abs(dy));
    const uint64_t pixels = uint64_t(length) + (withEnd ? 1 : 0);
    const int phase = patternPos_;
    patternPos_ = int((uint64_t(patternPos_) + pixels) % uint64_t(period));
    if (pixels == 0)
        return;
    const int a0 = xMajor ? from.x() : from.y(), b0 = xMajor ? from.y() : from.x();
    const int a1 = xMajor ? to.x() : to.y(), b1 = xMajor ? to.y() : to.x();
    const int sa = a1 >= a0 ? 1 : -1;
    // The canvas's pixels along the longer axis that lie on the picture,
    // from its start: k = 0 .. pixels - 1 at a0 + sa * k.
    const int extent = xMajor ? width_ : height_;
    int64_t kFirst = 0, kLast = int64_t(pixels) - 1;
    if (sa > 0) {
        kFirst = std::max<int64_t>(kFirst, int64_t(-1) - a0);
        kLast = std::min<int64_t>(kLast, int64_t(extent) + 1 - a0);
    } else {
        kFirst = std::max<int64_t>(kFirst, int64_t(a0) - extent - 1);
        kLast = std::min<int64_t>(kLast, int64_t(a0) + 1);
    }
    if (kFirst > kLast)
        return;
    const auto onAt = [&](int64_t k) { return (uint64_t(phase) + uint64_t(k)) % uint64_t(period) < uint64_t(on); };
    const auto fill = [&](int along, int alongEnd, int across, int acrossEnd) {
        const QRect r = xMajor ? QRect(along, across, alongEnd - along, acrossEnd - across)
                               : QRect(across, along, acrossEnd - across, alongEnd - along);
        FillDevice(r, penColour_);
    };
    if (b0 == b1) {
        // Straight: each run of painted pixels as one box.
        const int across = Device(b0), acrossEnd = Device(b0 + 1);
        for (int64_t k = kFirst; k <= kLast;) {
            if (!onAt(k)) {
                ++k;
                continue;
            }
            int64_t end = k;
            while (end + 1 <= kLast && onAt(end + 1))
                ++end;
            const int p = int(a0 + sa * k), q = int(a0 + sa * end);
            const int lo = std::min(p, q), hi = std::max(p, q);
            const QRect run = xMajor ? QRect(lo, b0, hi - lo + 1, 1) : QRect(b0, lo, 1, hi - lo + 1);
            if (!Outside(run))
                fill(Device(lo), Device(hi + 1), across, acrossEnd);
            k = end + 1;
        }
        return;
    }
    // Slanted: the middle of its pixels of the canvas, on the picture.
    const double r = ratio_;
    const double pa = (a0 + 0.5) * r, pb = (b0 + 0.5) * r;
    const double qa = (a1 + 0.5) * r, qb = (b1 + 0.5) * r;
    const double slope = (qb - pb) / (qa - pa);
    const int kA = int(a0 + sa * kFirst), kB = int(a0 + sa * kLast);
    const int lo = std::min(kA, kB), hi = std::max(kA, kB);
    const int dFirst = std::max(Device(lo), 0);
    const int dEnd = std::min(Device(hi + 1), xMajor ? image_->width() : image_->height());
    const double half = r / 2.0;
    for (int d = dFirst; d < dEnd; ++d) {
        const int v = LogicalAt(d);
        if (!onAt(int64_t(sa) * (int64_t(v) - a0)))
            continue;
        const double m = pb + (d + 0.5 - pa) * slope;
        const double top = std::floor(m - half + 0.5), bottom = std::floor(m + half + 0.5);
        if (bottom <= top || bottom < -1.0 || top > 1073741823.0)
            continue;
        fill(d, d + 1, int(std::max(top, -1.0)), int(std::min(bottom, 1073741823.0)));
    }
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = pos_;
    const QPoint to(x, y);
    pos_ = to;
    if (penStyle_ == PenStyle::Clear || from == to)
        return;
    if (penWidth_ > 1) {
        TakePen();
        if (scaled_)
            painter_.drawLine(QPointF(StrokeAt(from.x()), StrokeAt(from.y())), QPointF(StrokeAt(x), StrokeAt(y)));
        else
            painter_.drawLine(from, to);
        return;
    }
    ThinLine(from, to, false);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0)
        return;
    // Drawn wholly outside the clip, a box with a solid outline (or none)
    // paints nothing and moves no pattern on.
    if (penStyle_ == PenStyle::Solid || penStyle_ == PenStyle::Clear || penWidth_ > 1) {
        const int m = penWidth_;
        if (Outside(QRect(x1 - m, y1 - m, w + 2 * m, h + 2 * m)))
            return;
    }
    if (brushStyle_ == BrushStyle::Solid) {
        Fill(x1, y1, w, h, brushColour_);
    } else if (brushStyle_ == BrushStyle::Pattern) {
        TakeBrush();
        painter_.save();
        painter_.setPen(Qt::NoPen);
        painter_.drawRect(DeviceRect(QRect(x1, y1, w, h)));
        painter_.restore();
    }
    if (penStyle_ == PenStyle::Clear)
        return;
    if (penWidth_ > 1) {
        TakePen();
        painter_.save();
        painter_.setBrush(Qt::NoBrush);
        const int inset = penWidth_ / 2;
        if (scaled_)
            painter_.drawRect(QRectF(StrokeAt(x1 + inset), StrokeAt(y1 + inset), (w - 1 - 2 * inset) * ratio_,
                                     (h - 1 - 2 * inset) * ratio_));
        else
            painter_.drawRect(x1 + inset, y1 + inset, w - 1 - 2 * inset, h - 1 - 2 * inset);
        painter_.restore();
        return;
    }
    if (penStyle_ == PenStyle::Solid) {
        // An outline in the colour of the solid fill is already there.
        if (brushStyle_ == BrushStyle::Solid && penColour_ == brushColour_)
            return;
        Fill(x1, y1, w, 1, penColour_);
        Fill(x1, y2 - 1, w, 1, penColour_);
        Fill(x1, y1, 1, h, penColour_);
        Fill(x2 - 1, y1, 1, h, penColour_);
        return;
    }
    // Broken outline: clockwise from the top-left corner, every pixel once,
    // the pattern starting afresh. A one-pixel-high box is its top edge alone,
    // so that edge keeps its last pixel.
    const int r = x2 - 1, b = y2 - 1;
    patternPos_ = 0;
    ThinLine(QPoint(x1, y1), QPoint(r, y1), w == 1 || h == 1);
    if (h > 1) {
        ThinLine(QPoint(r, y1), QPoint(r, b), w == 1);
        if (w > 1) {
            ThinLine(QPoint(r, b), QPoint(x1, b), false);
            ThinLine(QPoint(x1, b), QPoint(x1, y1), false);
        }
    }
}

void TCanvas::FillRect(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1 || brushStyle_ == BrushStyle::Clear)
        return;
    TakeBrush();
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.drawRect(DeviceRect(QRect(x1, y1, x2 - x1, y2 - y1)));
    painter_.restore();
}

bool TCanvas::ShapeBoxToDraw(int &x1, int &y1, int &x2, int &y2) const
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 < 2 || y2 - y1 < 2)
        return false;
    const int m = penWidth_ + 1;
    return !Outside(QRect(x1 - m, y1 - m, x2 - x1 + 2 * m, y2 - y1 + 2 * m));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!ShapeBoxToDraw(x1, y1, x2, y2))
        return;
    if (scaled_) {
        // The fill within the outline's path, the outline through its pixels.
        const double w = (x2 - x1 - 1) * ratio_, h = (y2 - y1 - 1) * ratio_;
        ScaledShape([&](QPainter &p, bool stroke) {
            p.drawEllipse(stroke ? QRectF(StrokeAt(x1), StrokeAt(y1), w, h) : QRectF(x1 * ratio_, y1 * ratio_, w, h));
        });
        return;
    }
    TakePen();
    TakeBrush();
    painter_.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cw, int ch)
{
    if (!ShapeBoxToDraw(x1, y1, x2, y2))
        return;
    if (scaled_) {
        const double w = (x2 - x1 - 1) * ratio_, h = (y2 - y1 - 1) * ratio_;
        const double rx = cw / 2.0 * ratio_, ry = ch / 2.0 * ratio_;
        ScaledShape([&](QPainter &p, bool stroke) {
            p.drawRoundedRect(stroke ? QRectF(StrokeAt(x1), StrokeAt(y1), w, h)
                                     : QRectF(x1 * ratio_, y1 * ratio_, w, h),
                              rx, ry, Qt::AbsoluteSize);
        });
        return;
    }
    TakePen();
    TakeBrush();
    painter_.drawRoundedRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1), cw / 2.0, ch / 2.0, Qt::AbsoluteSize);
}

void TCanvas::Polygon(const std::vector<QPoint> &points)
{
    if (points.size() < 2)
        return;
    if (clipped_) {
        QRect bound(points.front(), points.front());
        for (const QPoint &p : points)
            bound |= QRect(p, p);
        const int m = penWidth_ + 1;
        if (Outside(bound.adjusted(-m, -m, m, m)))
            return;
    }
    if (scaled_) {
        QVarLengthArray<QPointF, 8> at(qsizetype(points.size()));
        ScaledShape([&](QPainter &p, bool stroke) {
            for (size_t i = 0; i < points.size(); ++i)
                at[qsizetype(i)] = stroke ? QPointF(StrokeAt(points[i].x()), StrokeAt(points[i].y()))
                                          : QPointF(points[i].x() * ratio_, points[i].y() * ratio_);
            p.drawPolygon(at.data(), int(at.size()));
        });
        return;
    }
    TakePen();
    TakeBrush();
    painter_.drawPolygon(points.data(), int(points.size()));
}

void TCanvas::StippleRect(int x, int y, int w, int h, TColor colour)
{
    if (image_->depth() != 32)
        return;
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x >= width_ || y >= height_)
        return;
    w = std::min(w, width_ - x);
    h = std::min(h, height_ - y);
    if (w <= 0 || h <= 0)
        return;
    const QRect box = DeviceRect(QRect(x, y, w, h)) & QRect(0, 0, image_->width(), image_->height());
    // A 2 x 2 pattern with two opaque pixels: the picture's pixel (i, j) is
    // set when i - the box's left and j have the same parity.
    QImage pattern(2, 2, QImage::Format_ARGB32);
    pattern.fill(Qt::transparent);
    const QRgb c = platform::ToQColor(colour).rgb();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            if (((i - box.x() - j) % 2) == 0)
                pattern.setPixel(i, j, c);
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrushOrigin(0, 0);
    painter_.setBrush(QBrush(pattern));
    painter_.drawRect(box);
    painter_.restore();
}

void TCanvas::SetPixel(int x, int y, TColor c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Fill(x, y, 1, 1, c);
}

TColor TCanvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    x = Device(x);
    y = Device(y);
    if (x >= image_->width() || y >= image_->height())
        return 0;
    // The control's pictures are 32-bit RGB: read the pixel straight.
    const QImage::Format format = image_->format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) {
        const QRgb p = reinterpret_cast<const QRgb *>(image_->constScanLine(y))[x];
        return platform::RGBToTColor(qRed(p), qGreen(p), qBlue(p));
    }
    return platform::FromQColor(image_->pixelColor(x, y));
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const int h = FontHeight();
    if (clipped_) {
        // Room for every character at the font's widest and a line's height
        // all round, turned any way: no glyph reaches further.
        const int reach = int(text.size()) * std::max(FontMaxWidth(), h) + 2 * h;
        const QRect bound = orientation_ == 0 ? QRect(x - h, y - h, reach, 3 * h)
                                              : QRect(x - reach, y - reach, 2 * reach, 2 * reach);
        if (!clip_.intersects(bound))
            return;
    }
    // A text is drawn from the pixels its glyphs touch, kept for each font
    // and text with the share of each they cover, and blended into the
    // picture as the painter blends glyphs: straight into the rows while
    // only the canvas has set up the painter and the text stands upright,
    // else through the painter. At a ratio above 1 the text is laid out as
    // at ratio 1 (its box is the canvas's advance and height) and drawn
    // from its box's top-left pixel on the picture in the font at the
    // picture's size.
    const QRgb colour = platform::ToQColor(fontColour_).rgb() | 0xFF000000u;
    const bool upright = orientation_ == 0;
    if (upright && brushStyle_ == BrushStyle::Solid)
        Fill(x, y, Advance(text), h, brushColour_);
    const Ink *ink = InkOf(text);
    if (ink && upright && bits_) {
        PaintInk(*ink, Device(x), Device(y), colour);
        return;
    }
    painter_.save();
    painter_.translate(Device(x), Device(y));
    if (!upright) {
        painter_.rotate(-orientation_ / 10.0);
        if (brushStyle_ == BrushStyle::Solid)
            painter_.fillRect(0, 0, Device(x + Advance(text)) - Device(x), Device(y + h) - Device(y),
                              platform::ToQColor(brushColour_));
    }
    if (ink) {
        PaintInkByPainter(*ink, colour);
    } else {
        // A text too large to keep: its glyphs straight from the painter.
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
        painter_.setPen(QColor::fromRgb(colour));
        DrawGlyphs(painter_, DrawFont(), text, QPoint(0, DrawMetrics().ascent()), colour);
    }
    painter_.restore();
}

void TCanvas::PaintInk(const Ink &ink, int x, int y, QRgb colour)
{
    const QRect box = ink.Box.translated(x, y) & QRect(0, 0, image_->width(), image_->height());
    if (box.isEmpty())
        return;
    const QVarLengthArray<QRect, 4> parts = ClipParts(box);
    for (const InkRun &run : ink.Runs) {
        const int row = y + run.Y;
        const int left = x + run.X;
        const int right = left + run.Width - 1;
        for (const QRect &part : parts) {
            if (row < part.top() || row > part.bottom())
                continue;
            const int from = std::max(left, part.left());
            const int to = std::min(right, part.right());
            if (from > to)
                continue;
            QRgb *line = reinterpret_cast<QRgb *>(bits_ + row * bytesPerLine_);
            const uint8_t *share = ink.Covers.data() + run.Cover + (from - left);
            for (int i = from; i <= to; ++i, ++share)
                line[i] = *share == 255 ? colour : Over(line[i], colour, *share);
        }
    }
}

void TCanvas::PaintInkByPainter(const Ink &ink, QRgb colour)
{
    if (ink.Box.isEmpty())
        return;
    QImage picture(ink.Box.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (const InkRun &run : ink.Runs) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(run.Y - ink.Box.y()));
        const uint8_t *share = ink.Covers.data() + run.Cover;
        for (int i = 0; i < run.Width; ++i)
            line[run.X - ink.Box.x() + i] = ByteMul(colour, share[i]);
    }
    painter_.drawImage(ink.Box.topLeft(), picture);
}

const TCanvas::Ink *TCanvas::InkOf(const QString &text) const
{
    return KeptInk(KeyOf(text, true), DrawFont(), text);
}

const TCanvas::Ink *TCanvas::KeptInk(const TextKey &key, const QFont &font, const QString &text)
{
    // A picture's texts are few and come again on every redraw (a table's
    // values and heads); the store starts afresh should many pile up. No
    // pixels are kept for a text too large for the room it is measured in:
    // the painter draws it.
    static std::map<TextKey, std::optional<Ink>> kept;
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (kept.size() >= 2048)
            kept.clear();
        it = kept.emplace(key, MeasureInk(font, text)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::optional<TCanvas::Ink> TCanvas::MeasureInk(const QFont &font, const QString &text)
{
    const QFontMetrics fm(font);
    const int h = fm.height();
    // Room on every side: a glyph leaning or hanging out of the text's box
    // still falls inside.
    const int margin = 2 * h + fm.maxWidth();
    const long long width = fm.horizontalAdvance(text) + 2LL * margin;
    const long long height = 5LL * h;
    if (width > 4096 || height > 4096)
        return std::nullopt;
    QImage room(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (room.isNull())
        return std::nullopt;
    room.fill(Qt::transparent);
    {
        QPainter p(&room);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setPen(Qt::black);
        DrawGlyphs(p, font, text, QPoint(margin, 2 * h + fm.ascent()), 0xFF000000u);
    }
    Ink ink;
    for (int row = 0; row < room.height(); ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(room.constScanLine(row));
        for (int col = 0; col < room.width();) {
            if (qAlpha(line[col]) == 0) {
                ++col;
                continue;
            }
            if (row == 0 || row == room.height() - 1 || col == 0)
                return std::nullopt;
            int end = col;
            while (end < room.width() && qAlpha(line[end]) != 0)
                ++end;
            if (end == room.width())
                return std::nullopt;
            const InkRun run{int16_t(col - margin), int16_t(row - 2 * h), int16_t(end - col),
                             int32_t(ink.Covers.size())};
            for (int i = col; i < end; ++i)
                ink.Covers.push_back(uint8_t(qAlpha(line[i])));
            ink.Runs.push_back(run);
            ink.Box |= QRect(run.X, run.Y, run.Width, 1);
            col = end;
        }
    }
    return ink;
}

int TCanvas::TextWidth(const QString &text) const
{
    return Advance(text);
}

int TCanvas::TextHeight(const QString &text) const
{
    (void)text;
    return FontHeight();
}

void TCanvas::Draw(int x, int y, const QImage &picture)
{
    if (picture.isNull())
        return;
    if (!scaled_) {
        painter_.drawImage(x, y, picture);
        return;
    }
    // A picture made at the canvas's ratio is copied pixel for pixel from
    // where its top-left pixel goes; any other covers its own size.
    const double own = picture.devicePixelRatio();
    const QRectF source(picture.rect());
    if (std::abs(own - ratio_) < 1e-9) {
        painter_.drawImage(QRectF(Device(x), Device(y), picture.width(), picture.height()), picture, source);
        return;
    }
    const QSize size(int(std::lround(picture.width() / own)), int(std::lround(picture.height() / own)));
    painter_.drawImage(QRectF(DeviceRect(QRect(QPoint(x, y), size))), picture, source);
}

void TCanvas::StretchDraw(const QRect &target, const QImage &picture)
{
    if (picture.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    if (scaled_)
        painter_.drawImage(QRectF(DeviceRect(target)), picture, QRectF(picture.rect()));
    else
        painter_.drawImage(target, picture);
}

void TCanvas::CopyRect(int x, int y, const QImage &picture, const QRect &src)
{
    if (picture.isNull() || src.isEmpty())
        return;
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    if (scaled_) {
        // src is in the picture's pixels; the part covers its size at the
        // picture's own ratio.
        const double own = picture.devicePixelRatio();
        const QRect part(QPoint(x, y), QSize(int(std::lround(src.width() / own)), int(std::lround(src.height() / own))));
        painter_.drawImage(QRectF(DeviceRect(part)), picture, QRectF(src));
    } else {
        painter_.drawImage(QPoint(x, y), picture, src);
    }
    painter_.restore();
}

QFont CanvasFont(int points, bool bold, bool italic)
{
    return MakeFont(QString(), points, bold, italic);
}

QFont CanvasFont(int points, bool bold, bool italic, double ratio)
{
    QFont f = MakeFont(QString(), points, bold, italic);
    if (ratio > 1.0)
        f.setPixelSize(std::max(1, int(std::lround(TCanvas::PointsToPixels(points) * ratio))));
    return f;
}

// A layout fits its texts size by size and measures them again on every
// redraw: each width and height is measured once for each pixel size and
// style of the default face. The widths start afresh should many pile up.
int MeasureTextWidth(const QString &text, int points, bool bold, bool italic)
{
    static std::map<std::tuple<int, bool, bool, QString>, int> measured;
    auto key = std::make_tuple(TCanvas::PointsToPixels(points), bold, italic, text);
    auto it = measured.find(key);
    if (it == measured.end()) {
        if (measured.size() >= 4096)
            measured.clear();
        const int width = QFontMetrics(MakeFont(QString(), points, bold, italic)).horizontalAdvance(text);
        it = measured.emplace(std::move(key), width).first;
    }
    return it->second;
}

int MeasureTextHeight(const QString &text, int points, bool bold, bool italic)
{
    (void)text;
    static std::map<std::tuple<int, bool, bool>, int> measured;
    const auto key = std::make_tuple(TCanvas::PointsToPixels(points), bold, italic);
    auto it = measured.find(key);
    if (it == measured.end())
        it = measured.emplace(key, QFontMetrics(MakeFont(QString(), points, bold, italic)).height()).first;
    return it->second;
}

QRect CanvasTextInk(const QString &text, int points, bool bold, bool italic, double ratio)
{
    points = std::clamp(points, 1, TCanvas::kMaxFontPoints);
    ratio = ratio > 1.0 ? ratio : 1.0;
    // The key a canvas on a picture made for it keeps the text's pixels by.
    static const QImage plain(1, 1, QImage::Format_RGB32);
    const int scale = int(std::lround(ratio * 1000.0));
    const TCanvas::TextKey key{QString(), points, plain.dotsPerMeterX(), plain.dotsPerMeterY(), scale, bold, italic, text};
    const TCanvas::Ink *ink = TCanvas::KeptInk(key, CanvasFont(points, bold, italic, ratio), text);
    if (!ink) {
        const int em = TCanvas::PointsToPixels(points);
        return QRect(-2 * em, -2 * em, MeasureTextWidth(text, points, bold, italic) + 4 * em,
                     MeasureTextHeight(text, points, bold, italic) + 4 * em);
    }
    if (ink->Box.isEmpty() || ratio == 1.0)
        return ink->Box;
    // The picture's pixel d from the text's first lies in the canvas's pixel
    // of floor(d / ratio) from the text's, or in one beside it.
    const QRect &b = ink->Box;
    const auto logical = [ratio](int d) { return int(std::floor(d / ratio)); };
    return QRect(QPoint(logical(b.left()) - 1, logical(b.top()) - 1), QPoint(logical(b.right()) + 1, logical(b.bottom()) + 1));
}

int LargestFittingFontSize(int size, int width, int height, const std::function<int(int)> &widthAt,
                           const std::function<int(int)> &heightAt)
{
    size = std::max(1, size);
    const int w = widthAt(size);
    if (w <= width && heightAt(size) <= height)
        return size;
    if (w > width && w > 0)
        size = std::clamp((size * std::max(width, 0) + w / 2) / w, 1, size);
    while (size > 1 && (widthAt(size) > width || heightAt(size) > height))
        --size;
    return size;
}
