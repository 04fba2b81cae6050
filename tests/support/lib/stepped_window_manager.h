// A window manager of the test's own, on an X server that runs none, which
// frames each window in two steps with the program running in between, as a
// window manager busy elsewhere does (openbox takes the same steps):
//   1. the window goes into a frame of 1 x 1 pixel with its corner at the
//      frame's, the frame where the window's client area is to stay, and the
//      program is told the window's new place (a ConfigureNotify);
//   2. once the program has taken that place, the frame gets its borders
//      (kFrame) and its size around the window, and both are shown;
//   3. once the window is on the screen, the window's _NET_FRAME_EXTENTS
//      tell its borders.
// Until step 3 the program knows the frame only from the windows' tree, and
// what it learnt of it during step 1 (the client area larger than its
// frame) is what it has.
// Where the frame goes follows the window's gravity as the ICCCM says: a
// window placed before it was first shown (north-west gravity) has its
// frame's corner there, one placed since (static gravity) its client area.
// Sizes and places asked of a framed window are given as asked, the frame
// moved and sized with it. The frames are none of the program's windows, so
// the program knows them only from what the X server tells it.
//
// It runs in the program's own event loop (modal dialogs' loops included),
// on a connection of its own to the program's display.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

class QWindow;

namespace testsupport {

class SteppedWindowManager : public QObject {
public:
    // The frame's borders: left, title bar, right, bottom.
    static constexpr QMargins kFrame{1, 20, 1, 5};

    SteppedWindowManager();
    ~SteppedWindowManager() override;

    // Takes the program's display over as its window manager; false, with
    // the reason, when that cannot be had (no X11 platform, no xcb, or
    // another window manager runs there).
    bool Start(QString *whyNot);

    // The window's frame on the X server, once it has its borders (step
    // 2); an empty rectangle before.
    QRect FrameOf(const QWindow *window) const;
    // How many windows went through the first step.
    int FirstSteps() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace testsupport
