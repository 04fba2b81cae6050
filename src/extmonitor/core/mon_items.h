// The three item kinds that show text: a live value's current number or
// state, a live value's name (optionally with its units), and a free text.
// Each fits its font to the item's height, draws it smaller where the text
// would be wider than the item (a longer word in another language, a larger
// number), places it by AlignV and AlignH and draws it transparently over
// what lies below.
#pragma once

#include "extmonitor/core/mon_component.h"

#include <QString>

class CMyValue : public CMyObj {
public:
    CMyValue();

    // The value's text as the item shows it now.
    QString FormatLiveValue() const;
    // The text of a definition for a value in a language; before any data
    // (dataArrived 0) a number shows its placeholder.
    static QString FormatValueText(const LiveValueDef &def, double value, unsigned language,
                                   int dataArrived);
    // Width = the widest text the item can show (Height is kept).
    void FitToText();
    void Draw() override;
    std::vector<MonTextBox> TextBoxes() const override;
};

class CMyLabel : public CMyObj {
public:
    CMyLabel();

    // The units of the definition follow the name.
    int units() const { return units_; }
    void SetUnits(int v) { units_ = v; }

    // The definition's name in the language (the current one by default),
    // with the units after a blank when asked for.
    QString GetText() const;
    QString GetText(unsigned language) const;
    virtual void FitToText();
    void Draw() override;
    std::vector<MonTextBox> TextBoxes() const override;

private:
    int units_ = 1;
};

class CMyText : public CMyLabel {
public:
    CMyText();

    // The free text; null until it is first set.
    const QString &text() const { return text_; }
    // The text as it stands, as a monitor set holds it.
    void SetText(const QString &t) { text_ = t; }

    // Replaces the text; a missing or empty one becomes a single blank.
    void SetStr(const QString &t);
    void FitToText() override;
    void Draw() override;
    std::vector<MonTextBox> TextBoxes() const override;

private:
    QString text_;
};

namespace montext {
// The font size that makes a text's height fill height at the canvas's
// present size (S * height / text height); the size itself when the text
// has no height.
int FittedFontSize(const MonCanvas &c, const QString &text, int height);
// The top-left corner at which an item draws a text of tw x th pixels.
QPoint PlaceText(const CMyComponent &item, int tw, int th);
// The least font size (in points: 7 pixels) an item's text is drawn at.
constexpr int kLeastReadableFontSize = 5;
// Where and how large an item draws a text: the font that fills the item's
// height at its scale, smaller where the text would not fit the room the
// item's alignment leaves it (its scaled width, less 3 pixels at the left or
// 2 at the right edge, and its scaled height), placed by PlaceText; never
// below the least readable size, where a text too wide is cut short with an
// ellipsis and one too high is cut at the item's top and bottom edges.
MonTextBox LayOutItemText(const CMyComponent &item, const QString &text);
// Draws text as the three text kinds do, in colour.
void DrawItemText(CMyComponent &item, const QString &text, TColor colour);
} // namespace montext
