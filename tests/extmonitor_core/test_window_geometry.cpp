// The monitor window's geometry without its widget: the resize limits and
// the layout's shape, placing on displays, the settling of a resize the
// program did not make, the frame the window manager draws, sizes and places
// reported late, edit mode's size, maximize and restore. The window system
// is one of the test's own (TestWindowSystem), which takes each request at
// once and reports what a window manager or the user does when the test
// says so.
#include "extmonitor/core/mon_builtin.h"
#include "extmonitor/core/mon_file.h"
#include "extmonitor/core/mon_items.h"
#include "extmonitor/core/mon_window_geometry.h"
#include "mon_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// A window system as the monitor window passes it on to its geometry: the
// client area, the frame (told once the window is on the screen, at once or
// after the geometry has waited for it a few times), the screen's available
// area, the largest size hint, the waits of the settling and of the frame.
// A request is taken at once and reported as the window's own events report
// it (a move before a resize); the window manager's and the user's changes
// come through Report (a resize before its move, as the window system
// reports them). The window's resize step lays the image out. It is also the
// image's host, as the window is.
class TestWindowSystem : public MonWindowSystem, public MonWindowHost {
public:
    MonitorMembers monitor;
    TMonImg img{monitor, this};
    MonWindowGeometry geometry{*this};

    // What the window system has: a window made at 592 x 408 and not shown.
    QRect client{0, 0, 592, 408};
    QMargins frame;
    bool shown = false;
    bool exposed = false;
    bool frameTold = false;
    // The waits after which a frame not told at once is told.
    int tellFrameAfter = 0;
    int frameWaits = 0;
    bool maximized = false;
    QRect area{0, 0, 1366, 768};
    std::vector<QRect> displays{QRect(0, 0, 1366, 768)};
    QSize largest;
    std::optional<bool> buttonHeld = false;
    bool keyboardHeld = false;
    std::optional<int> settleIn;
    std::optional<int> frameIn;
    // The client sizes the program set, in their order.
    std::vector<QSize> sizesSet;

    TestWindowSystem()
    {
        // As the window is made: the limits, the picture at the largest
        // size, the image at the window's.
        img.SetColor(tc::clBtnFace);
        geometry.Attach(img, QSize(200, 35), QSize(kMonMaxPlaceWidth, kMonMaxPlaceHeight));
        largest = geometry.MaxPlace() + QSize(0, img.StripHeight());
        img.SetSize(largest.width(), largest.height());
        img.Redraw();
        img.SetSize(client.width(), client.height());
        img.LayoutAndScale();
    }

    // ---- MonWindowSystem ----
    QRect ClientRect() const override { return client; }
    bool Shown() const override { return shown; }
    bool Exposed() const override { return exposed; }
    QMargins FrameMargins() const override { return exposed && frameTold ? frame : QMargins(); }
    bool Maximized() const override { return maximized; }
    QRect AvailableArea() const override { return area; }
    QSize LargestSize() const override { return largest; }
    void SetLargestSize(QSize size) override { largest = size; }
    void Resize(QSize size) override
    {
        sizesSet.push_back(size);
        Apply(QRect(client.topLeft(), size), false);
    }
    void MoveFrame(QPoint at) override
    {
        const QMargins told = FrameMargins();
        Apply(QRect(at + QPoint(told.left(), told.top()), client.size()), false);
    }
    void SetClientRect(QRect r) override { Apply(r, false); }
    void LayOut() override { geometry.LayOutImage(); }
    int ScrollBarExtent() const override { return 16; }
    std::optional<bool> ButtonHeld() const override { return buttonHeld; }
    bool KeyboardHeld() const override { return keyboardHeld; }
    void SettleAfter(int ms) override { settleIn = ms; }
    void TakeFrameAfter(int ms) override { frameIn = ms; }

    // ---- MonWindowHost, as the window forwards it ----
    QRect WindowBounds() const override { return geometry.WindowBounds(); }
    void SetWindowLeft(int v) override { geometry.SetWindowLeft(v); }
    void SetWindowTop(int v) override { geometry.SetWindowTop(v); }
    void SetWindowWidth(int v) override { geometry.SetWindowWidth(v); }
    void SetWindowHeight(int v) override { geometry.SetWindowHeight(v); }
    void SetWindowSize(int w, int h) override { geometry.SetWindowSize(w, h); }
    QSize ClientSize() const override { return client.size(); }
    QSize MaxPlaceSize() const override { return geometry.MaxPlace(); }
    void SetClientSize(int w, int h) override { geometry.SetClientSize(w, h); }
    void RunResize() override { LayOut(); }

    // ---- what happens on the screen ----

    // The window system's client area changes: its events reach the
    // geometry as the window's would, the resize step after a resize.
    void Apply(QRect r, bool spontaneous)
    {
        const QRect old = client;
        client = QRect(r.topLeft(), spontaneous ? r.size() : r.size().boundedTo(largest));
        // A hidden window gets the events of its changes when it is shown.
        if (!shown)
            return;
        const bool moved = old.topLeft() != client.topLeft();
        const bool resized = old.size() != client.size();
        if (moved && !spontaneous)
            geometry.Moved(false);
        if (resized) {
            geometry.Resized(old.size(), spontaneous);
            LayOut();
        }
        if (moved && spontaneous)
            geometry.Moved(true);
    }
    // The window manager or the user gives the window that client area.
    void Report(QRect r) { Apply(r, true); }
    // Another program asks for a client size: the window system gives it
    // as it is, past the largest size the window tells too (as the
    // offscreen platform does).
    void Ask(QSize size) { Report(QRect(client.topLeft(), size)); }

    void Show()
    {
        shown = true;
        geometry.Shown();
    }
    // The window manager frames the window where the program put it (the
    // frame's corner where the client area's was) and tells the frame at
    // once or after that many waits; the window's first exposure then takes
    // it.
    void Expose(QMargins borders, int tellAfter = 0)
    {
        frame = borders;
        exposed = true;
        frameTold = tellAfter == 0;
        tellFrameAfter = tellAfter;
        Report(client.translated(borders.left(), borders.top()));
        geometry.TakeFrame();
        RunFrameWaits();
    }
    void RunFrameWaits()
    {
        for (int i = 0; frameIn && i < 100; ++i) {
            frameIn.reset();
            if (++frameWaits >= tellFrameAfter && tellFrameAfter > 0)
                frameTold = true;
            geometry.TakeFrame();
        }
    }
    // Runs the settling's waits as they run out, each answer taken at once;
    // the window manager puts the size of a resize by keys back while it
    // holds the keyboard (putBack times). The answers given.
    int RunSettle(int putBack = 0, QRect kept = {})
    {
        int looks = 0;
        while (settleIn && looks < 200) {
            settleIn.reset();
            ++looks;
            const QRect before = client;
            geometry.Settle();
            if (putBack > 0 && client != before) {
                --putBack;
                Report(kept);
            }
        }
        return looks;
    }

    // The frame as the window manager draws it.
    QRect Frame() const { return client.marginsAdded(exposed ? frame : QMargins()); }
    QSize PlaceSize() const { return {img.Place().Width(), img.Place().Height()}; }

    // Opens a stored set as the window's opening does: read while it loads,
    // placed on a display, shown and framed, placed again with its frame,
    // read-only in the layout's shape. On an X server the window is on the
    // screen only after the opening (later): its first exposure then takes
    // the frame and places the window once more; the window system may
    // report the first size the opening set late, before that exposure.
    enum class Exposure { AtOnce, Later, LaterAfterALateSize };
    void OpenStored(const QString &path, QMargins borders, int tellAfter = 0, Exposure when = Exposure::AtOnce)
    {
        img.SetMode(MonMode::Loading);
        ASSERT_EQ(ReadLastMonitorLayout(img, path), MonSetOk);
        PlaceAndShow(borders, tellAfter, when);
        geometry.SetEditMode(0);
        geometry.HoldLayoutShape();
        LayOut();
        if (when != Exposure::AtOnce) {
            if (when == Exposure::LaterAfterALateSize && !sizesSet.empty())
                Report(QRect(client.topLeft(), sizesSet.front()));
            Expose(borders, tellAfter);
            geometry.PlaceOnDisplays(displays);
        }
    }
    // Opens a built-in layout (1 to 3, or the empty one in edit mode) as
    // the window's opening does.
    void OpenBuiltIn(int number, QMargins borders)
    {
        img.SetMode(MonMode::Loading);
        ASSERT_EQ(LoadBuiltInMonitorSet(img, number), 1);
        const bool edit = number == kEmptyMonitorSet;
        if (edit)
            geometry.SetEditMode(1);
        PlaceAndShow(borders, 0);
        if (!edit)
            geometry.SetEditMode(0);
    }
    void PlaceAndShow(QMargins borders, int tellAfter, Exposure when = Exposure::AtOnce)
    {
        geometry.PlaceOnDisplays(displays);
        const bool wasExposed = exposed;
        Show();
        if (!wasExposed && when == Exposure::AtOnce)
            Expose(borders, tellAfter);
        geometry.TakeFrame();
        geometry.PlaceOnDisplays(displays);
    }
    // The edit button's toggle as the window's tick takes it.
    void ToggleEditMode() { geometry.SetEditMode(img.Mode() == MonMode::ReadOnly ? 1 : 0); }
};

// A stored set of four live values, its window's outer bounds and the
// layout's reference size.
struct StoredSet {
    int refWidth, refHeight;
    MonitorWindowRect bounds;
};
const StoredSet kTall{440, 513, {100, 60, 444, 533}};
const StoredSet kWide{880, 513, {100, 60, 884, 533}};
const StoredSet kLarge{1280, 1000, {100, 60, 1284, 1020}};

QString Write(const QTemporaryDir &dir, const StoredSet &set)
{
    CMyGroup place;
    place.SetOrigWidth(set.refWidth);
    place.SetOrigHeight(set.refHeight);
    for (int i = 0; i < 4; ++i) {
        auto *v = new CMyValue();
        v->SetId(1010);
        Place(*v, 10, 10 + i * (set.refHeight - 50) / 3, 60, 35);
        place.Insert(v);
    }
    const QString path = dir.filePath(QStringLiteral("set.vmx"));
    EXPECT_EQ(WriteMonitorSetFile(place, set.bounds, path), 0);
    return path;
}

// The frames of the window managers the cases meet: the offscreen
// platform's 2 pixels each side, and openbox's (as large as the default
// frame in all, 2 x 25).
const QMargins kFrame2(2, 2, 2, 2);
const QMargins kOpenbox(1, 20, 1, 5);

testing::AssertionResult HasTheShape(const TestWindowSystem &w)
{
    const CMyGroup &place = w.img.Place();
    const int height = int(float(place.origHeight()) * (float(place.Width()) / float(place.origWidth())));
    if (std::abs(place.Height() - height) <= 1 && w.client.height() == place.Height() + w.img.StripHeight())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "Place " << place.Width() << "x" << place.Height() << " in "
                                       << w.client.width() << "x" << w.client.height();
}

std::string Describe(QRect r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// ---- resize limits ----

MonResizeRequest Request(MonMode mode)
{
    MonResizeRequest q;
    q.mode = mode;
    q.currentWidth = 400;
    q.currentHeight = 216;
    q.placeWidth = 400;
    q.placeHeight = 200;
    q.imageWidth = 400;
    q.imageHeight = 216;
    q.origWidth = 400;
    q.origHeight = 200;
    return q;
}

TEST(MonResize, ReadOnlyHoldsTheAspectRatio)
{
    enum class Lead { Width, Height, Both };
    using enum Lead;
    struct Case {
        const char *what;
        Lead lead;
        int w, h;          // requested
        int expW, expH;    // granted
        QSize room;        // what the screen leaves the Place; empty: no screen
    } cases[] = {
        {"right edge: the height follows", Width, 600, 216, 600, 316, {}},
        {"bottom edge: the width follows", Height, 400, 316, 600, 316, {}},
        {"never past the largest width", Width, 2000, 216, 1280, 656, {}},
        {"never below the smallest width", Width, 50, 216, 200, 116, {}},
        {"the height is held to the smallest", Width, 200, 216, 200, 116, {}},
        // At the least width the shape holds: the height follows it.
        {"bottom edge below the smallest height", Height, 400, 20, 200, 116, {}},
        // Both sides asked for at once (a corner, a size another program
        // asks for): the width leads, as long as the screen has the room.
        {"a small size asked for", Both, 100, 100, 200, 116, {}},
        {"a corner dragged", Both, 700, 316, 700, 366, {}},
        {"a wide size asked for", Both, 1000, 300, 1000, 516, {}},
        {"a wide size asked for on a low screen", Both, 1000, 300, 800, 416, {1366, 400}},
        {"within a pixel of the shape", Both, 601, 317, 601, 317, {}},
        // A laptop screen less its panel: the Place may be 1000 x 500 there.
        {"maximized on a small screen", Both, 1366, 740, 1000, 516, {1366, 500}},
        {"a huge size asked for", Both, 2000, 2000, 1000, 516, {1366, 500}},
        {"the right edge dragged past the screen", Width, 1300, 216, 1000, 516, {1366, 500}},
        {"the bottom edge dragged past the screen", Height, 400, 900, 1000, 516, {1366, 500}},
        {"a narrow screen", Both, 2000, 2000, 700, 366, {700, 600}},
    };
    for (const Case &c : cases) {
        MonResizeRequest q = Request(MonMode::ReadOnly);
        q.heightLeads = c.lead == Height;
        q.bothChange = c.lead == Both;
        q.roomWidth = c.room.width();
        q.roomHeight = c.room.height();
        int w = c.w, h = c.h;
        ASSERT_TRUE(MonCanResize(q, w, h)) << c.what;
        EXPECT_EQ(QSize(w, h), QSize(c.expW, c.expH)) << c.what;
    }
}

// A drag of the frame, answered once its button is up: before the drag the
// window is 400 x 216 at 100, 100 (its Place 400 x 200, the layout's shape
// 2 : 1, no frame).
TEST(MonResize, AFrameDragEndsInTheShapeWithTheSideItsWholeChangeLeads)
{
    const QRect from(100, 100, 400, 216);
    struct Case {
        const char *what;
        QRect to;        // as the drag left the window
        QRect answer;
        QSize room = {}; // what the screen leaves the Place; empty: no screen
    } cases[] = {
        {"the right edge", {100, 100, 600, 216}, {100, 100, 600, 316}},
        {"the bottom edge", {100, 100, 400, 316}, {100, 100, 600, 316}},
        // However its last step went (down only, as a report of the height
        // alone): the drag changed the width, which leads.
        {"the bottom right corner", {100, 100, 500, 316}, {100, 100, 500, 266}},
        // The edges the drag left in place stay there.
        {"the top edge", {100, 0, 400, 316}, {100, 0, 600, 316}},
        {"the top right corner", {100, 0, 500, 316}, {100, 50, 500, 266}},
        {"the left edge", {0, 100, 500, 216}, {0, 100, 500, 266}},
        {"the left edge past the least width", {350, 100, 150, 216}, {300, 100, 200, 116}},
        {"the right edge past the screen", {100, 100, 1300, 216}, {100, 100, 1000, 516}, {1366, 500}},
        {"back to the size it had", {100, 100, 400, 216}, {100, 100, 400, 216}},
    };
    for (const Case &c : cases) {
        MonResizeRequest q = Request(MonMode::ReadOnly);
        // A tick sampled the size the drag gave: no reason to refuse it.
        q.lastWidth = c.to.width();
        q.lastHeight = c.to.height();
        q.roomWidth = c.room.width();
        q.roomHeight = c.room.height();
        EXPECT_EQ(MonFrameDragAnswer(q, from, c.to), c.answer) << c.what;
    }
}

// A resize the program did not make, once it has rested a while: answered
// when nothing holds it, looked at again after each answer until the window
// has the shape, and left as it is after the last answer the window manager
// refused. Before the resize the window is 400 x 216 at 100, 100 (its Place
// 400 x 200, the layout's shape 2 : 1, no frame); the right edge was dragged
// to 600.
TEST(MonResize, AResizeIsAnsweredOnceNothingHoldsItAndAskedAgainUntilTaken)
{
    MonResizeSettle settle;
    settle.from = QRect(100, 100, 400, 216);
    settle.before = Request(MonMode::ReadOnly);
    const QRect dragged(100, 100, 600, 216), shaped(100, 100, 600, 316);
    using S = MonSettleStep;
    struct Case {
        const char *what;
        int answers;        // given before
        QSize answered;     // the size asked for last
        QRect now;
        std::optional<bool> button;
        bool keyboard;
        S step;
        int delayMs;
    } cases[] = {
        {"the button held", 0, {}, dragged, true, false, S::Wait, 100},
        {"resized by keys", 0, {}, dragged, false, true, S::Wait, 100},
        {"nothing held", 0, {}, dragged, false, false, S::Answer, 200},
        // Where the window system does not tell, a rest of the pointer in a
        // drag must not end it: the resize waits longer for its answer, and
        // the next look comes later.
        {"the buttons not known", 0, {}, dragged, std::nullopt, false, S::Answer, 500},
        {"taken", 1, shaped.size(), shaped, false, false, S::Done, 0},
        {"put back by the window manager", 1, shaped.size(), dragged, false, false, S::Answer, 400},
        {"put back again and again", 3, shaped.size(), dragged, false, false, S::Answer, 1000},
        {"back at the size it had", 0, {}, settle.from, false, false, S::Done, 0},
        {"refused to the last", kMonSettleMaxAnswers, shaped.size(), dragged, false, false, S::GiveUp, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MonResizeSettle s = settle;
        s.before.lastWidth = c.now.width();
        s.before.lastHeight = c.now.height();
        s.answers = c.answers;
        s.answered = c.answered;
        const MonSettleDecision d = MonSettleResize(s, c.now, c.button, c.keyboard);
        EXPECT_EQ(int(d.step), int(c.step));
        EXPECT_EQ(d.delayMs, c.delayMs);
        if (c.step == S::Answer) {
            EXPECT_EQ(d.answer, shaped);
        }
    }
}

TEST(MonResize, RefusesTheSizeItHasAndFollowsTheLimitsInEditMode)
{
    {
        MonResizeRequest q = Request(MonMode::ReadOnly);
        q.lastWidth = 500;
        q.lastHeight = 300;
        int w = 500, h = 216;
        EXPECT_FALSE(MonCanResize(q, w, h)) << "the last sampled width and the current height";
    }
    {
        MonResizeRequest q = Request(MonMode::ReadOnly);
        q.origWidth = 0;
        int w = 333, h = 444;
        EXPECT_TRUE(MonCanResize(q, w, h));
        EXPECT_EQ(QSize(w, h), QSize(333, 444)) << "no reference size: as asked";
    }
    {
        MonResizeRequest q = Request(MonMode::Resizing);
        int w = 5000, h = 5000;
        EXPECT_TRUE(MonCanResize(q, w, h));
        EXPECT_EQ(w, 5000);
    }
    struct Case {
        const char *what;
        int w, h;
        bool ok;
        int expW, expH;
    } cases[] = {
        {"within the limits", 500, 300, true, 500, 300},
        {"narrower than the items' right edge", 250, 300, true, 320, 300},
        {"lower than the items' bottom plus the strip", 500, 150, true, 500, 196},
        {"past the largest width", 1500, 300, true, 1280, 300},
        {"past the largest height", 500, 1500, true, 500, 1040},
    };
    for (const Case &c : cases) {
        MonResizeRequest q = Request(MonMode::Edit);
        q.itemsRight = 320;
        q.itemsBottom = 164;  // the Place may not be lower than 180
        int w = c.w, h = c.h;
        EXPECT_EQ(MonCanResize(q, w, h), c.ok) << c.what;
        EXPECT_EQ(QSize(w, h), QSize(c.expW, c.expH)) << c.what;
    }
    {
        // At the largest width already and asked for more at the same height.
        MonResizeRequest q = Request(MonMode::Edit);
        q.imageWidth = q.placeWidth = q.currentWidth = 1280;
        q.imageHeight = 200;
        int w = 1400, h = 216;
        EXPECT_FALSE(MonCanResize(q, w, h));
    }
}

// ---- displays ----

TEST(MonPlaceRect, MovesOntoTheDisplayThatNeedsTheLeastMovement)
{
    const std::vector<QRect> two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        const char *what;
        std::vector<QRect> displays;
        QRect in, out;
    } cases[] = {
        {"wholly on a display: unchanged", two, QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
        {"mostly on the second display", two, QRect(1800, 100, 400, 300), QRect(1920, 100, 400, 300)},
        {"mostly on the first display", two, QRect(1700, 100, 400, 300), QRect(1520, 100, 400, 300)},
        {"equal movement: the first listed wins", two, QRect(1720, 100, 400, 300),
         QRect(1520, 100, 400, 300)},
        {"below the bottom edge", two, QRect(100, 1000, 400, 300), QRect(100, 780, 400, 300)},
        {"above and left of the first", two, QRect(-50, -20, 400, 300), QRect(0, 0, 400, 300)},
        {"wider than every display", two, QRect(1500, 10, 3000, 300), QRect(1920, 10, 1280, 300)},
        {"larger than the display", {QRect(0, 0, 800, 600)}, QRect(-10, -10, 900, 700),
         QRect(0, 0, 800, 600)},
        {"no display: unchanged", {}, QRect(5, 5, 10, 10), QRect(5, 5, 10, 10)},
    };
    for (const Case &c : cases) {
        QRect r = c.in;
        PlaceRectOnDisplays(r, c.displays);
        EXPECT_EQ(r, c.out) << c.what;
    }
}

// ---- the frame ----

// A stored set opened at start keeps its window's outer size and place
// whatever frame the window manager draws, whether it tells the frame at
// once or only a while after the window is on the screen; a window manager
// that tells none frames no window.
TEST(MonGeometry, AStoredSetKeepsItsOuterSizeAndPlaceWhateverTheFrame)
{
    struct Case {
        const char *what;
        StoredSet set;
        QMargins frame;
        int tellAfter;   // the waits before the frame is told
        QSize client;
    } cases[] = {
        {"openbox's frame", {280, 150, {200, 150, 306, 204}}, kOpenbox, 0, {304, 179}},
        {"openbox's frame told late", {440, 513, {20, 20, 442, 554}}, kOpenbox, 3, {440, 529}},
        {"a frame of another size than the default", {280, 150, {120, 140, 308, 183}}, kFrame2, 0, {304, 179}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        TestWindowSystem w;
        w.OpenStored(Write(dir, c.set), c.frame, c.tellAfter);
        EXPECT_TRUE(w.geometry.FrameKnown());
        EXPECT_EQ(w.client.size(), c.client);
        const QRect stored(c.set.bounds.Left, c.set.bounds.Top, c.set.bounds.Width, c.set.bounds.Height);
        EXPECT_EQ(w.Frame(), stored) << Describe(w.Frame());
        EXPECT_EQ(w.geometry.WindowBounds(), stored) << Describe(w.geometry.WindowBounds());
        EXPECT_EQ(w.img.Mode(), MonMode::ReadOnly);
        EXPECT_EQ(QSize(w.img.Place().origWidth(), w.img.Place().origHeight()),
                  QSize(c.set.refWidth, c.set.refHeight));
        EXPECT_TRUE(HasTheShape(w));
    }
    {
        SCOPED_TRACE("no frame told");
        QTemporaryDir dir;
        TestWindowSystem w;
        w.OpenStored(Write(dir, {440, 513, {20, 20, 442, 554}}), QMargins(), 0);
        EXPECT_GT(w.frameWaits, 0) << "the frame was waited for";
        EXPECT_TRUE(w.geometry.FrameKnown());
        EXPECT_EQ(w.geometry.FrameSize(), QSize(0, 0));
        EXPECT_EQ(w.geometry.WindowBounds().topLeft(), QPoint(20, 20));
        EXPECT_TRUE(HasTheShape(w));
    }
}

// A set stored and opened again, run after run, comes back at the bounds it
// was stored with, whatever the frame: a frame whose height alone differs
// from the default frame's (openbox's at a scale of 2, 1 + 1 across and
// 10 + 3 down) keeps the stored width, the height in the layout's shape, from
// the second run on the bounds it has; also where the window system reports
// a size the opening set before late, before the frame.
TEST(MonGeometry, AStoredSetComesBackAtItsBoundsRunAfterRun)
{
    const QMargins openboxAtScale2(1, 10, 1, 3);
    using When = TestWindowSystem::Exposure;
    for (const QMargins frame : {kOpenbox, kFrame2, openboxAtScale2})
    for (const When when : {When::AtOnce, When::Later, When::LaterAfterALateSize}) {
        SCOPED_TRACE(testing::Message() << frame.left() << "," << frame.top() << "," << frame.right() << ","
                                        << frame.bottom()
                                        << (when == When::Later                ? ", on the screen later"
                                            : when == When::LaterAfterALateSize ? ", a size reported late"
                                                                                : ""));
        QTemporaryDir dir;
        const QString path = Write(dir, {280, 150, {200, 150, 306, 204}});
        std::vector<QRect> outers;
        for (int run = 0; run < 3; ++run) {
            TestWindowSystem w;
            w.OpenStored(path, frame, 0, when);
            EXPECT_TRUE(HasTheShape(w)) << "run " << run;
            outers.push_back(w.geometry.WindowBounds());
            ASSERT_EQ(WriteMonitorSetFile(w.img, path), 0);
        }
        EXPECT_EQ(outers[0].topLeft(), QPoint(200, 150));
        EXPECT_EQ(outers[0].width(), 306) << "the stored width stands";
        EXPECT_EQ(outers[1], outers[0]) << Describe(outers[1]);
        EXPECT_EQ(outers[2], outers[0]) << Describe(outers[2]);
    }
}

// The empty layout opens in edit mode with its frame at the layout's place
// (200, 320), the window edited at the reference size; ending edit mode and
// entering it again keep both.
TEST(MonGeometry, TheEmptyLayoutComesUpWithItsFrameAtItsPlace)
{
    for (const QMargins frame : {kOpenbox, kFrame2}) {
        SCOPED_TRACE(frame.top());
        TestWindowSystem w;
        const QSize edited(w.img.Place().origWidth(), w.img.Place().origHeight() + w.img.StripHeight());
        w.OpenBuiltIn(kEmptyMonitorSet, frame);
        ASSERT_EQ(w.img.Mode(), MonMode::Edit);
        const QRect placed = w.Frame();
        EXPECT_EQ(placed.topLeft(), QPoint(200, 320)) << Describe(placed);
        EXPECT_EQ(w.client.size(), edited);
        for (const MonMode mode : {MonMode::ReadOnly, MonMode::Edit}) {
            w.ToggleEditMode();
            EXPECT_EQ(w.img.Mode(), mode);
            EXPECT_EQ(w.Frame(), placed) << Describe(w.Frame());
            EXPECT_EQ(w.client.size(), edited);
        }
    }
}

// A layout stored beyond the screen's bottom right corner comes up with its
// frame at the screen's edges, at the size it was stored with.
TEST(MonGeometry, AStoredSetOffTheScreenComesUpWithItsFrameOnTheScreen)
{
    QTemporaryDir dir;
    TestWindowSystem w;
    w.area = w.displays[0] = QRect(0, 0, 1280, 1024);
    w.OpenStored(Write(dir, {405, 220, {5000, 4000, 812, 481}}), kOpenbox);
    const QRect frame = w.Frame();
    EXPECT_TRUE(w.area.contains(frame)) << Describe(frame);
    EXPECT_EQ(frame.right(), w.area.right());
    EXPECT_EQ(frame.bottom(), w.area.bottom());
    EXPECT_EQ(w.client.size(), QSize(810, 456));
}

// ---- sizes and places reported late ----

// The window system reports the sizes and places the program set, late: a
// size or a place it set before the last one is no change of the user's,
// and the sizing counts with the last one until it is reported.
TEST(MonGeometry, WhatTheProgramSetIsNoChangeOfTheUsersWhenReportedLate)
{
    TestWindowSystem w;
    w.OpenBuiltIn(3, kOpenbox);
    ASSERT_EQ(w.img.Mode(), MonMode::ReadOnly);

    // Two sizes in the layout's shape, one after the other; the first one
    // reported after the second was set.
    w.geometry.SetClientSize(220, 272);
    const QRect first = w.client;
    w.geometry.SetClientSize(330, 401);
    const QSize last = w.client.size();
    ASSERT_NE(first.size(), last);
    w.Report(first);
    EXPECT_FALSE(w.geometry.Settling()) << "a size the program set is no resize to answer";
    EXPECT_EQ(w.geometry.SizingClient(), last);
    w.Report(QRect(first.topLeft(), last));
    EXPECT_FALSE(w.geometry.Settling());
    EXPECT_EQ(w.geometry.SizingClient(), last);

    // Two places, the first reported after the second was set.
    const QPoint p1(300, 100), p2(350, 150);
    w.geometry.MoveFrameTo(p1);
    w.geometry.MoveFrameTo(p2);
    w.Report(QRect(p1 + QPoint(kOpenbox.left(), kOpenbox.top()), w.client.size()));
    EXPECT_EQ(w.geometry.WindowBounds().topLeft(), p2) << "until the window system reports it";
    w.Report(QRect(p2 + QPoint(kOpenbox.left(), kOpenbox.top()), w.client.size()));
    EXPECT_EQ(w.geometry.WindowBounds().topLeft(), p2);
    // A place the user chose is the window's.
    const QPoint p3(10, 20);
    w.Report(QRect(p3 + QPoint(kOpenbox.left(), kOpenbox.top()), w.client.size()));
    EXPECT_EQ(w.geometry.WindowBounds().topLeft(), p3);
}

// ---- a resize the program did not make ----

// A stored set of the layout's shape, resized read-only by another program
// (or the user's drag, or the window manager's resize by keys): once the
// resize settles the window takes the layout's shape, the width leading as
// far as the largest Place and the screen's available area let it, with the
// frame on the area. On a screen of 1600 x 1200, with the frame of 2 pixels
// each side.
TEST(MonGeometry, AResizeThatSettlesEndsInTheLayoutsShape)
{
    // A laptop's screen, and the same with a panel 28 pixels high along its
    // bottom edge.
    const QRect laptop(0, 0, 1366, 768), panel(0, 0, 1366, 740);
    struct Case {
        const char *what;
        QRect area;   // empty: the whole screen
        StoredSet set;
        QSize asked;  // the client size asked for
        QSize client; // the client size then
    } cases[] = {
        {"a size wider than the layout's shape", {}, kTall, {1000, 300}, {878, 1040}},
        {"the right edge dragged past the largest height", {}, kTall, {900, 529}, {878, 1040}},
        {"a size wider than the shape above a panel", panel, kTall, {1000, 300}, {617, 736}},
        {"a size below the least width", {}, kTall, {200, 100}, {200, 249}},
        {"a huge size asked for on a laptop", laptop, kTall, {2000, 2000}, {641, 764}},
        {"a huge size asked for above a panel", panel, kTall, {2000, 2000}, {617, 736}},
        {"a wide set asked for more above a panel", panel, kWide, {3000, 3000}, {1235, 736}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        TestWindowSystem w;
        w.displays = {QRect(0, 0, 1600, 1200)};
        w.area = c.area.isEmpty() ? w.displays[0] : c.area;
        w.OpenStored(Write(dir, c.set), kFrame2);
        ASSERT_TRUE(HasTheShape(w));
        w.Ask(c.asked);
        EXPECT_TRUE(w.geometry.Settling());
        w.RunSettle();
        EXPECT_FALSE(w.geometry.Settling());
        EXPECT_EQ(w.client.size(), c.client);
        EXPECT_TRUE(HasTheShape(w));
        EXPECT_TRUE(w.area.contains(w.Frame())) << Describe(w.Frame());
        EXPECT_EQ(w.img.Mode(), MonMode::ReadOnly);
    }
}

// While a button or the keyboard holds the resize the window keeps the size
// the window manager gives it; a window manager that puts its size back is
// asked again until the window has the shape.
TEST(MonGeometry, AResizeIsAnsweredOnceNothingHoldsItAndAgainUntilTaken)
{
    TestWindowSystem w;
    w.Show();
    w.Expose(kFrame2);
    ASSERT_EQ(QSize(w.img.Place().origWidth(), w.img.Place().origHeight()), QSize(592, 392));
    const QRect dragged(w.client.topLeft(), QSize(700, 408));

    w.buttonHeld = true;
    w.Report(dragged);
    w.RunSettle(0);
    // Held: looked at again and again, never answered.
    ASSERT_TRUE(w.geometry.Settling());
    EXPECT_EQ(w.client, dragged);
    w.settleIn.reset();
    w.buttonHeld = false;
    w.keyboardHeld = true;
    w.geometry.Settle();
    EXPECT_EQ(w.client, dragged);
    EXPECT_TRUE(w.settleIn.has_value());

    w.keyboardHeld = false;
    w.RunSettle(2, dragged);
    EXPECT_FALSE(w.geometry.Settling());
    EXPECT_EQ(w.client.size(), QSize(700, 463 + 16));
    EXPECT_EQ(w.PlaceSize(), QSize(700, 463));
}

// ---- maximize and restore ----

// Maximized (also along one side only), the window is the window manager's:
// neither its size nor the largest size it was told change, whatever the
// ticks do, and the layout is drawn in its shape inside it. Restored, it
// comes back at its size and place.
TEST(MonGeometry, MaximizedTheWindowIsTheWindowManagersAndRestoredItComesBack)
{
    TestWindowSystem w;
    w.area = QRect(0, 0, 1366, 738);
    w.OpenBuiltIn(3, kOpenbox);
    const QRect before = w.client;
    const QSize reference(w.img.Place().origWidth(), w.img.Place().origHeight());
    ASSERT_TRUE(w.area.contains(w.Frame()));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QSize largest = w.largest;
        w.maximized = true;
        w.Report(w.area.marginsRemoved(kOpenbox));
        for (int tick = 0; tick < 3; ++tick) {
            w.geometry.Tick(false);
            w.geometry.RefreshSizeHints();
        }
        w.geometry.HoldLayoutShape();
        w.geometry.KeepFrameInArea();
        EXPECT_FALSE(w.geometry.Settling());
        EXPECT_EQ(w.client, w.area.marginsRemoved(kOpenbox));
        EXPECT_EQ(w.largest, largest);
        ASSERT_FALSE(w.img.Place().items().empty());
        const float scale = w.img.Place().items()[0]->scale();
        EXPECT_LE(float(reference.width()) * scale, float(w.img.Place().Width()) + 1.0f);
        EXPECT_LE(float(reference.height()) * scale, float(w.img.Place().Height()) + 1.0f);

        w.maximized = false;
        w.Report(before);
        w.RunSettle();
        EXPECT_FALSE(w.geometry.Settling());
        EXPECT_EQ(w.client, before);
        EXPECT_EQ(QSize(w.img.Place().origWidth(), w.img.Place().origHeight()), reference);
    }
}

// ---- edit mode ----

// Edit mode edits the Place at its reference size, however large: the window
// stays on the screen's available area and shows it in part, with a scroll
// bar where the area cuts it; ending edit mode gives the window back the
// size it had, in the layout's shape. A layout opened straight in edit mode
// keeps the size it is edited at.
TEST(MonGeometry, EditModeShowsThePlaceAtItsSizeInsideTheWorkArea)
{
    {
        SCOPED_TRACE("a layout larger than the work area");
        QTemporaryDir dir;
        TestWindowSystem w;
        w.displays = {QRect(0, 0, 1600, 1200)};
        w.area = QRect(0, 0, 1366, 740);
        w.OpenStored(Write(dir, kLarge), kFrame2);
        const QSize readOnly = w.client.size();
        ASSERT_EQ(readOnly, QSize(921, 736));
        EXPECT_FALSE(w.geometry.EditView().down);

        w.ToggleEditMode();
        ASSERT_EQ(w.img.Mode(), MonMode::Edit);
        EXPECT_EQ(w.PlaceSize(), QSize(1280, 1000));
        EXPECT_EQ(w.geometry.EditPlace(), QSize(1280, 1000));
        EXPECT_TRUE(w.area.contains(w.Frame())) << Describe(w.Frame());
        // The Place and a scroll bar's room across, as high as the area
        // leaves the window.
        EXPECT_EQ(w.client.size(), QSize(1280 + 16, 736));
        const MonEditView view = w.geometry.EditView();
        EXPECT_TRUE(view.down);
        EXPECT_FALSE(view.across);
        EXPECT_EQ(QSize(view.shownWidth, view.shownHeight), QSize(1280, 736 - 16));
        // The largest size the window manager is told leaves the window on
        // the area too.
        EXPECT_LE(w.largest.height(), 736);

        w.ToggleEditMode();
        EXPECT_EQ(w.img.Mode(), MonMode::ReadOnly);
        EXPECT_EQ(w.client.size(), readOnly);
        EXPECT_FALSE(w.geometry.EditView().down);
        EXPECT_TRUE(w.geometry.EditPlace().isEmpty());
    }
    struct Case {
        const char *what;
        QSize reference;
        QSize edited;                  // the client size in edit mode
        std::optional<QSize> readOnly; // and after it
    } cases[] = {
        // The window made at 592 x 408: back in the layout's shape.
        {"a small layout", {300, 200}, {300, 216}, QSize(588, 408)},
        // Cut to the area less the default frame, a scroll bar's room
        // across.
        {"a layout larger than the Place may be", {30000, 20000}, {1280 + 16, 768 - 25}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestWindowSystem w;
        w.img.Place().SetOrigWidth(c.reference.width());
        w.img.Place().SetOrigHeight(c.reference.height());
        w.ToggleEditMode();
        EXPECT_EQ(w.img.Mode(), MonMode::Edit);
        EXPECT_EQ(w.client.size(), c.edited);
        EXPECT_EQ(w.PlaceSize(), c.reference.boundedTo(QSize(1280, 1024)));
        EXPECT_TRUE(w.area.contains(QRect(w.area.topLeft(), w.geometry.WindowBounds().size())));
        w.ToggleEditMode();
        EXPECT_EQ(w.img.Mode(), MonMode::ReadOnly);
        if (c.readOnly) {
            EXPECT_EQ(w.client.size(), *c.readOnly);
        }
    }
    {
        SCOPED_TRACE("the empty layout after layout 3");
        TestWindowSystem w;
        w.OpenBuiltIn(3, kOpenbox);
        w.OpenBuiltIn(kEmptyMonitorSet, kOpenbox);
        const QSize edited = w.client.size();
        EXPECT_EQ(edited, QSize(w.img.Place().origWidth(), w.img.Place().origHeight() + 16));
        for (const MonMode mode : {MonMode::ReadOnly, MonMode::Edit}) {
            w.ToggleEditMode();
            EXPECT_EQ(w.img.Mode(), mode);
            EXPECT_EQ(w.client.size(), edited);
        }
    }
}

} // namespace
