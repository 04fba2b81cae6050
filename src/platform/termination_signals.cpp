/*
 * Catches the three termination signals through a self-pipe. Catch opens a non-blocking pipe and
 * installs OnTerminationSignal for each signal not already ignored, keeping the earlier action in
 * g_previous. The handler writes each signal's number as one byte, which a socket notifier on the
 * reading end hands to TakeSignals in the event loop, one handler call per byte. Release puts back
 * the actions marked in caught_ and closes both ends. IgnoreUntilExit sets SIG_IGN first and
 * unmarks them so that Release leaves them ignored.
 */
#include "platform/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// kSignalCount must match this array and the size of caught_ in the header.
constexpr int kSignals[3] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSignalCount = 3;

// The pipe's writing end, for the handler; -1 while nothing is caught.
volatile sig_atomic_t g_writeFd = -1;
// g_previous[i] is the action kSignals[i] had before Catch; it is meaningful only while caught_[i]
// is set.
struct sigaction g_previous[kSignalCount];

extern "C" void OnTerminationSignal(int signal)
{
    // Only async-signal-safe calls: write(2), and errno put back.
    const int saved = errno;
    // Read once, so that the check and the write use the same descriptor even if Release resets
    // the shared value meanwhile.
    const int fd = g_writeFd;
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t n = ::write(fd, &number, 1);
    }
    errno = saved;
}

QString ErrnoText(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool TerminationSignals::Catch(Handler handler, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The global write end refuses a second object while another one catches.
    if (readFd_ >= 0 || g_writeFd >= 0)
        return fail(QStringLiteral("the signals are caught already"));
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(ErrnoText("pipe2"));
    readFd_ = fds[0];
    g_writeFd = fds[1];
    handler_ = std::move(handler);
    notifier_ = std::make_unique<QSocketNotifier>(readFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { TakeSignals(); });

    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction now {};
        if (::sigaction(kSignals[i], nullptr, &now) != 0)
            continue;
        if (now.sa_handler == SIG_IGN)
            continue;  // nohup and the like: the starter wants it ignored
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(kSignals[i], &action, &g_previous[i]) != 0) {
            const QString why = ErrnoText("sigaction");
            // Puts back the signals caught so far and closes the pipe, so a failed Catch leaves
            // nothing caught.
            Release();
            return fail(why);
        }
        caught_[i] = true;
    }
    if (error)
        error->clear();
    return true;
}

TerminationSignals::TerminationSignals() = default;

TerminationSignals::~TerminationSignals()
{
    Release();
}

void TerminationSignals::IgnoreUntilExit()
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (!caught_[i])
            continue;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(kSignals[i], &ignore, nullptr);
        caught_[i] = false;  // not put back when this object goes
    }
    Release();
}

void TerminationSignals::Release()
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (caught_[i])
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
        caught_[i] = false;
    }
    if (readFd_ >= 0) {
        notifier_.reset();
        const int fd = g_writeFd;
        // Cleared before closing, so a signal arriving now does not write to a closed or reused
        // descriptor.
        g_writeFd = -1;
        if (fd >= 0)
            ::close(fd);
        ::close(readFd_);
        readFd_ = -1;
    }
    handler_ = nullptr;
}

void TerminationSignals::TakeSignals()
{
    std::vector<int> came;
    unsigned char numbers[64];
    for (;;) {
        const ssize_t n = ::read(readFd_, numbers, sizeof numbers);
        if (n < 0 && errno == EINTR)
            continue;
        // On the non-blocking pipe an emptied read fails with EAGAIN, which ends the loop as end
        // of file does.
        if (n <= 0)
            break;
        came.insert(came.end(), numbers, numbers + n);
    }
    // The handler may end the program, this object with it: nothing of it
    // is touched after the first call.
    const Handler handler = handler_;
    if (handler)
        for (int signal : came)
            handler(signal);
}

} // namespace platform
