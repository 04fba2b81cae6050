/*
 * Opens a pseudo-terminal pair, sets its slave side raw and non-blocking, and holds descriptors of
 * both ends until they are closed or the object is destroyed. Also links a COMn name in a data
 * folder to a device path, and waits on a SerialPort's count of queued bytes.
 */
#include "pty_pair.h"

#include "platform/serial_port.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

PtyPair::~PtyPair()
{
    Close();
}

bool PtyPair::Open()
{
    // Any pair already held is closed first, so calling Open again gives a fresh line.
    Close();
    const int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m < 0)
        return false;
    // Each failure closes whatever was opened so far, and master_ and slave_ stay at -1.
    if (::grantpt(m) != 0 || ::unlockpt(m) != 0) {
        ::close(m);
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(m, name, sizeof name) != 0) {
        ::close(m);
        return false;
    }
    const int s = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (s < 0) {
        ::close(m);
        return false;
    }
    termios t {};
    if (::tcgetattr(s, &t) != 0) {
        ::close(s);
        ::close(m);
        return false;
    }
    ::cfmakeraw(&t);
    // With VMIN and VTIME at 0, a read returns at once with whatever is there, even nothing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(s, TCSANOW, &t) != 0) {
        ::close(s);
        ::close(m);
        return false;
    }
    master_ = m;
    slave_ = s;
    slavePath_ = QString::fromLocal8Bit(name);
    return true;
}

void PtyPair::CloseMaster()
{
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

void PtyPair::Close()
{
    CloseMaster();
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
}

int PtyPair::SlaveQueued() const
{
    int n = 0;
    // FIONREAD reports the bytes in the slave's input queue; -1 when the slave is closed or the
    // call fails.
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &n) != 0)
        return -1;
    return n;
}

bool LinkComPort(const QString &dataFolder, int n, const QString &target)
{
    const QString folder = dataFolder + QStringLiteral("/ports");
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray link = QFile::encodeName(folder + QStringLiteral("/COM") + QString::number(n));
    ::unlink(link.constData());
    return ::symlink(QFile::encodeName(target).constData(), link.constData()) == 0;
}

testing::AssertionResult WaitQueued(const platform::SerialPort &port, int atLeast)
{
    const std::string what = std::to_string(atLeast) + " bytes waiting at the port";
    // Checks the port's count again after each 1 ms pause.
    return WaitUntil(
        what, [&] { return port.Queued() >= atLeast; },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

} // namespace testsupport
