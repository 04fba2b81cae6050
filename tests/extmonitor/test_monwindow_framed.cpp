// The monitor window under a window manager that draws frames (a title bar
// and borders the program does not know when it reads its layout): opened
// from "monitor.ini", stored at close and opened again, run after run, it
// keeps its place and its size; stored far off the screen, it comes up with
// its frame wholly on the screen, as the same file loaded from the popup in
// edit mode does. Its frame dragged with the mouse or resized by keys, it
// ends in the layout's shape; maximized along one side and restored, it
// comes back as it was; the empty layout comes up at its place. The tests
// run themselves on a real X server with openbox (see FramedDisplay);
// without one they are skipped.
#include "extmonitor/core/mon_file.h"
#include "platform/window_state.h"
#include "support/lib/child_test_run.h"
#include "support/lib/framed_display.h"
#include "support/lib/stepped_window_manager.h"
#include "support/lib/window_manager_requests.h"
#include "support/lib/wait_until.h"
#include "test_monwindow_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace montest;

namespace {

// Set for the run on the X server.
constexpr char kOnDisplay[] = "MARV_MONITOR_FRAMED_RUN";

// One turn of the program's events while the X server and the window
// manager go on.
void Turn()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
}

// Waits for what is named, the program's events handled meanwhile.
testing::AssertionResult WaitFor(std::string_view what, const std::function<bool()> &done)
{
    return testsupport::WaitUntil(what, done, Turn);
}

// Lets ms of wall time pass, the program's events handled meanwhile (a
// user's pause, not a wait for anything).
void RunFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        Turn();
}

// The window's frame as the window system tells it now (a widget keeps the
// frame's borders it was told first, which a window manager still framing
// the window may have told from a frame not yet of its size).
QRect FrameOf(const QWidget &w)
{
    const QWindow *handle = w.windowHandle();
    return handle ? handle->frameGeometry() : w.frameGeometry();
}

// A frame as a failure tells it: "x,y wxh".
std::string Described(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Answers each file dialog that opens with path.
ModalAnswerer<QFileDialog> AnswerOpenDialogsWith(const QString &path)
{
    return ModalAnswerer<QFileDialog>([path](QFileDialog &d) {
        EXPECT_TRUE(testsupport::ChooseInFileDialog(d, path));
    });
}

// Waits until the frame has kept its place and size for a second (a loaded
// window manager answers late); the frame then.
QRect SteadyFrame(const std::function<QRect()> &frameNow)
{
    QRect last = frameNow();
    QElapsedTimer same;
    same.start();
    EXPECT_TRUE(WaitFor("the frame still for a second", [&] {
        const QRect now = frameNow();
        if (now.isEmpty() || now != last) {
            last = now;
            same.restart();
        }
        return !last.isEmpty() && same.elapsed() >= 1000;
    }));
    return last;
}

// Lets the window manager frame the window and the window settle.
void Settle(const QWidget &w)
{
    ASSERT_TRUE(WaitFor("the window framed by the window manager", [&w] { return FrameOf(w).height() > w.height(); }));
    SteadyFrame([&w] { return FrameOf(w); });
}

// The tests run on the display: each has the monitor's shared state, a
// folder of its own for "monitor.ini", and the context the monitor is opened
// with, naming that file (not shown at start unless the test says so,
// nothing loaded yet, the link up).
struct Monitors {
    MonitorTestState g;
    QTemporaryDir dir;
    const QString ini = dir.filePath("monitor.ini");
    int visible = 0;
    int loaded = 0;
    bool linkLost = false;
    ExtMonOpenContext ctx{visible, loaded, ini, &linkLost, nullptr};

    void OpenStoreOpenOnTheDisplay();
    void PlaceAtStartOnTheDisplay();
    void StoredSetAtAScaleOf2OnTheDisplay();
    void MaximizeAboveAPanelOnTheDisplay();
    void MaximizeAndRestoreOnTheDisplay();
    void StoredPlaceAndSizeComeBackOnTheDisplay();
    void DragTheFrameOnTheDisplay();
    void ResizeByKeysOnTheDisplay();
    void HalfMaximizeAndRestoreOnTheDisplay();
    void EmptyLayoutAtItsPlaceOnTheDisplay();
    void TwoStepFramingOnTheDisplay();
};

// A monitor set of one live value on a Place of that reference size, stored
// with those window bounds (the outer size); 0 when written.
int WriteOneValueSet(int origWidth, int origHeight, const MonitorWindowRect &bounds, const QString &path)
{
    CMyGroup place;
    place.SetOrigWidth(origWidth);
    place.SetOrigHeight(origHeight);
    auto *v = new CMyValue();
    v->SetId(1010);
    place.Insert(v);
    return WriteMonitorSetFile(place, bounds, path);
}

void Monitors::OpenStoreOpenOnTheDisplay()
{
    ASSERT_TRUE(dir.isValid());
    // The outer size: a client area of 304 x 179 in a frame of 2 x 25.
    ASSERT_EQ(WriteOneValueSet(280, 150, MonitorWindowRect{200, 150, 306, 204}, ini), 0);
    QRect outer;
    QSize client;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        visible = 1;
        loaded = 0;
        TFormEM form(g.Monitor);
        OpenExternalMonitor(form, ctx, 0);
        ASSERT_TRUE(form.isVisible());
        Settle(form);
        if (run == 0) {
            outer = FrameOf(form);
            client = form.size();
            EXPECT_EQ(client, QSize(304, 179));
        } else {
            EXPECT_EQ(FrameOf(form), outer);
            EXPECT_EQ(form.size(), client);
        }
        EXPECT_EQ(form.Img().Place().origWidth(), 280);
        ASSERT_EQ(StoreLastMonitorLayout(form.Img(), ini), 0);
    }
}

// A layout stored beyond the screen's bottom right corner, opened at start
// and loaded from the popup in edit mode: the frame ends at the screen's
// edges, and in edit mode the window is the layout's own size on the
// screen.
void Monitors::PlaceAtStartOnTheDisplay()
{
    ASSERT_TRUE(dir.isValid());
    // The outer size: a client area of 810 x 456 in a frame of 2 x 25.
    ASSERT_EQ(WriteOneValueSet(405, 220, MonitorWindowRect{5000, 4000, 812, 481}, ini), 0);
    const QRect screen = DisplayBounds().at(0);
    // Shown at start.
    visible = 1;
    TFormEM atStart(g.Monitor);
    OpenExternalMonitor(atStart, ctx, 0);
    Settle(atStart);
    // A loaded window manager may move the window late.
    EXPECT_TRUE(WaitFor("the frame on the screen", [&] { return screen.contains(FrameOf(atStart)); }));
    Settle(atStart);
    const QRect frame = FrameOf(atStart);
    EXPECT_TRUE(screen.contains(frame)) << Described(frame);
    EXPECT_EQ(frame.right(), screen.right());
    EXPECT_EQ(frame.bottom(), screen.bottom());
    EXPECT_EQ(atStart.size(), QSize(810, 456));

    TFormEM popup(g.Monitor);
    OpenExternalMonitor(popup, ctx, -1000);
    Settle(popup);
    {
        const ModalAnswerer<QFileDialog> answer = AnswerOpenDialogsWith(ini);
        popup.RunCommand(MonCommand::LoadMonitorSet);
        ASSERT_EQ(answer.Count(), 1);
    }
    Settle(popup);
    // Loaded in edit mode, the layout is edited at its reference size.
    EXPECT_EQ(popup.Img().Mode(), MonMode::Edit);
    EXPECT_EQ(popup.size(), QSize(405, 220 + 16));
    EXPECT_TRUE(screen.contains(FrameOf(popup)));
}

// The layout's shape within a pixel: the Place is as high as its width
// gives.
testing::AssertionResult HasTheShape(const TFormEM &form, int refWidth, int refHeight)
{
    const CMyGroup &place = form.Img().Place();
    const int height = int(float(refHeight) * (float(place.Width()) / float(refWidth)));
    if (std::abs(place.Height() - height) <= 1 && form.height() == place.Height() + form.Img().StripHeight())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "Place " << place.Width() << "x" << place.Height() << " in "
                                       << form.width() << "x" << form.height();
}

// The layout drawn whole in the Place: at the scale of its items the
// reference size fits the Place, within a pixel.
void ExpectDrawnWhole(const TMonImg &img, QSize reference)
{
    ASSERT_FALSE(img.Place().items().empty());
    const float scale = img.Place().items()[0]->scale();
    EXPECT_LE(float(reference.width()) * scale, float(img.Place().Width()) + 1.0f);
    EXPECT_LE(float(reference.height()) * scale, float(img.Place().Height()) + 1.0f);
}

// At a scale of 2 openbox's frame is as wide as the default one and lower
// (1 + 1 across, 10 + 3 down, in the program's pixels): a set stored and
// opened again, run after run, keeps its place and its width, the height in
// the layout's shape, and from the second run on the bounds it has.
void Monitors::StoredSetAtAScaleOf2OnTheDisplay()
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(WriteOneValueSet(280, 150, MonitorWindowRect{200, 150, 306, 204}, ini), 0);
    QRect outer;
    QSize client;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        visible = 1;
        loaded = 0;
        TFormEM form(g.Monitor);
        OpenExternalMonitor(form, ctx, 0);
        ASSERT_TRUE(form.isVisible());
        Settle(form);
        ASSERT_EQ(form.devicePixelRatio(), 2.0);
        EXPECT_TRUE(HasTheShape(form, 280, 150));
        if (run == 0) {
            outer = FrameOf(form);
            client = form.size();
            EXPECT_EQ(outer.topLeft(), QPoint(200, 150));
            EXPECT_EQ(outer.width(), 306);
            EXPECT_EQ(client.width(), 304);
        } else {
            EXPECT_EQ(FrameOf(form), outer);
            EXPECT_EQ(form.size(), client);
        }
        ASSERT_EQ(StoreLastMonitorLayout(form.Img(), ini), 0);
    }
}

// A tall layout on a laptop's screen with a panel: maximized by the window
// manager, and asked by another program for more than the screen has, the
// window keeps the layout's shape with its frame above the panel; maximized,
// it is as high as the room there.
void Monitors::MaximizeAboveAPanelOnTheDisplay()
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(WriteOneValueSet(440, 513, MonitorWindowRect{180, 120, 442, 554}, ini), 0);
    // Shown at start.
    visible = 1;
    TFormEM form(g.Monitor);
    OpenExternalMonitor(form, ctx, 0);
    Settle(form);
    const QRect area = form.screen()->availableGeometry();
    // A display the test is given may have no panel; the one it starts has.
    if (qEnvironmentVariableIsSet("MARV_TEST_X_DISPLAY") && area.height() >= DisplayBounds().at(0).height())
        GTEST_SKIP() << "the work area of the display MARV_TEST_X_DISPLAY names is the whole screen: no panel";
    ASSERT_LT(area.height(), DisplayBounds().at(0).height()) << "no panel";
    const auto describe = [&form] { return Described(FrameOf(form)); };

    form.setWindowState(Qt::WindowMaximized);
    Settle(form);
    EXPECT_TRUE(area.contains(FrameOf(form))) << "maximized: " << describe();
    EXPECT_GE(FrameOf(form).height(), area.height() - 8) << "maximized: " << describe();
    EXPECT_TRUE(HasTheShape(form, 440, 513)) << "maximized";

    form.setWindowState(Qt::WindowNoState);
    Settle(form);
    form.windowHandle()->resize(2000, 2000);
    Settle(form);
    EXPECT_TRUE(WaitFor("the frame on the work area", [&] { return area.contains(FrameOf(form)); }))
        << "2000 x 2000: " << describe();
    EXPECT_TRUE(HasTheShape(form, 440, 513)) << "2000 x 2000";
    EXPECT_EQ(form.Img().Mode(), MonMode::ReadOnly);
}

// A layout maximized by the window manager and restored, twice: maximized it
// stays maximized inside the work area, the layout drawn whole in its shape;
// restored it comes back at the size and place it had.
void Monitors::MaximizeAndRestoreOnTheDisplay()
{
    ASSERT_TRUE(dir.isValid());
    TFormEM form(g.Monitor);
    OpenExternalMonitor(form, ctx, -3);
    Settle(form);
    const QRect area = form.screen()->availableGeometry();
    const QRect before = FrameOf(form);
    const QSize client = form.size();
    ASSERT_TRUE(area.contains(before));
    const TMonImg &img = form.Img();
    const QSize reference(img.Place().origWidth(), img.Place().origHeight());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // What the window manager is told of the largest size before it
        // maximizes the window: while the window is maximized the program
        // neither changes it nor sizes the window (the window manager would
        // take either as the size to restore, or give up the maximized
        // state), whatever its ticks and its frame do meanwhile.
        const QSize largest = form.maximumSize();
        form.setWindowState(Qt::WindowMaximized);
        Settle(form);
        for (int tick = 0; tick < 3; ++tick)
            form.OnTimer();
        Settle(form);
        EXPECT_TRUE(form.isMaximized());
        EXPECT_EQ(form.maximumSize(), largest);
        EXPECT_TRUE(area.contains(FrameOf(form)));
        ASSERT_NO_FATAL_FAILURE(ExpectDrawnWhole(img, reference));

        form.setWindowState(Qt::WindowNoState);
        Settle(form);
        EXPECT_FALSE(form.isMaximized());
        EXPECT_EQ(FrameOf(form), before);
        EXPECT_EQ(form.size(), client);
        EXPECT_EQ(QSize(img.Place().origWidth(), img.Place().origHeight()), reference);
    }
}

// The window's outer size goes into a stored set and comes out of it: a
// set stored here holds the outer size, and a set stored elsewhere opens
// here at its place and outer size, whether it is read at start or loaded
// before or after the monitor was first shown, run after run.
void Monitors::StoredPlaceAndSizeComeBackOnTheDisplay()
{
    ASSERT_TRUE(dir.isValid());
    const auto header = [](const QString &path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(MonitorSetHeader::kSize);
        EXPECT_EQ(head.size(), MonitorSetHeader::kSize);
        return MonitorSetHeader::FromBytes(reinterpret_cast<const uint8_t *>(head.constData()));
    };
    {
        // Built-in layout 1: a client of 403 x 211, its frame the window
        // manager's.
        TFormEM form(g.Monitor);
        OpenExternalMonitor(form, ctx, -1);
        Settle(form);
        ASSERT_EQ(form.size(), QSize(403, 211));
        const QString stored = dir.filePath("one.vmx");
        ASSERT_EQ(WriteMonitorSetFile(form.Img(), stored), 0);
        const MonitorSetHeader h = header(stored);
        EXPECT_EQ(QPoint(h.Left, h.Top), FrameOf(form).topLeft());
        EXPECT_EQ(QSize(h.WindowWidth(), h.WindowHeight()), FrameOf(form).size());
        EXPECT_EQ(QSize(h.RefWidth(), h.RefHeight()), QSize(403, 195));
    }

    // Stored elsewhere: outer 442 x 554 at 20, 20, the reference 440 x 513.
    const QString set = dir.filePath("set.vmx");
    ASSERT_EQ(WriteOneValueSet(440, 513, MonitorWindowRect{20, 20, 442, 554}, set), 0);
    const QRect stored(20, 20, 442, 554);
    enum class Way { AtStart, BeforeShown, AfterShown };
    for (Way way : {Way::AtStart, Way::BeforeShown, Way::AfterShown}) {
        QFile::remove(ini);
        ASSERT_TRUE(QFile::copy(set, ini));
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(testing::Message() << "way " << int(way) << ", run " << run);
            TFormEM form(g.Monitor);
            loaded = 0;
            const ModalAnswerer<QFileDialog> answer = AnswerOpenDialogsWith(ini);
            switch (way) {
            case Way::AtStart:
                OpenExternalMonitor(form, ctx, 0);
                break;
            case Way::BeforeShown:
                OpenExternalMonitor(form, ctx, 1);
                ASSERT_EQ(answer.Count(), 1);
                break;
            case Way::AfterShown:
                OpenExternalMonitor(form, ctx, -2);
                Settle(form);
                OpenExternalMonitor(form, ctx, 1);
                ASSERT_EQ(answer.Count(), 1);
                break;
            }
            Settle(form);
            const QRect frame = FrameOf(form);
            EXPECT_EQ(frame, stored) << Described(frame);
            EXPECT_EQ(form.Img().Place().origWidth(), 440);
            EXPECT_EQ(form.Img().Place().origHeight(), 513);
            // Stored at close and read in the next run.
            ASSERT_EQ(StoreLastMonitorLayout(form.Img(), ini), 0);
            const MonitorSetHeader h = header(ini);
            EXPECT_EQ(QRect(h.Left, h.Top, h.WindowWidth(), h.WindowHeight()), stored);
        }
    }
}

// Runs xdotool on the display (it moves the pointer and presses its buttons
// through the X server's test extension, as a user's mouse would), the
// program's events handled meanwhile.
void Xdo(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(WaitFor("xdotool started", [&p] { return p.state() != QProcess::Starting; }));
    ASSERT_TRUE(WaitFor("xdotool done", [&p] { return p.state() == QProcess::NotRunning; }));
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

void PointerTo(QPoint at)
{
    Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

// Every client size the window takes, the program's own and the window
// manager's.
class SizeLog : public QObject {
public:
    explicit SizeLog(QWidget &w) { w.installEventFilter(this); }
    std::vector<QSize> sizes;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            sizes.push_back(static_cast<QResizeEvent *>(event)->size());
        return false;
    }
};

// Built-in layout 3 (its reference 440 x 513) in read-only mode, its frame
// dragged with the mouse at an edge or a corner: while the button is held the
// window is the window manager's to size, also while the pointer rests; once
// it is released the window takes the layout's shape, the side that the drag
// changed leading (the height only where the drag changed the height alone),
// with its frame on the work area.
void Monitors::DragTheFrameOnTheDisplay()
{
    ASSERT_TRUE(dir.isValid());
    enum class Grip { RightEdge, BottomEdge, BottomRightCorner };
    struct Case {
        const char *what;
        Grip grip;
        QPoint by;
    };
    const Case cases[] = {
        {"the right edge, wider", Grip::RightEdge, {80, 0}},
        {"the right edge, narrower", Grip::RightEdge, {-100, 0}},
        {"the bottom edge, higher", Grip::BottomEdge, {0, 60}},
        // Down more than across: the drag changed the width, which leads.
        {"the bottom right corner", Grip::BottomRightCorner, {40, 90}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TFormEM form(g.Monitor);
        OpenExternalMonitor(form, ctx, -3);
        Settle(form);
        ASSERT_EQ(form.Img().Mode(), MonMode::ReadOnly);
        const QRect area = form.screen()->availableGeometry();
        const QSize before = form.size();
        const QRect frame = FrameOf(form);
        ASSERT_TRUE(HasTheShape(form, 440, 513)) << "before the drag";
        QPoint at;
        switch (c.grip) {
        case Grip::RightEdge: at = QPoint(frame.right(), frame.center().y()); break;
        case Grip::BottomEdge: at = QPoint(frame.center().x(), frame.bottom() - 2); break;
        case Grip::BottomRightCorner: at = frame.bottomRight() - QPoint(2, 2); break;
        }
        PointerTo(at);
        RunFor(200);
        SizeLog log(form);
        Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            PointerTo(at + c.by * i / kSteps);
            RunFor(40);
        }
        // The window manager sizes the window as the pointer went (a busy
        // one late), and the pointer rests a while before the button is
        // released.
        const QPoint to = at + c.by;
        ASSERT_TRUE(WaitFor("the window manager sizing the window to the pointer", [&] {
            const QRect now = FrameOf(form);
            return !log.sizes.empty()
                   && (c.grip == Grip::BottomEdge || std::abs(now.right() - to.x()) <= 3)
                   && (c.grip == Grip::RightEdge || std::abs(now.bottom() - to.y()) <= 3);
        })) << FrameOf(form).right() << "," << FrameOf(form).bottom() << " for the pointer at " << to.x() << ","
            << to.y();
        RunFor(600);
        const std::vector<QSize> whileHeld = log.sizes;
        const QSize dragged = form.size();
        Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        EXPECT_TRUE(WaitFor("the window in the layout's shape", [&] { return bool(HasTheShape(form, 440, 513)); }));
        Settle(form);

        ASSERT_FALSE(whileHeld.empty()) << "the window manager sized nothing";
        // The side the drag does not move stays as it was while the button
        // is held: nothing sized the window but the window manager.
        for (const QSize s : whileHeld) {
            if (c.grip == Grip::RightEdge) {
                EXPECT_EQ(s.height(), before.height()) << s.width() << "x" << s.height();
            } else if (c.grip == Grip::BottomEdge) {
                EXPECT_EQ(s.width(), before.width()) << s.width() << "x" << s.height();
            }
        }
        EXPECT_TRUE(HasTheShape(form, 440, 513)) << "after the drag";
        if (c.grip == Grip::BottomEdge)
            EXPECT_EQ(form.height(), dragged.height());
        else
            EXPECT_EQ(form.width(), dragged.width());
        EXPECT_NE(form.size(), before);
        const QRect after = FrameOf(form);
        EXPECT_TRUE(area.contains(after)) << Described(after);
        EXPECT_EQ(form.Img().Mode(), MonMode::ReadOnly);
    }
}

// Built-in layout 3 (its reference 440 x 513) in read-only mode, resized
// by keys as the window's menu "Resize" starts it: while the window manager
// holds the keyboard the window keeps each size it gives, also while the
// user rests between the keys; once the user ends the resize with Return
// the window takes the layout's shape, the side the keys changed leading,
// the edges they did not move staying where they are.
void Monitors::ResizeByKeysOnTheDisplay()
{
    ASSERT_TRUE(dir.isValid());
    enum class Side { Width, Height };
    struct Case {
        const char *what;
        const char *key;
        int presses;
        Side leads;
        bool leftEdgeMoves;
    };
    const Case cases[] = {
        {"wider", "Right", 6, Side::Width, false},
        {"higher", "Down", 4, Side::Height, false},
        {"wider to the left", "Left", 3, Side::Width, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TFormEM form(g.Monitor);
        OpenExternalMonitor(form, ctx, -3);
        Settle(form);
        ASSERT_EQ(form.Img().Mode(), MonMode::ReadOnly);
        const QRect area = form.screen()->availableGeometry();
        const QRect before = FrameOf(form);
        const QSize client = form.size();
        ASSERT_TRUE(HasTheShape(form, 440, 513)) << "before the resize";
        form.activateWindow();
        ASSERT_TRUE(WaitFor("the window active", [&form] { return form.isActiveWindow(); }));
        SizeLog log(form);
        ASSERT_TRUE(testsupport::AskToResizeByKeys(form.windowHandle()));
        ASSERT_TRUE(WaitFor("the window manager holding the keyboard",
                            [&form] { return platform::KeyboardHeldElsewhere(form.windowHandle()); }));
        for (int i = 0; i < c.presses; ++i) {
            Xdo({QStringLiteral("key"), QString::fromLatin1(c.key)});
            // The first key picks the edge the keys move, each one after it
            // moves the edge (a busy window manager late).
            ASSERT_TRUE(WaitFor("the window manager's answer to the key",
                                [&] { return log.sizes.size() >= size_t(i); }));
            // The user rests between the keys, longer than a resize waits
            // for its answer (a pause, not a wait for anything).
            RunFor(400);
        }
        const QSize resized = form.size();
        const std::vector<QSize> whileHeld = log.sizes;
        Xdo({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(WaitFor("the window's answer to the resize", [&form] { return !form.ResizeSettling(); }));
        Settle(form);

        ASSERT_FALSE(whileHeld.empty()) << "the window manager sized nothing";
        for (const QSize s : whileHeld) {
            if (c.leads == Side::Width) {
                EXPECT_EQ(s.height(), client.height()) << s.width() << "x" << s.height();
            } else {
                EXPECT_EQ(s.width(), client.width()) << s.width() << "x" << s.height();
            }
        }
        EXPECT_TRUE(HasTheShape(form, 440, 513)) << "after the resize";
        if (c.leads == Side::Width)
            EXPECT_EQ(form.width(), resized.width());
        else
            EXPECT_EQ(form.height(), resized.height());
        EXPECT_NE(form.size(), before.size());
        const QRect after = FrameOf(form);
        if (c.leftEdgeMoves)
            EXPECT_EQ(after.right(), before.right());
        else
            EXPECT_EQ(after.left(), before.left());
        EXPECT_EQ(after.top(), before.top());
        EXPECT_TRUE(area.contains(after)) << Described(after);
    }
}

// Built-in layout 3 at its place (176, 117) maximized across only and down
// only, and restored: the window manager sizes the window while it is so
// maximized, the layout drawn whole in its shape inside it, and the window
// comes back at the size and place it had, as from a full maximize.
void Monitors::HalfMaximizeAndRestoreOnTheDisplay()
{
    ASSERT_TRUE(dir.isValid());
    for (const bool across : {true, false}) {
        SCOPED_TRACE(across ? "across" : "down");
        TFormEM form(g.Monitor);
        OpenExternalMonitor(form, ctx, -3);
        Settle(form);
        const QRect area = form.screen()->availableGeometry();
        const QRect before = FrameOf(form);
        const QSize client = form.size();
        ASSERT_EQ(before.topLeft(), QPoint(176, 117));
        const TMonImg &img = form.Img();
        const QSize reference(img.Place().origWidth(), img.Place().origHeight());

        ASSERT_TRUE(testsupport::AskToMaximize(form.windowHandle(), across, !across, true));
        ASSERT_TRUE(WaitFor("the frame maximized", [&] { return FrameOf(form).size() != before.size(); }));
        Settle(form);
        EXPECT_TRUE(form.Maximized());
        const QRect maximized = FrameOf(form);
        if (across) {
            EXPECT_EQ(maximized.height(), before.height());
        } else {
            EXPECT_EQ(maximized.width(), before.width());
            EXPECT_GE(maximized.height(), area.height() - 8);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectDrawnWhole(img, reference));

        ASSERT_TRUE(testsupport::AskToMaximize(form.windowHandle(), across, !across, false));
        ASSERT_TRUE(WaitFor("the frame restored", [&] { return FrameOf(form).size() != maximized.size(); }));
        Settle(form);
        EXPECT_FALSE(form.Maximized());
        EXPECT_EQ(FrameOf(form), before);
        EXPECT_EQ(form.size(), client);
        EXPECT_EQ(QSize(img.Place().origWidth(), img.Place().origHeight()), reference);
    }
}

// The empty layout opened in a window never shown before, again and again
// (a window sized while the window manager frames it had its client area
// put where its frame belongs, now and then): the frame stands at the
// layout's place, (200, 320), the window edited at the reference size; ending
// edit mode and entering it again keep both.
void Monitors::EmptyLayoutAtItsPlaceOnTheDisplay()
{
    ASSERT_TRUE(dir.isValid());
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        TFormEM form(g.Monitor);
        TMonImg &img = form.Img();
        const QSize edited(img.Place().origWidth(), img.Place().origHeight() + img.StripHeight());
        OpenExternalMonitor(form, ctx, -1000);
        Settle(form);
        ASSERT_EQ(img.Mode(), MonMode::Edit);
        const QRect frame = FrameOf(form);
        EXPECT_EQ(frame.topLeft(), QPoint(200, 320)) << frame.x() << "," << frame.y();
        EXPECT_EQ(form.size(), edited);
        for (const MonMode mode : {MonMode::ReadOnly, MonMode::Edit}) {
            img.ToggleEditMode();
            form.OnTimer();
            Settle(form);
            EXPECT_EQ(img.Mode(), mode);
            EXPECT_EQ(FrameOf(form), frame);
            EXPECT_EQ(form.size(), edited);
        }
    }
}

// A window manager that frames the window in two steps and tells its
// borders only once the window is on the screen (SteppedWindowManager), as
// openbox does when it is busy: a set opened at start, and one loaded before
// the window was first shown, come up with the frame at the stored place and
// of the stored outer size.
void Monitors::TwoStepFramingOnTheDisplay()
{
    testsupport::SteppedWindowManager manager;
    QString whyNot;
    if (!manager.Start(&whyNot))
        GTEST_SKIP() << whyNot.toStdString();
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(WriteOneValueSet(440, 513, MonitorWindowRect{20, 20, 442, 554}, ini), 0);
    const QRect stored(20, 20, 442, 554);
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "opened at start" : "loaded before it was shown");
        TFormEM form(g.Monitor);
        const ModalAnswerer<QFileDialog> answer = AnswerOpenDialogsWith(ini);
        OpenExternalMonitor(form, ctx, mode);
        const QRect frame = SteadyFrame([&] { return manager.FrameOf(form.windowHandle()); });
        EXPECT_EQ(frame, stored) << Described(frame);
        EXPECT_EQ(form.size(), QSize(440, 529));
        EXPECT_EQ(form.WindowBounds(), stored);
    }
    // The empty layout, opened in edit mode: the frame at the layout's
    // place, the window edited at the reference size.
    {
        SCOPED_TRACE("the empty layout");
        TFormEM form(g.Monitor);
        const QSize edited(form.Img().Place().origWidth(), form.Img().Place().origHeight() + 16);
        OpenExternalMonitor(form, ctx, -1000);
        const QRect frame = SteadyFrame([&] { return manager.FrameOf(form.windowHandle()); });
        const QMargins borders = testsupport::SteppedWindowManager::kFrame;
        EXPECT_EQ(frame, QRect(QPoint(200, 320), edited.grownBy(borders))) << Described(frame);
        EXPECT_EQ(form.size(), edited);
    }
    // Each monitor window went through the two steps.
    EXPECT_GE(manager.FirstSteps(), 3);
}

// Runs the test that is running on an X server with openbox (or none, for a
// test that brings its own window manager), on a screen of that size with a
// panel of that height along its bottom edge.
void RunOnAFramedDisplay(const QString &screenSize = QStringLiteral("1280x1024"), int bottomPanel = 0,
                         testsupport::FramedDisplay::Manager manager = testsupport::FramedDisplay::Manager::Openbox,
                         int scale = 1)
{
    testsupport::FramedDisplay x;
    QString whyNot;
    if (!x.Start(screenSize, &whyNot, bottomPanel, manager))
        GTEST_SKIP() << whyNot.toStdString();
    QProcessEnvironment env = testsupport::ChildTestEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.Display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (scale != 1)
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    // The X11 platform loads system libraries of its own whose leaks the
    // tests' suppression list names.
    const QString suppressions =
        QStringLiteral("suppressions=") +
        QDir::cleanPath(QStringLiteral(MARV_TESTS_DIR "/lsan.supp"));
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               lsan.isEmpty() ? suppressions : lsan + QLatin1Char(':') + suppressions);
    QString skipped;
    const testing::AssertionResult run = testsupport::RunThisTestInAChild(env, kOnDisplay, &skipped);
    if (run && !skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    EXPECT_TRUE(run);
}

} // namespace

TEST(MonWindowFramed, OpenStoreOpenKeepsPlaceAndSizeUnderAFramingWindowManager)
{
    if (qEnvironmentVariableIsSet(kOnDisplay))
        Monitors().OpenStoreOpenOnTheDisplay();
    else
        RunOnAFramedDisplay();
}

TEST(MonWindowFramed, AtAScaleOf2AStoredSetComesBackAtItsPlaceAndWidthRunAfterRun)
{
    if (qEnvironmentVariableIsSet(kOnDisplay))
        Monitors().StoredSetAtAScaleOf2OnTheDisplay();
    else
        RunOnAFramedDisplay(QStringLiteral("2560x2048"), 0, testsupport::FramedDisplay::Manager::Openbox, 2);
}

TEST(MonWindowFramed, AWindowStoredOffTheScreenComesUpWithItsFrameOnTheScreen)
{
    if (qEnvironmentVariableIsSet(kOnDisplay))
        Monitors().PlaceAtStartOnTheDisplay();
    else
        RunOnAFramedDisplay();
}

TEST(MonWindowFramed, MaximizedOrAskedForMoreThanTheScreenTheWindowStaysAboveAPanelInShape)
{
    if (qEnvironmentVariableIsSet(kOnDisplay))
        Monitors().MaximizeAboveAPanelOnTheDisplay();
    else
        RunOnAFramedDisplay(QStringLiteral("1366x768"), 40);
}

TEST(MonWindowFramed, MaximizedAndRestoredTheWindowComesBackAtItsSizeAndPlace)
{
    if (qEnvironmentVariableIsSet(kOnDisplay))
        Monitors().MaximizeAndRestoreOnTheDisplay();
    else
        RunOnAFramedDisplay(QStringLiteral("1366x768"), 30);
}

TEST(MonWindowFramed, AFrameDraggedWithTheMouseEndsInTheLayoutsShape)
{
    if (qEnvironmentVariableIsSet(kOnDisplay)) {
        Monitors().DragTheFrameOnTheDisplay();
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no xdotool to drag the frame with";
    RunOnAFramedDisplay(QStringLiteral("1366x768"), 30);
}

TEST(MonWindowFramed, AResizeByKeysEndsInTheLayoutsShape)
{
    if (qEnvironmentVariableIsSet(kOnDisplay)) {
        Monitors().ResizeByKeysOnTheDisplay();
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no xdotool to press the keys with";
    // A display of the user's own has a window manager that may resize by
    // keys otherwise, or not at all.
    if (qEnvironmentVariableIsSet("MARV_TEST_X_DISPLAY"))
        GTEST_SKIP() << "the resize by keys is openbox's";
    RunOnAFramedDisplay(QStringLiteral("1366x768"), 30);
}

TEST(MonWindowFramed, AHalfMaximizeAndItsRestoreGiveBackSizeAndPlace)
{
    if (qEnvironmentVariableIsSet(kOnDisplay))
        Monitors().HalfMaximizeAndRestoreOnTheDisplay();
    else
        RunOnAFramedDisplay(QStringLiteral("1366x768"), 30);
}

TEST(MonWindowFramed, TheEmptyLayoutComesUpWithItsFrameAtItsPlace)
{
    if (qEnvironmentVariableIsSet(kOnDisplay))
        Monitors().EmptyLayoutAtItsPlaceOnTheDisplay();
    else
        RunOnAFramedDisplay(QStringLiteral("1366x768"));
}

TEST(MonWindowFramed, AStoredSetKeepsTheOuterSizeAndPlaceHoweverTheWindowWasFirstShown)
{
    if (qEnvironmentVariableIsSet(kOnDisplay))
        Monitors().StoredPlaceAndSizeComeBackOnTheDisplay();
    else
        RunOnAFramedDisplay(QStringLiteral("1366x768"), 30);
}

TEST(MonWindowFramed, AWindowFramedInTwoStepsComesUpAtTheStoredPlaceAndOuterSize)
{
    if (qEnvironmentVariableIsSet(kOnDisplay))
        Monitors().TwoStepFramingOnTheDisplay();
    else
        RunOnAFramedDisplay(QStringLiteral("1366x768"), 0, testsupport::FramedDisplay::Manager::None);
}
