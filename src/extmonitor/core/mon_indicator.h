// The indicator item: one live value shown between its definition's minimum
// and maximum as a horizontal bar, a vertical bar or a round dial with ticks,
// numbered labels and a needle. A disabled definition draws grey lines and a
// pale marker; an alarm colours the box or dial.
#pragma once

#include "extmonitor/core/mon_component.h"

#include <QString>

#include <vector>

enum class LiveDisplayKind : int;

class CMyIndicator : public CMyObj {
public:
    enum { Horizontal = 0, Vertical = 1, Round = 2 };

    CMyIndicator();

    // Horizontal, Vertical or Round.
    int Style() const { return style_; }
    void SetStyle(int v) { style_ = v; }

    void Draw() override;
    // A dial's tick labels as it draws them now (bars have none).
    std::vector<MonTextBox> TextBoxes() const override;

    // The scale of a dial or bar: the largest mark count for a scale length
    // in pixels, and the mark step found for a range (marks lie 1/U apart in
    // value units; the scale holds R intervals). A range that is not positive
    // gives no step (valid false).
    struct MarkStep {
        double N = 0;
        double R = 0;
        double U = 1;
        bool valid = false;
    };
    static MarkStep FindMarkStep(int scaleLength, double minimum, double maximum);
    // The ticks of a dial, from the minimum on: each tick's value, whether
    // it is labelled at the label size (trunc of 4 % of the scaled width,
    // lowered to a fifteenth of the scaled height) and its label text.
    struct DialMark {
        double value = 0;
        bool labelled = false;
        double labelValue = 0;
        QString label;
    };
    static std::vector<DialMark> DialMarks(const MarkStep &step, double minimum, double maximum,
                                           int labelSize);
    static int DialLabelSize(int width, int height, float scale);
    // The alarm colour of a flags word: white, or the colour of its highest
    // alarm bit.
    static TColor AlarmColour(int flags);

private:
    int style_ = Horizontal;

    // The geometry of a dial at the item's scale, and each tick of its scale
    // with its label's place.
    struct DialGeometry {
        int cx = 0, cy = 0, rx = 0, ry = 0, p = 0, dmin = 0;
        double k = 1, r1 = 0, r2 = 0;
        QPoint At(double r, double angle) const;
    };
    struct DialTick {
        QPoint outer, inner;
        bool labelled = false;
        MonTextBox label;
    };
    DialGeometry Dial() const;
    static double DialAngle(double x, double minimum, double maximum);
    // The ticks of the dial for the definition's range (none without one).
    std::vector<DialTick> DialTicks(const DialGeometry &g, double minimum, double maximum) const;

    void DrawBar(double v, double minimum, double maximum, TColor a, TColor f, TColor m,
                 LiveDisplayKind displayKind);
    void DrawRound(double v, double minimum, double maximum, TColor a, TColor f, TColor m);
};
