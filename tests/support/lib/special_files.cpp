/*
 * Makes FIFOs, device nodes and bound socket files in a test folder, and runs watches that keep a
 * test from hanging on a file whose open() would block. FifoWatch, FifoReaderGuard and LeaseWatch
 * each start one thread in the constructor, which sets an atomic flag when the program under test
 * touches the file. Stop, or the destructor, sets the stop flag, joins the thread and reports that
 * flag. EndWatch closes the watch's descriptor only after the join.
 */
#include "special_files.h"

#include <QFile>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

bool MakeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool MakeNullDevice(const QString &path)
{
    // makedev(1, 3) gives the node the device numbers of /dev/null on Linux.
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

SocketFile::SocketFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // The path must leave room in sun_path for the terminating NUL, which the zeroed addr
    // supplies; a longer path leaves fd_ at -1, so Ok() is false.
    if (native.size() >= qsizetype(sizeof addr.sun_path))
        return;
    std::memcpy(addr.sun_path, native.constData(), std::size_t(native.size()));
    // bind() is what creates the socket file at the path; when it fails, the descriptor is closed
    // and Ok() reports false.
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

SocketFile::~SocketFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// Ends a watch: its thread stopped and joined, then the file it holds, if
// any, closed.
void EndWatch(std::atomic<bool> &stop, std::thread &thread, int *fd = nullptr)
{
    // The join comes before the close so the thread can never use a descriptor that is closed or
    // already reused.
    stop.store(true);
    if (thread.joinable())
        thread.join();
    if (fd && *fd >= 0) {
        ::close(*fd);
        *fd = -1;
    }
}

} // namespace

FifoWatch::FifoWatch(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    thread_ = std::thread([this, native] {
        while (!stop_.load()) {
            // A non-blocking open for writing fails while no reader has the FIFO open; when it
            // succeeds, a reader waiting in open() returns, and the close at once gives that
            // reader end-of-file.
            const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                letGo_.store(true);
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

FifoWatch::~FifoWatch()
{
    Stop();
}

bool FifoWatch::Stop()
{
    EndWatch(stop_, thread_);
    return letGo_.load();
}

FifoReaderGuard::FifoReaderGuard(const QString &path)
{
    // A non-blocking open for reading succeeds with no writer present, so the constructor itself
    // never waits.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    thread_ = std::thread([this] {
        char buf[4096];
        while (!stop_.load()) {
            pollfd p{fd_, POLLIN, 0};
            // The 10 ms poll timeout lets the loop see the stop flag even when nothing arrives.
            if (::poll(&p, 1, 10) <= 0)
                continue;
            // A writer that closed its end leaves POLLHUP set: seen once is
            // enough, and the loop then only waits for the stop.
            if (p.revents & POLLHUP) {
                writerSeen_.store(true);
                // POLLHUP stays set once the writer has gone, so poll returns at once on every
                // pass; the sleep keeps the loop from spinning.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (p.revents & POLLIN) {
                // Reads until the FIFO is empty, where the non-blocking read returns 0 or fails.
                while (::read(fd_, buf, sizeof buf) > 0)
                    writerSeen_.store(true);
            }
        }
    });
}

FifoReaderGuard::~FifoReaderGuard()
{
    Stop();
}

bool FifoReaderGuard::Stop()
{
    EndWatch(stop_, thread_, &fd_);
    return writerSeen_.load();
}

LeaseWatch::LeaseWatch(const QString &path)
{
    // The write lease is taken on this read-only descriptor, and Linux grants it only while no
    // other descriptor has the file open.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    // The break's signal, were one sent, is one ignored by default.
    if (::fcntl(fd_, F_SETSIG, SIGURG) != 0 || ::fcntl(fd_, F_SETLEASE, F_WRLCK) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    thread_ = std::thread([this] {
        while (!stop_.load()) {
            // An open() by anyone else starts the lease's break, after which F_GETLEASE no longer
            // reports F_WRLCK; giving the lease up lets the opener go on, and the thread ends.
            if (::fcntl(fd_, F_GETLEASE) != F_WRLCK) {
                opened_.store(true);
                ::fcntl(fd_, F_SETLEASE, F_UNLCK);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

LeaseWatch::~LeaseWatch()
{
    Stop();
}

bool LeaseWatch::Stop()
{
    EndWatch(stop_, thread_, &fd_);
    return opened_.load();
}

} // namespace testsupport
