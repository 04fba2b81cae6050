/*
 * A small X11 window manager run inside the test process over its own xcb connection, placing each
 * mapped window in three steps so tests can see a program handle a manager that is slow to frame
 * it. Step 1 (Take) puts the window in an unmapped 1x1 frame and tells it its place. Step 2
 * (Finish) adds the kFrame borders and maps both once the program's window reports that place, or
 * after kFirstStepMs. Step 3 (TellExtents) sets _NET_FRAME_EXTENTS once the window is exposed.
 * Drain handles the redirected requests and runs the pending steps, both when the connection has
 * data and every 10 ms. Builds without xcb only report that Start failed.
 */
#include "stepped_window_manager.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#if defined(MARV_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#endif

namespace testsupport {

#if defined(MARV_HAVE_XCB)

namespace {

// The X protocol's gravity numbers; NorthWest is also the value used when a window states none.
constexpr uint32_t kNorthWestGravity = 1;
constexpr uint32_t kStaticGravity = 10;
// A first step not taken by the program within this time is ended anyway.
constexpr int kFirstStepMs = 10000;

// What the manager keeps for each client window it has taken, keyed by the client's window id.
struct Managed {
    xcb_window_t frame = 0;
    // The client area on the screen.
    QRect client;
    // Steps 1 and 2 done: the frame has its borders and is shown.
    bool framed = false;
    // Step 3 done.
    bool told = false;
    // Started by Take; both the step 2 and the step 3 fallbacks measure kFirstStepMs from it.
    QElapsedTimer since;
};

} // namespace

struct SteppedWindowManager::State {
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> ticks;
    std::map<xcb_window_t, Managed> windows;
    // Counts every Take; Release does not lower it.
    int firstSteps = 0;

    ~State()
    {
        // The X server gives the windows back to the screen's root (they are
        // in the save-set) and ends the frames.
        if (c)
            xcb_disconnect(c);
    }

    // The window's gravity from its size hints (WM_NORMAL_HINTS: the flags
    // first, the gravity 18th, there when the flags have bit 9).
    uint32_t Gravity(xcb_window_t w) const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
        // A missing, short or non-32-bit property, or one without the gravity flag, leaves
        // NorthWest.
        uint32_t gravity = kNorthWestGravity;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 18 * 4) {
            const auto *hints = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            if (hints[0] & (1u << 9))
                gravity = hints[17];
        }
        std::free(reply);
        return gravity;
    }

    // Where the client area goes for a window asked at `asked`.
    static QPoint ClientAt(QPoint asked, uint32_t gravity)
    {
        // Under any gravity but Static, the client area sits inside the frame's borders: with a
        // left margin of 4 and a top margin of 20, a window asking for (100, 50) gets its client
        // area at (104, 70).
        return gravity == kStaticGravity ? asked : asked + QPoint(kFrame.left(), kFrame.top());
    }

    // The place the window asks for in the ICCCM's terms, from its client
    // area.
    static QPoint AskedAt(QPoint client, uint32_t gravity)
    {
        // The inverse of ClientAt, so a request that leaves x and y out keeps the client area
        // where it is.
        return gravity == kStaticGravity ? client : client - QPoint(kFrame.left(), kFrame.top());
    }

    // What the ICCCM asks of a window manager that moved or sized a window:
    // its place on the screen, told by an event of the manager's own.
    void Tell(xcb_window_t w, const QRect &client) const
    {
        // Every X event is 32 bytes; zeroing them leaves the fields set by no line below, such as
        // the border width and override-redirect, at 0.
        char bytes[32] = {};
        auto *e = reinterpret_cast<xcb_configure_notify_event_t *>(bytes);
        e->response_type = XCB_CONFIGURE_NOTIFY;
        e->event = w;
        e->window = w;
        e->above_sibling = XCB_NONE;
        e->x = int16_t(client.x());
        e->y = int16_t(client.y());
        e->width = uint16_t(client.width());
        e->height = uint16_t(client.height());
        // Sent to the client itself with the structure-notify mask, so the toolkit takes it as the
        // window's place on the screen and not relative to the frame.
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_STRUCTURE_NOTIFY, bytes);
    }

    void Configure(xcb_window_t w, const QRect &r) const
    {
        // xcb wants the values in the order of their mask bits: x, y, width, height.
        const uint32_t values[] = {uint32_t(r.x()), uint32_t(r.y()), uint32_t(r.width()), uint32_t(r.height())};
        xcb_configure_window(c, w,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
    }

    // The frame and the client as the steps taken so far have them.
    void Lay(xcb_window_t w, const Managed &m) const
    {
        // Framed, the frame spans the client area plus kFrame and the client sits at the margin
        // offset inside it; before step 2 the frame is a 1x1 window at the client's top-left, with
        // the client at (0, 0).
        if (m.framed) {
            Configure(m.frame, m.client.marginsAdded(kFrame));
            Configure(w, QRect(QPoint(kFrame.left(), kFrame.top()), m.client.size()));
        } else {
            Configure(m.frame, QRect(m.client.topLeft(), QSize(1, 1)));
            Configure(w, QRect(QPoint(0, 0), m.client.size()));
        }
    }

    // Step 1.
    void Take(xcb_window_t w)
    {
        // A repeated map request for a window already taken does nothing.
        if (windows.count(w))
            return;
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        // No geometry means the window is already gone, so it is not taken.
        if (!g)
            return;
        Managed m;
        m.client = QRect(ClientAt(QPoint(g->x, g->y), Gravity(w)), QSize(g->width, g->height));
        std::free(g);
        m.frame = xcb_generate_id(c);
        const uint32_t values[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        // The frame starts 1x1 and unmapped, so the program first learns its place without seeing
        // any border. Its redirect mask sends the client's later configure requests to this
        // manager.
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m.frame, root, int16_t(m.client.x()), int16_t(m.client.y()), 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, values);
        // The save-set hands the window back to the root if this connection ends.
        xcb_change_save_set(c, XCB_SET_MODE_INSERT, w);
        xcb_reparent_window(c, w, m.frame, 0, 0);
        // FinishTakenSteps waits for the program's window to report the top-left told here.
        Tell(w, m.client);
        xcb_flush(c);
        m.since.start();
        windows.emplace(w, m);
        ++firstSteps;
    }

    // Step 2.
    void Finish(xcb_window_t w, Managed &m)
    {
        m.framed = true;
        Lay(w, m);
        xcb_map_window(c, w);
        // The client is mapped before the frame so the frame appears with its content.
        xcb_map_window(c, m.frame);
        Tell(w, m.client);
        xcb_flush(c);
    }

    // Step 3.
    void TellExtents(xcb_window_t w, Managed &m)
    {
        m.told = true;
        // Left, right, top, bottom.
        const uint32_t extents[] = {uint32_t(kFrame.left()), uint32_t(kFrame.right()), uint32_t(kFrame.top()),
                                    uint32_t(kFrame.bottom())};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, frameExtents, XCB_ATOM_CARDINAL, 32, 4, extents);
        xcb_flush(c);
    }

    static const QWindow *ProgramWindow(xcb_window_t w)
    {
        // Only windows of this process with a native handle are found; another client's window
        // gives nullptr.
        for (const QWindow *q : QGuiApplication::allWindows())
            if (q->handle() && q->winId() == w)
                return q;
        return nullptr;
    }

    // The first steps the program has taken (its window is where the step
    // put it), or that waited too long, are finished; the frames of windows
    // on the screen are told.
    void FinishTakenSteps()
    {
        for (auto &[w, m] : windows) {
            const QWindow *q = ProgramWindow(w);
            if (!m.framed) {
                // The step counts as taken when Qt reports the window's top-left where step 1 told
                // it.
                const bool taken = q && q->geometry().topLeft() == m.client.topLeft();
                if (taken || m.since.elapsed() > kFirstStepMs)
                    Finish(w, m);
            } else if (!m.told && (!q || q->isExposed() || m.since.elapsed() > kFirstStepMs)) {
                TellExtents(w, m);
            }
        }
    }

    void OnConfigureRequest(const xcb_configure_request_event_t &e)
    {
        const auto it = windows.find(e.window);
        // A window not taken, such as one not yet mapped, gets exactly what it asked for.
        if (it == windows.end()) {
            // Not framed: given as asked.
            uint32_t values[7];
            int n = 0;
            const uint16_t mask = e.value_mask;
            if (mask & XCB_CONFIG_WINDOW_X)
                values[n++] = uint32_t(int32_t(e.x));
            if (mask & XCB_CONFIG_WINDOW_Y)
                values[n++] = uint32_t(int32_t(e.y));
            if (mask & XCB_CONFIG_WINDOW_WIDTH)
                values[n++] = e.width;
            if (mask & XCB_CONFIG_WINDOW_HEIGHT)
                values[n++] = e.height;
            if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
                values[n++] = e.border_width;
            if (mask & XCB_CONFIG_WINDOW_SIBLING)
                values[n++] = e.sibling;
            if (mask & XCB_CONFIG_WINDOW_STACK_MODE)
                values[n++] = e.stack_mode;
            xcb_configure_window(c, e.window, mask, values);
            xcb_flush(c);
            return;
        }
        Managed &m = it->second;
        const uint32_t gravity = Gravity(e.window);
        // Fields the request leaves out keep their present values; the rest are taken in the
        // ICCCM's terms and turned back into a client area by the window's gravity.
        QPoint asked = AskedAt(m.client.topLeft(), gravity);
        if (e.value_mask & XCB_CONFIG_WINDOW_X)
            asked.setX(e.x);
        if (e.value_mask & XCB_CONFIG_WINDOW_Y)
            asked.setY(e.y);
        QSize size = m.client.size();
        if (e.value_mask & XCB_CONFIG_WINDOW_WIDTH)
            size.setWidth(e.width);
        if (e.value_mask & XCB_CONFIG_WINDOW_HEIGHT)
            size.setHeight(e.height);
        m.client = QRect(ClientAt(asked, gravity), size);
        Lay(e.window, m);
        if (e.value_mask & XCB_CONFIG_WINDOW_STACK_MODE) {
            const uint32_t mode = e.stack_mode;
            // Stacking is applied to the frame, since the frame is the one that is a sibling of
            // the other top-level windows.
            xcb_configure_window(c, m.frame, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
        }
        // A synthetic ConfigureNotify goes out even when nothing moved, as the ICCCM asks.
        Tell(e.window, m.client);
        xcb_flush(c);
    }

    // A window withdrawn or gone leaves its frame.
    void Release(xcb_window_t w, bool gone)
    {
        const auto it = windows.find(w);
        if (it == windows.end())
            return;
        // A destroyed window cannot be reparented, so only a withdrawn one goes back to the root
        // at its client area's place.
        if (!gone)
            xcb_reparent_window(c, w, root, int16_t(it->second.client.x()), int16_t(it->second.client.y()));
        xcb_destroy_window(c, it->second.frame);
        windows.erase(it);
        xcb_flush(c);
    }

    void Drain()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            // Masking 0x7f drops the bit that marks events sent by a client, so those are handled
            // the same way.
            switch (e->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                Take(reinterpret_cast<xcb_map_request_event_t *>(e)->window);
                break;
            case XCB_CONFIGURE_REQUEST:
                OnConfigureRequest(*reinterpret_cast<xcb_configure_request_event_t *>(e));
                break;
            case XCB_UNMAP_NOTIFY:
                Release(reinterpret_cast<xcb_unmap_notify_event_t *>(e)->window, false);
                break;
            case XCB_DESTROY_NOTIFY:
                Release(reinterpret_cast<xcb_destroy_notify_event_t *>(e)->window, true);
                break;
            default:
                break;
            }
            std::free(e);
        }
        // Runs after every drain, so a step the program has just taken is finished with no further
        // event.
        FinishTakenSteps();
    }
};

SteppedWindowManager::SteppedWindowManager() : state_(std::make_unique<State>()) {}

SteppedWindowManager::~SteppedWindowManager() = default;

bool SteppedWindowManager::Start(QString *whyNot)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        *whyNot = QStringLiteral("not on the X11 platform");
        return false;
    }
    int screenNumber = 0;
    State &s = *state_;
    // A second connection, separate from Qt's own, to the display the DISPLAY variable names;
    // screenNumber receives that display's default screen.
    s.c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(s.c)) {
        *whyNot = QStringLiteral("no connection to the X server");
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(s.c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    s.root = screens.data->root;
    static constexpr char kExtents[] = "_NET_FRAME_EXTENTS";
    // sizeof counts the terminating NUL, which the atom's name leaves out. When interning fails,
    // frameExtents stays XCB_ATOM_NONE.
    if (xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            s.c, xcb_intern_atom(s.c, 0, sizeof kExtents - 1, kExtents), nullptr)) {
        s.frameExtents = atom->atom;
        std::free(atom);
    }
    const uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    // The X server grants substructure redirect on the root to one client at a time, so the error
    // means another manager holds it. The connection is left open and closed by State's
    // destructor.
    if (xcb_generic_error_t *error =
            xcb_request_check(s.c, xcb_change_window_attributes_checked(s.c, s.root, XCB_CW_EVENT_MASK, mask))) {
        std::free(error);
        *whyNot = QStringLiteral("another window manager runs on the display");
        return false;
    }
    s.notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(s.c), QSocketNotifier::Read);
    connect(s.notifier.get(), &QSocketNotifier::activated, this, [this] { state_->Drain(); });
    // Events read while waiting for an answer wait in the connection, and a
    // first step ends when the program has taken it: both are looked at
    // now and then too.
    s.ticks = std::make_unique<QTimer>();
    s.ticks->setInterval(10);
    connect(s.ticks.get(), &QTimer::timeout, this, [this] { state_->Drain(); });
    s.ticks->start();
    return true;
}

QRect SteppedWindowManager::FrameOf(const QWindow *window) const
{
    const State &s = *state_;
    if (!s.c || !window || !window->handle())
        return {};
    const auto it = s.windows.find(xcb_window_t(window->winId()));
    // A window not taken, or still in step 1, has no frame to report and gives an empty rect.
    if (it == s.windows.end() || !it->second.framed)
        return {};
    // The frame is a child of the root, so its geometry is its place on the screen, borders
    // included.
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(s.c, xcb_get_geometry(s.c, it->second.frame), nullptr);
    if (!g)
        return {};
    const QRect frame(g->x, g->y, g->width, g->height);
    std::free(g);
    return frame;
}

int SteppedWindowManager::FirstSteps() const
{
    // The number of windows taken so far; windows released since are still counted.
    return state_->firstSteps;
}

#else

struct SteppedWindowManager::State {};

SteppedWindowManager::SteppedWindowManager() : state_(std::make_unique<State>()) {}

SteppedWindowManager::~SteppedWindowManager() = default;

// Without xcb the manager can never start, and the other methods report nothing: an empty rect and
// zero steps.
bool SteppedWindowManager::Start(QString *whyNot)
{
    *whyNot = QStringLiteral("built without xcb");
    return false;
}

QRect SteppedWindowManager::FrameOf(const QWindow *) const
{
    return {};
}

int SteppedWindowManager::FirstSteps() const
{
    return 0;
}

#endif

} // namespace testsupport
