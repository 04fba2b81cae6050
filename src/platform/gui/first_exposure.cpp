#include "platform/gui/first_exposure.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// Watches the window's first exposure, runs the step once, and goes.
class OnFirstExposure : public QObject {
public:
    OnFirstExposure(QWidget *window, std::function<void()> action)
        : QObject(window), Window(window), Action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *handle = qobject_cast<QWindow *>(watched);
            if (handle && handle->isExposed()) {
                watched->removeEventFilter(this);
                // Run from the event loop, not from inside the exposure.
                QTimer::singleShot(0, Window, [w = Window, action = std::move(Action)] {
                    if (w)
                        action();
                });
                deleteLater();
            }
        }
        return false;
    }

private:
    QPointer<QWidget> Window;
    std::function<void()> Action;
};

} // namespace

void RunWhenFirstExposed(QWidget *window, std::function<void()> action)
{
    if (!window || !action)
        return;
    window->winId();  // the window's handle, to watch
    if (QWindow *handle = window->windowHandle())
        handle->installEventFilter(new OnFirstExposure(window, std::move(action)));
}

} // namespace platform
