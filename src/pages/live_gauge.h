// A gauge of the live values: a progress bar that keeps the picture of each
// value it has shown, so that a value met again is copied to the screen
// instead of being drawn anew by the style (the style's rounded, shaded bar
// costs far more than the copy, and a live gauge moves many times a second).
//
// The picture is exactly what the style draws, drawn where a paint first
// needed it, and for the other values ahead, a few at a time while nothing
// else waits. Where the style's drawing lets the ground show through (the
// rounded corners at the gauge's ends), what lies under the gauge counts: a
// paint that reaches there is left to the style, so the gauge shows the same
// on any ground.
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
    // The picture of one value, drawn where it was needed so far.
    struct Picture {
        QImage Image;
        QRegion Drawn;
    };
    struct Pictures {
        Look Of;
        // Where the ground may show through, at any value.
        QRegion Ground;
        // The groove without the bar, where the style draws it so.
        QImage Groove;
        std::vector<Picture> ByValue; // by value less the minimum
        size_t Ahead = 0;             // drawn ahead up to there
    };
    // The pictures a gauge keeps: its value range is small (live gauges run
    // from 0 to 100); a few looks, as a gauge changes its colour with what
    // it shows.
    static constexpr int kMostValues = 1001;
    static constexpr size_t kMostLooks = 4;

    Look LookOf(const QStyleOptionProgressBar &option) const;
    enum class Part { Whole, Groove, Contents };
    // Draws the gauge or a part of it as the style does onto image (the
    // style may reach past the clip).
    void Paint(const QStyleOptionProgressBar &option, Part part, QImage &image, const QRegion &clip) const;
    // Draws the gauge as the style does, on a ground of one colour, into
    // image where area says and nowhere else.
    void Draw(const Pictures &look, const QStyleOptionProgressBar &option, QImage &image, const QRegion &area) const;
    QImage GrooveOf(const QStyleOptionProgressBar &option) const;
    bool Keeps(const QStyleOptionProgressBar &option) const;
    // The pictures of the gauge's look now, made the last used.
    Pictures &PicturesOf(const QStyleOptionProgressBar &option);
    // Makes sure the picture is drawn in area.
    void DrawWhere(const Pictures &look, const QStyleOptionProgressBar &option, Picture &picture,
                   const QRegion &area) const;
    QImage Blank() const;
    // Where a gauge of that look lets its ground show through, at its
    // least and its greatest value; a column of the gauge that shows it
    // anywhere is taken whole.
    QRegion GroundOf(const QStyleOptionProgressBar &option) const;

    std::vector<Pictures> looks_; // the one used last at the back
    QBasicTimer ahead_;
};
