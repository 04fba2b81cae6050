#include "platform/pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

bool MovePointer(const QPoint &global)
{
    // Without a GUI application there is no pointer to move.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    const QString platformName = QGuiApplication::platformName();
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal"))
        return false;
    QCursor::setPos(global);
    return QCursor::pos() == global;
}

} // namespace platform
