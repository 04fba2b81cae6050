// A gauge of the live values: a progress bar that keeps its picture at each
// value, so that a move is copied to the screen instead of being drawn anew
// by the style (the style's rounded, shaded bar costs far more than the
// copy, and a live gauge moves many times a second).
//
// The picture is exactly what the style draws. Of each value only the
// columns round the end of the bar are kept (GaugeChangeArea): left of them
// the gauge shows what it shows at its greatest value, right of them what it
// shows at its least. The pictures are drawn where a paint first needs them,
// and for the other values ahead, a few at a time while nothing else waits.
// Where the style lets the ground show through (the rounded corners at the
// gauge's ends), what lies under the gauge counts: a paint that reaches
// there is left to the style, so the gauge shows the same on any ground.
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QPalette>
#include <QProgressBar>
#include <QRegion>
#include <QStyle>
#include <vector>

class QStyleOptionProgressBar;

class LiveGauge : public QProgressBar {
public:
    explicit LiveGauge(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // Everything but the value that the picture depends on.
    struct Look {
        QSize Size;
        qreal Ratio = 1;
        QStyle::State State;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
        qint64 Palette = 0;
        QPalette::ColorGroup Group = QPalette::Active;
        const QStyle *Style = nullptr;
        int Minimum = 0;
        int Maximum = 0;
        bool Inverted = false;
        bool BottomToTop = false;
        QFont Font;
        bool operator==(const Look &) const = default;
    };
    // A part of the picture at one value, drawn where it was needed so far.
    struct Picture {
        QImage Image;
        QPoint At;     // where the image lies in the gauge
        QRegion Drawn; // in the gauge's pixels
    };
    struct Pictures {
        Look Of;
        // Where the ground may show through, at any value.
        QRegion Ground;
        // The groove without the bar, where the style draws it so.
        QImage Groove;
        // The whole picture at the least and at the greatest value.
        Picture Least;
        Picture Greatest;
        // The columns round the bar's end, by value less the minimum.
        std::vector<Picture> ByValue;
        size_t Ahead = 0; // drawn ahead up to there
    };
    // The pictures a gauge keeps: its value range is small (live gauges run
    // from 0 to 100); a few looks, as a gauge changes its colour with what
    // it shows.
    static constexpr int kMostValues = 1001;
    static constexpr size_t kMostLooks = 4;

    bool Keeps(const QStyleOptionProgressBar &option) const;
    Look LookOf(const QStyleOptionProgressBar &option) const;
    // The pictures of the gauge's look now, made the last used.
    Pictures &PicturesOf(const QStyleOptionProgressBar &option);
    // Where a gauge of that look lets its ground show through, at its
    // least and its greatest value; a column of the gauge that shows it
    // anywhere is taken whole.
    QRegion GroundOf(const QStyleOptionProgressBar &option) const;
    QImage GrooveOf(const QStyleOptionProgressBar &option) const;
    // An image of that size in the gauge's pixels, black.
    QImage Blank(QSize size) const;

    enum class Part { Whole, Groove, Contents };
    // Draws the gauge or a part of it as the style does onto image (the
    // style may reach past the clip).
    void Paint(const QStyleOptionProgressBar &option, Part part, QImage &image, const QRegion &clip) const;
    // Makes sure the picture at the option's value is drawn where area says
    // (within the picture's part), on a ground of one colour.
    void DrawWhere(const Pictures &look, const QStyleOptionProgressBar &option, Picture &picture,
                   const QRect &part, const QRegion &area) const;
    // The columns kept of a value.
    QRect KeptOf(int value) const;
    // Draws what the gauge shows at the option's value in area onto the
    // painter, from its pictures, drawing what they lack.
    void Show(Pictures &look, const QStyleOptionProgressBar &option, const QRegion &area, QPainter &onto);

    std::vector<Pictures> looks_; // the one used last at the back
    QBasicTimer ahead_;
};
