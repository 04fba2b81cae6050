// Files that are not regular files, made in a test's temporary folder: a
// FIFO, and the file of a bound Unix-domain socket.
#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace testsupport {

// Makes a FIFO at path; false when that fails.
bool MakeFifo(const QString &path);
// Makes a character device node at path that works like /dev/null (only
// root may); false when that fails. Tests use it instead of /dev/null
// itself, so that a save that wrongly replaces its target can only spoil the
// test's own folder.
bool MakeNullDevice(const QString &path);

class SocketFile {
public:
    explicit SocketFile(const QString &path);
    ~SocketFile();
    SocketFile(const SocketFile &) = delete;
    SocketFile &operator=(const SocketFile &) = delete;
    bool Ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Keeps a test of a reader that wrongly waits for a FIFO's writer from
// hanging. While it lives it keeps trying to open the FIFO for writing
// without blocking, which succeeds only while some reader holds the FIFO
// open: a reader stuck in open() is then let go (it reads an empty file).
// A reader that refuses the FIFO never opens it, so nothing is let go.
class FifoWatch {
public:
    explicit FifoWatch(const QString &path);
    ~FifoWatch();
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    // Ends the watch: true when a reader had opened the FIFO and had to be
    // let go.
    bool Stop();

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> letGo_{false};
    std::thread thread_;
};

// Keeps a test of a writer that wrongly opens a FIFO from hanging: while it
// lives it holds the FIFO's reading end open (a writer's open() then returns
// at once) and reads whatever is written, so the writer never waits. A
// writer that refuses the FIFO never opens it, so nothing is seen.
class FifoReaderGuard {
public:
    explicit FifoReaderGuard(const QString &path);
    ~FifoReaderGuard();
    FifoReaderGuard(const FifoReaderGuard &) = delete;
    FifoReaderGuard &operator=(const FifoReaderGuard &) = delete;

    bool Ok() const { return fd_ >= 0; }
    // Ends the guard: true when a writer had opened the FIFO (it wrote bytes
    // or closed its end).
    bool Stop();

private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> writerSeen_{false};
    std::thread thread_;
};

// A regular file whose opening blocks, as one another program holds or one
// of /proc does, without hanging the test: while it lives it holds a write
// lease on the file (the file must be the caller's own and not open), so
// that any open() of it waits. An open is seen as the lease's break, and
// the opener is then let go at once (the lease is given up).
class LeaseWatch {
public:
    explicit LeaseWatch(const QString &path);
    ~LeaseWatch();
    LeaseWatch(const LeaseWatch &) = delete;
    LeaseWatch &operator=(const LeaseWatch &) = delete;

    bool Ok() const { return fd_ >= 0; }
    // Ends the watch: true when the file had been opened.
    bool Stop();

private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

} // namespace testsupport
