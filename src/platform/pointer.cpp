#include "platform/pointer.h"

#include <QCursor>
#include <QGuiApplication>

#if defined(MARV_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#define MARV_POINTER_X11 1
#endif

namespace platform {

bool MovePointer(const QPoint &global)
{
    // Without a GUI application there is no pointer to move.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    // Asked there, Wayland's platform would only write on stderr that it
    // cannot, at every call.
    const QString platformName = QGuiApplication::platformName();
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal") ||
        platformName.startsWith(QLatin1String("wayland")))
        return false;
    QCursor::setPos(global);
    return QCursor::pos() == global;
}

std::optional<bool> PointerButtonHeld()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (app == nullptr)
        return false;
    const QString platformName = QGuiApplication::platformName();
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal"))
        return false;
#ifdef MARV_POINTER_X11
    if (auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t *connection = x11->connection();
        const xcb_screen_iterator_t roots =
            connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)) : xcb_screen_iterator_t{};
        if (roots.rem > 0) {
            // The pointer's state is the same seen from any screen's root.
            xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(
                connection, xcb_query_pointer(connection, roots.data->root), nullptr);
            if (reply != nullptr) {
                const bool held =
                    reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3);
                std::free(reply);
                return held;
            }
        }
    }
#endif
    // What the program's windows last saw of the buttons is no answer: a
    // release that went to the window manager or another program never
    // reaches them.
    return std::nullopt;
}

} // namespace platform
