/*
 * Asks the window manager, through EWMH client messages sent to the root window, to maximize a
 * window or to start a resize by keys. Both requests go over the connection Qt itself uses to the
 * X server, and a request leaves only when that connection exists. Atom names are interned by
 * blocking round trips. Without xcb both requests return false.
 */
#include "window_manager_requests.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(MARV_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#define MARV_WM_REQUESTS_X11 1
#endif

namespace testsupport {

#ifdef MARV_WM_REQUESTS_X11
namespace {

// Null unless the application is a QGuiApplication on the X11 platform.
xcb_connection_t *Connection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    // This waits for the server's reply; a failed request gives XCB_ATOM_NONE, and xcb's reply
    // buffer is the caller's to free.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// A client message about window to the root window, as the EWMH asks.
bool Send(const QWindow *window, const char *type, const uint32_t (&data)[5])
{
    xcb_connection_t *c = Connection();
    if (c == nullptr || window == nullptr)
        return false;
    const xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The first screen's root gets the message; a setup without screens sends nothing.
    if (roots.rem < 1)
        return false;
    xcb_client_message_event_t event;
    // Zeroed so that fields left unset go out as zeros.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = Atom(c, type);
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(c, 0, roots.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
    return true;
}

} // namespace
#endif

bool AskToMaximize(const QWindow *window, bool across, bool down, bool on)
{
#ifdef MARV_WM_REQUESTS_X11
    xcb_connection_t *c = Connection();
    if (c == nullptr)
        return false;
    // 1 adds the states, 0 removes them; the last word says a program on
    // the user's behalf asks (a pager).
    const uint32_t data[5] = {on ? 1u : 0u, across ? Atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ") : 0u,
                              down ? Atom(c, "_NET_WM_STATE_MAXIMIZED_VERT") : 0u, 2u, 0u};
    // True once sent; whether the window manager acted is not known here.
    return Send(window, "_NET_WM_STATE", data);
#else
    (void)window, (void)across, (void)down, (void)on;
    return false;
#endif
}

bool AskToResizeByKeys(const QWindow *window)
{
#ifdef MARV_WM_REQUESTS_X11
    // The direction 9 is the resize by keys; no pointer place or button.
    constexpr uint32_t kSizeKeyboard = 9;
    // The words are root x, root y, direction, button and source, 2 marking a pager-like program.
    const uint32_t data[5] = {0u, 0u, kSizeKeyboard, 0u, 2u};
    return Send(window, "_NET_WM_MOVERESIZE", data);
#else
    (void)window;
    return false;
#endif
}

} // namespace testsupport
