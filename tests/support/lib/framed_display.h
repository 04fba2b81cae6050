// A real X server with a window manager that draws frames, for the tests of
// window places and sizes. MARV_TEST_X_DISPLAY names a display to use as it
// is; otherwise Xvfb is started on a free display and openbox on it, and the
// display is ready once openbox says so. Both end with the object. A panel
// along the bottom edge is stood in for by openbox's screen margins, which
// take the room from the work area as a panel's strut does. A test that
// brings a window manager of its own has the X server started alone.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class FramedDisplay {
public:
    enum class Manager { Openbox, None };

    FramedDisplay();
    ~FramedDisplay();
    FramedDisplay(const FramedDisplay &) = delete;
    FramedDisplay &operator=(const FramedDisplay &) = delete;

    // Brings the display up. False, with the reason, when it cannot be had
    // here (no Xvfb or openbox, or they did not start): the test skips then.
    // bottomPanel: the height of a panel along the screen's bottom edge (a
    // display named by MARV_TEST_X_DISPLAY is taken as it is, with its
    // window manager).
    bool Start(const QString &screenSize, QString *whyNot, int bottomPanel = 0,
               Manager manager = Manager::Openbox);
    // ":N", once started.
    const QString &Display() const { return display_; }

private:
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> manager_;
    QTemporaryDir config_;
    QString display_;
};

} // namespace testsupport
