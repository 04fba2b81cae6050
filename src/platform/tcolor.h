// Colours stay 0x00BBGGRR values (TColor: blue in the third byte, red in the
// lowest; the monitor sets store them so) throughout the code; they become
// QColor only here. Values with the top byte 0xFF name a
// system colour (clBtnFace, clWindow, ...), taken from the light palette
// (LightPalette): the application's on a light desktop, a light one of the
// program's own on a dark desktop, as the colours stored beside them (the
// monitor sets' black texts and white frames, the maps' own colours) were
// chosen for a light face.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

using TColor = uint32_t;

namespace tc {
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// System colours: 0xFF000000 | the index of the palette role (ToQColor
// takes each from the application palette).
constexpr TColor clScrollBar = 0xFF000000;
constexpr TColor clBackground = 0xFF000001;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clHighlight = 0xFF00000D;
constexpr TColor clHighlightText = 0xFF00000E;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clGrayText = 0xFF000011;
constexpr TColor clBtnText = 0xFF000012;
constexpr TColor clBtnHighlight = 0xFF000014;
constexpr TColor clInfoBk = 0xFF000018;
constexpr TColor clNone = 0x1FFFFFFF;
} // namespace tc

namespace platform {

constexpr TColor RGBToTColor(int r, int g, int b)
{
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// 0x00BBGGRR (or a system colour) to QColor.
QColor ToQColor(TColor c);
// QColor to 0x00BBGGRR.
TColor FromQColor(const QColor &c);

// Whether a palette shows dark texts on a light window.
bool IsLightPalette(const QPalette &palette);
// The application's palette where it is light, else a light palette with
// dark texts.
QPalette LightPalette();
// The text colour that reads best on a ground: black or white, whichever
// stands further from it in luminance.
QColor TextColourOn(const QColor &ground);

} // namespace platform
