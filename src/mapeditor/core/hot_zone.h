// One clickable rectangle of the map editor control: a glyph button, a small
// text button or a check button, drawn by the control (DrawHotZone).
#pragma once

#include "platform/tcolor.h"

#include <QString>

class QImage;

class HotZone {
public:
    // Style bits.
    static constexpr int StyleToggle = 0x1; // flips Down and fires on the press
    static constexpr int StyleGreyed = 0x2; // still drawn while not enabled

    HotZone() = default;

    int Style() const { return style_; }
    int Enabled() const { return enabled_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Right() const { return right_; } // the right and bottom edges belong to the zone
    int Bottom() const { return bottom_; }
    int Down() const { return down_; }
    int Hover() const { return hover_; }
    QImage *Glyph() const { return glyph_; }
    QImage *HoverGlyph() const { return hoverGlyph_; }
    QImage *DownGlyph() const { return downGlyph_; }
    QImage *GreyGlyph() const { return greyGlyph_; }
    TColor BackColour() const { return backColour_; }
    const QString &Caption() const { return caption_; } // "+" and "-" are drawn as symbols
    int CaptionSize() const { return captionSize_; }    // font size the caption fits in; 0: the canvas's
    const char *HintKey() const { return hintKey_; }   // English hint, translated when shown

    void SetStyle(int style) { style_ = style; }
    void SetEnabled(int enabled) { enabled_ = enabled; }
    void Place(int left, int top, int right, int bottom)
    {
        left_ = left;
        top_ = top;
        right_ = right;
        bottom_ = bottom;
    }
    void MoveBy(int dx, int dy) { Place(left_ + dx, top_ + dy, right_ + dx, bottom_ + dy); }
    void SetDown(int down) { down_ = down; }
    void SetHover(int hover) { hover_ = hover; }
    void SetGlyph(QImage *glyph) { glyph_ = glyph; }
    void SetGreyGlyph(QImage *glyph) { greyGlyph_ = glyph; }
    void SetBackColour(TColor colour) { backColour_ = colour; }
    void SetCaption(const QString &caption) { caption_ = caption; }
    void SetCaptionSize(int size) { captionSize_ = size; }
    void SetHintKey(const char *key) { hintKey_ = key; }

    bool Contains(int x, int y) const
    {
        return left_ <= x && x <= right_ && top_ <= y && y <= bottom_;
    }

private:
    int style_ = 0;
    int enabled_ = 0;
    int left_ = 0;
    int top_ = 0;
    int right_ = 0;
    int bottom_ = 0;
    int down_ = 0;
    int hover_ = 0;
    QImage *glyph_ = nullptr;
    QImage *hoverGlyph_ = nullptr;
    QImage *downGlyph_ = nullptr;
    QImage *greyGlyph_ = nullptr;
    TColor backColour_ = 0;
    QString caption_;
    int captionSize_ = 0;
    const char *hintKey_ = nullptr;
};
