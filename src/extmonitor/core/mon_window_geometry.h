// The external monitor window's geometry without its widget: the layout's
// shape and the resize limits, the screen's available area, the frame the
// window manager draws (counted with a default frame until it is known),
// maximize and restore, the size edit mode shows the Place at and gives back
// when it ends, the placing of a stored set's bounds on the displays, and the
// settling of a resize the program did not make. The window reports what the
// window system tells (MonWindowSystem) and passes its resize and move
// events on; this part decides which sizes and places it asks for.
#pragma once

#include "extmonitor/core/mon_window_img.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

// Movement of a rectangle onto one of the displays: the display that needs
// the least movement (the first of equals), then moved in, and cut to the
// display where it is larger.
void PlaceRectOnDisplays(QRect &r, const std::vector<QRect> &displays);

// The window's resize limits for one resize request.
struct MonResizeRequest {
    MonMode mode = MonMode::ReadOnly;
    int currentWidth = 0, currentHeight = 0;  // the window's outer size now
    int lastWidth = 0, lastHeight = 0;        // sampled by the timer
    int placeWidth = 0, placeHeight = 0;
    int imageWidth = 0, imageHeight = 0;
    int origWidth = 0, origHeight = 0;
    int minWidth = 200, minHeight = 35;
    int maxWidth = 1280, maxHeight = 1024;
    int itemsRight = 0, itemsBottom = 0;      // the largest item edges (edit mode)
    // The largest Place the screen's available area leaves the window, its
    // frame and the strip taken off (0: no screen to keep to).
    int roomWidth = 0, roomHeight = 0;
    int stripHeight = 16;
    bool heightLeads = false;                 // the user drags the top or bottom edge
    // Both sides change (a corner dragged, a size the program asks for).
    bool bothChange = false;
};
// Adjusts the requested outer width and height; false refuses the request.
// Read-only, the Place keeps the layout's shape (origWidth : origHeight):
// the width leads unless heightLeads, also at the largest size (the cap and
// the screen's room) and at the least: a side a limit shortens or lengthens
// takes the other along. A request of both sides within a pixel of the shape
// stands as it is.
bool MonCanResize(const MonResizeRequest &r, int &width, int &height);

// The answer to a drag of the window's frame with the mouse, once its button
// is up (the window manager sizes the window while it is held); from and to
// are the window's outer bounds before the drag and as the drag left them,
// before the request as MonCanResize takes it (its current and last size and
// its Place those before the drag). The drag's whole change decides which
// side leads: the height where the drag changed the height alone, else the
// width, whatever the last step of the drag changed. The size then passes
// MonCanResize, and the edges the drag left in place stay there: after a
// drag of the top edge or a top corner the top edge takes the change of the
// height. A drag that changed no size is answered with to itself.
QRect MonFrameDragAnswer(MonResizeRequest before, QRect from, QRect to);

// A resize of the read-only window that the program did not make (the user
// dragging the frame or resizing it by keys, a half maximize restored,
// another program's request): the window is given the layout's shape once
// the sizes stop changing and no mouse button is held, and asked again while
// the window manager does not take the answer (it keeps the size of a resize
// by keys until the user ends it).
struct MonResizeSettle {
    // The window's outer bounds before the resize, and the request of the
    // resize limits then (MonFrameDragAnswer).
    QRect from;
    MonResizeRequest before;
    // The answers given so far, and the outer size asked for last.
    int answers = 0;
    QSize answered;
};
enum class MonSettleStep {
    Wait,   // still resized (a button or the keyboard is held): asked again after delayMs
    Answer, // give the window answer, then look again after delayMs
    Done,   // the window has the shape (or the size it had before)
    GiveUp, // the window manager took none of the answers
};
struct MonSettleDecision {
    MonSettleStep step = MonSettleStep::Done;
    QRect answer;
    int delayMs = 0;
};
// How often an answer is given at most before the window is left as the
// window manager keeps it (about a minute at the longest wait).
constexpr int kMonSettleMaxAnswers = 60;
// The wait before a resize counts as settled, after answers given already:
// the first short (longer where the window system does not tell whether a
// button is held, as a rest of the pointer in a drag must not end it), each
// following one twice the one before, at most a second.
int MonSettleDelay(int answers, bool buttonsKnown);
// What the settling of a resize does now that it has rested a while, with
// the window's outer bounds now, whether a mouse button is held (none: the
// window system does not tell) and whether the window manager holds the
// keyboard the window had (a resize by keys goes on until the user ends it).
MonSettleDecision MonSettleResize(const MonResizeSettle &settle, QRect now, std::optional<bool> buttonHeld,
                                  bool keyboardHeld);

// The largest Place of the shape reference.width() : reference.height()
// that fits into room and into limit (the largest Place); the width is
// taken from the height only where the height is the tighter side.
QSize MonLayoutShape(QSize room, QSize reference, QSize limit);
// The largest Place of the layout's shape that the window may have: within
// limit and, where the screen leaves less (screenRoom not empty), within
// that.
QSize MonLargestShape(QSize reference, QSize limit, QSize screenRoom);

// What the window's geometry needs of the window system: what it reports
// of the window now, and the requests the window passes on to it. The
// window implements it.
class MonWindowSystem {
public:
    virtual ~MonWindowSystem() = default;
    // The client area in screen coordinates, as the window system has it
    // now.
    virtual QRect ClientRect() const = 0;
    // The window is shown (the program showed it and has not hidden it).
    virtual bool Shown() const = 0;
    // The window is on the screen.
    virtual bool Exposed() const = 0;
    // The borders of the frame the window system tells for the window on
    // the screen; null while it tells none.
    virtual QMargins FrameMargins() const = 0;
    // Maximized (also along one side only) or full screen: the window
    // manager sizes the window.
    virtual bool Maximized() const = 0;
    // The available area (the screen less its panels) of the screen the
    // window is on; empty when there is no screen.
    virtual QRect AvailableArea() const = 0;
    // The largest client size the window manager is told.
    virtual QSize LargestSize() const = 0;
    virtual void SetLargestSize(QSize size) = 0;
    // Asks for a client size; for the frame's top left corner at a place
    // (while the frame is not known); for the client area at a place and of
    // a size.
    virtual void Resize(QSize client) = 0;
    virtual void MoveFrame(QPoint frame) = 0;
    virtual void SetClientRect(QRect client) = 0;
    // The window's resize step: the image takes the client size
    // (MonWindowGeometry::LayOutImage) and the window lays out what it
    // shows around it.
    virtual void LayOut() = 0;
    // The room a scroll bar takes across its length.
    virtual int ScrollBarExtent() const = 0;
    // Whether a mouse button is held (none: the window system does not
    // tell), and whether the window manager holds the keyboard the window
    // had (as during its resize by keys).
    virtual std::optional<bool> ButtonHeld() const = 0;
    virtual bool KeyboardHeld() const = 0;
    // Calls MonWindowGeometry::Settle after ms milliseconds (a wait not yet
    // run out starts again), and MonWindowGeometry::TakeFrame.
    virtual void SettleAfter(int ms) = 0;
    virtual void TakeFrameAfter(int ms) = 0;
};

// What edit mode shows of a Place larger than the window: a scroll bar
// across (below the Place shown) and one down (at its right), and the part
// of the Place shown beside them.
struct MonEditView {
    bool across = false;
    bool down = false;
    int shownWidth = 0;
    int shownHeight = 0;
};

class MonWindowGeometry {
public:
    explicit MonWindowGeometry(MonWindowSystem &window);
    MonWindowGeometry(const MonWindowGeometry &) = delete;
    MonWindowGeometry &operator=(const MonWindowGeometry &) = delete;

    // The image the window shows (not owned), and the smallest and largest
    // Place the resize limits allow. Before it is attached nothing is
    // sized.
    void Attach(TMonImg &img, QSize smallestPlace, QSize largestPlace);
    QSize MaxPlace() const { return {maxWidth_, maxHeight_}; }

    // ---- the frame and the window's bounds ----

    // The client area and the frame around it, as the window system has
    // them now (hidden, or between two frames, the frame as last seen);
    // before the frame is known, the default frame at the place the program
    // gave it.
    QRect WindowBounds() const;
    // The frame around the client area, across and down: the window
    // manager's once the window has been on the screen, the default frame
    // (kMonDefaultFrameWidth x kMonDefaultFrameHeight) before.
    QSize FrameSize() const;
    // The window has been on the screen and its frame is taken.
    bool FrameKnown() const { return frameKnown_; }
    // The window has been on the screen, so its frame is known: the bounds
    // the program set before, counted with the default frame, are set again
    // with this frame (the place always; the outer size outside edit mode).
    // A frame not told yet is waited for a while. Once only.
    void TakeFrame();
    // Puts the frame's top left corner there.
    void MoveFrameTo(QPoint frame);
    // Moves the window so that its frame lies on the available area, as far
    // as it fits.
    void KeepFrameInArea();
    // The largest client area the available area leaves the window, its
    // frame taken off; empty when there is no screen.
    QSize ClientRoom() const;
    // The largest Place the available area leaves the window, its frame and
    // the strip taken off; empty when there is no screen.
    QSize PlaceRoom() const;
    // The window's bounds, frame included as far as it is known, moved onto
    // one of the displays: its place, and the size the program's sizing
    // counts with (a size reported late is not taken for the window's).
    void PlaceOnDisplays(const std::vector<QRect> &displays);

    // ---- sizes ----

    // The client size the program's sizing counts with: in edit mode the
    // Place and the strip, however much of them the window shows; the size
    // set last where the window system still reports one set before.
    QSize SizingClient() const;
    // The resize limits: adjusts the requested outer size; false refuses it.
    bool CanResize(int &width, int &height) const;
    // The same against a given outer size before the request.
    bool CanResizeFrom(QSize current, int &width, int &height) const;
    // The request the resize limits take, for a window of that outer size
    // and of the Place, image and items it has now.
    MonResizeRequest ResizeRequest(QSize current) const;
    // The window's outer place and size one side at a time, the outer size,
    // and the client size, each through the limits. An outer size that
    // changes the window before its frame is known is set again with the
    // frame (TakeFrame); a client size stands as it is, whatever frame the
    // window gets.
    void SetWindowLeft(int left);
    void SetWindowTop(int top);
    void SetWindowWidth(int width);
    void SetWindowHeight(int height);
    void SetWindowSize(int width, int height);
    void SetClientSize(int width, int height);
    // Read-only: a window that has not the shape of its layout (a stored
    // set whose Place needs more than the largest size or the screen has)
    // takes the largest of that shape within its present size; then its
    // frame is brought onto the screen's available area.
    void HoldLayoutShape();
    // The largest size the window manager is told: in read-only mode the
    // largest window of the layout's shape on the screen, else the limits.
    // Left alone while the window is maximized.
    void RefreshSizeHints();
    // The image takes the client size and is laid out: in edit mode the
    // whole Place and the strip, the strip as wide as the window.
    void LayOutImage();

    // ---- edit mode ----

    // Edit mode (entering it included): the Place is edited at its own
    // size, and a window that would pass the screen's available area shows
    // it in part, with scroll bars.
    bool Editing() const;
    // The Place's size in edit mode; empty outside it.
    QSize EditPlace() const { return editPlace_; }
    // The client size that shows an edit-mode Place of that size: the Place
    // and the strip, with a scroll bar's room where the available area cuts
    // the window.
    QSize EditWindowFor(QSize place) const;
    // The scroll bars and the part of the Place the window shows at its
    // client size now (none outside edit mode).
    MonEditView EditView() const;
    // Enters (on != 0) or leaves edit mode. Entering from read-only mode
    // keeps the client size to give back; leaving gives it back in the
    // layout's shape (a layout opened straight in edit mode keeps the size
    // it is edited at).
    void SetEditMode(int on);

    // ---- the window's events ----

    // The window's tick: while the left button is up the outer size is
    // sampled for the resize limits.
    void Tick(bool leftButtonHeld);
    // The window was shown, moved (spontaneous: as the window system
    // reports it), hidden.
    void Shown();
    void Moved(bool spontaneous);
    void Hidden();
    // The window's client size changed from oldSize (spontaneous: as the
    // window system reports it). A size the program did not set passes the
    // limits: in edit mode at once, asked of the Place; read-only, once the
    // resize settles (Settle). The window's resize step follows.
    void Resized(QSize oldSize, bool spontaneous);
    // A resize of the read-only window that the program did not make, once
    // the sizes have stopped changing and no mouse button is held: the
    // window takes the layout's shape, the side the resize changed leading
    // (MonFrameDragAnswer), with its frame on the available area; a window
    // manager that keeps its own size meanwhile (a resize by keys) is asked
    // again a while later (MonSettleResize).
    void Settle();
    // A resize the program did not make waits for its answer.
    bool Settling() const { return settling_.has_value(); }

private:
    QSize Client() const;
    // Applies an outer size that the limits have passed.
    void ApplyOuterSize(int width, int height);
    // Gives the window a client size that the limits have passed. In edit
    // mode that is the Place and the strip, and the window shows them
    // within the screen's available area (EditWindowFor).
    void ShowClient(QSize client);
    // Sets the client size: the largest size the window manager is told
    // stands back while the program sizes the window.
    void ResizeClient(QSize client);
    // Leaving edit mode: the window takes back the size it had when edit
    // mode began, in the layout's shape.
    void RestoreReadOnlySize();

    MonWindowSystem &window_;
    TMonImg *img_ = nullptr;
    // The smallest and largest Place the resize limits allow.
    int minWidth_ = 200;
    int minHeight_ = 35;
    int maxWidth_ = kMonMaxPlaceWidth;
    int maxHeight_ = kMonMaxPlaceHeight;
    // The outer size, sampled by each tick while the left button is up.
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    // The client size set last, and the last client sizes the program set,
    // as long as the window system may still report them.
    QSize expectedSize_;
    std::vector<QSize> requestedSizes_;
    bool fixingSize_ = false;
    // The window's frame: known once the window has been on the screen,
    // kept as last seen while the window is hidden.
    bool frameKnown_ = false;
    mutable QMargins frame_;
    // How often and how long the first exposure waits for the frame.
    static constexpr int kFrameWaits = 20;
    static constexpr int kFrameWaitMs = 50;
    int frameWaits_ = 0;
    // Where the program put the frame's top left corner, and the outer size
    // it gave the window (counted with the default frame), before the frame
    // was known.
    std::optional<QPoint> wantedFrame_;
    std::optional<QSize> wantedOuter_;
    // Where the program last put the frame of the window on the screen, as
    // long as the window system has not reported it, and the places it set
    // before that it may still report.
    std::optional<QPoint> movedFrame_;
    std::vector<QPoint> movedFrames_;
    // Edit mode: the Place's size, and the client size read-only mode had
    // before.
    QSize editPlace_;
    QSize readOnlySize_;
    // Where the client area was put last (a move is reported after the
    // resize that makes it).
    QPoint clientPos_;
    // A resize the program did not make in read-only mode, until the window
    // has the layout's shape.
    std::optional<MonResizeSettle> settling_;
};
