#include "platform/window_state.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <set>

#if defined(MARV_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#define MARV_WINDOW_STATE_X11 1
#endif

namespace platform {

#ifdef MARV_WINDOW_STATE_X11
namespace {

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The windows whose focus went to another program's hold of the keyboard,
// by the focus events the X server sends them: a hold taken from a window
// that has the focus sends it a focus-out of the grab mode, and its end a
// focus-in; the focus moved elsewhere meanwhile ends the window's part.
class KeyboardHoldFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7F;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        // A focus-out has the focus-in's layout.
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        // Told only because the pointer is over the window.
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        if (kind == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_GRAB)
            held.insert(focus->event);
        else
            held.erase(focus->event);
        return false;
    }
    std::set<xcb_window_t> held;
};

KeyboardHoldFilter *HoldFilter()
{
    // Lives while the program runs: the application keeps a pointer to it.
    static auto *filter = new KeyboardHoldFilter;
    return filter;
}

bool OnX11(xcb_connection_t **connection = nullptr)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (connection)
        *connection = x11 ? x11->connection() : nullptr;
    return x11 != nullptr && x11->connection() != nullptr;
}

} // namespace
#endif

void FollowKeyboardHolds()
{
#ifdef MARV_WINDOW_STATE_X11
    static bool following = false;
    if (following || !OnX11())
        return;
    following = true;
    QCoreApplication::instance()->installNativeEventFilter(HoldFilter());
#endif
}

bool KeyboardHeldElsewhere(const QWindow *window)
{
#ifdef MARV_WINDOW_STATE_X11
    if (window == nullptr || !OnX11())
        return false;
    return HoldFilter()->held.count(xcb_window_t(window->winId())) > 0;
#else
    (void)window;
    return false;
#endif
}

bool MaximizedAlongOneSide(const QWindow *window)
{
    if (window == nullptr || !window->isVisible())
        return false;
#ifdef MARV_WINDOW_STATE_X11
    xcb_connection_t *connection = nullptr;
    if (!OnX11(&connection))
        return false;
    // The atoms are the same for the whole connection, which the program
    // keeps while it runs.
    static xcb_connection_t *atomsOf = nullptr;
    static xcb_atom_t state = XCB_ATOM_NONE, across = XCB_ATOM_NONE, down = XCB_ATOM_NONE;
    if (atomsOf != connection) {
        state = Atom(connection, "_NET_WM_STATE");
        across = Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
        down = Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
        atomsOf = connection;
    }
    if (state == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, xcb_window_t(window->winId()), state, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    if (reply == nullptr)
        return false;
    bool isAcross = false, isDown = false;
    if (reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i) {
            isAcross = isAcross || atoms[i] == across;
            isDown = isDown || atoms[i] == down;
        }
    }
    std::free(reply);
    return isAcross != isDown;
#else
    return false;
#endif
}

} // namespace platform
