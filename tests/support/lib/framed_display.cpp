/*
 * Provides an X display for window tests: either one named in the environment, or a private Xvfb
 * server, optionally with openbox running on it. Start waits for Xvfb to print its display number
 * and for openbox's start-up command to echo a ready line, each wait bounded by kWaitLimit. An
 * optional rc.xml giving a bottom margin is written into a temporary folder the object owns. The
 * destructor stops the manager before the server.
 */
#include "framed_display.h"
#include "wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

namespace testsupport {

namespace {

// Asks the process to stop, and kills it if it has not ended within three seconds; a missing or
// finished process is left alone.
void End(std::unique_ptr<QProcess> &p)
{
    if (!p || p->state() == QProcess::NotRunning)
        return;
    p->terminate();
    if (!p->waitForFinished(3000)) {
        p->kill();
        p->waitForFinished(3000);
    }
}

// Reads the program's output until a whole line holds text (at most the
// tests' longest wait).
bool WaitForLine(QProcess &p, const QByteArray &text, QByteArray *line)
{
    QByteArray seen;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < kWaitLimit.count() && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(200);
        seen += p.readAllStandardOutput();
        // The text counts only once a newline follows it, so a partial read keeps waiting; the
        // returned line starts at the text, not at the start of its output line.
        const qsizetype at = seen.indexOf(text);
        const qsizetype end = at >= 0 ? seen.indexOf('\n', at) : -1;
        if (end >= 0) {
            if (line)
                *line = seen.mid(at, end - at);
            return true;
        }
    }
    return false;
}

} // namespace

FramedDisplay::FramedDisplay() = default;

FramedDisplay::~FramedDisplay()
{
    // The window manager is stopped before the X server it runs on.
    End(manager_);
    End(server_);
}

bool FramedDisplay::Start(const QString &screenSize, QString *whyNot, int bottomPanel, Manager manager)
{
    // An outside display is used as given: no server, manager or panel margin is set up, and
    // bottomPanel and manager are ignored.
    display_ = qEnvironmentVariable("MARV_TEST_X_DISPLAY");
    if (!display_.isEmpty())
        return true;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || (manager == Manager::Openbox && openbox.isEmpty())) {
        *whyNot = QStringLiteral("no X server with a window manager (MARV_TEST_X_DISPLAY, or Xvfb and openbox)");
        return false;
    }
    // Xvfb picks a free display and prints its number.
    server_ = std::make_unique<QProcess>();
    // -displayfd 1 makes Xvfb write the display number it chose to its standard output. A
    // screenSize of "1024x768" becomes "1024x768x24", a 24-bit screen.
    server_->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), screenSize + QStringLiteral("x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
    QByteArray number;
    QElapsedTimer t;
    t.start();
    // Reads until a newline arrives, the deadline passes or Xvfb exits; "3\n" yields the display
    // ":3" after trimming.
    while (t.elapsed() < kWaitLimit.count() && !number.contains('\n') && server_->state() != QProcess::NotRunning) {
        server_->waitForReadyRead(200);
        number += server_->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        *whyNot = QStringLiteral("Xvfb did not start");
        return false;
    }
    const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    if (manager == Manager::None) {
        display_ = display;
        return true;
    }
    // openbox runs its start-up command once it manages the screen, so
    // windows shown after that are framed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    QStringList args{QStringLiteral("--startup"), QStringLiteral("echo window-manager-ready")};
    if (bottomPanel > 0) {
        const QString rc = config_.filePath(QStringLiteral("rc.xml"));
        QFile file(rc);
        // config_ is a member, so the settings file lasts as long as openbox may read it.
        if (!config_.isValid() || !file.open(QIODevice::WriteOnly)) {
            *whyNot = QStringLiteral("no room for the window manager's settings");
            return false;
        }
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                  "  <margins><top>0</top><bottom>%1</bottom><left>0</left><right>0</right></margins>\n"
                                  "</openbox_config>\n")
                       .arg(bottomPanel)
                       .toUtf8());
        file.close();
        args << QStringLiteral("--config-file") << rc;
    }
    manager_ = std::make_unique<QProcess>();
    manager_->setProcessEnvironment(env);
    manager_->start(openbox, args);
    // Fails both on timeout and when openbox exits before printing the line.
    if (!WaitForLine(*manager_, "window-manager-ready", nullptr)) {
        *whyNot = QStringLiteral("openbox did not start");
        return false;
    }
    display_ = display;
    return true;
}

} // namespace testsupport
