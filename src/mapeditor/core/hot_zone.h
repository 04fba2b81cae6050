// One clickable rectangle of the map editor control: a glyph button, a small
// text button or a check button, drawn by the control itself.
#pragma once

#include "platform/tcolor.h"

#include <QString>

class QImage;
class TCanvas;

struct HotZone {
    // Style bits.
    static constexpr int StyleToggle = 0x1; // flips Down and fires on the press
    static constexpr int StyleGreyed = 0x2; // still drawn while not enabled

    int Style = 0;
    int Enabled = 0;
    int Left = 0;
    int Top = 0;
    int Right = 0; // the right and bottom edges belong to the zone
    int Bottom = 0;
    int Down = 0;
    int Hover = 0;
    QImage *Glyph = nullptr;
    QImage *HoverGlyph = nullptr;
    QImage *DownGlyph = nullptr;
    QImage *GreyGlyph = nullptr;
    TColor BackColour = 0;
    QString Caption;               // "+" and "-" are drawn as symbols
    int CaptionSize = 0;           // font size the caption fits in; 0: the canvas's
    const char *HintKey = nullptr; // English hint, translated when shown

    HotZone() = default;

    bool Contains(int x, int y) const
    {
        return Left <= x && x <= Right && Top <= y && y <= Bottom;
    }

    // Draws the zone (the drawing library provides the body).
    void Draw(TCanvas &canvas) const;
};
