/*
 * Lays out and draws the text items: a live value, a label and a free text, all through the
 * montext helpers. LayOutItemText fits a font size to the item's height and shrinks it to the
 * scaled room. Below the least readable size it keeps that size and elides a text that is too wide
 * or clips one that is too high. DrawItemText draws that layout and resets the canvas; each
 * TextBoxes returns the same layout without drawing. Each FitToText measures at the height-filling
 * size and sets the width to the widest text the item can show, on a scratch canvas when the item
 * has none yet.
 */
#include "extmonitor/core/mon_items.h"

#include "link/live_values.h"
#include "platform/language.h"

#include <QFontMetrics>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;

// printf into a text of any length.
template <class... Args>
QString Format(const char *fmt, Args... args)
{
    // The first pass writes into 64 bytes; snprintf's return is the full length, so a longer
    // result is written again into a buffer of that size.
    char small[64];
    const int n = std::snprintf(small, sizeof small, fmt, args...);
    if (n < 0)
        return QString();
    if (n < int(sizeof small))
        return QString::fromLatin1(small, n);
    std::vector<char> big(size_t(n) + 1);
    std::snprintf(big.data(), big.size(), fmt, args...);
    return QString::fromLatin1(big.data(), n);
}

// Width 6 with 2 decimals gives "xxx.xx"; width 5 with −2 gives "xxx00"; a width below 1 counts as
// 4.
QString Placeholder(int width, int decimals)
{
    const int w = width < 1 ? 4 : width;
    QString out(w, QLatin1Char('x'));
    if (decimals < 0) {
        const int zeros = std::min(-decimals, w - 1);
        for (int i = w - zeros; i < w; ++i)
            out[i] = QLatin1Char('0');
    } else if (decimals > 0) {
        const int pos = w - std::min(decimals, w - 1) - 1;
        if (pos >= 0 && pos < w)
            out[pos] = QLatin1Char('.');
    }
    return out;
}

// Measuring before the item has a canvas: a scratch canvas with the default
// font.
struct ScratchCanvas {
    QImage image{1, 1, QImage::Format_RGB32};
    MonCanvas canvas{image};
};

// The item's canvas, or a scratch one kept alive by holder.
MonCanvas &MeasuringCanvas(CMyComponent &item, std::unique_ptr<ScratchCanvas> &holder)
{
    if (item.canvas())
        return *item.canvas();
    holder = std::make_unique<ScratchCanvas>();
    return holder->canvas;
}

} // namespace

namespace montext {

namespace {

// The font size of a canvas as it is made.
constexpr int kScratchFontSize = 8;

// The size that makes a text of textHeight pixels at size fill height.
int FillingSize(int size, int textHeight, int height)
{
    // A text of no height keeps the size. Size 8 measuring 13 pixels, for a height of 26, gives
    // 16.
    if (textHeight <= 0)
        return size;
    // Heights from a file may be far beyond any font: the size is formed in
    // 64 bits and kept within the canvas's range.
    const long long filling = (long long)size * height / textHeight;
    return int(std::clamp<long long>(filling, 1, MonCanvas::kMaxFontPoints));
}

} // namespace

int FittedFontSize(const MonCanvas &c, const QString &text, int height)
{
    return FillingSize(c.FontSize(), c.TextHeight(text), height);
}

QPoint PlaceText(const CMyComponent &item, int tw, int th)
{
    // Each term is the field times the 32-bit scale, rounded to a float as
    // every other scaled coordinate is; only the sums are formed in double.
    const float s = item.scale();
    const double l = float(item.Left()) * s, t = float(item.Top()) * s;
    const double w = float(item.Width()) * s, h = float(item.Height()) * s;
    double x, y;
    // The same alignment rule as the button caption, but in scaled doubles with only the final
    // point truncated.
    if (item.AlignV() == 0)
        x = (w - tw) * 0.5 + l;
    else if (item.AlignV() < 0)
        x = l + 3.0;
    else
        x = l + w - tw - 2.0;
    if (item.AlignH() == 0)
        y = (h - th) * 0.5 + t;
    else if (item.AlignH() < 0)
        y = t;
    else
        y = t + h - th;
    int ix = int(x);
    if (item.Down())
        ix += 1;
    return QPoint(ix, int(y));
}

MonTextBox LayOutItemText(const CMyComponent &item, const QString &text)
{
    // Measured as the item's canvas measures, at the size the canvas has
    // now (the size the height is fitted from).
    const int base = item.canvas() ? item.canvas()->FontSize() : kScratchFontSize;
    const bool bold = item.canvas() && item.canvas()->FontBold();
    const bool italic = item.canvas() && item.canvas()->FontItalic();
    const auto widthAt = [&](int size) { return MeasureTextWidth(text, size, bold, italic); };
    const auto heightAt = [&](int size) { return MeasureTextHeight(text, size, bold, italic); };

    // The size is fitted to the unscaled height and then scaled: 16 at scale 0.5 gives 8.
    const int fitted = FillingSize(base, heightAt(base), item.Height());
    double scaled = double(float(fitted) * item.scale());
    // Also catches NaN from an odd scale.
    if (!(scaled >= 1.0))
        scaled = 1.0;
    int size = int(std::min(scaled, double(MonCanvas::kMaxFontPoints)));

    // PlaceText leaves 3 pixels at the left edge, 2 at the right one.
    const float s = item.scale();
    const double margin = item.AlignV() < 0 ? 3.0 : item.AlignV() > 0 ? 2.0 : 0.0;
    const int roomW = std::max(int(double(float(item.Width()) * s) - margin), 0);
    const int roomH = std::max(int(double(float(item.Height()) * s)), 0);
    // Only a text that overflows the room is searched for a smaller size.
    if (!text.isEmpty() && (widthAt(size) > roomW || heightAt(size) > roomH))
        size = LargestFittingFontSize(size, roomW, roomH, widthAt, heightAt);

    MonTextBox out;
    out.text = text;
    // Smaller still a text is no more than specks: at the least readable
    // size it is cut short with an ellipsis where it is too wide, and cut
    // at the item's edges where it is too high.
    if (size < kLeastReadableFontSize && !text.isEmpty()) {
        size = kLeastReadableFontSize;
        if (widthAt(size) > roomW)
            out.text = QFontMetrics(CanvasFont(size, bold, italic)).elidedText(text, Qt::ElideRight, roomW);
    }
    out.fontSize = size;
    const int tw = MeasureTextWidth(out.text, size, bold, italic), th = heightAt(size);
    out.box = QRect(PlaceText(item, tw, th), QSize(tw, th));
    // For a text taller than the item, clip is the item's scaled rectangle, and the box keeps only
    // the rows inside it.
    if (th > roomH) {
        const QPoint corner(int(double(float(item.Left()) * s)), int(double(float(item.Top()) * s)));
        out.clip = QRect(corner, QSize(std::max(int(double(float(item.Width()) * s)), 1), std::max(roomH, 1)));
        out.box = out.box.intersected(QRect(out.box.x(), out.clip.y(), out.box.width(), out.clip.height()));
    }
    return out;
}

void DrawItemText(CMyComponent &item, const QString &text, TColor colour)
{
    MonCanvas &c = *item.canvas();
    const int saved = c.FontSize();
    const MonTextBox laid = LayOutItemText(item, text);
    c.SetFontColour(colour);
    c.SetFontSize(laid.fontSize);
    c.SetBrushStyle(MonCanvas::BrushStyle::Clear);
    if (laid.clip.isEmpty()) {
        c.TextOut(laid.box.x(), laid.box.y(), laid.text);
    } else {
        // Drawn from where the whole text would lie, cut at the item's edges.
        const bool clipped = c.Clipped();
        const QRegion before = c.Clip();
        c.SetClip(clipped ? before.intersected(laid.clip) : QRegion(laid.clip));
        const int th = MeasureTextHeight(laid.text, laid.fontSize, c.FontBold(), c.FontItalic());
        // The box's y may have been moved by the cut, so y is recomputed from the full text height
        // to draw the text where it would lie uncut.
        const int y = PlaceText(item, laid.box.width(), th).y();
        c.TextOut(laid.box.x(), y, laid.text);
        // Puts back the caller's clip, or none if there was none.
        if (clipped)
            c.SetClip(before);
        else
            c.ClearClip();
    }
    // Leaves the canvas in the state the items expect: font 0, solid brush, the earlier size and
    // the item's colour.
    c.SetFontColour(0);
    c.SetBrushStyle(MonCanvas::BrushStyle::Solid);
    c.SetFontSize(saved);
    c.SetBrushColour(item.Color());
}

} // namespace montext

CMyValue::CMyValue()
{
    SetNprable(0);
    SetKind(monkind::Value);
}

QString CMyValue::FormatValueText(const LiveValueDef &def, double value, unsigned language,
                                  int dataArrived)
{
    switch (def.DisplayKind) {
    case LiveDisplayKind::YesNo:
        // Yes/no and running kinds give translated words for zero and non-zero; kinds without a
        // case give a single space.
        return TranslateText(1, value != 0 ? "YES" : "NO", language);
    case LiveDisplayKind::Running:
        return TranslateText(2, value != 0 ? "is running" : "no signal", language);
    case LiveDisplayKind::Number:
        break;
    default:
        return QStringLiteral(" ");
    }
    // Before data the placeholder shows the field's width and decimal point.
    if (!dataArrived)
        return Placeholder(def.Width, def.Decimals);
    // Negative decimals round to tens: decimals −2 with 1234 gives step 100, printing 1200
    // right-aligned in Width with no decimals.
    if (def.Decimals < 0) {
        const double step = std::pow(10.0, -def.Decimals);
        const double rounded = std::floor(value / step + 0.5) * step;
        return Format("%*.*lf", def.Width, 0, rounded);
    }
    return Format("%*.*lf", def.Width, def.Decimals, value);
}

QString CMyValue::FormatLiveValue() const
{
    const LiveValueDef *d = Def();
    return FormatValueText(*d, d->Value, LanguageIndex, DataArrived());
}

void CMyValue::FitToText()
{
    std::unique_ptr<ScratchCanvas> scratch;
    MonCanvas &c = MeasuringCanvas(*this, scratch);
    const int saved = c.FontSize();
    const LiveValueDef *d = Def();
    // A number is fitted to its current text; other kinds are fitted to the widest of both values
    // in every language, so a change of value or language needs no refit.
    if (d->DisplayKind == LiveDisplayKind::Number) {
        const QString t = FormatLiveValue();
        c.SetFontSize(montext::FittedFontSize(c, t, Height()));
        SetWidth(c.TextWidth(t));
    } else {
        int widest = 0;
        for (unsigned lang = 0; lang < kLanguageCount; ++lang) {
            for (double v : {0.0, 1.0}) {
                const QString t = FormatValueText(*d, v, lang, DataArrived());
                c.SetFontSize(montext::FittedFontSize(c, t, Height()));
                widest = std::max(widest, c.TextWidth(t));
            }
        }
        SetWidth(widest);
    }
    c.SetFontSize(saved);
}

void CMyValue::Draw()
{
    if (canvas()) {
        const LiveValueDef *d = Def();
        const bool disabled = d->Flags == 0;
        TColor colour = disabled ? BlendColor(TextColor(), kWhite) : TextColor();
        // Without data the text is drawn in kRed, blended towards white when disabled.
        if (!DataArrived())
            colour = disabled ? BlendColor(kRed, kWhite) : kRed;
        montext::DrawItemText(*this, FormatLiveValue(), colour);
    }
    CMyObj::Draw();
}

std::vector<MonTextBox> CMyValue::TextBoxes() const
{
    return {montext::LayOutItemText(*this, FormatLiveValue())};
}

CMyLabel::CMyLabel()
{
    SetNprable(0);
    SetMinh(12);
    SetKind(monkind::Label);
}

QString CMyLabel::GetText(unsigned language) const
{
    QString t = PickLanguageText(s(), language);
    // An empty text is kept as a single space.
    if (t.isEmpty())
        t = QStringLiteral(" ");
    const LiveValueDef *d = Def();
    // Units are added only when enabled, when the label shows the definition's own text, and when
    // units are given.
    if (units_ && &d->Lng == s() && d->Units && d->Units[0] != '\0') {
        t += QLatin1Char(' ');
        t += QString::fromUtf8(d->Units);
    }
    return t;
}

QString CMyLabel::GetText() const
{
    return GetText(LanguageIndex);
}

void CMyLabel::FitToText()
{
    std::unique_ptr<ScratchCanvas> scratch;
    MonCanvas &c = MeasuringCanvas(*this, scratch);
    const int saved = c.FontSize();
    int widest = 0;
    // The width fits the widest language's text.
    for (unsigned lang = 0; lang < kLanguageCount; ++lang) {
        const QString t = GetText(lang);
        c.SetFontSize(montext::FittedFontSize(c, t, Height()));
        widest = std::max(widest, c.TextWidth(t));
    }
    SetWidth(widest);
    c.SetFontSize(saved);
}

void CMyLabel::Draw()
{
    if (canvas()) {
        const bool disabled = Def()->Flags == 0;
        montext::DrawItemText(*this, GetText(), disabled ? BlendColor(TextColor(), kWhite) : TextColor());
    }
    CMyObj::Draw();
}

std::vector<MonTextBox> CMyLabel::TextBoxes() const
{
    return {montext::LayOutItemText(*this, GetText())};
}

CMyText::CMyText()
{
    SetKind(monkind::Text);
}

void CMyText::SetStr(const QString &t)
{
    // An empty text is kept as a single space.
    text_ = t.isEmpty() ? QStringLiteral(" ") : t;
}

void CMyText::FitToText()
{
    std::unique_ptr<ScratchCanvas> scratch;
    MonCanvas &c = MeasuringCanvas(*this, scratch);
    const int saved = c.FontSize();
    c.SetFontSize(montext::FittedFontSize(c, text_, Height()));
    SetWidth(c.TextWidth(text_));
    c.SetFontSize(saved);
}

void CMyText::Draw()
{
    if (canvas())
        montext::DrawItemText(*this, text_, TextColor());
    CMyObj::Draw();
}

std::vector<MonTextBox> CMyText::TextBoxes() const
{
    return {montext::LayOutItemText(*this, text_)};
}
