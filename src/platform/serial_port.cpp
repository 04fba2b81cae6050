#include "platform/serial_port.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString ErrnoText(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// True when the terminal open at fd is this process's controlling terminal,
// or the terminal one of its standard streams is.
bool IsOwnTerminal(int fd)
{
    // The system answers this only for the caller's controlling terminal
    // (for any other it fails), and for the master side of a
    // pseudo-terminal with the session of its other side.
    const pid_t session = ::tcgetsid(fd);
    if (session >= 0 && session == ::getsid(0))
        return true;
    struct stat port {};
    if (::fstat(fd, &port) != 0 || !S_ISCHR(port.st_mode))
        return false;
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        struct stat st {};
        if (::isatty(stream) && ::fstat(stream, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == port.st_rdev)
            return true;
    }
    return false;
}

} // namespace

struct SerialPort::Watch {
    std::unique_ptr<QSocketNotifier> Notifier;
    std::function<void()> Ready;
};

SerialPort::~SerialPort()
{
    Close();
}

SerialPort::SerialPort(SerialPort &&other) noexcept
    : watch_(std::move(other.watch_)), fd_(other.fd_), saved_(other.saved_), inUse_(other.inUse_),
      ownTerminal_(other.ownTerminal_),
      savedSettings_(other.savedSettings_), path_(std::move(other.path_))
{
    other.fd_ = -1;
    other.saved_ = false;
}

SerialPort &SerialPort::operator=(SerialPort &&other) noexcept
{
    if (this != &other) {
        Close();
        watch_ = std::move(other.watch_);
        fd_ = other.fd_;
        saved_ = other.saved_;
        inUse_ = other.inUse_;
        ownTerminal_ = other.ownTerminal_;
        savedSettings_ = other.savedSettings_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
        other.saved_ = false;
    }
    return *this;
}

bool SerialPort::Open(const QString &devicePath, QString *error)
{
    Close();
    inUse_ = false;
    ownTerminal_ = false;
    const QByteArray native = QFile::encodeName(devicePath);
    int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // The exclusive mode of another opener.
        inUse_ = errno == EBUSY;
        SetError(error, ErrnoText("open"));
        return false;
    }
    auto fail = [&](const char *what) {
        SetError(error, ErrnoText(what));
        ::close(fd);
        return false;
    };
    if (!::isatty(fd))
        return fail("not a terminal");
    // Before anything is changed on it.
    if (IsOwnTerminal(fd)) {
        ownTerminal_ = true;
        SetError(error, QStringLiteral("the program's own terminal"));
        ::close(fd);
        return false;
    }
    // The advisory lock first: it is what a second opener of our own meets.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        inUse_ = errno == EWOULDBLOCK;
        return fail("flock");
    }
    termios saved {};
    if (::tcgetattr(fd, &saved) != 0)
        return fail("tcgetattr");
    if (::ioctl(fd, TIOCEXCL) != 0)
        return fail("TIOCEXCL");

    termios t = saved;
    ::cfmakeraw(&t);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, B57600) != 0 || ::cfsetospeed(&t, B57600) != 0 || ::tcsetattr(fd, TCSANOW, &t) != 0) {
        ::ioctl(fd, TIOCNXCL);
        return fail("tcsetattr");
    }
    fd_ = fd;
    saved_ = true;
    savedSettings_ = saved;
    path_ = devicePath;
    return true;
}

void SerialPort::Close()
{
    // The watch goes first: the event loop must not look at a closed
    // descriptor.
    StopWatch();
    if (fd_ < 0)
        return;
    if (saved_)
        ::tcsetattr(fd_, TCSANOW, &savedSettings_);
    // The exclusive mode belongs to the tty, not to our descriptor: clear it,
    // or the device stays barred to others while anyone else holds it open.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    saved_ = false;
    path_.clear();
}

int SerialPort::Queued() const
{
    if (fd_ < 0)
        return -1;
    // A device that has gone (unplugged adaptor, closed pseudo-terminal) still
    // answers FIONREAD with 0 but reports a hang-up to poll.
    pollfd p {fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0)
        return -1;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        int n = 0;
        if (::ioctl(fd_, FIONREAD, &n) == 0 && n > 0)
            return n; // let what arrived before the hang-up be read
        return -1;
    }
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0)
        return -1;
    return n;
}

bool SerialPort::Readable() const
{
    if (fd_ < 0)
        return false;
    pollfd p {fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) != 0 || p.revents != 0;
}

long SerialPort::Read(uint8_t *buffer, size_t maxBytes)
{
    if (fd_ < 0)
        return -1;
    size_t got = 0;
    while (got < maxBytes) {
        const ssize_t r = ::read(fd_, buffer + got, maxBytes - got);
        if (r > 0) {
            got += size_t(r);
            continue;
        }
        if (r == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        return got > 0 ? long(got) : -1;
    }
    if (got == 0) {
        // A raw line answers an empty queue and a hang-up alike with 0.
        pollfd p {fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
            return -1;
    }
    return long(got);
}

bool SerialPort::Write(const uint8_t *data, size_t size, int timeoutMs)
{
    if (fd_ < 0)
        return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd_, data + done, size - done);
        if (w > 0) {
            done += size_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p {fd_, POLLOUT, 0};
        const int step = int(left < 20 ? left : 20);
        if (::poll(&p, 1, step) < 0 && errno != EINTR)
            return false;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
            return false;
    }
    return true;
}

void SerialPort::Purge()
{
    if (fd_ >= 0)
        ::tcflush(fd_, TCIOFLUSH);
}

bool SerialPort::WatchInput(int bytes, std::function<void()> ready)
{
    StopWatch();
    if (fd_ < 0 || bytes < 1 || bytes > 255 || !ready)
        return false;
    // In raw mode the line discipline reports the descriptor readable to
    // poll only once VMIN bytes wait (with VTIME 0). Reads stay non-blocking
    // and still take whatever is queued.
    termios t {};
    if (::tcgetattr(fd_, &t) != 0)
        return false;
    t.c_cc[VMIN] = cc_t(bytes);
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0)
        return false;
    watch_ = std::make_shared<Watch>();
    watch_->Ready = std::move(ready);
    watch_->Notifier = std::make_unique<QSocketNotifier>(qintptr(fd_), QSocketNotifier::Read);
    // The callback may close the port: the watch it runs from stays alive
    // until the callback has returned.
    QObject::connect(watch_->Notifier.get(), &QSocketNotifier::activated, watch_->Notifier.get(),
                     [w = std::weak_ptr<Watch>(watch_)] {
                         if (const auto keep = w.lock())
                             keep->Ready();
                     });
    return true;
}

void SerialPort::PauseWatch()
{
    if (watch_)
        watch_->Notifier->setEnabled(false);
}

void SerialPort::ResumeWatch()
{
    if (watch_ && !watch_->Notifier->isEnabled())
        watch_->Notifier->setEnabled(true);
}

void SerialPort::StopWatch()
{
    if (!watch_)
        return;
    watch_->Notifier->setEnabled(false);
    watch_.reset();
    if (fd_ >= 0) {
        termios t {};
        if (::tcgetattr(fd_, &t) == 0) {
            t.c_cc[VMIN] = 0;
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
}

bool SerialPort::Watching() const
{
    return watch_ != nullptr;
}

bool SerialPort::WatchPaused() const
{
    return watch_ && !watch_->Notifier->isEnabled();
}

} // namespace platform
