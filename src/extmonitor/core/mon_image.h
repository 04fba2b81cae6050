// The image item, a picture stretched over its rectangle, and the buttons of
// the monitor window's control strip: a framed box with a caption that works
// as a push button, a toggle button or a passive text field, and a pin drawn
// toggle button.
#pragma once

#include "extmonitor/core/mon_component.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <utility>

// The largest picture an image item is made from, whether added from a
// picture file or read from a monitor set: pixels per side, and pixels in
// all (for a monitor set, of all its pictures together).
constexpr int kMonMaxImageSide = 8192;
constexpr qint64 kMonMaxImagePixels = 4096LL * 4096LL;

// The pixels of a picture of that size as its file header gives it (BMP
// gives a negative height for rows stored top-down); -1 when a side is 0 or
// larger than kMonMaxImageSide.
qint64 MonPicturePixels(QSize size);

class CMyImage : public CMyObj {
public:
    CMyImage() = default;

    // The picture; none at construction.
    const QImage *bitmap() const { return bitmap_.get(); }
    void SetBitmap(std::unique_ptr<QImage> picture) { bitmap_ = std::move(picture); }

    void Draw() override;

private:
    std::unique_ptr<QImage> bitmap_;
};

class CMyButt : public CMyComponent {
public:
    enum { Passive = 0, Push = 1, Toggle = 2 };

    CMyButt();

    // Passive, Push or Toggle, and the committed state of a toggle button.
    int mode() const { return mode_; }
    int state() const { return state_; }
    void SetMode(int v) { mode_ = v; }
    void SetState(int v) { state_ = v; }

    void Draw() override;
    void MouseDown() override;
    void MouseUp() override;
    void MouseMove() override {}
    void MouseLeave() override;
    void MouseWheel(int delta) override { (void)delta; }
    void DblClick() override {}
    void KeyDown(int key) override { (void)key; }

private:
    int mode_ = Passive;
    int state_ = 0;
};

class CMyPin : public CMyButt {
public:
    CMyPin() = default;

    void Draw() override;
};
