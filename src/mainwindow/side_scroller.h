// A row of controls that may be wider than the window (the live values at a
// large font): scrolled sideways where the window is narrower than the row,
// never up or down. It is as tall as the row, and its scroll bar while that
// shows; it asks for the row's whole width, and lets the window be as narrow
// as its screen needs.
#pragma once

#include <QScrollArea>

class SideScroller : public QScrollArea {
public:
    // Takes row as its widget; the row's minimum size is the room it needs.
    explicit SideScroller(QWidget *row, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // The height at a width: the row's and the scroll bar's where the row
    // does not fit.
    int HeightAt(int width) const;
};
