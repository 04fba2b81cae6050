// A real X server with a window manager that draws frames, for the tests of
// window places and sizes. MARV_TEST_X_DISPLAY names a display to use as it
// is; otherwise Xvfb is started on a free display and openbox on it, and the
// display is ready once openbox says so. Both end with the object.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

namespace testsupport {

class FramedDisplay {
public:
    FramedDisplay();
    ~FramedDisplay();
    FramedDisplay(const FramedDisplay &) = delete;
    FramedDisplay &operator=(const FramedDisplay &) = delete;

    // Brings the display up. False, with the reason, when it cannot be had
    // here (no Xvfb or openbox, or they did not start): the test skips then.
    bool Start(const QString &screenSize, QString *whyNot);
    // ":N", once started.
    const QString &Display() const { return display_; }

private:
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> manager_;
    QString display_;
};

} // namespace testsupport
